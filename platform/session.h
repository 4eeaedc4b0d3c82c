// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"

#include <memory>

namespace platform {

// The window system plorvik runs on: X11's where Qt speaks to an X server, else one that leaves
// everything to Qt. The one place that knows the implementations by name.
std::unique_ptr<WindowSystem> sessionWindowSystem();

} // namespace platform
