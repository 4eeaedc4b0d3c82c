// SPDX-License-Identifier: MIT
#include "core/dialogrules.h"
#include "platform/windows.h"
#include "support/lookup.h"
#include "support/modal.h"
#include "widgets/messagedialog.h"

#include <QAccessible>
#include <QClipboard>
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
    void wrapsAtHalfTheScreen_data();
    void wrapsAtHalfTheScreen();
    void shortTextStaysSmall();
    void hugeTextFitsTheScreen_data();
    void hugeTextFitsTheScreen();

private:
    // Passed to each dialog of these tests. As a member it outlives them, since they are local to
    // the test functions.
    platform::Windows windows;
};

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

    // Each key gets a dialog of its own, because the first key may already have closed the one it
    // was sent to.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        MessageDialog dialog(content(QStringLiteral("text"), mkConfirmation, set), windows);
        int seen = -2;
        bool stayedOpen = false;
        // A QCOMPARE that fails in here returns from the callback only. The failure is recorded,
        // but exec() still runs its course and the code after it is still reached.
        const auto closing = onNextDialog([&](QDialog *shown) {
            QCOMPARE(buttonLabels(*shown), labels);
            // The buttons all share one width, whatever their labels.
            const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                QCOMPARE(button->width(), buttons.first()->width());
            pressKey(shown, key);
            // Must be read right after the key. Once exec() has returned the dialog is closed in
            // either case, and whether the key closed it can no longer be seen.
            stayedOpen = shown->isVisible();
        });
        seen = dialog.exec();
        const int expected = key == Qt::Key_Return ? enterResult : escResult;
        // Two checks are needed: the dialog was still visible after the key, and the later closing
        // gave 0, so the key left no button's result behind.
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
    MessageDialog dialog(content(QStringLiteral("text"), mkWarning, set), windows);
    bool open = false;
    QString focus;
    const auto closing = onNextDialog([&](QDialog *shown) {
        // Stops as soon as a key has closed the dialog, so that no further key is sent to a hidden
        // window.
        for (int i = 0; i < keys.count() && shown->isVisible(); ++i)
            pressKey(shown, keys[i].key(), keys[i].keyboardModifiers());
        open = shown->isVisible();
        // The focus is noted while the dialog is up. It is compared only in rows that expect an
        // open dialog, so rows with a result leave the focused column empty.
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
                         windows);
    // Emptied first, so that text left by an earlier copy cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    bool open = false;
    const auto closing = onNextDialog([&](QDialog *shown) {
        // Ctrl+C copies and must not end the dialog, hence the check that it is still visible.
        pressKey(shown, Qt::Key_C, Qt::ControlModifier);
        open = shown->isVisible();
    });
    dialog.exec();
    QVERIFY(open);
    const QString rule(27, QLatin1Char('-'));
    // The caption and the text keep their markup and ampersands as typed, while the button labels
    // lose their access key markers. The buttons are listed in row order, Yes before No, not as
    // they were named.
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
        windows);
    const auto closing = onNextDialog([](QDialog *shown) {
        QAccessibleInterface *message = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(message);
        QCOMPARE(message->role(), QAccessible::Dialog);
        QCOMPARE(message->text(QAccessible::Name), QStringLiteral("Confirm"));
        QCOMPARE(message->text(QAccessible::Description), QStringLiteral("Do you?\nReally?"));
        QStringList names;
        // Only direct children are looked at, so a button put inside a container of its own would
        // be missed here.
        for (int i = 0; i < message->childCount(); ++i)
            if (message->child(i)->role() == QAccessible::Button)
                names << message->child(i)->text(QAccessible::Name);
        // Sorted so that the test does not depend on the order in which the children are reported.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("No to All"), QStringLiteral("Yes")}));
        QVERIFY(message->focusChild());
        QCOMPARE(message->focusChild()->text(QAccessible::Name), QStringLiteral("Yes"));
    });
    dialog.exec();
}

