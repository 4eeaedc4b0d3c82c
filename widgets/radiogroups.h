// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace widgets {

// In every group of radio buttons on the form only the checked one is a tab stop, so that Tab
// visits each group once, and the arrow keys move the check within the group, wrapping around.
void makeCheckedRadiosTabStops(QWidget *form);

} // namespace widgets
