// SPDX-License-Identifier: MIT
#include "platform/windows.h"
#include "support/recordingwindowsystem.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

namespace {
const QSize kSize(200, 100);

// Where the client area stands when the window, with this frame around it, stands in the middle
// of the area: by default the primary screen's available area as Qt has it.
QPoint centredClient(QMargins frame, std::optional<QRect> in = std::nullopt)
{
    const QRect area = in.value_or(QGuiApplication::primaryScreen()->availableGeometry());
    const QSize outer = kSize.grownBy(frame);
    return area.topLeft() + QPoint((area.width() - outer.width()) / 2 + frame.left(),
                                   (area.height() - outer.height()) / 2 + frame.top());
}
} // namespace

// The window-system object's own logic, over a recording window system: where windows are put
// for the frame the window system expects or finds around them, and what it is asked for.
class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void centresByFrame_data();
    void centresByFrame();
    void centresAgainUntilMoved();
    void centresInTheWindowSystemsWorkArea();
    void expectedFrame();
    void showsInPlace_data();
    void showsInPlace();
    void captionAndTaskbar();
    void listedWhileAway_data();
    void listedWhileAway();
    void neverMinimised();
    void focusBackAfterModal_data();
    void focusBackAfterModal();
    void ownFrame_data();
    void ownFrame();

private:
    RecordingWindowSystem *system = nullptr;
    std::unique_ptr<platform::Windows> windows;
    std::unique_ptr<QWidget> window;
};

void TestWindows::init()
{
    auto recording = std::make_unique<RecordingWindowSystem>();
    system = recording.get();
    windows = std::make_unique<platform::Windows>(std::move(recording));
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("window"));
    window->setFixedSize(kSize);
}

void TestWindows::cleanup()
{
    window.reset();
    windows.reset();
    system = nullptr;
}

void TestWindows::centresByFrame_data()
{
    QTest::addColumn<std::optional<QMargins>>("announced");
    QTest::newRow("frame announced") << std::optional(QMargins(2, 28, 2, 6));
    QTest::newRow("window manager silent") << std::optional<QMargins>();
}

void TestWindows::centresByFrame()
{
    QFETCH(std::optional<QMargins>, announced);
    system->frameBeforeMapping = announced;
    windows->sizeAndCentre(window.get());
    QCOMPARE(window->geometry().topLeft(), centredClient(announced.value_or(QMargins())));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->geometry().topLeft(), centredClient(announced.value_or(QMargins())));
}

// A window manager may frame a window otherwise than expected, and more than once in turn
// (mutter 48): each frame moves the window into the middle again, until the user has moved it.
void TestWindows::centresAgainUntilMoved()
{
    system->frameBeforeMapping = QMargins(0, 20, 0, 4);
    windows->sizeAndCentre(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QMargins framed(4, 30, 4, 8);
    system->frame(window.get(), framed);
    QCOMPARE(window->geometry().topLeft(), centredClient(framed));
    const QMargins again(3, 24, 3, 5);
    system->frame(window.get(), again);
    QCOMPARE(window->geometry().topLeft(), centredClient(again));

    const QPoint moved = window->geometry().topLeft() + QPoint(40, 25);
    window->move(window->pos() + QPoint(40, 25));
    QVERIFY(QTest::qWaitFor([&] { return window->geometry().topLeft() == moved; }));
    system->frame(window.get(), QMargins(1, 10, 1, 1));
    QCOMPARE(window->geometry().topLeft(), moved);
}

// The work area is the one the window system names when the window is placed, not Qt's: Qt can
// miss a change, and keep a work area the window manager named for a moment. A change the window
// system reports centres the window again, as long as it stands where it was put.
void TestWindows::centresInTheWindowSystemsWorkArea()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    system->nativeMonitors = {{screen, screen}};
    system->setWorkArea(screen.adjusted(0, 0, 0, -30));
    windows->sizeAndCentre(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->geometry().topLeft(),
             centredClient(QMargins(), screen.adjusted(0, 0, 0, -30)));

    // Each report is taken once what came before it has been handed on.
    system->setWorkArea(screen.adjusted(40, 24, 0, 0));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window->geometry().topLeft(),
             centredClient(QMargins(), screen.adjusted(40, 24, 0, 0)));

    // Moved by the user where Qt has not heard of it yet, but the window system has: left alone.
    const QPoint placed = window->geometry().topLeft();
    system->positions[window.get()] = placed + QPoint(300, 200);
    system->setWorkArea(screen.adjusted(0, 0, 0, -30));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window->geometry().topLeft(), placed);
    system->positions.clear();

    window->move(window->pos() + QPoint(10, 10));
    const QPoint moved = window->geometry().topLeft();
    system->setWorkArea(screen);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window->geometry().topLeft(), moved);
}

