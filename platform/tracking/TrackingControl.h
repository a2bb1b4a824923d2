#pragma once
// Control face of tracking authorisation, for tests and the device host: set the status (any
// number, also one the platform does not define), see whether the prompt is up, and answer it as
// the user. Completions reach the app on a platform thread, not the main thread.
#include <cstdint>
#include <functional>

class TrackingControl {
 public:
  static void setStatus(std::uint64_t status);
  static std::uint64_t status();
  // Requests waiting for the user's answer.
  static std::size_t waitingRequests();
  // The user answers the prompt with that status; false when no prompt is up.
  static bool answer(std::uint64_t status);
  // The device host's autopilot hears when the prompt comes up, on the requesting thread.
  static void setOnPrompt(std::function<void()> observer);
};
