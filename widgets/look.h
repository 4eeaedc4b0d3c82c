// SPDX-License-Identifier: MIT
#pragma once

#include "core/gnomelook.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>

#include <optional>
#include <variant>

class QApplication;
class QWidget;

namespace widgets {

// A message drawn in the desktop's Qt style, as Qt's own message boxes are: kdialog's on Plasma,
// Qt's under LXQt.
struct StyledLook
{
    // The No button carries the icon KDE's own messages give it, where the style shows icons on
    // buttons; elsewhere the style's own.
    bool kdeButtonIcons = false;
};

// A message drawn by GTK 3 as the desktop's own message dialog, in the desktop's GTK theme, icon
// theme and font, on a desktop whose own dialogs are GTK 3's (Xfce, Cinnamon, MATE, Budgie).
struct GtkLook
{
    // As Xfce's own library makes a message, with the kind's icon and the text in bold.
    bool xfce = false;
    // The dialog draws its own frame and title bar, as the desktop has GTK's dialogs do
    // (Budgie): the window manager draws none.
    bool ownFrame = false;
};

// How one message is drawn: in the desktop's Qt style, as GNOME's alert dialog in GNOME's look
// (gnome::Look), or by GTK 3.
using MessageLook = std::variant<StyledLook, gnome::Look, GtkLook>;

// The look of every plorvik window, as the desktop says it and while plorvik runs: the desktop's
// own style, colours and icons as Qt picks them for the desktop (on GNOME, GNOME's colours, font
// and icon theme, which Qt does not take), and the window icon; and the look a message made now
// takes. Made once, after the application object.
class DesktopLook final : public QObject
{
public:
    explicit DesktopLook(QApplication &app);

    // The look of a message made now: a message made after the user switches between light and
    // dark, changes the font, the icon theme, the text's size or the contrast, comes in the new
    // look, as the desktop's own message would.
    MessageLook message() const;

private:
    void follow(const gnome::Look &look);

    std::optional<gnome::Look> m_gnome;
    std::optional<GtkLook> m_gtk;
    mutable std::optional<gnome::GtkIcons> m_gtkIcons;
    bool m_kde = false;
};

// Draws the form and every control in it with a style whose metrics do not depend on the
// desktop, in the desktop's colours, and its font at the size it has at 96 dots an inch: for a
// form laid out in fixed pixels, which a desktop's larger margins, rounder frames or larger text
// would push out of their bounds.
void keepFixedMetrics(QWidget *form);

// GNOME's colours, light or dark, as its dialogs show them.
QPalette gnomePalette(const gnome::Colours &colours);

// The font at a CSS weight (700 bold, 800 extra bold), as it is drawn at that weight.
QFont weighted(QFont font, int weight);

// A font of the family at a size in pixels that may have a fraction, laid out as GTK lays out
// text of that size.
QFont fontOfPixels(const QString &family, double pixels);

inline QColor colourOf(gnome::Rgb rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

} // namespace widgets
