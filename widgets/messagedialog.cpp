// SPDX-License-Identifier: MIT
#include "widgets/messagedialog.h"

#include "core/dialogrules.h"
#include "platform/windows.h"
#include "widgets/accessibility.h"
#include "widgets/look.h"
#include "widgets/textfit.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace widgets {

namespace {

constexpr int kMinButtonWidth = 75;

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

// A line of the given width along a rounded box, its middle this far inside the box's edge, the
// corners' radius following it in.
void strokeInside(QPainter &painter, const QRectF &box, qreal radius, qreal inset, qreal width,
                  const QColor &colour)
{
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset,
                            radius - inset);
}

// A response button of libadwaita's alert dialog: a flat, rounded face and the caption in bold;
// the focus ring only once the keyboard has moved the focus, and the access key underlined only
// while Alt is held, as GTK shows them.
class AlertButton final : public QPushButton
{
public:
    AlertButton(const QString &text, const gnome::Look &look, QWidget *parent)
        : QPushButton(text, parent), m_look(look)
    {
        setFont(weighted(font(), QFont::Bold));
        setAttribute(Qt::WA_Hover);
    }

    bool focusShown = false;
    bool accessKeysShown = false;

    // As wide as its caption, shown without the access key's mark, asks.
    int naturalWidth(const QString &plainCaption) const
    {
        return fontMetrics().horizontalAdvance(plainCaption) + 2 * m_look.alert.buttonPadding;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const gnome::Colours &colours = m_look.colours;
        const gnome::AlertShape &shape = m_look.alert;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The text's colour over the background: a tenth at rest, more under the pointer and
        // pressed.
        QColor face = colourOf(colours.button);
        if (isDown())
            face = colourOf(gnome::blend(colours.text, 0.3, colours.window));
        else if (underMouse())
            face = colourOf(gnome::blend(colours.text, 0.15, colours.window));
        const QRectF box = rect();
        const auto radius = static_cast<qreal>(shape.buttonRadius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(face);
        painter.drawRoundedRect(box, radius, radius);
        // High contrast outlines the button with a line of a pixel, just inside its face.
        if (colours.buttonOutline)
            strokeInside(painter, box, radius, 0.5, 1, colourOf(*colours.buttonOutline));
        if (focusShown && hasFocus()) {
            // One ring as wide as the focus ring, or its outer and inner pixels in two shades.
            const bool shaded = colours.focusInner != colours.focus;
            const int rings = shaded ? shape.focusWidth : 1;
            const qreal width = static_cast<qreal>(shape.focusWidth) / rings;
            for (int ring = 0; ring < rings; ++ring) {
                strokeInside(painter, box, radius, width * (ring + 0.5), width,
                             colourOf(ring == 0 ? colours.focus : colours.focusInner));
            }
        }
        painter.setPen(colourOf(colours.text));
        painter.drawText(rect(),
                         Qt::AlignCenter |
                             (accessKeysShown ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                         text());
    }

private:
    gnome::Look m_look;
};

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

    if (const gnome::Look *alert = gnomeLook()) {
        m_alert = *alert;
        layOutAsAlert(*m_alert, content.kind);
    } else {
        layOutAsDesktop(content.kind);
    }

    if (const auto defaultKind = dialogrules::defaultButton(m_buttons))
        m_buttonOf.at(*defaultKind)->setDefault(true);
    if (const auto focused = dialogrules::initialFocus(m_buttons))
        m_buttonOf.at(*focused)->setFocus();
}

// As the desktop's own message boxes are laid out where Qt draws them: the icon and the text
// side by side, a text lower than the icon in the middle of its height (as kdialog's stands), the
// buttons in a centred row below, the caption in the window manager's title bar.
void MessageDialog::layOutAsDesktop(TMessageKind kind)
{
    auto *body = new QHBoxLayout;
    body->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 3);
    if (QLabel *icon = makeIcon(kind))
        body->addWidget(icon, 0, Qt::AlignTop);
    m_text = makeText(m_message);
    body->addWidget(m_text, 0, Qt::AlignLeft | Qt::AlignVCenter);
    body->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addLayout(makeButtonRow());

