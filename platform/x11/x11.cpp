// SPDX-License-Identifier: MIT
#include "platform/x11/x11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::x11 {

namespace {

// Owns a reply that xcb allocated with malloc and hands to its caller: std::free has to release
// it, not delete. An empty pointer means the request failed or the connection broke, so each use
// tests it first.
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Null unless Qt itself runs on its xcb plugin, which is what turns the public functions below
// into no-ops elsewhere. The connection belongs to Qt and must not be closed here. The application
// object has to exist by the time of the call.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Indexes both the name table and the cache in atoms(), so a new entry needs its name at the same
// position there, and AtomCount has to stay last.
enum Atom {
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmName,
    Utf8String,
    NetRequestFrameExtents,
    NetFrameExtents,
    NetSupported,
    NetWorkarea,
    AtomCount
};

// The server numbers atoms for its own lifetime, so they are asked for once and kept. The cache is
// filled from the first connection passed in; later calls ignore the argument.
const std::array<xcb_atom_t, AtomCount> &atoms(xcb_connection_t *connection)
{
    static std::array<xcb_atom_t, AtomCount> cache{};
    static bool loaded = false;
    if (loaded)
        return cache;
    // In the order of the enum. An enum entry without a name would leave a null pointer at the
    // end, which strlen() below would read.
    static constexpr std::array<const char *, AtomCount> names = {
        "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_NAME",
        "UTF8_STRING",   "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",       "_NET_SUPPORTED",
        "_NET_WORKAREA",
    };
    // All requests go out before the first reply is awaited, so the nine names cost about one
    // round trip instead of nine.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        // A failed reply leaves XCB_ATOM_NONE in the slot, and it stays so, since the table is not
        // loaded again.
        cache[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    loaded = true;
    return cache;
}

// The root of the first screen the server lists. The setup data was received on connecting, so
// this costs no round trip.
xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Reads a property holding a list of atoms, waiting for the server's reply. A property that is
// missing, or of another type or format, gives an empty list, just as an empty one does.
std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    // The length is counted in 32-bit units: at most 1024 atoms are read, and a longer list is cut
    // there.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes and an atom takes four: 12 bytes make a list of three.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// Sends a request about the window in the form EWMH prescribes: a client message addressed to the
// root, with the window it concerns inside the event. The substructure masks deliver it to the
// window manager, which selects those events on the root. It is only queued here; the caller has
// to flush.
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
void skipTaskbarX11(xcb_connection_t *connection, xcb_window_t id, bool mapped)
{
    const auto &atom = atoms(connection);
    if (mapped) {
        // The leading 1 means add, then come the two states to change at once, and the second 1
        // names a normal application as the source.
        sendToRoot(connection, id, atom[NetWmState],
                   {1, atom[NetWmStateSkipTaskbar], atom[NetWmStateSkipPager], 1, 0});
    } else {
        // The property is replaced as a whole, so the states already there are read first and
        // kept. Only missing ones are appended: a list that already holds the taskbar state gains
        // just the pager one, and a repeated call adds nothing.
        std::vector<xcb_atom_t> states = atomList(connection, id, atom[NetWmState]);
        for (xcb_atom_t wanted : {atom[NetWmStateSkipTaskbar], atom[NetWmStateSkipPager]})
            if (std::find(states.begin(), states.end(), wanted) == states.end())
                states.push_back(wanted);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom[NetWmState], XCB_ATOM_ATOM,
                            32, static_cast<std::uint32_t>(states.size()), states.data());
    }
    // Qt's event loop may not write to the connection for a while; without the flush the request
    // could sit in xcb's buffer.
    xcb_flush(connection);
}

// Asks again, behind Qt's back, for the client area at the place Qt last asked for: Qt skips a
// request for the place it believes the window holds already.
void moveAgainX11(xcb_connection_t *connection, xcb_window_t id, QPoint native)
{
    // xcb takes the values as unsigned words, and the server reads the low 16 bits as signed. A
    // place left of or above the origin therefore survives the cast: -5 becomes 4294967291 and is
    // read as -5 again.
    const std::array<std::uint32_t, 2> place = {static_cast<std::uint32_t>(native.x()),
                                                static_cast<std::uint32_t>(native.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place.data());
    xcb_flush(connection);
}

// Writes the caption both as _NET_WM_NAME, which EWMH window managers prefer, and as the older
// WM_NAME. An empty caption sets both to empty values rather than deleting them.
void titleX11(xcb_connection_t *connection, xcb_window_t id, const QString &caption)
{
    const auto &atom = atoms(connection);
    const QByteArray utf8 = caption.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom[NetWmName], atom[Utf8String], 8,
                        static_cast<std::uint32_t>(utf8.size()), utf8.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, atom[Utf8String],
                        8, static_cast<std::uint32_t>(utf8.size()), utf8.constData());
    xcb_flush(connection);
}

// The frame the window manager has put, or will put, around the window.
std::optional<QMargins> readFrameExtents(xcb_connection_t *connection, xcb_window_t id)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id,
                                                atoms(connection)[NetFrameExtents],
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Four 32-bit values make 16 bytes. A window without the property gives a reply of format 0,
    // which ends here as "not declared", as opposed to a declared frame of zero width.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // The property's order differs from that of QMargins, which takes left, top, right, bottom:
    // values 1, 2, 24, 4 become QMargins(1, 24, 2, 4).
    const auto *e = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

bool declaresFramesX11(xcb_connection_t *connection)
{
    const auto &atom = atoms(connection);
    const std::vector<xcb_atom_t> supported =
        atomList(connection, rootOf(connection), atom[NetSupported]);
    return std::find(supported.begin(), supported.end(), atom[NetFrameExtents]) != supported.end();
}

// Asks the window manager how wide its frame around this not yet mapped window will be;
// nothing if it does not say in time. A window manager that once left the question
// unanswered is not asked again.
std::optional<QMargins> frameExtentsX11(xcb_connection_t *connection, xcb_window_t id)
{
    // Shared by all windows for the life of the program: one timeout spares every later window the
    // wait, even if another window manager takes over.
    static bool unanswered = false;
    const auto &atom = atoms(connection);
    const std::vector<xcb_atom_t> supported =
        atomList(connection, rootOf(connection), atom[NetSupported]);
    if (unanswered || std::find(supported.begin(), supported.end(), atom[NetRequestFrameExtents]) ==
                          supported.end())
        return std::nullopt;
    // The window is named in the event itself, so the five data words stay zero. The answer comes
    // back as a property on that window, which the loop below polls.
    sendToRoot(connection, id, atom[NetRequestFrameExtents], {0, 0, 0, 0, 0});
    xcb_flush(connection);
    QElapsedTimer waited;
    waited.start();
    // The window manager usually answers within a fraction of a millisecond: ask again soon,
    // then less and less often.
    unsigned long pause = 50;
    // The pauses run 50, 100, 200, 400, 800 and then 1000 microseconds, until 250 milliseconds
    // have passed. The calling thread is blocked meanwhile and handles no events.
    while (waited.elapsed() < 250) {
        if (auto extents = readFrameExtents(connection, id))
            return extents;
        QThread::usleep(pause);
        pause = std::min(pause * 2, 1000UL);
    }
    unanswered = true;
    return std::nullopt;
}

// Not every window manager answers the request for frame extents before mapping (kwin does not
// offer it, fluxbox offers it and stays silent), and some frame a window only after mapping it
// without moving it; they announce the frame by setting _NET_FRAME_EXTENTS on the window.
class FrameWatcher final : public QAbstractNativeEventFilter
{
public:
    FrameWatcher(xcb_atom_t frameExtents, std::function<void(WId)> changed)
        : m_frameExtents(frameExtents), m_changed(std::move(changed))
    {}

