// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::x11 {

namespace {

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_window_t idOf(QWidget *window)
{
    return static_cast<xcb_window_t>(window->winId());
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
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

// The first `count` 32-bit values of a property of this type (CARDINAL unless said).
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t *connection,
                                                    xcb_window_t window, xcb_atom_t property,
                                                    std::uint32_t count,
                                                    xcb_atom_t type = XCB_ATOM_CARDINAL)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr),
        &std::free);
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < static_cast<int>(count * 4))
        return std::nullopt;
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + count);
}

std::optional<QMargins> declaredFrameOf(xcb_connection_t *connection, xcb_window_t window,
                                        xcb_atom_t frameExtents)
{
    const auto extents = cardinals(connection, window, frameExtents, 4);
    if (!extents)
        return std::nullopt;
    const auto &e = *extents; // left, right, top, bottom
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

int kindOf(const QWidget *window)
{
    return window->windowFlags().toInt();
}

// The frame as Qt measures it: the frame window's edges around the client area.
QMargins measuredFrameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace

// What the window manager says of plorvik's windows by their properties. Not every window
// manager answers the request for frame extents before mapping (kwin does not offer it, fluxbox
// offers it and stays silent), and some frame a window only after mapping it without moving it;
// they announce the frame by setting _NET_FRAME_EXTENTS on the window. A window's state and
// workspace, and the workspace shown, tell whether a window is out of sight; the root's work
// area, what room it leaves beside the panels.
class PropertyWatcher final : public QAbstractNativeEventFilter
{
public:
    PropertyWatcher(const std::array<std::uint32_t, X11WindowSystem::AtomCount> &atoms,
                    xcb_window_t root)
        : m_atoms(atoms), m_root(root)
    {}

    std::function<void(QWidget *)> declared;
    std::function<void()> sightChanged;
    std::function<void()> workAreaChanged;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        using A = X11WindowSystem::Atom;
        if (property->window == m_root) {
            if (property->atom == m_atoms[A::NetCurrentDesktop] && sightChanged)
                sightChanged();
            else if (property->atom == m_atoms[A::NetWorkarea] && workAreaChanged)
                workAreaChanged();
            return false;
        }
        QWidget *window = QWidget::find(static_cast<WId>(property->window));
        if (!window)
            return false;
        if (property->atom == m_atoms[A::NetFrameExtents] && declared)
            declared(window);
        else if ((property->atom == m_atoms[A::NetWmState] ||
                  property->atom == m_atoms[A::NetWmDesktop] ||
                  property->atom == m_atoms[A::WmState]) &&
                 sightChanged)
            sightChanged();
        return false;
    }

private:
    const std::array<std::uint32_t, X11WindowSystem::AtomCount> &m_atoms;
    xcb_window_t m_root;
};

// A window manager that declares no frames (i3) moves a window into its frame, which Qt then
// measures: that it has framed the window shows only there. i3 first holds a new window aside,
// just off the screen's corner, where Qt measures it wrongly: the window counts as framed once it
// stands on its screen.
class UndeclaredFrames final : public QObject
{
public:
    std::function<void(QWidget *)> framed;

    void watch(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            const QScreen *screen = window->screen();
            if (window->frameGeometry() != window->geometry() && screen &&
                screen->geometry().contains(window->frameGeometry()) && framed)
                framed(window);
        }
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::connect()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(x11->connection()));
}

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection) : m_connection(connection)
{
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
    };
    // All asked at once, then all answers read: one round trip to the server.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        m_atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    m_watcher = std::make_unique<PropertyWatcher>(m_atoms, rootOf(connection));
    m_watcher->declared = [this](QWidget *window) {
        if (const auto frame =
                declaredFrameOf(m_connection, idOf(window), m_atoms[NetFrameExtents]))
            remember(window, *frame);
        if (m_framed)
            m_framed(window);
    };
    m_undeclared = std::make_unique<UndeclaredFrames>();
    m_undeclared->framed = [this](QWidget *window) {
        if (m_framed)
            m_framed(window);
    };
    QCoreApplication::instance()->installNativeEventFilter(m_watcher.get());
}

X11WindowSystem::~X11WindowSystem()
{
    if (auto *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(m_watcher.get());
        dropStandIn();
    }
}

