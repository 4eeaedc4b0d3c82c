// SPDX-License-Identifier: MIT
#pragma once

#include "core/dialogrules.h"
#include "core/message.h"
#include "widgets/look.h"
#include "widgets/messageparts.h"

#include <QDialog>

class QScreen;

namespace platform {
class Windows;
}

namespace widgets {

// The modal message dialog: the caption, an icon by kind, the text, and one button for each
// kind in the set, laid out in the order of TButtonKind, drawn in the given look. Enter presses
// the default button, Esc the cancel button, and any button but Help closes the dialog with that
// button's result; Ctrl+C copies the message.
class MessageDialog final : public QDialog
{
    Q_OBJECT

public:
    // Sized for, and shown on, the given screen; the primary where none is given.
    MessageDialog(const DialogContent &content, const MessageLook &look, platform::Windows &windows,
                  QScreen *screen = nullptr);

    // Opens the dialog in the middle of its screen and waits until it is dismissed.
    int exec() override;

signals:
    // Help was pressed; there is no help file, so nobody has to answer.
    void helpRequested(int context);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(const dialogrules::TShownButton &button);
    bool pressAccessKey(const QString &typed);

    dialogrules::TShownMessage m_message;
    platform::Windows &m_windows;
    QScreen *m_screen;
    MessageFace m_face;
};

// Shows a message dialog in the given look on the given screen (the primary where none is given)
// and returns its result once it is dismissed.
int messageDlg(const DialogContent &content, const MessageLook &look, platform::Windows &windows,
               QScreen *screen = nullptr);

// Does the work every first message dialog of this look does, so that the first one shown opens
// quickly: among it, asking the window manager for the frame it puts around a message, which
// `windows` then remembers.
void prepareMessageDialogs(const MessageLook &look, platform::Windows &windows);

} // namespace widgets
