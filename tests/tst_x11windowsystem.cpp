// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowsystem.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The windows at the top of the X server's tree that carry this program's class: its own, not
// the window manager's or a panel's.
QSet<xcb_window_t> ownTopLevelWindows()
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    QSet<xcb_window_t> found;
    if (!tree)
        return found;
    const QByteArray instance =
        QCoreApplication::arguments().value(0).section(u'/', -1).toLocal8Bit();
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> wmClass(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                nullptr),
            &std::free);
        if (!wmClass)
            continue;
        const QByteArray value(static_cast<const char *>(xcb_get_property_value(wmClass.get())),
                               xcb_get_property_value_length(wmClass.get()));
        if (value.split('\0').value(0) == instance)
            found.insert(children[i]);
    }
    return found;
}

// Whether the window manager has declared a frame for one of these windows.
bool anyFramed(const QSet<xcb_window_t> &windows)
{
    xcb_connection_t *c = connection();
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr),
        &std::free);
    for (xcb_window_t window : windows) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> frame(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, atom ? atom->atom : 0, XCB_ATOM_CARDINAL, 0, 4),
                nullptr),
            &std::free);
        if (frame && xcb_get_property_value_length(frame.get()) == 16)
            return true;
    }
    return false;
}

xcb_atom_t atomNamed(const QByteArray &name)
{
    xcb_connection_t *c = connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The atoms of a window's property of type ATOM.
QList<xcb_atom_t> atomsOf(xcb_window_t window, xcb_atom_t property)
{
    xcb_connection_t *c = connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 32),
                               nullptr),
        &std::free);
    QList<xcb_atom_t> found;
    if (reply)
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            found << static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()))[i];
    return found;
}

// A window's property as it stands, whatever its type; empty where the window has none.
QByteArray propertyOf(xcb_window_t window, xcb_atom_t property)
{
    xcb_connection_t *c = connection();
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr),
        &std::free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Whether the window manager lists on the taskbar a dialog that stands over no window of its
// program though it asks to be skipped, as mutter's family does any program's: found with a
// plain X11 dialog of the test's own.
bool dialogsListed()
{
    xcb_connection_t *c = connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t dialog = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, dialog, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t type = atomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dialog, atomNamed("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &type);
    const xcb_atom_t state = atomNamed("_NET_WM_STATE");
    const xcb_atom_t skip = atomNamed("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t above = atomNamed("_NET_WM_STATE_ABOVE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dialog, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_map_window(c, dialog);
    // The window manager takes its requests in turn: once it has put the dialog on top, it has
    // said what it makes of the rest.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = dialog;
    event.type = state;
    event.data.data32[0] = 1; // add
    event.data.data32[1] = above;
    event.data.data32[3] = 1; // from an application
    const auto managed = [&] { return !propertyOf(dialog, atomNamed("WM_STATE")).isEmpty(); };
    bool listed = false;
    if (QTest::qWaitFor(managed, 10000)) {
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(c);
        if (QTest::qWaitFor([&] { return atomsOf(dialog, state).contains(above); }, 10000))
            listed = !atomsOf(dialog, state).contains(skip);
    }
    xcb_destroy_window(c, dialog);
    xcb_flush(c);
    return listed;
}

// A panel along the bottom of the screen that reserves this many pixels there, as a dock.
xcb_window_t mapPanel(std::uint32_t reserved)
{
    xcb_connection_t *c = connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t panel = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, panel, screen->root, 0,
                      std::int16_t(screen->height_in_pixels - reserved), screen->width_in_pixels,
                      std::uint16_t(reserved), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t dock = atomNamed("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel, atomNamed("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    const std::uint32_t strut[] = {0, 0, 0, reserved};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel, atomNamed("_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(c, panel);
    xcb_flush(c);
    return panel;
}
} // namespace

// The X11 window system against a real X server and window manager (openbox, which answers the
// request for a window's frame before the window is mapped).
class TestX11WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answerAhead_data();
    void answerAhead();
    void frameAroundWindow();
    void frameStandsForKind_data();
    void frameStandsForKind();
    void workAreaReported();
    void transparencyUnderACompositor();
    void modalityKept();
    void listingKept();
    void dialogAsMessageBox();

private:
    std::unique_ptr<platform::x11::X11WindowSystem> system;
};

void TestX11WindowSystem::initTestCase()
{
    QVERIFY2(platform::x11::X11WindowSystem::connect(), "not on an X server");
    // Qt adds a window of its own with the first native window it makes.
    QWidget first;
    first.winId();
}

// Each case meets a window system that the window manager has told nothing yet.
void TestX11WindowSystem::init()
{
    system = platform::x11::X11WindowSystem::connect();
}

void TestX11WindowSystem::cleanup()
{
    system.reset();
}

void TestX11WindowSystem::answerAhead_data()
{
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<int>("buildingMs");
    QTest::newRow("plain") << false << 0;
    QTest::newRow("kept on top") << true << 0;
    // The window took longer to build than the window manager is given to answer: the answer,
    // there long since, is still taken.
    QTest::newRow("built slowly") << false << 400;
}

// Told ahead of the window, the window system has the window manager answer for it before it has
// a native window, with the frame it gives a window of that kind asked about when it is placed
// (by a window system that knows nothing of it yet); and nothing asked with is left behind.
void TestX11WindowSystem::answerAhead()
{
    QFETCH(bool, onTop);
    QFETCH(int, buildingMs);
    const auto make = [onTop](QWidget &window) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        window.setFixedSize(200, 100);
    };
    QWidget window;
    make(window);
    const QSet<xcb_window_t> windowsBefore = ownTopLevelWindows();
    system->expectShown(&window);
    QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
    QVERIFY(
        QTest::qWaitFor([&] { return anyFramed(ownTopLevelWindows() - windowsBefore); }, 10000));
    QThread::msleep(static_cast<unsigned long>(buildingMs));
    const auto ahead = system->frameWhenMapped(&window);
    QVERIFY(ahead);
    QCOMPARE(ownTopLevelWindows() - windowsBefore,
             QSet<xcb_window_t>({xcb_window_t(window.winId())}));

    QWidget twin;
    make(twin);
    const auto whenPlaced = platform::x11::X11WindowSystem::connect()->frameWhenMapped(&twin);
    QVERIFY(whenPlaced);
    QCOMPARE(*ahead, *whenPlaced);
}

// The frame openbox will put around a window: a title bar above, borders no wider than it; the
// one it then puts around the window when it maps it.
void TestX11WindowSystem::frameAroundWindow()
{
    QWidget window;
    window.setFixedSize(200, 100);
    const auto frame = system->frameWhenMapped(&window);
    QVERIFY(frame);
    QVERIFY(frame->top() > frame->bottom());
    QVERIFY(frame->left() >= 0 && frame->left() < frame->top());
    QVERIFY(!window.isVisible());
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return system->frameOf(&window).has_value(); }, 10000));
    QCOMPARE(*system->frameOf(&window), *frame);
}

