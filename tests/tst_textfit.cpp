// SPDX-License-Identifier: MIT
#include "widgets/textfit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtTest>

#include <cmath>

// Fitting a message's text: the size that shows it whole, wrapped at the room's width, or
// nothing where it must scroll.
class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
};

void TestTextFit::fits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("roomChars"); // the room's width, in the font's average characters
    QTest::addColumn<QString>("unit");  // or in this character's width
    QTest::addColumn<int>("roomLines"); // its height, in lines
    QTest::addColumn<int>("lines");     // the lines the text takes, or -1 where it does not fit

    const QString sentence = QStringLiteral("the quick brown fox jumps over the lazy dog");
    const QString average;
    QTest::newRow("one short line") << QStringLiteral("Hello") << 40 << average << 5 << 1;
    QTest::newRow("empty") << QString() << 40 << average << 5 << 1;
    QTest::newRow("a line per paragraph")
        << QStringLiteral("one\ntwo\nthree") << 40 << average << 5 << 3;
    QTest::newRow("an empty paragraph is a line")
        << QStringLiteral("one\n\nthree") << 40 << average << 5 << 3;
    // narrower than the sentence: wrapped at word boundaries into more lines
    QTest::newRow("wrapped") << sentence << 20 << average << 5 << 3;
    // a word two and a half rooms wide is broken anywhere, into three lines
    QTest::newRow("a word too long")
        << QString(50, QLatin1Char('m')) << 20 << QStringLiteral("m") << 10 << 3;
    QTest::newRow("as many lines as there is room")
        << QStringLiteral("1\n2\n3\n4\n5") << 40 << average << 5 << 5;
    QTest::newRow("a line more than the room")
        << QStringLiteral("1\n2\n3\n4\n5\n6") << 40 << average << 5 << -1;
    QTest::newRow("wrapped beyond the room") << sentence.repeated(3) << 20 << average << 5 << -1;
    // far too much text for the room: not measured at all
    QTest::newRow("far too much") << QString(100000, QLatin1Char('x')) << 40 << average << 5 << -1;
}

void TestTextFit::fits()
{
    QFETCH(QString, text);
    QFETCH(int, roomChars);
    QFETCH(QString, unit);
    QFETCH(int, roomLines);
    QFETCH(int, lines);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height() + std::max<qreal>(metrics.leading(), 0);
    const qreal unitWidth =
        unit.isEmpty() ? metrics.averageCharWidth() : metrics.horizontalAdvance(unit);
    const QSize room(static_cast<int>(roomChars * unitWidth),
                     static_cast<int>(std::ceil(roomLines * lineHeight)));

    const auto fitted = widgets::fitText(text, font, room);
    if (lines < 0) {
        QVERIFY2(!fitted, qPrintable(QStringLiteral("fitted %1x%2 into %3x%4")
                                         .arg(fitted->width())
                                         .arg(fitted->height())
                                         .arg(room.width())
                                         .arg(room.height())));
        return;
    }
    QVERIFY(fitted);
    // each paragraph's height is rounded up to whole pixels
    QVERIFY2(std::abs(fitted->height() - widgets::kTextSlack - lines * lineHeight) <= lines,
             qPrintable(QStringLiteral("%1 px high for %2 lines of %3 px")
                            .arg(fitted->height())
                            .arg(lines)
                            .arg(lineHeight)));
    QVERIFY(fitted->width() <= room.width() + widgets::kTextSlack + 1);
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
