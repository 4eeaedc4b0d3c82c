// SPDX-License-Identifier: MIT
#include "app/screen.h"
#include "composer/composer.h"
#include "core/tables.h"
#include "core/usagehint.h"
#include "platform/windows.h"
#include "support/lookup.h"
#include "support/modal.h"
#include "support/recordingwindowsystem.h"
#include "ui/plorvik.h"
#include "widgets/look.h"

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWindow>

#include <layout.h>

#include <optional>

namespace {
// The position in this list is the row number used throughout the tests: 2 is Yes, 3 is No, 6 is
// Ignore and 10 is Help. A new order here shifts all of these.
const QStringList kRows = {
    QStringLiteral("OK"),         QStringLiteral("Cancel"), QStringLiteral("Yes"),
    QStringLiteral("No"),         QStringLiteral("Abort"),  QStringLiteral("Retry"),
    QStringLiteral("Ignore"),     QStringLiteral("All"),    QStringLiteral("No to all"),
    QStringLiteral("Yes to all"), QStringLiteral("Help"),
};
// Row numbers again, from 0 for Warning to 4 for Custom, the one type that enables the caption
// field.
const QStringList kTypes = {QStringLiteral("Warning"), QStringLiteral("Error"),
                            QStringLiteral("Information"), QStringLiteral("Confirmation"),
                            QStringLiteral("Custom")};

// The layout file's button columns and type selector have a row for each kind in the tables.
static_assert(layout::kColumn1Group.size() == tables::kRowButtons.size() &&
              layout::kColumn2Group.size() == tables::kRowButtons.size() &&
              layout::kColumn3Group.size() == tables::kRowButtons.size());
// Fails the build when a type is added to the tables without a radio button in the layout, or the
// other way round.
static_assert(layout::kTypeGroup.size() == tables::kTypeKinds.size());

// The radio buttons of a column, top to bottom.
QList<QRadioButton *> column(Tplorvik &window, int number)
{
    // Any number other than 1 and 2 yields the third column. The columns must have the same length
    // for the conditional to have one type.
    const auto &names = number == 1   ? layout::kColumn1Group
                        : number == 2 ? layout::kColumn2Group
                                      : layout::kColumn3Group;
    QList<QRadioButton *> radios;
    for (const char *name : names)
        radios << found<QRadioButton>(window, QLatin1String(name));
    return radios;
}

// Takes rows in the order of kTypes; startUp checks the captions against that list.
QRadioButton *typeRadio(Tplorvik &window, int row)
{
    return found<QRadioButton>(window,
                               QLatin1String(layout::kTypeGroup.at(static_cast<std::size_t>(row))));
}

// Spares the tests the conversion of the name, both for literals such as "Edit1" and for the names
// in the layout's arrays.
template <typename T> T *child(Tplorvik &window, const char *name)
{
    return found<T>(window, QLatin1String(name));
}

// The window's selections and texts, to see that a command changed none of them.
QStringList choices(Tplorvik &window)
{
    QStringList state;
    for (QRadioButton *radio : window.findChildren<QRadioButton *>())
        state << radio->objectName() + QLatin1Char('=') + QString::number(radio->isChecked());
    state << child<QLineEdit>(window, "Edit1")->text()
          << QString::number(child<QLineEdit>(window, "Edit1")->isEnabled())
          << child<QPlainTextEdit>(window, "Memo1")->toPlainText();
    return state;
}

// Key events reach the focused control only in the active window.
bool activated(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Clicks a radio button on its indicator, where a click always lands.
void clickRadio(QRadioButton *radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}
} // namespace

// Each test, and each row of a table, gets a new main window on a recording window system: init()
// builds the chain of objects and cleanup() takes it down in reverse. What one test clicks or
// types therefore cannot reach the next.
class TestPlorvik : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUp();
    void captionsFit();
    void groupsAreIndependent();
    void captionField();
    void accessibleNames();
    void accessibleGroups_data();
    void accessibleGroups();
    void keysOnFocusedControl_data();
    void keysOnFocusedControl();
    void longParagraphInMemo();
    void pasteAndDrop_data();
    void pasteAndDrop();
    void tabOrder();
    void arrowKeys_data();
    void arrowKeys();
    void create_data();
    void create();
    void createByKeyboard();
    void customTitleStays();
    void usageHint_data();
    void usageHint();
    void longUse();
    void exit();

private:
    widgets::DesktopLook *look = nullptr; // the application's
    // Borrowed: the object belongs to windows, so the pointer is valid from init() until cleanup()
    // resets that.
    RecordingWindowSystem *system = nullptr;
    // The order of these three matters. The composer is built on windows and the main window on
    // both, so they are declared, and thus destroyed, with the users last in and first out.
    std::unique_ptr<platform::Windows> windows;
    std::unique_ptr<composer::Composer> commands;
    std::unique_ptr<Tplorvik> window;
};

// Runs once before all tests, unlike init(). The look is tied to the application object and is
// shared by the tests.
void TestPlorvik::initTestCase()
{
    look = new widgets::DesktopLook(*qApp);
}

