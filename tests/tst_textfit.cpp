// SPDX-License-Identifier: MIT
#include "widgets/textfit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <QtTest>

#include <cmath>

// Fitting a message's text: the size that shows it whole, wrapped at the room's width, or
// nothing where it must scroll. Rooms are told in the font's own terms (so many lines, as wide as
// some text), which hold whatever font the machine has.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
};

namespace {
QFont font()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

// A line's height as the text view lays a line out.
qreal lineHeight()
{
    QTextLayout layout(QStringLiteral("Xg"), font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1000);
    layout.endLayout();
    return line.height();
}
} // namespace

void TestTextFit::fits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roomFor"); // the room is as wide as this, or wide where empty
    QTest::addColumn<int>("roomLines");   // and this many lines high
    QTest::addColumn<int>("lines");       // the lines the text takes, or -1 where it does not fit

    const QString wide;
    const QString sixWords = QStringLiteral("word word word word word word");
    const QString twoWords = QStringLiteral("word word");
    QTest::newRow("one short line") << QStringLiteral("Hello") << wide << 5 << 1;
    QTest::newRow("empty") << QString() << wide << 5 << 1;
    QTest::newRow("a line per paragraph") << QStringLiteral("one\ntwo\nthree") << wide << 5 << 3;
    QTest::newRow("an empty paragraph is a line")
        << QStringLiteral("one\n\nthree") << wide << 5 << 3;
    // wrapped at word boundaries, two words a line
    QTest::newRow("wrapped") << sixWords << twoWords << 5 << 3;
    // a word two and a half rooms wide is broken anywhere, into three lines
    QTest::newRow("a word too long")
        << QString(50, QLatin1Char('m')) << QString(20, QLatin1Char('m')) << 10 << 3;
    QTest::newRow("as many lines as there is room")
        << QStringLiteral("1\n2\n3\n4\n5") << wide << 5 << 5;
    QTest::newRow("a line more than the room")
        << QStringLiteral("1\n2\n3\n4\n5\n6") << wide << 5 << -1;
    QTest::newRow("wrapped beyond the room")
        << (sixWords + QLatin1Char(' ')).repeated(3) << twoWords << 5 << -1;
    // far too much text for the room: not measured at all
    QTest::newRow("far too much") << QString(100000, QLatin1Char('x')) << wide << 5 << -1;
}

void TestTextFit::fits()
{
    QFETCH(QString, text);
    QFETCH(QString, roomFor);
    QFETCH(int, roomLines);
    QFETCH(int, lines);
    const QFontMetricsF metrics(font());
    const qreal line = lineHeight();
    const int width = roomFor.isEmpty()
                          ? static_cast<int>(40 * metrics.averageCharWidth())
                          : static_cast<int>(std::ceil(metrics.horizontalAdvance(roomFor))) + 1;
    // each paragraph takes whole pixels
    const QSize room(width, roomLines * static_cast<int>(std::ceil(line)));

    const auto fitted = widgets::fitText(text, font(), room);
    if (lines < 0) {
        QVERIFY2(!fitted, qPrintable(QStringLiteral("fitted %1x%2 into %3x%4")
                                         .arg(fitted->width())
                                         .arg(fitted->height())
                                         .arg(room.width())
                                         .arg(room.height())));
        return;
    }
    QVERIFY2(fitted, qPrintable(QStringLiteral("nothing fitted into %1x%2, lines of %3 px")
                                    .arg(room.width())
                                    .arg(room.height())
                                    .arg(line)));
    QVERIFY2(std::abs(fitted->height() - widgets::kTextSlack - lines * line) <= lines,
             qPrintable(QStringLiteral("%1 px high for %2 lines of %3 px")
                            .arg(fitted->height())
                            .arg(lines)
                            .arg(line)));
    QVERIFY(fitted->width() <= room.width() + widgets::kTextSlack);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (lines == paragraphs.size()) {
        // unwrapped: as wide as its widest paragraph
        qreal widest = 0;
        for (const QString &paragraph : paragraphs)
            widest = std::max(widest, metrics.horizontalAdvance(paragraph));
        QVERIFY2(
            std::abs(fitted->width() - widgets::kTextSlack - widest) <= 1.5,
            qPrintable(
                QStringLiteral("%1 px wide, its widest line %2").arg(fitted->width()).arg(widest)));
    } else {
        // wrapped: its lines fill the room but for what the next word or letter would take
        QVERIFY2(fitted->width() > room.width() / 2,
                 qPrintable(QStringLiteral("%1 px wide in a room %2 px wide")
                                .arg(fitted->width())
                                .arg(room.width())));
    }
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
