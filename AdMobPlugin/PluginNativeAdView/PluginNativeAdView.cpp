#include "AdMobPlugin/PluginNativeAdView/PluginNativeAdView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AdMobPlugin/NativeJsonMember.h"
#include "AdMobPlugin/TrimmedText.h"
#include "platform/uikit/UIFont.h"

namespace {

// A colour option: its colour when the value is a string that reads as one, else the default.
UIColorPtr styleColor(const json& style, const char* key, UIColorPtr defaultColor) {
  const json* value = memberOrNone(style, key);
  std::optional<std::string> text;
  if (value && value->is_string()) text = value->get<std::string>();
  if (auto color = PluginNativeAdView::colorFromHex(text)) return color;
  return defaultColor;
}

// An unsigned 64-bit number in base 16, as the standard integer parse reads it: one optional leading
// "+", then one or more hexadecimal digits and nothing else.
std::optional<std::uint64_t> parseHex(const std::string& text) {
  std::size_t start = text.size() > 0 && text[0] == '+' ? 1 : 0;
  if (start == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const std::uint64_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * 16 + digit;  // at most eight digits: no overflow
  }
  return value;
}

}  // namespace

PluginNativeAdView::PluginNativeAdView(bool small)
    : NativeAdView(CGRectZero),
      isSmall(small),
      attributionLabel(std::make_shared<UILabel>()),
      headlineLabel(std::make_shared<UILabel>()),
      bodyLabel(std::make_shared<UILabel>()),
      advertiserLabel(std::make_shared<UILabel>()),
      iconImageView(std::make_shared<UIImageView>()),
      actionButton(UIButton::buttonWithType(UIButtonType::System)),
      nativeMediaView(std::make_shared<MediaView>()) {
  setClipsToBounds(true);
}

std::shared_ptr<PluginNativeAdView> PluginNativeAdView::make(const std::shared_ptr<NativeAd>& nativeAd, const std::string& templateName,
                                                             const json& style) {
  std::shared_ptr<PluginNativeAdView> view(new PluginNativeAdView(templateName == "small"));
  // Configured once the view is owned: registering the ad with the SDK's view needs a reference to it.
  view->configureAssets(nativeAd, style);
  return view;
}

PluginNativeAdView::PluginNativeAdView(const NSCoder&) : PluginNativeAdView(false) {
  std::fputs("Fatal error: init(coder:) has not been implemented\n", stderr);
  std::abort();
}

void PluginNativeAdView::configureAssets(const std::shared_ptr<NativeAd>& nativeAd, const json& style) {
  setBackgroundColor(styleColor(style, "backgroundColor", UIColor::whiteColor()));
  layer().setCornerRadius(nonNegativeNumber(memberOrNone(style, "cornerRadius"), 0));
  layer().setBorderWidth(nonNegativeNumber(memberOrNone(style, "borderWidth"), 0));
  layer().setBorderColor(styleColor(style, "borderColor", UIColor::clearColor()));
  configureAttributionLabel();

  headlineLabel->setText(nativeAd->headline());
  headlineLabel->setNumberOfLines(2);
  headlineLabel->setFont(UIFont::boldSystemFontOfSize(clampedNumber(memberOrNone(style, "headlineFontSize"), 16, 12, 24)));
  headlineLabel->setTextColor(styleColor(style, "headlineColor", UIColor::blackColor()));
  addSubview(headlineLabel);
  setHeadlineView(headlineLabel);

  bodyLabel->setText(nativeAd->body());
  bodyLabel->setNumberOfLines(isSmall ? 1 : 2);
  bodyLabel->setFont(UIFont::systemFontOfSize(clampedNumber(memberOrNone(style, "bodyFontSize"), 13, 10, 18)));
  bodyLabel->setTextColor(styleColor(style, "bodyColor", UIColor::darkGrayColor()));
  bodyLabel->setHidden(isSmall || !nativeAd->body());
  addSubview(bodyLabel);
  setBodyView(bodyLabel);

  advertiserLabel->setText(nativeAd->advertiser());
  advertiserLabel->setFont(UIFont::systemFontOfSize(11));
  advertiserLabel->setNumberOfLines(1);
  advertiserLabel->setHidden(!nativeAd->advertiser());
  addSubview(advertiserLabel);
  setAdvertiserView(advertiserLabel);

  iconImageView->setImage(nativeAd->icon() ? nativeAd->icon()->image : nullptr);
  iconImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
  iconImageView->setClipsToBounds(true);
  iconImageView->setHidden(!nativeAd->icon());
  addSubview(iconImageView);
  setIconView(iconImageView);

  actionButton->setTitle(nativeAd->callToAction(), UIControlState::Normal);
  if (auto titleLabel = actionButton->titleLabel())
    titleLabel->setFont(UIFont::systemFontOfSize(clampedNumber(memberOrNone(style, "callToActionFontSize"), 13, 12, 18)));
  actionButton->setTitleColor(styleColor(style, "callToActionTextColor", UIColor::whiteColor()), UIControlState::Normal);
  actionButton->setBackgroundColor(
      styleColor(style, "callToActionBackgroundColor", UIColor::colorWithRed(33.0 / 255, 150.0 / 255, 243.0 / 255, 1)));
  // The SDK's view takes the taps.
  actionButton->setUserInteractionEnabled(false);
  actionButton->setHidden(!nativeAd->callToAction());
  addSubview(actionButton);
  setCallToActionView(actionButton);

  configureMediaView(nativeAd);
  // Only once every asset view is registered.
  setNativeAd(nativeAd);
}

