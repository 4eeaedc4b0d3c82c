// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QPlainTextEdit;
class QWidget;

namespace widgets {

// In every group of radio buttons on the form only the checked one is a tab stop, so that Tab
// visits each group once, and the arrow keys move the check within the group, wrapping around.
void makeCheckedRadiosTabStops(QWidget *form);

// Lets a multi-line text box wrap long words anywhere while its paragraphs are of a size text
// layout handles quickly; once one grows past that, it wraps at word boundaries only, so that
// pasting a megabyte without a space takes a second instead of minutes.
void keepWrappingResponsive(QPlainTextEdit *memo);

// Makes assistive technology meet the widget in this role, for instance a form as a window or
// a message as an alert.
void setAccessibleRole(QWidget *widget, QAccessible::Role role);

} // namespace widgets
