#pragma once
#include "platform/uikit/UIApplication.h"

class AppDelegate : public UIApplicationDelegate {};
