// SPDX-License-Identifier: MIT
#include "core/dialogrules.h"
#include "platform/desktop.h"
#include "platform/windows.h"
#include "support/lookup.h"
#include "support/modal.h"
#include "widgets/gtkmessage.h"
#include "widgets/look.h"
#include "widgets/messagedialog.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

// Runs real MessageDialog windows and checks what the user meets: buttons, keys, clipboard,
// accessibility, caption, text and size. Most tests build the content, register a callback with
// onNextDialog() and only then call exec(), which blocks until the dialog closes; the callback
// acts on the open dialog meanwhile, and the result is compared after exec() returns. Anything
// that holds only while the dialog is open must therefore be read in the callback. Expected
// results come from dialogrules::modalResult(), with -1 in the tables for a dialog that stays
// open.
Q_DECLARE_METATYPE(TButtonSet)

using widgets::MessageDialog;

namespace {

// Whether the condition comes about within as long as it may take on a busy machine, in a
// sanitizer build, events handled meanwhile.
template <class Condition> bool eventually(Condition condition)
{
    constexpr int kDeadlineMs = 10000;
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < kDeadlineMs)
        QTest::qWait(20);
    return condition();
}

// What a dialog of this kind shows with the text and buttons, captioned as plorvik captions it.
DialogContent content(const QString &text, TMessageKind kind, TButtonSet buttons,
                      const QString &title = QStringLiteral("plorvik"))
{
    // The title goes through dialogrules::caption(), so it has an effect for mkCustom only; with
    // the other kinds the caption is the fixed word for the kind.
    return {dialogrules::caption(kind, title), text, kind, buttons, 0};
}
} // namespace

class TestMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void buttons_data();
    void buttons();
    void accessKeys_data();
    void accessKeys();
    void copy();
    void accessible();
    void helpStaysOpen();
    void closeBox();
    void captionAndIcon_data();
    void captionAndIcon();
    void textIsPlain_data();
    void textIsPlain();
    void textInWindowTextColour();
    void wrapsAtHalfTheScreen_data();
    void wrapsAtHalfTheScreen();
    void shortTextStaysSmall();
    void hugeTextFitsTheScreen_data();
    void hugeTextFitsTheScreen();
    void textBesideTheIcon_data();
    void textBesideTheIcon();
    // On GNOME only: the alert dialog.
    void alertLayout_data();
    void alertLayout();
    void alertText_data();
    void alertText();
    void alertTakesGtksOwnIcon();
    // On the looks GTK's toolkits draw: GNOME's alert, and GTK 3's own.
    void focusRingAndAccessKeys();
    // On GTK 3's look only.
    void gtkDrawsItsOwnMessage_data();
    void gtkDrawsItsOwnMessage();

private:
    // Whether two buttons have the one width a message's buttons share. GTK shares its row of
    // buttons equally in whole pixels and gives the first ones the pixel or two left over, as in
    // the desktop's own message: there the widths may differ by that pixel.
    bool oneWidth(int width, int first) const
    {
        return gtk() ? std::abs(width - first) <= 1 : width == first;
    }

    // On GNOME's look, the alert's.
    const gnome::Look *alert() const { return std::get_if<gnome::Look>(&look); }
    // On GTK 3's look, its own.
    const widgets::GtkLook *gtk() const { return std::get_if<widgets::GtkLook>(&look); }

    platform::Windows windows;
    widgets::MessageLook look = widgets::StyledLook{};
};

// Built a second time as tst_messagedialog_gnome, where every case runs on GNOME's look: the
// message drawn as its alert dialog keeps every behaviour of the message; and a third time as
// tst_messagedialog_gtk, on GTK 3's look as Xfce's own library makes a message (with the kind's
// icon), on an X server GTK draws for.
void TestMessageDialog::initTestCase()
{
#ifdef PLORVIK_GNOME_LOOK
    look = gnome::decide({QStringLiteral("Cantarell 11"), QStringLiteral("Adwaita"), 0});
#endif
#ifdef PLORVIK_GTK_LOOK
    QVERIFY2(widgets::gtkCanDraw(), "GTK 3 cannot draw here");
    look = widgets::GtkLook{true};
#endif
}