void TestPlorvik::init()
{
    auto recording = std::make_unique<RecordingWindowSystem>();
    // The plain pointer has to be taken before the next line moves the ownership away.
    system = recording.get();
    windows = std::make_unique<platform::Windows>(std::move(recording));
    commands = std::make_unique<composer::Composer>(app::realScreen(*windows, *look));
    // The title that the usage hint and unchanged titles are later compared with.
    commands->setTitle(QStringLiteral("plorvik"));
    window = std::make_unique<Tplorvik>(*commands, *windows);
    // The global pointer to the main window is set by hand here, and cleanup() clears it before
    // the window goes, so that it does not dangle between tests.
    plorvik = window.get();
    // Done before show(), so that the window appears at its final size and place.
    windows->sizeAndCentre(window.get());
    window->show();
    // A failure here keeps Qt Test from running the test itself, which would otherwise act on a
    // window that is not on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestPlorvik::cleanup()
{
    plorvik = nullptr;
    // The window goes first, as it was given references to the other two; the composer in turn was
    // built on windows.
    window.reset();
    commands.reset();
    windows.reset();
    system = nullptr;
    // A dialog left behind by any test is noticed right after that test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Checks the state that init() leaves, before any input. Other tests rely on it, such as tabOrder
// with its checked rows.
void TestPlorvik::startUp()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("plorvik"));
    QCOMPARE(window->size(), QSize(layout::kClientArea.width, layout::kClientArea.height));
    // The window system learns of the window while it is built, with the size and kind it is
    // shown with, and is asked for its frame where the window is placed.
    const QString size =
        QStringLiteral("%1x%2").arg(layout::kClientArea.width).arg(layout::kClientArea.height);
    // Just the first two requests are compared, so whatever showing the window adds after them
    // does not matter here.
    QCOMPARE(system->requests.mid(0, 2),
             QStringList({QStringLiteral("expectShown Tplorvik %1 on top").arg(size),
                          QStringLiteral("frameWhenMapped Tplorvik")}));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = window->screen()->availableGeometry();
    // One pixel of slack, because both centres are halved in whole pixels and may round to
    // different sides.
    QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window->frameGeometry().center().y() - screen.center().y()) <= 1);

    // The choices at the start are Confirmation with Yes, No and Ignore, which create_data uses as
    // its first row.
    QVERIFY(typeRadio(*window, 3)->isChecked());
    QVERIFY(column(*window, 1).at(2)->isChecked());
    QVERIFY(column(*window, 2).at(3)->isChecked());
    QVERIFY(column(*window, 3).at(6)->isChecked());
    auto *edit = child<QLineEdit>(*window, "Edit1");
    // The caption field is off because the type is not Custom, while its label stays enabled.
    QVERIFY(!edit->isEnabled());
    QVERIFY(edit->text().isEmpty());
    QVERIFY(child<QLabel>(*window, "Label1")->isEnabled());
    QCOMPARE(child<QPlainTextEdit>(*window, "Memo1")->toPlainText(),
             QStringLiteral("I Love You !!!\n\nDo You Love Me ?"));
    // Compares all 3 x 11 captions by row, which also proves that the layout's names are in the
    // order of kRows.
    for (int number = 1; number <= 3; ++number)
        for (int row = 0; row < kRows.size(); ++row)
            QCOMPARE(column(*window, number).at(row)->text(), kRows.at(row));
    for (int row = 0; row < kTypes.size(); ++row)
        QCOMPARE(typeRadio(*window, row)->text(), kTypes.at(row));
}

// Every caption is readable in full within the bounds the layout gives it.
void TestPlorvik::captionsFit()
{
    // Walks radio buttons and push buttons alike. The style is asked for the rectangle it leaves
    // for the text, since the indicator or the bevel takes a part that depends on the style.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect text = button->style()->subElementRect(qobject_cast<QRadioButton *>(button)
                                                               ? QStyle::SE_RadioButtonContents
                                                               : QStyle::SE_PushButtonContents,
                                                           &option, button);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= text.width(),
                 qPrintable(button->objectName()));
    }
    auto *label = child<QLabel>(*window, "Label1");
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    // A group box draws its title inside its frame, so 8 pixels of the width are kept free beyond
    // the text.
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 8 <= box->width(),
                 qPrintable(box->objectName()));
}

void TestPlorvik::groupsAreIndependent()
{
    // Taken to prove at the end that the snapshot does notice changed selections; other tests rely
    // on it to show that nothing changed.
    const QStringList before = choices(*window);
    // Help at the bottom of column 1 unchecks Yes there and nothing elsewhere.
    clickRadio(column(*window, 1).at(10));
    QVERIFY(column(*window, 1).at(10)->isChecked());
    QVERIFY(!column(*window, 1).at(2)->isChecked());
    QVERIFY(column(*window, 2).at(3)->isChecked());
    QVERIFY(column(*window, 3).at(6)->isChecked());
    QVERIFY(typeRadio(*window, 3)->isChecked());
    // Clicking a checked radio keeps it checked.
    clickRadio(column(*window, 1).at(10));
    QVERIFY(column(*window, 1).at(10)->isChecked());
    // Each group has exactly one checked member.
    clickRadio(column(*window, 3).at(0));
    clickRadio(typeRadio(*window, 0));
    for (int number = 1; number <= 3; ++number) {
        const auto radios = column(*window, number);
        // Counts instead of testing single rows, so both a second checked member and an emptied
        // group fail.
        QCOMPARE(std::count_if(radios.begin(), radios.end(),
                               [](QRadioButton *r) { return r->isChecked(); }),
                 1);
    }
    QVERIFY(choices(*window) != before);
}

