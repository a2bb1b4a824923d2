#pragma once
// A view that shows text: its font, colour, alignment and how many lines it may take (0: as many
// as it needs).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIView.h"

enum class NSTextAlignment { Left, Center, Right, Justified, Natural };

class UILabel : public UIView {
 public:
  const std::optional<std::string>& text() const { return text_; }
  void setText(std::optional<std::string> text) { text_ = std::move(text); }
  // The system font of 17 points until set.
  UIFontPtr font() const { return font_; }
  void setFont(UIFontPtr font) { font_ = std::move(font); }
  // Black until set.
  UIColorPtr textColor() const { return textColor_; }
  void setTextColor(UIColorPtr color) { textColor_ = std::move(color); }
  NSTextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(NSTextAlignment alignment) { textAlignment_ = alignment; }
  std::int64_t numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(std::int64_t lines) { numberOfLines_ = lines; }

 private:
  std::optional<std::string> text_;
  UIFontPtr font_ = UIFont::systemFontOfSize(17);
  UIColorPtr textColor_ = UIColor::blackColor();
  NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
  std::int64_t numberOfLines_ = 1;
};
