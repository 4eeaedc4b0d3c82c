// SPDX-License-Identifier: MIT
#pragma once

class QApplication;
class QWidget;

namespace widgets {

// The look of every plorvik window: the desktop's own style, colours and icons, as Qt picks
// them for the desktop plorvik runs on, and the window icon.
void applyLook(QApplication &app);

// Draws the form and every control in it with a style whose metrics do not depend on the
// desktop, in the desktop's colours: for a form laid out in fixed pixels, which a desktop's
// larger margins or rounder frames would push out of their bounds.
void keepFixedMetrics(QWidget *form);

} // namespace widgets
