// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace widgets {

void applyLook(QApplication &app)
{
    // The window's layout is in fixed pixels: a style whose metrics do not depend on the
    // desktop keeps every caption inside its bounds.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
}

} // namespace widgets
