// SPDX-License-Identifier: MIT
// The least a Qt program does to put a question on screen: one QMessageBox at start.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto answer = QMessageBox::question(
        nullptr, QStringLiteral("Confirm"),
        QStringLiteral("Do you want to continue?\nThis is a two-line question."),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? 0 : 1;
}
