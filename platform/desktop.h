// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QFont;
class QObject;

// What the desktop says of its look where Qt does not ask it.
namespace platform {

// Asks GNOME, through the desktop's settings portal, for the font of its interface; Qt's own
// GNOME theme reads the colour scheme there but takes "Sans Serif 9" for every font. Calls
// `answered` from the event loop once the portal answers, never before this returns and never
// once `context` is gone; not at all where plorvik does not run on GNOME or nobody answers.
void askGnomeInterfaceFont(QObject *context, std::function<void(const QFont &)> answered);

} // namespace platform