void TestPlorvik::captionField()
{
    auto *edit = child<QLineEdit>(*window, "Edit1");
    // Custom is the type that enables the field; the key clicks below would have no effect on a
    // disabled one.
    clickRadio(typeRadio(*window, 4));
    QVERIFY(edit->isEnabled());
    QTest::keyClicks(edit, QStringLiteral("My caption"));
    // Goes through the four other types and returns to Custom after each, so the text has to
    // survive being disabled and enabled again four times.
    for (int row = 0; row < 4; ++row) {
        clickRadio(typeRadio(*window, row));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text(), QStringLiteral("My caption"));
        clickRadio(typeRadio(*window, 4));
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), QStringLiteral("My caption"));
    }
    // The field has no length limit of its own.
    const QString longCaption(100000, QLatin1Char('c'));
    // QLineEdit cuts text at 32767 characters by default, so 100000 get through only if the window
    // has raised that limit.
    edit->setText(longCaption);
    QCOMPARE(edit->text(), longCaption);
}

// A paragraph too long to wrap anywhere in good time wraps at spaces only, until it goes.
void TestPlorvik::longParagraphInMemo()
{
    auto *memo = child<QPlainTextEdit>(*window, "Memo1");
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The text is appended to the last paragraph, so that paragraph alone becomes long.
    memo->moveCursor(QTextCursor::End);
    // 1 << 20 is 1048576 characters without a single space, all in one paragraph. The wrap mode
    // has to follow at once, within the insertion, as the next line checks it without running the
    // event loop.
    memo->insertPlainText(QString(1 << 20, QLatin1Char('x')));
    QCOMPARE(memo->wordWrapMode(), QTextOption::WordWrap);
    // The change of mode must not cost any text.
    QVERIFY(memo->toPlainText().endsWith(QString(1 << 20, QLatin1Char('x'))));
    // A thousand lines, but each of just five letters: it is the length of a paragraph that
    // counts, and with the long one gone the mode returns.
    memo->setPlainText(QStringLiteral("short\n").repeated(1000));
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// What another program offers by paste or drop goes into the caption field and the memo as its
// plain text, and a source that offers no text at all adds nothing (and must not crash Qt).
void TestPlorvik::pasteAndDrop_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QString>("added");
    // Pairs of what is offered and what the field must gain. An empty second part means that the
    // offer adds nothing; the markdown has to arrive as its literal characters.
    const std::pair<const char *, const char *> offers[] = {
        {"nothing", ""},
        {"an image", ""},
        {"markup only", ""},
        {"text", "x"},
        {"markdown and text", "**x**"},
    };
    for (const char *target : {"Memo1", "Edit1"})
        for (const char *way : {"ctrl+v", "shift+insert", "drop"})
            for (const auto &[offer, added] : offers) {
                // a line edit takes the first text-like format, markup included
                if (QByteArray(target) == "Edit1" && QByteArray(offer) == "markup only")
                    continue;
                QTest::addRow("%s, %s, %s", target, way, offer)
                    << QString::fromLatin1(target) << QString::fromLatin1(way)
                    << QString::fromLatin1(offer) << QString::fromLatin1(added);
            }
}

void TestPlorvik::pasteAndDrop()
{
    QFETCH(QString, target);
    QFETCH(QString, way);
    QFETCH(QString, offer);
    QFETCH(QString, added);
    // The caption field accepts input only for the Custom type.
    typeRadio(*window, 4)->click();
    auto *memo = child<QPlainTextEdit>(*window, "Memo1");
    auto *edit = child<QLineEdit>(*window, "Edit1");
    QVERIFY(memo && edit);
    // One known letter in each field, with the cursor behind it, so that a text of "x" must result
    // in "Mx" or "Cx" and an unwanted replacement shows as well.
    memo->setPlainText(QStringLiteral("M"));
    memo->moveCursor(QTextCursor::End);
    edit->setText(QStringLiteral("C"));

    // Ownership depends on the way taken: the clipboard takes the object over, whereas the drop
    // events merely point to it, so that branch deletes it itself.
    auto *data = new QMimeData;
    if (offer == QLatin1String("an image"))
        data->setImageData(QImage(2, 2, QImage::Format_RGB32));
    else if (offer == QLatin1String("markup only"))
        data->setHtml(QStringLiteral("<b>x</b>"));
    else if (offer == QLatin1String("text"))
        data->setText(QStringLiteral("x"));
    else if (offer == QLatin1String("markdown and text")) {
        // Two formats at once, as an editor may offer them. Both hold the same characters, so the
        // result shows whether they were taken as plain text or rendered.
        data->setData(QStringLiteral("text/markdown"), "**x**");
        data->setText(QStringLiteral("**x**"));
    }

    QWidget *field = target == QLatin1String("Memo1") ? static_cast<QWidget *>(memo) : edit;
    field->setFocus();
    if (way == QLatin1String("drop")) {
        // A memo is a scroll area, and its drops arrive at the viewport and not at the widget
        // itself.
        QWidget *surface = field == memo ? memo->viewport() : edit;
        // A drop inserts at the mouse position and not at the cursor. The bottom right corner lies
        // behind the single letter, so the text is appended just as with a paste.
        const QPoint at(surface->width() - 2, surface->height() - 2);
        // Qt sends an enter event before a drop in a real drag, and the widgets may prepare for
        // the drop there.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &drop);
        delete data;
    } else {
        // From here on the clipboard owns the data, and it must not be deleted below.
        QGuiApplication::clipboard()->setMimeData(data);
        if (way == QLatin1String("ctrl+v"))
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    }
    const QString shown = field == memo ? memo->toPlainText() : edit->text();
    QCOMPARE(shown, (field == memo ? QStringLiteral("M") : QStringLiteral("C")) + added);
    // The other field has to keep its own letter, which would show input that went to the wrong
    // place.
    QCOMPARE((field == memo ? edit->text() : memo->toPlainText()),
             field == memo ? QStringLiteral("C") : QStringLiteral("M"));
}

