// SPDX-License-Identifier: MIT
// plorvik's window as plain Qt builds it from the same layout file, with the same round trip as
// the bare window's: what Qt itself takes to build, show and paint plorvik's controls, without
// plorvik's look, accessibility, centring by the frame or message prepared ahead.
#include "ui_plorvik.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    Ui::Tplorvik ui;
    ui.setupUi(&window);
    window.setWindowTitle(QStringLiteral("plorvik"));

    QObject::connect(ui.Button1, &QPushButton::clicked, &window, [&window] {
        window.hide();
        QMessageBox::question(
            nullptr, QStringLiteral("Confirm"),
            QStringLiteral("Do you want to continue?\nThis is a two-line question."),
            QMessageBox::Yes | QMessageBox::No);
        window.show();
    });
    QObject::connect(ui.Button2, &QPushButton::clicked, &app, &QApplication::quit);

    window.show();
    return QApplication::exec();
}
