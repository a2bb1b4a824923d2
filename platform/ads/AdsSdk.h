#pragma once
// The advertising SDK's shared instance: its request configuration, starting the SDK, and the
// application-wide muting and volume of ads. Any thread may use it.
#include <functional>
#include <mutex>

#include "platform/ads/AdRequestConfiguration.h"

class AdsSdk {
 public:
  static AdsSdk& sharedInstance();

  AdRequestConfiguration& requestConfiguration() { return requestConfiguration_; }

  // Starts the SDK; the completion, if any, runs on the main thread once it has started. Starting
  // again is harmless.
  void start(std::function<void()> completion = nullptr);

  bool applicationMuted() const;
  void setApplicationMuted(bool muted);
  // From 0 (silent) to 1 (the device's volume).
  float applicationVolume() const;
  void setApplicationVolume(float volume);

 private:
  friend class AdsControl;
  AdRequestConfiguration requestConfiguration_;
  mutable std::mutex mutex_;
  int starts_ = 0;
  bool muted_ = false;
  float volume_ = 1.0f;
};
