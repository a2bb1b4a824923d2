#include "app/VostraneBridgeViewController.h"

#include "app/VostraneSignInPlugin.h"

void VostraneBridgeViewController::bridgeDidLoad() {
  // Each bridge gets an instance of its own, so every window scene has its own sign-in plugin.
  if (auto bridge = this->bridge()) bridge->registerPluginInstance(std::make_shared<VostraneSignInPlugin>());
}
