#pragma once
// Native ads drawn by hand over a booted device's web view, standing in for an app's native ad feed:
// it starts loads through the SDK's loader, and for each ad it receives builds an ad view (a centred
// "Ad" badge, headline, body, a call to action that leaves the taps to the SDK's view, an icon that
// fills its box and a media view that fits it, registered with the SDK's view) inside
// a hidden clipping view added in front of the web view. Test actions move them:
//   test.load {adUnitId}                   starts a native load
//   test.place {ad, clip, frame}           the clipping view at clip (window coordinates), the ad view
//                                          at frame (in the clip), shown, in front
//   test.hide {ad}                         hides the clipping view
//   test.flicker {ad}                      hides it and shows it again in one go
//   test.remove {ad}                       takes the ad away: its view's ad cleared, its clip removed
//   test.follow {ad, name, clip, frame}    keeps the ad at content rectangles of a scroll container:
//                                          every content-offset change hides it and places it again
// It keeps what it heard from the SDK: ads received, errors, delegate callbacks, paid values.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdLoader.h"
#include "platform/ads/NativeAdView.h"
#include "platform/ads/NativeAdsControl.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

class HandMadeNativeAds : public NativeAdLoaderDelegate, public NativeAdDelegate, public std::enable_shared_from_this<HandMadeNativeAds> {
 public:
  struct Slot {
    std::shared_ptr<NativeAd> ad;
    std::shared_ptr<NativeAdView> adView;
    std::shared_ptr<UIView> clip;
    std::shared_ptr<NSKeyValueObservation> following;
  };

  // Adds the test actions to the table; the ads live as long as the table's actions.
  static std::shared_ptr<HandMadeNativeAds> addTo(ActionTable& table) {
    auto ads = std::make_shared<HandMadeNativeAds>();
    auto with = [ads](void (HandMadeNativeAds::*verb)(Device&, const json&)) {
      return [ads, verb](Device& device, const json& line) { ((*ads).*verb)(device, line); };
    };
    table.add(DeviceAction{"test.load", "adUnitId (string)", "starts a native load", with(&HandMadeNativeAds::load)});
    table.add(DeviceAction{"test.place", "ad, clip, frame", "places the ad", with(&HandMadeNativeAds::place)});
    table.add(DeviceAction{"test.hide", "ad", "hides the ad", with(&HandMadeNativeAds::hide)});
    table.add(DeviceAction{"test.flicker", "ad", "hides and shows the ad", with(&HandMadeNativeAds::flicker)});
    table.add(DeviceAction{"test.remove", "ad", "takes the ad away", with(&HandMadeNativeAds::remove)});
    table.add(DeviceAction{"test.follow", "ad, name, clip, frame", "keeps the ad in a scroll container", with(&HandMadeNativeAds::follow)});
    return ads;
  }

  std::map<std::uint64_t, Slot> slots;
  std::vector<std::pair<long, std::string>> errors;
  std::vector<std::string> callbacks;  // "click 3", "impression 3", ...
  std::vector<std::string> paid;       // "3 0.25 USD 1"

  void adLoaderDidReceiveNativeAd(const std::shared_ptr<AdLoader>& loader, const std::shared_ptr<NativeAd>& ad) override {
    loaders_.erase(loader);
    ad->setDelegate(shared_from_this());
    const auto id = NativeAdsControl::idOf(*ad);
    ad->setPaidEventHandler([this, id](const AdValue& value) {
      paid.push_back(std::to_string(id) + " " + value.value.stringValue() + " " + value.currencyCode + " " +
                     std::to_string(static_cast<int>(value.precision)));
    });
    Slot slot{ad, std::make_shared<NativeAdView>(), std::make_shared<UIView>(), nullptr};
    auto& view = *slot.adView;
    view.setBackgroundColor(UIColor::colorWithRed(1, 1, 0.9, 1));
    view.layer().setCornerRadius(8);
    view.layer().setBorderWidth(1);
    view.setClipsToBounds(true);
    auto badge = std::make_shared<UILabel>();
    badge->setText("Ad");
    badge->setFrame(CGRectMake(12, 12, 28, 20));
    badge->setFont(UIFont::boldSystemFontOfSize(10));
    badge->setTextColor(UIColor::whiteColor());
    badge->setBackgroundColor(UIColor::darkGrayColor());
    badge->setTextAlignment(NSTextAlignment::Center);
    view.addSubview(badge);
    auto headline = std::make_shared<UILabel>();
    headline->setText(ad->headline());
    headline->setFrame(CGRectMake(12, 36, 200, 22));
    headline->setFont(UIFont::boldSystemFontOfSize(16));
    view.addSubview(headline);
    view.setHeadlineView(headline);
    auto body = std::make_shared<UILabel>();
    body->setText(ad->body());
    body->setHidden(!ad->body());
    body->setFrame(CGRectMake(12, 58, 200, 18));
    view.addSubview(body);
    view.setBodyView(body);
    auto icon = std::make_shared<UIImageView>();
    icon->setImage(ad->icon() ? ad->icon()->image : nullptr);
    icon->setHidden(!ad->icon());
    icon->setFrame(CGRectMake(12, 80, 32, 32));
    icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    icon->setClipsToBounds(true);
    view.addSubview(icon);
    view.setIconView(icon);
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setTitle(ad->callToAction(), UIControlState::Normal);
    button->setTitleColor(UIColor::whiteColor(), UIControlState::Normal);
    button->setBackgroundColor(UIColor::colorWithRed(33 / 255.0, 150 / 255.0, 243 / 255.0, 1));
    button->setFrame(CGRectMake(100, 80, 88, 32));
    button->setUserInteractionEnabled(false);
    view.addSubview(button);
    view.setCallToActionView(button);
    auto media = std::make_shared<MediaView>();
    media->setMediaContent(ad->mediaContent());
    media->setFrame(CGRectMake(12, 116, 176, 60));
    media->setContentMode(UIViewContentMode::ScaleAspectFit);
    media->setClipsToBounds(true);
    view.addSubview(media);
    view.setMediaView(media);
    view.setNativeAd(ad);
    slot.clip->setClipsToBounds(true);
    slot.clip->setHidden(true);
    slot.clip->addSubview(slot.adView);
    window_.lock()->addSubview(slot.clip);
    slots[id] = std::move(slot);
  }
  void adLoaderDidFailToReceiveAdWithError(const std::shared_ptr<AdLoader>& loader, const ErrorPtr& error) override {
    loaders_.erase(loader);
    errors.emplace_back(error->code, error->localizedDescription);
  }
  void nativeAdDidRecordClick(const std::shared_ptr<NativeAd>& ad) override { heard("click", *ad); }
  void nativeAdDidRecordImpression(const std::shared_ptr<NativeAd>& ad) override { heard("impression", *ad); }
  void nativeAdWillPresentScreen(const std::shared_ptr<NativeAd>& ad) override { heard("openScreen", *ad); }
  void nativeAdDidDismissScreen(const std::shared_ptr<NativeAd>& ad) override { heard("closeScreen", *ad); }

