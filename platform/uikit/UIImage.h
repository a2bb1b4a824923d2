#pragma once
// An image: what it shows is not modelled, only its size in points and a name to tell it by.
#include <memory>
#include <string>

#include "platform/uikit/CGGeometry.h"

class UIImage {
 public:
  UIImage(std::string name, CGSize size) : name_(std::move(name)), size_(size) {}
  const std::string& name() const { return name_; }
  CGSize size() const { return size_; }

 private:
  std::string name_;
  CGSize size_;
};
