// SPDX-License-Identifier: MIT
// The round trip every window floor makes as plorvik does: Create steps the window aside for a
// two-line question and brings it back; Exit ends the program.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

inline void makeRoundTrip(QWidget &window, QAbstractButton *create, QAbstractButton *exit)
{
    // The window is hidden while the box is up: closing the box must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(create, &QAbstractButton::clicked, &window, [&window] {
        window.hide();
        QMessageBox::question(
            nullptr, QStringLiteral("Confirm"),
            QStringLiteral("Do you want to continue?\nThis is a two-line question."),
            QMessageBox::Yes | QMessageBox::No);
        window.show();
    });
    QObject::connect(exit, &QAbstractButton::clicked, qApp, &QApplication::quit);
}