 private:
  static CGRect rect(const json& line, const char* name) {
    const json& r = line.at(name);
    return CGRectMake(r.at("x"), r.at("y"), r.at("width"), r.at("height"));
  }
  Slot& slot(const json& line) { return slots.at(static_cast<std::uint64_t>(requiredInteger(line, "ad"))); }
  void heard(const char* what, const NativeAd& ad) { callbacks.push_back(std::string(what) + " " + std::to_string(NativeAdsControl::idOf(ad))); }

  void load(Device& device, const json& line) {
    window_ = device.bridge()->webView()->window();
    auto loader = std::make_shared<AdLoader>(requiredString(line, "adUnitId"), nullptr, std::vector{AdLoaderAdType::Native}, std::vector<AdLoaderOptions>{});
    loaders_.insert(loader);
    loader->setDelegate(shared_from_this());
    loader->loadRequest(std::make_shared<AdRequest>());
  }
  static void show(Slot& s, CGRect clip, CGRect frame) {
    s.clip->setFrame(clip);
    s.adView->setFrame(frame);
    s.clip->setHidden(false);
    if (auto up = s.clip->superview()) up->bringSubviewToFront(s.clip);
  }
  void place(Device&, const json& line) { show(slot(line), rect(line, "clip"), rect(line, "frame")); }
  void hide(Device&, const json& line) { slot(line).clip->setHidden(true); }
  void flicker(Device&, const json& line) {
    auto& s = slot(line);
    const CGRect clip = s.clip->frame();
    s.clip->setHidden(true);
    s.clip->setFrame(CGRectMake(0, 0, 1, 1));
    show(s, clip, s.adView->frame());
  }
  void remove(Device&, const json& line) {
    auto id = static_cast<std::uint64_t>(requiredInteger(line, "ad"));
    auto& s = slots.at(id);
    s.ad->setDelegate(nullptr);
    s.ad->setPaidEventHandler(nullptr);
    s.adView->setNativeAd(nullptr);
    s.clip->removeFromSuperview();
    slots.erase(id);
  }
  void follow(Device& device, const json& line) {
    auto& s = slot(line);
    auto container = device.scrollContainers().at(requiredString(line, "name")).view;
    const CGRect clip = rect(line, "clip"), frame = rect(line, "frame");
    auto render = [&s, weakContainer = std::weak_ptr<UIScrollView>(container), clip, frame] {
      auto c = weakContainer.lock();
      auto window = c ? c->window() : nullptr;
      s.clip->setHidden(true);
      if (!window) return;
      const CGRect box = c->convertRectToCoordinateSpace(c->bounds(), *window);
      const double dx = box.origin.x - c->contentOffset().x, dy = box.origin.y - c->contentOffset().y;
      const CGRect moved = CGRectIntersection(CGRectOffset(clip, dx, dy), box);
      if (CGRectIsNull(moved) || CGRectIsEmpty(moved)) return;
      const CGRect at = CGRectOffset(frame, dx, dy);
      show(s, moved, CGRectMake(at.origin.x - moved.origin.x, at.origin.y - moved.origin.y, at.size.width, at.size.height));
    };
    s.following = container->observeContentOffset(NSKeyValueObservingOptionNew, [render](UIScrollView&, const NSKeyValueObservedChange<CGPoint>&) { render(); });
    render();
  }

  std::weak_ptr<UIView> window_;
  std::set<std::shared_ptr<AdLoader>> loaders_;  // the loads in flight: the app keeps its loaders
};
