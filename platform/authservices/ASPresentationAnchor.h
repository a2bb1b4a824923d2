#pragma once
// The window on which the system presents its sign-in UI.
#include <memory>

#include "platform/uikit/UIWindow.h"

using ASPresentationAnchor = std::shared_ptr<UIWindow>;
