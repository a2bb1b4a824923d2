#pragma once
// The "screen" line of a consent form coming on or leaving the screen: {"consentForm": kind,
// "shown", "frame": the window of the view controller it covers}.
#include <memory>
#include <string>

#include "platform/uikit/UIViewController.h"

void recordConsentFormScreen(const std::string& kind, const std::shared_ptr<UIViewController>& from, bool shown);
