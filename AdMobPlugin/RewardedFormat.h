#pragma once
// What the two rewarded formats give the full-screen executor: a load with neither ad nor error
// fails, the prepare call's "ssv" option becomes the ad's server-side verification options, and a
// show is answered only when the user earns the reward, with that reward. AdKind is the SDK's ad
// kind, EventEnum the format's events (with Rewarded), LoadFailedLog its load-error log text.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ServerSideVerificationOptions.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/NSDecimalNumber.h"
#include "platform/foundation/SystemLog.h"
#include "platform/runtime/PluginCall.h"
#include "platform/uikit/UIViewController.h"

template <class AdKind, class EventEnum, const std::string_view& LoadFailedLog>
struct RewardedFormat {
  using Ad = AdKind;
  using Events = EventEnum;

  static constexpr std::string_view loadFailedLog = LoadFailedLog;
  static constexpr std::string_view delegateLogPrefix = "RewardFullScreenDelegate";

  static bool refusesEmptyLoad(const CallPtr& call) {
    call->reject("Loading failed");
    return true;
  }

  // "ssv" is read when the load completes; keys whose values are not strings are passed over, and
  // an object gives options even when neither key set anything.
  static void beforeStoring(AdKind& ad, const PluginCall& call) {
    const auto ssv = call.getObject("ssv");
    if (!ssv) return;
    auto options = std::make_shared<ServerSideVerificationOptions>();
    if (auto customData = ssv->find("customData"); customData != ssv->end() && customData->is_string()) {
      SystemLog::write("Sending Custom Data: " + customData->template get<std::string>() + " to SSV callback");
      options->customRewardString = customData->template get<std::string>();
    }
    if (auto userId = ssv->find("userId"); userId != ssv->end() && userId->is_string()) {
      SystemLog::write("Sending UserId: " + userId->template get<std::string>() + " to SSV callback");
      options->userIdentifier = userId->template get<std::string>();
    }
    ad.setServerSideVerificationOptions(std::move(options));
  }

  static void refuseNotReady(const CallPtr& call) { call->reject("Reward Video is Not Ready Yet"); }

  // The reward handler holds the show call: it is answered when the reward is earned, and never if
  // the ad goes without one.
  template <class Executor>
  static void present(Executor& executor, const std::shared_ptr<AdKind>& ad, const std::shared_ptr<UIViewController>& rootViewController,
                      const CallPtr& call) {
    ad->presentFromRootViewController(rootViewController,
                                      [executor = executor.shared_from_this(), ad, call] { onRewardEarned(*executor, *ad, call); });
  }

  template <class Executor>
  static void onRewardEarned(Executor& executor, const AdKind& ad, const CallPtr& call) {
    const auto& reward = ad.adReward();
    const json earned{{"type", reward.type}, {"amount", amountOf(reward.amount)}};
    executor.send(EventEnum::Rewarded, earned);
    call->resolve(earned);
  }

  // The amount as a script number, digit for digit.
  static json amountOf(const NSDecimalNumber& amount) {
    if (amount.isNotANumber()) return json(amount.doubleValue());
    return json::parse(amount.stringValue());
  }
};
