#pragma once
// One ad unit's app-open ad: it loads the ad in a task off the main thread, holds it until it has
// been shown, presents it, and hears what happens to it on screen. Every field but adUnitId is
// read and written on the main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AppOpenAd.h"
#include "platform/ads/FullScreenContentDelegate.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

class AppOpenAdManager : public FullScreenContentDelegate, public std::enable_shared_from_this<AppOpenAdManager> {
 public:
  using OnLoaded = std::function<void()>;
  using OnFailed = std::function<void(ErrorPtr)>;
  // Value in micros, currency code, precision, network name, impression identifier.
  using OnPaid = std::function<void(std::int64_t, const std::string&, int, const std::string&, const std::string&)>;
  using OnOpened = std::function<void()>;
  using OnClosed = std::function<void()>;
  using OnFailedToShow = std::function<void(ErrorPtr)>;

  explicit AppOpenAdManager(std::string adUnitId) : adUnitId(std::move(adUnitId)) {}

  // Runs exactly one of onLoaded and onFailed, at once or when the load ends; the loaded ad reports
  // its paid values to onPaid. Main thread.
  void loadAd(OnLoaded onLoaded, OnFailed onFailed, OnPaid onPaid);
  // Shows the loaded ad; with none, or while it is on screen, runs onFailedToShow at once and keeps
  // the callbacks of the show under way. Main thread.
  void presentIfReady(const std::shared_ptr<UIViewController>& rootViewController, OnOpened onOpened, OnClosed onClosed,
                      OnFailedToShow onFailedToShow);
  bool hasLoadedAd() const { return appOpenAd != nullptr; }

  void adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;
  void adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>& ad) override;
  void adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>& ad, const ErrorPtr& error) override;

 private:
  // The outcome of the load task, back on the main thread.
  void loadEnded(std::shared_ptr<AppOpenAd> ad, ErrorPtr error, const OnLoaded& onLoaded, const OnFailed& onFailed, const OnPaid& onPaid);
  void clearShow();

  std::shared_ptr<AppOpenAd> appOpenAd;
  bool isLoadingAd = false;
  bool isShowingAd = false;
  const std::string adUnitId;
  OnOpened onOpened;
  OnClosed onClosed;
  OnFailedToShow onFailedToShow;
};
