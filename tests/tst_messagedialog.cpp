// SPDX-License-Identifier: MIT
#include "application.h"
#include "messagedialog.h"
#include "modal.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

Q_DECLARE_METATYPE(TButtonSet)

using platform::MessageDialog;

namespace {
QPushButton *buttonLabelled(const QDialog &dialog, const QString &label)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

QString shownTitle(QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->title() : QString();
}
} // namespace

class TestMessageDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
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
    void wrapsAtHalfTheScreen();
    void hugeTextFitsTheScreen();
};

void TestMessageDialog::init()
{
    platform::Application::setTitle(QStringLiteral("plorvik"));
}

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
    const int yes = 1, no = 2, ok = 3, cancel = 4, abort = 5, open = -1;

    QTest::newRow("Yes No Ignore") << TButtonSet{bkYes, bkNo, bkIgnore}
                                   << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"),
                                                  QStringLiteral("&Ignore")}
                                   << yes << no;
    QTest::newRow("OK alone") << TButtonSet{bkOK} << QStringList{QStringLiteral("OK")} << ok
                              << ok;
    QTest::newRow("Help OK Cancel") << TButtonSet{bkHelp, bkOK, bkCancel}
                                    << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"),
                                                   QStringLiteral("&Help")}
                                    << ok << cancel;
    // No default: the first button has the focus, and Enter presses the focused button.
    QTest::newRow("Abort Ignore All") << TButtonSet{bkAbort, bkIgnore, bkAll}
                                      << QStringList{QStringLiteral("&Abort"),
                                                     QStringLiteral("&Ignore"),
                                                     QStringLiteral("&All")}
                                      << abort << open;
    QTest::newRow("all labels") << TButtonSet{bkNoToAll, bkYesToAll, bkRetry}
                                << QStringList{QStringLiteral("&Retry"),
                                               QStringLiteral("N&o to All"),
                                               QStringLiteral("Yes to &All")}
                                << 6 << open;
}

