// SPDX-License-Identifier: MIT
#pragma once

#include "core/message.h"
#include "core/types.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the message dialog shows, decided without any window.
namespace dialogrules {

// The longest title the application hands out, in characters.
inline constexpr qsizetype kMaxTitleLength = 255;

// Cuts a title to at most kMaxTitleLength code points without splitting a user-perceived
// character (a surrogate pair or a base letter with its combining marks).
QString cutTitle(const QString &title);

// "Warning", "Error", "Information", "Confirm", or the application title for mkCustom.
QString caption(TMessageKind kind, const QString &applicationTitle);

// The standard message icons; the dialog draws them as its style does.
enum class TIcon : std::uint8_t { Warning, Critical, Information, Question };

// The icon beside the text: one for each kind, none for mkCustom.
std::optional<TIcon> icon(TMessageKind kind);

// The icon's name in the desktop's icon theme: "dialog-warning", "dialog-error",
// "dialog-information", "dialog-question".
QString iconName(TIcon icon);

// The label of a button, with '&' before its access key.
QString buttonLabel(TButtonKind kind);

// How a label marks its access key, as Qt's buttons read it: '&' marks the character after it,
// "&&" stands for '&' itself, and a '&' at the end marks nothing. The label without the markers,
// and the lower-case key (or a null QChar where none is marked).
QString withoutMarkers(const QString &label);
QChar markedKey(const QString &label);

// The label as GTK reads a mnemonic: '_' before the key, "__" for an underscore of the label's.
QString underscoreMarkers(const QString &label);

// The label as read out and copied: without the access key marker.
QString plainLabel(TButtonKind kind);

// The lower-case letter that presses the button, or a null QChar.
QChar accessKey(TButtonKind kind);

// The buttons of a set in their left-to-right order.
std::vector<TButtonKind> buttonOrder(TButtonSet buttons);

// The button that answers Enter: OK, else Yes, else Retry, else none.
std::optional<TButtonKind> defaultButton(TButtonSet buttons);

// The button that answers Esc: Cancel, else No, else OK, else none.
std::optional<TButtonKind> cancelButton(TButtonSet buttons);

// The button that has the focus when the dialog opens: the default button, else the first.
std::optional<TButtonKind> initialFocus(TButtonSet buttons);

// What a typed character does to the buttons, as in other message boxes: the one button whose
// access key it is gets pressed; where several buttons share the key, the focus moves on to the
// next of them after the focused button, from the last back to the first.
struct TAccessKeyStep
{
    TButtonKind button;
    bool press; // else the focus moves to the button
    friend bool operator==(const TAccessKeyStep &, const TAccessKeyStep &) = default;
};

// The step for the text of a key press, given the button that has the focus, if any; nothing
// when the text is not a single character that is some button's access key.
std::optional<TAccessKeyStep> accessKeyStep(TButtonSet buttons, const QString &typed,
                                            std::optional<TButtonKind> focused);

// Every button closes the dialog, except Help.
constexpr bool closesDialog(TButtonKind kind)
{
    return kind != bkHelp;
}

// The dialog's result for a button; the close box gives 0.
constexpr int modalResult(TButtonKind kind)
{
    return static_cast<int>(kind) + 1;
}

// The longest paragraph the dialog lays out in one piece.
inline constexpr qsizetype kMaxShownParagraph = 4096;

// The text as the dialog lays it out: CR LF becomes a single line break, and a paragraph longer
// than kMaxShownParagraph is broken into pieces, after a space where one is near the limit.
// Text layout slows down with the square of a paragraph's length, so this keeps a megabyte of
// text without a break to seconds instead of minutes.
QString displayText(const QString &text);

// The dialog as plain text for the clipboard: the caption, the text and the button labels
// between lines of dashes, the layout users know from copying message boxes.
QString copyText(const QString &caption, const QString &text, TButtonSet buttons);

// One button of a message, as every look shows it.
struct TShownButton
{
    TButtonKind kind;
    QString label;      // with '&' before its access key
    QString plainLabel; // as read out and copied
    bool closes;        // else it asks for help and the message stays
    int result;         // the message's result when it closes it
};

// What a message is, whatever draws it: its title, icon, text and buttons with their keys, the
// buttons that answer Enter, Esc and have the focus at first, and what Ctrl+C copies. The close
// box closes it with the result 0.
struct TShownMessage
{
    QString caption;
    TMessageKind kind = mkConfirmation;
    std::optional<TIcon> icon;
    QString text; // as laid out: see displayText()
    TButtonSet set;
    std::vector<TShownButton> buttons; // the set's, left to right
    std::optional<TButtonKind> defaultButton;
    std::optional<TButtonKind> cancelButton;
    std::optional<TButtonKind> initialFocus;
    QString copied;
    int helpContext = 0;
};

// The message for what its dialog shows.
TShownMessage shownMessage(const DialogContent &content);

} // namespace dialogrules
