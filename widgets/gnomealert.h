// SPDX-License-Identifier: MIT
#pragma once

#include "core/dialogrules.h"
#include "core/gnomelook.h"
#include "widgets/messageparts.h"

class QDialog;

namespace widgets {

// Lays the message out in the dialog, and draws it, as libadwaita draws its alert dialog, GNOME's
// own message (zenity's), in GNOME's look: the caption as a bold heading inside, centred; the icon
// and the text below it; the buttons sharing the dialog's width, equally, in a row. Where they do
// not fit side by side the dialog grows, as a message box's row of buttons does, where libadwaita
// would stack them. The dialog draws its own edge: round corners where roundCorners (a compositor
// shows what is outside them), else GTK's edge where no compositor runs. room: the most the
// dialog's inside may take, its text at most as wide.
MessageFace layOutAlert(QDialog &dialog, const dialogrules::TShownMessage &message,
                        const gnome::Look &look, bool roundCorners, QSize room);

} // namespace widgets