// Every control a user can reach says what it is.
void TestPlorvik::accessibleNames()
{
    // Widgets that take no focus, such as labels, are passed over, because a keyboard user does
    // not land on them.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(control);
        QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
    const auto nameOf = [this](const char *name) {
        return QAccessible::queryAccessibleInterface(found<QWidget>(*window, QLatin1String(name)))
            ->text(QAccessible::Name);
    };
    // The main window must announce itself as a window and not as a dialog.
    QCOMPARE(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Window);
    QCOMPARE(nameOf("Edit1"), QStringLiteral("Custom Message Caption"));
    // screen readers add the role, "text", themselves
    QCOMPARE(nameOf("Memo1"), QStringLiteral("Message"));
    // A radio button without a name of its own is expected to be read by its caption.
    QCOMPARE(nameOf(layout::kColumn1Group[10]), QStringLiteral("Help"));
}

namespace {
// Checks that every node below `node` names its parent and its place the way the parent names
// it, as screen readers walk the tree both ways.
void checkTree(QAccessibleInterface *node, int depth = 0)
{
    // A limit far above the real depth. Should a node ever list one of its ancestors as a child,
    // the walk would not end without it.
    QVERIFY(depth < 10);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        QVERIFY(child);
        const QByteArray where = child->object()->objectName().toUtf8();
        // Compares the interfaces by address, so asking a child for its parent has to yield the
        // very same object that listed the child.
        QVERIFY2(child->parent() == node, where.constData());
        QVERIFY2(node->indexOfChild(child) == i, where.constData());
        checkTree(child, depth + 1);
        // A failed QVERIFY leaves just the innermost call. This check passes the stop on through
        // all levels, so that one fault is not reported again for each sibling.
        if (QTest::currentTestFailed())
            return;
    }
}
} // namespace

// Each radio button is met as a member of its group, column "Button 1" as well as the group
// boxes, though its radios stand on the window itself; the group names them only as their
// parent, so that a screen reader says the name once, on entering the group.
void TestPlorvik::accessibleGroups_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column"); // 0 for the type selector
    // Names the box by its object name, then the text a screen reader is to say, then which set of
    // radio buttons belongs in it.
    QTest::newRow("type") << "GroupBox1"
                          << "Type" << 0;
    QTest::newRow("column 1, beside its frame") << "RadioGroup1"
                                                << "Button 1" << 1;
    QTest::newRow("column 2") << "GroupBox2"
                              << "Button 2" << 2;
    QTest::newRow("column 3") << "GroupBox3"
                              << "Button 3" << 3;
}

