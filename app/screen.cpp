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
        [](const DialogContent &content) { return widgets::messageDlg(content); },
    };
}

} // namespace app
