// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QAbstractButton;
class QGroupBox;
class QPlainTextEdit;
class QWidget;

namespace widgets {

// Puts plorvik's accessible interfaces in place of Qt's for radio buttons, group boxes and the
// widgets given a role or a group below. Called once before the first window is built: a
// control that assistive technology has already met keeps the interface it met it with.
void installAccessibleInterfaces();

// Makes assistive technology meet the widget in this role, for instance a form as a window.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

// Makes assistive technology meet a read-only view of a text as a label of that text, with the
// text's content and font, as it meets the text of a message box.
void setAccessibleStaticText(QPlainTextEdit *view);

// Tells assistive technology again that the window is active and which control has the focus,
// if it is. Qt's AT-SPI bridge learns only after it has started which events screen readers
// listen for; a window that takes the focus as soon as it is mapped can come before that, and a
// screen reader then never hears of it. It ignores the news where it has heard it already.
void announceActiveWindow(QWidget *window);

// Assistive technology meets the members, which stand beside the group box on its parent, as
// the group's children, as it meets the radio buttons inside a group box. A screen reader says
// a group's name once, as the focus enters it.
void setAccessibleGroup(QGroupBox *group, const QList<QAbstractButton *> &membersBeside = {});

} // namespace widgets
