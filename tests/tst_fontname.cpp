// SPDX-License-Identifier: MIT
#include "core/fontname.h"

#include <QtTest>

// Runs parseFontName() over a table of font descriptions, each a family followed by a size, and
// compares the family and points it returns. Rows that must be refused share the same columns and
// are told apart by an empty family.
class TestFontName : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestFontName::parse_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("family"); // empty: nothing read
    QTest::addColumn<double>("points");
    QTest::newRow("family and size") << "Cantarell 11"
                                     << "Cantarell" << 11.0;
    QTest::newRow("style words stay with the family") << "Noto Sans Medium 10.5"
                                                      << "Noto Sans Medium" << 10.5;
    QTest::newRow("spaces around") << "  Adwaita Sans   11 "
                                   << "Adwaita Sans" << 11.0;
    QTest::newRow("no size") << "Cantarell"
                             << "" << 0.0;
    QTest::newRow("no family") << " 11"
                               << "" << 0.0;
    QTest::newRow("size not a number") << "Cantarell Bold"
                                       << "" << 0.0;
    QTest::newRow("size zero") << "Cantarell 0"
                               << "" << 0.0;
    QTest::newRow("size negative") << "Cantarell -3"
                                   << "" << 0.0;
    // "1e9" is a well-formed number, so it has to be refused for its magnitude.
    QTest::newRow("size absurd") << "Cantarell 1e9"
                                 << "" << 0.0;
    // NaN compares false with any bound, so a check such as points <= 0 would let it through.
    QTest::newRow("size not a number at all") << "Cantarell nan"
                                              << "" << 0.0;
    QTest::newRow("empty") << ""
                           << "" << 0.0;
}

void TestFontName::parse()
{
    QFETCH(QString, description);
    QFETCH(QString, family);
    QFETCH(double, points);
    const auto parsed = parseFontName(description);
    // An empty family column means that no result is expected, and the fields are then not read.
    QCOMPARE(parsed.has_value(), !family.isEmpty());
    if (parsed) {
        QCOMPARE(parsed->family, family);
        QCOMPARE(parsed->points, points);
    }
}

QTEST_MAIN(TestFontName)
#include "tst_fontname.moc"
