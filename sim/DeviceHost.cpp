#include "sim/DeviceHost.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/PlatformContext.h"
#include "platform/ads/AdsControl.h"
#include "platform/runtime/RuntimeConfiguration.h"
#include "platform/uikit/UIKitControl.h"
#include "sim/HostOptions.h"
#include "sim/PluginClasses.h"
#include "sim/ScenarioRunner.h"
#include "sim/TranscriptWriter.h"

namespace {

// Why a file can't be used, or empty when it opened.
template <class Stream>
std::string open(Stream& stream, const std::string& path) {
  // On some systems a directory opens for reading without an error and only the reads fail, so it
  // is ruled out first.
  if (std::filesystem::is_directory(path)) return "it is a directory";
  stream.open(path);
  return stream ? std::string() : std::strerror(errno);
}

}  // namespace

int DeviceHost::main(const std::vector<std::string>& args, const ClassOf<UIApplicationDelegate>& delegateClass,
                     std::istream& standardInput, bool inputIsTerminal, std::ostream& standardOutput,
                     std::ostream& standardError) {
  std::string error;
  const auto parsed = HostOptions::parse(args, error);
  if (!parsed) {
    standardError << "vostrane: " << error << "\n" << HostOptions::usage() << "\n";
    return 2;
  }
  const HostOptions& options = *parsed;
  const ActionTable actions = makeActionTable();
  if (options.help) {
    standardOutput << help(actions);
    return 0;
  }

  std::ifstream scenarioFile;
  if (options.scenario) {
    if (auto why = open(scenarioFile, *options.scenario); !why.empty()) {
      standardError << "vostrane: cannot read the scenario \"" << *options.scenario << "\": " << why << "\n";
      return 1;
    }
  }
  std::ofstream transcriptFile;
  if (options.transcript) {
    if (auto why = open(transcriptFile, *options.transcript); !why.empty()) {
      standardError << "vostrane: cannot write the transcript \"" << *options.transcript << "\": " << why << "\n";
      return 1;
    }
  }

  TranscriptWriter writer(options.transcript ? transcriptFile : standardOutput,
                          options.pretty ? TranscriptWriter::Format::Pretty : TranscriptWriter::Format::Json,
                          options.transcript ? &standardOutput : nullptr);
  {
    PlatformContext context(options.clockFor(inputIsTerminal));
    // Each record is written out as it happens; keeping them would grow with every line.
    context.recorder().setCapturing(false);
    context.recorder().addListener([&writer](const Record& record) { writer.write(record); });
    context.recorder().setPlatformLines(options.platformLines);
    Device device(context);
    prepare(device, actions);
    ScenarioRunner(device, actions, [&] { launch(device, delegateClass); }).run(options.scenario ? scenarioFile : standardInput);
    writer.close();
    tearDown(device);
  }
  return 0;
}

void DeviceHost::boot(Device& device, const ActionTable& actions, const ClassOf<UIApplicationDelegate>& delegateClass) {
  prepare(device, actions);
  launch(device, delegateClass);
}

// Has to come before launch, since the runtime creates the listed plugin classes for every bridge.
// Call it once per device: each call adds the plugin class and installs the autopilots again.
void DeviceHost::prepare(Device& device, const ActionTable& actions) {
  addPluginClasses(device.context().service<RuntimeConfiguration>());
  device.installAutopilots(actions);
}

void DeviceHost::launch(Device& device, const ClassOf<UIApplicationDelegate>& delegateClass) {
  UIKitControl::launch(delegateClass);
  device.addScene(UIKitControl::connectWindowScene());
  UIKitControl::becomeActive();
  device.context().mainRunLoop().runUntilIdle();
}

void DeviceHost::tearDown(Device& device) {
  auto& loop = device.context().mainRunLoop();
  for (const auto& shown : AdsControl::presentations()) {
    if (shown.format != "appOpen") continue;
    if (!shown.onScreen) AdsControl::presentAd(shown.adId);
    loop.runUntilIdle();
    AdsControl::dismissAd(shown.adId);
    loop.runUntilIdle();
  }
  // What is still scheduled never runs, so nothing outlives the device.
  loop.discardPending();
}

