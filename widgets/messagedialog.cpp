// SPDX-License-Identifier: MIT
#include "widgets/messagedialog.h"

#include "core/dialogrules.h"
#include "platform/windows.h"
#include "widgets/accessibility.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

constexpr int kMinButtonWidth = 75;
// Room for the text cursor, which the text view reserves even when read-only.
constexpr int kTextSlack = 2;

QStyle::StandardPixmap standardPixmap(dialogrules::TIcon icon)
{
    switch (icon) {
    case dialogrules::TIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case dialogrules::TIcon::Critical:
        return QStyle::SP_MessageBoxCritical;
    case dialogrules::TIcon::Information:
        return QStyle::SP_MessageBoxInformation;
    case dialogrules::TIcon::Question:
        break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

// The icon a desktop's dialog buttons of this kind carry where its style shows them (Breeze on
// Plasma), as Qt's own button boxes take it; "All" has none.
std::optional<QStyle::StandardPixmap> buttonPixmap(TButtonKind kind)
{
    switch (kind) {
    case bkOK:
        return QStyle::SP_DialogOkButton;
    case bkCancel:
        return QStyle::SP_DialogCancelButton;
    case bkYes:
        return QStyle::SP_DialogYesButton;
    case bkNo:
        return QStyle::SP_DialogNoButton;
    case bkAbort:
        return QStyle::SP_DialogAbortButton;
    case bkRetry:
        return QStyle::SP_DialogRetryButton;
    case bkIgnore:
        return QStyle::SP_DialogIgnoreButton;
    case bkAll:
        break;
    case bkNoToAll:
        return QStyle::SP_DialogNoToAllButton;
    case bkYesToAll:
        return QStyle::SP_DialogYesToAllButton;
    case bkHelp:
        return QStyle::SP_DialogHelpButton;
    }
    return std::nullopt;
}

QString objectNameFor(TButtonKind kind)
{
    QString name = dialogrules::plainLabel(kind);
    name.remove(QLatin1Char(' '));
    return QStringLiteral("button") + name;
}

} // namespace

// The window hints name what a message box has, a title bar with the window menu and the close
// box, and no more: kept off the taskbar, the dialog becomes a normal window, which Qt would
// otherwise give minimise and maximise buttons.
MessageDialog::MessageDialog(const DialogContent &content, platform::Windows &windows,
                             QScreen *screen)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_caption(content.caption), m_message(content.text), m_buttons(content.buttons),
      m_helpContext(content.helpContext), m_windows(windows),
      m_screen(screen ? screen : QGuiApplication::primaryScreen())
{
    setObjectName(QStringLiteral("messageDialog"));
    setModal(true);
    m_windows.setCaption(this, m_caption);
    // A dialog, not an alert: screen readers show an alert's text in speech only, a dialog's
    // description in braille as well.
    setAccessibleName(m_caption);
    setAccessibleDescription(m_message);
    m_windows.keepOnTop(this);
    m_windows.keepOffTaskbar(this);
    m_windows.keepFromMinimising(this);

    auto *body = new QHBoxLayout;
    body->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    if (QLabel *icon = makeIcon(content.kind))
        body->addWidget(icon, 0, Qt::AlignTop);
    m_text = makeText(m_message);
    body->addWidget(m_text, 0, Qt::AlignLeft | Qt::AlignTop);
    body->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    layout->addLayout(makeButtonRow());

    sizeText(m_screen->availableGeometry(),
             layout->sizeHint().height() - m_text->sizeHint().height());

    if (const auto defaultKind = dialogrules::defaultButton(m_buttons))
        m_buttonOf.at(*defaultKind)->setDefault(true);
    if (const auto focused = dialogrules::initialFocus(m_buttons))
        m_buttonOf.at(*focused)->setFocus();
}

QLabel *MessageDialog::makeIcon(TMessageKind kind)
{
    const auto standard = dialogrules::icon(kind);
    if (!standard)
        return nullptr;
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const QIcon themed = style()->standardIcon(standardPixmap(*standard), nullptr, this);
    QPixmap pixmap = themed.pixmap(QSize(extent, extent), devicePixelRatio());
    // A symbolic icon is drawn in the text's colour, as the desktop that has it draws it: its
    // shape is kept, its colour replaced.
    if (themed.name().endsWith(QLatin1String("-symbolic"))) {
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), palette().color(QPalette::WindowText));
    }
    icon->setPixmap(pixmap);
    icon->setFixedSize(extent, extent);
    return icon;
}

// The text as plain text in a view without frame, focus or background: it reads as a label,
// and scrolls where it is too long for the screen.
QPlainTextEdit *MessageDialog::makeText(const QString &text)
{
    auto *view = new QPlainTextEdit(this);
    view->setObjectName(QStringLiteral("text"));
    // Read as the text of a message box is, as a label: Orca 51 gives a dialog's description
    // only when the focus moves to the dialog from elsewhere in it, and otherwise the labels
    // in it that name nothing (of three words or more); Orca 43 takes such labels before the
    // description, Orca 48 the description before them. Set before anything would have the
    // accessibility framework make the view's usual interface, which it keeps.
    setAccessibleStaticText(view);
    // The font Qt's own message boxes take for their text: a desktop's theme may give message
    // text a font of its own, and the counterfeit takes it as the real ones do.
    view->setFont(QApplication::font("QMessageBoxLabel"));
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::NoFocus);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
    view->setBackgroundVisible(false);
    view->document()->setDocumentMargin(0);
    view->setPlainText(dialogrules::displayText(text));
    return view;
}

