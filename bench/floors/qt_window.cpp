// SPDX-License-Identifier: MIT
// The same round trip as plorvik's with plain Qt: a 539x233 window whose Create button steps it
// aside for a QMessageBox and brings it back. Create and Exit sit where plorvik has them.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The window is hidden while the box is up: closing the box must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget window;
    window.setWindowTitle(QStringLiteral("plorvik"));
    window.setFixedSize(539, 233);
    auto *create = new QPushButton(QStringLiteral("Create"), &window);
    create->setGeometry(0, 208, 75, 25);
    auto *exit = new QPushButton(QStringLiteral("Exit"), &window);
    exit->setGeometry(464, 208, 75, 25);

    QObject::connect(create, &QPushButton::clicked, &window, [&window] {
        window.hide();
        QMessageBox::question(nullptr, QStringLiteral("Confirm"),
                              QStringLiteral("Do you want to continue?\nThis is a two-line question."),
                              QMessageBox::Yes | QMessageBox::No);
        window.show();
    });
    QObject::connect(exit, &QPushButton::clicked, &app, &QApplication::quit);

    window.show();
    return QApplication::exec();
}
