/*
 * Splits URL text into parts from left to right, each step taking its part off the front of one
 * remaining view, and gives none as soon as a part is malformed. Parts are stored as written,
 * still percent-encoded; host, path and queryItems decode on reading, and setQueryItems encodes on
 * writing. A part that is present but empty is kept apart from an absent one, so string() can give
 * back the text that was parsed.
 */
#include "platform/foundation/NSURLComponents.h"

#include "platform/foundation/URLEncoding.h"

using namespace url_encoding;

namespace {

bool wellEscaped(std::string_view text) { return percentDecode(text).has_value(); }

bool allOf(std::string_view text, bool (*test)(char)) {
  for (char c : text)
    if (!test(c)) return false;
  return true;
}

// Brackets belong to an IP literal host only, and "#" starts the fragment only once.
bool plainPart(char c) { return isURLCharacter(c) && c != '[' && c != ']' && c != '#'; }

}  // namespace

std::optional<NSURLComponents> NSURLComponents::componentsWithString(const std::string& text) {
  for (char c : text)
    if (!isURLCharacter(c)) return std::nullopt;
  // One check covers every part: no delimiter is a hexadecimal digit, so cutting the text later
  // cannot split a valid escape.
  if (!wellEscaped(text)) return std::nullopt;

  NSURLComponents parts;
  std::string_view rest(text);

  const auto schemeEnd = rest.find_first_of(":/?#");
  // A colon ends a scheme only when it comes before any "/", "?" or "#", so "/a:b" has none.
  if (schemeEnd != std::string_view::npos && rest[schemeEnd] == ':') {
    const std::string_view scheme = rest.substr(0, schemeEnd);
    if (scheme.empty() || !isSchemeCharacter(scheme[0], true)) return std::nullopt;
    for (char c : scheme.substr(1))
      if (!isSchemeCharacter(c, false)) return std::nullopt;
    parts.scheme_ = std::string(scheme);
    rest.remove_prefix(schemeEnd + 1);
  }

  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const auto end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    rest.remove_prefix(authority.size());
    parts.authority_ = std::string(authority);

    std::string_view hostPort = authority;
    if (const auto at = hostPort.rfind('@'); at != std::string_view::npos) {
      // The split is at the last "@", and another one before it fails the whole text.
      if (!allOf(hostPort.substr(0, at), plainPart) || hostPort.substr(0, at).find('@') != std::string_view::npos) return std::nullopt;
      hostPort.remove_prefix(at + 1);
    }
    std::string_view host = hostPort;
    std::string_view port;
    // Colons inside brackets belong to the address, so the port is looked for after the closing
    // one: "[::1]:80" gives host "[::1]" and port 80.
    if (!hostPort.empty() && hostPort[0] == '[') {
      const auto close = hostPort.find(']');
      if (close == std::string_view::npos) return std::nullopt;
      host = hostPort.substr(0, close + 1);
      const std::string_view after = hostPort.substr(close + 1);
      if (!after.empty() && after[0] != ':') return std::nullopt;
      if (!after.empty()) port = after.substr(1);
    } else if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
      host = hostPort.substr(0, colon);
      port = hostPort.substr(colon + 1);
      // Outside brackets a second colon is refused: "a:b:80" would leave "a:b" as the host.
      if (!allOf(host, plainPart) || host.find(':') != std::string_view::npos) return std::nullopt;
    } else if (!allOf(host, plainPart)) {
      return std::nullopt;
    }
    // An empty port, as in "h:", is accepted and leaves port_ unset.
    if (!port.empty()) {
      // At most five digits keep std::stoi from overflowing; 65536 also has five, hence the check
      // of the value below.
      if (port.size() > 5 || !allOf(port, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
      const int value = std::stoi(std::string(port));
      if (value > 65535) return std::nullopt;
      parts.port_ = value;
    }
    parts.host_ = std::string(host);
  }

  const auto pathEnd = rest.find_first_of("?#");
  const std::string_view path = rest.substr(0, pathEnd);
  if (!allOf(path, plainPart)) return std::nullopt;
  // Without a scheme, a first segment with ":" would read as one.
  if (!parts.scheme_ && !parts.authority_ && path.substr(0, path.find('/')).find(':') != std::string_view::npos) return std::nullopt;
  parts.path_ = std::string(path);
  rest.remove_prefix(path.size());

  if (!rest.empty() && rest[0] == '?') {
    const auto end = rest.find('#');
    const std::string_view query = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    if (!allOf(query, plainPart)) return std::nullopt;
    parts.query_ = std::string(query);
    rest.remove_prefix(query.size() + 1);
  }
  // The path stopped at "?" or "#" and the query at "#", so whatever remains starts with "#".
  if (!rest.empty()) {
    const std::string_view fragment = rest.substr(1);
    if (!allOf(fragment, plainPart)) return std::nullopt;
    parts.fragment_ = std::string(fragment);
  }
  return parts;
}

std::optional<NSURLComponents> NSURLComponents::componentsWithURLResolvingAgainstBaseURL(const NSURL& url, bool) {
  // URLs here carry no base of their own, so resolving changes nothing.
  return componentsWithString(url.absoluteString());
}

std::optional<std::string> NSURLComponents::host() const {
  if (!host_) return std::nullopt;
  return percentDecode(*host_);
}

std::string NSURLComponents::path() const { return percentDecode(path_).value_or(path_); }

std::optional<std::vector<NSURLQueryItem>> NSURLComponents::queryItems() const {
  if (!query_) return std::nullopt;
  std::vector<NSURLQueryItem> items;
  // An empty query gives no items, where the loop would give one with an empty name.
  if (query_->empty()) return items;
  std::string_view rest(*query_);
  for (;;) {
    const auto amp = rest.find('&');
    const std::string_view item = rest.substr(0, amp);
    const auto eq = item.find('=');
    NSURLQueryItem parsed;
    parsed.name = percentDecode(item.substr(0, eq)).value_or("");
    // "a&b=" gives an item "a" without a value and an item "b" with an empty one.
    if (eq != std::string_view::npos) parsed.value = percentDecode(item.substr(eq + 1)).value_or("");
    items.push_back(std::move(parsed));
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return items;
}

void NSURLComponents::setQueryItems(const std::vector<NSURLQueryItem>& items) {
  std::string query;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const NSURLQueryItem& item = items[i];
    if (i) query += '&';
    query += percentEncode(item.name, isQueryItemCharacter);
    // The "=" is written for an empty value but not for an absent one, so queryItems reads the
    // same difference back.
    if (item.value) {
      query += '=';
      query += percentEncode(*item.value, isQueryItemCharacter);
    }
  }
  query_ = std::move(query);
}

std::string NSURLComponents::string() const {
  std::string out;
  if (scheme_) out += *scheme_ + ":";
  if (authority_) out += "//" + *authority_;
  out += path_;
  if (query_) out += "?" + *query_;
  if (fragment_) out += "#" + *fragment_;
  return out;
}

std::optional<NSURL> NSURLComponents::URL() const {
  // After an authority, a path without a leading slash would read as part of the host or port.
  if (authority_ && !path_.empty() && path_[0] != '/') return std::nullopt;
  // Without an authority, a path starting with "//" would read as one.
  if (!authority_ && path_.substr(0, 2) == "//") return std::nullopt;
  // Components with no part at all make an empty string, which gives none here.
  return NSURL::URLWithString(string());
}