// Qt Test calls this after each row. A dialog or helper window left over fails here, at the row
// that left it, instead of disturbing the next one.
void TestMessageDialog::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Each row: the set, the labels left to right, what Enter and what Esc does (the result, or
// -1 when the dialog stays open).
void TestMessageDialog::buttons_data()
{
    QTest::addColumn<TButtonSet>("set");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("enterResult");
    QTest::addColumn<int>("escResult");
    using dialogrules::modalResult;
    // -1 stands for "still open". It is a mark of these tables and is never compared with the
    // value exec() returns.
    const int yes = modalResult(bkYes), no = modalResult(bkNo), ok = modalResult(bkOK),
              cancel = modalResult(bkCancel), abort = modalResult(bkAbort), open = -1;

    QTest::newRow("Yes No Ignore")
        << TButtonSet{bkYes, bkNo, bkIgnore}
        << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Ignore")}
        << yes << no;
    // OK is default and cancel button at once, so Enter and Esc give the same result.
    QTest::newRow("OK alone") << TButtonSet{bkOK} << QStringList{QStringLiteral("OK")} << ok << ok;
    QTest::newRow("Help OK Cancel")
        << TButtonSet{bkHelp, bkOK, bkCancel}
        << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Help")}
        << ok << cancel;
    // No default: the first button has the focus, and Enter presses the focused button.
    QTest::newRow("Abort Ignore All")
        << TButtonSet{bkAbort, bkIgnore, bkAll}
        << QStringList{QStringLiteral("&Abort"), QStringLiteral("&Ignore"), QStringLiteral("&All")}
        << abort << open;
    // The set is named out of order and must be laid out as Retry, No to All, Yes to All. Retry
    // answers Enter; with no cancel button, Esc does nothing.
    QTest::newRow("all labels") << TButtonSet{bkNoToAll, bkYesToAll, bkRetry}
                                << QStringList{QStringLiteral("&Retry"),
                                               QStringLiteral("N&o to All"),
                                               QStringLiteral("Yes to &All")}
                                << modalResult(bkRetry) << open;
}

void TestMessageDialog::buttons()
{
    QFETCH(TButtonSet, set);
    QFETCH(QStringList, labels);
    QFETCH(int, enterResult);
    QFETCH(int, escResult);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        MessageDialog dialog(content(QStringLiteral("text"), mkConfirmation, set), look, windows);
        int seen = -2;
        bool stayedOpen = false;
        const auto closing = onNextDialog([&](QDialog *shown) {
            QCOMPARE(buttonLabels(*shown), labels);
            const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                QVERIFY(oneWidth(button->width(), buttons.first()->width()));
            pressKey(shown, key);
            stayedOpen = shown->isVisible();
        });
        seen = dialog.exec();
        const int expected = key == Qt::Key_Return ? enterResult : escResult;
        if (expected == -1) {
            QVERIFY(stayedOpen);
            QCOMPARE(seen, 0); // closed by the close box afterwards
        } else {
            QVERIFY(!stayedOpen);
            QCOMPARE(seen, expected);
        }
    }
}

