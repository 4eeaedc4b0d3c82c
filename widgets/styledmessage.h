// SPDX-License-Identifier: MIT
#pragma once

#include "core/dialogrules.h"
#include "widgets/look.h"
#include "widgets/messageparts.h"

#include <QIcon>

class QDialog;
class QStyle;
class QWidget;

namespace widgets {

// Lays the message out in the dialog as the desktop's own message boxes are laid out where Qt
// draws them (kdialog's, Qt's own): the icon and the text side by side, the buttons in a
// centred row below, all as wide as the widest, with the icons the style gives dialog buttons.
// room: the most the dialog's inside may take, its text at most as wide.
MessageFace layOutStyled(QDialog &dialog, const dialogrules::TShownMessage &message,
                         const StyledLook &look, QSize room);

// The icon the style gives a message of this icon.
QIcon styledMessageIcon(dialogrules::TIcon icon, const QWidget &dialog);

// The icon the style itself gives a message of this icon, without the icon theme's symbolic form
// that the desktop's look gives where the theme has nothing else.
QIcon fullColourMessageIcon(dialogrules::TIcon icon, const QWidget &dialog);

// The icon a message's button of this kind carries in the style, where it shows icons on
// buttons; a null icon where it carries none.
QIcon styledButtonIcon(TButtonKind kind, const StyledLook &look, const QStyle &style,
                       const QWidget *button);

} // namespace widgets
