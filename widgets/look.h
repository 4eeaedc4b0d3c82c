// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

namespace widgets {

// The look of every plorvik window, shared by the program and its widget tests: a style whose
// metrics do not depend on the desktop, and the window icon.
void applyLook(QApplication &app);

} // namespace widgets
