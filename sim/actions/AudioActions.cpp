// audio.*: the shared audio session.
#include "platform/avfaudio/AudioSessionControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

const char* const kWhenField = "when (string, optional: \"next\" (the default), \"every\" or \"never\")";

// A line without the field means one failure, the same as "next". "never" maps to None, which is
// how a scenario takes back an earlier "every". Any other word is an error, so a typing slip
// cannot silently leave the session as it was.
AudioSessionControl::Failure failureOf(const json& line) {
  const std::string when = optionalString(line, "when").value_or("next");
  if (when == "next") return AudioSessionControl::Failure::Next;
  if (when == "every") return AudioSessionControl::Failure::Every;
  if (when == "never") return AudioSessionControl::Failure::None;
  throw ScenarioError("field \"when\" must be \"next\", \"every\" or \"never\"");
}

}  // namespace

// The two actions read the same field but set separate failures, so ending one with "never" does
// not touch the other.
void addAudioActions(ActionTable& table) {
  table.add({"audio.failCategory", kWhenField, "the audio session's next (or every) category change fails; \"never\" ends it",
             [](Device&, const json& line) { AudioSessionControl::failCategoryChanges(failureOf(line)); }});
  table.add({"audio.failActivation", kWhenField, "the audio session's next (or every) activation fails; \"never\" ends it",
             [](Device&, const json& line) { AudioSessionControl::failActivations(failureOf(line)); }});
}
