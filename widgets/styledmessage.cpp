// SPDX-License-Identifier: MIT
#include "widgets/styledmessage.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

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

} // namespace

QIcon styledMessageIcon(dialogrules::TIcon icon, const QWidget &dialog)
{
    return dialog.style()->standardIcon(standardPixmap(icon), nullptr, &dialog);
}

QIcon fullColourMessageIcon(dialogrules::TIcon icon, const QWidget &dialog)
{
    // Asked with an option, the desktop's look hands the question to the style it wraps.
    QStyleOption option;
    option.initFrom(&dialog);
    return dialog.style()->standardIcon(standardPixmap(icon), &option, &dialog);
}

// KDE's standard buttons, which its messages (kdialog's) show, give No the icon "process-stop" (a
// red bar in a circle, in Breeze), where Qt gives it Cancel's, "dialog-cancel" (a crossed circle).
// Only icons of the desktop's icon theme: Qt's own stand-ins, which it draws where the theme has
// none, are in no desktop's dialogs.
QIcon styledButtonIcon(TButtonKind kind, const StyledLook &look, const QStyle &style,
                       const QWidget *button)
{
    if (style.styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, button) == 0)
        return {};
    const QString kdeNo = QStringLiteral("process-stop");
    if (kind == bkNo && look.kdeButtonIcons && QIcon::hasThemeIcon(kdeNo))
        return QIcon::fromTheme(kdeNo);
    const auto pixmap = buttonPixmap(kind);
    if (!pixmap)
        return {};
    QIcon icon = style.standardIcon(*pixmap, nullptr, button);
    return icon.name().isEmpty() ? QIcon() : icon;
}

// The text lower than the icon stands in the middle of its height, as kdialog's does; the
// caption is in the window manager's title bar.
MessageFace layOutStyled(QDialog &dialog, const dialogrules::TShownMessage &message,
                         const StyledLook &look, QSize room)
{
    QStyle *style = dialog.style();
    MessageFace face;
    auto *body = new QHBoxLayout;
    body->setSpacing(style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 3);
    if (message.icon) {
        const int extent = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        body->addWidget(makeMessageIcon(&dialog, styledMessageIcon(*message.icon, dialog), extent,
                                        dialog.palette().color(QPalette::WindowText)),
                        0, Qt::AlignTop);
    }
    // The font Qt's own message boxes take for their text: a desktop's theme may give message
    // text a font of its own, and the counterfeit takes it as the real ones do.
    face.text = makeMessageText(&dialog, message.text, QApplication::font("QMessageBoxLabel"));
    body->addWidget(face.text, 0, Qt::AlignLeft | Qt::AlignVCenter);
    body->addStretch(1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    int buttonWidth = kMinButtonWidth;
    for (const dialogrules::TShownButton &shown : message.buttons) {
        auto *button = new QPushButton(shown.label, &dialog);
        if (const QIcon icon = styledButtonIcon(shown.kind, look, *style, button); !icon.isNull())
            button->setIcon(icon);
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        face.buttons.at(shown.kind) = button;
        row->addWidget(button);
    }
    for (QPushButton *button : face.buttons)
        if (button)
            button->setFixedWidth(buttonWidth);
    row->addStretch(1);

    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addLayout(row);
    fitMessageText(face.text,
                   QSize(room.width(), room.height() - (layout->sizeHint().height() -
                                                        face.text->sizeHint().height())));
    return face;
}

} // namespace widgets
