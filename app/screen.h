// SPDX-License-Identifier: MIT
#pragma once

#include "composer/composer.h"

namespace app {

// The composer's view of the screen: plorvik's main window, hidden and shown in place, and the
// message dialog.
composer::Screen realScreen();

} // namespace app