std::string DeviceHost::help(const ActionTable& actions) {
  std::string text = R"(vostrane: the app on a simulated device. It boots the app, runs a scenario (what the page calls,
what the user and the platform do, how time passes) and writes a transcript of everything the page
or a person could observe.

)" + HostOptions::usage() + R"(

Options:
  --scenario FILE        read the scenario from FILE; without it, from standard input
  --transcript FILE      write the transcript to FILE; without it, to standard output. With a file,
                         the app's own standard-output lines go to standard output as they are.
  --clock virtual|real   virtual: time passes only when a wait line says so, so one scenario always
                         gives one transcript. real: wall time, timers fire while you type.
                         Default: real when standard input is a terminal, else virtual.
  --pretty               aligned, readable lines (time, kind, value) instead of JSON
  --platform-lines       also write "platform" lines: what the system asked of the platform (ad
                         requests, SDK starts, volume, consent parameters, sheets' windows, ...)
  --help                 this text

Scenario: one JSON object per line; blank lines and lines starting with # are skipped. After
every line the device runs until idle.
  {"call": "Plugin.method", "id": "c1", "options": {...}}
        the page calls a plugin method; "id" defaults to "line N", "options" to {},
        "scene": N picks the bridge of another window scene (0, the first, by default), and
        "thread" the calling thread: "runtime" (the runtime's own, the default), "main" (the
        main thread, in a later turn of the main queue) or "other" (one of a pool of eight
        other calling threads, taken in turn)
  {"calls": [{"call": "Plugin.method", "id": "c1"}, {"call": ...}]}
        the page makes several calls before the device runs ("id" defaults to "line N.K"): the
        runtime invokes them one after another in the order listed, on its own calling thread
        (no "thread" field), and the main queue runs nothing until all are invoked, so their
        first main-queue hops queue in the list's order, ahead of any second hop. One bad member
        makes the line bad, and none is sent
  {"wait": 3.5}
        3.5 seconds of device time pass; what falls due runs, in order
  {"device": "area.verb", ...fields}
        the user or the platform acts (the actions are below). Set-up actions at the top of a
        scenario, before any other line, run before the app launches; the first other line
        launches it.
A bad line (not JSON, nested deeper than 100 levels, a missing or mistyped field, the id of a call
not answered yet, ...) becomes an error line naming it, and the run goes on. An answered call's id
is free again.

Transcript: one JSON object per line, {"t": seconds, KIND: value, ...}, with KIND one of
  answer (with "resolve", or "reject" {"message", "code"}), event (with "data"), log, stdout,
  idleTimerDisabled, webMediaSuspended (with "scene" once two window scenes are connected),
  screen (a banner, a full-screen ad, a form or a native ad: {"nativeAd": id, "adUnitId",
  "shown", "clip", "frame", "order"}, once per settled change), script, view (a native ad view
  as drawn, from native.describe), error ({"line", "message"}, or a call answered twice),
  platform (only with --platform-lines or device.platformLines), and last: end {"unanswered":
  [ids of calls never answered]}.

Device actions:
)";
  // Actions come sorted by name, while the autopilots below keep the order in which they were
  // added. An action without fields gets no "fields:" line.
  for (const DeviceAction* action : actions.all()) {
    text += "  " + action->name + "\n";
    if (!action->fields.empty()) text += "      fields: " + action->fields + "\n";
    text += "      " + action->help + (action->setUp ? " (set-up: may run before launch)" : "") + "\n";
  }
  text += "\nAutopilots (each on until a device.autopilot line switches it off):\n";
  if (actions.autopilots().empty()) text += "  none yet\n";
  for (const auto& autopilot : actions.autopilots()) text += "  " + autopilot.area + ": " + autopilot.help + "\n";
  text += "\nREADME.md explains all of this with examples.\n";
  return text;
}
