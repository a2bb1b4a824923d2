#pragma once
// The bridge view controller that hosts the web content; once the bridge is set up it registers the
// app's own sign-in plugin with it.
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/BridgeViewController.h"

class VostraneBridgeViewController : public BridgeViewController {
 public:
  VostraneBridgeViewController() = default;
  VostraneBridgeViewController(std::optional<std::string> nibNameOrNil, std::shared_ptr<NSBundle> nibBundleOrNil)
      : BridgeViewController(std::move(nibNameOrNil), std::move(nibBundleOrNil)) {}
  explicit VostraneBridgeViewController(const NSCoder& coder) : BridgeViewController(coder) {}

  void bridgeDidLoad() override;
};
