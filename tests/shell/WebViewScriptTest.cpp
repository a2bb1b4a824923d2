// The web view's script engine: the page's localStorage, values crossing to the native side, errors,
// and completions in a later turn.
#include <gtest/gtest.h>

#include "platform/PlatformContext.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/WebKitControl.h"

namespace {

// The called flag separates a completion that has not run from one that ran with neither result
// nor error, as happens for undefined.
struct Outcome {
  bool called = false;
  std::optional<json> result;
  ErrorPtr error;
};

// Evaluates one script and drains the main run loop until its completion has run. The completion
// writes to a local by reference, so it has to run before this function returns.
Outcome evaluate(PlatformContext& context, WKWebView& page, const std::string& script) {
  Outcome out;
  page.evaluateJavaScript(script, [&](std::optional<json> result, ErrorPtr error) {
    out = {true, std::move(result), std::move(error)};
  });
  EXPECT_FALSE(out.called) << "the completion must come in a later turn";
  context.mainRunLoop().runUntilIdle();
  EXPECT_TRUE(out.called);
  return out;
}

}  // namespace

// Follows values both ways: items set natively are read by script, and items set by script are
// read natively.
TEST(WebViewScript, LocalStorageIsTheWebViewsStorage) {
  PlatformContext context;
  WKWebView page;
  // A missing key gives a JSON null, which is a result, and not the empty optional that undefined
  // gives.
  EXPECT_EQ(evaluate(context, page, "localStorage.getItem('missing')").result, json(nullptr));

  WebKitControl::setItem(page, "vq_keep_awake", "0");
  EXPECT_EQ(evaluate(context, page, "localStorage.getItem('vq_keep_awake')").result, json("0"));

  // The doubled backslashes leave the escapes for the script engine to read. The two surrogates
  // form one character, which the native side sees as the four UTF-8 bytes F0 9F 98 80.
  evaluate(context, page, "localStorage.setItem('n', 5); localStorage.setItem('b', true); localStorage.setItem('e', '\\ud83d\\ude00')");
  EXPECT_EQ(WebKitControl::item(page, "e"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WebKitControl::item(page, "n"), "5");  // stored as text
  EXPECT_EQ(WebKitControl::item(page, "b"), "true");

  evaluate(context, page, "localStorage.removeItem('n')");
  EXPECT_FALSE(WebKitControl::item(page, "n"));
  EXPECT_EQ(WebKitControl::item(page, "b"), "true");

  // Clearing also removes the item that was set from the native side, as both sides work on one
  // store.
  evaluate(context, page, "localStorage.clear()");
  EXPECT_FALSE(WebKitControl::item(page, "b"));
  EXPECT_FALSE(WebKitControl::item(page, "vq_keep_awake"));
}

TEST(WebViewScript, ValuesCrossAsScriptValuesAndUndefinedAsNone) {
  PlatformContext context;
  WKWebView page;
  // The optional keeps two cases apart: json(nullptr) is a script's null, while nullopt is no
  // value at all. A lone var declaration gives the latter, because it is a statement without a
  // value.
  const std::pair<const char*, std::optional<json>> rows[] = {
      {"1 + 1", json(2)},
      {"-3", json(-3)},
      {"1.5", json(1.5)},
      {"'text'", json("text")},
      {"'\\u00e9\\ud83d\\ude00'", json("\xC3\xA9\xF0\x9F\x98\x80")},  // text leaves the engine as UTF-8
      {"'a\\ud800b'", json("a\xEF\xBF\xBD" "b")},                              // a lone surrogate is replaced
      {"true", json(true)},
      {"null", json(nullptr)},
      {"({a: [1, 'b', null], c: {d: false}})", json{{"a", {1, "b", nullptr}}, {"c", {{"d", false}}}}},
      {"undefined", std::nullopt},
      {"var declared = 1", std::nullopt},
  };
  for (const auto& [script, expected] : rows) {
    SCOPED_TRACE(script);
    auto out = evaluate(context, page, script);
    // The streamed message is evaluated only if the expectation fails, so the error is
    // dereferenced only when there is one.
    EXPECT_FALSE(out.error) << out.error->localizedDescription;
    EXPECT_EQ(out.result, expected);
  }
}

TEST(WebViewScript, AThrowingScriptReachesTheCompletionAsAnError) {
  PlatformContext context;
  WKWebView page;
  struct Row {
    const char* script;
    long code;
    // Null where the wording is the engine's own; such rows only need some text that is not empty.
    const char* message;
  };
  // The rows cover thrown errors and plain values, failed lookups, syntax errors, and results that
  // cannot cross to the native side. A cyclic object counts as an exception, but a function has
  // its own error code.
  const Row rows[] = {
      {"throw new Error('boom')", WKErrorJavaScriptExceptionOccurred, "Error: boom"},
      {"throw 'plain text'", WKErrorJavaScriptExceptionOccurred, "plain text"},
      {"notDefined()", WKErrorJavaScriptExceptionOccurred, nullptr},
      {"this is not script (", WKErrorJavaScriptExceptionOccurred, nullptr},
      {"var o = {}; o.self = o; o", WKErrorJavaScriptExceptionOccurred, nullptr},  // no JSON form
      {"(function () {})", WKErrorJavaScriptResultTypeIsUnsupported, "JavaScript execution returned a result of an unsupported type"},
      // A key whose text conversion throws, inside the engine's call of a native function.
      {"localStorage.setItem({toString: function () { throw new Error('no text'); }}, 'v')", WKErrorJavaScriptExceptionOccurred,
       "Error: no text"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.script);
    auto out = evaluate(context, page, row.script);
    EXPECT_FALSE(out.result);
    // Asserted rather than expected, because the lines below dereference the error.
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain, WKErrorDomain);
    EXPECT_EQ(out.error->code, row.code);
    if (row.message) {
      EXPECT_EQ(out.error->localizedDescription, row.message);
    }
    EXPECT_FALSE(out.error->localizedDescription.empty());
  }
  // The page goes on working after every error.
  EXPECT_EQ(evaluate(context, page, "localStorage.getItem('v')").result, json(nullptr));
}

