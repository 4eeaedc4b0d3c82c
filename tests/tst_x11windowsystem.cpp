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

// The windows at the top of the X server's tree, plorvik's and the window manager's.
QSet<xcb_window_t> topLevelWindows()
{
    xcb_connection_t *c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    QSet<xcb_window_t> found;
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        found = QSet<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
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
    void frameBeforeMapping_data();
    void frameBeforeMapping();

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

void TestX11WindowSystem::frameBeforeMapping_data()
{
    QTest::addColumn<bool>("askedAhead");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<int>("buildingMs");
    QTest::newRow("asked when placed") << false << false << 0;
    QTest::newRow("asked ahead") << true << false << 0;
    QTest::newRow("asked ahead, kept on top") << true << true << 0;
    // The window took longer to build than the window manager is given to answer: the answer,
    // there long since, is still taken.
    QTest::newRow("asked ahead, built slowly") << true << false << 400;
}

// The frame openbox will put around the window: a title bar above, borders no wider than it; the
// one it then puts around the window when it maps it.
void TestX11WindowSystem::frameBeforeMapping()
{
    QFETCH(bool, askedAhead);
    QFETCH(bool, onTop);
    QFETCH(int, buildingMs);
    QWidget window;
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window.setFixedSize(200, 100);
    const QSet<xcb_window_t> windowsBefore = topLevelWindows();
    if (askedAhead) {
        system->requestFrameBeforeMapping(&window);
        // Asked about without a native window of its own (that is made when it is placed), and
        // answered meanwhile.
        QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
        QVERIFY(
            QTest::qWaitFor([&] { return anyFramed(topLevelWindows() - windowsBefore); }, 10000));
    }
    QThread::msleep(static_cast<unsigned long>(buildingMs));
    const auto frame = system->askFrameBeforeMapping(&window);
    QVERIFY(frame);
    QVERIFY(frame->top() > frame->bottom());
    QVERIFY(frame->left() >= 0 && frame->left() < frame->top());
    QVERIFY(!window.isVisible());
    // Nothing asked with is left behind: the window's own native window is the only new one.
    QCOMPARE(topLevelWindows() - windowsBefore, QSet<xcb_window_t>({xcb_window_t(window.winId())}));

    window.show();
    QVERIFY(QTest::qWaitFor([&] { return system->declaredFrame(&window).has_value(); }, 10000));
    QCOMPARE(*system->declaredFrame(&window), *frame);
}

QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
