// SPDX-License-Identifier: MIT
#pragma once

#include "core/gnomelook.h"

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

namespace widgets {

// The look of every plorvik window: the desktop's own style, colours and icons, as Qt picks
// them for the desktop plorvik runs on, and the window icon.
void applyLook(QApplication &app);

// The look applyLook() gives on GNOME, for what GNOME says of its interface: its colours, font
// and icon theme, and messages drawn as its alert dialog.
void applyGnomeLook(QApplication &app, const gnome::Interface &said);

// Draws the form and every control in it with a style whose metrics do not depend on the
// desktop, in the desktop's colours, and its font at the size it has at 96 dots an inch: for a
// form laid out in fixed pixels, which a desktop's larger margins, rounder frames or larger text
// would push out of their bounds.
void keepFixedMetrics(QWidget *form);

// On GNOME, the look its messages take (libadwaita's alert dialog), as the desktop says it now;
// nothing elsewhere.
const gnome::Look *gnomeLook();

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
