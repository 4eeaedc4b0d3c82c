// SPDX-License-Identifier: MIT
#pragma once

#include "core/gnomelook.h"
#include "core/message.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScreen;

namespace platform {
class Windows;
}

namespace widgets {

// The modal message dialog: the caption, an icon by kind, the text, and one button for each
// kind in the set, laid out in the order of TButtonKind. Enter presses the default button, Esc the
// cancel button, and any button but Help closes the dialog with that button's result.
class MessageDialog final : public QDialog
{
    Q_OBJECT

public:
    // Sized for, and shown on, the given screen; the primary where none is given.
    MessageDialog(const DialogContent &content, platform::Windows &windows,
                  QScreen *screen = nullptr);

    // Opens the dialog in the middle of its screen and waits until it is dismissed.
    int exec() override;

signals:
    // Help was pressed; there is no help file, so nobody has to answer.
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLabel *makeIcon(TMessageKind kind);
    QPlainTextEdit *makeText(const QString &text);
    QHBoxLayout *makeButtonRow();
    void layOutAsDesktop(TMessageKind kind);
    void layOutAsAlert(const gnome::Look &look, TMessageKind kind);
    void sizeText(QRect screen, int besideText);
    // The alert's own edge: GTK's frame where no compositor runs, else none.
    int alertEdge() const;
    QRect headingRect() const;
    void showAccessKeys(bool shown);
    void press(TButtonKind kind);
    bool pressAccessKey(const QString &typed);
    // The size the text takes when wrapped at room's width, or nothing if it needs more room.

    QString m_caption;
    QString m_message;
    TButtonSet m_buttons;
    int m_helpContext;
    platform::Windows &m_windows;
    QScreen *m_screen;
    QPlainTextEdit *m_text = nullptr;
    std::array<QPushButton *, kButtonKindCount> m_buttonOf{};
    // Drawn as GNOME's alert, on GNOME: its look, and whether its corners may be transparent.
    std::optional<gnome::Look> m_alert;
    bool m_roundCorners = false;
    int m_headingHeight = 0;
    QFont m_headingFont;
};

// Shows a message dialog on the given screen (the primary where none is given) and returns its
// result once it is dismissed.
int messageDlg(const DialogContent &content, platform::Windows &windows, QScreen *screen = nullptr);

// Does the work every first message dialog does, so that the first one shown opens quickly:
// among it, asking the window manager for the frame it puts around a message, which `windows`
// then remembers.
void prepareMessageDialogs(platform::Windows &windows);

} // namespace widgets
