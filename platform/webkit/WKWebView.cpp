#include "platform/webkit/WKWebView.h"

#include <duktape.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"
#include "platform/webkit/WebKitControl.h"

// The page's JavaScript engine: one Duktape heap per web view.
//
// Duktape reports script errors by longjmp. The native functions below therefore keep no C++ object
// with a destructor alive across a Duktape call that can throw: they read their arguments first,
// then touch the storage through small helpers that return plain pointers or flags, and C++
// exceptions never leave them. Everything else talks to the heap through protected calls only.
namespace {

const char* const kStorageKey = "webViewStorage";  // the storage's address, in the heap's stash

[[noreturn]] void onFatal(void*, const char* message) {
  // Only reached on an error outside any protected call, which this file never makes: a broken engine.
  std::fprintf(stderr, "web view script engine: fatal error: %s\n", message ? message : "(no message)");
  std::abort();
}

void appendUTF8(std::string& out, std::uint32_t cp) {
  out += static_cast<char>(0xF0 | (cp >> 18));
  out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// The surrogate a three-byte sequence at text encodes, or 0 when it encodes none.
std::uint32_t surrogateAt(const unsigned char* text, std::size_t left) {
  if (left < 3 || text[0] != 0xED || text[1] < 0xA0 || text[1] > 0xBF || (text[2] & 0xC0) != 0x80) return 0;
  return 0xD000 | ((text[1] & 0x3F) << 6) | (text[2] & 0x3F);
}

// The engine keeps a character beyond U+FFFF as two encoded surrogates. Text leaving the engine has
// each such pair joined into its UTF-8 form and a lone surrogate replaced by U+FFFD, so it is UTF-8.
std::string utf8FromEngine(const char* engineText, std::size_t length) {
  const auto* text = reinterpret_cast<const unsigned char*>(engineText);
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) {
    const std::uint32_t high = surrogateAt(text + i, length - i);
    if (!high) {
      out += static_cast<char>(text[i++]);
      continue;
    }
    const std::uint32_t low = high < 0xDC00 ? surrogateAt(text + i + 3, length - i - 3) : 0;
    if (low >= 0xDC00) {
      appendUTF8(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
      i += 6;
    } else {
      out += "\xEF\xBF\xBD";
      i += 3;
    }
  }
  return out;
}

std::string textOf(duk_context* ctx, duk_idx_t index) {
  duk_size_t length = 0;
  const char* text = duk_safe_to_lstring(ctx, index, &length);
  return utf8FromEngine(text, length);
}

WKWebView::Storage* storageOf(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_get_prop_string(ctx, -1, kStorageKey);
  void* storage = duk_get_pointer(ctx, -1);
  duk_pop_2(ctx);
  return static_cast<WKWebView::Storage*>(storage);
}

// The storage helpers keep every C++ exception inside: none may cross the engine's frames. A key
// that cannot be converted (memory is short) counts as missing.
const std::string* findItem(const WKWebView::Storage& storage, const char* key, std::size_t keyLength) noexcept {
  try {
    auto it = storage.find(utf8FromEngine(key, keyLength));
    return it == storage.end() ? nullptr : &it->second;
  } catch (...) {
    return nullptr;
  }
}

bool storeItem(WKWebView::Storage& storage, const char* key, std::size_t keyLength, const char* value, std::size_t valueLength) noexcept {
  try {
    storage.insert_or_assign(utf8FromEngine(key, keyLength), utf8FromEngine(value, valueLength));
    return true;
  } catch (...) {
    return false;
  }
}

void eraseItem(WKWebView::Storage& storage, const char* key, std::size_t keyLength) noexcept {
  try {
    storage.erase(utf8FromEngine(key, keyLength));
  } catch (...) {
  }
}

// localStorage.getItem(key): the value, or null for a missing key.
duk_ret_t getItem(duk_context* ctx) {
  duk_size_t keyLength = 0;
  const char* key = duk_to_lstring(ctx, 0, &keyLength);
  const std::string* value = findItem(*storageOf(ctx), key, keyLength);
  if (value)
    duk_push_lstring(ctx, value->data(), value->size());
  else
    duk_push_null(ctx);
  return 1;
}

// localStorage.setItem(key, value): both are stored as their text.
duk_ret_t setItem(duk_context* ctx) {
  duk_size_t keyLength = 0, valueLength = 0;
  const char* key = duk_to_lstring(ctx, 0, &keyLength);
  const char* value = duk_to_lstring(ctx, 1, &valueLength);
  if (!storeItem(*storageOf(ctx), key, keyLength, value, valueLength)) return DUK_RET_RANGE_ERROR;
  return 0;
}

duk_ret_t removeItem(duk_context* ctx) {
  duk_size_t keyLength = 0;
  const char* key = duk_to_lstring(ctx, 0, &keyLength);
  eraseItem(*storageOf(ctx), key, keyLength);
  return 0;
}

duk_ret_t clearItems(duk_context* ctx) {
  storageOf(ctx)->clear();
  return 0;
}

// Protected: gives the page its global localStorage object over the storage at udata.
duk_ret_t installLocalStorage(duk_context* ctx, void* storage) {
  duk_push_global_stash(ctx);
  duk_push_pointer(ctx, storage);
  duk_put_prop_string(ctx, -2, kStorageKey);
  duk_pop(ctx);
  static const duk_function_list_entry methods[] = {
      {"getItem", getItem, 1}, {"setItem", setItem, 2}, {"removeItem", removeItem, 1}, {"clear", clearItems, 0}, {nullptr, nullptr, 0}};
  duk_push_object(ctx);
  duk_put_function_list(ctx, -1, methods);
  duk_put_global_string(ctx, "localStorage");
  return 0;
}

// Protected: replaces the value on top with its JSON text (undefined when it has none).
duk_ret_t encodeJSON(duk_context* ctx, void*) {
  duk_json_encode(ctx, -1);
  return 1;
}

struct Evaluation {
  std::optional<json> result;
  ErrorPtr error;
};

Evaluation evaluate(duk_context* ctx, const std::string& script) {
  Evaluation out;
  if (duk_peval_lstring(ctx, script.data(), script.size()) != 0) {
    out.error = makeError(WKErrorDomain, WKErrorJavaScriptExceptionOccurred, textOf(ctx, -1));
  } else if (!duk_is_undefined(ctx, -1)) {
    // The value crosses to the native side as JSON: numbers, strings, booleans, null, and arrays and
    // objects of them. A value with no JSON form (a function), or whose text is no valid UTF-8, is
    // an unsupported result, as the page's engine reports it.
    if (duk_safe_call(ctx, encodeJSON, nullptr, 1, 1) != DUK_EXEC_SUCCESS) {
      out.error = makeError(WKErrorDomain, WKErrorJavaScriptExceptionOccurred, textOf(ctx, -1));
    } else {
      json value = duk_is_string(ctx, -1) ? json::parse(textOf(ctx, -1), nullptr, false) : json(json::value_t::discarded);
      if (value.is_discarded())
        out.error = makeError(WKErrorDomain, WKErrorJavaScriptResultTypeIsUnsupported,
                              "JavaScript execution returned a result of an unsupported type");
      else
        out.result = std::move(value);
    }
  }
  duk_set_top(ctx, 0);
  return out;
}

}  // namespace

struct WKWebView::Engine {
  duk_context* ctx = nullptr;
  ~Engine() {
    if (ctx) duk_destroy_heap(ctx);
  }
};

WKWebView::WKWebView() = default;

WKWebView::~WKWebView() {
  // The heap goes first: finalizers that run with it may still reach the storage.
  engine_.reset();
}

WKWebView::Engine* WKWebView::engine() {
  if (engine_) return engine_.get();
  duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, onFatal);
  if (!ctx) return nullptr;
  auto engine = std::make_unique<Engine>();
  engine->ctx = ctx;
  if (duk_safe_call(ctx, installLocalStorage, &localStorage_, 0, 1) != DUK_EXEC_SUCCESS) return nullptr;
  duk_set_top(ctx, 0);
  engine_ = std::move(engine);
  return engine_.get();
}

