/*
 * Accepts text as a URL by its characters alone, resolves references against an absolute base, and
 * reads the scheme off the front. Resolution splits both texts with NSURLComponents, takes each
 * part from the reference or the base, and joins them into text that must pass URLWithString
 * again. Dot segments are removed except when the base's path is taken over whole.
 */
#include "platform/foundation/NSURL.h"

#include <vector>

#include "platform/foundation/NSURLComponents.h"
#include "platform/foundation/URLEncoding.h"

namespace {

// Drops "." and ".." segments from a path as reference resolution does.
std::string removeDotSegments(const std::string& path) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const bool absolute = !path.empty() && path[0] == '/';
  if (absolute) i = 1;
  bool trailingSlash = false;
  // The end itself is included, so a final slash yields an empty last segment and "/a/" keeps its
  // slash.
  while (i <= path.size()) {
    const auto slash = path.find('/', i);
    const std::string segment = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    trailingSlash = false;
    if (segment == "..") {
      // Above the root there is nothing to remove: "/../a" gives "/a".
      if (!out.empty()) out.pop_back();
      trailingSlash = true;
    } else if (segment == ".") {
      trailingSlash = true;
    } else {
      out.push_back(segment);
    }
    if (slash == std::string::npos) break;
    i = slash + 1;
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (k) result += '/';
    result += out[k];
  }
  // A path ending in a dot segment names a directory, so "/a/b/.." becomes "/a/".
  if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
  return result;
}

}  // namespace

std::optional<NSURL> NSURL::URLWithString(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c <= ' ' || c > '~') return std::nullopt;
  return NSURL(text);
}

std::optional<NSURL> NSURL::URLWithStringRelativeToURL(const std::string& text, const NSURL& base) {
  const auto ref = NSURLComponents::componentsWithString(text);
  const auto from = NSURLComponents::componentsWithString(base.text_);
  if (!ref || !from || !from->scheme()) return std::nullopt;

  const auto optional = [](const char* lead, const std::optional<std::string>& part) {
    return part ? lead + *part : std::string();
  };
  std::string target;
  if (ref->scheme()) {
    target = *ref->scheme() + ":" + optional("//", ref->percentEncodedAuthority()) +
             removeDotSegments(ref->percentEncodedPath()) + optional("?", ref->percentEncodedQuery());
  } else {
    target = *from->scheme() + ":";
    if (ref->hasAuthority()) {
      target += "//" + *ref->percentEncodedAuthority() + removeDotSegments(ref->percentEncodedPath()) +
                optional("?", ref->percentEncodedQuery());
    } else {
      target += optional("//", from->percentEncodedAuthority());
      const std::string& refPath = ref->percentEncodedPath();
      if (refPath.empty()) {
        target += from->percentEncodedPath() + optional("?", ref->percentEncodedQuery() ? ref->percentEncodedQuery() : from->percentEncodedQuery());
      } else {
        std::string merged;
        if (refPath[0] == '/') {
          merged = refPath;
        } else if (from->hasAuthority() && from->percentEncodedPath().empty()) {
          merged = "/" + refPath;
        } else {
          const std::string& basePath = from->percentEncodedPath();
          // The reference replaces what follows the last slash: "c" against "/a/b" gives "/a/c".
          // With no slash, npos + 1 wraps to 0 and nothing of the base path is kept.
          merged = basePath.substr(0, basePath.rfind('/') + 1) + refPath;
        }
        target += removeDotSegments(merged) + optional("?", ref->percentEncodedQuery());
      }
    }
  }
  target += optional("#", ref->percentEncodedFragment());
  return URLWithString(target);
}

std::string NSURL::scheme() const {
  const auto colon = text_.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  for (std::size_t i = 0; i < colon; ++i)
    if (!url_encoding::isSchemeCharacter(text_[i], i == 0)) return "";
  return text_.substr(0, colon);
}
