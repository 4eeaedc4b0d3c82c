// SPDX-License-Identifier: MIT
#include "platform/session.h"

#include "platform/qtonly/qtonlywindowsystem.h"
#include "platform/x11/x11windowsystem.h"

namespace platform {

// Takes a null from connect() as the cue to fall back, so the caller gets a window system either
// way.
std::unique_ptr<WindowSystem> sessionWindowSystem()
{
    if (auto x11 = x11::X11WindowSystem::connect())
        return x11;
    return std::make_unique<qtonly::QtOnlyWindowSystem>();
}

} // namespace platform
