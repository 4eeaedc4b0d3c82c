// SPDX-License-Identifier: MIT
#include "platform/x11/protocol.h"

#include <QRect>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {

// Talks to the X server over a connection handed in from outside: reads properties of windows and
// of the root, writes properties and titles, sends the window manager its requests and sorts
// incoming events into callbacks. The constructor fills one table of atoms, and both the protocol
// calls and the event filter look their atoms up there. Reads wait for the server's reply, which
// xcb allocates and XcbReply frees; writes and requests return at once, without word of success.
// What the window manager makes of a request shows later in the properties it sets, which the
// event filter reports and the read calls fetch.
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The root of the first screen the server lists, whichever screen the connection was opened for.
// The setup data belongs to the connection, so nothing is freed here.
xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Waits for the server's answer. A window that is gone, a property not set and one of another type
// all give an empty list, so callers cannot tell them from a list with nothing in it.
std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    // The length is counted in 32-bit units, so at most 1024 atoms are read. The null pointer
    // drops the error details: a failed request comes back as a null reply.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    // A property that is not set is still answered, with format 0 and no type, so a reply alone
    // proves nothing.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes and an atom takes four: 12 bytes make three atoms. The vector
    // copies them before the reply is freed.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

bool contains(const std::vector<xcb_atom_t> &atoms, xcb_atom_t atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// A request to the window manager, which it takes as a client message sent to the root window.
void sendToRoot(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                std::array<std::uint32_t, 5> data)
{
    // Zeroed first, so that fields not set below go out as zero.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    // Format 32 means five 32-bit values, the 20 bytes copied here.
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    // The event goes to the clients that selected these masks on the root. Only one client at a
    // time can hold the redirect mask there, and that is the window manager.
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// The first `count` 32-bit values of a property of this type (CARDINAL unless said).
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t *connection,
                                                    xcb_window_t window, xcb_atom_t property,
                                                    std::uint32_t count,
                                                    xcb_atom_t type = XCB_ATOM_CARDINAL)
{
    // The type goes along with the request: where the property has another type, the server
    // answers with an empty value, which the length check below turns into no answer.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr),
        &std::free);
    // Fewer values than asked for count as none: with count 4, a property of three values has 12
    // bytes, less than 16. A vector that is returned therefore has exactly `count` elements, and
    // callers index it without checking.
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < static_cast<int>(count * 4))
        return std::nullopt;
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + count);
}

} // namespace

Protocol::Protocol(xcb_connection_t *connection) : m_connection(connection)
{
    // The order must be that of the enum Atom, since names[i] fills m_atoms[i]:
    // "_NET_FRAME_EXTENTS" stands at index 6, as NetFrameExtents does. A new atom needs its entry
    // at the same place in both; a name left out at the end would leave a null pointer for
    // strlen().
    static constexpr std::array<const char *, AtomCount> names = {
        "_NET_WM_STATE",
        "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_NAME",
        "UTF8_STRING",
        "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_FRAME_EXTENTS",
        "_NET_SUPPORTED",
        "_NET_WORKAREA",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_STATE_ABOVE",
        "_MOTIF_WM_HINTS",
        "_NET_WM_STATE_BELOW",
        "_NET_WM_DESKTOP",
        "_NET_CURRENT_DESKTOP",
        "WM_STATE",
        "_NET_WM_CM_S0",
        "_NET_WM_STATE_MODAL",
        "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_ICON",
        "_NET_SUPPORTING_WM_CHECK",
    };
    // All asked at once, then all answers read: one round trip to the server.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    // The 0 has the server create an atom nobody has named yet, so the table also holds for a
    // window manager started later.
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        // An atom the server did not give stays XCB_ATOM_NONE, and construction goes on.
        m_atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

WindowId Protocol::root() const
{
    return rootOf(m_connection);
}

bool Protocol::supports(Atom feature) const
{
    // Fetches the whole list from the server at each call and waits for it. Where no list is set,
    // no feature is supported.
    return contains(atomList(m_connection, root(), m_atoms[NetSupported]), m_atoms[feature]);
}

bool Protocol::composited() const
{
    XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_atoms[NetWmCmS0]), nullptr),
        &std::free);
    // The selection's owner stands for the compositor; a failed request counts as no compositor.
    return reply && reply->owner != XCB_NONE;
}

