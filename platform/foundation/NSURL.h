#pragma once
// A URL: an absolute or relative reference made of the characters a URL may hold. It is text with a
// few readings; its parts in detail come from NSURLComponents.
#include <optional>
#include <string>

class NSURL {
 public:
  // None when the text is empty or holds a character no URL holds (a space, a control character,
  // anything outside ASCII).
  static std::optional<NSURL> URLWithString(const std::string& text);
  // The reference resolved against an absolute base URL as a browser resolves a link; none when
  // either does not parse as URL components or the base is not absolute.
  static std::optional<NSURL> URLWithStringRelativeToURL(const std::string& text, const NSURL& base);

  const std::string& absoluteString() const { return text_; }
  // The scheme before the first ":", when the text starts with one; empty otherwise.
  std::string scheme() const;

  friend bool operator==(const NSURL&, const NSURL&) = default;

 private:
  explicit NSURL(std::string text) : text_(std::move(text)) {}
  std::string text_;
};
