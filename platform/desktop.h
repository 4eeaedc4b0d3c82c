// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// What the desktop says of its look where Qt does not ask it.
namespace platform {

// GNOME's interface settings, as its settings portal hands them to any program.
struct GnomeInterface
{
    QString fontName; // a Pango font description, "Cantarell 11"; empty where it says none
    bool prefersDark = false;
};

// What GNOME says of its interface, where plorvik runs on GNOME and its settings portal answers
// within a moment; nothing elsewhere.
// WORKAROUND: Qt's own GNOME theme, in Qt 6.4 and 6.8 (Debian 12 and 13), takes "Sans Serif 9" for
// every font and learns the colour scheme only when it changes, never at start. This can go, with
// the GNOME palette of widgets/look.cpp, once every supported Qt reads both at start: the look
// tests (gnome_light, gnome_dark) tell, run with it taken out.
std::optional<GnomeInterface> readGnomeInterface();

} // namespace platform
