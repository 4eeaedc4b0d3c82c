// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"
#include "platform/x11/protocol.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace platform::x11 {

class UndeclaredFrames;
class DialogsShown;

// The window system on X11: plorvik's widgets turned into what the protocol (protocol.h) says of
// their native windows, and how window managers differ in it: which answer the question for a
// frame ahead, which declare no frames (i3), which give the focus to what (openbox), also once a
// modal window is gone, which list every dialog on the taskbar (mutter's family).
class X11WindowSystem final : public WindowSystem
{
public:
    // Nothing where Qt does not run on an X server.
    static std::unique_ptr<X11WindowSystem> connect();
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem &) = delete;
    X11WindowSystem &operator=(const X11WindowSystem &) = delete;

    std::optional<QMargins> frameWhenMapped(QWidget *window) override;
    void expectShown(QWidget *window) override;
    std::optional<QMargins> frameOf(QWidget *window) override;
    void onFramed(std::function<void(QWidget *)> framed) override;
    void placeOnceMapped(QWidget *window, QPoint client) override;
    std::optional<QPoint> clientPosition(QWidget *window) override;
    std::vector<NativeMonitor> monitors() override;
    void onWorkAreaChanged(std::function<void()> changed) override;
    void showOffTaskbar(QWidget *window) override;
    void showAsDialog(QWidget *window) override;
    void setListed(QWidget *window, bool listed) override;
    void restore(QWidget *window) override;
    void keepAbove(QWidget *window) override;
    void giveFocusBack(QWidget *window) override;
    Sight sightOf(QWidget *window) override;
    void onSightChanged(std::function<void()> changed) override;
    void writeTitle(QWidget *window, const QString &title) override;
    bool showsTransparency() override;

private:
    explicit X11WindowSystem(xcb_connection_t *connection);
    bool framesUndeclared() const;
    bool listsEveryDialog() const;
    bool isDialog(const QWidget *window) const;
    // Gives a dialog's native window, made, the type and icon it has to the window manager.
    void typeAsDialog(QWidget *window);
    // A window's kind, as the window manager frames it: its window flags, and whether it is a
    // dialog to the window manager.
    std::pair<int, bool> kindOf(const QWidget *window) const;
    void remember(QWidget *window, QMargins frame);
    std::optional<QMargins> askFrame(QWidget *window);
    void dropStandIn();
    void requestFrame(WindowId window);
    std::optional<QMargins> awaitFrame(WindowId window);
    // Asks the window manager again for a modal window's modality, where it dropped it, and for
    // a window to be listed on the taskbar or not, where it lost the request.
    void keepModal(QWidget *window);
    void keepListed(QWidget *window);
    struct Asked
    {
        int modal = 0;              // asks for the modality since the window manager last stated it
        std::optional<bool> listed; // what plorvik last asked: listed or not
        int listing = 0;            // asks for it since plorvik asked it
        int listingWrites = 0;      // the window manager's writes of the state seen
    };
    Asked &askedOf(QWidget *window);
    // Moves a window mapped again back to where it was to stand, if that is on a monitor.
    void putBack(WindowId id, QPoint wanted);

    Protocol m_protocol;
    // A window manager that once left the request for frame extents unanswered is not asked
    // again: every later window would wait as long for nothing.
    bool m_frameRequestUnanswered = false;
    // A window asked about ahead is stood in for by a native window of its own kind that is never
    // mapped: the widget's own native window is made only when it is placed, once it is built.
    QPointer<QWidget> m_standInFor;
    WindowId m_standIn = 0;
    QElapsedTimer m_frameRequestedSince;
    // The window manager frames windows of one kind (their window flags) alike: what it said
    // for one, asked or declared, stands for the others, which are not asked about again.
    std::map<std::pair<int, bool>, QMargins> m_framesByKind;
    // The windows that are dialogs to the window manager (showAsDialog()).
    std::vector<QPointer<QWidget>> m_dialogs;
    // Where windows being mapped again are to stand, in native pixels, until they are mapped
    // and the window manager has had its first say on where they stand.
    struct Placing
    {
        QPoint wanted;
        bool mapped = false;
    };
    std::map<WindowId, Placing> m_placing;
    std::vector<std::pair<QPointer<QWidget>, Asked>> m_asked;
    std::function<void(QWidget *)> m_framed;
    std::function<void()> m_sightChanged;
    std::unique_ptr<PropertyWatcher> m_watcher;
    std::unique_ptr<UndeclaredFrames> m_undeclared;
    std::unique_ptr<DialogsShown> m_dialogsShown;
};

} // namespace platform::x11
