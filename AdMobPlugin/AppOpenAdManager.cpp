#include "AdMobPlugin/AppOpenAdManager.h"

#include <utility>

#include "AdMobPlugin/AdMobPlugin.h"
#include "platform/ads/AdRequest.h"
#include "platform/dispatch/DispatchQueue.h"

void AppOpenAdManager::loadAd(OnLoaded onLoaded, OnFailed onFailed, OnPaid onPaid) {
  // An ad already here, on screen or not, answers as loaded; a load in flight is left to answer
  // its own call.
  if (appOpenAd) {
    onLoaded();
    return;
  }
  if (isLoadingAd) {
    onFailed(nullptr);
    return;
  }
  isLoadingAd = true;
  Task::detached([weakManager = weak_from_this(), onLoaded = std::move(onLoaded), onFailed = std::move(onFailed), onPaid = std::move(onPaid)] {
    auto manager = weakManager.lock();
    if (!manager) return;
    // Only adUnitId is read off the main thread: it never changes.
    AppOpenAd::load(manager->adUnitId, std::make_shared<AdRequest>(),
                    [manager, onLoaded, onFailed, onPaid](std::shared_ptr<AppOpenAd> ad, ErrorPtr error) {
                      Task::onMain([manager, ad = std::move(ad), error = std::move(error), onLoaded, onFailed, onPaid] {
                        manager->loadEnded(ad, error, onLoaded, onFailed, onPaid);
                      });
                    });
  });
}

void AppOpenAdManager::loadEnded(std::shared_ptr<AppOpenAd> ad, ErrorPtr error, const OnLoaded& onLoaded, const OnFailed& onFailed,
                                 const OnPaid& onPaid) {
  isLoadingAd = false;
  // A completion with neither ad nor error counts as a failed load without an error.
  if (!ad) {
    onFailed(error);
    return;
  }
  appOpenAd = ad;
  // Weak on the ad: the ad keeps its handler, and a strong reference would keep the ad forever.
  ad->setPaidEventHandler([weakAd = std::weak_ptr<AppOpenAd>(ad), onPaid](const AdValue& value) {
    auto paidAd = weakAd.lock();
    if (!paidAd) return;
    const auto [networkName, impressionId] = AdMobPlugin::paidEventSources(paidAd->responseInfo());
    const std::int64_t valueMicros = value.value.decimalNumberByMultiplyingByPowerOf10(6).int64Value();
    onPaid(valueMicros, value.currencyCode, static_cast<int>(value.precision), networkName, impressionId);
  });
  onLoaded();
}

void AppOpenAdManager::presentIfReady(const std::shared_ptr<UIViewController>& rootViewController, OnOpened onOpened, OnClosed onClosed,
                                      OnFailedToShow onFailedToShow) {
  if (!appOpenAd || isShowingAd) {
    onFailedToShow(nullptr);
    return;
  }
  this->onOpened = std::move(onOpened);
  this->onClosed = std::move(onClosed);
  this->onFailedToShow = std::move(onFailedToShow);
  isShowingAd = true;
  appOpenAd->setFullScreenContentDelegate(shared_from_this());
  appOpenAd->presentFromRootViewController(rootViewController);
}

void AppOpenAdManager::adWillPresentFullScreenContent(const std::shared_ptr<FullScreenAd>&) {
  auto keepAlive = shared_from_this();
  if (auto opened = std::exchange(onOpened, nullptr)) opened();
}

void AppOpenAdManager::adDidDismissFullScreenContent(const std::shared_ptr<FullScreenAd>&) {
  // The callback run here drops this manager from the plugin's map.
  auto keepAlive = shared_from_this();
  appOpenAd.reset();
  isShowingAd = false;
  auto closed = std::move(onClosed);
  clearShow();
  if (closed) closed();
}

void AppOpenAdManager::adDidFailToPresentFullScreenContentWithError(const std::shared_ptr<FullScreenAd>&, const ErrorPtr& error) {
  auto keepAlive = shared_from_this();
  appOpenAd.reset();
  isShowingAd = false;
  auto failed = std::move(onFailedToShow);
  clearShow();
  if (failed) failed(error);
}

void AppOpenAdManager::clearShow() {
  onOpened = nullptr;
  onClosed = nullptr;
  onFailedToShow = nullptr;
}
