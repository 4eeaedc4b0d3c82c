// SPDX-License-Identifier: MIT
#include "platform/qtonly/qtonlywindowsystem.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform::qtonly {

std::optional<QMargins> QtOnlyWindowSystem::frameWhenMapped(QWidget *)
{
    return std::nullopt;
}

void QtOnlyWindowSystem::expectShown(QWidget *)
{}

std::optional<QMargins> QtOnlyWindowSystem::frameOf(QWidget *)
{
    return std::nullopt;
}

void QtOnlyWindowSystem::onFramed(std::function<void(QWidget *)>)
{}

// Qt has asked for the place already, and nothing is known of a window manager that would put
// the window elsewhere.
void QtOnlyWindowSystem::placeOnceMapped(QWidget *, QPoint)
{}

std::optional<QPoint> QtOnlyWindowSystem::clientPosition(QWidget *)
{
    return std::nullopt;
}

std::vector<NativeMonitor> QtOnlyWindowSystem::monitors()
{
    return {};
}

void QtOnlyWindowSystem::onWorkAreaChanged(std::function<void()>)
{}

void QtOnlyWindowSystem::showOffTaskbar(QWidget *)
{}

// Qt names a window's kind only by its window type, which is a normal window's here.
void QtOnlyWindowSystem::showAsDialog(QWidget *)
{}

void QtOnlyWindowSystem::setListed(QWidget *, bool)
{}

void QtOnlyWindowSystem::restore(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// Qt asks for stay-on-top once, as the window is shown, and has no way to ask for it again.
void QtOnlyWindowSystem::keepAbove(QWidget *)
{}

// A message has no parent window, and Qt gives the focus back to none of its own when it is
// hidden.
void QtOnlyWindowSystem::giveFocusBack(QWidget *window)
{
    window->activateWindow();
}

Sight QtOnlyWindowSystem::sightOf(QWidget *window)
{
    return window->isMinimized() ? Sight::Minimised : Sight::InSight;
}

void QtOnlyWindowSystem::onSightChanged(std::function<void()>)
{}

void QtOnlyWindowSystem::writeTitle(QWidget *, const QString &)
{}

// A Wayland compositor always composes; elsewhere (offscreen, a framebuffer) nothing does.
bool QtOnlyWindowSystem::showsTransparency()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform::qtonly