// Each row: the set, the keys typed, and the result (-1: still open, and which button has the
// focus then).
void TestMessageDialog::accessKeys_data()
{
    QTest::addColumn<TButtonSet>("set");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("focused");
    const TButtonSet yesNoIgnore{bkYes, bkNo, bkIgnore};
    const TButtonSet sharedA{bkAbort, bkAll, bkYesToAll};
    using dialogrules::modalResult;
    QTest::newRow("letter") << yesNoIgnore << QKeySequence(Qt::Key_N) << modalResult(bkNo)
                            << QString();
    QTest::newRow("capital letter")
        << yesNoIgnore << QKeySequence(Qt::SHIFT | Qt::Key_I) << -1 << QStringLiteral("&Yes");
    QTest::newRow("letter of no button")
        << yesNoIgnore << QKeySequence(Qt::Key_Q) << -1 << QStringLiteral("&Yes");
    QTest::newRow("Tab moves on") << yesNoIgnore << QKeySequence(Qt::Key_Tab) << -1
                                  << QStringLiteral("&No");
    // This set has no default button, so the focus starts on the first, Abort. One press of the
    // shared letter takes it to the next button on 'a', All, and presses nothing.
    QTest::newRow("shared letter moves the focus")
        << sharedA << QKeySequence(Qt::Key_A) << -1 << QStringLiteral("&All");
    // Three presses go from Abort to All, to Yes to All and back to Abort.
    QTest::newRow("shared letter cycles")
        << sharedA << QKeySequence(Qt::Key_A, Qt::Key_A, Qt::Key_A) << -1
        << QStringLiteral("&Abort");
    // Two presses reach Yes to All, and Enter then presses that button, which shows that Enter
    // follows the moved focus.
    QTest::newRow("then Enter presses the focused one")
        << sharedA << QKeySequence(Qt::Key_A, Qt::Key_A, Qt::Key_Return) << modalResult(bkYesToAll)
        << QString();
    // No also contains an 'o', but its access key is 'n'. Just one button answers to 'o', so it is
    // pressed at once.
    QTest::newRow("No to All by its letter")
        << TButtonSet{bkNoToAll, bkNo} << QKeySequence(Qt::Key_O) << modalResult(bkNoToAll)
        << QString();
}

void TestMessageDialog::accessKeys()
{
    QFETCH(TButtonSet, set);
    QFETCH(QKeySequence, keys);
    QFETCH(int, result);
    QFETCH(QString, focused);
    MessageDialog dialog(content(QStringLiteral("text"), mkWarning, set), look, windows);
    bool open = false;
    QString focus;
    const auto closing = onNextDialog([&](QDialog *shown) {
        for (int i = 0; i < keys.count() && shown->isVisible(); ++i)
            pressKey(shown, keys[i].key(), keys[i].keyboardModifiers());
        open = shown->isVisible();
        if (auto *button = qobject_cast<QPushButton *>(shown->focusWidget()))
            focus = button->text();
    });
    const int seen = dialog.exec();
    if (result == -1) {
        QVERIFY(open);
        QCOMPARE(focus, focused);
    } else {
        QCOMPARE(seen, result);
    }
}

void TestMessageDialog::copy()
{
    MessageDialog dialog(content(QStringLiteral("a & b\r\nc"), mkCustom,
                                 TButtonSet{bkNo, bkYes, bkHelp}, QStringLiteral("<i>R&D</i>")),
                         look, windows);
    QGuiApplication::clipboard()->clear();
    bool open = false;
    const auto closing = onNextDialog([&](QDialog *shown) {
        pressKey(shown, Qt::Key_C, Qt::ControlModifier);
        open = shown->isVisible();
    });
    dialog.exec();
    QVERIFY(open);
    const QString rule(27, QLatin1Char('-'));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             rule + QStringLiteral("\n<i>R&D</i>\n") + rule + QStringLiteral("\na & b\nc\n") +
                 rule + QStringLiteral("\nYes   No   Help   \n") + rule + QLatin1Char('\n'));
}

// Met as a dialog whose name is the caption and whose description the whole text, which screen
// readers speak and show in braille when it opens, before its focused button.
void TestMessageDialog::accessible()
{
    MessageDialog dialog(
        content(QStringLiteral("Do you?\nReally?"), mkConfirmation, TButtonSet{bkYes, bkNoToAll}),
        look, windows);
    const auto closing = onNextDialog([](QDialog *shown) {
        QAccessibleInterface *message = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(message);
        QCOMPARE(message->role(), QAccessible::Dialog);
        QCOMPARE(message->text(QAccessible::Name), QStringLiteral("Confirm"));
        QCOMPARE(message->text(QAccessible::Description), QStringLiteral("Do you?\nReally?"));
        QStringList names;
        for (int i = 0; i < message->childCount(); ++i)
            if (message->child(i)->role() == QAccessible::Button)
                names << message->child(i)->text(QAccessible::Name);
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("No to All"), QStringLiteral("Yes")}));
        QVERIFY(message->focusChild());
        QCOMPARE(message->focusChild()->text(QAccessible::Name), QStringLiteral("Yes"));
    });
    dialog.exec();
}

