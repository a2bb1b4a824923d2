#pragma once
// The screen as an SVG picture, so a person can see where the ads sit: the window and every view in
// it that is not hidden, drawn back to front in window coordinates, each clipped by its ancestors
// that clip. The view trees are walked through UIKit's classes only: the web view and the page's
// scroll containers are outlined and named, banners filled and named, a plain view that clips (a
// native ad's clipping container) outlined in dots, labels and buttons drawn with their text, font
// and colours, image views and media views as boxes with their name kept inside, any view with a
// background colour, corner radius or border drawn with them. Full-screen content on screen (a
// full-screen ad) covers the picture last, with its name.
#include <string>
#include <vector>

#include "platform/uikit/UIWindow.h"

struct ScreenOverlay {
  CGRect frame;  // in the window's coordinates
  std::string name;
};

std::string screenPicture(const UIWindow& window, const std::vector<ScreenOverlay>& overlays);
