#pragma once
// The consent SDK's forms: the consent form, which it loads and presents only when consent is
// required, and the privacy-options form. Completions get none on success, else the error, on the
// main queue.
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

class ConsentForm {
 public:
  // Ends at once when consent is not required; otherwise when the user closes the form.
  static void loadAndPresentIfRequiredFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                                         std::function<void(ErrorPtr)> completion);
  static void presentPrivacyOptionsFormFromViewController(const std::shared_ptr<UIViewController>& viewController,
                                                          std::function<void(ErrorPtr)> completion);
};