void TestMessageDialog::helpStaysOpen()
{
    MessageDialog dialog(content(QStringLiteral("text"), mkInformation, TButtonSet{bkHelp}), look,
                         windows);
    QSignalSpy help(&dialog, &MessageDialog::helpRequested);
    bool stayedOpen = false;
    const auto closing = onNextDialog([&](QDialog *shown) {
        QTest::mouseClick(found<QPushButton>(*shown, QStringLiteral("buttonHelp")), Qt::LeftButton);
        pressKey(shown, Qt::Key_Return);
        stayedOpen = shown->isVisible();
    });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(stayedOpen);
    QCOMPARE(help.count(), 2);
    QCOMPARE(help.first().first().toInt(), 0);
}

void TestMessageDialog::closeBox()
{
    MessageDialog dialog(content(QStringLiteral("text"), mkWarning, TButtonSet{bkYes, bkNo}), look,
                         windows);
    const auto closing = onNextDialog([](QDialog *shown) { shown->close(); });
    QCOMPARE(dialog.exec(), 0);
}

void TestMessageDialog::captionAndIcon_data()
{
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::newRow("warning") << mkWarning << QStringLiteral("T") << QStringLiteral("Warning")
                             << true;
    QTest::newRow("error") << mkError << QStringLiteral("T") << QStringLiteral("Error") << true;
    QTest::newRow("information") << mkInformation << QStringLiteral("T")
                                 << QStringLiteral("Information") << true;
    QTest::newRow("confirmation") << mkConfirmation << QStringLiteral("T")
                                  << QStringLiteral("Confirm") << true;
    QTest::newRow("custom") << mkCustom << QStringLiteral("X") << QStringLiteral("X") << false;
    QTest::newRow("custom, empty") << mkCustom << QString() << QString() << false;
    // Qt reads "[*]" in a window title as the place of its modified marker and shows it as text
    // only when it is doubled. The dialog has to escape it, so that the caption appears exactly as
    // given.
    QTest::newRow("custom, modified marker is text")
        << mkCustom << QStringLiteral("draft [*] and [*][*]")
        << QStringLiteral("draft [*] and [*][*]") << false;
    QTest::newRow("custom, markup and ampersands are text")
        << mkCustom << QStringLiteral("<b>R&D</b> %1") << QStringLiteral("<b>R&D</b> %1") << false;
    const QString odd = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81 "
                                          "\xF0\x9F\x98\x80 \t\x01\x7F %1 {0} ${HOME} %s &&");
    QTest::newRow("custom, any script and control") << mkCustom << odd << odd << false;
}

void TestMessageDialog::captionAndIcon()
{
    QFETCH(TMessageKind, kind);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    MessageDialog dialog(content(QStringLiteral("text"), kind, TButtonSet{bkOK}, title), look,
                         windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        QCOMPARE(shownTitle(shown), caption);
        auto *iconLabel = shown->findChild<QLabel *>(QStringLiteral("icon"));
        QCOMPARE(iconLabel != nullptr, icon);
        if (iconLabel)
            QVERIFY(!iconLabel->pixmap().isNull());
        // centred on the screen
        const QRect screen = shown->screen()->availableGeometry();
        QVERIFY(qAbs(shown->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(shown->frameGeometry().center().y() - screen.center().y()) <= 1);
        QVERIFY(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    });
    dialog.exec();
}

void TestMessageDialog::textIsPlain_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Neither tags nor entities are interpreted: "&amp;" stays five characters and does not turn
    // into an ampersand.
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> &amp; <a href=x>link</a>")
                            << QStringLiteral("<b>bold</b> &amp; <a href=x>link</a>");
    QTest::newRow("CR LF is one break")
        << QStringLiteral("one\r\ntwo") << QStringLiteral("one\ntwo");
    // Leading blanks, the tab, the empty line and the final line break must all survive.
    QTest::newRow("lines and blanks kept")
        << QStringLiteral("  a\n\n\tb  \n") << QStringLiteral("  a\n\n\tb  \n");
    QTest::newRow("empty") << QString() << QString();
    const QString odd = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81 "
                                          "\xF0\x9F\x98\x80 \x01\x7F %1 {0} ${HOME} %s && [*]");
    QTest::newRow("scripts, marks, emoji, controls, placeholders") << odd << odd;
}