void TestPlorvik::accessibleGroups()
{
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(int, column);
    QList<QRadioButton *> members;
    // Runs for the type selector alone, as the condition on column is false at once for the other
    // rows.
    for (int row = 0; row < 5 && column == 0; ++row)
        members << typeRadio(*window, row);
    // The fetched variable column hides the helper function of that name, hence the leading colons
    // in the call.
    if (column > 0)
        members = ::column(*window, column);
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(window.get());
    QAccessibleInterface *box =
        QAccessible::queryAccessibleInterface(child<QGroupBox>(*window, qPrintable(group)));
    QCOMPARE(box->role(), QAccessible::Grouping);
    QCOMPARE(box->text(QAccessible::Name), name);
    QCOMPARE(box->parent(), form);
    QStringList inBox;
    // The group may have children of other kinds, so only those with the role of a radio button
    // are counted.
    for (int i = 0; i < box->childCount(); ++i)
        if (box->child(i)->role() == QAccessible::RadioButton)
            inBox << box->child(i)->text(QAccessible::Name);
    QCOMPARE(inBox.size(), members.size());
    for (QRadioButton *radio : members) {
        QAccessibleInterface *member = QAccessible::queryAccessibleInterface(radio);
        QCOMPARE(member->role(), QAccessible::RadioButton);
        QCOMPARE(member->text(QAccessible::Name), radio->text());
        // Both directions are checked: the member names the box as its parent, and the box must
        // find the member among its children.
        QCOMPARE(member->parent(), box);
        QVERIFY(box->indexOfChild(member) >= 0);
        // Were the window to list the member too, a screen reader would meet it twice. This
        // matters most for column 1, whose widgets really are children of the window.
        QCOMPARE(form->indexOfChild(member), -1);
        QVERIFY(member->relations(QAccessible::Label).isEmpty());
        QCOMPARE(member->state().checkable, true);
        QCOMPARE(member->state().checked, radio->isChecked());
    }
    checkTree(form);

    // Assistive technology can check a member, as a click does.
    QRadioButton *unchecked = members.at(members.at(0)->isChecked() ? 1 : 0);
    QAccessibleInterface *member = QAccessible::queryAccessibleInterface(unchecked);
    QVERIFY(member->actionInterface());
    QVERIFY(member->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    member->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(unchecked->isChecked());
    QVERIFY(member->state().checked);
}

// Return or Enter on the focused push button presses it, as Space does; in the memo Return
// breaks the line.
void TestPlorvik::keysOnFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("outcome");
    // At the start the type is Confirmation, whose message is titled "Confirm". Help shows the
    // application title instead, hence "plorvik" for Button3.
    QTest::newRow("Return on Create") << "Button1" << Qt::Key_Return << "message Confirm";
    QTest::newRow("Enter on Create") << "Button1" << Qt::Key_Enter << "message Confirm";
    QTest::newRow("Space on Create") << "Button1" << Qt::Key_Space << "message Confirm";
    QTest::newRow("Return on Help") << "Button3" << Qt::Key_Return << "message plorvik";
    QTest::newRow("Return on Exit") << "Button2" << Qt::Key_Return << "closed";
    QTest::newRow("Return in the memo") << "Memo1" << Qt::Key_Return << "line break";
}

void TestPlorvik::keysOnFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(QString, outcome);
    QVERIFY(activated(*window));
    auto *memo = child<QPlainTextEdit>(*window, "Memo1");
    const QString text = memo->toPlainText();
    child<QWidget>(*window, qPrintable(control))->setFocus(Qt::TabFocusReason);
    QString opened;
    // Set up only for the rows that expect a message, and declared out here so that it lives until
    // the key has been pressed.
    std::optional<NextDialog> closing;
    if (outcome.startsWith(QLatin1String("message")))
        closing.emplace([&](QDialog *dialog) {
            // Runs while the key press below is still being handled, since the message is modal,
            // so the title is stored by the time it is compared.
            opened = QStringLiteral("message ") + shownTitle(dialog);
            dialog->close();
        });
    // Goes to the widget that really holds the focus, so a control that refused the focus does not
    // get the key by mistake.
    QTest::keyClick(QApplication::focusWidget(), key);
    if (outcome == QLatin1String("closed")) {
        QVERIFY(!window->isVisible());
    } else if (outcome == QLatin1String("line break")) {
        // One character more and one line break more: together they say that exactly a line break
        // was added.
        QCOMPARE(memo->toPlainText().size(), text.size() + 1);
        QCOMPARE(memo->toPlainText().count(QLatin1Char('\n')), text.count(QLatin1Char('\n')) + 1);
        QVERIFY(window->isVisible());
    } else {
        // If no message came, the string is still empty and the comparison fails.
        QCOMPARE(opened, outcome);
        QVERIFY(window->isVisible());
    }
}

// Tab visits the controls in layout order, each group once at its checked member.
void TestPlorvik::tabOrder()
{
    // Starts on Button3, the last stop, so that the first Tab wraps round to the first control and
    // the list ends when Button3 comes again. The limit of 20 steps ends the walk if it never
    // does.
    const auto chain = [this] {
        QStringList names;
        child<QPushButton>(*window, "Button3")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
            if (names.last() == QLatin1String("Button3"))
                break;
        }
        return names.join(QLatin1Char(' '));
    };
    QVERIFY(activated(*window));
    const auto joined = [](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list << QLatin1String(name);
        return list.join(QLatin1Char(' '));
    };
    using layout::kColumn1Group, layout::kColumn2Group, layout::kColumn3Group, layout::kTypeGroup;
    // Eight stops at the start: one for each of the four groups, plus the buttons and the memo.
    // Edit1 is missing because it is disabled.
    QCOMPARE(chain(), joined({kTypeGroup[3], "Button1", "Button2", kColumn1Group[2],
                              kColumn2Group[3], kColumn3Group[6], "Memo1", "Button3"}));
    // Custom enables Edit1, which then leads the chain. Help in column 1 has its own place behind
    // the memo, so checking it moves that group's stop from before column 2 to just before
    // Button3.
    clickRadio(typeRadio(*window, 4));
    clickRadio(column(*window, 1).at(10));
    clickRadio(column(*window, 2).at(10));
    QCOMPARE(chain(), joined({"Edit1", kTypeGroup[4], "Button1", "Button2", kColumn2Group[10],
                              kColumn3Group[6], "Memo1", kColumn1Group[10], "Button3"}));
    // Shift+Tab walks back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // The walk ended on Button3, so one step back lands on the stop before it, the checked Help of
    // column 1.
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(kColumn1Group[10]));
}