    sizeText(m_screen->availableGeometry(),
             layout->sizeHint().height() - m_text->sizeHint().height());
}

// As libadwaita lays out its alert dialog, GNOME's own message (zenity's): the caption as a
// bold heading inside, centred; the icon and the text below it; the buttons sharing the
// dialog's width, equally, in a row. Where they do not fit side by side the dialog grows, as a
// message box's row of buttons does, where libadwaita would stack them. The window draws its own
// edge, with round corners where a compositor shows what is outside them.
void MessageDialog::layOutAsAlert(const gnome::Look &look, TMessageKind kind)
{
    const gnome::AlertShape &shape = look.alert;
    m_roundCorners = m_windows.drawOwnFrame(this);
    const int edge = alertEdge();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(0);
    layout->setContentsMargins(edge, edge, edge, edge + shape.bottomMargin);
    // The heading is painted by the dialog, in the room kept for it here: the dialog's name
    // already says the caption to assistive technology, which a label would say again.
    QSpacerItem *headingRoom = nullptr;
    if (m_caption.isEmpty()) {
        layout->addSpacing(shape.bodyTop);
    } else {
        layout->addSpacing(shape.headingTop);
        headingRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->addSpacerItem(headingRoom);
        layout->addSpacing(shape.headingSpacing);
    }

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(shape.bodyMargin, 0, shape.bodyMargin, 0);
    int iconRoom = 0;
    if (QLabel *icon = makeIcon(kind)) {
        body->addWidget(icon, 0, Qt::AlignVCenter);
        body->addSpacing(shape.iconSpacing);
        iconRoom = icon->width() + shape.iconSpacing;
    }
    m_text = makeText(m_message);
    // zenity centres a warning's text in the room beside the icon, and sets the others' at its
    // left.
    if (kind == mkWarning)
        body->addStretch(1);
    body->addWidget(m_text, 0, Qt::AlignVCenter);
    body->addStretch(1);
    layout->addLayout(body);

    layout->addSpacing(shape.buttonsTop);
    auto *row = new QHBoxLayout;
    row->setSpacing(shape.buttonSpacing);
    row->setContentsMargins(shape.sideMargin, 0, shape.sideMargin, 0);
    std::vector<AlertButton *> buttons;
    int natural = 0;
    for (TButtonKind buttonKind : dialogrules::buttonOrder(m_buttons)) {
        auto *button = new AlertButton(dialogrules::buttonLabel(buttonKind), *m_alert, this);
        button->setObjectName(objectNameFor(buttonKind));
        button->setFixedHeight(shape.buttonHeight);
        button->setAutoDefault(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, buttonKind] { press(buttonKind); });
        natural = std::max(natural, button->naturalWidth(dialogrules::plainLabel(buttonKind)));
        m_buttonOf.at(buttonKind) = button;
        buttons.push_back(button);
        row->addWidget(button);
    }
    layout->addLayout(row);

    // The heading wraps at the dialog's width: for the text's room, at the narrowest dialog,
    // where it takes the most lines; then at the width the dialog takes.
    const QFont headingFont = weighted(
        fontOfPixels(look.fontFamily.isEmpty() ? QApplication::font().family() : look.fontFamily,
                     look.headingPixels),
        look.headingWeight);
    const QFontMetrics headingMetrics(headingFont);
    const auto keepHeadingRoom = [&](int dialogWidth) {
        if (!headingRoom)
            return 0;
        const QRect lines = headingMetrics.boundingRect(
            QRect(0, 0, dialogWidth - 2 * shape.sideMargin, QWIDGETSIZE_MAX),
            Qt::AlignHCenter | Qt::TextWordWrap, m_caption);
        const int height = std::max(lines.height(), headingMetrics.height());
        headingRoom->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        return height;
    };
    keepHeadingRoom(shape.minWidth);
    layout->invalidate();
    sizeText(m_screen->availableGeometry(),
             layout->sizeHint().height() - m_text->sizeHint().height());

    // The dialog's width inside its edge: the narrowest alert, or what the text or the buttons
    // need.
    const auto count = static_cast<int>(buttons.size());
    const int spacing = shape.buttonSpacing * std::max(count - 1, 0);
    const int width = std::max({shape.minWidth, 2 * shape.bodyMargin + iconRoom + m_text->width(),
                                2 * shape.sideMargin + count * natural + spacing});
    if (count > 0) {
        const int each = (width - 2 * shape.sideMargin - spacing) / count;
        for (AlertButton *button : buttons)
            button->setFixedWidth(each);
    }
    layout->addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_headingHeight = keepHeadingRoom(width);
    m_headingFont = headingFont;
    layout->invalidate();
}

