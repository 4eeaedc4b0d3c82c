// SPDX-License-Identifier: MIT
#pragma once

#include "core/gnomelook.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// What the desktop says of its look where Qt does not ask it.
namespace platform {

// Whether XDG_CURRENT_DESKTOP names this desktop among those it lists ("KDE", "GNOME").
bool onDesktop(const QString &name);

// Whether XDG_CURRENT_DESKTOP names a desktop whose own dialogs are GTK 3's: Xfce, Cinnamon, MATE
// or Budgie (which names itself "Budgie:GNOME").
bool onGtk3Desktop();

// What GNOME says of its interface (font, text scaling, icon theme, colour scheme, contrast),
// where plorvik runs on GNOME and its settings portal answers within a moment; nothing elsewhere.
// WORKAROUND: Qt's own GNOME theme, in Qt 6.4 and 6.8 (Debian 12 and 13), takes "Sans Serif 9" for
// every font and "Adwaita" for the icon theme, and learns the colour scheme only when it changes,
// never at start. The font and the scheme could come from Qt once every supported Qt reads both
// at start: the look tests (gnome_light, gnome_dark) tell, run with this taken out.
std::optional<gnome::Interface> readGnomeInterface();

// The libadwaita installed beside Qt's own libraries, which GNOME's own dialogs are drawn with;
// before 1.8 where there is none.
gnome::Adwaita installedAdwaita();

// The GTK installed beside Qt's own libraries, which GNOME's own dialogs are drawn with: GTK 4
// where it is installed, else GTK 3; and the list of gdk-pixbuf's loaders it reads.
struct GtkFiles
{
    QString library;
    bool gtk3 = false;
    QString loaders;
};
GtkFiles installedGtkFiles();

// What that GTK takes icons from besides the theme's folders.
gnome::GtkIcons installedGtk();

// A file of the resources a GTK library holds ("/org/gtk/libgtk/icons/16x16/status/NAME.png"),
// read from the library file, or nothing where it holds none of that path.
std::optional<QByteArray> gtkResource(const QString &library, const QString &path);

// The full-colour icon of this name that a GTK library holds among its own resources, a PNG of
// 16 pixels (GTK 4 keeps them among its status icons, GTK 3 among its actions); nothing where it
// holds none.
std::optional<QByteArray> gtkOwnIcon(const QString &library, const QString &name);

// On GNOME, before the application object is made: windows take GNOME's own display scale, a
// whole factor. GNOME hands X11 programs its display scale times its text scaling factor as one
// resolution (Xft.dpi 120 for Large Text at scale 1), which Qt would take as a scale of the whole
// window, where GNOME grows only the text. A rounding the user chose through Qt's own
// environment variable stands.
void followGnomeScale();

// From what GNOME said at start, calls changed with what it says whenever the user changes one of
// these settings while plorvik runs, for as long as context lives.
void watchGnomeInterface(QObject *context, gnome::Interface said,
                         std::function<void(const gnome::Interface &)> changed);

} // namespace platform
