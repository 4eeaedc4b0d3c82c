// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowsystem.h"

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <QtTest>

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
}

void TestX11WindowSystem::frameBeforeMapping_data()
{
    QTest::addColumn<bool>("askedAhead");
    QTest::addColumn<int>("buildingMs");
    QTest::newRow("asked when placed") << false << 0;
    QTest::newRow("asked ahead") << true << 0;
    // The window took longer to build than the window manager is given to answer: the answer,
    // there long since, is still taken.
    QTest::newRow("asked ahead, built slowly") << true << 400;
}

// The frame openbox will put around the window: a title bar above, borders no wider than it.
void TestX11WindowSystem::frameBeforeMapping()
{
    QFETCH(bool, askedAhead);
    QFETCH(int, buildingMs);
    QWidget window;
    window.setFixedSize(200, 100);
    if (askedAhead)
        system->requestFrameBeforeMapping(&window);
    QThread::msleep(static_cast<unsigned long>(buildingMs));
    const auto frame = system->askFrameBeforeMapping(&window);
    QVERIFY(frame);
    QVERIFY(frame->top() > frame->bottom());
    QVERIFY(frame->left() >= 0 && frame->left() < frame->top());
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestX11WindowSystem)
#include "tst_x11windowsystem.moc"
