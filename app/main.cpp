// Program entry: hands control to the platform's application loop with AppDelegate as its delegate.
#include "app/AppDelegate.h"
#include "platform/uikit/UIApplication.h"

int main(int argc, char** argv) {
  return UIApplicationMain(argc, argv, nullptr, classNamed<UIApplicationDelegate, AppDelegate>("AppDelegate"));
}