int MessageDialog::alertEdge() const
{
    return m_alert && !m_roundCorners ? m_alert->alert.edge + 1 : 0;
}

QRect MessageDialog::headingRect() const
{
    const gnome::AlertShape &shape = m_alert->alert;
    const int edge = alertEdge();
    return QRect(edge + shape.sideMargin, edge + shape.headingTop,
                 width() - 2 * (edge + shape.sideMargin), m_headingHeight);
}

void MessageDialog::paintEvent(QPaintEvent *event)
{
    if (!m_alert) {
        QDialog::paintEvent(event);
        return;
    }
    const gnome::Colours &colours = m_alert->colours;
    QPainter painter(this);
    const QRect whole = rect();
    if (m_roundCorners) {
        // What lies outside the round corners is left transparent.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(whole, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(colours.window));
        const auto radius = static_cast<qreal>(m_alert->alert.windowRadius);
        painter.drawRoundedRect(QRectF(whole), radius, radius);
        if (colours.windowOutline)
            strokeInside(painter, QRectF(whole), radius, 0.5, 1, colourOf(*colours.windowOutline));
    } else {
        // GTK's edge where no compositor runs: a line, a gap, and the dialog's border.
        const int gap = m_alert->alert.edge - 1;
        painter.fillRect(whole, colourOf(colours.edge));
        painter.fillRect(whole.adjusted(1, 1, -1, -1), colourOf(colours.gap));
        const QRect bordered = whole.adjusted(1 + gap, 1 + gap, -1 - gap, -1 - gap);
        painter.fillRect(bordered, colourOf(colours.border));
        painter.fillRect(bordered.adjusted(1, 1, -1, -1), colourOf(colours.window));
    }
    if (m_headingHeight > 0) {
        painter.setFont(m_headingFont);
        painter.setPen(colourOf(colours.text));
        painter.drawText(headingRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         m_caption);
    }
}

// GTK shows the focus ring once the keyboard moves the focus, and the access keys while Alt is
// held.
bool MessageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_alert && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool pressed = event->type() == QEvent::KeyPress;
        switch (key->key()) {
        case Qt::Key_Alt:
            showAccessKeys(pressed);
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (pressed)
                for (QPushButton *button : m_buttonOf)
                    if (auto *alert = dynamic_cast<AlertButton *>(button);
                        alert && !alert->focusShown) {
                        alert->focusShown = true;
                        alert->update();
                    }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        showAccessKeys(false);
    QDialog::changeEvent(event);
}

void MessageDialog::showAccessKeys(bool shown)
{
    for (QPushButton *button : m_buttonOf)
        if (auto *alert = dynamic_cast<AlertButton *>(button);
            alert && alert->accessKeysShown != shown) {
            alert->accessKeysShown = shown;
            alert->update();
        }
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
    if (const auto fitted = fitText(m_text->toPlainText(), m_text->font(), room)) {
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setFixedSize(*fitted);
    } else {
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);
        m_text->setFixedSize(room.width() + kTextSlack + scrollBar, room.height());
    }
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
    MessageDialog dialog(content, windows, screen);
    return dialog.exec();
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
