#pragma once
// The host tests' bridge view controller: registers an EchoPlugin with its bridge when it loads.
#include "platform/runtime/BridgeViewController.h"
#include "tests/host/EchoPlugin.h"

class TestBridgeViewController : public BridgeViewController {
 public:
  void bridgeDidLoad() override {
    if (auto b = bridge()) b->registerPluginInstance(std::make_shared<EchoPlugin>());
  }
};