// The counter declared by one evaluation is still there for the next, which raises it from 1 to 2.
// In the second web view the same name is undeclared, so reading it throws, and the stored key is
// missing there too.
TEST(WebViewScript, EachWebViewHasItsOwnPageThatKeepsItsState) {
  PlatformContext context;
  WKWebView first, second;
  evaluate(context, first, "var counter = 1; localStorage.setItem('k', 'first')");
  EXPECT_EQ(evaluate(context, first, "++counter").result, json(2));
  EXPECT_TRUE(evaluate(context, second, "counter").error);
  EXPECT_EQ(evaluate(context, second, "localStorage.getItem('k')").result, json(nullptr));
}

// Both scripts are started before the run loop turns. By the time the first completion runs,
// storage already holds "after", so seeing "before" proves that the script read its value when
// evaluateJavaScript was called and that only the completion waited.
TEST(WebViewScript, TheScriptRunsWhenEvaluatedAndCompletionsKeepTheirOrder) {
  PlatformContext context;
  WKWebView page;
  std::vector<json> seen;
  WebKitControl::setItem(page, "k", "before");
  page.evaluateJavaScript("localStorage.getItem('k')", [&](std::optional<json> r, ErrorPtr) { seen.push_back(*r); });
  WebKitControl::setItem(page, "k", "after");
  page.evaluateJavaScript("localStorage.getItem('k')", [&](std::optional<json> r, ErrorPtr) { seen.push_back(*r); });
  context.mainRunLoop().runUntilIdle();
  EXPECT_EQ(seen, (std::vector<json>{"before", "after"}));
}