void TestX11WindowSystem::frameStandsForKind_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("asked") << false;
    QTest::newRow("framed") << true;
}

// Once the window manager has said what frame it gives one window, asked before mapping or
// declared once it has framed it, a window of the same kind is not asked about again (asking
// waits on the window manager): it gets that frame, and no native window for it.
void TestX11WindowSystem::frameStandsForKind()
{
    QFETCH(bool, shown);
    int framed = 0;
    system->onFramed([&framed](QWidget *) { ++framed; });
    QWidget first;
    first.setFixedSize(200, 100);
    std::optional<QMargins> frame;
    if (shown) {
        first.show();
        QVERIFY(QTest::qWaitFor([&] { return framed > 0; }, 10000));
        frame = system->frameOf(&first);
    } else {
        frame = system->frameWhenMapped(&first);
    }
    QVERIFY(frame);

    QWidget twin;
    twin.setFixedSize(200, 100);
    QCOMPARE(system->frameWhenMapped(&twin), frame);
    QVERIFY(!twin.testAttribute(Qt::WA_WState_Created));
    system->onFramed({});
}

// A panel that comes or goes changes the window manager's work area: each change is reported, and
// the monitors then have what it leaves.
void TestX11WindowSystem::workAreaReported()
{
    int reports = 0;
    system->onWorkAreaChanged([&reports] { ++reports; });
    const auto bottomFree = [this](int reserved) {
        const auto monitors = system->monitors();
        return !monitors.empty() &&
               monitors.front().available == monitors.front().geometry.adjusted(0, 0, 0, -reserved);
    };
    QVERIFY(bottomFree(0));

    const xcb_window_t panel = mapPanel(40);
    QVERIFY(QTest::qWaitFor([&] { return reports > 0; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return bottomFree(40); }, 10000));

    reports = 0;
    xcb_destroy_window(connection(), panel);
    xcb_flush(connection());
    QVERIFY(QTest::qWaitFor([&] { return reports > 0; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return bottomFree(0); }, 10000));
    system->onWorkAreaChanged({});
}

// A window's transparent pixels show what is under it while a compositing manager runs, and not
// once it has gone.
void TestX11WindowSystem::transparencyUnderACompositor()
{
    QVERIFY(!system->showsTransparency());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
    QVERIFY2(!program.isEmpty(), "no xcompmgr (scripts/setup.sh installs it)");
    QProcess compositor;
    compositor.start(program, {});
    QVERIFY(compositor.waitForStarted());
    QVERIFY(QTest::qWaitFor([this] { return system->showsTransparency(); }, 10000));
    compositor.terminate();
    QVERIFY(compositor.waitForFinished(10000));
    QVERIFY(QTest::qWaitFor([this] { return !system->showsTransparency(); }, 10000));
}

