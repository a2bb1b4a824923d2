#pragma once
// A URL taken apart into scheme, authority, path, query and fragment, and put together again with
// query items.
//
// Query items are percent-encoded as the platform encodes them (a space becomes %20; what a query
// allows, such as ":", "/", "?" and "@", stays) and, inside a name or a value, "&", "=", "+" and "#"
// are encoded too: a value can never add, split or change an item, and a form decoder never reads a
// "+" as a space. Reading decodes percent escapes only ("+" stays "+").
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLQueryItem.h"

class NSURLComponents {
 public:
  NSURLComponents() = default;  // no part at all: an empty relative reference
  // None when the text is not a well-formed URL reference: a character no URL holds, a "%" not
  // followed by two hexadecimal digits, a malformed scheme, or a port that is not a number.
  static std::optional<NSURLComponents> componentsWithString(const std::string& text);
  // The components of the URL; with resolve false the URL is taken as it stands.
  static std::optional<NSURLComponents> componentsWithURLResolvingAgainstBaseURL(const NSURL& url, bool resolve);

  const std::optional<std::string>& scheme() const { return scheme_; }
  std::optional<std::string> host() const;  // percent escapes decoded
  std::optional<int> port() const { return port_; }
  std::string path() const;                 // percent escapes decoded
  const std::string& percentEncodedPath() const { return path_; }
  const std::optional<std::string>& percentEncodedQuery() const { return query_; }
  const std::optional<std::string>& percentEncodedFragment() const { return fragment_; }
  bool hasAuthority() const { return authority_.has_value(); }
  const std::optional<std::string>& percentEncodedAuthority() const { return authority_; }

  // The query's items split at "&" and at each item's first "="; none when there is no query.
  std::optional<std::vector<NSURLQueryItem>> queryItems() const;
  // Replaces the query with the items, encoded as the header says; an empty list leaves an empty query.
  void setQueryItems(const std::vector<NSURLQueryItem>& items);

  // The URL these components make; none when they make no URL (a scheme-less path that would read
  // as a scheme, say).
  std::optional<NSURL> URL() const;
  std::string string() const;

 private:
  std::optional<std::string> scheme_;
  std::optional<std::string> authority_;  // as written: userinfo@host:port
  std::optional<std::string> host_;       // percent-encoded
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};
