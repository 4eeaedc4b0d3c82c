// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

class QScreen;
class QString;
class QWidget;

// Window-manager behaviour of plorvik's top-level windows. On X11 these speak EWMH directly
// where Qt has no call for it; elsewhere they do what the platform allows.
namespace platform {

// Keeps the window off the taskbar and the pager every time it is shown.
void hideFromTaskbar(QWidget *window);

// Keeps the window above ordinary windows. Call before the window is first shown.
void setStayOnTop(QWidget *window);

// Gives the window exactly this title: nothing is appended, nothing in it is interpreted, and
// an empty caption stays empty.
void setCaption(QWidget *window, const QString &caption);

// Places the window, frame included, in the middle of a screen's available area: the one given,
// or else the window's own.
void centreOnScreen(QWidget *window, QScreen *on = nullptr);

// The screen (monitor) the window stands on, or stood on when hideWindow() took it away: the one
// that holds most of it, or the nearest one that is there now.
QScreen *screenOf(QWidget *window);

// The frame the window manager puts around windows like this one: as it said for an earlier
// one, as it answers now, or, where it does not say, room for a usual title bar and border.
QMargins expectedFrame(QWidget *window);

// Takes the window off the screen, remembering where it stood.
void hideWindow(QWidget *window);

// Brings a window hidden by hideWindow() back to where it stood, where that is still on the
// monitors; else as near to it as it can be wholly on one of them.
void showWindow(QWidget *window);

} // namespace platform