// The frame expected is the window system's answer; where it has none, room for a usual title bar
// and border. A window announced ahead is announced with the size and kind it is shown with, and
// its frame is asked for again where it is placed.
void TestWindows::expectedFrame()
{
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.setObjectName(QStringLiteral("dialog"));
    system->frameBeforeMapping = QMargins(1, 22, 1, 3);
    QCOMPARE(windows->expectedFrame(&dialog), QMargins(1, 22, 1, 3));
    system->frameBeforeMapping.reset();
    QCOMPARE(windows->expectedFrame(&dialog), QMargins(0, 32, 0, 8));

    QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    tool.setObjectName(QStringLiteral("tool"));
    tool.setFixedSize(kSize);
    system->frameBeforeMapping = QMargins(1, 18, 1, 1);
    system->requests.clear();
    windows->askFrameAhead(&tool);
    windows->sizeAndCentre(&tool);
    QCOMPARE(system->requests, QStringList({QStringLiteral("expectShown tool 200x100 on top"),
                                            QStringLiteral("frameWhenMapped tool")}));
    QCOMPARE(tool.geometry().topLeft(), centredClient(QMargins(1, 18, 1, 1)));
}

// A window hidden and shown again comes back where it stood, and the window system is told that
// is where it must stand once mapped (a window manager that frames without declaring it, i3,
// would put it elsewhere; one that places windows mapped again by a rule of its own, awesome, as
// well): where the window system said the window stood then, when that is not where Qt had it.
void TestWindows::showsInPlace_data()
{
    QTest::addColumn<std::optional<QPoint>>("offQt");
    QTest::addColumn<bool>("monitorGone");
    QTest::newRow("where Qt has it") << std::optional<QPoint>() << false;
    QTest::newRow("a title bar off where Qt has it")
        << std::optional<QPoint>(QPoint(0, -19)) << false;
    // What the window system said of its old place says nothing of the new one.
    QTest::newRow("its monitor gone meanwhile") << std::optional<QPoint>(QPoint(0, -19)) << true;
}

void TestWindows::showsInPlace()
{
    QFETCH(std::optional<QPoint>, offQt);
    QFETCH(bool, monitorGone);
    window->move(130, 90);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect placed = window->geometry();
    const QPoint said = placed.topLeft() + offQt.value_or(QPoint());
    if (offQt)
        system->positions[window.get()] = said;

    windows->hideInPlace(window.get());
    QVERIFY(!window->isVisible());
    QCOMPARE(windows->screenOf(window.get()), QGuiApplication::primaryScreen());
    // the one monitor left lies left of where the window stood
    const QRect left(0, 0, 120 + placed.width() / 2, 1000);
    if (monitorGone)
        system->nativeMonitors = {{left, left}};
    system->requests.clear();
    windows->showInPlace(window.get());
    QVERIFY(window->isVisible());
    const QPoint at = monitorGone ? window->geometry().topLeft() : said;
    if (monitorGone)
        QVERIFY(left.contains(window->geometry()));
    else
        QCOMPARE(window->geometry(), placed);
    QCOMPARE(system->requests,
             QStringList(QStringLiteral("placeOnceMapped window %1,%2").arg(at.x()).arg(at.y())));
    system->positions.clear();
    system->nativeMonitors.clear();
}

