// SPDX-License-Identifier: MIT
#include "core/gnomelook.h"

#include "core/fontname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gnome {

namespace {

// libadwaita 1.7's colours (GNOME 48, Debian 13): the dialog's background and text, a button's
// face (the text's colour at a tenth over the background), a view's background, the accent,
// and the dialog's own edge. The look tests compare them with zenity's: a release with another
// libadwaita needs them taken again when those tests fail.
constexpr Colours kLight{.window = 0xfafafb,
                         .text = 0x323237,
                         .button = 0xe6e6e7,
                         .view = 0xffffff,
                         .accent = 0x3584e4,
                         .focus = 0x75a3d2,
                         .focusInner = 0x75a3d2,
                         .edge = 0xe0e0e1,
                         .gap = 0xffffff,
                         .border = 0xdcdcdd,
                         .buttonOutline = std::nullopt,
                         .windowOutline = std::nullopt};
constexpr Colours kDark{.window = 0x36363a,
                        .text = 0xffffff,
                        .button = 0x4a4a4e,
                        .view = 0x1d1d20,
                        .accent = 0x3584e4,
                        .focus = 0x658dc2,
                        .focusInner = 0x658dc2,
                        .edge = 0x4d4d51,
                        .gap = 0x2e2e32,
                        .border = 0x545457,
                        .buttonOutline = std::nullopt,
                        .windowOutline = std::nullopt};
// libadwaita's high-contrast style: the same faces and gaps, with stronger lines: a darker edge,
// an outline round each button and a focus ring in two shades; in the dark, a light outline round
// the dialog where a compositor runs.
struct Lines
{
    Rgb focus;
    Rgb focusInner;
    Rgb edge;
    Rgb border;
    Rgb buttonOutline;
    std::optional<Rgb> windowOutline;
};

constexpr Colours withLines(Colours colours, const Lines &lines)
{
    colours.focus = lines.focus;
    colours.focusInner = lines.focusInner;
    colours.edge = lines.edge;
    colours.border = lines.border;
    colours.buttonOutline = lines.buttonOutline;
    colours.windowOutline = lines.windowOutline;
    return colours;
}

constexpr Colours kLightHighContrast = withLines(kLight, {.focus = 0x1f69b4,
                                                          .focusInner = 0x317bc6,
                                                          .edge = 0x99999b,
                                                          .border = 0x969699,
                                                          .buttonOutline = 0x8a8a8d,
                                                          .windowOutline = std::nullopt});
constexpr Colours kDarkHighContrast = withLines(kDark, {.focus = 0x88c8ff,
                                                        .focusInner = 0x76b6ff,
                                                        .edge = 0x969698,
                                                        .border = 0x9a9a9c,
                                                        .buttonOutline = 0xa5a5a7,
                                                        .windowOutline = 0x727275});

// libadwaita 1.8's outline round a dark dialog: the text's white at 7 % over the background.
constexpr Rgb kDarkOutlineFrom1_8 = 0x444448;

// libadwaita's alert dialog as zenity 4 shows it in a GNOME session (under GNOME's settings
// daemon, which has GTK lay text out at its exact size), measured on its screenshots.
constexpr AlertShape kAlert{
    .minWidth = 300,
    .edge = 4,
    .sideMargin = 24,
    .bodyMargin = 36,
    .headingTop = 33,
    .headingSpacing = 36,
    .bodyTop = 44,
    .iconSpacing = 12,
    .buttonsTop = 33,
    .bottomMargin = 24,
    .buttonSpacing = 12,
    .buttonHeight = 44,
    .buttonPadding = 17,
    .buttonRadius = 12,
    .windowRadius = 18,
    .focusWidth = 2,
};

// The heading: libadwaita's title, 136 % of the interface font's size, extra bold; 15 points
// where no interface font is said.
constexpr double kHeadingScale = 1.36;
constexpr double kHeadingPoints = 15;
constexpr int kHeadingWeight = 800;

// The text scaling factor as GNOME's settings take it; a factor it could not hold is none.
constexpr double kLeastTextScaling = 0.5;
constexpr double kMostTextScaling = 3.0;

double textScalingOf(double said)
{
    if (!std::isfinite(said) || said <= 0)
        return 1.0;
    return std::clamp(said, kLeastTextScaling, kMostTextScaling);
}

// A size in points in pixels, GTK's way: at 96 dots an inch times the text scaling factor.
double pixelsOf(double points, double textScaling)
{
    return points * 96.0 * textScaling / 72.0;
}

} // namespace

