#include "AdMobPlugin/BannerExecutor.h"

#include <tuple>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/SystemLog.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UILayoutGuide.h"

namespace {

// The size for an "adSize" text, compared exactly; every other text gets the adaptive size at the
// width of the root view's safe area.
AdSize adSizeNamed(const std::string& name, const std::shared_ptr<UIView>& rootView) {
  if (name == "BANNER") return adSizeFor(CGSize{320, 50});
  if (name == "LARGE_BANNER") return adSizeFor(CGSize{320, 100});
  if (name == "FULL_BANNER") return adSizeFor(CGSize{468, 60});
  if (name == "LEADERBOARD") return adSizeFor(CGSize{728, 90});
  if (name == "MEDIUM_RECTANGLE") return adSizeFor(CGSize{300, 250});
  // Matched here although BannerAdSizeEnum has no case of this name.
  if (name == "SMART_BANNER") return kAdSizeSmartBannerPortrait;
  const UIEdgeInsets insets = rootView->safeAreaInsets();
  // The side insets are taken off so that the banner fits between them: a frame 844 wide with
  // insets of 47 on each side asks for a width of 750.
  return currentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(rootView->frame().size.width - (insets.left + insets.right));
}

json frameSize(const UIView& view) { return json{{"width", view.frame().size.width}, {"height", view.frame().size.height}}; }

const json kZeroSize = json{{"width", 0}, {"height", 0}};

}  // namespace

void BannerExecutor::showBanner(const CallPtr& call, const std::shared_ptr<AdRequest>& request, const std::string& adUnitId) {
  auto owner = plugin.lock();
  if (!owner) return;
  auto rootViewController = owner->findRootViewController();
  if (!rootViewController) return;
  const auto adSize = call->getString("adSize").value_or("ADAPTIVE_BANNER");
  const auto position = call->getString("position").value_or("BOTTOM_CENTER");
  const auto newMargin = call->getInt("margin").value_or(0);

  // Replacing the field does not take an earlier banner off the page, as its superview still holds
  // it. The new view is in no superview yet, so the tag search in removeBanner can only find the
  // earlier one.
  bannerView = std::make_shared<BannerView>(adSizeNamed(adSize, rootViewController->view()));
  // After the new view is in the field: the delegate this clears is the new view's, set again below.
  removeBanner();
  // Without this the view's autoresizing mask would become constraints of its own, which would
  // conflict with the two that placeBanner adds.
  bannerView->setTranslatesAutoresizingMaskIntoConstraints(false);
  bannerView->setTag(bannerTag);
  // Stored before the load starts, because placeBanner reads both fields when the ad arrives,
  // after this call has returned.
  margin = newMargin;
  adPosition = position;
  bannerView->setAdUnitID(adUnitId);
  auto again = plugin.lock();
  bannerView->setRootViewController(again ? again->findRootViewController() : nullptr);
  bannerView->loadRequest(request);
  bannerView->setDelegate(shared_from_this());
  // Weak, because the executor owns the view and the view keeps this handler: a strong capture
  // would keep both alive for good.
  bannerView->setPaidEventHandler([executor = weak_from_this()](const AdValue& value) {
    if (auto self = executor.lock()) self->onPaidEvent(value);
  });
  call->resolve(json::object());
}

void BannerExecutor::placeBanner(const std::shared_ptr<BannerView>& view) {
  SystemLog::write("bannerViewDidReceiveAd");
  auto owner = plugin.lock();
  if (!owner) return;
  auto rootViewController = owner->findRootViewController();
  if (!rootViewController) return;
  auto rootView = rootViewController->view();
  // Has to come before the constraints: the root view can only hold constraints between itself,
  // its layout guides and views below it.
  rootView->addSubview(view);
  // Negated in floating point, so even the smallest 64-bit margin has a value.
  const CGFloat constant = -static_cast<CGFloat>(margin);
  // Any position other than exactly "TOP_CENTER" pins the banner to the bottom.
  const auto edge = adPosition == "TOP_CENTER" ? NSLayoutAttribute::Top : NSLayoutAttribute::Bottom;
  // Only an edge and the horizontal centre are fixed; the size comes from the banner view itself.
  // For a bottom banner, a margin of 16 gives a constant of -16 and lifts its lower edge 16 points
  // above the safe area's.
  rootView->addConstraints({
      NSLayoutConstraint::constraintWithItem(view, edge, NSLayoutRelation::Equal, {nullptr, rootView->safeAreaLayoutGuide()}, edge, 1, constant),
      NSLayoutConstraint::constraintWithItem(view, NSLayoutAttribute::CenterX, NSLayoutRelation::Equal, {rootView, nullptr},
                                             NSLayoutAttribute::CenterX, 1, 0),
  });
  // The size goes out first, so a listener that hears Loaded has already been told how much room
  // the banner takes.
  send(BannerAdPluginEvents::SizeChanged, frameSize(*view));
  send(BannerAdPluginEvents::Loaded, json::object());
}