// As EWMH's check window, which the root names, names it (in UTF-8).
QByteArray Protocol::windowManagerName() const
{
    // Two steps, each waiting for the server: the root's property holds the id of a window, and
    // that window carries the name.
    const auto check =
        cardinals(m_connection, root(), m_atoms[NetSupportingWmCheck], 1, XCB_ATOM_WINDOW);
    if (!check)
        return {};
    const WindowId window = check->front();
    // The id may be of a window that no longer exists; the request then fails and the name is
    // empty. The length of 256 counts units of four bytes, so a name is cut after 1024 bytes.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, m_atoms[NetWmName],
                                                m_atoms[Utf8String], 0, 256),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    // The length is passed because the value need not end in a nul; the bytes are copied, as the
    // reply is freed on return.
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<QMargins> Protocol::frameExtents(WindowId window) const
{
    const auto extents = cardinals(m_connection, window, m_atoms[NetFrameExtents], 4);
    if (!extents)
        return std::nullopt;
    const auto &e = *extents; // left, right, top, bottom
    // QMargins takes left, top, right, bottom, so the middle values change places: extents of 1,
    // 2, 24, 4 become QMargins(1, 24, 2, 4).
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

void Protocol::requestFrameExtents(WindowId window)
{
    // The message needs no data beyond the window. The answer, if one comes, is the property that
    // frameExtents() reads.
    sendToRoot(m_connection, window, m_atoms[NetRequestFrameExtents], {0, 0, 0, 0, 0});
    xcb_flush(m_connection);
}

// Before the window is mapped the state is a plain property, which Qt keeps when it adds its own
// states on mapping; once mapped, only the window manager may change it (setSkipTaskbar()).
void Protocol::skipTaskbarWhenMapped(WindowId window)
{
    // The property is replaced as a whole below, so the states already on the window are read
    // first and written back with the new ones.
    std::vector<xcb_atom_t> states = atomList(m_connection, window, m_atoms[NetWmState]);
    // Only what is missing is added, so a second call leaves no duplicates.
    for (xcb_atom_t wanted : {m_atoms[NetWmStateSkipTaskbar], m_atoms[NetWmStateSkipPager]})
        if (!contains(states, wanted))
            states.push_back(wanted);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_atoms[NetWmState],
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()),
                        states.data());
    xcb_flush(m_connection);
}

void Protocol::setSkipTaskbar(WindowId window, bool skip)
{
    // One message can carry two states, so the taskbar and the pager change together.
    changeStates(window, skip, m_atoms[NetWmStateSkipTaskbar], m_atoms[NetWmStateSkipPager]);
}

void Protocol::keepAbove(WindowId window)
{
    // XCB_ATOM_NONE says that there is no second state to change.
    changeStates(window, true, m_atoms[NetWmStateAbove], XCB_ATOM_NONE);
}

bool Protocol::statedModal(WindowId window) const
{
    // False, too, where the window has no state property or is gone.
    return contains(atomList(m_connection, window, m_atoms[NetWmState]), m_atoms[NetWmStateModal]);
}

bool Protocol::statedSkipTaskbar(WindowId window) const
{
    return contains(atomList(m_connection, window, m_atoms[NetWmState]),
                    m_atoms[NetWmStateSkipTaskbar]);
}

void Protocol::askModal(WindowId window)
{
    // Only a request: statedModal() answers true once the window manager has written the state
    // itself.
    changeStates(window, true, m_atoms[NetWmStateModal], XCB_ATOM_NONE);
}

void Protocol::changeStates(WindowId window, bool add, std::uint32_t first, std::uint32_t second)
{
    const std::uint32_t action = add ? 1 : 0; // add, remove
    constexpr std::uint32_t fromAnApplication = 1;
    // The order of the values is EWMH's. setSkipTaskbar(window, false), for one, sends 0, the
    // taskbar state, the pager state, 1, 0.
    sendToRoot(m_connection, window, m_atoms[NetWmState],
               {action, first, second, fromAnApplication, 0});
    xcb_flush(m_connection);
}

// A client maps its minimised window to have it back (ICCCM 4.1.4); the window manager then puts
// it where it stood.
void Protocol::map(WindowId window)
{
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
}

