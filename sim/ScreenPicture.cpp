#include "sim/ScreenPicture.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "platform/ads/BannerView.h"
#include "platform/ads/MediaView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/webkit/WKWebView.h"
#include "sim/ShortNumber.h"

namespace {

std::string number(double v) { return shortNumber(v); }

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += ' '; break;
      default: out += c;
    }
  }
  return out;
}

// A fill or stroke attribute pair for a colour: "#rrggbb" with its opacity; "none" for no colour.
std::string paint(const char* attribute, const UIColorPtr& color) {
  if (!color || color->alpha() <= 0) return std::string(" ") + attribute + "=\"none\"";
  const std::string hex = color->hexString().substr(0, 7);
  std::string out = std::string(" ") + attribute + "=\"" + hex + "\"";
  if (color->alpha() < 1) out += std::string(" ") + attribute + "-opacity=\"" + number(color->alpha()) + "\"";
  return out;
}

std::string rectAt(const CGRect& r) {
  const CGRect s = CGRectStandardize(r);
  return " x=\"" + number(s.origin.x) + "\" y=\"" + number(s.origin.y) + "\" width=\"" + number(s.size.width) + "\" height=\"" +
         number(s.size.height) + "\"";
}

class Painter {
 public:
  std::string out;

  // The view in its superview's coordinates, then its subviews in its bounds'.
  void view(const UIView& v, const UIView* parent) {
    if (v.isHidden()) return;
    const CGRect frame = v.frame();
    draw(v, frame, parent);
    if (v.subviews().empty()) return;
    const CGRect bounds = v.bounds();
    out += "<g transform=\"translate(" + number(frame.origin.x - bounds.origin.x) + " " + number(frame.origin.y - bounds.origin.y) + ")\"";
    if (v.clipsToBounds()) {
      const std::string id = "clip" + std::to_string(++clips_);
      out += "><clipPath id=\"" + id + "\"><rect" + rectAt(bounds) + "/></clipPath><g clip-path=\"url(#" + id + ")\"";
    }
    out += ">\n";
    for (const auto& subview : v.subviews()) view(*subview, &v);
    out += v.clipsToBounds() ? "</g></g>\n" : "</g>\n";
  }

 private:
  void box(const CGRect& frame, const std::string& attributes) { out += "<rect" + rectAt(frame) + attributes + "/>\n"; }

  void text(const CGRect& frame, const std::string& content, double size, bool bold, const UIColorPtr& color, bool centred) {
    if (content.empty()) return;
    const CGRect s = CGRectStandardize(frame);
    // One line, clipped to the view: enough to tell the text and its style.
    const std::string id = "clip" + std::to_string(++clips_);
    out += "<clipPath id=\"" + id + "\"><rect" + rectAt(frame) + "/></clipPath>";
    out += "<text clip-path=\"url(#" + id + ")\" x=\"" + number(centred ? s.origin.x + s.size.width / 2 : s.origin.x) + "\" y=\"" +
           number(s.origin.y + (s.size.height + size * 0.7) / 2) + "\" font-family=\"sans-serif\" font-size=\"" + number(size) + "\"" +
           (bold ? " font-weight=\"bold\"" : "") + (centred ? " text-anchor=\"middle\"" : "") + paint("fill", color) + ">" + escaped(content) +
           "</text>\n";
  }

