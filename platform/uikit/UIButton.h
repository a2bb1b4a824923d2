#pragma once
// A button: a title and a title colour per control state, shown in its title label. The system type
// has a title label; the custom type is made here without one, as nothing needs it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

enum class UIButtonType { Custom, System };
enum class UIControlState { Normal, Highlighted, Disabled, Selected };

class UIButton : public UIView {
 public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

  UIButtonType buttonType() const { return type_; }
  // The title for the state; a state without its own title shows the normal one.
  std::optional<std::string> titleForState(UIControlState state) const;
  void setTitle(std::optional<std::string> title, UIControlState state);
  UIColorPtr titleColorForState(UIControlState state) const;
  void setTitleColor(UIColorPtr color, UIControlState state);
  // None for a button without one.
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }

 private:
  explicit UIButton(UIButtonType type);
  UIButtonType type_;
  std::map<UIControlState, std::optional<std::string>> titles_;
  std::map<UIControlState, UIColorPtr> titleColors_;
  std::shared_ptr<UILabel> titleLabel_;
};
