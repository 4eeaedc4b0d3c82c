// SPDX-License-Identifier: MIT
#include "core/placement.h"

#include <QTest>

using placement::Monitor;
using Monitors = std::vector<Monitor>;
// QTest stores the values of a test table by their registered metatype, so a whole list of
// monitors can be a column only once it is declared here.
Q_DECLARE_METATYPE(Monitors)

namespace {
// Two monitors side by side, the primary on the left, and a panel along the top of each.
const Monitor kLeft{{0, 0, 1280, 1024}, {0, 30, 1280, 994}};
const Monitor kRight{{1280, 0, 1280, 1024}, {1280, 30, 1280, 994}};
} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void keepOnMonitors_data();
    void keepOnMonitors();
    void monitorOf_data();
    void monitorOf();
};

void TestPlacement::keepOnMonitors_data()
{
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("kept");

    const QRect window(1700, 400, 545, 270);
    QTest::newRow("still on its monitor") << Monitors{kLeft, kRight} << window << window;
    // The frame covers x 1000 to 1544, so 280 columns lie on the left monitor and 265 on the
    // right. No part is off screen, and it is left where it is.
    QTest::newRow("across two monitors")
        << Monitors{kLeft, kRight} << QRect(1000, 400, 545, 270) << QRect(1000, 400, 545, 270);
    QTest::newRow("under a panel, still on the monitor")
        << Monitors{kLeft} << QRect(100, 0, 545, 270) << QRect(100, 0, 545, 270);
    // The frame is moved, never resized: x becomes 1280 - 545 = 735, the last place where the full
    // width fits, and y stays at 400.
    QTest::newRow("its monitor gone: the nearest place on the one left")
        << Monitors{kLeft} << window << QRect(735, 400, 545, 270);
    QTest::newRow("its monitor gone, the primary left on the right")
        << Monitors{kRight} << QRect(100, 900, 545, 270) << QRect(1280, 754, 545, 270);
    QTest::newRow("an edge over the screen's edge")
        << Monitors{kLeft} << QRect(1227, 400, 545, 270) << QRect(735, 400, 545, 270);
    // A frame that has to move is fitted into the free area, so y goes from -50 to 30 and not to
    // 0. The row that lies under a panel does not have to move and keeps y 0.
    QTest::newRow("above the screen, into the free area below the panel")
        << Monitors{kLeft} << QRect(100, -50, 545, 270) << QRect(100, 30, 545, 270);
    QTest::newRow("its monitor smaller now")
        << Monitors{{{0, 0, 1024, 768}, {0, 0, 1024, 768}}} << QRect(700, 600, 545, 270)
        << QRect(479, 498, 545, 270);
    QTest::newRow("larger than any monitor: its top left corner in view")
        << Monitors{{{0, 0, 400, 300}, {0, 0, 400, 300}}} << QRect(-100, 50, 545, 400)
        << QRect(0, 0, 545, 400);
    // The gap runs from x 1280 to 1399. The frame has 180 columns on the left monitor, 120 in the
    // gap and 245 on the right one, so it goes to the right one's edge at 1400.
    QTest::newRow("over a gap between monitors: onto the one holding most")
        << Monitors{kLeft, {{1400, 0, 1280, 1024}, {1400, 0, 1280, 1024}}}
        << QRect(1100, 400, 545, 270) << QRect(1400, 400, 545, 270);
    QTest::newRow("monitors arranged otherwise: onto the nearest")
        << Monitors{kLeft, {{0, 1024, 1280, 1024}, {0, 1024, 1280, 1024}}}
        << QRect(1500, 1500, 545, 270) << QRect(735, 1500, 545, 270);
    QTest::newRow("no monitors known: left alone") << Monitors{} << window << window;
}

void TestPlacement::keepOnMonitors()
{
    QFETCH(Monitors, monitors);
    QFETCH(QRect, frame);
    QFETCH(QRect, kept);
    QCOMPARE(placement::keepOnMonitors(frame, monitors), kept);
}

void TestPlacement::monitorOf_data()
{
    QTest::addColumn<Monitors>("monitors");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("monitor");

    QTest::newRow("wholly on the second")
        << Monitors{kLeft, kRight} << QRect(1700, 400, 545, 270) << 1;
    QTest::newRow("most of it on the first")
        << Monitors{kLeft, kRight} << QRect(1000, 400, 545, 270) << 0;
    // The frame covers x 1180 to 1379, 100 columns on either side of 1280. A tie goes to the
    // earlier monitor in the list.
    QTest::newRow("alike on both: the primary")
        << Monitors{kLeft, kRight} << QRect(1180, 400, 200, 270) << 0;
    QTest::newRow("on none: the nearest")
        << Monitors{kLeft, kRight} << QRect(2600, 1100, 545, 270) << 1;
}

void TestPlacement::monitorOf()
{
    QFETCH(Monitors, monitors);
    QFETCH(QRect, frame);
    QFETCH(int, monitor);
    QCOMPARE(placement::monitorOf(frame, monitors), std::size_t(monitor));
}

// The tests compute with plain rectangles and need no application object or display.
QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