// One button per kind in the set, in a centred row, all as wide as the widest.
QHBoxLayout *MessageDialog::makeButtonRow()
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    int buttonWidth = kMinButtonWidth;
    const bool withIcons =
        style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this) != 0;
    for (TButtonKind kind : dialogrules::buttonOrder(m_buttons)) {
        auto *button = new QPushButton(dialogrules::buttonLabel(kind), this);
        button->setObjectName(objectNameFor(kind));
        // Only icons of the desktop's icon theme: Qt's own stand-ins, which it draws where the
        // theme has none, are in no desktop's dialogs.
        if (const auto pixmap = buttonPixmap(kind); pixmap && withIcons)
            if (const QIcon icon = style()->standardIcon(*pixmap, nullptr, button);
                !icon.name().isEmpty())
                button->setIcon(icon);
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, kind] { press(kind); });
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        m_buttonOf.at(kind) = button;
        row->addWidget(button);
    }
    for (QPushButton *button : m_buttonOf)
        if (button)
            button->setFixedWidth(buttonWidth);
    row->addStretch(1);
    return row;
}

// The text wraps at half the screen's width, and the dialog never outgrows the screen: a text
// too long for it scrolls, and the buttons stay in reach.
void MessageDialog::sizeText(QRect screen, int besideText)
{
    const QMargins frame = m_windows.expectedFrame(this);
    const QSize room(std::max(screen.width() / 2, 1),
                     std::max(screen.height() - besideText - frame.top() - frame.bottom(), 1));
    if (const auto fitted = fitText(m_text->toPlainText(), room)) {
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setFixedSize(*fitted);
    } else {
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);
        m_text->setFixedSize(room.width() + kTextSlack + scrollBar, room.height());
    }
}

std::optional<QSize> MessageDialog::fitText(const QString &text, QSize room) const
{
    const QFontMetricsF metrics(m_text->font());
    const qreal lineHeight = metrics.height() + std::max<qreal>(metrics.leading(), 0);

    // A text whose lines alone cannot fit needs no measuring.
    const auto lines = static_cast<qreal>(text.count(QLatin1Char('\n')) + 1);
    const auto characters = static_cast<qreal>(text.size());
    if (lines * lineHeight > room.height() ||
        characters * metrics.averageCharWidth() > 4.0 * room.width() * room.height() / lineHeight)
        return std::nullopt;

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal width = 0;
    qreal height = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // The same layout the text view makes of each paragraph.
        QTextLayout layout(paragraph, m_text->font());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal paragraphHeight = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(room.width());
            width = std::max(width, line.naturalTextWidth());
            paragraphHeight += line.height();
            if (height + paragraphHeight > room.height())
                return std::nullopt;
        }
        layout.endLayout();
        height += std::ceil(paragraphHeight);
    }
    return QSize(static_cast<int>(std::ceil(width)) + kTextSlack,
                 static_cast<int>(height) + kTextSlack);
}

int MessageDialog::exec()
{
    m_windows.sizeAndCentre(this, m_screen);
    return QDialog::exec();
}

void MessageDialog::press(TButtonKind kind)
{
    if (dialogrules::closesDialog(kind))
        done(dialogrules::modalResult(kind));
    else
        emit helpRequested(m_helpContext);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(
            dialogrules::copyText(m_caption, m_message, m_buttons));
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && pressAccessKey(event->text())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; without one it does nothing.
        if (const auto cancel = dialogrules::cancelButton(m_buttons))
            m_buttonOf.at(*cancel)->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A button's letter presses it, or moves the focus among the buttons that share it.
bool MessageDialog::pressAccessKey(const QString &typed)
{
    std::optional<TButtonKind> focused;
    for (TButtonKind kind : dialogrules::buttonOrder(m_buttons))
        if (m_buttonOf.at(kind) == focusWidget())
            focused = kind;
    const auto step = dialogrules::accessKeyStep(m_buttons, typed, focused);
    if (!step)
        return false;
    QPushButton *button = m_buttonOf.at(step->button);
    if (step->press)
        button->click();
    else
        button->setFocus(Qt::ShortcutFocusReason);
    return true;
}

int messageDlg(const DialogContent &content, platform::Windows &windows, QScreen *screen)
{
    // The window that had the focus gets it back, as after any modal dialog: some window
    // managers (openbox) pass the focus on to no window of a program that is off the taskbar.
    const QPointer<QWidget> before = QApplication::activeWindow();
    MessageDialog dialog(content, windows, screen);
    const int result = dialog.exec();
    if (before && before->isVisible())
        before->activateWindow();
    return result;
}

void prepareMessageDialogs(platform::Windows &windows)
{
    // Built and thrown away unseen: the first dialog's one-off costs (the icon theme's index,
    // the text's font) are paid while the user is still reading the main window.
    MessageDialog prepared(
        {dialogrules::caption(mkConfirmation, QString()), QString(), mkConfirmation, {bkYes, bkNo}},
        windows);
}

} // namespace widgets
