#include "platform/uikit/UIButton.h"

UIButton::UIButton(UIButtonType type) : type_(type) {
  if (type == UIButtonType::System) titleLabel_ = std::make_shared<UILabel>();
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) { return std::shared_ptr<UIButton>(new UIButton(type)); }

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
  if (auto it = titles_.find(state); it != titles_.end()) return it->second;
  if (auto it = titles_.find(UIControlState::Normal); it != titles_.end()) return it->second;
  return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
  titles_[state] = title;
  if (titleLabel_ && state == UIControlState::Normal) titleLabel_->setText(std::move(title));
}

UIColorPtr UIButton::titleColorForState(UIControlState state) const {
  if (auto it = titleColors_.find(state); it != titleColors_.end()) return it->second;
  if (auto it = titleColors_.find(UIControlState::Normal); it != titleColors_.end()) return it->second;
  return nullptr;
}

void UIButton::setTitleColor(UIColorPtr color, UIControlState state) {
  titleColors_[state] = color;
  if (titleLabel_ && state == UIControlState::Normal) titleLabel_->setTextColor(std::move(color));
}
