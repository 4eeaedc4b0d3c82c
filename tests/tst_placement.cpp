// SPDX-License-Identifier: MIT
#include "core/placement.h"
#include "core/placing.h"

#include <QTest>

using placement::Monitor;
using Monitors = std::vector<Monitor>;
// Qt Test carries the cells of a data table in QVariant, so the type of a column has to be known
// to the metatype system. QFETCH must later name the same type as addColumn does.
Q_DECLARE_METATYPE(Monitors)
using Events = std::vector<placement::Event>;
Q_DECLARE_METATYPE(Events)

namespace {
// Two monitors side by side, the primary on the left, and a panel along the top of each.
const Monitor kLeft{{0, 0, 1280, 1024}, {0, 30, 1280, 994}};
// A panel takes the top 30 rows, so the second rectangle starts at y 30 and is 1024 - 30 = 994
// high. The right monitor begins at x 1280, just where the left one ends, without a gap.
const Monitor kRight{{1280, 0, 1280, 1024}, {1280, 30, 1280, 994}};

using placement::Centre;
using placement::Framed;
using placement::Hide;
using placement::MonitorsChanged;
using placement::ShowInPlace;
using placement::WorkAreaChanged;

// The frame plorvik expects, those a window manager declares, and no frame at all; where
// centring by each puts a window's client area in the work area, and in the whole screen that a
// passing work area names; where the user drags it to.
const QMargins kExpected(1, 24, 1, 4), kDeclared(4, 30, 4, 8), kNoFrame;
// The positions differ from each other, so the text of a move shows which centring was used. The
// state machine is handed them ready-made and computes none of them here.
const QPoint kByExpected(540, 390), kByDeclared(537, 387), kByNoFrame(541, 376);
// The centre of the whole screen lies 15 pixels above that of the work area, half of the panel's
// 30: y 387 becomes 372 while x stays 537.
const QPoint kOnWholeScreen(537, 372), kDragged(820, 610);

// Turns states into text so that a failing comparison of lists shows words instead of numbers. The
// switch has no default, which lets the compiler warn when an enumerator is added and not named
// here.
QString nameOf(placement::Place place)
{
    switch (place) {
    case placement::Place::Unplaced:
        return QStringLiteral("unplaced");
    case placement::Place::BeingPlaced:
        return QStringLiteral("being placed");
    case placement::Place::PlacedByPlorvik:
        return QStringLiteral("placed by plorvik");
    case placement::Place::MovedByUser:
        return QStringLiteral("moved by its user");
    case placement::Place::Hidden:
        return QStringLiteral("hidden");
    case placement::Place::Back:
        return QStringLiteral("back");
    }
    // Reached just for a value outside the enumeration; the null string then matches no expected
    // name.
    return {};
}

// Only a move puts its position into the text, as in "move 540,390". For the other kinds the
// position is dropped, so the tables compare nothing but the kind.
QString nameOf(const placement::Action &action)
{
    switch (action.kind) {
    case placement::Action::MoveTo:
        return QStringLiteral("move %1,%2").arg(action.at.x()).arg(action.at.y());
    case placement::Action::KeepOnMonitors:
        return QStringLiteral("keep on monitors");
    case placement::Action::RememberPlace:
        return QStringLiteral("remember");
    case placement::Action::PutBack:
        return QStringLiteral("put back");
    }
    return {};
}

// Builds the expected text through nameOf, so that expected and actual moves share one format.
QString move(QPoint at)
{
    return nameOf({placement::Action::MoveTo, at});
}
} // namespace

// Qt Test runs each private slot as a test, and calls the slot of the same name ending in _data
// first to fill its table. The pairing is by name alone, so both have to be renamed together.
class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void keepOnMonitors_data();
    void keepOnMonitors();
    void monitorOf_data();
    void monitorOf();
    void places_data();
    void places();
};

