// SPDX-License-Identifier: MIT
#pragma once

#include "platform/session.h"
#include "platform/windowsystem.h"

#include <QMargins>

#include <memory>

class QScreen;
class QString;
class QWidget;

namespace platform {

class Decoration;
class Placement;

// plorvik's top-level windows on the desktop: how they stand on the window manager's screens
// beyond what Qt does on its own. The program makes one and hands it to whatever shows a window.
// It owns the window system it is given, and two rooms that speak to it: where windows stand
// (placement.h) and how they are shown apart from that (decoration.h).
class Windows final
{
public:
    explicit Windows(std::unique_ptr<WindowSystem> system = sessionWindowSystem());
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    // Keeps the window off the taskbar and the pager every time it is shown. A dialog not yet
    // shown becomes a normal window to Qt for it (it stays modal where it is), and stays a
    // dialog to the window manager, with no icon of the program's: mutter puts every dialog
    // that stands over no window of its program on the taskbar, whatever it asks, so under
    // mutter it is a normal window there too, framed as mutter frames a message box.
    // While the window manager keeps the window out of sight (minimised, kept below other
    // windows, on another workspace), it is listed on the taskbar and the pager, so that there is
    // something to click to have it back; back, it is off them again, with the focus. A modal
    // window kept off it gives the focus back, once hidden, to the window that had it when the
    // modal one was shown, if that is still shown, as after any modal dialog.
    void keepOffTaskbar(QWidget *window);

    // Offers no minimising, maximising or full screen where the window manager lets a window say
    // so, as a message box does; minimised anyway, the window comes straight back.
    void keepFromMinimising(QWidget *window);

    // Keeps the window above ordinary windows. Call before the window is first shown.
    void keepOnTop(QWidget *window);

    // Gives the window exactly this title: nothing is appended, nothing in it is interpreted, and
    // an empty caption stays empty.
    void setCaption(QWidget *window, const QString &caption);

    // Shows the window without the window manager's frame and title bar: it draws its own edge.
    // Returns whether what it leaves transparent shows what is under it (a compositor runs);
    // then the window has an alpha channel, and may leave its corners out. Call before the
    // window is first shown.
    bool drawOwnFrame(QWidget *window);

    // Sizes the window to its contents and places it, frame included, in the middle of a
    // screen's available area: the one given, or else the window's own. Until the user moves
    // it, a window not yet shown is centred again when the window manager declares its frame or
    // the screen's free area changes.
    void sizeAndCentre(QWidget *window, QScreen *on = nullptr);

    // The screen (monitor) the window stands on, or stood on when hideInPlace() took it away:
    // the one that holds most of it, or the nearest one that is there now.
    QScreen *screenOf(QWidget *window);

    // The frame the window manager puts around windows like this one: as it said for an earlier
    // one, as it answers now, or, where it does not say, room for a usual title bar and border.
    // Asking waits for the window manager's answer, once for each kind of window.
    QMargins expectedFrame(QWidget *window);

    // Asks the window manager now for the frame it will put around the window, so that placing
    // it later need not wait for the answer. The window's kind (its window flags) and size must
    // be those it will be shown with; it gets no native window here.
    void askFrameAhead(QWidget *window);

    // Takes the window off the screen, remembering where it stood.
    void hideInPlace(QWidget *window);

    // Brings a window hidden by hideInPlace() back to where it stood, where that is still on the
    // monitors; else as near to it as it can be wholly on one of them.
    void showInPlace(QWidget *window);

private:
    std::unique_ptr<WindowSystem> m_system;
    std::unique_ptr<Placement> m_placement;
    std::unique_ptr<Decoration> m_decoration;
};

} // namespace platform
