// SPDX-License-Identifier: MIT
// plorvik's window as plain Qt builds it from the same layout file, with the same round trip as
// the bare window's: what Qt itself takes to build, show and paint plorvik's controls, without
// plorvik's look, accessibility, centring by the frame or message prepared ahead.
#include "roundtrip.h"
#include "ui_plorvik.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    Ui::Tplorvik ui;
    ui.setupUi(&window);
    window.setWindowTitle(QStringLiteral("plorvik"));

    makeRoundTrip(window, ui.Button1, ui.Button2);

    window.show();
    return QApplication::exec();
}