// Each row gives the monitors, the window's frame and the frame expected back. The size is part of
// the comparison, so a result that shrinks a window to fit fails.
void TestPlacement::keepOnMonitors_data()
{
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");

    // Spans x 1700 to 2245, well inside the right monitor and wholly outside the left one, which
    // serves the rows where its monitor is gone.
    const QRect window(1700, 400, 545, 270);
    QTest::newRow("still on its monitor") << Monitors{kLeft, kRight} << window << window;
    // The frame runs from x 1000 to 1545 over the border at 1280. The two monitors together cover
    // it in full, so it stays.
    QTest::newRow("across two monitors")
        << Monitors{kLeft, kRight} << QRect(1000, 400, 545, 270) << QRect(1000, 400, 545, 270);
    // The frame covers the panel's 30 rows but lies within the monitor's full rectangle, and that
    // is enough to leave it alone.
    QTest::newRow("under a panel, still on the monitor")
        << Monitors{kLeft} << QRect(100, 0, 545, 270) << QRect(100, 0, 545, 270);
    // The right edge is brought to the monitor's right edge: 1280 - 545 = 735. The y of 400
    // already fits and is kept.
    QTest::newRow("its monitor gone: the nearest place on the one left")
        << Monitors{kLeft} << window << QRect(735, 400, 545, 270);
    // Both axes are corrected. The x of 100 rises to the monitor's left edge at 1280, and the
    // bottom at 900 + 270 = 1170 passes 1024, so y becomes 1024 - 270 = 754.
    QTest::newRow("its monitor gone, the primary left on the right")
        << Monitors{kRight} << QRect(100, 900, 545, 270) << QRect(1280, 754, 545, 270);
    // Just 53 pixels of the width are in view (1280 - 1227), and the window is brought in
    // completely, to 735.
    QTest::newRow("an edge over the screen's edge")
        << Monitors{kLeft} << QRect(1227, 400, 545, 270) << QRect(735, 400, 545, 270);
    // Once a window has to move, the free area is the limit and not the full monitor: y -50
    // becomes 30, below the panel, and not 0.
    QTest::newRow("above the screen, into the free area below the panel")
        << Monitors{kLeft} << QRect(100, -50, 545, 270) << QRect(100, 30, 545, 270);
    // Pushed in from the right and from below: 1024 - 545 = 479 and 768 - 270 = 498.
    QTest::newRow("its monitor smaller now")
        << Monitors{{{0, 0, 1024, 768}, {0, 0, 1024, 768}}} << QRect(700, 600, 545, 270)
        << QRect(479, 498, 545, 270);
    // With 545x400 on 400x300 no position fits. Aligning the right and bottom edges would give
    // -145 and -100, so the top left corner has to win, at 0,0.
    QTest::newRow("larger than any monitor: its top left corner in view")
        << Monitors{{{0, 0, 400, 300}, {0, 0, 400, 300}}} << QRect(-100, 50, 545, 400)
        << QRect(0, 0, 545, 400);
    // The gap is x 1280 to 1400. Of the frame from 1100 to 1645, 180 pixels of width lie on the
    // left monitor and 245 on the other, so it goes to the second one's left edge at 1400.
    QTest::newRow("over a gap between monitors: onto the one holding most")
        << Monitors{kLeft, {{1400, 0, 1280, 1024}, {1400, 0, 1280, 1024}}}
        << QRect(1100, 400, 545, 270) << QRect(1400, 400, 545, 270);
    // The monitors are stacked here and the frame is to the right of both. Its rows 1500 to 1770
    // lie within the lower one, 1024 to 2048, so x alone changes.
    QTest::newRow("monitors arranged otherwise: onto the nearest")
        << Monitors{kLeft, {{0, 1024, 1280, 1024}, {0, 1024, 1280, 1024}}}
        << QRect(1500, 1500, 545, 270) << QRect(735, 1500, 545, 270);
    // With an empty list there is nothing to measure against, and the frame must come back
    // unchanged.
    QTest::newRow("no monitors known: left alone") << Monitors{} << window << window;
}

void TestPlacement::keepOnMonitors()
{
    QFETCH(Monitors, monitors);
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    QCOMPARE(placement::keepOnMonitors(frame, monitors), kept);
}

// The expected value is an index into the row's own list of monitors, with the primary at 0.
void TestPlacement::monitorOf_data()
{
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("monitor");

    QTest::newRow("wholly on the second")
        << Monitors{kLeft, kRight} << QRect(1700, 400, 545, 270) << 1;
    // The split is close: 280 pixels of width left of the border at 1280 and 265 right of it.
    QTest::newRow("most of it on the first")
        << Monitors{kLeft, kRight} << QRect(1000, 400, 545, 270) << 0;
    // From 1180 to 1380 the border cuts the frame into two halves of 100 pixels, so the tie goes
    // to the first in the list.
    QTest::newRow("alike on both: the primary")
        << Monitors{kLeft, kRight} << QRect(1180, 400, 200, 270) << 0;
    // The frame starts 40 pixels beyond the right monitor's edge at 2560 and 76 below its bottom
    // at 1024, so it overlaps neither monitor.
    QTest::newRow("on none: the nearest")
        << Monitors{kLeft, kRight} << QRect(2600, 1100, 545, 270) << 1;
}

