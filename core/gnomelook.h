// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// How a message looks on GNOME, decided from what GNOME says of its interface: the colours, the
// font, the icon theme and the shape of libadwaita's alert dialog, which GNOME's own messages
// (zenity's) are.
namespace gnome {

// What GNOME's settings portal says, as it says it.
struct Interface
{
    QString fontName;  // a Pango font description, "Cantarell 11"; empty where it says none
    QString iconTheme; // "Adwaita"; empty where it says none
    std::uint32_t colorScheme = 0; // 0 no preference, 1 prefer dark, 2 prefer light
    double textScaling = 1.0;      // Large Text: 1.25; what every text's size is multiplied by
    std::uint32_t contrast = 0;    // 0 no preference, 1 high contrast
};

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

struct Colours
{
    Rgb window;     // the dialog's background
    Rgb text;       // its text and a symbolic icon
    Rgb button;     // a button's face
    Rgb view;       // a text view's background
    Rgb accent;     // the selection
    Rgb focus;      // the focus ring over a button's face: its outer pixels
    Rgb focusInner; // its inner pixels, which high contrast draws in another shade
    // The edge GTK draws around a window where no compositor runs: a line, a gap of three
    // pixels, and the dialog's own border.
    Rgb edge;
    Rgb gap;
    Rgb border;
    // Lines that only high contrast draws: round each button, and inside the dialog's edge where
    // a compositor shows its round corners.
    std::optional<Rgb> buttonOutline;
    std::optional<Rgb> windowOutline;
};

// libadwaita's alert dialog, in pixels at 96 dots an inch.
// Inside the dialog's own border; GTK's edge where no compositor runs lies around it.
struct AlertShape
{
    int minWidth;       // the narrowest dialog
    int edge;           // GTK's edge around the dialog where no compositor runs
    int sideMargin;     // between the dialog's side and the heading and the buttons
    int bodyMargin;     // between the dialog's side and the icon and the text
    int headingTop;     // above the heading's first line
    int headingSpacing; // between the heading's last line and the body
    int bodyTop;        // above the body where there is no heading
    int iconSpacing;    // between the icon and the text
    int buttonsTop;     // between the body and the buttons
    int bottomMargin;   // below the buttons
    int buttonSpacing;  // between two buttons
    int buttonHeight;
    int buttonPadding; // at least this much on either side of a button's caption
    int buttonRadius;
    int windowRadius; // the dialog's corners, where a compositor shows them round
    int focusWidth;   // the focus ring, drawn inside the button
};

// What the GTK that draws GNOME's dialogs takes icons from besides the themes' folders.
struct GtkIcons
{
    // Whether it reads SVG files. GTK 3 and GTK 4 up to 4.18 (Debian 12 and 13) read them only
    // through gdk-pixbuf's SVG loader (librsvg2-common), and without it pass a theme's SVG icons
    // by, Adwaita's symbolic ones among them; GTK 4.24 (Debian testing) reads them itself.
    bool svg = true;
    // The icons GTK holds itself, after the themes' files, by file name: GTK 3's and 4.18's
    // full-colour 16-pixel "dialog-warning.png" and the like, in hicolor; 4.18's and 4.24's
    // "dialog-warning-symbolic.svg" and the like, which count only where it reads SVG (4.24 has
    // no full-colour ones).
    QStringList builtIn;
    // The themes it looks in after the theme and what it inherits, before hicolor: GTK 3's
    // Adwaita and gnome; none in GTK 4.
    QStringList alwaysThemes;
    QString library; // the GTK library this was read from, which holds its own icons
};

struct Look
{
    bool dark = false;
    bool highContrast = false;
    Colours colours{};
    // The interface font: its family and its size in pixels, times the text scaling factor, as
    // GTK lays it out under GNOME's settings daemon (not rounded to whole pixels); an empty family
    // keeps Qt's font. Only text grows with the factor: the icon, the buttons and the margins
    // stay as they are.
    QString fontFamily;
    double fontPixels = 0;
    // The caption drawn as the dialog's heading, in the interface font's family.
    double headingPixels = 0;
    int headingWeight = 800; // CSS weight
    QString iconTheme;       // the theme GTK takes icons from
    GtkIcons gtkIcons{};     // and what else GTK takes them from
    int iconPixels = 32;
    AlertShape alert{};
};

// Which GTK the library file at this path is, read from what it holds, without loading it: the
// MIME type it asks gdk-pixbuf's loaders for ("image/svg"), and the dialogs' icons among its own
// (NAME.png, NAME-symbolic.svg). loaders is gdk-pixbuf's list of its loaders (loaders.cache),
// which says whether one reads SVG. Where there is no such library, a GTK that reads SVG and holds
// no icons.
GtkIcons gtkIconsOf(const QString &library, const QString &loaders);

// An icon as GTK finds it.
struct FoundIcon
{
    QString name;         // the name looked up: NAME, or NAME-symbolic
    QString theme;        // the theme that has it; hicolor for GTK's own
    bool builtIn = false; // GTK's own icon, which no theme's folder holds
};

// The icon of this name that GTK shows from the icon theme: going through the theme, the themes it
// inherits, those GTK always looks in and then hicolor, the first that has the icon in full colour
// or in its symbolic form ("NAME-symbolic"), and in that theme the full-colour one first. So
// Adwaita's symbolic icon is taken before a full-colour one of a theme Adwaita inherits
// (AdwaitaLegacy), and a full-colour icon of a theme the user chose before Adwaita's symbolic
// one. A GTK that reads no SVG sees only a theme's other files (PNG, XPM); hicolor has GTK's own
// icons too. searchPaths are the folders that hold icon themes, in order. Nothing where no theme
// has either.
std::optional<FoundIcon> findIcon(const QString &theme, const QString &name,
                                  const QStringList &searchPaths, const GtkIcons &gtk = {});

// The libadwaita that draws GNOME's own dialogs, whose edges change between its releases: 1.7
// (GNOME 48, Debian 13), or 1.8 and later (GNOME 49 on; Debian testing has 1.10), which outlines a
// dark dialog and no longer a dark one in high contrast.
enum class Adwaita { Before1_8, From1_8 };

// Which libadwaita the library file at this path is, read from the functions it offers, without
// loading it: 1.8 brought the shortcuts dialog. Before 1.8 where there is no such file.
Adwaita adwaitaOf(const QString &library);

// The look for what GNOME says, as the given libadwaita draws it. Sizes are in pixels at 96 dots
// an inch: GNOME's display scale lies outside them.
Look decide(const Interface &said, Adwaita adwaita = Adwaita::Before1_8);

// The colour at the given strength (0 to 1) over another, as CSS's alpha blends it.
Rgb blend(Rgb colour, double strength, Rgb over);

} // namespace gnome