  // A placeholder's text (an image's name, what a media view holds), kept inside its box: broken into
  // lines at spaces, its font made smaller until the lines fit the box's height, each line given
  // its estimated width (pressed to the box's width when wider, so no renderer draws it wider), and
  // clipped to the box whatever is left over.
  void placeholder(const CGRect& frame, const std::string& content, double size, const UIColorPtr& color) {
    const CGRect s = CGRectStandardize(frame);
    const double inner = s.size.width - 2 * kPadding;
    if (content.empty() || !(inner > 0) || !(s.size.height > 0)) return;
    std::vector<std::string> lines = wrapped(content, inner, size);
    while (size > kSmallestFont && static_cast<double>(lines.size()) * size * kLineHeight > s.size.height) {
      size = std::max(kSmallestFont, size - 0.5);
      lines = wrapped(content, inner, size);
    }
    const std::string id = "clip" + std::to_string(++clips_);
    out += "<clipPath id=\"" + id + "\"><rect" + rectAt(frame) + "/></clipPath><g clip-path=\"url(#" + id + ")\">";
    const double lineHeight = size * kLineHeight;
    const double top = s.origin.y + (s.size.height - static_cast<double>(lines.size()) * lineHeight) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double length = std::min(estimatedWidth(lines[i], size), inner);
      out += "<text x=\"" + number(s.origin.x + (s.size.width - length) / 2) + "\" y=\"" +
             number(top + static_cast<double>(i) * lineHeight + (lineHeight + size * 0.7) / 2) + "\" textLength=\"" + number(length) +
             "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"sans-serif\" font-size=\"" + number(size) + "\"" + paint("fill", color) + ">" +
             escaped(lines[i]) + "</text>";
    }
    out += "</g>\n";
  }

  // A sans-serif line's width, from an average advance of 0.6 of the font size a character (UTF-8
  // continuation bytes do not count).
  static double estimatedWidth(const std::string& line, double size) {
    std::size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    return static_cast<double>(characters) * size * 0.6;
  }

  // The words of the text in lines no wider than the width, as many words a line as fit (a word
  // wider than the width on a line of its own).
  static std::vector<std::string> wrapped(const std::string& text, double width, double size) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      if (!lines.empty() && estimatedWidth(lines.back() + " " + word, size) <= width)
        lines.back() += " " + word;
      else
        lines.push_back(word);
    }
    return lines;
  }

  void name(const CGRect& frame, const std::string& content, const char* color) {
    const CGRect s = CGRectStandardize(frame);
    out += "<text x=\"" + number(s.origin.x + 4) + "\" y=\"" + number(s.origin.y + 14) + "\" font-family=\"sans-serif\" font-size=\"11\" fill=\"" +
           color + "\">" + escaped(content) + "</text>\n";
  }

  // The view's own background, corners and border.
  void surface(const UIView& v, const CGRect& frame) {
    const auto& layer = v.layer();
    if (!v.backgroundColor() && layer.borderWidth() <= 0) return;
    std::string attributes = paint("fill", v.backgroundColor());
    if (layer.cornerRadius() > 0) attributes += " rx=\"" + number(layer.cornerRadius()) + "\"";
    if (layer.borderWidth() > 0) attributes += paint("stroke", layer.borderColor()) + " stroke-width=\"" + number(layer.borderWidth()) + "\"";
    box(frame, attributes);
  }

  void draw(const UIView& v, const CGRect& frame, const UIView* parent) {
    if (dynamic_cast<const UIWindow*>(&v)) {
      box(frame, " fill=\"#fafafa\" stroke=\"#444\"");
      return;
    }
    if (dynamic_cast<const WKWebView*>(&v)) {
      box(frame, " fill=\"#eef3fb\" stroke=\"#5b7db8\"");
      name(frame, "web view " + number(frame.size.width) + "x" + number(frame.size.height), "#5b7db8");
      return;
    }
    if (auto* scroll = dynamic_cast<const UIScrollView*>(&v)) {
      // The web view's own scroll view fills it; the page's scroll containers are named.
      if (parent && dynamic_cast<const WKWebView*>(parent) && !parent->subviews().empty() && parent->subviews().front().get() == &v) return;
      box(frame, " fill=\"none\" stroke=\"#2f9e5b\" stroke-dasharray=\"6 3\"");
      name(frame, "scroll container, offset " + number(scroll->contentOffset().x) + "," + number(scroll->contentOffset().y), "#2f9e5b");
      return;
    }
    if (auto* banner = dynamic_cast<const BannerView*>(&v)) {
      box(frame, " fill=\"#ffe8a3\" stroke=\"#c48a00\"");
      name(frame, "banner " + banner->adUnitID().value_or(""), "#7a5600");
      return;
    }
    if (auto* label = dynamic_cast<const UILabel*>(&v)) {
      surface(v, frame);
      const auto font = label->font();
      text(frame, label->text().value_or(""), font ? font->pointSize() : 17, font && font->isBold(), label->textColor(),
           label->textAlignment() == NSTextAlignment::Center);
      return;
    }
    if (auto* button = dynamic_cast<const UIButton*>(&v)) {
      surface(v, frame);
      const auto label = button->titleLabel();
      const auto font = label ? label->font() : nullptr;
      text(frame, button->titleForState(UIControlState::Normal).value_or(""), font ? font->pointSize() : 15, font && font->isBold(),
           button->titleColorForState(UIControlState::Normal), true);
      return;
    }
    if (auto* image = dynamic_cast<const UIImageView*>(&v)) {
      surface(v, frame);
      if (!image->image()) return;
      box(frame, " fill=\"#c9c9c9\" stroke=\"#999\"");
      placeholder(frame, image->image()->name(), 8, UIColor::blackColor());
      return;
    }
    if (auto* media = dynamic_cast<const MediaView*>(&v)) {
      box(frame, " fill=\"#2b2b2b\"");
      const bool video = media->mediaContent() && media->mediaContent()->hasVideoContent;
      placeholder(frame, video ? "video" : "media", 14, UIColor::whiteColor());
      return;
    }
    surface(v, frame);
    // A plain view that clips and draws nothing of its own: a clipping container, outlined.
    if (typeid(v) == typeid(UIView) && v.clipsToBounds() && !v.backgroundColor())
      box(frame, " fill=\"none\" stroke=\"#c0c\" stroke-dasharray=\"2 2\"");
  }

  static constexpr double kPadding = 2;       // between a placeholder's text and the sides of its box
  static constexpr double kLineHeight = 1.2;  // a line's height, in font sizes
  static constexpr double kSmallestFont = 4;
  int clips_ = 0;
};

}  // namespace

std::string screenPicture(const UIWindow& window, const std::vector<ScreenOverlay>& overlays) {
  const CGRect frame = window.frame();
  Painter painter;
  painter.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(frame.size.width) +
                "\" height=\"" + number(frame.size.height) + "\" viewBox=\"" + number(frame.origin.x) + " " + number(frame.origin.y) + " " +
                number(frame.size.width) + " " + number(frame.size.height) + "\">\n";
  painter.view(window, nullptr);
  for (const auto& overlay : overlays) {
    painter.out += "<rect" + rectAt(overlay.frame) + " fill=\"#111\" fill-opacity=\"0.85\"/>\n";
    const CGRect s = CGRectStandardize(overlay.frame);
    painter.out += "<text x=\"" + number(s.origin.x + s.size.width / 2) + "\" y=\"" + number(s.origin.y + s.size.height / 2) +
                   "\" font-family=\"sans-serif\" font-size=\"16\" fill=\"#fff\" text-anchor=\"middle\">" + escaped(overlay.name) + "</text>\n";
  }
  painter.out += "</svg>\n";
  return painter.out;
}
