// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QString;

namespace platform {

// A monitor as the window system has it, in its own (native) pixels.
struct NativeMonitor
{
    QRect geometry;
    QRect available; // what the window manager's work area leaves of it
};

// The window's frame as Qt measures it: its frame geometry round its client area.
inline QMargins measuredFrameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// How the window manager shows a window that plorvik shows.
enum class Sight {
    InSight,
    Minimised,
    OutOfSight, // kept below every other window, or on a workspace other than the one shown
};

// What plorvik needs of the window system where Qt has no call for it, said as what is to come
// of it: how a window system gets there (what it asks its window manager and when, what it works
// around) is the implementation's business. One implementation for each window system: x11/ for
// X11; qtonly/ where there is none of ours, which leaves everything to Qt. Windows are named by
// their widgets, in Qt's pixels. What a system cannot do, it does not do, and what it cannot
// tell, it does not answer.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // --- where a window stands ---------------------------------------------------------------

    // The frame the window manager will put around a window not yet mapped, as it is built now
    // (its kind and size); nothing where that cannot be known. Finding out may take a moment.
    virtual std::optional<QMargins> frameWhenMapped(QWidget *window) = 0;

    // The window will be shown before long, built as it is now: what frameWhenMapped() will
    // answer for it may be found out meanwhile. The window gets no native window for it.
    virtual void expectShown(QWidget *window) = 0;

    // The frame the window manager has put around the mapped window, as it says or as it shows;
    // nothing where it has not framed it, or does not tell.
    virtual std::optional<QMargins> frameOf(QWidget *window) = 0;

    // Calls `framed` with the window each time the window manager frames one of plorvik's
    // windows, or frames it anew: frameOf() may answer otherwise now. For as long as this object
    // lives; a later call replaces an earlier one.
    virtual void onFramed(std::function<void(QWidget *)> framed) = 0;

    // The window, just shown, is to stand with its client area here, as clientPosition() says
    // where a window stands: where a window manager puts a window that is being mapped elsewhere
    // than it asks to be (by a rule of its own, as awesome places new windows), it is put here
    // again.
    virtual void placeOnceMapped(QWidget *window, QPoint client) = 0;

    // Where the window's client area stands on the screen at this moment, in Qt's pixels, as the
    // window system says where it does: Qt learns of a move, the user's too, only from an event
    // that it may not have handed on yet.
    virtual std::optional<QPoint> clientPosition(QWidget *window) = 0;

    // The monitors at this moment, the primary first, in native pixels; none where the window
    // system does not say (then Qt's screens stand for them).
    virtual std::vector<NativeMonitor> monitors() = 0;

    // Calls `changed` each time the window manager changes its work area (what the panels leave
    // of the monitors), for as long as this object lives; a later call replaces an earlier one.
    virtual void onWorkAreaChanged(std::function<void()> changed) = 0;

    // --- how a window is shown and listed ----------------------------------------------------

    // The window, being shown now, appears on neither the taskbar nor the pager, and gets the
    // focus as a window listed there would.
    virtual void showOffTaskbar(QWidget *window) = 0;

    // The window, a normal window to Qt (which would put a dialog of no parent on the taskbar
    // under mutter), is a message box to the window manager: a dialog, framed and offered what
    // the desktop's own message boxes are, with no icon of the program's in its title bar (one
    // given to the window itself it keeps), and still off the taskbar where showOffTaskbar()
    // keeps it. Call before the window is first shown or asked about (frameWhenMapped(),
    // expectShown()), with its window flags as they stay (Qt writes a window's type anew as it
    // maps a window whose flags changed once it had a native window); it holds from then on.
    virtual void showAsDialog(QWidget *window) = 0;

    // Lists a mapped window on the taskbar and the pager, or takes it off them: listed, it is a
    // way back to a window that the desktop keeps out of sight.
    virtual void setListed(QWidget *window, bool listed) = 0;

    // Brings back a window the window manager has minimised, in its place.
    virtual void restore(QWidget *window) = 0;

    // Has a mapped window that stays on top stand above ordinary windows again: a window manager
    // may drop that state while the user keeps the window below others (openbox does), and not
    // give it back once the user no longer does.
    virtual void keepAbove(QWidget *window) = 0;

    // The window had the focus when a modal window was shown over it, and that window has just
    // been hidden: the window, still shown, has the focus again, as after any modal dialog.
    virtual void giveFocusBack(QWidget *window) = 0;

    // Whether the window manager shows a mapped window, as it says at this moment: Qt learns
    // of a change only after the window manager has made it.
    virtual Sight sightOf(QWidget *window) = 0;

    // Calls `changed` each time the window manager may have changed what sightOf() answers for
    // any window (a window's state or workspace, the workspace shown), for as long as this object
    // lives; a later call replaces an earlier one.
    virtual void onSightChanged(std::function<void()> changed) = 0;

    // The window's title is exactly this, empty included, where Qt would add the application's
    // name to it.
    virtual void writeTitle(QWidget *window, const QString &title) = 0;

    // Whether a window's transparent pixels show what is under it: a compositor runs.
    virtual bool showsTransparency() = 0;
};

} // namespace platform