    // Sees the native events ahead of Qt and only listens: returning false in every case lets Qt
    // handle them as usual.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client with SendEvent; it is masked off so that
        // these are recognised too.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (property->atom == m_frameExtents)
            m_changed(static_cast<WId>(property->window));
        return false;
    }

private:
    xcb_atom_t m_frameExtents;
    std::function<void(WId)> m_changed;
};

// The work area of the current desktop, if the window manager names one.
std::optional<QRect> workAreaX11(xcb_connection_t *connection)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, rootOf(connection),
                                                atoms(connection)[NetWorkarea], XCB_ATOM_CARDINAL,
                                                0, 4),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto *a = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // The values are x, y, width and height.
    return QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
}

std::vector<Monitor> monitorsX11(xcb_connection_t *connection)
{
    std::vector<Monitor> found;
    // The last argument, 1, asks for active monitors only.
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(
            connection, xcb_randr_get_monitors(connection, rootOf(connection), 1), nullptr),
        &std::free);
    if (!reply)
        return found;
    const auto area = workAreaX11(connection);
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const QRect geometry(it.data->x, it.data->y, it.data->width, it.data->height);
        // Without a work area the whole monitor counts as available. With one, a monitor at 1920,0
        // of 1920x1080 and a work area at 0,40 of 3840x1040 leave 1920,40 of 1920x1040.
        const QRect available = area ? geometry.intersected(*area) : geometry;
        // A monitor the work area does not touch would end up with no room at all, so it falls
        // back to its full geometry.
        const Monitor monitor{geometry, available.isEmpty() ? geometry : available};
        if (it.data->primary)
            found.insert(found.begin(), monitor);
        else
            found.push_back(monitor);
    }
    return found;
}

