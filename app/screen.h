// SPDX-License-Identifier: MIT
#pragma once

#include "composer/composer.h"

namespace platform {
class Windows;
}

namespace widgets {
class DesktopLook;
}

namespace app {

// The composer's view of the screen: plorvik's main window, hidden and shown in place, and the
// message dialog in the look the desktop has when it is made.
composer::Screen realScreen(platform::Windows &windows, const widgets::DesktopLook &look);

} // namespace app