// Each row: the radio with the focus, the arrow key, and which radio is checked afterwards.
void TestPlorvik::arrowKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("arrow");
    QTest::addColumn<QString>("to");
    // Names the cells by parameter and converts them to the column types, which Qt Test checks
    // against those declared above when the test runs.
    const auto row = [](const char *name, const char *from, Qt::Key arrow, const char *to) {
        QTest::newRow(name) << QString::fromLatin1(from) << arrow << QString::fromLatin1(to);
    };
    using layout::kColumn1Group, layout::kColumn2Group, layout::kColumn3Group, layout::kTypeGroup;
    row("down a column", kColumn1Group[2], Qt::Key_Down, kColumn1Group[3]);
    row("right is down", kColumn2Group[3], Qt::Key_Right, kColumn2Group[4]);
    row("up a column", kColumn2Group[3], Qt::Key_Up, kColumn2Group[2]);
    row("left is up", kColumn3Group[1], Qt::Key_Left, kColumn3Group[0]);
    // This member stands apart from the ten above it, also in the tab order, and the arrows must
    // reach it all the same. The next row leaves it again for the top.
    row("down onto Help in column 1", kColumn1Group[9], Qt::Key_Down, kColumn1Group[10]);
    row("column 1 wraps to its top", kColumn1Group[10], Qt::Key_Right, kColumn1Group[0]);
    row("column 3 wraps to its top", kColumn3Group[10], Qt::Key_Down, kColumn3Group[0]);
    row("column 2 wraps to its bottom", kColumn2Group[0], Qt::Key_Up, kColumn2Group[10]);
    row("types in tab order", kTypeGroup[3], Qt::Key_Down, kTypeGroup[4]);
    row("types wrap", kTypeGroup[4], Qt::Key_Right, kTypeGroup[0]);
}

void TestPlorvik::arrowKeys()
{
    QFETCH(QString, from);
    QFETCH(Qt::Key, arrow);
    QFETCH(QString, to);
    QVERIFY(activated(*window));
    // The names come from the layout's arrays, so the button is there and the pointer is used
    // unchecked.
    auto *start = window->findChild<QRadioButton *>(from);
    clickRadio(start);
    // Remembers the checked members of the other groups by comparing parent widgets. This also
    // works for column 1, whose radio buttons have the window itself as their parent.
    const QStringList others = [this, start] {
        QStringList checked;
        for (QRadioButton *radio : window->findChildren<QRadioButton *>())
            if (radio->isChecked() && radio->parentWidget() != start->parentWidget())
                checked << radio->objectName();
        return checked;
    }();
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, arrow);
    auto *end = window->findChild<QRadioButton *>(to);
    // An arrow has to do both: check the new member and move the focus to it.
    QVERIFY(end->isChecked());
    QVERIFY(end->hasFocus());
    // Changes in the starting group are expected, whereas each of the others must keep its choice.
    for (const QString &name : others)
        QVERIFY2(window->findChild<QRadioButton *>(name)->isChecked(), qPrintable(name));
}

// Each row: the type row, the checked row of each column, the caption field and the memo, and
// what the dialog shows.
void TestPlorvik::create_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");

    const QString memo = QStringLiteral("I Love You !!!\n\nDo You Love Me ?");
    // Rows 2, 3 and 6 are Yes, No and Ignore, the same that startUp finds checked.
    QTest::newRow("start-up choices")
        << 3 << QList<int>{2, 3, 6} << QString() << memo << QStringLiteral("Confirm")
        << QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Ignore")};
    // The same button chosen in all three columns appears once in the dialog.
    QTest::newRow("warning, OK three times")
        << 0 << QList<int>{0, 0, 0} << QString() << memo << QStringLiteral("Warning")
        << QStringList{QStringLiteral("OK")};
    // The columns say Help, OK, Cancel, yet the dialog shows OK, Cancel, Help: the order of the
    // buttons does not follow that of the columns.
    QTest::newRow("error, Help OK Cancel")
        << 1 << QList<int>{10, 0, 1} << QString() << QStringLiteral("two\nlines")
        << QStringLiteral("Error")
        << QStringList{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Help")};
    // The caption is filled in although the type is not Custom, and must not turn up as the title.
    // The memo is empty, which must still give a message.
    QTest::newRow("information, the other rows")
        << 2 << QList<int>{8, 9, 5} << QStringLiteral("unused") << QString()
        << QStringLiteral("Information")
        << QStringList{QStringLiteral("&Retry"), QStringLiteral("N&o to All"),
                       QStringLiteral("Yes to &All")};
    QTest::newRow("custom X, Abort Ignore All")
        << 4 << QList<int>{4, 6, 7} << QStringLiteral("X") << memo << QStringLiteral("X")
        << QStringList{QStringLiteral("&Abort"), QStringLiteral("&Ignore"), QStringLiteral("&All")};
    // An empty caption is used as it is and does not fall back to the type's name or the
    // application title.
    QTest::newRow("custom, empty caption")
        << 4 << QList<int>{0, 1, 2} << QString() << memo << QString()
        << QStringList{QStringLiteral("&Yes"), QStringLiteral("OK"), QStringLiteral("Cancel")};
}

