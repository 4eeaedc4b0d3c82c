// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <qwindowdefs.h>

#include <functional>
#include <optional>
#include <vector>

class QString;

// The X11 protocol plorvik speaks where Qt has no call for it: EWMH states, titles and frame
// extents, on windows named by their X11 ids. Every call does nothing (or answers nothing) when
// plorvik does not run on an X server.
namespace platform::x11 {

bool available();

// Keeps a window off the taskbar and the pager: as a property before it is mapped, by asking the
// window manager once it is.
void setSkipTaskbar(WId window, bool mapped);

// Writes the title exactly as given, empty included, where Qt would put the application name.
void setTitle(WId window, const QString &caption);

// Asks for the window at this place (in native pixels), even where Qt thinks it is there.
void moveTo(WId window, QPoint native);

// The frame the window manager has put around the window, if it says.
std::optional<QMargins> frameExtents(WId window);

// Asks the window manager how wide its frame around a window not yet mapped will be, and waits
// a little for the answer; nothing if it does not say in time.
std::optional<QMargins> askFrameExtents(WId window);

struct Monitor
{
    QRect geometry;  // in native pixels
    QRect available; // what the window manager's work area leaves of it
};

// The monitors as the X server has them at this moment, the primary first; none where it does
// not say. Qt learns of a change only as it handles the server's events, which may come after
// the input that closes a message.
std::vector<Monitor> monitors();

// Whether the window manager publishes frame extents at all.
bool declaresFrames();

// Calls `changed` with the window whenever the window manager sets a window's frame extents.
void onFrameExtentsChanged(std::function<void(WId)> changed);

} // namespace platform::x11
