// SPDX-License-Identifier: MIT
// The same round trip as plorvik's with plain Qt: a window of plorvik's size whose Create button
// steps it aside for a QMessageBox and brings it back. Create and Exit sit where plorvik has them.
#include "roundtrip.h"

#include <layout.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("plorvik"));
    window.setFixedSize(layout::kClientArea.width, layout::kClientArea.height);
    const auto place = [&window](const QString &text, layout::Rect rect) {
        auto *button = new QPushButton(text, &window);
        button->setGeometry(rect.x, rect.y, rect.width, rect.height);
        return button;
    };
    auto *create = place(QStringLiteral("Create"), layout::kButton1);
    auto *exit = place(QStringLiteral("Exit"), layout::kButton2);

    makeRoundTrip(window, create, exit);

#ifdef PLORVIK_FLOOR_FONT_FIRST
    // Mapped only once its text can be drawn: the font is loaded before the window is shown.
    (void)create->sizeHint();
#endif
    window.show();
    return QApplication::exec();
}