namespace {

// Which of these byte strings the file holds, read without loading it; none where it cannot be
// read.
std::vector<bool> holds(const QString &path, const std::vector<std::string_view> &wanted)
{
    std::vector<bool> found(wanted.size(), false);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return found;
    const uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return found;
    const std::string_view whole(reinterpret_cast<const char *>(bytes),
                                 static_cast<std::size_t>(file.size()));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::boyer_moore_horspool_searcher search(wanted[i].begin(), wanted[i].end());
        found[i] = std::search(whole.begin(), whole.end(), search) != whole.end();
    }
    file.unmap(const_cast<uchar *>(bytes));
    return found;
}

// The icons of a message, as GTK may hold them itself.
constexpr std::array<std::string_view, 5> kDialogIcons{
    "dialog-warning", "dialog-error", "dialog-question", "dialog-information", "dialog-password"};

// Whether gdk-pixbuf's list of its loaders names one for SVG: each loader's MIME types stand on a
// line of their own, each in quotes.
bool loadersReadSvg(const QString &loaders)
{
    QFile file(loaders);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith('#') && line.contains("\"image/svg\""))
            return true;
    }
    return false;
}

} // namespace

Adwaita adwaitaOf(const QString &library)
{
    // A name in the table of the functions it exports, ended by its zero.
    static constexpr std::string_view kSince1_8{"adw_shortcuts_dialog_new\0", 25};
    return holds(library, {kSince1_8}).front() ? Adwaita::From1_8 : Adwaita::Before1_8;
}

GtkIcons gtkIconsOf(const QString &library, const QString &loaders)
{
    // The MIME type GTK looks for among gdk-pixbuf's loaders, as a string of its own.
    static constexpr std::string_view kAsksForSvg{"\0image/svg\0", 11};
    std::vector<std::string_view> wanted{kAsksForSvg};
    std::vector<std::string> files;
    for (const std::string_view icon : kDialogIcons) {
        files.push_back(std::string(icon) + ".png");
        files.push_back(std::string(icon) + "-symbolic.svg");
    }
    for (const std::string &file : files)
        wanted.emplace_back(file);
    const std::vector<bool> found = holds(library, wanted);
    GtkIcons gtk;
    gtk.library = library;
    gtk.svg = !found.front() || loadersReadSvg(loaders);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (found[i + 1])
            gtk.builtIn << QString::fromStdString(files[i]);
    return gtk;
}

Look decide(const Interface &said, Adwaita adwaita)
{
    Look look;
    look.dark = said.colorScheme == 1;
    look.highContrast = said.contrast == 1;
    if (look.highContrast)
        look.colours = look.dark ? kDarkHighContrast : kLightHighContrast;
    else
        look.colours = look.dark ? kDark : kLight;
    // From 1.8 on a dark dialog has a faint light outline where a compositor runs, and high
    // contrast draws none.
    if (adwaita == Adwaita::From1_8 && look.dark)
        look.colours.windowOutline =
            look.highContrast ? std::nullopt : std::optional<Rgb>(kDarkOutlineFrom1_8);
    const double scaling = textScalingOf(said.textScaling);
    if (const auto font = parseFontName(said.fontName)) {
        look.fontFamily = font->family;
        look.fontPixels = pixelsOf(font->points, scaling);
        look.headingPixels = pixelsOf(font->points * kHeadingScale, scaling);
    } else {
        look.headingPixels = pixelsOf(kHeadingPoints, scaling);
    }
    look.headingWeight = kHeadingWeight;
    look.iconTheme =
        said.iconTheme.trimmed().isEmpty() ? QStringLiteral("Adwaita") : said.iconTheme.trimmed();
    look.alert = kAlert;
    return look;
}

