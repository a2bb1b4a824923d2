// page.*: the page's localStorage, its script, its own scroll containers and the web view's frame, in
// the web view of a window scene.
#include <cmath>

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

// {"x", "y", "width", "height"}, each a number.
CGRect rectField(const json& line, const std::string& name) {
  auto it = line.find(name);
  if (it == line.end()) throw ScenarioError("missing field \"" + name + "\" (an object with x, y, width, height)");
  if (!it->is_object()) throw ScenarioError("field \"" + name + "\" must be an object with x, y, width, height");
  return CGRectMake(requiredNumber(*it, "x"), requiredNumber(*it, "y"), requiredNumber(*it, "width"), requiredNumber(*it, "height"));
}

// {"width", "height"}, each a number.
CGSize sizeField(const json& line, const std::string& name) {
  auto it = line.find(name);
  if (it == line.end()) throw ScenarioError("missing field \"" + name + "\" (an object with width, height)");
  if (!it->is_object()) throw ScenarioError("field \"" + name + "\" must be an object with width, height");
  return CGSize{requiredNumber(*it, "width"), requiredNumber(*it, "height")};
}

Device::ScrollContainer& containerNamed(Device& device, const std::string& name) {
  auto it = device.scrollContainers().find(name);
  if (it == device.scrollContainers().end()) throw ScenarioError("no scroll container \"" + name + "\"");
  return it->second;
}

// The container the line's "name" names.
Device::ScrollContainer& container(Device& device, const json& line) { return containerNamed(device, requiredString(line, "name")); }

const char* const kContainerFields =
    "frame (object: x, y, width, height, in the parent's coordinates), contentSize (object: width, height), zoomScale (number), hidden (boolean)";

void addScrollContainerActions(ActionTable& table) {
  table.add({"page.addScrollContainer",
             std::string("name (string: a new name), parent (string, optional: a container's name; default the web view), ") + kContainerFields +
                 " (zoomScale optional, default 1; hidden optional, default false), " + kSceneField,
             "an element of the page that scrolls on its own: a native scroll view under the web view (or under another container)",
             [](Device& device, const json& line) {
               const std::string name = requiredString(line, "name");
               if (device.scrollContainers().count(name)) throw ScenarioError("scroll container \"" + name + "\" exists already");
               std::shared_ptr<UIView> parent = line.contains("parent") ? containerNamed(device, requiredString(line, "parent")).view
                                                                        : std::shared_ptr<UIView>(webViewOf(device, line));
               const CGRect frame = rectField(line, "frame");
               const CGSize contentSize = sizeField(line, "contentSize");
               const double zoomScale = optionalNumber(line, "zoomScale").value_or(1);
               const bool hidden = optionalBool(line, "hidden").value_or(false);
               auto view = WebKitControl::addScrollContainer(*parent, frame, contentSize, zoomScale, hidden);
               device.scrollContainers()[name] = Device::ScrollContainer{view, parent};
             }});
  table.add({"page.scroll", "name (string), x (number, optional: default where it is), y (number, optional: likewise), steps (integer 1 to 1000, optional, default 1)",
             "the user drags the container's content to the offset (x, y), in that many equal steps: each is a content-offset change its "
             "observers hear of",
             [](Device& device, const json& line) {
               auto& view = *container(device, line).view;
               const CGPoint from = view.contentOffset();
               const CGPoint to{optionalNumber(line, "x").value_or(from.x), optionalNumber(line, "y").value_or(from.y)};
               const auto steps = optionalInteger(line, "steps").value_or(1);
               if (steps < 1 || steps > 1000) throw ScenarioError("field \"steps\" must be 1 to 1000");
               for (std::int64_t i = 1; i <= steps; ++i) {
                 const double part = static_cast<double>(i) / static_cast<double>(steps);
                 WebKitControl::scroll(view, i == steps ? to : CGPoint{from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
               }
             }});
  table.add({"page.changeScrollContainer", std::string("name (string), ") + kContainerFields + " (each optional)",
             "the page lays the container out anew: the fields given change, its content offset does not (its observers hear nothing)",
             [](Device& device, const json& line) {
               auto& view = *container(device, line).view;
               // Every field is read before anything changes: a bad line changes nothing.
               std::optional<CGRect> frame;
               std::optional<CGSize> contentSize;
               if (line.contains("frame")) frame = rectField(line, "frame");
               if (line.contains("contentSize")) contentSize = sizeField(line, "contentSize");
               const auto zoomScale = optionalNumber(line, "zoomScale");
               const auto hidden = optionalBool(line, "hidden");
               if (frame) view.setFrame(*frame);
               if (contentSize) view.setContentSize(*contentSize);
               if (zoomScale) view.setZoomScale(*zoomScale);
               if (hidden) view.setHidden(*hidden);
             }});
  table.add({"page.removeScrollContainer", "name (string)",
             "the page takes the container out of the web view's hierarchy; it keeps it, so page.scroll still moves it and "
             "page.restoreScrollContainer puts it back",
             [](Device& device, const json& line) {
               auto& view = *container(device, line).view;
               if (!view.superview()) throw ScenarioError("scroll container \"" + requiredString(line, "name") + "\" is out already");
               view.removeFromSuperview();
             }});
  table.add({"page.restoreScrollContainer", "name (string)", "the container goes back into the parent it was added under, in front of its siblings",
             [](Device& device, const json& line) {
               auto& entry = container(device, line);
               if (entry.view->superview()) throw ScenarioError("scroll container \"" + requiredString(line, "name") + "\" is in place");
               auto parent = entry.parent.lock();
               if (!parent) throw ScenarioError("the parent of scroll container \"" + requiredString(line, "name") + "\" is gone");
               parent->addSubview(entry.view);
             }});
  table.add({"page.setFrame", std::string("frame (object: x, y, width, height, in its window), ") + kSceneField,
             "the web view gets that frame (its own scroll view follows); no content offset changes",
             [](Device& device, const json& line) { webViewOf(device, line)->setFrame(rectField(line, "frame")); }});
}

}  // namespace

void addPageActions(ActionTable& table) {
  addScrollContainerActions(table);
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
               webViewOf(device, line)->evaluateJavaScript(
                   script, [script](std::optional<json> result, ErrorPtr error) { recordEvaluation(script, result, error); });
             }});
}