void TestMessageDialog::helpStaysOpen()
{
    MessageDialog dialog(content(QStringLiteral("text"), mkInformation, TButtonSet{bkHelp}),
                         windows);
    QSignalSpy help(&dialog, &MessageDialog::helpRequested);
    bool stayedOpen = false;
    const auto closing = onNextDialog([&](QDialog *shown) {
        // Help is requested twice, once by the click and once by Return. Help has the focus
        // because it is the only button, and Return presses the focused button when there is no
        // default. Neither request ends the dialog.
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
    MessageDialog dialog(content(QStringLiteral("text"), mkWarning, TButtonSet{bkYes, bkNo}),
                         windows);
    // Closing the window itself reports 0. The set includes No, the button Esc would choose, to
    // show that the close box does not count as that answer.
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
    MessageDialog dialog(content(QStringLiteral("text"), kind, TButtonSet{bkOK}, title), windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        QCOMPARE(shownTitle(shown), caption);
        auto *iconLabel = shown->findChild<QLabel *>(QStringLiteral("icon"));
        // With mkCustom there must be no icon label at all; a hidden or empty one would fail too.
        QCOMPARE(iconLabel != nullptr, icon);
        if (iconLabel)
            QVERIFY(!iconLabel->pixmap().isNull());
        // centred on the screen
        const QRect screen = shown->screen()->availableGeometry();
        // Centres are whole pixels, so an odd difference between the sizes leaves the two up to
        // one pixel apart. The frame is measured, title bar included, not just the contents.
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
    MessageDialog dialog(content(text, mkError, TButtonSet{bkOK}), windows);
    // The dialog is never shown here, so the text has to be in place once the constructor is done.
    auto *view = dialog.findChild<QPlainTextEdit *>(QStringLiteral("text"));
    QVERIFY(view);
    QCOMPARE(view->toPlainText(), shown);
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
    MessageDialog dialog(content(text, mkInformation, TButtonSet{bkOK}), windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        auto *view = found<QPlainTextEdit>(*shown, QStringLiteral("text"));
        // The width must come close to half the screen without going far past it. For a half of
        // 400 pixels, 360 to 440 are accepted. The multiplication comes first in the lower bound,
        // because 9 / 10 alone is 0 in whole numbers.
        QVERIFY(view->width() <= half + 40);
        QVERIFY(view->width() >= half * 9 / 10);
        // The text must be visible without scrolling, and a height of more than five lines shows
        // that it was really wrapped.
        QVERIFY(!view->verticalScrollBar()->isVisible());
        QVERIFY(view->height() > 5 * view->fontMetrics().height());
    });
    dialog.exec();
}

// A short text keeps the dialog small.
void TestMessageDialog::shortTextStaysSmall()
{
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    MessageDialog small(content(QStringLiteral("hi"), mkInformation, TButtonSet{bkOK}), windows);
    // Shown without exec(), so nothing has to close it: the dialog goes away at the end of the
    // function, before cleanup() looks for leftovers.
    small.show();
    QVERIFY(small.width() < half);
    QVERIFY(!found<QPlainTextEdit>(small)->verticalScrollBar()->isVisible());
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
    MessageDialog dialog(content(text, mkWarning, TButtonSet{bkYes, bkNo}), windows);
    const auto closing = onNextDialog([&](QDialog *shown) {
        QVERIFY(shown->frameGeometry().height() <= screen.height());
        QVERIFY(shown->frameGeometry().width() <= screen.width());
        // A button's geometry is relative to its parent. Moving it by the dialog's top left corner
        // gives screen coordinates as long as the button sits directly in the dialog. It must stay
        // within reach however long the text is.
        QVERIFY(screen.contains(found<QPushButton>(*shown, QStringLiteral("buttonNo"))
                                    ->geometry()
                                    .translated(shown->geometry().topLeft())));
        // Esc chooses No, the cancel button, which shows that the dialog still answers keys with
        // such a text loaded.
        pressKey(shown, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), dialogrules::modalResult(bkNo));
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
