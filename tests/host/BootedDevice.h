#pragma once
// A device booted with the host tests' app (an EchoPlugin on every bridge), whose transcript is
// written as JSON lines into a string.
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformContext.h"
#include "sim/DeviceHost.h"
#include "sim/ScenarioRunner.h"
#include "sim/TranscriptWriter.h"
#include "tests/host/TestAppDelegate.h"

class BootedDevice {
 public:
  explicit BootedDevice(Clock::Kind clock = Clock::Kind::Virtual, ActionTable table = makeActionTable())
      : context(clock), actions(std::move(table)), device(context) {
    context.recorder().addListener([this](const Record& record) { writer.write(record); });
    DeviceHost::boot(device, actions, TestAppDelegate::cls());
  }
  ~BootedDevice() { context.mainRunLoop().discardPending(); }

  // Runs the scenario to its end line and answers the transcript's lines so far.
  std::vector<std::string> run(const std::string& scenario) {
    std::istringstream input(scenario);
    ScenarioRunner(device, actions).run(input);
    return lines();
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(transcript.str());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  std::ostringstream transcript;
  TranscriptWriter writer{transcript, TranscriptWriter::Format::Json, nullptr};
  PlatformContext context;
  ActionTable actions;
  Device device;
};
