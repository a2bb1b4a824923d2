// The native ad view: colours, numbers and styles read from the page, both templates' layouts, the
// assets an ad lacks, and what is registered with the SDK's view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdMobPlugin/PluginNativeAdView/PluginNativeAdView.h"
#include "platform/PlatformContext.h"

namespace {

std::shared_ptr<NativeAd> adWith(bool body = true, bool advertiser = true, bool icon = true, bool callToAction = true, bool video = false) {
  NativeAd::Assets assets;
  assets.headline = "Headline";
  if (body) assets.body = "Body";
  if (advertiser) assets.advertiser = "Advertiser";
  if (icon) assets.icon = std::make_shared<NativeAdImage>(NativeAdImage{std::make_shared<UIImage>("icon", CGSize{64, 64})});
  if (callToAction) assets.callToAction = "Install";
  assets.mediaContent = std::make_shared<MediaContent>(MediaContent{video, 16.0 / 9});
  return std::make_shared<NativeAd>(assets, 1);
}

class NativeAdViewTest : public ::testing::Test {
 protected:
  PlatformContext context;
};

TEST(NativeAdViewColourTest, ColorFromHex) {
  struct Case {
    std::optional<std::string> text;
    bool parses;
    double r, g, b, a;
  };
  const Case cases[] = {
      {"#FF000080", true, 1, 0, 0, 128.0 / 255},
      {"ff0000", true, 1, 0, 0, 1},
      {"  #ff0000\n", true, 1, 0, 0, 1},
      {"\u00a0#00ff00\u2028", true, 0, 1, 0, 1},
      {"0000Ff", true, 0, 0, 1, 1},
      {"+fffff", true, 15.0 / 255, 1, 1, 1},  // the parse takes one leading "+"
      {"f00", false},
      {"##ff0000", false},
      {"#ff00G0", false},
      {"#ff0000ff00", false},
      {"", false},
      {"#", false},
      {"-fffff", false},
      {"ff 000", false},
      {"++ffff", false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) {
    auto color = PluginNativeAdView::colorFromHex(c.text);
    const std::string name = c.text.value_or("(none)");
    ASSERT_EQ(color != nullptr, c.parses) << name;
    if (!color) continue;
    EXPECT_DOUBLE_EQ(color->red(), c.r) << name;
    EXPECT_DOUBLE_EQ(color->green(), c.g) << name;
    EXPECT_DOUBLE_EQ(color->blue(), c.b) << name;
    EXPECT_DOUBLE_EQ(color->alpha(), c.a) << name;
  }
}

TEST(NativeAdViewNumberTest, NonNegativeAndClampedNumbers) {
  struct Case {
    json value;
    bool present;
    double nonNegative;  // default 5
    double clamped;      // default 16, 12 to 24
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {json(), false, 5, 16},      {40, true, 40, 24},       {5, true, 5, 12},      {-3, true, 0, 12},        {"18", true, 5, 16},
      {true, true, 5, 16},         {18.5, true, 18.5, 18.5}, {json(), true, 5, 16}, {inf, true, inf, 24},     {-inf, true, 0, 12},
      {1e308, true, 1e308, 24},    {0, true, 0, 12},
  };
  for (const auto& c : cases) {
    const json* value = c.present ? &c.value : nullptr;
    EXPECT_EQ(PluginNativeAdView::nonNegativeNumber(value, 5), c.nonNegative) << c.value.dump();
    EXPECT_EQ(PluginNativeAdView::clampedNumber(value, 16, 12, 24), c.clamped) << c.value.dump();
  }
  const json nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(PluginNativeAdView::nonNegativeNumber(&nan, 5), 0);
  EXPECT_EQ(PluginNativeAdView::clampedNumber(&nan, 16, 12, 24), 12);
}

TEST_F(NativeAdViewTest, AnEmptyStyleGivesTheDefaults) {
  auto view = PluginNativeAdView::make(adWith(), "medium", json::object());
  EXPECT_EQ(*view->backgroundColor(), *UIColor::whiteColor());
  EXPECT_EQ(view->layer().cornerRadius(), 0);
  EXPECT_EQ(view->layer().borderWidth(), 0);
  EXPECT_EQ(*view->layer().borderColor(), *UIColor::clearColor());
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_EQ(view->headlineLabel->font()->pointSize(), 16);
  EXPECT_TRUE(view->headlineLabel->font()->isBold());
  EXPECT_EQ(*view->headlineLabel->textColor(), *UIColor::blackColor());
  EXPECT_EQ(view->headlineLabel->numberOfLines(), 2);
  EXPECT_EQ(view->bodyLabel->font()->pointSize(), 13);
  EXPECT_FALSE(view->bodyLabel->font()->isBold());
  EXPECT_EQ(*view->bodyLabel->textColor(), *UIColor::darkGrayColor());
  EXPECT_EQ(view->bodyLabel->numberOfLines(), 2);
  EXPECT_EQ(view->actionButton->titleLabel()->font()->pointSize(), 13);
  EXPECT_EQ(*view->actionButton->titleColorForState(UIControlState::Normal), *UIColor::whiteColor());
  EXPECT_EQ(*view->actionButton->backgroundColor(), *UIColor::colorWithRed(33.0 / 255, 150.0 / 255, 243.0 / 255, 1));
  EXPECT_FALSE(view->actionButton->isUserInteractionEnabled());
  EXPECT_EQ(view->actionButton->titleForState(UIControlState::Normal), "Install");
  EXPECT_EQ(view->advertiserLabel->font()->pointSize(), 11);
  EXPECT_EQ(view->iconImageView->contentMode(), UIViewContentMode::ScaleAspectFill);
  EXPECT_EQ(view->nativeMediaView->contentMode(), UIViewContentMode::ScaleAspectFit);
  EXPECT_EQ(view->attributionLabel->text(), "Ad");
  EXPECT_EQ(view->attributionLabel->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(*view->attributionLabel->backgroundColor(), *UIColor::darkGrayColor());
  EXPECT_EQ(view->frame(), CGRectZero);
}

TEST_F(NativeAdViewTest, StyleOptionsOfTheRightTypeApplyAndOthersGiveTheDefault) {
  const json style = {{"backgroundColor", "#000000"}, {"cornerRadius", -4},      {"borderWidth", 2},          {"borderColor", "ff0000"},
                      {"headlineFontSize", 40},       {"headlineColor", 12345},  {"bodyFontSize", "18"},      {"bodyColor", "#00ff00"},
                      {"callToActionFontSize", 5},    {"callToActionTextColor", "#0000ff80"}, {"callToActionBackgroundColor", "nope"}};
  auto view = PluginNativeAdView::make(adWith(), "medium", style);
  EXPECT_EQ(*view->backgroundColor(), *UIColor::blackColor());
  EXPECT_EQ(view->layer().cornerRadius(), 0);
  EXPECT_EQ(view->layer().borderWidth(), 2);
  EXPECT_EQ(*view->layer().borderColor(), *UIColor::colorWithRed(1, 0, 0, 1));
  EXPECT_EQ(view->headlineLabel->font()->pointSize(), 24);
  EXPECT_EQ(*view->headlineLabel->textColor(), *UIColor::blackColor());
  EXPECT_EQ(view->bodyLabel->font()->pointSize(), 13);
  EXPECT_EQ(*view->bodyLabel->textColor(), *UIColor::colorWithRed(0, 1, 0, 1));
  EXPECT_EQ(view->actionButton->titleLabel()->font()->pointSize(), 12);
  EXPECT_EQ(*view->actionButton->titleColorForState(UIControlState::Normal), *UIColor::colorWithRed(0, 0, 1, 128.0 / 255));
  EXPECT_EQ(*view->actionButton->backgroundColor(), *UIColor::colorWithRed(33.0 / 255, 150.0 / 255, 243.0 / 255, 1));
}

TEST_F(NativeAdViewTest, TheBodyAndCallToActionFontSizesKeepTheirRanges) {
  struct Case {
    const char* key;
    double value;
    double pointSize;
  };
  // The body takes 10 to 18 points, the call to action 12 to 18.
  const Case cases[] = {
      {"bodyFontSize", 9.5, 10},          {"bodyFontSize", 10, 10},          {"bodyFontSize", 18, 18},          {"bodyFontSize", 18.5, 18},
      {"callToActionFontSize", 11.5, 12}, {"callToActionFontSize", 12, 12}, {"callToActionFontSize", 18, 18}, {"callToActionFontSize", 19, 18},
  };
  for (const auto& c : cases) {
    auto view = PluginNativeAdView::make(adWith(), "medium", {{c.key, c.value}});
    const bool body = std::string(c.key) == "bodyFontSize";
    const auto font = body ? view->bodyLabel->font() : view->actionButton->titleLabel()->font();
    EXPECT_EQ(font->pointSize(), c.pointSize) << c.key << " " << c.value;
    // The other one keeps its default.
    const auto other = body ? view->actionButton->titleLabel()->font() : view->bodyLabel->font();
    EXPECT_EQ(other->pointSize(), 13) << c.key << " " << c.value;
  }
}

TEST_F(NativeAdViewTest, TemplateLayouts) {
  struct Case {
    const char* name;
    std::string templateName;
    CGSize size;
    bool icon, callToAction;
    CGRect media, headline, body, icon_, button, advertiser;
  };
  // Medium, 324 x 324: content (12, 12, 300, 300); media 174 high; the text area from y 194, 118 high.
  // Text area 118: headline max(31.86, 22) = 31.86; body max(25.96, 18) = 25.96.
  const double h300 = 118, headline300 = 0.27 * h300, body300 = 0.22 * h300, row300 = 194 + headline300 + body300 + 4;
  const double rest300 = 312 - row300;
  // Medium, 324 x 124: content 100 high; media takes all of it; the text area at y 120, 0 high.
  // Small, 300 x 200: text area from y 36, 152 high; the body is hidden.
  const double h200 = 152, headline200 = std::min(std::max(0.27 * h200, 22.0), 42.0), row200 = 36 + headline200 + 4;
  const double rest200 = 188 - row200;
  const Case cases[] = {
      {"medium, content 300", "medium", {324, 324}, true, true, CGRectMake(12, 12, 300, 174), CGRectMake(12, 194, 300, headline300),
       CGRectMake(12, 194 + headline300, 300, body300), CGRectMake(12, row300, 32, 32), CGRectMake(312 - 120, row300, 120, std::min(rest300, 40.0)),
       CGRectMake(50, row300, 312 - 120 - 50 - 6, 32)},
      {"medium, content 100", "medium", {324, 124}, true, true, CGRectMake(12, 12, 300, 100), CGRectMake(12, 120, 300, 22),
       CGRectMake(12, 142, 300, 18), CGRectMake(12, 164, 0, 0), CGRectMake(312 - 120, 164, 120, 0), CGRectMake(18, 164, 312 - 120 - 18 - 6, 0)},
      {"small", "small", {300, 200}, true, true, CGRectZero, CGRectMake(12, 36, 276, headline200), CGRectMake(12, 36 + headline200, 276, 0),
       CGRectMake(12, row200, 32, 32), CGRectMake(288 - 110.4, row200, 110.4, std::min(rest200, 40.0)),
       CGRectMake(50, row200, 288 - 110.4 - 50 - 6, 32)},
      {"small, no icon", "small", {300, 200}, false, true, CGRectZero, CGRectMake(12, 36, 276, headline200),
       CGRectMake(12, 36 + headline200, 276, 0), CGRectMake(12, row200, 32, 32), CGRectMake(288 - 110.4, row200, 110.4, std::min(rest200, 40.0)),
       CGRectMake(12, row200, 288 - 110.4 - 12 - 6, 32)},
      {"small, no call to action", "small", {300, 200}, true, false, CGRectZero, CGRectMake(12, 36, 276, headline200),
       CGRectMake(12, 36 + headline200, 276, 0), CGRectMake(12, row200, 32, 32), CGRectMake(288, row200, 0, std::min(rest200, 40.0)),
       CGRectMake(50, row200, 288 - 50 - 6, 32)},
  };
  for (const auto& c : cases) {
    auto view = PluginNativeAdView::make(adWith(true, true, c.icon, c.callToAction), c.templateName, json::object());
    view->setFrame(CGRectMake(0, 0, c.size.width, c.size.height));
    auto near = [&](const CGRect& actual, const CGRect& expected, const char* what) {
      EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << c.name << " " << what;
      EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << c.name << " " << what;
      EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << c.name << " " << what;
      EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << c.name << " " << what;
    };
    EXPECT_EQ(view->attributionLabel->frame(), CGRectMake(12, 12, 28, 20)) << c.name;
    EXPECT_EQ(view->subviews().back(), view->attributionLabel) << c.name << ": the badge lies in front";
    if (c.templateName != "small") near(view->nativeMediaView->frame(), c.media, "media");
    near(view->headlineLabel->frame(), c.headline, "headline");
    near(view->bodyLabel->frame(), c.body, "body");
    near(view->iconImageView->frame(), c.icon_, "icon");
    near(view->actionButton->frame(), c.button, "button");
    near(view->advertiserLabel->frame(), c.advertiser, "advertiser");
  }
}

TEST_F(NativeAdViewTest, TheSmallTemplateHidesTheBodyAndHasNoMedia) {
  struct Case {
    std::string templateName;
    bool small;
  };
  for (const auto& c : {Case{"small", true}, Case{"Small", false}, Case{" small", false}, Case{"medium", false}, Case{"", false}}) {
    auto ad = adWith();
    auto view = PluginNativeAdView::make(ad, c.templateName, json::object());
    EXPECT_EQ(view->isSmall, c.small) << c.templateName;
    EXPECT_EQ(view->bodyLabel->isHidden(), c.small) << c.templateName;
    EXPECT_EQ(view->bodyLabel->numberOfLines(), c.small ? 1 : 2) << c.templateName;
    const bool mediaAdded = view->nativeMediaView->superview() == view;
    EXPECT_EQ(mediaAdded, !c.small) << c.templateName;
    EXPECT_EQ(view->mediaView() != nullptr, !c.small) << c.templateName;
    if (!c.small) EXPECT_EQ(view->nativeMediaView->mediaContent(), ad->mediaContent());
  }
}

TEST_F(NativeAdViewTest, MissingAssetsHideTheirViewsAndEveryAssetIsRegistered) {
  NativeAd::Assets assets;  // no headline either
  auto ad = std::make_shared<NativeAd>(assets, 7);
  auto view = PluginNativeAdView::make(ad, "medium", json::object());
  EXPECT_FALSE(view->headlineLabel->isHidden());
  EXPECT_FALSE(view->headlineLabel->text());
  EXPECT_TRUE(view->bodyLabel->isHidden());
  EXPECT_TRUE(view->advertiserLabel->isHidden());
  EXPECT_TRUE(view->iconImageView->isHidden());
  EXPECT_TRUE(view->actionButton->isHidden());
  EXPECT_EQ(view->nativeAd(), ad);
  EXPECT_EQ(view->headlineView(), view->headlineLabel);
  EXPECT_EQ(view->bodyView(), view->bodyLabel);
  EXPECT_EQ(view->advertiserView(), view->advertiserLabel);
  EXPECT_EQ(view->iconView(), view->iconImageView);
  EXPECT_EQ(view->callToActionView(), view->actionButton);
  EXPECT_EQ(view->mediaView(), view->nativeMediaView);
  // The badge went in first, beneath the asset views, until layout raises it.
  EXPECT_EQ(view->subviews().front(), view->attributionLabel);
}

TEST_F(NativeAdViewTest, DecodingFromAnArchiveStopsTheProgram) {
  EXPECT_DEATH({ PluginNativeAdView view{NSCoder{}}; }, "init\\(coder:\\) has not been implemented");
}

}  // namespace
