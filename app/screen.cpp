// SPDX-License-Identifier: MIT
#include "app/screen.h"

#include "platform/windows.h"
#include "ui/plorvik.h"
#include "widgets/look.h"
#include "widgets/messagedialog.h"

namespace app {

composer::Screen realScreen(platform::Windows &windows, const widgets::DesktopLook &look)
{
    return {
        [&windows] { windows.hideInPlace(plorvik); },
        [&windows] { windows.showInPlace(plorvik); },
        // The message stands on the monitor of plorvik's window, where the user is.
        [&windows, &look](const DialogContent &content) {
            return widgets::messageDlg(content, look.message(), windows, windows.screenOf(plorvik));
        },
    };
}

} // namespace app
