// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowsystem.h"

#include <QApplication>
#include <QSet>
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
} // namespace

// The X11 window system against a real X server and window manager (openbox, which answers the
// request for a window's frame before the window is mapped).
class TestX11WindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answerAhead_data();
    void answerAhead();
    void frameAroundWindow();

private:
    std::unique_ptr<platform::x11::X11WindowSystem> system;
};

void TestX11WindowSystem::initTestCase()
{
    system = platform::x11::X11WindowSystem::connect();
    QVERIFY2(system, "not on an X server");
    // Qt adds a window of its own with the first native window it makes.
    QWidget first;
    first.winId();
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

// Asked ahead, the window manager answers for the window before it has a native window, with
// the frame it gives a window of that kind asked about when it is placed; and nothing asked
// with is left behind.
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
    system->requestFrameBeforeMapping(&window);
    QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
    QVERIFY(
        QTest::qWaitFor([&] { return anyFramed(ownTopLevelWindows() - windowsBefore); }, 10000));
    QThread::msleep(static_cast<unsigned long>(buildingMs));
    const auto ahead = system->askFrameBeforeMapping(&window);
    QVERIFY(ahead);
    QCOMPARE(ownTopLevelWindows() - windowsBefore,
             QSet<xcb_window_t>({xcb_window_t(window.winId())}));

    QWidget twin;
    make(twin);
    const auto whenPlaced = system->askFrameBeforeMapping(&twin);
    QVERIFY(whenPlaced);
    QCOMPARE(*ahead, *whenPlaced);
}

// The frame openbox will put around a window: a title bar above, borders no wider than it; the
// one it then puts around the window when it maps it.
void TestX11WindowSystem::frameAroundWindow()
{
    QWidget window;
    window.setFixedSize(200, 100);
    const auto frame = system->askFrameBeforeMapping(&window);
    QVERIFY(frame);
    QVERIFY(frame->top() > frame->bottom());
    QVERIFY(frame->left() >= 0 && frame->left() < frame->top());
    QVERIFY(!window.isVisible());
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return system->declaredFrame(&window).has_value(); }, 10000));
    QCOMPARE(*system->declaredFrame(&window), *frame);
}

QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