void PluginNativeAdView::configureAttributionLabel() {
  attributionLabel->setText("Ad");
  attributionLabel->setTextAlignment(NSTextAlignment::Center);
  attributionLabel->setFont(UIFont::boldSystemFontOfSize(10));
  attributionLabel->setTextColor(UIColor::whiteColor());
  attributionLabel->setBackgroundColor(UIColor::darkGrayColor());
  // Beneath the asset views until layout raises it.
  addSubview(attributionLabel);
}

void PluginNativeAdView::configureMediaView(const std::shared_ptr<NativeAd>& nativeAd) {
  if (isSmall) return;
  nativeMediaView->setMediaContent(nativeAd->mediaContent());
  nativeMediaView->setContentMode(UIViewContentMode::ScaleAspectFit);
  nativeMediaView->setClipsToBounds(true);
  addSubview(nativeMediaView);
  setMediaView(nativeMediaView);
}

void PluginNativeAdView::layoutSubviews() {
  NativeAdView::layoutSubviews();
  const CGRect content = CGRectInset(bounds(), 12, 12);
  attributionLabel->setFrame(CGRectMake(12, 12, 28, 20));
  CGRect anchor = attributionLabel->frame();
  CGFloat gap = 4;
  if (!isSmall) {
    const CGFloat height = CGRectGetHeight(content);
    nativeMediaView->setFrame(CGRectMake(CGRectGetMinX(content), CGRectGetMinY(content), CGRectGetWidth(content),
                                         std::min(height, std::max(0.58 * height, 120.0))));
    anchor = nativeMediaView->frame();
    gap = 8;
  }
  const CGFloat textHeight = CGRectGetMaxY(content) - CGRectGetMaxY(anchor) - gap;
  layoutTextArea(CGRectMake(CGRectGetMinX(content), CGRectGetMaxY(anchor) + gap, CGRectGetWidth(content), textHeight < 0 ? 0 : textHeight));
  bringSubviewToFront(attributionLabel);
}

void PluginNativeAdView::layoutTextArea(CGRect area) {
  const CGFloat x = area.origin.x, y = area.origin.y, w = area.size.width, h = area.size.height;
  headlineLabel->setFrame(CGRectMake(x, y, w, std::min(std::max(0.27 * h, 22.0), 42.0)));
  const CGFloat bodyHeight = bodyLabel->isHidden() ? 0 : std::min(std::max(0.22 * h, 18.0), 38.0);
  bodyLabel->setFrame(CGRectMake(x, CGRectGetMaxY(headlineLabel->frame()), w, bodyHeight));
  const CGFloat row = CGRectGetMaxY(bodyLabel->frame()) + 4;
  const CGFloat rest = std::max(CGRectGetMaxY(area) - row, 0.0);
  const CGFloat side = std::min(rest, 32.0);
  iconImageView->setFrame(CGRectMake(x, row, side, side));
  const CGFloat buttonWidth = actionButton->isHidden() ? 0 : std::min(0.4 * w, 128.0);
  actionButton->setFrame(CGRectMake(CGRectGetMaxX(area) - buttonWidth, row, buttonWidth, std::min(rest, 40.0)));
  const CGFloat start = iconImageView->isHidden() ? x : CGRectGetMaxX(iconImageView->frame()) + 6;
  const CGFloat advertiserWidth = CGRectGetMinX(actionButton->frame()) - start - 6;
  advertiserLabel->setFrame(CGRectMake(start, row, advertiserWidth < 0 ? 0 : advertiserWidth, side));
}

UIColorPtr PluginNativeAdView::colorFromHex(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::string hex = trimmedWhitespaceAndNewlines(*text);
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  if (hex.size() != 6 && hex.size() != 8) return nullptr;
  const auto value = parseHex(hex);
  if (!value) return nullptr;
  auto component = [&](int shift) { return static_cast<double>((*value >> shift) & 0xFF) / 255; };
  if (hex.size() == 6) return UIColor::colorWithRed(component(16), component(8), component(0), 1);
  return UIColor::colorWithRed(component(24), component(16), component(8), component(0));
}

double PluginNativeAdView::nonNegativeNumber(const json* value, double defaultValue) {
  const double number = value && value->is_number() ? value->get<double>() : defaultValue;
  return std::isnan(number) || number < 0 ? 0 : number;
}

double PluginNativeAdView::clampedNumber(const json* value, double defaultValue, double minimum, double maximum) {
  const double number = nonNegativeNumber(value, defaultValue);
  if (number < minimum) return minimum;
  if (number > maximum) return maximum;
  return number;
}