// A modal window whose state the window manager writes anew without its modality, as wlroots'
// does when it focuses a window before reading the state Qt gave it, asks for it again and has
// it back; a window that is not modal asks nothing.
void TestX11WindowSystem::modalityKept()
{
    xcb_connection_t *c = connection();
    const xcb_atom_t state = atomNamed("_NET_WM_STATE");
    const xcb_atom_t modal = atomNamed("_NET_WM_STATE_MODAL");
    const auto states = [&](const QWidget &window) {
        return atomsOf(static_cast<xcb_window_t>(window.winId()), state);
    };
    // what the window manager writes, its modality left out
    const auto dropModality = [&](const QWidget &window) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                            state, XCB_ATOM_ATOM, 32, 0, nullptr);
        xcb_flush(c);
    };

    QWidget message;
    message.setWindowModality(Qt::ApplicationModal);
    message.resize(200, 100);
    message.show();
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    QVERIFY(QTest::qWaitFor([&] { return states(message).contains(modal); }, 10000));
    dropModality(message);
    QVERIFY(QTest::qWaitFor([&] { return states(message).contains(modal); }, 10000));

    QWidget plain;
    plain.resize(200, 100);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    dropModality(plain);
    // once the message has its modality back again, what came before it has been handled
    dropModality(message);
    QVERIFY(QTest::qWaitFor([&] { return states(message).contains(modal); }, 10000));
    QVERIFY(!states(plain).contains(modal));
}

// A window listed on the taskbar while it is away, whose state the window manager writes anew
// from what it read before (enlightenment, just after minimising it), asks again to be listed and
// is; one the window manager lists as asked is not asked again.
void TestX11WindowSystem::listingKept()
{
    xcb_connection_t *c = connection();
    const xcb_atom_t state = atomNamed("_NET_WM_STATE");
    const xcb_atom_t skip = atomNamed("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atomNamed("_NET_WM_STATE_SKIP_PAGER");
    QWidget window;
    window.resize(200, 100);
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto skipped = [&] { return atomsOf(id, state).contains(skip); };
    system->showOffTaskbar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitFor(skipped, 10000));

    system->setListed(&window, true);
    QVERIFY(QTest::qWaitFor([&] { return !skipped(); }, 10000));
    const xcb_atom_t formerly[] = {skip, skipPager};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 2, formerly);
    xcb_flush(c);
    QVERIFY(QTest::qWaitFor([&] { return !skipped(); }, 10000));

    system->setListed(&window, false);
    QVERIFY(QTest::qWaitFor(skipped, 10000));
}

// A window shown as a dialog is one to the window manager, or a normal window where the window
// manager would list it on the taskbar as a dialog: typed so as its frame is asked about, before
// it is mapped, and once mapped. It carries not the program's icon, which a plain window does.
void TestX11WindowSystem::dialogAsMessageBox()
{
    const xcb_atom_t type = atomNamed("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t expected =
        atomNamed(dialogsListed() ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_atom_t icon = atomNamed("_NET_WM_ICON");
    QPixmap programIcon(32, 32);
    programIcon.fill(Qt::darkCyan);
    QApplication::setWindowIcon(QIcon(programIcon));
    const auto idOf = [](QWidget &window) { return static_cast<xcb_window_t>(window.winId()); };

    QWidget message(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    message.setFixedSize(200, 100);
    system->showAsDialog(&message);
    system->frameWhenMapped(&message);
    QCOMPARE(atomsOf(idOf(message), type), QList<xcb_atom_t>{expected});
    message.show();
    QVERIFY(QTest::qWaitForWindowExposed(&message));
    QCOMPARE(atomsOf(idOf(message), type), QList<xcb_atom_t>{expected});

    QWidget plain;
    plain.setFixedSize(200, 100);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const QByteArray programs = propertyOf(idOf(plain), icon);
    QVERIFY(!programs.isEmpty());
    QVERIFY(propertyOf(idOf(message), icon) != programs);

    // A message given an icon of its own (Xfce's messages give their title bars the kind's)
    // keeps that one.
    QWidget own(nullptr, message.windowFlags());
    QPixmap kindIcon(32, 32);
    kindIcon.fill(Qt::yellow);
    own.setWindowIcon(QIcon(kindIcon));
    own.setFixedSize(200, 100);
    system->showAsDialog(&own);
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    const QByteArray owns = propertyOf(idOf(own), icon);
    QVERIFY(!owns.isEmpty());
    QVERIFY(owns != programs);
    QApplication::setWindowIcon(QIcon());
}

QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