// The caption reaches the window manager as given, "[*]" and emptiness included; a window kept
// off the taskbar is shown off it each time it is shown, or taken off it when already shown; a
// dialog kept off it becomes a normal window to Qt that stays modal, and a dialog to the window
// system, once; a window that was no dialog is none there.
void TestWindows::captionAndTaskbar()
{
    windows->setCaption(window.get(), QStringLiteral("A [*]"));
    QCOMPARE(window->windowTitle(), QStringLiteral("A [*][*]"));
    windows->keepOffTaskbar(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    windows->setCaption(window.get(), QString());
    windows->keepOffTaskbar(window.get());
    window->hide();
    window->show();
    const QStringList expected = {
        QStringLiteral("showOffTaskbar window"), QStringLiteral("title window \"A [*]\""),
        QStringLiteral("title window \"\""),     QStringLiteral("unlisted window"),
        QStringLiteral("showOffTaskbar window"), QStringLiteral("title window \"\""),
    };
    QCOMPARE(system->requests, expected);

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.setModal(true);
    system->requests.clear();
    windows->keepOffTaskbar(&dialog);
    windows->keepOffTaskbar(&dialog);
    QCOMPARE(dialog.windowType(), Qt::Window);
    QVERIFY(dialog.isModal());
    QCOMPARE(system->requests, QStringList{QStringLiteral("dialog dialog")});
}

void TestWindows::listedWhileAway_data()
{
    QTest::addColumn<platform::Sight>("away");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("minimised") << platform::Sight::Minimised << false;
    QTest::newRow("kept below or elsewhere") << platform::Sight::OutOfSight << false;
    QTest::newRow("on top, minimised") << platform::Sight::Minimised << true;
    QTest::newRow("on top, kept below or elsewhere") << platform::Sight::OutOfSight << true;
}

// A window kept off the taskbar that the window manager takes out of sight is listed on it
// while away, once, and taken off it again with the focus when it is back, on top again if it
// stays on top; a window plorvik hid itself, or one not kept off the taskbar, is left alone.
void TestWindows::listedWhileAway()
{
    QFETCH(platform::Sight, away);
    QFETCH(bool, onTop);
    // Qt follows a minimising or a restoring by the window's state, the rest only the window
    // system tells.
    const auto go = [&](bool gone) {
        if (away == platform::Sight::Minimised) {
            system->sight = gone ? away : platform::Sight::InSight;
            gone ? window->showMinimized() : window->showNormal();
            QCoreApplication::processEvents(); // handled once the change is through
        } else {
            system->setSight(gone ? away : platform::Sight::InSight);
        }
    };
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    windows->setCaption(&other, QStringLiteral("other"));
    other.show();
    windows->keepOffTaskbar(window.get());
    if (onTop)
        windows->keepOnTop(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    system->requests.clear();

    go(true);
    go(true);
    QCOMPARE(system->requests, QStringList{QStringLiteral("listed window")});
    go(false);
    QStringList back{QStringLiteral("listed window"), QStringLiteral("unlisted window")};
    if (onTop)
        back << QStringLiteral("above window");
    QCOMPARE(system->requests, back);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    system->requests.clear();
    windows->hideInPlace(window.get());
    system->setSight(platform::Sight::OutOfSight);
    QVERIFY(system->requests.isEmpty());
}

// A message box offers no minimising; minimised all the same, it is brought straight back
// rather than listed.
void TestWindows::neverMinimised()
{
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    dialog.setObjectName(QStringLiteral("dialog"));
    windows->keepOffTaskbar(&dialog);
    windows->keepFromMinimising(&dialog);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    system->requests.clear();
    system->sight = platform::Sight::Minimised;
    dialog.showMinimized();
    QVERIFY(QTest::qWaitFor(
        [&] { return system->requests.contains(QStringLiteral("restore dialog")); }));
    QVERIFY(!system->requests.contains(QStringLiteral("listed dialog")));
}

void TestWindows::focusBackAfterModal_data()
{
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("hiddenMeanwhile");
    QTest::addColumn<QStringList>("expected");
    const QStringList shown{QStringLiteral("showOffTaskbar dialog")};
    QTest::newRow("a modal window over a window still shown")
        << true << false << shown + QStringList{QStringLiteral("focusBack window")};
    QTest::newRow("over a window hidden meanwhile") << true << true << shown;
    QTest::newRow("not modal") << false << false << shown;
}

// A modal window kept off the taskbar, once hidden, gives the focus back to the window that had
// it when it was shown, where that is still shown: some window managers give it to no window.
void TestWindows::focusBackAfterModal()
{
    QFETCH(bool, modal);
    QFETCH(bool, hiddenMeanwhile);
    QFETCH(QStringList, expected);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.setModal(modal);
    windows->keepOffTaskbar(&dialog);
    system->requests.clear();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (hiddenMeanwhile)
        window->hide();
    dialog.hide();
    QCOMPARE(system->requests, expected);
}

void TestWindows::ownFrame_data()
{
    QTest::addColumn<bool>("compositor");
    QTest::newRow("a compositor runs") << true;
    QTest::newRow("none runs") << false;
}

// A message kept from minimising and off the taskbar, as a message box is, drawing its own edge:
// it has no frame of the window manager's, keeps its close function, and has an alpha channel
// where a compositor shows what is under it.
void TestWindows::ownFrame()
{
    QFETCH(bool, compositor);
    system->transparency = compositor;
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    windows->keepOnTop(&dialog);
    windows->keepOffTaskbar(&dialog);
    windows->keepFromMinimising(&dialog);
    QCOMPARE(windows->drawOwnFrame(&dialog), compositor);
    QCOMPARE(dialog.testAttribute(Qt::WA_TranslucentBackground), compositor);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(windows->expectedFrame(&dialog), QMargins());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
