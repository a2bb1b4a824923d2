#pragma once
// The SDK's view that plays or shows a native ad's media content.
#include <memory>

#include "platform/ads/NativeAd.h"
#include "platform/uikit/UIView.h"

class MediaView : public UIView {
 public:
  std::shared_ptr<const MediaContent> mediaContent() const { return mediaContent_; }
  void setMediaContent(std::shared_ptr<const MediaContent> content) { mediaContent_ = std::move(content); }

 private:
  std::shared_ptr<const MediaContent> mediaContent_;
};