void TestMessageDialog::buttons()
{
    QFETCH(TButtonSet, set);
    QFETCH(QStringList, labels);
    QFETCH(int, enterResult);
    QFETCH(int, escResult);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        MessageDialog dialog(QStringLiteral("text"), mkConfirmation, set, 0);
        int seen = -2;
        bool stayedOpen = false;
        onNextDialog([&](QDialog *shown) {
            QCOMPARE(buttonLabels(*shown), labels);
            const QList<QPushButton *> buttons = shown->findChildren<QPushButton *>();
            for (QPushButton *button : buttons)
                QCOMPARE(button->width(), buttons.first()->width());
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
    QTest::newRow("letter") << yesNoIgnore << QKeySequence(Qt::Key_N) << 2 << QString();
    QTest::newRow("capital letter") << yesNoIgnore << QKeySequence(Qt::SHIFT | Qt::Key_I) << -1
                                    << QStringLiteral("&Yes");
    QTest::newRow("letter of no button") << yesNoIgnore << QKeySequence(Qt::Key_Q) << -1
                                         << QStringLiteral("&Yes");
    QTest::newRow("Tab moves on") << yesNoIgnore << QKeySequence(Qt::Key_Tab) << -1
                                  << QStringLiteral("&No");
    QTest::newRow("shared letter moves the focus")
        << sharedA << QKeySequence(Qt::Key_A) << -1 << QStringLiteral("&All");
    QTest::newRow("shared letter cycles")
        << sharedA << QKeySequence(Qt::Key_A, Qt::Key_A, Qt::Key_A) << -1
        << QStringLiteral("&Abort");
    QTest::newRow("then Enter presses the focused one")
        << sharedA << QKeySequence(Qt::Key_A, Qt::Key_A, Qt::Key_Return) << 10 << QString();
    QTest::newRow("No to All by its letter") << TButtonSet{bkNoToAll, bkNo}
                                             << QKeySequence(Qt::Key_O) << 9 << QString();
}

void TestMessageDialog::accessKeys()
{
    QFETCH(TButtonSet, set);
    QFETCH(QKeySequence, keys);
    QFETCH(int, result);
    QFETCH(QString, focused);
    MessageDialog dialog(QStringLiteral("text"), mkWarning, set, 0);
    bool open = false;
    QString focus;
    onNextDialog([&](QDialog *shown) {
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
    platform::Application::setTitle(QStringLiteral("<i>R&D</i>"));
    MessageDialog dialog(QStringLiteral("a & b\r\nc"), mkCustom, TButtonSet{bkNo, bkYes, bkHelp}, 0);
    QGuiApplication::clipboard()->clear();
    bool open = false;
    onNextDialog([&](QDialog *shown) {
        pressKey(shown, Qt::Key_C, Qt::ControlModifier);
        open = shown->isVisible();
    });
    dialog.exec();
    QVERIFY(open);
    const QString rule(27, QLatin1Char('-'));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             rule + QStringLiteral("\n<i>R&D</i>\n") + rule + QStringLiteral("\na & b\nc\n") + rule +
                 QStringLiteral("\nYes   No   Help   \n") + rule + QLatin1Char('\n'));
}

// Met as a dialog whose name is the caption and whose description the whole text, which screen
// readers speak and show in braille when it opens, before its focused button.
void TestMessageDialog::accessible()
{
    MessageDialog dialog(QStringLiteral("Do you?\nReally?"), mkConfirmation,
                         TButtonSet{bkYes, bkNoToAll}, 0);
    onNextDialog([](QDialog *shown) {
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
    MessageDialog dialog(QStringLiteral("text"), mkInformation, TButtonSet{bkHelp}, 0);
    QSignalSpy help(&dialog, &MessageDialog::helpRequested);
    bool stayedOpen = false;
    onNextDialog([&](QDialog *shown) {
        QTest::mouseClick(buttonLabelled(*shown, QStringLiteral("&Help")), Qt::LeftButton);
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
    MessageDialog dialog(QStringLiteral("text"), mkWarning, TButtonSet{bkYes, bkNo}, 0);
    onNextDialog([](QDialog *shown) { shown->close(); });
    QCOMPARE(dialog.exec(), 0);
}

void TestMessageDialog::captionAndIcon_data()
{
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");
    QTest::newRow("warning") << mkWarning << QStringLiteral("T") << QStringLiteral("Warning") << true;
    QTest::newRow("error") << mkError << QStringLiteral("T") << QStringLiteral("Error") << true;
    QTest::newRow("information") << mkInformation << QStringLiteral("T")
                                 << QStringLiteral("Information") << true;
    QTest::newRow("confirmation") << mkConfirmation << QStringLiteral("T")
                                  << QStringLiteral("Confirm") << true;
    QTest::newRow("custom") << mkCustom << QStringLiteral("X") << QStringLiteral("X") << false;
    QTest::newRow("custom, empty") << mkCustom << QString() << QString() << false;
    QTest::newRow("custom, modified marker is text")
        << mkCustom << QStringLiteral("draft [*] and [*][*]")
        << QStringLiteral("draft [*] and [*][*]") << false;
    QTest::newRow("custom, markup and ampersands are text")
        << mkCustom << QStringLiteral("<b>R&D</b> %1") << QStringLiteral("<b>R&D</b> %1") << false;
    const QString odd = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81 \xF0\x9F\x98\x80 \t\x01\x7F %1 {0} ${HOME} %s &&");
    QTest::newRow("custom, any script and control") << mkCustom << odd << odd << false;
    QTest::newRow("custom, cut at 255") << mkCustom << QString(400, QLatin1Char('c'))
                                        << QString(255, QLatin1Char('c')) << false;
}

void TestMessageDialog::captionAndIcon()
{
    QFETCH(TMessageKind, kind);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(bool, icon);
    platform::Application::setTitle(title);
    MessageDialog dialog(QStringLiteral("text"), kind, TButtonSet{bkOK}, 0);
    onNextDialog([&](QDialog *shown) {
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
    QTest::newRow("markup") << QStringLiteral("<b>bold</b> &amp; <a href=x>link</a>")
                            << QStringLiteral("<b>bold</b> &amp; <a href=x>link</a>");
    QTest::newRow("CR LF is one break") << QStringLiteral("one\r\ntwo") << QStringLiteral("one\ntwo");
    QTest::newRow("lines and blanks kept") << QStringLiteral("  a\n\n\tb  \n")
                                           << QStringLiteral("  a\n\n\tb  \n");
    QTest::newRow("empty") << QString() << QString();
    const QString odd = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81 \xF0\x9F\x98\x80 \x01\x7F %1 {0} ${HOME} %s && [*]");
    QTest::newRow("scripts, marks, emoji, controls, placeholders") << odd << odd;
}

void TestMessageDialog::textIsPlain()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MessageDialog dialog(text, mkError, TButtonSet{bkOK}, 0);
    auto *view = dialog.findChild<QPlainTextEdit *>(QStringLiteral("text"));
    QVERIFY(view);
    QCOMPARE(view->toPlainText(), shown);
}

void TestMessageDialog::wrapsAtHalfTheScreen()
{
    const int half = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    for (const QString &text : {QString(1000, QLatin1Char('w')),
                                QStringLiteral("word ").repeated(200)}) {
        MessageDialog dialog(text, mkInformation, TButtonSet{bkOK}, 0);
        onNextDialog([&](QDialog *shown) {
            auto *view = shown->findChild<QPlainTextEdit *>(QStringLiteral("text"));
            QVERIFY(view->width() <= half + 40);
            QVERIFY(view->width() >= half * 9 / 10);
            QVERIFY(!view->verticalScrollBar()->isVisible());
            QVERIFY(view->height() > 5 * view->fontMetrics().height());
        });
        dialog.exec();
    }
    // A short text keeps the dialog small.
    MessageDialog small(QStringLiteral("hi"), mkInformation, TButtonSet{bkOK}, 0);
    small.show();
    QVERIFY(small.width() < half);
    QVERIFY(!small.findChild<QPlainTextEdit *>()->verticalScrollBar()->isVisible());
}

void TestMessageDialog::hugeTextFitsTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString &text : {QStringLiteral("line\n").repeated(100000),
                                QString(1 << 20, QLatin1Char('x'))}) {
        MessageDialog dialog(text, mkWarning, TButtonSet{bkYes, bkNo}, 0);
        int result = -1;
        onNextDialog([&](QDialog *shown) {
            QVERIFY(shown->frameGeometry().height() <= screen.height());
            QVERIFY(shown->frameGeometry().width() <= screen.width());
            QVERIFY(screen.contains(buttonLabelled(*shown, QStringLiteral("&No"))
                                        ->geometry()
                                        .translated(shown->geometry().topLeft())));
            pressKey(shown, Qt::Key_Escape);
        });
        result = dialog.exec();
        QCOMPARE(result, 2);
    }
}

QTEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"
