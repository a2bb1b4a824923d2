#pragma once
// A native ad's view as it is drawn, as the value of a "view" transcript line: the ad view's frame (in
// its superview), whether it is hidden and clips to its bounds, background colour, corner radius and
// border, then each of its subviews back to front, with the asset it was registered as, its frame in
// the ad view, whether it is hidden or clips, and what it shows (text, font, colours, alignment,
// image, media, how they scale, whether a button takes touches). The view trees are walked through
// UIKit's classes only (labels, buttons, image views, the SDK's media view), so any app's ad view can
// be described.
#include "platform/ads/NativeAdsControl.h"
#include "platform/foundation/JSON.h"

json describeNativeAdView(const ServedNativeAd& ad, const NativeAdAssetViews& views);

// A colour as "#rrggbb" or "#rrggbbaa"; null for none.
json colorValue(const UIColorPtr& color);
