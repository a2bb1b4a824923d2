/*
 * Checks how text turns into URL components and back: escaping of query items, parsing, refusal of
 * malformed text, and resolving a reference against a base. The escaping checks go through
 * queryOf, which sets items on a fixed URL and reads the encoded query; the rest parse literal
 * text and compare components or the rebuilt string. Tables pair an input with its exact result,
 * and the failure message prints the input.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSURLComponents.h"

namespace {

std::string queryOf(const std::vector<NSURLQueryItem>& items) {
  auto components = NSURLComponents::componentsWithString("https://example.com/p");
  components->setQueryItems(items);
  return components->percentEncodedQuery().value_or("<none>");
}

}  // namespace

TEST(URLComponents, QueryItemsEncodeAsThePlatformWithTheItemDelimitersEscaped) {
  struct Case {
    std::string value;
    std::string encoded;
  };
  const std::vector<Case> cases = {
      {"openid email", "openid%20email"},                                      // a space is %20, never "+"
      {"com.example.app:/oauth2redirect", "com.example.app:/oauth2redirect"},  // what a query allows stays
      {"a?b@c!$'()*,;", "a?b@c!$'()*,;"},
      {"-._~AZaz09", "-._~AZaz09"},
      {"a&b=c+d#e", "a%26b%3Dc%2Bd%23e"},  // cannot add, split or change an item
      {"100%", "100%25"},
      {"\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
      {"\xC3\xA9", "%C3%A9"},  // UTF-8 bytes, each escaped
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryOf({{"v", c.value}}), "v=" + c.encoded) << c.value;
    // Read back, every value is what was put in.
    auto parsed = NSURLComponents::componentsWithString("x:/?v=" + c.encoded);
    // An assertion, because the next line dereferences parsed; a failure here ends the whole test,
    // while the expectations let the later cases run.
    ASSERT_TRUE(parsed) << c.value;
    // The value is optional, so for the last case "v=" must read back as an empty string, not as
    // no value.
    EXPECT_EQ(parsed->queryItems()->at(0).value, c.value);
  }
  // Names are escaped like values: the "=" inside "a=b" becomes %3D, so the first bare "=" still
  // ends the name. An item without a value is written without "=".
  EXPECT_EQ(queryOf({{"a=b", "1"}, {"flag", std::nullopt}, {"c", "2"}}), "a%3Db=1&flag&c=2");
  EXPECT_EQ(queryOf({}), "");
}

TEST(URLComponents, ReadsItemsInOrderKeepingRepeatsAndItemsWithoutValue) {
  // "x=a=b" splits at its first "=" only, and the "+" in "1+2" stays a plus instead of becoming a
  // space.
  auto components = NSURLComponents::componentsWithString("com.example:/cb?state=s1&code=&state=s2&flag&x=a=b&y=1+2");
  ASSERT_TRUE(components);
  const std::vector<NSURLQueryItem> expected = {
      {"state", "s1"}, {"code", ""}, {"state", "s2"}, {"flag", std::nullopt}, {"x", "a=b"}, {"y", "1+2"}};
  EXPECT_EQ(*components->queryItems(), expected);
  EXPECT_EQ(components->scheme(), "com.example");
  EXPECT_EQ(components->path(), "/cb");
  EXPECT_FALSE(components->host());

  // No "?" means no item list at all, while a bare "?" gives a list with nothing in it.
  EXPECT_FALSE(NSURLComponents::componentsWithString("https://example.com/p")->queryItems());
  EXPECT_TRUE(NSURLComponents::componentsWithString("https://example.com/p?")->queryItems()->empty());
}

TEST(URLComponents, RefusesTextThatIsNotAWellFormedURL) {
  for (const std::string text : {"com.x:/cb?code=%zz", "com.x:/cb?code=%4", "https://a b/", "https://h/p?q=\"x\"", "1abc:/x",
                                 "https://host:port/", "https://host:99999/", "https://h/#a#b", "https://h/[x]", "a:b/c?\x7F"}) {
    EXPECT_FALSE(NSURLComponents::componentsWithString(text)) << text;
  }
  auto full = NSURLComponents::componentsWithString("https://user@[::1]:8443/a%20b?q#f");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->host(), "[::1]");
  EXPECT_EQ(full->port(), 8443);
  // path() is unescaped, yet the rebuilt URL below still has %20, so the escaped form must survive
  // parsing.
  EXPECT_EQ(full->path(), "/a b");
  EXPECT_EQ(full->percentEncodedFragment(), "f");
  EXPECT_EQ(full->URL()->absoluteString(), "https://user@[::1]:8443/a%20b?q#f");
}

TEST(URL, ResolvesReferencesAsABrowserDoes) {
  const auto base = NSURL::URLWithString("https://a.example/b/c/d?q");
  ASSERT_TRUE(base);
  struct Case {
    std::string reference;
    std::string resolved;
  };
  // RFC 3986 section 5.4.1, and references to another scheme.
  const std::vector<Case> cases = {
      {"g", "https://a.example/b/c/g"},        {"./g", "https://a.example/b/c/g"},   {"g/", "https://a.example/b/c/g/"},
      {"/g", "https://a.example/g"},           {"//g", "https://g"},                  {"?y", "https://a.example/b/c/d?y"},
      {"g?y", "https://a.example/b/c/g?y"},    {"#s", "https://a.example/b/c/d?q#s"}, {"", "https://a.example/b/c/d?q"},
      {"..", "https://a.example/b/"},          {"../g", "https://a.example/b/g"},     {"../../../g", "https://a.example/g"},
      {"com.x:/cb?code=1", "com.x:/cb?code=1"},
  };
  for (const auto& c : cases) {
    // For "../../../g" the base directory is /b/c/: two steps up reach the root, the third has
    // nowhere to go and is dropped, leaving /g. "?y" keeps the path and replaces the query; "#s"
    // keeps both.
    auto resolved = NSURL::URLWithStringRelativeToURL(c.reference, *base);
    ASSERT_TRUE(resolved) << c.reference;
    EXPECT_EQ(resolved->absoluteString(), c.resolved) << c.reference;
  }
  EXPECT_FALSE(NSURL::URLWithStringRelativeToURL("%zz", *base));
  // Empty text is refused only on its own; as a reference, in the table above, it resolves to the
  // base.
  EXPECT_FALSE(NSURL::URLWithString(""));
  EXPECT_FALSE(NSURL::URLWithString("https://a b"));
  EXPECT_EQ(NSURL::URLWithString("com.x.y:/cb")->scheme(), "com.x.y");
  EXPECT_EQ(NSURL::URLWithString("/relative")->scheme(), "");
}
