#pragma once
// The shared instance's settings that every ad request carries: test devices, the
// child-directed-treatment and under-age-of-consent tags, and the maximum content rating. Unset
// tags and rating leave the decision to the ad network. Any thread may read and write them.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdContentRating.h"

class AdRequestConfiguration {
 public:
  std::vector<std::string> testDeviceIdentifiers() const;
  void setTestDeviceIdentifiers(std::vector<std::string> identifiers);

  std::optional<bool> tagForChildDirectedTreatment() const;
  void setTagForChildDirectedTreatment(std::optional<bool> tag);

  std::optional<bool> tagForUnderAgeOfConsent() const;
  void setTagForUnderAgeOfConsent(std::optional<bool> tag);

  std::optional<AdContentRating> maxAdContentRating() const;
  void setMaxAdContentRating(std::optional<AdContentRating> rating);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> testDeviceIdentifiers_;
  std::optional<bool> tagForChildDirectedTreatment_;
  std::optional<bool> tagForUnderAgeOfConsent_;
  std::optional<AdContentRating> maxAdContentRating_;
};