namespace {

// An icon theme as it lies in the search paths: the folders that hold it and what it inherits.
struct Theme
{
    QString name;
    QStringList folders; // every folder of the theme's icons, in every search path
    QStringList inherits;
};

std::optional<Theme> readTheme(const QString &name, const QStringList &searchPaths)
{
    Theme theme{name, {}, {}};
    bool found = false;
    for (const QString &path : searchPaths) {
        const QDir base(path + QLatin1Char('/') + name);
        const QString index = base.filePath(QStringLiteral("index.theme"));
        if (!QFileInfo::exists(index))
            continue;
        QSettings settings(index, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Icon Theme"));
        const QStringList directories =
            settings.value(QStringLiteral("Directories")).toStringList() +
            settings.value(QStringLiteral("ScaledDirectories")).toStringList();
        for (const QString &directory : directories)
            theme.folders << base.filePath(directory);
        if (!found)
            theme.inherits = settings.value(QStringLiteral("Inherits")).toStringList();
        found = true;
    }
    if (!found)
        return std::nullopt;
    for (QString &inherited : theme.inherits)
        inherited = inherited.trimmed();
    return theme;
}

// Whether the theme has the icon in a file GTK reads: an SVG file only where it reads SVG.
bool hasIcon(const Theme &theme, const QString &name, bool svg)
{
    for (const QString &folder : theme.folders)
        for (const char *suffix : {".svg", ".png", ".xpm"})
            if ((svg || qstrcmp(suffix, ".svg") != 0) &&
                QFileInfo::exists(folder + QLatin1Char('/') + name + QLatin1String(suffix)))
                return true;
    return false;
}

// The theme, then what it inherits, each once, depth first, as GTK orders them.
void chain(const QString &name, const QStringList &searchPaths, QStringList &seen,
           std::vector<Theme> &themes)
{
    if (name.isEmpty() || seen.contains(name))
        return;
    seen << name;
    const auto theme = readTheme(name, searchPaths);
    if (!theme)
        return;
    themes.push_back(*theme);
    for (const QString &inherited : theme->inherits)
        chain(inherited, searchPaths, seen, themes);
}

} // namespace

std::optional<FoundIcon> findIcon(const QString &theme, const QString &name,
                                  const QStringList &searchPaths, const GtkIcons &gtk)
{
    const QString hicolor = QStringLiteral("hicolor");
    QStringList seen;
    std::vector<Theme> themes;
    chain(theme, searchPaths, seen, themes);
    for (const QString &always : gtk.alwaysThemes)
        chain(always, searchPaths, seen, themes);
    chain(hicolor, searchPaths, seen, themes);
    // GTK's own icons belong to hicolor, installed or not, after its folders.
    if (std::none_of(themes.begin(), themes.end(),
                     [&](const Theme &each) { return each.name == hicolor; }))
        themes.push_back(Theme{hicolor, {}, {}});
    const QString symbolic = name + QLatin1String("-symbolic");
    for (const Theme &each : themes) {
        for (const QString &wanted : {name, symbolic}) {
            if (hasIcon(each, wanted, gtk.svg))
                return FoundIcon{wanted, each.name, false};
            if (each.name == hicolor &&
                (gtk.builtIn.contains(wanted + QLatin1String(".png")) ||
                 (gtk.svg && gtk.builtIn.contains(wanted + QLatin1String(".svg")))))
                return FoundIcon{wanted, each.name, true};
        }
    }
    return std::nullopt;
}

Rgb blend(Rgb colour, double strength, Rgb over)
{
    strength = std::clamp(strength, 0.0, 1.0);
    Rgb mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double top = (colour >> shift) & 0xff;
        const double bottom = (over >> shift) & 0xff;
        const auto channel =
            static_cast<Rgb>(std::lround(top * strength + bottom * (1 - strength)));
        mixed |= channel << shift;
    }
    return mixed;
}

} // namespace gnome