void TestPlacement::monitorOf()
{
    QFETCH(Monitors, monitors);
    QFETCH(QRect, frame);
    QFETCH(int, monitor);
    // QCOMPARE needs the same type on both sides, hence the cast of the table's int to the type of
    // the index.
    QCOMPARE(placement::monitorOf(frame, monitors), std::size_t(monitor));
}

// The orders in which the window system's reports have been seen to come, each taken through the
// state machine from a window not yet placed: the state after each event, and all that is done.
void TestPlacement::places_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QStringList>("actions");

    // The usual first event: a window not yet shown, the frame expected for it and the place that
    // centring by this frame gives.
    const Centre centre{false, kExpected, kByExpected};
    // A frame report holds the margins, the place where the window stands at that time and the
    // place where centring by those margins would put it.
    const Framed declared{kDeclared, kByExpected, kByDeclared};
    // The states after the first two events of the usual start. A row with further events appends
    // one state for each of them, as places() records one per event.
    const QStringList placed{QStringLiteral("being placed"), QStringLiteral("placed by plorvik")};
    const QStringList byDeclared{move(kByExpected), move(kByDeclared)};

    // The frame centres the window at 540,390, where it already stands, so no second move may
    // follow.
    QTest::newRow("framed as expected: left where it is")
        << Events{centre, Framed{kExpected, kByExpected, kByExpected}} << placed
        << QStringList{move(kByExpected)};
    QTest::newRow("framed otherwise: centred by its frame")
        << Events{centre, declared} << placed << byDeclared;
    // mutter 48 draws its frames in a client of its own and declares the frame once drawn
    QTest::newRow("no frame declared at first, the real one later: centred by each")
        << Events{centre, Framed{kNoFrame, kByExpected, kByNoFrame},
                  Framed{kDeclared, kByNoFrame, kByDeclared}}
        << placed + QStringList{QStringLiteral("placed by plorvik")}
        << QStringList{move(kByExpected), move(kByNoFrame), move(kByDeclared)};
    // The second report still gives 540,390 although the window has been sent to 541,376 since. A
    // place that was asked for earlier must not count as the user's move, or the last centring
    // would be lost.
    QTest::newRow("framed again before Qt has its latest place: still unmoved")
        << Events{centre, Framed{kNoFrame, kByExpected, kByNoFrame},
                  Framed{kDeclared, kByExpected, kByDeclared}}
        << placed + QStringList{QStringLiteral("placed by plorvik")}
        << QStringList{move(kByExpected), move(kByNoFrame), move(kByDeclared)};
    // The window stands at 820,610, a place nobody asked for, and yet is moved: while it is being
    // placed, the position in the first frame report does not matter.
    QTest::newRow("a frame declared late, after a drag: the first frame is always taken")
        << Events{centre, Framed{kDeclared, kDragged, kByDeclared}} << placed << byDeclared;
    // The same strange position counts once the first frame is in: from then on it marks the
    // window as the user's, and neither this report nor the new work area yields an action.
    QTest::newRow("framed anew after the user moved it: left there, whatever the work area")
        << Events{centre, declared, Framed{kNoFrame, kDragged, kByNoFrame},
                  WorkAreaChanged{kDragged, kDragged, kOnWholeScreen}}
        << placed +
               QStringList{QStringLiteral("moved by its user"), QStringLiteral("moved by its user")}
        << byDeclared;
    // Centring without a target still leads to the state of being placed, so the first frame
    // report can supply the one move there is.
    QTest::newRow("no screen to centre on: nothing moved until the first frame")
        << Events{Centre{false, kExpected, std::nullopt}, Framed{kDeclared, {}, kByDeclared}}
        << placed << QStringList{move(kByDeclared)};

    // kwin 5.27 names the whole screen as the work area for a moment as a window appears
    QTest::newRow("a passing work area: centred in it and back")
        << Events{centre, declared, WorkAreaChanged{kByDeclared, kByDeclared, kOnWholeScreen},
                  WorkAreaChanged{kOnWholeScreen, kOnWholeScreen, kByDeclared}}
        << placed +
               QStringList{QStringLiteral("placed by plorvik"), QStringLiteral("placed by plorvik")}
        << byDeclared + QStringList{move(kOnWholeScreen), move(kByDeclared)};
    // The two places in the event disagree: one is still 537,387, the other already the dragged
    // one. That is enough to suppress the move, but the state changes only with the frame report
    // after it.
    QTest::newRow("a passing work area over a drag Qt has not handed on: left where dragged")
        << Events{centre, declared, WorkAreaChanged{kByDeclared, kDragged, kOnWholeScreen},
                  Framed{kNoFrame, kDragged, kByNoFrame}}
        << placed +
               QStringList{QStringLiteral("placed by plorvik"), QStringLiteral("moved by its user")}
        << byDeclared;
    // tint2 starts again when a compositor comes, its panel gone for that moment
    QTest::newRow("a panel restarting as the user drags: left where dragged")
        << Events{centre, declared, WorkAreaChanged{kDragged, std::nullopt, kOnWholeScreen},
                  WorkAreaChanged{kDragged, std::nullopt, kByDeclared}}
        << placed +
               QStringList{QStringLiteral("placed by plorvik"), QStringLiteral("placed by plorvik")}
        << byDeclared;
    // i3 declares no frames: it moves the window into one, which shows only where it stands
    QTest::newRow("moved into its frame as the work area changes: not the user's move")
        << Events{Centre{false, kNoFrame, kByNoFrame},
                  WorkAreaChanged{kByNoFrame + QPoint(2, 20), std::nullopt, kOnWholeScreen},
                  Framed{kDeclared, kByNoFrame + QPoint(2, 20), kByDeclared}}
        << QStringList{QStringLiteral("being placed"), QStringLiteral("being placed"),
                       QStringLiteral("placed by plorvik")}
        << QStringList{move(kByNoFrame), move(kByDeclared)};
    // A change of monitors asks for the window to be kept in view and leaves the state as it was,
    // so the frame report that follows still counts as the first.
    QTest::newRow("a monitor changed before it is framed: centred by the frame all the same")
        << Events{centre, MonitorsChanged{true}, Framed{kDeclared, kDragged, kByDeclared}}
        << QStringList{QStringLiteral("being placed"), QStringLiteral("being placed"),
                       QStringLiteral("placed by plorvik")}
        << QStringList{move(kByExpected), QStringLiteral("keep on monitors"), move(kByDeclared)};

    // Eight events, but three actions beyond the usual two: while hidden, neither the frame report
    // nor the change of monitors yields one, and once it is back, a frame report yields none
    // either.
    QTest::newRow("hidden and back: frames reported meanwhile leave it, back in its place")
        << Events{centre,
                  declared,
                  Hide{},
                  Framed{kNoFrame, kByDeclared, kByNoFrame},
                  MonitorsChanged{false},
                  ShowInPlace{},
                  Framed{kNoFrame, kByDeclared, kByNoFrame},
                  MonitorsChanged{true}}
        << placed + QStringList{QStringLiteral("hidden"), QStringLiteral("hidden"),
                                QStringLiteral("hidden"), QStringLiteral("back"),
                                QStringLiteral("back"),   QStringLiteral("back")}
        << byDeclared + QStringList{QStringLiteral("remember"), QStringLiteral("put back"),
                                    QStringLiteral("keep on monitors")};
    // a panel that crashes and starts again while a message is up (xfce4-panel 4.20)
    QTest::newRow("the free area changed while hidden: back in its middle, and following it")
        << Events{centre,        declared,
                  Hide{},        WorkAreaChanged{kByDeclared, std::nullopt, kOnWholeScreen},
                  ShowInPlace{}, WorkAreaChanged{kOnWholeScreen, kOnWholeScreen, kByDeclared}}
        << placed + QStringList{QStringLiteral("hidden"), QStringLiteral("hidden"),
                                QStringLiteral("back"), QStringLiteral("back")}
        << byDeclared +
               QStringList{QStringLiteral("remember"), move(kOnWholeScreen), move(kByDeclared)};
    // The state stays "back" and does not turn to "moved by its user"; the place 820,610 in the
    // event is what holds the move off.
    QTest::newRow("back in its place and dragged: the free area leaves it where dragged")
        << Events{centre, declared, Hide{}, ShowInPlace{},
                  WorkAreaChanged{kDragged, kDragged, kOnWholeScreen}}
        << placed +
               QStringList{QStringLiteral("hidden"), QStringLiteral("back"), QStringLiteral("back")}
        << byDeclared + QStringList{QStringLiteral("remember"), QStringLiteral("put back")};
    // That the user moved the window outlasts the hidden state: the return is a "put back" and not
    // a move to 537,372, the place the free area changed to meanwhile.
    QTest::newRow("moved by its user, then hidden: the free area moves it no more")
        << Events{centre,
                  declared,
                  Framed{kNoFrame, kDragged, kByNoFrame},
                  Hide{},
                  WorkAreaChanged{kDragged, std::nullopt, kOnWholeScreen},
                  ShowInPlace{},
                  WorkAreaChanged{kDragged, kDragged, kOnWholeScreen}}
        << placed + QStringList{QStringLiteral("moved by its user"), QStringLiteral("hidden"),
                                QStringLiteral("hidden"), QStringLiteral("back"),
                                QStringLiteral("back")}
        << byDeclared + QStringList{QStringLiteral("remember"), QStringLiteral("put back")};
    // Without a Hide before it, the event neither changes the state nor asks for a "put back", so
    // the frame report is handled as in the usual start.
    QTest::newRow("shown in place without having been hidden: just shown, still followed")
        << Events{centre, ShowInPlace{}, declared}
        << QStringList{QStringLiteral("being placed"), QStringLiteral("being placed"),
                       QStringLiteral("placed by plorvik")}
        << byDeclared;
    // There is no Centre event, so the state stays "unplaced" and nothing is centred. Keeping in
    // view, remembering and putting back work without it.
    QTest::newRow("never placed by plorvik: left where it is, but kept on the monitors")
        << Events{Framed{kDeclared, kDragged, kByDeclared},
                  WorkAreaChanged{kDragged, kDragged, kOnWholeScreen}, MonitorsChanged{true},
                  Hide{}, ShowInPlace{}}
        << QStringList{QStringLiteral("unplaced"), QStringLiteral("unplaced"),
                       QStringLiteral("unplaced"), QStringLiteral("hidden"), QStringLiteral("back")}
        << QStringList{QStringLiteral("keep on monitors"), QStringLiteral("remember"),
                       QStringLiteral("put back")};
    // Centring a window already shown moves it in whatever state it is and leaves that state
    // alone: it goes on being placed the first time and stays back the second time.
    QTest::newRow("centred once shown: followed only where it was before")
        << Events{centre,
                  Centre{true, kDeclared, kByDeclared},
                  Hide{},
                  ShowInPlace{},
                  Centre{true, kDeclared, kByDeclared},
                  Framed{kNoFrame, kByDeclared, kByNoFrame}}
        << QStringList{QStringLiteral("being placed"), QStringLiteral("being placed"),
                       QStringLiteral("hidden"),       QStringLiteral("back"),
                       QStringLiteral("back"),         QStringLiteral("back")}
        << byDeclared + QStringList{QStringLiteral("remember"), QStringLiteral("put back"),
                                    move(kByDeclared)};
}

// Feeds a row's events through the state machine, handing each returned state to the next step.
// The states are listed one per event, the actions in one flat list, so a row does not tell which
// event caused which action.
void TestPlacement::places()
{
    QFETCH(Events, events);
    QFETCH(QStringList, places);
    QFETCH(QStringList, actions);
    // A default Placing is the window not yet placed, where every row begins.
    placement::Placing placing;
    QStringList placesSeen;
    QStringList actionsSeen;
    for (const placement::Event &event : events) {
        // The step returns the new state together with the actions to do and carries out none
        // itself, so this test needs neither a window nor a window system.
        auto [next, done] = placement::step(placing, event);
        placing = std::move(next);
        placesSeen << nameOf(placing.place);
        for (const placement::Action &action : done)
            actionsSeen << nameOf(action);
    }
    // QCOMPARE leaves the function on a mismatch, so the states are reported before the actions
    // that follow from them.
    QCOMPARE(placesSeen, places);
    QCOMPARE(actionsSeen, actions);
}

// No application object is created: the functions under test are given plain rectangles and
// points. The moc output is included below because the class with Q_OBJECT is defined in this
// source file.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
