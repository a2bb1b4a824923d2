#pragma once
// A native ad's view as it is drawn, as the value of a "view" transcript line: the ad view's frame (in
// its superview), background colour, corner radius, border and whether it is hidden, then each of its
// subviews back to front, with the asset it was registered as, its frame in the ad view, and what it
// shows (text, font, colours, image, media). The view trees are walked through UIKit's classes only
// (labels, buttons, image views, the SDK's media view), so any app's ad view can be described.
#include "platform/ads/NativeAdsControl.h"
#include "platform/foundation/JSON.h"

json describeNativeAdView(const ServedNativeAd& ad, const NativeAdAssetViews& views);

// A colour as "#rrggbb" or "#rrggbbaa"; null for none.
json colorValue(const UIColorPtr& color);
