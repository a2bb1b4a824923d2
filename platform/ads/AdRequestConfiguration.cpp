/*
 * Guards the settings with one mutex and passes them by value, so no caller holds a reference into
 * state another thread may be changing. Each call locks on its own, so two reads in a row can
 * straddle another thread's write.
 */
#include "platform/ads/AdRequestConfiguration.h"

std::vector<std::string> AdRequestConfiguration::testDeviceIdentifiers() const {
  std::lock_guard lock(mutex_);
  return testDeviceIdentifiers_;
}
void AdRequestConfiguration::setTestDeviceIdentifiers(std::vector<std::string> identifiers) {
  std::lock_guard lock(mutex_);
  // Replaces the whole list; an empty vector clears it.
  testDeviceIdentifiers_ = std::move(identifiers);
}

std::optional<bool> AdRequestConfiguration::tagForChildDirectedTreatment() const {
  std::lock_guard lock(mutex_);
  return tagForChildDirectedTreatment_;
}
void AdRequestConfiguration::setTagForChildDirectedTreatment(std::optional<bool> tag) {
  std::lock_guard lock(mutex_);
  // Passing nullopt removes an earlier tag, which is different from storing false.
  tagForChildDirectedTreatment_ = tag;
}

std::optional<bool> AdRequestConfiguration::tagForUnderAgeOfConsent() const {
  std::lock_guard lock(mutex_);
  return tagForUnderAgeOfConsent_;
}
void AdRequestConfiguration::setTagForUnderAgeOfConsent(std::optional<bool> tag) {
  std::lock_guard lock(mutex_);
  tagForUnderAgeOfConsent_ = tag;
}

std::optional<AdContentRating> AdRequestConfiguration::maxAdContentRating() const {
  std::lock_guard lock(mutex_);
  return maxAdContentRating_;
}
void AdRequestConfiguration::setMaxAdContentRating(std::optional<AdContentRating> rating) {
  std::lock_guard lock(mutex_);
  maxAdContentRating_ = rating;
}
