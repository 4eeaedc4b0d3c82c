// SPDX-License-Identifier: MIT
#include "widgets/messagedialog.h"

#include "platform/windows.h"
#include "widgets/gnomealert.h"
#include "widgets/gtkmessage.h"
#include "widgets/styledmessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <variant>

namespace widgets {

namespace {

QString objectNameFor(TButtonKind kind)
{
    QString name = dialogrules::plainLabel(kind);
    name.remove(QLatin1Char(' '));
    return QStringLiteral("button") + name;
}

template <class... Looks> struct Overloaded : Looks...
{
    using Looks::operator()...;
};

} // namespace

// The window hints name what a message box has, a title bar with the window menu and the close
// box, and no more: kept off the taskbar, the dialog becomes a normal window, which Qt would
// otherwise give minimise and maximise buttons.
MessageDialog::MessageDialog(const DialogContent &content, const MessageLook &look,
                             platform::Windows &windows, QScreen *screen)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_message(dialogrules::shownMessage(content)), m_windows(windows),
      m_screen(screen ? screen : QGuiApplication::primaryScreen())
{
    setObjectName(QStringLiteral("messageDialog"));
    setModal(true);
    m_windows.setCaption(this, m_message.caption);
    // A dialog, not an alert: screen readers show an alert's text in speech only, a dialog's
    // description in braille as well.
    setAccessibleName(m_message.caption);
    setAccessibleDescription(content.text);
    m_windows.keepOnTop(this);
    m_windows.keepOffTaskbar(this);
    m_windows.keepFromMinimising(this);

    // The text wraps at half the screen's width, and the dialog never outgrows the screen: a text
    // too long for it scrolls, and the buttons stay in reach.
    const QRect area = m_screen->availableGeometry();
    const QMargins frame = m_windows.expectedFrame(this);
    const QSize room(area.width() / 2, area.height() - frame.top() - frame.bottom());
    m_face = std::visit(
        Overloaded{
            [&](const StyledLook &styled) { return layOutStyled(*this, m_message, styled, room); },
            [&](const gnome::Look &alert) {
                const bool roundCorners = m_windows.drawOwnFrame(this);
                return layOutAlert(*this, m_message, alert, roundCorners, room);
            },
            [&](const GtkLook &gtk) {
                if (gtk.ownFrame)
                    m_windows.drawOwnFrame(this);
                return layOutGtk(*this, m_message, gtk, room);
            },
        },
        look);

    for (const dialogrules::TShownButton &shown : m_message.buttons) {
        QPushButton *button = m_face.buttons.at(shown.kind);
        button->setObjectName(objectNameFor(shown.kind));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, shown] { press(shown); });
    }
    if (m_message.defaultButton)
        m_face.buttons.at(*m_message.defaultButton)->setDefault(true);
    if (m_message.initialFocus)
        m_face.buttons.at(*m_message.initialFocus)->setFocus();
}

int MessageDialog::exec()
{
    m_windows.sizeAndCentre(this, m_screen);
    return QDialog::exec();
}

void MessageDialog::press(const dialogrules::TShownButton &button)
{
    if (button.closes)
        done(button.result);
    else
        emit helpRequested(m_message.helpContext);
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(m_message.copied);
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && pressAccessKey(event->text())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc presses the cancel button; without one it does nothing.
        if (m_message.cancelButton)
            m_face.buttons.at(*m_message.cancelButton)->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A button's letter presses it, or moves the focus among the buttons that share it.
bool MessageDialog::pressAccessKey(const QString &typed)
{
    std::optional<TButtonKind> focused;
    for (const dialogrules::TShownButton &shown : m_message.buttons)
        if (m_face.buttons.at(shown.kind) == focusWidget())
            focused = shown.kind;
    const auto step = dialogrules::accessKeyStep(m_message.set, typed, focused);
    if (!step)
        return false;
    QPushButton *button = m_face.buttons.at(step->button);
    if (step->press)
        button->click();
    else
        button->setFocus(Qt::ShortcutFocusReason);
    return true;
}

int messageDlg(const DialogContent &content, const MessageLook &look, platform::Windows &windows,
               QScreen *screen)
{
    MessageDialog dialog(content, look, windows, screen);
    return dialog.exec();
}

void prepareMessageDialogs(const MessageLook &look, platform::Windows &windows)
{
    // Built and thrown away unseen: the first dialog's one-off costs (the icon theme's index,
    // the text's font) are paid while the user is still reading the main window.
    MessageDialog prepared(
        {dialogrules::caption(mkConfirmation, QString()), QString(), mkConfirmation, {bkYes, bkNo}},
        look, windows);
}

} // namespace widgets
