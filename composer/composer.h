// SPDX-License-Identifier: MIT
#pragma once

#include "core/message.h"

#include <QString>

#include <functional>

namespace composer {

// How the commands reach the screen: they take plorvik's main window off it and bring it back,
// and show a message dialog and wait for its result. The program binds these to its real
// windows.
struct Screen
{
    std::function<void()> hideMainWindow;
    std::function<void()> showMainWindow;
    std::function<int(const DialogContent &)> showDialog;
};

// The Create and Help commands, and the application title they caption custom messages with.
class Composer final
{
public:
    explicit Composer(Screen screen);

    // The title, read back as at most 255 characters.
    QString title() const;
    void setTitle(const QString &title);

    // Shows the message as a modal dialog while the main window is off the screen, then brings
    // the window back. A custom message first makes its caption the application title, which
    // stays so afterwards. The button pressed in the dialog changes nothing.
    void create(const Message &message);

    // The usage hint, captioned with the application title; the main window stays.
    void showUsageHint();

private:
    Screen m_screen;
    QString m_title;
};

} // namespace composer
