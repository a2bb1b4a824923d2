/*
 * Answers audio session calls from state held in a service of the current PlatformContext, and
 * lets AudioSessionControl plan their failures. Each setter first takes a planned failure, then
 * logs the call with its result, and changes the values the getters read only on success. Category
 * changes and activations have separate failure settings, so planning one leaves the other alone.
 */
#include "platform/avfaudio/AVAudioSession.h"

#include <vector>

#include "platform/PlatformContext.h"
#include "platform/avfaudio/AudioSessionControl.h"

namespace {

using Failure = AudioSessionControl::Failure;

// AVAudioSessionErrorCodeUnspecified ('what'), the code the session answers when it gives no reason.
constexpr long kUnspecified = 0x77686174;

struct AudioSessionState {
  AVAudioSessionCategory category = AVAudioSessionCategorySoloAmbient;
  AVAudioSessionMode mode = AVAudioSessionModeDefault;
  AVAudioSessionCategoryOptions options = 0;
  bool active = false;
  Failure categoryFailure = Failure::None;
  Failure activationFailure = Failure::None;
  std::vector<AudioSessionCall> calls;
};

AudioSessionState& state() { return PlatformContext::current().service<AudioSessionState>(); }

// Next is used up by the call it fails: the first call after setting it fails and the second
// succeeds. Any other value except None stays in force until it is replaced.
bool takeFailure(Failure& failure) {
  if (failure == Failure::None) return false;
  if (failure == Failure::Next) failure = Failure::None;
  return true;
}

}  // namespace

AVAudioSession& AVAudioSession::sharedInstance() { return PlatformContext::current().service<AVAudioSession>(); }

bool AVAudioSession::setCategoryModeOptions(const AVAudioSessionCategory& category, const AVAudioSessionMode& mode,
                                            AVAudioSessionCategoryOptions options, ErrorPtr* error) {
  auto& s = state();
  const bool fails = takeFailure(s.categoryFailure);
  // Logged ahead of the failure return, so refused attempts also appear in calls(), with the
  // values that were asked for.
  s.calls.push_back(AudioSessionCall{AudioSessionCall::Kind::SetCategory, category, mode, options, false, !fails});
  if (fails) {
    if (error) *error = makeError(NSOSStatusErrorDomain, kUnspecified, "The audio session's category could not be changed.");
    return false;
  }
  // Reached only on success, so category, mode and options change together or keep their earlier
  // values.
  s.category = category;
  s.mode = mode;
  s.options = options;
  return true;
}

bool AVAudioSession::setActiveWithOptions(bool active, AVAudioSessionSetActiveOptions options, ErrorPtr* error) {
  auto& s = state();
  // Deactivating takes a planned failure too, and the session then stays as active as it was.
  const bool fails = takeFailure(s.activationFailure);
  s.calls.push_back(AudioSessionCall{AudioSessionCall::Kind::SetActive, {}, {}, options, active, !fails});
  if (fails) {
    if (error) *error = makeError(NSOSStatusErrorDomain, kUnspecified, "The audio session could not be activated.");
    return false;
  }
  s.active = active;
  return true;
}

AVAudioSessionCategory AVAudioSession::category() const { return state().category; }
AVAudioSessionMode AVAudioSession::mode() const { return state().mode; }
AVAudioSessionCategoryOptions AVAudioSession::categoryOptions() const { return state().options; }
bool AVAudioSession::isActive() const { return state().active; }

void AudioSessionControl::failCategoryChanges(Failure failure) { state().categoryFailure = failure; }
void AudioSessionControl::failActivations(Failure failure) { state().activationFailure = failure; }
std::vector<AudioSessionCall> AudioSessionControl::calls() { return state().calls; }
