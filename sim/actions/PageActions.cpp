// page.*: the page's localStorage and its script, in the web view of a window scene.
#include "platform/PlatformContext.h"
#include "platform/webkit/WebKitControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

// A plain character pointer, so the field lists below start with a std::string: two character
// pointers cannot be joined with +.
const char* const kSceneField = "scene (integer, optional: the window scene's index, 0 = the first)";

// Never returns null: a scene without a web view ends in a ScenarioError, so the handlers
// dereference the result directly.
std::shared_ptr<WKWebView> webViewOf(Device& device, const json& line) {
  const std::int64_t scene = optionalInteger(line, "scene").value_or(0);
  // Tested before the cast to size_t below, which would turn -1 into a huge index.
  if (scene < 0) throw ScenarioError("field \"scene\" must not be negative");
  auto bridge = device.bridge(static_cast<std::size_t>(scene));
  // A scene without a bridge and a bridge without a web view end in the same error.
  auto webView = bridge ? bridge->webView() : nullptr;
  if (!webView) throw ScenarioError("window scene " + std::to_string(scene) + " has no web view");
  return webView;
}

// The script's outcome as a "script" line: its "result" (left out for undefined) or its "error".
void recordEvaluation(const std::string& script, const std::optional<json>& result, const ErrorPtr& error) {
  json line{{"script", script}};
  // The error takes precedence, so a line carries at most one of the two. With neither, as for
  // undefined, the line holds just the script.
  if (error)
    line["error"] = error->localizedDescription;
  else if (result)
    line["result"] = *result;
  PlatformContext::current().recorder().record("script", std::move(line));
}

}  // namespace

void addPageActions(ActionTable& table) {
  table.add({"page.setItem", std::string("key (string), value (string), ") + kSceneField, "the page stores the value under the key in its localStorage",
             [](Device& device, const json& line) {
               WebKitControl::setItem(*webViewOf(device, line), requiredString(line, "key"), requiredString(line, "value"));
             }});
  table.add({"page.removeItem", std::string("key (string), ") + kSceneField, "the page removes the key from its localStorage",
             [](Device& device, const json& line) { WebKitControl::removeItem(*webViewOf(device, line), requiredString(line, "key")); }});
  table.add({"page.evaluate", std::string("script (string), ") + kSceneField,
             "runs the script in the page; a \"script\" line shows its \"result\" (none for undefined) or its \"error\". "
             "The page has no time limit: a script that never ends hangs the device",
             [](Device& device, const json& line) {
               const std::string script = requiredString(line, "script");
               // The callback captures its own copy of the script, so the recorded text does not
               // depend on this handler's local still existing when the outcome arrives.
               webViewOf(device, line)->evaluateJavaScript(
                   script, [script](std::optional<json> result, ErrorPtr error) { recordEvaluation(script, result, error); });
             }});
}