// Minimised where ICCCM's state is Iconic; out of sight where kept below, or on another workspace
// than the one shown: a window on every workspace (0xFFFFFFFF), or where the window manager
// keeps no workspaces, is on the one shown.
Sight Protocol::sightOf(WindowId window) const
{
    constexpr std::uint32_t iconic = 3;
    // WM_STATE is both the property's name and its type, so the default CARDINAL would not match.
    // This test comes first: a minimised window on another workspace is Minimised, not OutOfSight.
    if (const auto state = cardinals(m_connection, window, m_atoms[WmState], 1, m_atoms[WmState]);
        state && state->front() == iconic)
        return Sight::Minimised;
    if (contains(atomList(m_connection, window, m_atoms[NetWmState]), m_atoms[NetWmStateBelow]))
        return Sight::OutOfSight;
    const auto desktop = cardinals(m_connection, window, m_atoms[NetWmDesktop], 1);
    const auto shown = cardinals(m_connection, root(), m_atoms[NetCurrentDesktop], 1);
    // Workspace 2 while 0 is shown gives OutOfSight. If either value is missing the window counts
    // as in sight, and so does a window that no longer exists.
    if (desktop && shown && desktop->front() != 0xFFFFFFFFU && desktop->front() != shown->front())
        return Sight::OutOfSight;
    return Sight::InSight;
}

// Both titles: _NET_WM_NAME, which EWMH window managers show, and WM_NAME, which window managers
// and tools older than EWMH read, typed UTF8_STRING as well, so that no character is lost to the
// locale's encoding.
void Protocol::setTitle(WindowId window, const QByteArray &utf8)
{
    // An empty title is written as a property of length 0, not deleted, so the window still has a
    // title of its own.
    for (xcb_atom_t property : {m_atoms[NetWmName], xcb_atom_t{XCB_ATOM_WM_NAME}})
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property,
                            m_atoms[Utf8String], 8, static_cast<std::uint32_t>(utf8.size()),
                            utf8.constData());
    xcb_flush(m_connection);
}

void Protocol::setWindowType(WindowId window, bool dialog)
{
    const xcb_atom_t type = m_atoms[dialog ? NetWmWindowTypeDialog : NetWmWindowTypeNormal];
    // Replaces the whole list of types, so that none set before remains as an alternative.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_atoms[NetWmWindowType],
                        XCB_ATOM_ATOM, 32, 1, &type);
    xcb_flush(m_connection);
}

void Protocol::dropIcon(WindowId window)
{
    xcb_delete_property(m_connection, window, m_atoms[NetWmIcon]);
    xcb_flush(m_connection);
}

std::optional<QPoint> Protocol::positionOf(WindowId window) const
{
    // Translates the window's own origin to the root's coordinates. This holds as well when the
    // window manager has put the window inside a frame, where its position relative to its parent
    // would be only the offset in that frame.
    XcbReply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

void Protocol::moveTo(WindowId window, QPoint native)
{
    // The request takes unsigned words, which the server reads as signed: -10 goes out as
    // 0xFFFFFFF6 and arrives as -10. The values must follow the order of the mask's bits, x before
    // y.
    const std::array<std::uint32_t, 2> place = {static_cast<std::uint32_t>(native.x()),
                                                static_cast<std::uint32_t>(native.y())};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         place.data());
    xcb_flush(m_connection);
}

std::vector<NativeMonitor> Protocol::monitors() const
{
    std::vector<NativeMonitor> found;
    // The 1 asks for active monitors only.
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(m_connection, xcb_randr_get_monitors(m_connection, root(), 1),
                                     nullptr),
        &std::free);
    if (!reply)
        return found;
    // The work area of the current desktop, if the window manager names one.
    std::optional<QRect> area;
    if (const auto a = cardinals(m_connection, root(), m_atoms[NetWorkarea], 4))
        area = QRect(int((*a)[0]), int((*a)[1]), int((*a)[2]), int((*a)[3]));
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const QRect geometry(it.data->x, it.data->y, it.data->width, it.data->height);
        // The work area spans all monitors, so each gets its own part: an area of 3840x1050 at (0,
        // 30) leaves a 1920x1080 monitor at (1920, 0) the 1920x1050 at (1920, 30).
        const QRect available = area ? geometry.intersected(*area) : geometry;
        // A monitor wholly outside the work area would have nothing available; its full geometry
        // is used instead.
        const NativeMonitor monitor{geometry, available.isEmpty() ? geometry : available};
        // The primary goes to the front and the others keep the server's order. If none is marked
        // primary, the first is simply the one the server listed first.
        if (it.data->primary)
            found.insert(found.begin(), monitor);
        else
            found.push_back(monitor);
    }
    return found;
}

