// SPDX-License-Identifier: MIT
#include "platform/decoration.h"

#include "platform/windowsystem.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

Decoration::Decoration(WindowSystem &system) : m_system(system)
{
    m_system.onSightChanged([this] {
        std::vector<QPointer<QWidget>> windows;
        for (const auto &entry : m_windows)
            windows.emplace_back(entry.first);
        for (const QPointer<QWidget> &window : windows)
            if (window)
                sightChanged(window);
    });
}

Decoration::~Decoration()
{
    m_system.onSightChanged({});
}

Decoration::Decorated &Decoration::decorated(QWidget *window)
{
    const auto [found, added] = m_windows.try_emplace(window);
    if (added) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.erase(window); });
    }
    return found->second;
}

void Decoration::keepOffTaskbar(QWidget *window)
{
    decorated(window).offTaskbar = true;
    // Modal the window stays, which Qt tells the window manager by the window's state and
    // enforces on its own; a dialog it stays to the window manager, where that keeps it off the
    // taskbar.
    if (window->windowType() == Qt::Dialog && !window->isVisible()) {
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
        m_system.showAsDialog(window);
    }
    if (window->isVisible())
        m_system.setListed(window, false);
}

void Decoration::keepFromMinimising(QWidget *window)
{
    decorated(window).neverMinimised = true;
    window->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window->setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

// Qt drops the frameless hint from a window that asks to customise its title bar (as the message
// asks for no minimise or maximise box), so the window asks for none: with no frame there are no
// boxes. Qt then restricts none of the window manager's functions, minimising by a shortcut
// among them; minimised anyway, a window kept from minimising comes straight back.
bool Decoration::drawOwnFrame(QWidget *window)
{
    window->setWindowFlags((window->windowFlags() & ~Qt::CustomizeWindowHint) |
                           Qt::FramelessWindowHint);
    const bool transparent = m_system.showsTransparency();
    window->setAttribute(Qt::WA_TranslucentBackground, transparent);
    return transparent;
}

void Decoration::keepOnTop(QWidget *window)
{
    decorated(window).onTop = true;
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Decoration::setCaption(QWidget *window, const QString &caption)
{
    Decorated &state = decorated(window);
    state.caption = caption;
    // Qt reads "[*]" as the modified-document marker; doubling it keeps it as text.
    QString escaped = caption;
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (window->windowTitle() == escaped)
        applyCaption(window, state);
    else
        window->setWindowTitle(escaped);
}

void Decoration::applyCaption(QWidget *window, const Decorated &state)
{
    if (state.caption && window->testAttribute(Qt::WA_WState_Created))
        m_system.writeTitle(window, *state.caption);
}

// A window kept off the taskbar that the window manager takes out of sight (minimised, kept
// below, on another workspace) would leave nothing to click to have it back: while it is away,
// it is listed on the taskbar and the pager. One that is never minimised comes straight back
// instead.
void Decoration::sightChanged(QWidget *window)
{
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    Decorated &state = found->second;
    if (!state.offTaskbar || !window->isVisible())
        return;
    const Sight sight = m_system.sightOf(window);
    if (sight == Sight::Minimised && state.neverMinimised) {
        m_system.restore(window);
        // Qt asks for the focus once the window is mapped again.
        window->activateWindow();
        return;
    }
    const bool away = sight != Sight::InSight;
    if (away == state.listed)
        return;
    state.listed = away;
    m_system.setListed(window, away);
    if (away)
        return;
    // Back on top, where the window manager dropped that while the window was kept below; and
    // back from the taskbar as from a message: with the focus.
    if (state.onTop)
        m_system.keepAbove(window);
    window->activateWindow();
}

bool Decoration::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_windows.find(static_cast<QWidget *>(watched));
    if (found == m_windows.end())
        return QObject::eventFilter(watched, event);
    QWidget *window = found->first;
    Decorated &state = found->second;
    switch (event->type()) {
    case QEvent::Show: // sent just before the window is mapped
        // A window restored from minimised is shown again as well, by the window system: it is
        // mapped already, and what it is listed on is the window manager's to change.
        if (event->spontaneous())
            break;
        if (state.offTaskbar)
            m_system.showOffTaskbar(window);
        state.listed = false;
        applyCaption(window, state);
        if (state.offTaskbar && window->isModal())
            state.activeBefore = QApplication::activeWindow();
        break;
    case QEvent::Hide:
        // Hidden by plorvik, not minimised: the window that had the focus before a modal window
        // gets it back, as after any modal dialog, if it is still shown.
        if (event->spontaneous())
            break;
        if (QWidget *before = state.activeBefore; before && before != window && before->isVisible())
            m_system.giveFocusBack(before);
        state.activeBefore.clear();
        break;
    case QEvent::WindowStateChange:
        // Handled once the change is through: the window manager may still be at it.
        QMetaObject::invokeMethod(
            this,
            [this, later = QPointer<QWidget>(window)] {
                if (later)
                    sightChanged(later);
            },
            Qt::QueuedConnection);
        break;
    case QEvent::WindowTitleChange:
        applyCaption(window, state);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
