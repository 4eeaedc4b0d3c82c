// SPDX-License-Identifier: MIT
#include "app/screen.h"

#include "platform/window.h"
#include "ui/plorvik.h"
#include "widgets/messagedialog.h"

namespace app {

composer::Screen realScreen()
{
    return {
        [] { platform::hideWindow(plorvik); },
        [] { platform::showWindow(plorvik); },
        // The message stands on the monitor of plorvik's window, where the user is.
        [](const DialogContent &content) {
            return widgets::messageDlg(content, platform::screenOf(plorvik));
        },
    };
}

} // namespace app
