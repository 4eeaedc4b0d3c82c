// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

namespace widgets {

// The look of every plorvik window: a style whose metrics do not depend on the desktop, and the
// window icon.
void applyLook(QApplication &app);

} // namespace widgets