void TestMessageDialog::textIsPlain()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MessageDialog dialog(content(text, mkError, TButtonSet{bkOK}), look, windows);
    auto *view = dialog.findChild<QPlainTextEdit *>(QStringLiteral("text"));
    QVERIFY(view);
    QCOMPARE(view->toPlainText(), shown);
}

// The text reads as a message box's label, in the window text's colour, where the desktop's
// palette gives a text view's text another (LXQt's dark theme: a greyer one).
void TestMessageDialog::textInWindowTextColour()
{
    if (gtk())
        QSKIP("GTK draws the text in its theme's colour");
    const QPalette desktop = QApplication::palette();
    QPalette palette = desktop;
    palette.setColor(QPalette::Text, QColor(0xb8, 0xb8, 0xb8));
    palette.setColor(QPalette::WindowText, QColor(0xe1, 0xe6, 0xe6));
    QApplication::setPalette(palette);
    MessageDialog dialog(content(QStringLiteral("text"), mkError, TButtonSet{bkOK}), look, windows);
    QApplication::setPalette(desktop);
    const auto *view = found<QPlainTextEdit>(dialog, QStringLiteral("text"));
    QCOMPARE(view->palette().color(QPalette::Text), dialog.palette().color(QPalette::WindowText));
    if (!alert())
        QCOMPARE(view->palette().color(QPalette::Text), QColor(0xe1, 0xe6, 0xe6));
}

void TestMessageDialog::wrapsAtHalfTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // Both rows hold 1000 characters. This one has no space to break at, so the line must be
    // broken inside the word.
    QTest::newRow("one long word") << QString(1000, QLatin1Char('w'));
    QTest::newRow("many words") << QStringLiteral("word ").repeated(200);
}

void TestMessageDialog::wrapsAtHalfTheScreen()
{
    QFETCH(QString, text);
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    MessageDialog dialog(content(text, mkInformation, TButtonSet{bkOK}), look, windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        auto *view = found<QPlainTextEdit>(*shown, QStringLiteral("text"));
        QVERIFY(view->width() <= half + 40);
        QVERIFY(view->width() >= half * 9 / 10);
        QVERIFY(!view->verticalScrollBar()->isVisible());
        QVERIFY(view->height() > 5 * view->fontMetrics().height());
    });
    dialog.exec();
}

// A short text keeps the dialog small: no wider than half the screen, or than the desktop's own
// dialog is at the least (Xfce's are 500 pixels wide, more than half of this 800-pixel screen).
void TestMessageDialog::shortTextStaysSmall()
{
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    MessageDialog small(content(QStringLiteral("hi"), mkInformation, TButtonSet{bkOK}), look,
                        windows);
    small.show();
    const auto *text = found<QPlainTextEdit>(small);
    QVERIFY(text->width() < half / 4);
    QVERIFY(small.width() < (gtk() && gtk()->xfce ? 501 : half));
    QVERIFY(!text->verticalScrollBar()->isVisible());
}

void TestMessageDialog::hugeTextFitsTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // One row strains the number of lines, 100,000 of them, the other a single line of 1 << 20 =
    // 1,048,576 characters.
    QTest::newRow("100,000 lines") << QStringLiteral("line\n").repeated(100000);
    QTest::newRow("a megabyte without a break") << QString(1 << 20, QLatin1Char('x'));
}