void TestPlorvik::create()
{
    QFETCH(int, type);
    QFETCH(QList<int>, rows);
    QFETCH(QString, caption);
    QFETCH(QString, memo);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);

    // Passes through Custom first so that the caption is entered while its field is enabled, and
    // then selects the row's own type.
    clickRadio(typeRadio(*window, 4));
    child<QLineEdit>(*window, "Edit1")->setText(caption);
    clickRadio(typeRadio(*window, type));
    // Columns count from 1 and the list from 0, hence number - 1.
    for (int number = 1; number <= 3; ++number)
        clickRadio(column(*window, number).at(rows.at(number - 1)));
    child<QPlainTextEdit>(*window, "Memo1")->setPlainText(memo);
    // Moves the window off the centre by an odd amount. Otherwise a window that was centred anew
    // on its return would look the same as one put back in its place.
    window->move(window->pos() + QPoint(17, 9));
    const QRect placed = window->geometry();
    const QStringList before = choices(*window);

    bool seen = false;
    const auto closing = onNextDialog([&](QDialog *dialog) {
        // Shows that the checks in here ran at all; without it the test would pass if no dialog
        // came.
        seen = true;
        // The main window is out of the way while its message is up, unlike with the usage hint.
        QVERIFY(!window->isVisible());
        QCOMPARE(shownTitle(dialog), title);
        QCOMPARE(buttonLabels(*dialog), buttons);
        QCOMPARE(found<QPlainTextEdit>(*dialog)->toPlainText(), memo);
        dialog->close();
    });
    // Returns once the message is closed, so the lines after it see the window as it came back.
    QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), placed);
    // Creating a message must leave all selections and texts alone, for the next one to start
    // from.
    QCOMPARE(choices(*window), before);
    // A custom caption becomes the application title, even an empty one. The four other types
    // leave it at what init() set.
    QCOMPARE(commands->title(), type == 4 ? caption : QStringLiteral("plorvik"));
}

