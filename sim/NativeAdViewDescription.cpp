#include "sim/NativeAdViewDescription.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

json colorValue(const UIColorPtr& color) { return color ? json(color->hexString()) : json(); }

namespace {

const char* alignmentName(NSTextAlignment alignment) {
  switch (alignment) {
    case NSTextAlignment::Left: return "left";
    case NSTextAlignment::Center: return "center";
    case NSTextAlignment::Right: return "right";
    case NSTextAlignment::Justified: return "justified";
    case NSTextAlignment::Natural: break;
  }
  return "natural";
}

const char* contentModeName(UIViewContentMode mode) {
  switch (mode) {
    case UIViewContentMode::ScaleAspectFit: return "scaleAspectFit";
    case UIViewContentMode::ScaleAspectFill: return "scaleAspectFill";
    case UIViewContentMode::ScaleToFill: break;
  }
  return "scaleToFill";
}

void describeFont(json& out, const UIFontPtr& font) {
  if (!font) return;
  out["fontSize"] = font->pointSize();
  out["bold"] = font->isBold();
}

// What one view shows; asset is the role it was registered as, or empty.
json describeView(const UIView& view, const NativeAdAssetViews& views) {
  json out{{"kind", "view"}};  // first in the line; the branches below name it
  const std::pair<const char*, std::shared_ptr<UIView>> roles[] = {
      {"headline", views.headline}, {"body", views.body},         {"advertiser", views.advertiser},
      {"icon", views.icon},         {"callToAction", views.callToAction}, {"media", views.media}};
  for (const auto& [role, registered] : roles)
    if (registered.get() == &view) out["asset"] = role;
  out["frame"] = view.frame().toJSON();
  if (view.isHidden()) out["hidden"] = true;
  if (view.clipsToBounds()) out["clipsToBounds"] = true;
  if (auto* label = dynamic_cast<const UILabel*>(&view)) {
    out["kind"] = "label";
    out["text"] = label->text() ? json(*label->text()) : json();
    describeFont(out, label->font());
    out["textColor"] = colorValue(label->textColor());
    out["lines"] = label->numberOfLines();
    out["alignment"] = alignmentName(label->textAlignment());
  } else if (auto* button = dynamic_cast<const UIButton*>(&view)) {
    out["kind"] = "button";
    const auto title = button->titleForState(UIControlState::Normal);
    out["text"] = title ? json(*title) : json();
    if (auto titleLabel = button->titleLabel()) describeFont(out, titleLabel->font());
    out["textColor"] = colorValue(button->titleColorForState(UIControlState::Normal));
    out["userInteractionEnabled"] = button->isUserInteractionEnabled();
  } else if (auto* image = dynamic_cast<const UIImageView*>(&view)) {
    out["kind"] = "image";
    out["image"] = image->image() ? json(image->image()->name()) : json();
    out["contentMode"] = contentModeName(image->contentMode());
  } else if (auto* media = dynamic_cast<const MediaView*>(&view)) {
    out["kind"] = "media";
    out["video"] = media->mediaContent() && media->mediaContent()->hasVideoContent;
    out["contentMode"] = contentModeName(media->contentMode());
  }
  if (view.backgroundColor()) out["backgroundColor"] = colorValue(view.backgroundColor());
  if (!view.subviews().empty()) {
    json subviews = json::array();
    for (const auto& subview : view.subviews()) subviews.push_back(describeView(*subview, views));
    out["subviews"] = std::move(subviews);
  }
  return out;
}

}  // namespace

json describeNativeAdView(const ServedNativeAd& ad, const NativeAdAssetViews& views) {
  const UIView& adView = *views.adView;
  json subviews = json::array();
  for (const auto& subview : adView.subviews()) subviews.push_back(describeView(*subview, views));
  return json{{"nativeAd", ad.id},
              {"adUnitId", ad.adUnitId},
              {"frame", adView.frame().toJSON()},
              {"hidden", adView.isHidden()},
              {"clipsToBounds", adView.clipsToBounds()},
              {"backgroundColor", colorValue(adView.backgroundColor())},
              {"cornerRadius", adView.layer().cornerRadius()},
              {"borderWidth", adView.layer().borderWidth()},
              {"borderColor", colorValue(adView.layer().borderColor())},
              {"subviews", std::move(subviews)}};
}