// Before the window is mapped the state is a plain property, which Qt keeps when it adds its own
// states on mapping; once mapped, only the window manager may change it (setListed()).
void X11WindowSystem::showOffTaskbar(QWidget *window)
{
    const xcb_window_t id = idOf(window);
    std::vector<xcb_atom_t> states = atomList(m_connection, id, m_atoms[NetWmState]);
    for (xcb_atom_t wanted : {m_atoms[NetWmStateSkipTaskbar], m_atoms[NetWmStateSkipPager]})
        if (!contains(states, wanted))
            states.push_back(wanted);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_atoms[NetWmState], XCB_ATOM_ATOM,
                        32, static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(m_connection);
    // Some window managers (openbox) give a new window the focus only if it is on the taskbar;
    // asking for it, which Qt does once the window is mapped, they take as the user's wish. Qt
    // then hands the focus on to the control that had it when the window was hidden.
    window->activateWindow();
}

// A client maps its minimised window to have it back (ICCCM 4.1.4); the window manager then puts
// it where it stood.
void X11WindowSystem::restore(QWidget *window)
{
    xcb_map_window(m_connection, idOf(window));
    xcb_flush(m_connection);
}

void X11WindowSystem::setListed(QWidget *window, bool listed)
{
    const std::uint32_t action = listed ? 0 : 1; // remove, add the states that skip them
    constexpr std::uint32_t fromAnApplication = 1;
    sendToRoot(m_connection, idOf(window), m_atoms[NetWmState],
               {action, m_atoms[NetWmStateSkipTaskbar], m_atoms[NetWmStateSkipPager],
                fromAnApplication, 0});
    xcb_flush(m_connection);
}

// Minimised where ICCCM's state is Iconic; out of sight where kept below, or on another workspace
// than the one shown: a window on every workspace (0xFFFFFFFF), or where the window manager
// keeps no workspaces, is on the one shown.
Sight X11WindowSystem::sightOf(QWidget *window)
{
    const xcb_window_t id = idOf(window);
    constexpr std::uint32_t iconic = 3;
    if (const auto state = cardinals(m_connection, id, m_atoms[WmState], 1, m_atoms[WmState]);
        state && state->front() == iconic)
        return Sight::Minimised;
    if (contains(atomList(m_connection, id, m_atoms[NetWmState]), m_atoms[NetWmStateBelow]))
        return Sight::OutOfSight;
    const auto desktop = cardinals(m_connection, id, m_atoms[NetWmDesktop], 1);
    const auto shown = cardinals(m_connection, rootOf(m_connection), m_atoms[NetCurrentDesktop], 1);
    if (desktop && shown && desktop->front() != 0xFFFFFFFFU && desktop->front() != shown->front())
        return Sight::OutOfSight;
    return Sight::InSight;
}

void X11WindowSystem::onSightChanged(std::function<void()> changed)
{
    m_watcher->sightChanged = std::move(changed);
}

void X11WindowSystem::onWorkAreaChanged(std::function<void()> changed)
{
    m_watcher->workAreaChanged = std::move(changed);
}

// Qt would write its own composition of the title, which may add to the caption or fill in an
// empty one. Written here, both titles hold the caption exactly: _NET_WM_NAME, which EWMH window
// managers show, and WM_NAME, which window managers and tools older than EWMH read, typed
// UTF8_STRING as well, so that no character of the caption is lost to the locale's encoding.
void X11WindowSystem::writeTitle(QWidget *window, const QString &title)
{
    const xcb_window_t id = idOf(window);
    const QByteArray utf8 = title.toUtf8();
    for (xcb_atom_t property : {m_atoms[NetWmName], xcb_atom_t{XCB_ATOM_WM_NAME}})
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, property, m_atoms[Utf8String],
                            8, static_cast<std::uint32_t>(utf8.size()), utf8.constData());
    xcb_flush(m_connection);
}

