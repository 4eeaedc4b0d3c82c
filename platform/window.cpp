// SPDX-License-Identifier: MIT
#include "window.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

// --- X11 -------------------------------------------------------------------------------------

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

enum Atom {
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmName,
    Utf8String,
    NetRequestFrameExtents,
    NetFrameExtents,
    NetSupported,
    AtomCount
};

const std::array<xcb_atom_t, AtomCount> &atoms(xcb_connection_t *connection)
{
    static std::array<xcb_atom_t, AtomCount> cache{};
    static bool loaded = false;
    if (loaded)
        return cache;
    static constexpr std::array<const char *, AtomCount> names = {
        "_NET_WM_STATE",   "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_NAME",    "UTF8_STRING",                "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_FRAME_EXTENTS", "_NET_SUPPORTED",
    };
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])),
                                     names[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        cache[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    loaded = true;
    return cache;
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0,
                                                1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// Before the window is mapped the state is a plain property, which Qt keeps when it adds
// its own states on mapping; once mapped, only the window manager may change it.
void skipTaskbarX11(xcb_connection_t *connection, QWidget *window, bool mapped)
{
    const auto &atom = atoms(connection);
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (mapped) {
        sendToRoot(connection, id, atom[NetWmState],
                   {1, atom[NetWmStateSkipTaskbar], atom[NetWmStateSkipPager], 1, 0});
    } else {
        std::vector<xcb_atom_t> states = atomList(connection, id, atom[NetWmState]);
        for (xcb_atom_t wanted : {atom[NetWmStateSkipTaskbar], atom[NetWmStateSkipPager]})
            if (std::find(states.begin(), states.end(), wanted) == states.end())
                states.push_back(wanted);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom[NetWmState],
                            XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()),
                            states.data());
    }
    xcb_flush(connection);
}

void titleX11(xcb_connection_t *connection, QWidget *window, const QString &caption)
{
    const auto &atom = atoms(connection);
    const auto id = static_cast<xcb_window_t>(window->winId());
    const QByteArray utf8 = caption.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom[NetWmName], atom[Utf8String],
                        8, static_cast<std::uint32_t>(utf8.size()), utf8.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, atom[Utf8String],
                        8, static_cast<std::uint32_t>(utf8.size()), utf8.constData());
    xcb_flush(connection);
}

// Asks the window manager how wide its frame around this not yet mapped window will be;
// nothing if it does not say in time.
std::optional<QMargins> frameExtentsX11(xcb_connection_t *connection, QWidget *window)
{
    const auto &atom = atoms(connection);
    const std::vector<xcb_atom_t> supported =
        atomList(connection, rootOf(connection), atom[NetSupported]);
    if (std::find(supported.begin(), supported.end(), atom[NetRequestFrameExtents]) ==
        supported.end())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    sendToRoot(connection, id, atom[NetRequestFrameExtents], {0, 0, 0, 0, 0});
    xcb_flush(connection);
    QElapsedTimer waited;
    waited.start();
    // The window manager usually answers within a fraction of a millisecond: ask again soon,
    // then less and less often.
    unsigned long pause = 50;
    while (waited.elapsed() < 250) {
        XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, id, atom[NetFrameExtents],
                                                    XCB_ATOM_CARDINAL, 0, 4),
                                   nullptr),
            &std::free);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 16) {
            const auto *e = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]),
                            static_cast<int>(e[1]), static_cast<int>(e[3]));
        }
        QThread::usleep(pause);
        pause = std::min(pause * 2, 1000UL);
    }
    return std::nullopt;
}

// --- per-window state --------------------------------------------------------------------------

// Lives as a child of the window it looks after and re-applies what the window manager forgets
// each time the window is withdrawn.
class WindowKeeper final : public QObject
{
public:
    explicit WindowKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
    }

    static WindowKeeper *of(QWidget *window)
    {
        const auto children = window->findChildren<QObject *>(name(), Qt::FindDirectChildrenOnly);
        for (QObject *child : children)
            if (auto *keeper = dynamic_cast<WindowKeeper *>(child))
                return keeper;
        return new WindowKeeper(window);
    }

    bool skipTaskbar = false;
    bool centreWhenFramed = false;
    std::optional<QString> caption; // set once the window's title is ours to write
    std::optional<QPoint> hiddenAt;

    void applyCaption()
    {
        if (auto *connection = x11Connection(); connection && caption &&
                                                m_window->testAttribute(Qt::WA_WState_Created))
            titleX11(connection, m_window, *caption);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show: // sent just before the window is mapped
                if (auto *connection = x11Connection(); connection && skipTaskbar) {
                    skipTaskbarX11(connection, m_window, false);
                    // Some window managers (openbox) give a new window the focus only if it
                    // is on the taskbar; asking for it, which Qt does once the window is
                    // mapped, they take as the user's wish. Qt then hands the focus on to the
                    // control that had it when the window was hidden.
                    m_window->activateWindow();
                }
                applyCaption();
                break;
            case QEvent::WindowTitleChange:
                applyCaption();
                break;
            case QEvent::Move:
                // The window manager framed the window only after it was placed: place it
                // again, now that the frame is known.
                if (centreWhenFramed && m_window->frameGeometry() != m_window->geometry()) {
                    centreWhenFramed = false;
                    centreOnScreen(m_window);
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QString name() { return QStringLiteral("plorvik-window-keeper"); }

    QWidget *m_window;
};

} // namespace

void hideFromTaskbar(QWidget *window)
{
    WindowKeeper::of(window)->skipTaskbar = true;
    if (auto *connection = x11Connection(); connection && window->isVisible())
        skipTaskbarX11(connection, window, true);
}

void setStayOnTop(QWidget *window)
{
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void setCaption(QWidget *window, const QString &caption)
{
    auto *keeper = WindowKeeper::of(window);
    keeper->caption = caption;
    // Qt reads "[*]" as the modified-document marker; doubling it keeps it as text.
    QString escaped = caption;
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (window->windowTitle() == escaped)
        keeper->applyCaption();
    else
        window->setWindowTitle(escaped);
}

void centreOnScreen(QWidget *window)
{
    window->adjustSize();
    QMargins frame;
    if (window->isVisible()) {
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    } else if (auto *connection = x11Connection()) {
        // The window manager frames windows of one kind alike, so asking it (a wait on its
        // answer) is needed once per kind; a window whose frame turns out otherwise is placed
        // again when it is framed.
        static std::map<int, QMargins> framesByKind;
        const int kind = window->windowFlags().toInt();
        std::optional<QMargins> extents;
        bool known = false;
        if (const auto found = framesByKind.find(kind); found != framesByKind.end()) {
            extents = found->second;
            known = true;
        } else if ((extents = frameExtentsX11(connection, window))) {
            framesByKind.emplace(kind, *extents);
        }
        WindowKeeper::of(window)->centreWhenFramed = !extents || known;
        frame = extents.value_or(QMargins());
    }
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(frame);
    // Placed by its client area, which Qt positions the same way whether or not the window
    // manager has framed the window yet.
    const QPoint client(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                        area.y() + (area.height() - outer.height()) / 2 + frame.top());
    window->setGeometry(QRect(client, window->size()));
}

void hideWindow(QWidget *window)
{
    WindowKeeper::of(window)->hiddenAt = window->geometry().topLeft();
    window->hide();
}

void showWindow(QWidget *window)
{
    auto *keeper = WindowKeeper::of(window);
    if (keeper->hiddenAt) {
        window->setGeometry(QRect(*keeper->hiddenAt, window->size()));
        keeper->hiddenAt.reset();
    }
    window->show();
}

} // namespace platform
