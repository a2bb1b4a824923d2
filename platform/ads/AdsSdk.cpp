#include "platform/ads/AdsSdk.h"

#include <charconv>

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"

AdsSdk& AdsSdk::sharedInstance() { return PlatformContext::current().service<AdsSdk>(); }

void AdsSdk::start(std::function<void()> completion) {
  {
    std::lock_guard lock(mutex_);
    ++starts_;
  }
  // What every later request carries, as the SDK starts with it; built only for platform lines.
  auto& recorder = PlatformContext::current().recorder();
  if (recorder.platformLines()) {
    auto optional = [](const auto& value) { return value ? json(*value) : json(nullptr); };
    static const char* const ratings[] = {"general", "parentalGuidance", "teen", "matureAudience"};
    const auto rating = requestConfiguration_.maxAdContentRating();
    recorder.recordPlatform(
        "ads.start", json{{"requestConfiguration",
                           json{{"testDeviceIdentifiers", requestConfiguration_.testDeviceIdentifiers()},
                                {"tagForChildDirectedTreatment", optional(requestConfiguration_.tagForChildDirectedTreatment())},
                                {"tagForUnderAgeOfConsent", optional(requestConfiguration_.tagForUnderAgeOfConsent())},
                                {"maxAdContentRating", rating ? json(ratings[static_cast<int>(*rating)]) : json(nullptr)}}}});
  }
  if (completion) DispatchQueue::main().async(std::move(completion));
}

bool AdsSdk::applicationMuted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void AdsSdk::setApplicationMuted(bool muted) {
  {
    std::lock_guard lock(mutex_);
    muted_ = muted;
  }
  PlatformContext::current().recorder().recordPlatform("ads.setApplicationMuted", json{{"muted", muted}});
}

float AdsSdk::applicationVolume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void AdsSdk::setApplicationVolume(float volume) {
  {
    std::lock_guard lock(mutex_);
    volume_ = volume;
  }
  auto& recorder = PlatformContext::current().recorder();
  if (!recorder.platformLines()) return;
  // The float as its shortest text reads (0.35, not 0.3499999940395355).
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, volume).ptr;
  recorder.recordPlatform("ads.setApplicationVolume", json{{"volume", json::parse(std::string(text, end))}});
}
