// SPDX-License-Identifier: MIT
#include "composer/composer.h"
#include "core/usagehint.h"

#include <QTest>

Q_DECLARE_METATYPE(TMessageKind)

namespace {
// A screen that writes down what the commands do to it, in order.
struct RecordedScreen
{
    QStringList steps;
    std::vector<DialogContent> dialogs;

    composer::Screen screen()
    {
        return {
            [this] { steps << QStringLiteral("hide"); },
            [this] { steps << QStringLiteral("show"); },
            [this](const DialogContent &content) {
                steps << QStringLiteral("dialog");
                dialogs.push_back(content);
                return 0;
            },
        };
    }
};
} // namespace

class TestComposer : public QObject
{
    Q_OBJECT

private slots:
    void create_data();
    void create();
    void customTitleStays();
    void usageHint();
};

// Each row: the kind, the caption field, the title before, and what the dialog is captioned and
// the title is afterwards.
void TestComposer::create_data()
{
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("titleAfter");
    QTest::newRow("warning keeps the title")
        << mkWarning << QStringLiteral("X") << QStringLiteral("Warning")
        << QStringLiteral("plorvik");
    QTest::newRow("error") << mkError << QString() << QStringLiteral("Error")
                           << QStringLiteral("plorvik");
    QTest::newRow("information") << mkInformation << QString() << QStringLiteral("Information")
                                 << QStringLiteral("plorvik");
    QTest::newRow("confirmation") << mkConfirmation << QString() << QStringLiteral("Confirm")
                                  << QStringLiteral("plorvik");
    QTest::newRow("custom takes the field")
        << mkCustom << QStringLiteral("X") << QStringLiteral("X") << QStringLiteral("X");
    QTest::newRow("custom, empty field") << mkCustom << QString() << QString() << QString();
    QTest::newRow("custom, cut to 255 characters")
        << mkCustom << QString(400, QLatin1Char('c')) << QString(255, QLatin1Char('c'))
        << QString(255, QLatin1Char('c'));
}

// The window leaves the screen, the dialog shows everything chosen, the window comes back.
void TestComposer::create()
{
    QFETCH(TMessageKind, kind);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, titleAfter);
    RecordedScreen screen;
    composer::Composer commands(screen.screen());
    commands.setTitle(QStringLiteral("plorvik"));
    const TButtonSet buttons{bkYes, bkNo, bkIgnore};
    commands.create({kind, buttons, QStringLiteral("a\r\nb"), field});

    QCOMPARE(screen.steps, (QStringList{QStringLiteral("hide"), QStringLiteral("dialog"),
                                        QStringLiteral("show")}));
    const DialogContent &shown = screen.dialogs.front();
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.text, QStringLiteral("a\r\nb"));
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.buttons, buttons);
    QCOMPARE(shown.helpContext, 0);
    QCOMPARE(commands.title(), titleAfter);
}

// A custom caption stays the title: later custom messages and the hint carry it, other kinds
// keep their own caption.
void TestComposer::customTitleStays()
{
    RecordedScreen screen;
    composer::Composer commands(screen.screen());
    commands.setTitle(QStringLiteral("plorvik"));
    commands.create({mkCustom, {bkOK}, QString(), QStringLiteral("X")});
    commands.create({mkWarning, {bkOK}, QString(), QStringLiteral("Y")});
    commands.showUsageHint();
    QCOMPARE(screen.dialogs.size(), std::size_t(3));
    QCOMPARE(screen.dialogs[1].caption, QStringLiteral("Warning"));
    QCOMPARE(screen.dialogs[2].caption, QStringLiteral("X"));
    QCOMPARE(commands.title(), QStringLiteral("X"));
}

// The hint: the two lines, one OK, no icon, the title as caption; the window stays.
void TestComposer::usageHint()
{
    RecordedScreen screen;
    composer::Composer commands(screen.screen());
    commands.setTitle(QStringLiteral("plorvik"));
    commands.showUsageHint();
    QCOMPARE(screen.steps, QStringList{QStringLiteral("dialog")});
    const DialogContent &shown = screen.dialogs.front();
    QCOMPARE(shown.caption, QStringLiteral("plorvik"));
    QCOMPARE(shown.text, QStringLiteral("- first open some application\r\n"
                                        "- now start plorvik and create funny message"));
    QCOMPARE(shown.kind, mkCustom);
    QCOMPARE(shown.buttons, TButtonSet{bkOK});
    QCOMPARE(commands.title(), QStringLiteral("plorvik"));
}

QTEST_GUILESS_MAIN(TestComposer)
#include "tst_composer.moc"
