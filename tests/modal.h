// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// Runs `inspect` on the modal dialog that the code under test opens next, from inside that
// dialog's own event loop. `inspect` must close the dialog, or the close box is used.
inline void onNextDialog(std::function<void(QDialog *)> inspect, int pollMs = 5)
{
    auto *poll = new QTimer;
    poll->setInterval(pollMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        inspect(dialog);
        if (dialog->isVisible())
            dialog->close();
    });
    poll->start();
}

// Presses a key on a dialog the way a user would: to the widget that has the focus.
inline void pressKey(QDialog *dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, key, modifiers);
}

// The labels of a dialog's buttons, left to right.
inline QStringList buttonLabels(const QDialog &dialog)
{
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList labels;
    for (QPushButton *button : buttons)
        labels << button->text();
    return labels;
}
