// SPDX-License-Identifier: MIT
#pragma once

#include "composer/composer.h"

namespace platform {
class Windows;
}

namespace app {

// The composer's view of the screen: plorvik's main window, hidden and shown in place, and the
// message dialog.
composer::Screen realScreen(platform::Windows &windows);

} // namespace app
