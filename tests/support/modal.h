// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>

// Runs `inspect` on the modal dialog that the code under test opens next, from inside that
// dialog's own event loop, then closes the dialog if `inspect` left it open. It lives as long as
// the object it returns, so it cannot reach into a test that has ended; and if no dialog opens
// before the deadline, it fails the test and stops looking.
class [[nodiscard]] NextDialog final
{
public:
    explicit NextDialog(std::function<void(QDialog *)> inspect, int pollMs = 5,
                        int deadlineMs = 20000)
        : m_inspect(std::move(inspect)), m_deadline(deadlineMs)
    {
        m_poll.setInterval(pollMs);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start();
    }
    NextDialog(const NextDialog &) = delete;
    NextDialog &operator=(const NextDialog &) = delete;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (m_deadline.hasExpired()) {
                m_poll.stop();
                QFAIL("no modal dialog opened before the deadline");
            }
            return;
        }
        m_poll.stop();
        m_inspect(dialog);
        if (dialog->isVisible())
            dialog->close();
    }

    std::function<void(QDialog *)> m_inspect;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
};

inline NextDialog onNextDialog(std::function<void(QDialog *)> inspect, int pollMs = 5)
{
    return NextDialog(std::move(inspect), pollMs);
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

// The title the window system is given for a window.
inline QString shownTitle(QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->title() : QString();
}
