#pragma once
// Draws one native ad of the feed in the small or the medium template, styled by the page's style
// object: an "Ad" badge, the headline, body, advertiser, icon and call to action, and in the medium
// template the ad's media. The asset views are registered with the SDK's ad view, from which this
// view derives, so the SDK tracks impressions and clicks on them. Lays itself out from its own
// bounds whenever its size changes. Main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/MediaView.h"
#include "platform/ads/NativeAd.h"
#include "platform/ads/NativeAdView.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/NSCoder.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

class PluginNativeAdView : public NativeAdView {
 public:
  // A view for the ad in the template ("small" exactly, else medium), configured from the style
  // object (string keys to any values).
  static std::shared_ptr<PluginNativeAdView> make(const std::shared_ptr<NativeAd>& nativeAd, const std::string& templateName,
                                                  const json& style);
  // Views are not decoded from archives: this stops the program.
  [[noreturn]] explicit PluginNativeAdView(const NSCoder& coder);

  void layoutSubviews() override;

  // A colour from "RRGGBB" or "RRGGBBAA" (one leading "#" allowed, surrounding whitespace ignored);
  // none for anything else.
  static UIColorPtr colorFromHex(const std::optional<std::string>& text);
  // The value as a double when it is a number, else the default; 0 for a negative or NaN result.
  static double nonNegativeNumber(const json* value, double defaultValue);
  // As nonNegativeNumber, then brought within minimum and maximum.
  static double clampedNumber(const json* value, double defaultValue, double minimum, double maximum);

  const bool isSmall;
  const std::shared_ptr<UILabel> attributionLabel;
  const std::shared_ptr<UILabel> headlineLabel;
  const std::shared_ptr<UILabel> bodyLabel;
  const std::shared_ptr<UILabel> advertiserLabel;
  const std::shared_ptr<UIImageView> iconImageView;
  const std::shared_ptr<UIButton> actionButton;
  const std::shared_ptr<MediaView> nativeMediaView;

 private:
  PluginNativeAdView(bool small);
  void configureAssets(const std::shared_ptr<NativeAd>& nativeAd, const json& style);
  void configureAttributionLabel();
  void configureMediaView(const std::shared_ptr<NativeAd>& nativeAd);
  void layoutTextArea(CGRect area);
};
