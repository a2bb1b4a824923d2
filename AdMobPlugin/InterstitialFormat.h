#pragma once
// What the interstitial format gives the full-screen executor: its ad kind, events and log texts; a
// load with neither ad nor error counts as loaded, and a show is answered as soon as presenting is
// asked for.
#include <memory>
#include <string_view>

#include "AdMobPlugin/InterstitialAdPluginEvents.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/PluginCall.h"
#include "platform/uikit/UIViewController.h"

struct InterstitialFormat {
  using Ad = InterstitialAd;
  using Events = InterstitialAdPluginEvents;

  static constexpr std::string_view loadFailedLog = "Interstitial ad failed to load with error: ";
  static constexpr std::string_view delegateLogPrefix = "InterstitialFullScreenDelegate";

  static bool refusesEmptyLoad(const CallPtr&) { return false; }
  static void beforeStoring(InterstitialAd&, const PluginCall&) {}
  static void refuseNotReady(const CallPtr& call) {
    SystemLog::write("Ad wasn't ready");
    call->reject("Ad wasn't ready");
  }
  // The answer says only that presenting was asked for; the outcome comes as events.
  template <class Executor>
  static void present(Executor&, const std::shared_ptr<InterstitialAd>& ad, const std::shared_ptr<UIViewController>& rootViewController,
                      const CallPtr& call) {
    ad->presentFromRootViewController(rootViewController);
    call->resolve(json::object());
  }
};
