// SPDX-License-Identifier: MIT
#pragma once

#include "core/dialogrules.h"
#include "widgets/look.h"
#include "widgets/messageparts.h"

class QDialog;

namespace widgets {

// Whether GTK 3 can draw messages here: its module is installed and GTK opens the display Qt
// draws on. Loads it the first time; a failure is told once on the standard error.
bool gtkCanDraw();

// Whether the desktop has GTK's dialogs draw their own frame and title bar, as it says now (its
// settings daemon's XSETTINGS). Call only where gtkCanDraw().
bool gtkDialogsDrawTheirFrame();

// Lays the message out in the dialog as GTK 3 lays out the desktop's own message dialog, and has
// GTK draw it: the dialog's background, icon, text and buttons are GTK's, in the desktop's GTK
// theme, its dark variant, icon theme and font, each button drawn in the state of the button it
// stands for (hovered, pressed, focused, the access keys shown while Alt is held). A text too
// tall for the room scrolls, in GTK's font and colour. Where the look has the dialog draw its own
// frame, GTK draws it, its shadow too where the dialog shows what is under it (transparent).
// room: the most the dialog's inside may take, its text at most as wide. Call only where
// gtkCanDraw().
MessageFace layOutGtk(QDialog &dialog, const dialogrules::TShownMessage &message,
                      const GtkLook &look, QSize room);

} // namespace widgets
