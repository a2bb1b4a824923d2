// app.*, scene.*: the application's state, the scenes the device connects, their windows, and what
// reaches a scene from outside.
#include "platform/runtime/BridgeViewController.h"
#include "platform/uikit/UIKitControl.h"
#include "platform/uikit/UIWindow.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

const std::string kSceneField = "scene (integer, optional: the window scene's index, 0 = the first)";
const std::string kWindowField = "window (integer, optional: the window's index among the scene's windows, 0 = the first)";

std::size_t sceneIndex(const json& line) {
  const auto index = optionalInteger(line, "scene").value_or(0);
  if (index < 0) throw ScenarioError("field \"scene\" must not be negative");
  return static_cast<std::size_t>(index);
}

std::shared_ptr<UIWindowScene> sceneOf(const Device& device, const json& line) {
  const auto index = sceneIndex(line);
  auto scene = device.windowScene(index);
  if (!scene) throw ScenarioError("there is no window scene " + std::to_string(index));
  return scene;
}

std::shared_ptr<UIWindow> windowOf(const Device& device, const json& line) {
  const auto scene = sceneOf(device, line);
  const auto windows = scene->windows();
  const auto index = optionalInteger(line, "window").value_or(0);
  if (index < 0 || static_cast<std::size_t>(index) >= windows.size())
    throw ScenarioError("window scene " + std::to_string(sceneIndex(line)) + " has no window " + std::to_string(index) + " (it has " +
                        std::to_string(windows.size()) + ")");
  return windows[static_cast<std::size_t>(index)];
}

// A window's root: "none", or "plain" (a view controller that is no bridge view controller).
std::shared_ptr<UIViewController> rootNamed(const std::string& root) {
  if (root == "none") return nullptr;
  if (root == "plain") return std::make_shared<UIViewController>();
  throw ScenarioError("field \"root\" must be \"none\" or \"plain\"");
}

std::vector<std::string> stringsField(const json& line, const std::string& field) {
  const auto it = line.find(field);
  if (it == line.end()) throw ScenarioError("missing field \"" + field + "\" (array of strings)");
  if (!it->is_array()) throw ScenarioError("field \"" + field + "\" must be an array of strings");
  std::vector<std::string> out;
  for (const auto& item : *it) {
    if (!item.is_string()) throw ScenarioError("field \"" + field + "\" must be an array of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

CGFloat insetField(const json& line, const std::string& field) {
  if (!line.contains(field)) return 0;
  const double value = requiredNumber(line, field);
  if (value < 0 || value > 10000) throw ScenarioError("field \"" + field + "\" must be from 0 to 10000 points");
  return value;
}

void addWindowActions(ActionTable& table) {
  table.add({"app.setWindow",
             "window (string: \"none\" clears it, \"scene\" the scene's key window (else its first), \"noRoot\" a new window of no "
             "scene without a root view controller, \"plainRoot\" a new window of no scene whose root is no bridge view controller), " +
                 kSceneField + " (for \"scene\")",
             "sets or clears the application delegate's window, which the keep-awake check and the ads' root view controller prefer",
             [](Device& device, const json& line) {
               const std::string what = requiredString(line, "window");
               std::shared_ptr<UIWindow> window;
               if (what == "scene") {
                 const auto scene = sceneOf(device, line);
                 window = scene->keyWindow();
                 if (!window && !scene->windows().empty()) window = scene->windows().front();
                 if (!window) throw ScenarioError("window scene " + std::to_string(sceneIndex(line)) + " has no window");
               } else if (what == "noRoot" || what == "plainRoot") {
                 window = std::make_shared<UIWindow>();
                 window->setRootViewController(rootNamed(what == "noRoot" ? "none" : "plain"));
               } else if (what != "none") {
                 throw ScenarioError("field \"window\" must be \"none\", \"scene\", \"noRoot\" or \"plainRoot\"");
               }
               UIKitControl::setDelegateWindow(std::move(window));
             }});
  table.add({"scene.addWindow", kSceneField + ", key (boolean, optional, default false), root (string, optional: \"none\" (the default) or \"plain\")",
             "makes another window in the scene, after its others; key: it becomes the scene's key window and is shown",
             [](Device& device, const json& line) {
               const auto scene = sceneOf(device, line);
               const bool key = optionalBool(line, "key").value_or(false);
               auto root = rootNamed(optionalString(line, "root").value_or("none"));
               auto window = UIWindow::initWithWindowScene(scene);
               window->setRootViewController(std::move(root));
               if (key) window->makeKeyAndVisible();
               device.keep(window);
             }});
  table.add({"scene.removeWindow", kSceneField + ", " + kWindowField,
             "takes the window away from its scene: it leaves the scene's windows (and stops being its key window); its page lives on",
             [](Device& device, const json& line) { windowOf(device, line)->setWindowScene(nullptr); }});
  table.add({"scene.clearRoot", kSceneField + ", " + kWindowField,
             "clears the window's root view controller; a bridge view controller taken out lives on with its page, which calls still reach",
             [](Device& device, const json& line) {
               auto window = windowOf(device, line);
               device.keep(window->rootViewController());
               window->setRootViewController(nullptr);
             }});
  table.add({"scene.setSafeArea", "top, left, bottom, right (numbers of points, each optional, default 0), " + kSceneField,
             "sets the safe-area insets of the scene's windows and their root views (the notch, the home indicator); the banner's "
             "width and placement follow them from its next showBanner",
             [](Device& device, const json& line) {
               const UIEdgeInsets insets{insetField(line, "top"), insetField(line, "left"), insetField(line, "bottom"), insetField(line, "right")};
               for (const auto& window : sceneOf(device, line)->windows()) {
                 UIKitControl::setSafeAreaInsets(*window, insets);
                 if (auto root = window->rootViewController()) UIKitControl::setSafeAreaInsets(*root->view(), insets);
               }
             }});
}

}  // namespace

void addAppActions(ActionTable& table) {
  table.add({"app.becomeActive", "", "the application becomes active (comes to the front): the keep-awake check runs at once",
             [](Device&, const json&) { UIKitControl::becomeActive(); }});
  table.add({"scene.connect", "", "connects another window scene, with its own window, web view and sign-in plugin; it takes the next scene index (the first scene is 0)",
             [](Device& device, const json&) { device.addScene(UIKitControl::connectWindowScene()); }});
  table.add({"scene.connectOther", "first (boolean, optional, default false: true lists it before every other scene)",
             "connects a scene that is not a window scene (an external display's); the app leaves it alone",
             [](Device&, const json& line) { UIKitControl::connectOtherScene(optionalBool(line, "first").value_or(false)); }});
  table.add({"scene.openURL", "urls (array of strings), " + kSceneField,
             "the system delivers URL contexts to the scene (a link opened in the app); the scene delegate hands them to the runtime",
             [](Device& device, const json& line) {
               std::vector<UIOpenURLContext> contexts;
               for (auto& url : stringsField(line, "urls")) contexts.push_back(UIOpenURLContext{std::move(url)});
               UIKitControl::openURLContexts(sceneOf(device, line), contexts);
             }});
  table.add({"scene.continueActivity", "activityType (string), " + kSceneField,
             "the system hands the scene a user activity to continue (a universal link, a handoff)",
             [](Device& device, const json& line) {
               UIKitControl::continueUserActivity(sceneOf(device, line), NSUserActivity{requiredString(line, "activityType")});
             }});
  addWindowActions(table);
}
