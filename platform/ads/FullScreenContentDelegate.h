#pragma once
// Hears what happens to a full-screen ad once it is asked to present: it is about to present, it
// was dismissed, it failed to present, or the user tapped it. Called on the main thread.
#include <memory>

#include "platform/foundation/NSError.h"

class FullScreenAd;

class FullScreenContentDelegate {
 public:
  virtual ~FullScreenContentDelegate() = default;
  virtual void adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) {}
  virtual void adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {}
  virtual void adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) {}
  virtual void adDidRecordClick(const std::shared_ptr<FullScreenAd>& ad) {}
};
