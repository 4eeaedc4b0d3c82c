// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace platform::x11 {

// X11 names windows by these ids.
using WindowId = std::uint32_t;

// What a window manager frames a window by, for a window that is never mapped and stands in for
// one that will be.
struct StandInHints
{
    QSize size; // in native pixels
    bool onTop = false;
    bool fixedSize = false;
    bool dialog = false; // typed a dialog to the window manager (setWindowType())
    QByteArray wmClass;  // the instance and the class, each ended by a nul
};

// The X11 protocol plorvik speaks where Qt has no call for it, over Qt's own connection to the X
// server: EWMH and ICCCM properties of windows and of the root window, requests to the window
// manager, RandR's monitors. Windows are named by their ids: nothing here knows a widget.
class Protocol
{
public:
    enum Atom : std::size_t {
        NetWmState,
        NetWmStateSkipTaskbar,
        NetWmStateSkipPager,
        NetWmName,
        Utf8String,
        NetRequestFrameExtents,
        NetFrameExtents,
        NetSupported,
        NetWorkarea,
        NetWmWindowType,
        NetWmWindowTypeNormal,
        NetWmStateAbove,
        MotifWmHints,
        NetWmStateBelow,
        NetWmDesktop,
        NetCurrentDesktop,
        WmState,
        NetWmCmS0,
        NetWmStateModal,
        NetWmWindowTypeDialog,
        NetWmIcon,
        NetSupportingWmCheck,
        AtomCount
    };
    using Atoms = std::array<std::uint32_t, AtomCount>;

    explicit Protocol(xcb_connection_t *connection);

    const Atoms &atoms() const { return m_atoms; }
    WindowId root() const;

    // Whether the window manager offers this part of EWMH, as it lists them on the root window
    // now: a window manager started after plorvik may offer other parts than the one before it.
    bool supports(Atom feature) const;
    // Whether a compositing manager runs on the screen (it owns _NET_WM_CM_S0).
    bool composited() const;
    // The name the window manager gives itself (EWMH's check window), empty where it gives none.
    QByteArray windowManagerName() const;

    // The frame the window manager has declared around the window (_NET_FRAME_EXTENTS).
    std::optional<QMargins> frameExtents(WindowId window) const;
    // Asks the window manager to declare the frame it will put around a window not yet mapped.
    void requestFrameExtents(WindowId window);

    // Marks a window not yet mapped as one for neither the taskbar nor the pager.
    void skipTaskbarWhenMapped(WindowId window);
    // Asks the window manager to take a mapped window off the taskbar and the pager, or to list
    // it there again.
    void setSkipTaskbar(WindowId window, bool skip);
    // Asks the window manager to keep a mapped window above ordinary windows.
    void keepAbove(WindowId window);
    // Whether the window manager states a mapped window to be modal, and asks it to where not.
    bool statedModal(WindowId window) const;
    bool statedSkipTaskbar(WindowId window) const;
    void askModal(WindowId window);
    // Maps the window: a minimised one, the window manager then brings back.
    void map(WindowId window);
    Sight sightOf(WindowId window) const;
    void setTitle(WindowId window, const QByteArray &utf8);
    // Types a window not yet mapped as a dialog or a normal window (_NET_WM_WINDOW_TYPE), and
    // takes its icon away (_NET_WM_ICON): its title bar shows the window manager's own, or none.
    void setWindowType(WindowId window, bool dialog);
    void dropIcon(WindowId window);
    void moveTo(WindowId window, QPoint native);
    // Where the window's origin stands on the root window, in native pixels.
    std::optional<QPoint> positionOf(WindowId window) const;
    std::vector<NativeMonitor> monitors() const;

    WindowId createStandIn(const StandInHints &hints);
    void destroy(WindowId window);

private:
    // Asks the window manager to add states to a mapped window's, or to take them away.
    void changeStates(WindowId window, bool add, std::uint32_t first, std::uint32_t second);

    xcb_connection_t *m_connection;
    Atoms m_atoms{};
};

// What the window manager says by the properties it sets, read from the events Qt receives. Not
// every window manager answers the request for frame extents before mapping (kwin does not offer
// it, fluxbox offers it and stays silent), and some frame a window only after mapping it without
// moving it; they announce the frame by setting _NET_FRAME_EXTENTS on the window. A window's
// state and workspace, and the workspace shown, tell whether a window is out of sight; the root's
// work area, what room it leaves beside the panels. And when the window manager has mapped a
// window, it has put it where it stands.
class PropertyWatcher final : public QAbstractNativeEventFilter
{
public:
    explicit PropertyWatcher(const Protocol &protocol);

    std::function<void(WindowId)> frameDeclared;
    std::function<void(WindowId)> sightChanged; // of this window, or (0) of any
    std::function<void()> workAreaChanged;
    std::function<void(WindowId)> mapped;
    // the window manager's word that it moved a window
    std::function<void(WindowId)> movedByWindowManager;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override;

private:
    const Protocol &m_protocol;
};

} // namespace platform::x11