void TestMessageDialog::hugeTextFitsTheScreen()
{
    QFETCH(QString, text);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MessageDialog dialog(content(text, mkWarning, TButtonSet{bkYes, bkNo}), look, windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        QVERIFY(shown->frameGeometry().height() <= screen.height());
        QVERIFY(shown->frameGeometry().width() <= screen.width());
        QVERIFY(screen.contains(found<QPushButton>(*shown, QStringLiteral("buttonNo"))
                                    ->geometry()
                                    .translated(shown->geometry().topLeft())));
        pressKey(shown, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), dialogrules::modalResult(bkNo));
}

namespace {

// The alert's buttons left to right, as shown.
QList<QPushButton *> shownButtons(const QDialog &dialog)
{
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

} // namespace

// Each row: the buttons, and the width each then has. The dialog is 300 px wide inside its edge
// at the least, and the buttons share it equally, 24 px from its sides and 12 apart, 44 px high
// (zenity's OK alone: 252 px; two: 120 px each); where they need more room the dialog grows,
// the buttons still side by side. The caption is the heading, drawn inside, and there is no title
// bar.
void TestMessageDialog::alertLayout_data()
{
    QTest::addColumn<TButtonSet>("set");
    QTest::addColumn<int>("width"); // 0: wider than a third of the narrowest dialog's row
    QTest::newRow("OK") << TButtonSet{bkOK} << 252;
    QTest::newRow("Yes No") << TButtonSet{bkYes, bkNo} << 120;
    QTest::newRow("Yes, No to All, Yes to All") << TButtonSet{bkYes, bkNoToAll, bkYesToAll} << 0;
}

void TestMessageDialog::alertLayout()
{
    const gnome::Look *gnomeLook = alert();
    if (!gnomeLook)
        QSKIP("GNOME's alert dialog only");
    QFETCH(TButtonSet, set);
    QFETCH(int, width);
    MessageDialog dialog(content(QStringLiteral("The disk is almost full."), mkError, set), look,
                         windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        QVERIFY(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(shown->windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
        // No compositor offscreen: GTK's square edge of 5 px around the dialog.
        QVERIFY(!shown->testAttribute(Qt::WA_TranslucentBackground));
        const int edge = gnomeLook->alert.edge + 1;
        const QList<QPushButton *> buttons = shownButtons(*shown);
        QCOMPARE(buttons.size(), static_cast<qsizetype>(dialogrules::buttonOrder(set).size()));
        for (QPushButton *button : buttons) {
            QCOMPARE(button->height(), 44);
            QCOMPARE(button->y(), buttons.first()->y());
            if (width > 0)
                QCOMPARE(button->width(), width);
            else
                QCOMPARE_GT(button->width(), (252 - 24) / 3);
            QCOMPARE(button->width(), buttons.first()->width());
        }
        QCOMPARE(buttons.first()->x(), edge + 24);
        for (qsizetype i = 1; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->x(), buttons[i - 1]->x() + buttons[i - 1]->width() + 12);
        QCOMPARE(shown->width(), buttons.last()->x() + buttons.last()->width() + 24 + edge);
        if (width > 0)
            QCOMPARE(shown->width(), 300 + 2 * edge);
        QCOMPARE(shown->height(), buttons.first()->y() + 44 + 24 + edge);
        // The heading is painted, not a label: the dialog's name says the caption already.
        for (const QLabel *label : shown->findChildren<QLabel *>())
            QVERIFY(label->text() != QStringLiteral("Error"));
    });
    dialog.exec();
}

// Beside the icon, a text lower than it stands in the middle of its height, as in kdialog's
// message; a taller one starts level with its top.
void TestMessageDialog::textBesideTheIcon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lower");
    QTest::newRow("one line") << QStringLiteral("Full.") << true;
    QTest::newRow("ten lines") << QStringLiteral("Full.\n").repeated(9) + QStringLiteral("Full.")
                               << false;
}

void TestMessageDialog::textBesideTheIcon()
{
    if (alert() || gtk())
        QSKIP("the desktop's Qt layout, not GNOME's alert or GTK's");
    QFETCH(QString, text);
    QFETCH(bool, lower);
    MessageDialog dialog(content(text, mkWarning, TButtonSet{bkOK}), look, windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        const auto *icon = found<QLabel>(*shown, QStringLiteral("icon"));
        const auto *shownText = found<QPlainTextEdit>(*shown, QStringLiteral("text"));
        QCOMPARE(shownText->height() < icon->height(), lower);
        if (lower)
            QVERIFY(std::abs(icon->geometry().center().y() - shownText->geometry().center().y()) <=
                    1);
        else
            QCOMPARE(shownText->y(), icon->y());
    });
    dialog.exec();
}