// A normal window, or a dialog, with the decorations and functions of Qt's usual title bar in
// Motif's terms, of the given class, kept on top and of a fixed size where the hints say so.
WindowId Protocol::createStandIn(const StandInHints &hints)
{
    // X refuses a window with a width or height of 0, and the request has 16 bits for each: 0
    // becomes 1, and 40000 becomes 32767.
    const auto native = [](int length) {
        return static_cast<std::uint16_t>(std::clamp(length, 1, 0x7fff));
    };
    const std::uint16_t width = native(hints.size.width());
    const std::uint16_t height = native(hints.size.height());
    // The id is made on this side, so the properties below can name the window without waiting for
    // the server.
    const xcb_window_t id = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, root(), 0, 0, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atoms = [this, id](xcb_atom_t property, std::vector<xcb_atom_t> values) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    };
    atoms(m_atoms[NetWmWindowType],
          {m_atoms[hints.dialog ? NetWmWindowTypeDialog : NetWmWindowTypeNormal]});
    // Written straight to the property, as the window is not mapped; keepAbove() asks the window
    // manager instead.
    if (hints.onTop)
        atoms(m_atoms[NetWmState], {m_atoms[NetWmStateAbove]});
    // Motif's hints: functions and decorations given; resize, move, minimize, maximize and
    // close; border, resize handles, title, menu, minimize and maximize buttons.
    const std::array<std::uint32_t, 5> motif = {1 | 2, 0x3e, 0x7e, 0, 0};
    // The Motif hints' property is typed by its own atom, hence the same atom twice.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_atoms[MotifWmHints],
                        m_atoms[MotifWmHints], 32, static_cast<std::uint32_t>(motif.size()),
                        motif.data());
    // The length comes from the array's size because the value has a nul between its two parts,
    // where a C string would end.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(hints.wmClass.size()),
                        hints.wmClass.constData());
    if (hints.fixedSize) {
        // WM_SIZE_HINTS: flags, four unused, the least size, the largest, and the rest unset.
        constexpr std::uint32_t minimumAndMaximum = 16 | 32;
        // The least and the largest size are made equal, which fixes the size: for 400x300,
        // elements 5 and 7 hold 400, and 6 and 8 hold 300.
        std::array<std::uint32_t, 18> sizeHints{};
        sizeHints[0] = minimumAndMaximum;
        sizeHints[5] = sizeHints[7] = width;
        sizeHints[6] = sizeHints[8] = height;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32,
                            static_cast<std::uint32_t>(sizeHints.size()), sizeHints.data());
    }
    // The caller owns the window and ends it with destroy(). Nothing is flushed here: the requests
    // may wait in xcb's buffer until a later call flushes, as requestFrameExtents() does.
    return id;
}

void Protocol::destroy(WindowId window)
{
    xcb_destroy_window(m_connection, window);
    xcb_flush(m_connection);
}

// Keeps a reference, so the Protocol must outlive the watcher.
PropertyWatcher::PropertyWatcher(const Protocol &protocol) : m_protocol(protocol)
{}

// Returns false on every path, so Qt still handles each event itself. A callback that is not set
// is skipped.
bool PropertyWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by a client; masked off, a sent event and the server's own
    // are treated alike.
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        if (mapped)
            mapped(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
        return false;
    }
    // sent, not the X server's: the window manager's word on a window it moved
    if (event->response_type == (XCB_CONFIGURE_NOTIFY | 0x80)) {
        if (movedByWindowManager)
            movedByWindowManager(
                reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window);
        return false;
    }
    // A configure event from the server itself, without the sent bit, also ends here unreported.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    using A = Protocol::Atom;
    const auto &atoms = m_protocol.atoms();
    if (property->window == m_protocol.root()) {
        // The workspace shown bears on every window, so the callback gets 0 in place of an id.
        if (property->atom == atoms[A::NetCurrentDesktop] && sightChanged)
            sightChanged(0);
        else if (property->atom == atoms[A::NetWorkarea] && workAreaChanged)
            workAreaChanged();
        // The root's other properties stop here, so the root is never reported as a window below.
        return false;
    }
    // The event is not asked whether the property was set or deleted, so frameExtents() may have
    // nothing to answer afterwards. The three properties in the next branch, with the root's
    // current workspace above, are those sightOf() reads; one it came to read besides would need a
    // test here as well.
    if (property->atom == atoms[A::NetFrameExtents] && frameDeclared)
        frameDeclared(property->window);
    else if ((property->atom == atoms[A::NetWmState] || property->atom == atoms[A::NetWmDesktop] ||
              property->atom == atoms[A::WmState]) &&
             sightChanged)
        sightChanged(property->window);
    return false;
}

} // namespace platform::x11