// The custom caption becomes the application title and stays; other kinds keep their caption.
// Create by keyboard, as the window manager is told of it: the main window goes, the message
// comes a dialog to it (before its frame is asked about), captioned exactly and off the taskbar,
// and once it is dismissed the main window, no dialog, comes back off the taskbar, active, with
// the focus where it was.
void TestPlorvik::createByKeyboard()
{
    // The caption holds "[*]", which Qt takes in window titles as the mark for unsaved changes,
    // and "&", which marks a shortcut in labels. Both have to reach the window system unchanged.
    clickRadio(typeRadio(*window, 4));
    child<QLineEdit>(*window, "Edit1")->setText(QStringLiteral("A [*] & B"));
    // Gives the recorder margins to answer with when it is asked for a frame before the window is
    // mapped.
    system->frameBeforeMapping = QMargins(1, 24, 1, 4);
    QVERIFY(activated(*window));
    auto *create = child<QPushButton>(*window, "Button1");
    create->setFocus(Qt::TabFocusReason);
    // Cleared last, after the activation, so that the list begins with what the key press causes.
    system->requests.clear();

    // Writes the hiding and showing of the main window into the same list as the requests. Only in
    // one common list can their order be compared.
    class Watch final : public QObject
    {
    public:
        explicit Watch(RecordingWindowSystem &seen) : m_seen(seen) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
                m_seen.note((event->type() == QEvent::Hide ? QStringLiteral("hidden ")
                                                           : QStringLiteral("shown ")) +
                            watched->objectName());
            // Lets the event go on to the window, which would otherwise not react to it.
            return false;
        }

    private:
        RecordingWindowSystem &m_seen;
    } watch(*system);
    window->installEventFilter(&watch);
    const auto closing = onNextDialog([&](QDialog *dialog) {
        // Marks the moment the message is up, so that the list separates what happens before it
        // from what happens after it.
        system->note(QStringLiteral("message up"));
        pressKey(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(create, Qt::Key_Space);
    // Ends the recording here, so that the list holds nothing but the course of this one message.
    window->removeEventFilter(&watch);

    // Read after the return, as the last entry must name the place where the window now stands.
    const QPoint back = window->geometry().topLeft();
    const QStringList expected = {
        QStringLiteral("hidden Tplorvik"),
        QStringLiteral("dialog messageDialog"),
        QStringLiteral("frameWhenMapped messageDialog"),
        QStringLiteral("frameWhenMapped messageDialog"),
        QStringLiteral("showOffTaskbar messageDialog"),
        QStringLiteral("title messageDialog \"A [*] & B\""),
        QStringLiteral("message up"),
        QStringLiteral("shown Tplorvik"),
        QStringLiteral("showOffTaskbar Tplorvik"),
        QStringLiteral("placeOnceMapped Tplorvik %1,%2").arg(back.x()).arg(back.y()),
    };
    // Compares the whole list, so an additional, missing or swapped request fails too.
    QCOMPARE(system->requests, expected);
    // The window gets active some time after it is shown, and the focus is meaningful only then.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), create);
}

void TestPlorvik::customTitleStays()
{
    clickRadio(typeRadio(*window, 4));
    child<QLineEdit>(*window, "Edit1")->setText(QStringLiteral("X"));
    {
        // The inner block ends the first handler before the second is set up, so that each serves
        // one message.
        const auto closing = onNextDialog([](QDialog *dialog) { dialog->close(); });
        QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
    }
    clickRadio(typeRadio(*window, 0));
    QString seen;
    const auto closing = onNextDialog([&](QDialog *dialog) { seen = shownTitle(dialog); });
    QTest::mouseClick(child<QPushButton>(*window, "Button1"), Qt::LeftButton);
    // A custom title set earlier does not replace the caption of a message of another kind.
    QCOMPARE(seen, QStringLiteral("Warning"));
    QCOMPARE(commands->title(), QStringLiteral("X"));
}

void TestPlorvik::usageHint_data()
{
    // The hint carries the current application title, so one row uses the initial title and the
    // other one that a custom caption would have left. Each also closes the hint by a different
    // key.
    QTest::addColumn<QString>("title");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("right after start, Enter") << QStringLiteral("plorvik") << Qt::Key_Return;
    QTest::newRow("after a custom caption, Esc") << QStringLiteral("X") << Qt::Key_Escape;
}

void TestPlorvik::usageHint()
{
    QFETCH(QString, title);
    QFETCH(Qt::Key, key);
    const QStringList before = choices(*window);
    // Sets the title directly instead of creating a custom message first, which keeps the recorded
    // requests to those of the hint.
    commands->setTitle(title);
    QVERIFY(activated(*window));
    system->requests.clear();
    bool seen = false;
    bool closedByKey = false;
    const auto closing = onNextDialog([&](QDialog *dialog) {
        seen = true;
        // The main window stays visible under the hint, so its way back is just a matter of focus.
        QVERIFY(window->isVisible());
        QCOMPARE(shownTitle(dialog), title);
        QCOMPARE(buttonLabels(*dialog), QStringList{QStringLiteral("OK")});
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("icon")));
        QCOMPARE(found<QPlainTextEdit>(*dialog)->toPlainText(),
                 QStringLiteral("- first open some application\n"
                                "- now start plorvik and create funny message"));
        pressKey(dialog, key);
        // Read right after the key, while still in the handler, so that only the key can be what
        // closed the dialog.
        closedByKey = !dialog->isVisible();
    });
    QTest::mouseClick(child<QPushButton>(*window, "Button3"), Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(closedByKey);
    QVERIFY(window->isVisible());
    // The message over the main window gives the focus back to it once gone.
    const QStringList expected = {
        QStringLiteral("dialog messageDialog"),
        QStringLiteral("frameWhenMapped messageDialog"),
        QStringLiteral("frameWhenMapped messageDialog"),
        QStringLiteral("showOffTaskbar messageDialog"),
        QStringLiteral("title messageDialog \"%1\"").arg(title),
        QStringLiteral("focusBack Tplorvik"),
    };
    // In contrast to createByKeyboard, the main window is neither shown nor placed again: the
    // focus request is all that follows the message.
    QCOMPARE(system->requests, expected);
    QCOMPARE(commands->title(), title);
    QCOMPARE(choices(*window), before);
}

namespace {
// Takes the resident memory from the Linux process status. A line such as "VmRSS:   20480 kB"
// loses its six-character label, is trimmed and cut at the space, which leaves 20480. The result
// is -1 if the file or the line is not there.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
} // namespace

// A thousand messages in one process: the window is back in place after each, and memory stays
// flat (a dialog or its widgets left behind would show here).
void TestPlorvik::longUse()
{
    // All thousand cycles are compared with this first place, so even a drift of one pixel per
    // message would show.
    const QRect placed = window->geometry();
    auto *button = child<QPushButton>(*window, "Button1");
    qint64 after100 = 0;
    for (int cycle = 1; cycle <= 1000; ++cycle) {
        bool seen = false;
        const auto closing = onNextDialog(
            [&](QDialog *dialog) {
                seen = true;
                // Return presses a button of the dialog, so this is the way a user would dismiss
                // it.
                pressKey(dialog, Qt::Key_Return);
            },
            0);
        button->click();
        QVERIFY(seen);
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), placed);
        // The first hundred messages fill caches and pools that stay allocated. Measuring from
        // here on keeps this one-time growth out of the result.
        if (cycle == 100)
            after100 = residentKiB();
    }
    // The one that is left is the main window.
    QVERIFY(QApplication::topLevelWidgets().size() == 1);
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(after100); // the sanitizer holds freed memory back on purpose; LeakSanitizer judges
#else
    const qint64 after1000 = residentKiB();
    // Guards against the -1 of a failed reading, with which the difference below would mean
    // nothing.
    QVERIFY(after100 > 0);
    // Allows 1024 KiB of growth for 900 messages, little more than 1 KiB each, less than a dialog
    // with its widgets would take up.
    QVERIFY2(
        after1000 - after100 < 1024,
        qPrintable(
            QStringLiteral("%1 KiB after 100, %2 KiB after 1000").arg(after100).arg(after1000)));
#endif
}

void TestPlorvik::exit()
{
    // Closing hides the window but does not destroy it, as the test's own pointer still owns it;
    // cleanup() does that afterwards.
    QTest::mouseClick(child<QPushButton>(*window, "Button2"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

// Unlike the other test program, this one needs an application object, since it shows real widgets
// and reads the focus and the clipboard.
QTEST_MAIN(TestPlorvik)
#include "tst_plorvik.moc"