// A window manager that declares no frames (i3) puts the frame of a window being mapped where
// the window asks its client area to be: down and right of the place by the frame, each time. A
// window already mapped it moves as asked. Asked behind Qt's back, so that Qt's idea of where the
// window stands does not stop the request.
void X11WindowSystem::placeOnceMapped(QWidget *window, QPoint client)
{
    if (!framesUndeclared())
        return;
    const QPoint native = client * window->devicePixelRatio();
    const std::array<std::uint32_t, 2> place = {static_cast<std::uint32_t>(native.x()),
                                                static_cast<std::uint32_t>(native.y())};
    xcb_configure_window(m_connection, idOf(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         place.data());
    xcb_flush(m_connection);
}

// As the window manager declares it, or where it declares none (i3), as Qt measures it once it
// has framed the window. What a window manager declares is what the user sees: Qt measures the
// frame's outer window, which takes in invisible borders for resizing (metacity) and leaves a
// border of the frame's own out of place (fluxbox).
std::optional<QMargins> X11WindowSystem::frameOf(QWidget *window)
{
    if (const auto declared = declaredFrameOf(m_connection, idOf(window), m_atoms[NetFrameExtents]))
        return declared;
    if (const QMargins measured = measuredFrameOf(window); !measured.isNull() && framesUndeclared())
        return measured;
    return std::nullopt;
}

void X11WindowSystem::onFramed(std::function<void(QWidget *)> framed)
{
    m_framed = std::move(framed);
}

// Whether the window manager offers this part of EWMH, as it lists them on the root window now:
// a window manager started after plorvik may offer other parts than the one before it.
bool X11WindowSystem::supports(Atom feature) const
{
    return contains(atomList(m_connection, rootOf(m_connection), m_atoms[NetSupported]),
                    m_atoms[feature]);
}

// What a window manager frames a window by: its type, its state (some draw windows kept on top
// otherwise), its class (which rules name windows by), the decorations and functions it asks
// for in Motif's terms and whether it can be resized. The stand-in carries these as Qt writes
// them for a window with Qt's usual title bar and buttons; a window of any other kind is asked
// about when it is placed.
// The hints are copied from what the xcb plugin of Qt 6.4 and Qt 6.8 writes (Debian 12 and 13).
// They hold for as long as the stand-in is asked in the window's place, but must be compared with
// the plugin of each Qt a supported release brings: the answerAhead test fails under a window
// manager that frames the stand-in otherwise than the window.
std::uint32_t X11WindowSystem::makeStandIn(QWidget *window)
{
    constexpr Qt::WindowFlags usual = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                      Qt::WindowFullscreenButtonHint;
    if (!window->isWindow() || (window->windowFlags() & ~Qt::WindowStaysOnTopHint) != usual)
        return 0;
    const qreal ratio = window->devicePixelRatioF();
    const auto native = [ratio](int length) {
        return static_cast<std::uint16_t>(std::clamp(qRound(length * ratio), 1, 0x7fff));
    };
    const std::uint16_t width = native(window->width());
    const std::uint16_t height = native(window->height());
    const xcb_window_t id = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, rootOf(m_connection), 0, 0, width,
                      height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atoms = [this, id](xcb_atom_t property, std::vector<xcb_atom_t> values) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(values.size()), values.data());
    };
    atoms(m_atoms[NetWmWindowType], {m_atoms[NetWmWindowTypeNormal]});
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        atoms(m_atoms[NetWmState], {m_atoms[NetWmStateAbove]});
    // Motif's hints: functions and decorations given; resize, move, minimize, maximize and
    // close; border, resize handles, title, menu, minimize and maximize buttons.
    const std::array<std::uint32_t, 5> motif = {1 | 2, 0x3e, 0x7e, 0, 0};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_atoms[MotifWmHints],
                        m_atoms[MotifWmHints], 32, static_cast<std::uint32_t>(motif.size()),
                        motif.data());
    // The instance and class Qt names its windows by: the name the program was started by, and
    // the application's name.
    QByteArray wmClass =
        qEnvironmentVariableIsSet("RESOURCE_NAME")
            ? qgetenv("RESOURCE_NAME")
            : QCoreApplication::arguments().value(0).section(u'/', -1).toLocal8Bit();
    wmClass += '\0' + QCoreApplication::applicationName().toLocal8Bit() + '\0';
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(wmClass.size()), wmClass.constData());
    if (window->minimumSize() == window->maximumSize()) {
        // WM_SIZE_HINTS: flags, four unused, the least size, the largest, and the rest unset.
        constexpr std::uint32_t minimumAndMaximum = 16 | 32;
        std::array<std::uint32_t, 18> hints{};
        hints[0] = minimumAndMaximum;
        hints[5] = hints[7] = width;
        hints[6] = hints[8] = height;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, static_cast<std::uint32_t>(hints.size()),
                            hints.data());
    }
    return id;
}

