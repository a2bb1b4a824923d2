/*
 * Records a consent form's coming or going with the frame of the window it covers, else the view's
 * own frame, else a default one without a view controller.
 */
#include "platform/consent/ConsentFormScreen.h"

#include "platform/PlatformContext.h"
#include "platform/uikit/UIWindow.h"

void recordConsentFormScreen(const std::string& kind, const std::shared_ptr<UIViewController>& from, bool shown) {
  CGRect frame;
  if (from) {
    auto view = from->view();
    auto window = view->window();
    frame = window ? window->frame() : view->frame();
  }
  PlatformContext::current().recorder().record("screen", json{{"screen", json{{"consentForm", kind}, {"shown", shown}, {"frame", frame.toJSON()}}}});
}
