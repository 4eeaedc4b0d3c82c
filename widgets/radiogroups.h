// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace widgets {

// In every group of radio buttons on the form only the checked one is a tab stop, so that Tab
// visits each group once, and the arrow keys move the check within the group, wrapping around.
void makeCheckedRadiosTabStops(QWidget *form);

// The members of a group in the order they stand in, which is the order Tab would visit them
// were each a tab stop: column by column, top down.
QList<QAbstractButton *> inLayoutOrder(QList<QAbstractButton *> members);

} // namespace widgets
