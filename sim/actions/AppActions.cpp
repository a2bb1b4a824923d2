// app.*, scene.*: the application's state and the scenes the device connects.
#include "platform/uikit/UIKitControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

void addAppActions(ActionTable& table) {
  table.add({"app.becomeActive", "", "the application becomes active (comes to the front): the keep-awake check runs at once",
             [](Device&, const json&) { UIKitControl::becomeActive(); }});
  // The new scene is appended, so the indexes scenario lines already use stay valid: with scenes 0
  // and 1 connected, it becomes 2.
  table.add({"scene.connect", "", "connects another window scene, with its own window, web view and sign-in plugin; it takes the next scene index (the first scene is 0)",
             [](Device& device, const json&) { device.scenes().push_back(UIKitControl::connectWindowScene()); }});
  // Nothing is added to device.scenes() here, so this scene takes no index and the next window
  // scene is numbered as if it were absent.
  table.add({"scene.connectOther", "", "connects a scene that is not a window scene (an external display's); the app leaves it alone",
             [](Device&, const json&) { UIKitControl::connectOtherScene(); }});
}
