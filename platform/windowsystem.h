// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QString;
class QWidget;

namespace platform {

// A monitor as the window system has it, in its own (native) pixels.
struct NativeMonitor
{
    QRect geometry;
    QRect available; // what the window manager's work area leaves of it
};

// How the window manager shows a window that plorvik shows.
enum class Sight {
    InSight,
    Minimised,
    OutOfSight, // kept below every other window, or on a workspace other than the one shown
};

// What plorvik asks of the window system where Qt has no call for it: one implementation for
// each protocol (X11 today). Windows are named by their widgets; an implementation asks for a
// native window only where it speaks to one. What a system cannot do, it does not do, and what
// it cannot tell, it does not answer.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Marks a window that is about to be mapped as one for neither the taskbar nor the pager.
    // True if the window manager is told so: then some window managers (openbox) no longer
    // give the window the focus when it appears, and it has to ask for it.
    virtual bool keepOffTaskbarWhenMapped(QWidget *window) = 0;

    // Asks the window manager to take a mapped window off the taskbar and the pager.
    virtual void takeOffTaskbar(QWidget *window) = 0;

    // Asks the window manager to list a mapped window on the taskbar and the pager again: the
    // way back to a window that the desktop keeps out of sight.
    virtual void putOnTaskbar(QWidget *window) = 0;

    // Brings back a window the window manager has minimised, in its place.
    virtual void restore(QWidget *window) = 0;

    // Whether the window manager shows a mapped window, as it says at this moment: Qt learns
    // of a change only after the window manager has made it.
    virtual Sight sightOf(QWidget *window) = 0;

    // Calls `changed` each time the window manager may have changed what sightOf()
    // answers for any window (a window's state or workspace, the workspace shown), for as long
    // as this object lives; a later call replaces an earlier one.
    virtual void onSightChanged(std::function<void()> changed) = 0;

    // Writes the title exactly as given, empty included, where Qt would add the application's
    // name to it.
    virtual void writeTitle(QWidget *window, const QString &title) = 0;

    // Asks again for the window's client area at this place (in native pixels), which Qt does
    // not do while it believes the window stands there already.
    virtual void moveAgain(QWidget *window, QPoint native) = 0;

    // The frame the window manager has declared around the window, if it has.
    virtual std::optional<QMargins> declaredFrame(QWidget *window) = 0;

    // Asks the window manager what frame it will put around a window not yet mapped, and waits
    // a little for the answer; nothing if it does not say in time.
    virtual std::optional<QMargins> askFrameBeforeMapping(QWidget *window) = 0;

    // Asks the same without waiting: askFrameBeforeMapping() for the window then waits only for
    // what is left of the answer, if anything. The window gets no native window for it.
    virtual void requestFrameBeforeMapping(QWidget *window) = 0;

    // Whether the window manager frames windows without declaring the frame (i3): it shows only
    // in where the window manager puts the window.
    virtual bool framesUndeclared() = 0;

    // The monitors as the window system has them at this moment, the primary first; none where
    // it does not say.
    virtual std::vector<NativeMonitor> monitors() = 0;

    // Calls `changed` each time the window manager changes its work area (what the panels leave
    // of the monitors), for as long as this object lives; a later call replaces an earlier one.
    virtual void onWorkAreaChanged(std::function<void()> changed) = 0;

    // Calls `declared` with the window each time the window manager declares a window's frame,
    // for as long as this object lives; a later call replaces an earlier one.
    virtual void onFrameDeclared(std::function<void(QWidget *)> declared) = 0;
};

// The window system plorvik runs on: X11's where Qt speaks to an X server, else one that leaves
// everything to Qt.
std::unique_ptr<WindowSystem> sessionWindowSystem();

} // namespace platform