void WKWebView::evaluateJavaScript(const std::string& script, EvaluationCompletion completion) {
  Engine* page = engine();
  Evaluation outcome = page ? evaluate(page->ctx, script)
                            : Evaluation{std::nullopt, makeError(WKErrorDomain, WKErrorUnknown, "The page's script engine could not start")};
  if (!completion) return;
  DispatchQueue::main().async([completion = std::move(completion), outcome = std::move(outcome)] {
    completion(outcome.result, outcome.error);
  });
}

void WKWebView::setAllMediaPlaybackSuspended(bool suspended, std::function<void()> completion) {
  mediaSuspended_ = suspended;
  json line{{"webMediaSuspended", suspended}};
  // With two window scenes or more, which page was told: its window scene's index (null for a web
  // view in no window).
  if (UIKitControl::windowSceneCount() > 1) {
    auto scene = window() ? window()->windowScene() : nullptr;
    const auto index = scene ? UIKitControl::windowSceneIndex(*scene) : std::nullopt;
    line["scene"] = index ? json(*index) : json(nullptr);
  }
  PlatformContext::current().recorder().record("webMediaSuspended", std::move(line));
  if (completion) DispatchQueue::main().async(std::move(completion));
}

std::shared_ptr<UIScrollView> WKWebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, 0, frame().size.width, frame().size.height));
    insertSubview(scrollView_, 0);
  }
  return scrollView_;
}

void WKWebView::setFrame(CGRect frame) {
  UIView::setFrame(frame);
  // The frame as the view took it, standardised.
  if (scrollView_) scrollView_->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
}

void WKWebView::didMoveToSuperview() { scrollView(); }

void WebKitControl::setItem(WKWebView& view, const std::string& key, const std::string& value) { view.localStorage_[key] = value; }
void WebKitControl::removeItem(WKWebView& view, const std::string& key) { view.localStorage_.erase(key); }
std::optional<std::string> WebKitControl::item(const WKWebView& view, const std::string& key) {
  auto it = view.localStorage_.find(key);
  if (it == view.localStorage_.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<UIScrollView> WebKitControl::addScrollContainer(UIView& parent, CGRect frame, CGSize contentSize, CGFloat zoomScale,
                                                                bool hidden) {
  auto container = std::make_shared<UIScrollView>(frame);
  container->setContentSize(contentSize);
  container->setZoomScale(zoomScale);
  container->setHidden(hidden);
  parent.addSubview(container);
  return container;
}
