// SPDX-License-Identifier: MIT
#pragma once

#include "core/types.h"

#include <QSize>

#include <array>

class QColor;
class QFont;
class QKeyEvent;
class QIcon;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The pieces every look of the message builds it from.
namespace widgets {

// What a look makes of a message inside its dialog: a button for each kind in the set, and the
// view of the text.
struct MessageFace
{
    std::array<QPushButton *, kButtonKindCount> buttons{};
    QPlainTextEdit *text = nullptr;
};

// The text as plain text in a view without frame, focus or background, in the given font: it
// reads as a label, in the window text's colour, and scrolls where it is too long for the room.
QPlainTextEdit *makeMessageText(QWidget *dialog, const QString &text, const QFont &font);

// Sizes the view to the text wrapped at the room's width; a text taller than the room scrolls,
// as tall as the room.
void fitMessageText(QPlainTextEdit *view, QSize room);

// The icon as a picture of extent × extent pixels; a symbolic icon drawn in the given colour,
// as the desktop that has it draws it.
QLabel *makeMessageIcon(QWidget *dialog, const QIcon &icon, int extent, const QColor &symbolic);

// What a key, pressed or released, shows in a message that GTK's toolkits draw: the access keys
// while Alt is held, and the focus ring once the keyboard moves the focus.
struct GtkKeyCue
{
    bool altChanged = false; // Alt was pressed or released: the access keys shown while it is held
    bool focusMoved = false; // the keyboard moved the focus: the ring shows from now on
};
GtkKeyCue gtkKeyCue(const QKeyEvent &key, bool pressed);

} // namespace widgets
