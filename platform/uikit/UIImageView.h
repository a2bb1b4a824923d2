#pragma once
// A view that shows an image, scaled as its content mode says.
#include <memory>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

class UIImageView : public UIView {
 public:
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

 private:
  std::shared_ptr<UIImage> image_;
};