void BannerExecutor::hideBanner(const CallPtr& call) {
  DispatchQueue::main().async([self = shared_from_this(), call] { self->hideBannerBody(call); });
}

// Hiding counts as done even with no banner or no root view controller: the zero size is sent and
// the call resolved either way.
void BannerExecutor::hideBannerBody(const CallPtr& call) {
  auto owner = plugin.lock();
  auto rootViewController = owner ? owner->findRootViewController() : nullptr;
  if (rootViewController) {
    if (auto found = rootViewController->view()->viewWithTag(bannerTag)) {
      SystemLog::write("AdMob: find subView for hideBanner");
      // Hidden but left in the root view with its tag, so resumeBanner can find it and show it
      // again without a new load.
      found->setHidden(true);
    } else {
      SystemLog::write("AdMob: not find subView for resumeBanner for hideBanner");
    }
  }
  send(BannerAdPluginEvents::SizeChanged, kZeroSize);
  call->resolve(json::object());
}

void BannerExecutor::resumeBanner(const CallPtr& call) {
  auto owner = plugin.lock();
  if (!owner) return;
  auto rootViewController = owner->findRootViewController();
  if (!rootViewController) return;
  auto found = rootViewController->view()->viewWithTag(bannerTag);
  // Unlike hiding, resuming needs a placed banner; one that was removed or is still loading gives
  // a rejection.
  if (!found) {
    SystemLog::write("AdMob: not find subView for resumeBanner");
    call->reject("AdMob: not find subView for resumeBanner");
    return;
  }
  SystemLog::write("AdMob: find subView for resumeBanner");
  found->setHidden(false);
  // Hiding leaves the frame as it was, so this gives the page back the real size in place of the
  // zero sent by hideBannerBody.
  send(BannerAdPluginEvents::SizeChanged, frameSize(*found));
  call->resolve(json::object());
}

void BannerExecutor::removeBanner() {
  auto owner = plugin.lock();
  if (!owner) return;
  auto rootViewController = owner->findRootViewController();
  if (!rootViewController) return;
  auto found = rootViewController->view()->viewWithTag(bannerTag);
  // With no banner placed this returns before the delegate is touched, so a view still waiting for
  // its first ad goes on reporting.
  if (!found) return;
  // Clears the delegate of the view held now, which in showBanner is already the new view and not
  // the one found by tag.
  if (bannerView) bannerView->setDelegate(nullptr);
  SystemLog::write("AdMob: find subView");
  found->removeFromSuperview();
}

void BannerExecutor::bannerViewDidReceiveAd(const std::shared_ptr<BannerView>& view) { placeBanner(view); }

void BannerExecutor::bannerViewDidFailToReceiveAdWithError(const std::shared_ptr<BannerView>&, const ErrorPtr& error) {
  // A missing error gives an empty message; the events below are sent all the same.
  const std::string description = error ? error->localizedDescription : std::string();
  SystemLog::write("bannerView:didFailToReceiveAdWithError: " + description);
  removeBanner();
  send(BannerAdPluginEvents::SizeChanged, kZeroSize);
  // The code is 0 for every failure; the SDK's own error code is not passed on.
  send(BannerAdPluginEvents::FailedToLoad, json{{"code", 0}, {"message", description}});
}

void BannerExecutor::bannerViewDidRecordImpression(const std::shared_ptr<BannerView>&) { send(BannerAdPluginEvents::AdImpression, json::object()); }

void BannerExecutor::bannerViewWillPresentScreen(const std::shared_ptr<BannerView>&) { send(BannerAdPluginEvents::Opened, json::object()); }

void BannerExecutor::bannerViewWillDismissScreen(const std::shared_ptr<BannerView>&) { send(BannerAdPluginEvents::Closed, json::object()); }

// The sources are the banner view held now, whichever view reported the value.
void BannerExecutor::onPaidEvent(const AdValue& value) {
  std::string adUnitId;
  std::string networkName;
  std::string impressionId;
  if (bannerView) {
    adUnitId = bannerView->adUnitID().value_or("");
    std::tie(networkName, impressionId) = AdMobPlugin::paidEventSources(bannerView->responseInfo());
  }
  send(BannerAdPluginEvents::AdPaid, AdMobPlugin::buildPaidEventData(adUnitId, value, networkName, impressionId));
}

void BannerExecutor::send(BannerAdPluginEvents event, const json& payload) {
  if (auto owner = plugin.lock()) owner->notifyListeners(rawValue(event), payload);
}