// WId is as wide as a pointer, while X11 ids have 32 bits, so the cast loses nothing for a window
// of the xcb plugin.
xcb_window_t idOf(WId window)
{
    return static_cast<xcb_window_t>(window);
}

} // namespace

bool available()
{
    return x11Connection() != nullptr;
}

void setSkipTaskbar(WId window, bool mapped)
{
    if (auto *connection = x11Connection())
        skipTaskbarX11(connection, idOf(window), mapped);
}

void setTitle(WId window, const QString &caption)
{
    if (auto *connection = x11Connection())
        titleX11(connection, idOf(window), caption);
}

void moveTo(WId window, QPoint native)
{
    if (auto *connection = x11Connection())
        moveAgainX11(connection, idOf(window), native);
}

// Reads what is declared at this moment and does not ask the window manager for it, unlike
// askFrameExtents().
std::optional<QMargins> frameExtents(WId window)
{
    auto *connection = x11Connection();
    return connection ? readFrameExtents(connection, idOf(window)) : std::nullopt;
}

// May block the caller for about a quarter of a second, though only until the first time the
// question goes unanswered.
std::optional<QMargins> askFrameExtents(WId window)
{
    auto *connection = x11Connection();
    return connection ? frameExtentsX11(connection, idOf(window)) : std::nullopt;
}

std::vector<Monitor> monitors()
{
    auto *connection = x11Connection();
    return connection ? monitorsX11(connection) : std::vector<Monitor>();
}

bool declaresFrames()
{
    auto *connection = x11Connection();
    return connection && declaresFramesX11(connection);
}

// Only the first call made with a connection takes effect: later ones are dropped along with their
// callback. A call made without a connection leaves the place free for a later one. The callback
// must not be empty, since it is called unchecked, and what it captures has to outlive the event
// loop.
void onFrameExtentsChanged(std::function<void(WId)> changed)
{
    // one for the life of the program
    static FrameWatcher *watcher = nullptr;
    auto *connection = x11Connection();
    if (watcher || !connection)
        return;
    watcher = new FrameWatcher(atoms(connection)[NetFrameExtents], std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(watcher);
}

} // namespace platform::x11