void X11WindowSystem::dropStandIn()
{
    if (m_standIn != 0) {
        xcb_destroy_window(m_connection, m_standIn);
        xcb_flush(m_connection);
    }
    m_standIn = 0;
    m_standInFor.clear();
}

void X11WindowSystem::remember(QWidget *window, QMargins frame)
{
    m_framesByKind[kindOf(window)] = frame;
}

// Asking waits on the window manager's answer: it is needed once for each kind of window.
std::optional<QMargins> X11WindowSystem::frameWhenMapped(QWidget *window)
{
    if (framesUndeclared())
        m_undeclared->watch(window);
    if (const auto found = m_framesByKind.find(kindOf(window)); found != m_framesByKind.end())
        return found->second;
    const auto asked = askFrame(window);
    if (asked)
        remember(window, *asked);
    return asked;
}

void X11WindowSystem::expectShown(QWidget *window)
{
    if (m_framesByKind.contains(kindOf(window)))
        return;
    dropStandIn();
    if (m_frameRequestUnanswered || !supports(NetRequestFrameExtents))
        return;
    m_standIn = makeStandIn(window);
    if (m_standIn == 0)
        return;
    m_standInFor = window;
    requestFrame(m_standIn);
}

void X11WindowSystem::requestFrame(std::uint32_t window)
{
    m_frameRequestedSince.start();
    sendToRoot(m_connection, window, m_atoms[NetRequestFrameExtents], {0, 0, 0, 0, 0});
    xcb_flush(m_connection);
}

// Asked ahead for the window (expectShown()), only what is left of the wait for the answer.
std::optional<QMargins> X11WindowSystem::askFrame(QWidget *window)
{
    if (m_standIn != 0 && m_standInFor == window) {
        const auto frame = awaitFrame(m_standIn);
        dropStandIn();
        return frame;
    }
    dropStandIn();
    // Asked only where the window manager takes the question (one look at what it offers).
    if (m_frameRequestUnanswered || !supports(NetRequestFrameExtents))
        return std::nullopt;
    requestFrame(idOf(window));
    return awaitFrame(idOf(window));
}

// The window manager usually answers within a fraction of a millisecond: look again soon, then
// less and less often, until a quarter of a second after the question. Asked long before (the
// window took longer than that to build), the answer is looked for all the same.
std::optional<QMargins> X11WindowSystem::awaitFrame(std::uint32_t window)
{
    for (unsigned long pause = 50;; pause = std::min(pause * 2, 1000UL)) {
        if (auto extents = declaredFrameOf(m_connection, window, m_atoms[NetFrameExtents]))
            return extents;
        if (m_frameRequestedSince.elapsed() >= 250)
            break;
        QThread::usleep(pause);
    }
    m_frameRequestUnanswered = true;
    return std::nullopt;
}

bool X11WindowSystem::framesUndeclared() const
{
    return !supports(NetFrameExtents);
}

std::vector<NativeMonitor> X11WindowSystem::monitors()
{
    std::vector<NativeMonitor> found;
    XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(
            m_connection, xcb_randr_get_monitors(m_connection, rootOf(m_connection), 1), nullptr),
        &std::free);
    if (!reply)
        return found;
    // The work area of the current desktop, if the window manager names one.
    std::optional<QRect> area;
    if (const auto a = cardinals(m_connection, rootOf(m_connection), m_atoms[NetWorkarea], 4))
        area = QRect(int((*a)[0]), int((*a)[1]), int((*a)[2]), int((*a)[3]));
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const QRect geometry(it.data->x, it.data->y, it.data->width, it.data->height);
        const QRect available = area ? geometry.intersected(*area) : geometry;
        const NativeMonitor monitor{geometry, available.isEmpty() ? geometry : available};
        if (it.data->primary)
            found.insert(found.begin(), monitor);
        else
            found.push_back(monitor);
    }
    return found;
}

} // namespace platform::x11