// The caption as heading takes room of its own, an empty one none; zenity centres a warning's
// text in the room beside the icon and sets the others' at its left.
void TestMessageDialog::alertText_data()
{
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<bool>("centred");
    QTest::newRow("warning") << mkWarning << true;
    QTest::newRow("error") << mkError << false;
    QTest::newRow("confirmation") << mkConfirmation << false;
}

void TestMessageDialog::alertText()
{
    if (!alert())
        QSKIP("GNOME's alert dialog only");
    QFETCH(TMessageKind, kind);
    QFETCH(bool, centred);
    MessageDialog dialog(content(QStringLiteral("Full."), kind, TButtonSet{bkOK}), look, windows);
    MessageDialog untitled(content(QStringLiteral("Full."), mkCustom, TButtonSet{bkOK}, QString()),
                           look, windows);
    untitled.show();
    // A long caption wraps within the dialog's width, on lines of its own above the text.
    MessageDialog longCaption(content(QStringLiteral("Full."), mkCustom, TButtonSet{bkOK},
                                      QStringLiteral("Caption ").repeated(31)),
                              look, windows);
    longCaption.show();
    QCOMPARE(longCaption.width(), untitled.width());
    QCOMPARE_GT(longCaption.height(), untitled.height() + 20 + 3 * 19);
    const auto closing = onNextDialog([&](QDialog *shown) {
        const auto *icon = found<QLabel>(*shown, QStringLiteral("icon"));
        const auto *text = found<QPlainTextEdit>(*shown, QStringLiteral("text"));
        QCOMPARE_LT(untitled.height(), shown->height() - 20);
        const int roomLeft = icon->geometry().right() + 1 + 12;
        const int roomRight = shown->width() - 5 - 36;
        QCOMPARE(icon->x(), 5 + 36);
        if (centred)
            QVERIFY(std::abs((text->x() - roomLeft) - (roomRight - text->geometry().right() - 1)) <=
                    1);
        else
            QCOMPARE(text->x(), roomLeft);
        QCOMPARE(icon->geometry().center().y(), text->geometry().center().y());
    });
    dialog.exec();
}

// GTK shows the focus ring only once the keyboard has moved the focus, and the access keys only
// while Alt is held.
// Where GTK takes its own full-colour icon (one that reads no SVG, under a theme that has no
// other), the alert shows GTK's, read from the installed GTK, as large as its icon.
void TestMessageDialog::alertTakesGtksOwnIcon()
{
    if (!alert())
        QSKIP("GNOME's alert dialog only");
    gnome::Look gtkOwn = *alert();
    gtkOwn.gtkIcons = platform::installedGtk();
    gtkOwn.gtkIcons.svg = false;
    gtkOwn.iconTheme = QStringLiteral("Gone");
    if (!gtkOwn.gtkIcons.builtIn.contains(QStringLiteral("dialog-warning.png")))
        QSKIP("the GTK installed here holds no full-colour icons of its own");
    const auto png =
        platform::gtkOwnIcon(gtkOwn.gtkIcons.library, QStringLiteral("dialog-warning"));
    QVERIFY(png);
    MessageDialog dialog(content(QStringLiteral("text"), mkWarning, TButtonSet{bkOK}), gtkOwn,
                         windows);
    const QImage shown = found<QLabel>(dialog, QStringLiteral("icon"))->pixmap().toImage();
    QPixmap own;
    QVERIFY(own.loadFromData(*png, "PNG"));
    const QImage expected = own.scaled(gtkOwn.iconPixels, gtkOwn.iconPixels, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation)
                                .toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

// GTK shows the focus ring once the keyboard moves the focus, and underlines the access keys
// while Alt is held; GTK 3 also shows the button under the pointer.
void TestMessageDialog::focusRingAndAccessKeys()
{
    if (!alert() && !gtk())
        QSKIP("the looks GTK's toolkits draw");
    MessageDialog dialog(content(QStringLiteral("text"), mkConfirmation, TButtonSet{bkYes, bkNo}),
                         look, windows);
    const auto closing = onNextDialog([this](QDialog *shown) {
        QPushButton *yes = found<QPushButton>(*shown, QStringLiteral("buttonYes"));
        QPushButton *no = found<QPushButton>(*shown, QStringLiteral("buttonNo"));
        const auto picture = [shown](const QWidget *button) {
            return shown->grab(button->geometry()).toImage();
        };
        QVERIFY(yes->hasFocus());
        const QImage yesAtRest = picture(yes);
        const QImage noAtRest = picture(no);
        QTest::keyClick(yes, Qt::Key_Tab);
        QVERIFY(no->hasFocus());
        QVERIFY(picture(no) != noAtRest); // the ring
        QCOMPARE(picture(yes), yesAtRest);
        QTest::keyPress(no, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(picture(yes) != yesAtRest); // "Yes" underlined
        QTest::keyRelease(no, Qt::Key_Alt);
        QCOMPARE(picture(yes), yesAtRest);
        if (gtk()) {
            // The pointer's arrival is handed on, and the theme's fade to the hovered colour
            // takes its time.
            QTest::mouseMove(yes);
            QVERIFY(eventually([yes] { return yes->underMouse(); }));
            QVERIFY(eventually([&] { return picture(yes) != yesAtRest; }));
        }
    });
    dialog.exec();
}

// GTK lays the message out and draws it: the Qt buttons stand where GTK draws its own, all of
// one width in a row, and the text and the icon (Xfce's messages only) where GTK draws them.
void TestMessageDialog::gtkDrawsItsOwnMessage_data()
{
    QTest::addColumn<bool>("xfce");
    QTest::newRow("GTK's own message dialog") << false;
    QTest::newRow("Xfce's") << true;
}

void TestMessageDialog::gtkDrawsItsOwnMessage()
{
    if (!gtk())
        QSKIP("GTK 3's look only");
    QFETCH(bool, xfce);
    MessageDialog dialog(
        content(QStringLiteral("Do it?"), mkWarning, TButtonSet{bkYes, bkNo, bkHelp}),
        widgets::GtkLook{xfce}, windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        const QList<QPushButton *> buttons = shownButtons(*shown);
        QCOMPARE(buttons.size(), 3);
        for (const QPushButton *button : buttons) {
            QVERIFY(oneWidth(button->width(), buttons.first()->width()));
            QCOMPARE(button->y(), buttons.first()->y());
        }
        const QImage whole = shown->grab().toImage();
        const QColor background = whole.pixelColor(2, 2);
        const auto inked = [&](QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (whole.pixelColor(x, y) != background)
                        return true;
            return false;
        };
        QVERIFY(inked(found<QPlainTextEdit>(*shown, QStringLiteral("text"))->geometry()));
        const auto *icon = shown->findChild<QLabel *>(QStringLiteral("icon"));
        QCOMPARE(icon != nullptr, xfce);
        if (icon)
            QVERIFY(inked(icon->geometry()));
        pressKey(shown, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), dialogrules::modalResult(bkNo));
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
