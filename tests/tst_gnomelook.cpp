// SPDX-License-Identifier: MIT
#include "core/gnomelook.h"
#include "support/iconthemes.h"

#include <QtTest>

#include <cmath>

// What GNOME says, turned into the look of its messages.
class TestGnomeLook : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each slot as a case, in the order declared here, and calls the slot of the same
    // name with _data first to get its rows. A renamed case must take its _data slot along, or
    // QFETCH finds no columns.
    void rules_data();
    void rules();
    void blend_data();
    void blend();
    void findIcon_data();
    void findIcon();
    void gtkIconsOf_data();
    void gtkIconsOf();
    void adwaitaEdges_data();
    void adwaitaEdges();
    void adwaitaOf_data();
    void adwaitaOf();

private:
    QTemporaryDir m_themes;
};

namespace {} // namespace

void TestGnomeLook::rules_data()
{
    // The first five columns go into gnome::decide(), the other six are what must come out. A row
    // streams its values in this order and with these exact types, hence the 0u for the uint
    // columns.
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("iconTheme");
    QTest::addColumn<uint>("colorScheme");
    QTest::addColumn<double>("textScaling");
    QTest::addColumn<uint>("contrast");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("fontPixels");
    QTest::addColumn<double>("headingPixels");
    QTest::addColumn<QString>("theme");

    // 11 points at 96 dots an inch are 14.67 pixels, the heading, 136 % of it, 19.95: GTK lays
    // them out at those sizes, without rounding to whole pixels.
    QTest::newRow("GNOME's defaults") << "Cantarell 11"
                                      << "Adwaita" << 0u << 1.0 << 0u << false << false
                                      << "Cantarell" << 14.667 << 19.947 << "Adwaita";
    // Of the values tried, 1 alone gives dark: 0, 2 and 7 all come out light.
    QTest::newRow("prefer dark") << "Cantarell 11"
                                 << "Adwaita" << 1u << 1.0 << 0u << true << false << "Cantarell"
                                 << 14.667 << 19.947 << "Adwaita";
    QTest::newRow("prefer light") << "Cantarell 11"
                                  << "Adwaita" << 2u << 1.0 << 0u << false << false << "Cantarell"
                                  << 14.667 << 19.947 << "Adwaita";
    QTest::newRow("an unknown scheme is light") << "Cantarell 11"
                                                << "Adwaita" << 7u << 1.0 << 0u << false << false
                                                << "Cantarell" << 14.667 << 19.947 << "Adwaita";
    // Only the number at the end is taken off as the size. 10.5 points are 10.5 * 96 / 72 = 14
    // pixels, and the heading is 14 * 1.36 = 19.04.
    QTest::newRow("style words stay in the family")
        << "Noto Sans Medium 10.5"
        << "Papirus" << 0u << 1.0 << 0u << false << false << "Noto Sans Medium" << 14.0 << 19.04
        << "Papirus";
    // Large Text grows the text alone.
    QTest::newRow("Large Text") << "Cantarell 11"
                                << "Adwaita" << 0u << 1.25 << 0u << false << false << "Cantarell"
                                << 18.333 << 24.933 << "Adwaita";
    // The factor of 40 comes out as 3: 14.667 * 3 = 44, and 44 * 1.36 = 59.84 for the heading.
    QTest::newRow("a factor GNOME would not hold is held to its bounds")
        << "Cantarell 11"
        << "Adwaita" << 0u << 40.0 << 0u << false << false << "Cantarell" << 44.0 << 59.84
        << "Adwaita";
    // Zero counts as nothing said, not as a very small factor: the sizes are those of the default
    // row, not shrunk to a lower bound.
    QTest::newRow("no factor is 1") << "Cantarell 11"
                                    << "Adwaita" << 0u << 0.0 << 0u << false << false << "Cantarell"
                                    << 14.667 << 19.947 << "Adwaita";
    // NaN compares false with every number, so holding the factor between two bounds would not
    // catch it. It needs a test of its own, or every size becomes NaN.
    QTest::newRow("a factor that is no number is 1")
        << "Cantarell 11"
        << "Adwaita" << 0u << std::nan("") << 0u << false << false << "Cantarell" << 14.667
        << 19.947 << "Adwaita";
    QTest::newRow("high contrast") << "Cantarell 11"
                                   << "Adwaita" << 0u << 1.0 << 1u << false << true << "Cantarell"
                                   << 14.667 << 19.947 << "Adwaita";
    QTest::newRow("high contrast, dark") << "Cantarell 11"
                                         << "Adwaita" << 1u << 1.0 << 1u << true << true
                                         << "Cantarell" << 14.667 << 19.947 << "Adwaita";
    QTest::newRow("an unknown contrast is normal") << "Cantarell 11"
                                                   << "Adwaita" << 0u << 1.0 << 5u << false << false
                                                   << "Cantarell" << 14.667 << 19.947 << "Adwaita";
    // An empty family and 0 pixels mean that no font was said. The heading still needs a size and
    // gets 20 pixels.
    QTest::newRow("no font said keeps Qt's; no theme said is Adwaita")
        << ""
        << "" << 1u << 1.0 << 0u << true << false << "" << 0.0 << 20.0 << "Adwaita";
    // The whole font name is dropped when it ends in no size, the family too. The heading's 20
    // pixels still grow with the factor, 20 * 1.25 = 25, while the font's 0 stays 0. A theme name
    // of blanks counts as none.
    QTest::newRow("a font without a size is not one")
        << "Cantarell"
        << "  " << 0u << 1.25 << 0u << false << false << "" << 0.0 << 25.0 << "Adwaita";
}

void TestGnomeLook::rules()
{
    // Only columns used in the function's own expressions are fetched. QTEST looks up the column
    // it names by itself, so dark, highContrast, family and theme have no variable here.
    QFETCH(QString, fontName);
    QFETCH(QString, iconTheme);
    QFETCH(uint, colorScheme);
    QFETCH(double, textScaling);
    QFETCH(uint, contrast);
    QFETCH(double, fontPixels);
    QFETCH(double, headingPixels);
    const gnome::Look look =
        gnome::decide({fontName, iconTheme, colorScheme, textScaling, contrast});
    QTEST(look.dark, "dark");
    QTEST(look.highContrast, "highContrast");
    QTEST(look.fontFamily, "family");
    // The rows give sizes to three decimals, 14.667 for 14.6666..., which QCOMPARE's much finer
    // tolerance for doubles would reject.
    QVERIFY2(std::abs(look.fontPixels - fontPixels) < 0.001,
             qPrintable(QString::number(look.fontPixels)));
    QVERIFY2(std::abs(look.headingPixels - headingPixels) < 0.001,
             qPrintable(QString::number(look.headingPixels)));
    // The same weight for each row, also where no font was said.
    QCOMPARE(look.headingWeight, 800);
    QTEST(look.iconTheme, "theme");
    // Nothing but the text grows with the factor.
    QCOMPARE(look.iconPixels, 32);
    // Light and dark each in their own colours, with text that stands out on the background and
    // on a button's face; high contrast keeps them and outlines the buttons.
    const gnome::Colours &colours = look.colours;
    // The colours expected follow look.dark, not the row. That holds because look.dark was checked
    // against the row above, and a failed check leaves the function there.
    QCOMPARE(colours.window, look.dark ? gnome::Rgb{0x36363a} : gnome::Rgb{0xfafafb});
    QCOMPARE(colours.text, look.dark ? gnome::Rgb{0xffffff} : gnome::Rgb{0x323237});
    // Both faces equal the text colour at a tenth over the window. Light, red: 50 * 0.1 + 250 *
    // 0.9 = 230, 0xe6. Dark, red: 255 * 0.1 + 54 * 0.9 = 74.1, 0x4a.
    QCOMPARE(colours.button, look.dark ? gnome::Rgb{0x4a4a4e} : gnome::Rgb{0xe6e6e7});
    QCOMPARE(colours.buttonOutline.has_value(), look.highContrast);
    // No release of libadwaita is passed to decide() here, and the outcome is that of the 1.7 rows
    // in adwaitaEdges_data(): an outline for dark with high contrast only.
    QCOMPARE(colours.windowOutline.has_value(), look.highContrast && look.dark);
    // Reads the lowest byte alone, blue, and turns it round so that more means darker: 0xfafafb
    // gives 255 - 251 = 4. This serves for colours near grey, not for strong ones.
    const auto darkness = [](gnome::Rgb rgb) { return 255 - static_cast<int>(rgb & 0xff); };
    if (look.highContrast && !look.dark)
        QVERIFY(darkness(colours.border) > darkness(gnome::decide({}).colours.border));
    // The alert's buttons share the row's width: two fill a dialog at its narrowest as zenity's
    // do, 120 pixels each.
    const gnome::AlertShape &alert = look.alert;
    QCOMPARE((alert.minWidth - 2 * alert.sideMargin - alert.buttonSpacing) / 2, 120);
    QCOMPARE(alert.buttonHeight, 44);
}

void TestGnomeLook::blend_data()
{
    // Strength is the share of colour in the mix; the rest is over. At 0 over comes back
    // unchanged, at 1 colour does.
    QTest::addColumn<uint>("colour");
    QTest::addColumn<double>("strength");
    QTest::addColumn<uint>("over");
    QTest::addColumn<uint>("mixed");
    QTest::newRow("none") << 0x000000u << 0.0 << 0xfafafbu << 0xfafafbu;
    QTest::newRow("whole") << 0x3584e4u << 1.0 << 0xfafafbu << 0x3584e4u;
    // Shows the rounding, which is done once per channel, on the sum. Red: 255 * 0.9 = 229.5, up
    // to 230, 0xe6. Blue: 6 * 0.1 + 254 * 0.9 = 229.2, down to 229, 0xe5; rounding the two parts
    // first would give 1 + 229 = 230.
    QTest::newRow("a button's face, light") << 0x000006u << 0.1 << 0xfffffeu << 0xe6e6e5u;
    QTest::newRow("half the accent over dark") << 0x3584e4u << 0.5 << 0x36363au << 0x365d8fu;
    // The strength is held to 1. Unheld, 255 * 1.5 = 382.5 would not fit a channel's eight bits.
    QTest::newRow("beyond the ends") << 0xffffffu << 1.5 << 0x000000u << 0xffffffu;
}

void TestGnomeLook::blend()
{
    QFETCH(uint, colour);
    QFETCH(double, strength);
    QFETCH(uint, over);
    // QTEST needs the value and the column to be of the same type, so the result is made a uint.
    QTEST(uint(gnome::blend(colour, strength, over)), "mixed");
}

// Themes as GNOME desktops have them: Adwaita with symbolic icons only, inheriting a legacy
// theme in full colour; a theme of the user's own in full colour, inheriting Adwaita; hicolor
// under all; a user's folder before the system's.
void TestGnomeLook::findIcon_data()
{
    // Leaves at once, before any row is added, if the folder could not be made: each path below
    // lies in it.
    QVERIFY(m_themes.isValid());
    const QString user = m_themes.filePath(QStringLiteral("user"));
    const QString system = m_themes.filePath(QStringLiteral("system"));
    makeIconTheme(system, QStringLiteral("Adwaita"), QStringLiteral("AdwaitaLegacy,hicolor"),
                  {QStringLiteral("dialog-warning-symbolic.svg"),
                   QStringLiteral("dialog-question-symbolic.svg")});
    // The only PNG files among the themes. The rows without SVG depend on that: whatever else they
    // find must be GTK's own.
    makeIconTheme(system, QStringLiteral("AdwaitaLegacy"), QStringLiteral("hicolor"),
                  {QStringLiteral("dialog-warning.png"), QStringLiteral("dialog-error.png")});
    makeIconTheme(system, QStringLiteral("hicolor"), QString(),
                  {QStringLiteral("dialog-information.svg")});
    makeIconTheme(user, QStringLiteral("Colour"), QStringLiteral("Adwaita"),
                  {QStringLiteral("dialog-question.svg")});
    // The same theme again, in the system's folder, with no parent and no icons. With both folders
    // the user's copy, found first, decides that Colour inherits Adwaita; with the system's folder
    // alone Colour inherits nothing, which the GTK 3 row needs.
    makeIconTheme(system, QStringLiteral("Colour"), QString(), {});
    // Loop is its own first parent. A search that did not remember the themes it has been to would
    // go round in it and not reach Adwaita.
    makeIconTheme(system, QStringLiteral("Loop"), QStringLiteral("Loop,Adwaita"), {});

    // Without hicolor: a folder with Adwaita alone.
    const QString bare = m_themes.filePath(QStringLiteral("bare"));
    // The folder has to exist before a link can be put in it.
    QVERIFY(QDir().mkpath(bare));
    // The linked Adwaita still names AdwaitaLegacy and hicolor as parents, and neither is in this
    // folder, so the search has to pass over parents that are not installed.
    QFile::link(system + QStringLiteral("/Adwaita"), bare + QStringLiteral("/Adwaita"));

    // What GTK reads: SVG files or not, and the dialogs' icons it holds itself: none, GTK 4.18's
    // (full colour in PNG, symbolic in SVG) or GTK 4.24's (symbolic only).
    QTest::addColumn<bool>("svg");
    // A tag, not a list of files: findIcon() turns it into the file names that such a GTK holds.
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::addColumn<QString>("foundIn");
    // Tells GTK's own icon from a theme's file. Both can have hicolor in foundIn, so the theme's
    // name alone would not show which was taken.
    QTest::addColumn<bool>("foundBuiltIn");
    QTest::addColumn<QStringList>("always"); // the themes GTK always looks in (GTK 3)
    const QStringList both{user, system};
    // Takes the values in an order that reads well in a call and streams them in the order of the
    // columns, paths third. Leaving always out means an empty list, as for GTK 4.
    const auto row = [&](const char *tag, bool svg, const char *builtIn, const char *theme,
                         const char *name, const char *found, const char *foundIn,
                         bool foundBuiltIn, const QStringList &paths,
                         const QStringList &always = {}) {
        QTest::newRow(tag) << svg << QString::fromLatin1(builtIn) << paths
                           << QString::fromLatin1(theme) << QString::fromLatin1(name)
                           << QString::fromLatin1(found) << QString::fromLatin1(foundIn)
                           << foundBuiltIn << always;
    };
    // The search goes theme by theme and tries both names in each, the plain one first. Adwaita
    // has only dialog-warning-symbolic.svg and wins with it, though AdwaitaLegacy, next in line,
    // has dialog-warning.png.
    row("a theme's own symbolic icon before an inherited full-colour one", true, "", "Adwaita",
        "dialog-warning", "dialog-warning-symbolic", "Adwaita", false, both);
    row("an inherited full-colour icon where the theme has neither", true, "", "Adwaita",
        "dialog-error", "dialog-error", "AdwaitaLegacy", false, both);
    row("hicolor under every theme", true, "", "Adwaita", "dialog-information",
        "dialog-information", "hicolor", false, both);
    // GTK's own icons are given here too, but findIcon() lists only four names for them, and
    // dialog-password is not one.
    row("neither anywhere", true, "4.18", "Adwaita", "dialog-password", "", "", false, both);
    row("the user's full colour before an inherited symbolic, in the user's folder", true, "",
        "Colour", "dialog-question", "dialog-question", "Colour", false, both);
    row("the user's theme inherits what it lacks", true, "", "Colour", "dialog-warning",
        "dialog-warning-symbolic", "Adwaita", false, both);
    row("a theme that inherits itself", true, "", "Loop", "dialog-warning",
        "dialog-warning-symbolic", "Adwaita", false, both);
    row("a theme not installed: hicolor", true, "", "Gone", "dialog-information",
        "dialog-information", "hicolor", false, both);
    // GTK's own icons are hicolor's, after every theme's files.
    row("GTK's own icons after a theme's symbolic SVG", true, "4.18", "Adwaita", "dialog-question",
        "dialog-question-symbolic", "Adwaita", false, both);
    // A GTK that reads no SVG (no gdk-pixbuf SVG loader) passes every SVG file by: Adwaita's
    // symbolic icons, hicolor's and the user's full-colour ones.
    row("no SVG: GTK's own icon, not Adwaita's symbolic SVG", false, "4.18", "Adwaita",
        "dialog-question", "dialog-question", "hicolor", true, both);
    // Adwaita's symbolic SVG is passed by, yet the search goes on through the parents and finds
    // AdwaitaLegacy's PNG before it turns to GTK's own.
    row("no SVG: an inherited PNG before GTK's own", false, "4.18", "Adwaita", "dialog-warning",
        "dialog-warning", "AdwaitaLegacy", false, both);
    row("no SVG: GTK's own before hicolor's SVG", false, "4.18", "Adwaita", "dialog-information",
        "dialog-information", "hicolor", true, both);
    row("no SVG: the user's SVG passed by too", false, "4.18", "Colour", "dialog-question",
        "dialog-question", "hicolor", true, both);
    row("no SVG, and no icons of GTK's own", false, "", "Adwaita", "dialog-question", "", "", false,
        both);
    row("GTK's own icons where no hicolor is installed", false, "4.18", "Adwaita",
        "dialog-question", "dialog-question", "hicolor", true, {bare});
    // GTK 4.24 holds symbolic icons only, after every theme's files.
    row("GTK 4.24's own symbolic icon where no theme has one", true, "4.24", "Gone",
        "dialog-warning", "dialog-warning-symbolic", "hicolor", true, {bare});
    // hicolor's dialog-information.svg is a theme's file, so it comes before what GTK holds
    // itself.
    row("GTK 4.24's after hicolor's full colour", true, "4.24", "Gone", "dialog-information",
        "dialog-information", "hicolor", false, both);
    row("GTK 4.18's own full colour before its symbolic", true, "4.18", "Gone", "dialog-warning",
        "dialog-warning", "hicolor", true, {bare});
    // This GTK holds SVG files only, so without SVG its own icons are passed by like a theme's,
    // and nothing is left.
    row("no SVG: none of GTK's own symbolic SVG", false, "4.24", "Gone", "dialog-warning", "", "",
        false, {bare});
    // GTK 3 looks in Adwaita after any theme and what it inherits.
    row("GTK 3: Adwaita under a theme that inherits nothing", true, "4.18", "Colour",
        "dialog-warning", "dialog-warning-symbolic", "Adwaita", false, {system},
        {QStringLiteral("Adwaita"), QStringLiteral("gnome")});
    // The themes always looked in come last: Colour's own full-colour SVG is found before
    // Adwaita's symbolic one.
    row("GTK 3: the theme's own first", true, "4.18", "Colour", "dialog-question",
        "dialog-question", "Colour", false, both,
        {QStringLiteral("Adwaita"), QStringLiteral("gnome")});
    row("a theme's symbolic SVG where no hicolor is installed", true, "4.18", "Adwaita",
        "dialog-question", "dialog-question-symbolic", "Adwaita", false, {bare});
}

void TestGnomeLook::findIcon()
{
    QFETCH(bool, svg);
    QFETCH(QString, builtIn);
    QFETCH(QStringList, paths);
    QFETCH(QString, theme);
    QFETCH(QString, name);
    QFETCH(QString, found);
    // Built by hand from the row, so that the rule is tested apart from gtkIconsOf(), which reads
    // the same facts from files.
    gnome::GtkIcons gtk;
    gtk.svg = svg;
    QFETCH(QStringList, always);
    gtk.alwaysThemes = always;
    for (const char *icon :
         {"dialog-warning", "dialog-error", "dialog-question", "dialog-information"}) {
        // "4.18" gives each of the four icons a PNG and a symbolic SVG, "4.24" the symbolic SVG
        // alone, and an empty tag nothing.
        if (builtIn == QLatin1String("4.18"))
            gtk.builtIn << QLatin1String(icon) + QLatin1String(".png");
        if (!builtIn.isEmpty())
            gtk.builtIn << QLatin1String(icon) + QLatin1String("-symbolic.svg");
    }
    const auto icon = gnome::findIcon(theme, name, paths, gtk);
    // Whether there is an icon is checked first. Where none is expected the case ends below, as an
    // empty optional must not be read; foundIn and foundBuiltIn then go unused.
    QCOMPARE(icon.has_value(), !found.isEmpty());
    if (!icon)
        return;
    QCOMPARE(icon->name, found);
    QTEST(icon->theme, "foundIn");
    QTEST(icon->builtIn, "foundBuiltIn");
}

// What GTK reads icons from, told by its library's bytes and gdk-pixbuf's list of loaders.
void TestGnomeLook::gtkIconsOf_data()
{
    QTest::addColumn<QByteArray>("library"); // empty: no such file
    QTest::addColumn<QByteArray>("loaders"); // empty: no such file
    QTest::addColumn<bool>("svg");
    QTest::addColumn<QStringList>("builtIn");
    // Taken by reference, the literal stays an array and sizeof counts all of it, zeros inside
    // included; the 1 taken off is the zero that ends it. Made from a plain pointer, the
    // QByteArray would stop at the first zero, right after "ELF".
    const auto bytes = [](const auto &literal) {
        return QByteArray(literal, static_cast<qsizetype>(sizeof(literal) - 1));
    };
    // As GTK 4.18 holds them: the MIME type it asks for, its own icons' names among its
    // resources.
    const QByteArray gtk418 = bytes("\x7f"
                                    "ELF\0image/svg\0status\0dialog-warning.png\x01"
                                    "dialog-question.png\x02"
                                    "dialog-question-symbolic.svg\x03");
    // As gdk-pixbuf lists librsvg's loader, and one that reads PNG only.
    const QByteArray rsvg = "\"/usr/lib/gdk-pixbuf/loaders/libpixbufloader_svg.so\"\n"
                            "\"svg\" 6 \"gdk-pixbuf\" \"Scalable Vector Graphics\" \"LGPL\"\n"
                            "\"image/svg+xml\" \"image/svg\" \"image/svg-xml\" \"\"\n"
                            "\"svg\" \"svgz\" \"\"\n\n";
    // The comment line names the SVG type on purpose: a search through the whole text would take
    // this list for one with an SVG loader.
    const QByteArray png = "# a comment naming \"image/svg\"\n"
                           "\"/usr/lib/gdk-pixbuf/loaders/libpixbufloader_png.so\"\n"
                           "\"image/png\" \"\"\n\n";
    const QStringList own{QStringLiteral("dialog-warning.png"),
                          QStringLiteral("dialog-question.png"),
                          QStringLiteral("dialog-question-symbolic.svg")};
    QTest::newRow("GTK 4.18 with an SVG loader") << gtk418 << rsvg + png << true << own;
    QTest::newRow("GTK 4.18 without one") << gtk418 << png << false << own;
    // Empty bytes make gtkIconsOf() write no file. A missing list counts as no SVG loader, and
    // GTK's own icons are still read.
    QTest::newRow("GTK 4.18 without gdk-pixbuf's list") << gtk418 << QByteArray() << false << own;
    // The type has to match whole. "image/svg" is how "image/svg+xml" begins, so a search without
    // the closing quote would find a loader here.
    QTest::newRow("a loader of SVG's other MIME type only")
        << gtk418 << QByteArray("\"image/svg+xml\" \"image/svg-xml\" \"\"\n") << false << own;
    // This library holds "image/svg+xml" but not "image/svg" ended by a zero, and SVG is read
    // although the list has a PNG loader only. image-missing.png is not among the icons expected:
    // it is no dialog's icon.
    QTest::newRow("a GTK that reads SVG itself, with symbolic icons of its own")
        << bytes("\x7f"
                 "ELF\0image/svg+xml\0image-missing.png\0dialog-error-symbolic.svg\0")
        << png << true << QStringList{QStringLiteral("dialog-error-symbolic.svg")};
    // With no library to read, SVG is taken as readable whatever the list says, and GTK holds no
    // icons of its own.
    QTest::newRow("no GTK") << QByteArray() << png << true << QStringList();
}

void TestGnomeLook::gtkIconsOf()
{
    QFETCH(QByteArray, library);
    QFETCH(QByteArray, loaders);
    // Returns the path, or an empty string if writing failed. The old file goes first, so that a
    // row with empty contents finds none left by the row before. The inner block closes the file,
    // and so writes out its buffer, before the path is used.
    const auto write = [this](const char *name, const QByteArray &contents) {
        const QString path = m_themes.filePath(QLatin1String(name));
        QFile::remove(path);
        if (!contents.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
                return QString();
        }
        return path;
    };
    const QString libraryPath = write("libgtk-4.so.1", library);
    const QString loadersPath = write("loaders.cache", loaders);
    // An empty path means a failed write, not a missing file: a row that wants no file still gets
    // its path.
    QVERIFY(!libraryPath.isEmpty() && !loadersPath.isEmpty());
    const gnome::GtkIcons gtk = gnome::gtkIconsOf(libraryPath, loadersPath);
    QTEST(gtk.svg, "svg");
    QTEST(gtk.builtIn, "builtIn");
}

// The main function made here needs the class declared, not its members defined, so slots may
// follow. It makes no QCoreApplication, so a case here cannot count on one.
QTEST_APPLESS_MAIN(TestGnomeLook)
// The dialog's outline where a compositor runs, as each libadwaita draws it.
void TestGnomeLook::adwaitaEdges_data()
{
    QTest::addColumn<bool>("from1_8");
    QTest::addColumn<uint>("colorScheme");
    QTest::addColumn<uint>("contrast");
    QTest::addColumn<uint>("outline"); // 0 for none
    QTest::newRow("1.7, light") << false << 2u << 0u << 0u;
    QTest::newRow("1.7, dark") << false << 1u << 0u << 0u;
    // White at 0.3 over the dark window 0x36363a comes to this colour. Red: 255 * 0.3 + 54 * 0.7 =
    // 114.3, 0x72.
    QTest::newRow("1.7, dark, high contrast") << false << 1u << 1u << 0x727275u;
    QTest::newRow("1.8, light") << true << 2u << 0u << 0u;
    QTest::newRow("1.8, light, high contrast") << true << 2u << 1u << 0u;
    // A fainter line than 1.7's: white at 0.07 over 0x36363a. Red: 255 * 0.07 + 54 * 0.93 = 68.07,
    // 0x44. From 1.8 on it is there without high contrast and gone with it, the other way round
    // from 1.7.
    QTest::newRow("1.8, dark") << true << 1u << 0u << 0x444448u;
    QTest::newRow("1.8, dark, high contrast") << true << 1u << 1u << 0u;
}

void TestGnomeLook::adwaitaEdges()
{
    QFETCH(bool, from1_8);
    QFETCH(uint, colorScheme);
    QFETCH(uint, contrast);
    QFETCH(uint, outline);
    // Font, theme and factor stay at their defaults; only the two settings that bear on the
    // outline are set.
    gnome::Interface said;
    said.colorScheme = colorScheme;
    said.contrast = contrast;
    const gnome::Look look =
        gnome::decide(said, from1_8 ? gnome::Adwaita::From1_8 : gnome::Adwaita::Before1_8);
    // No outline is read as 0, the rows' sign for none. A black outline would look the same here,
    // so no row may expect one.
    QCOMPARE(look.colours.windowOutline.value_or(0), outline);
    // Nothing else of the edge changes.
    QCOMPARE(look.colours.border, gnome::decide(said).colours.border);
}

// The library's release read from the names it exports, which a file holds in its table of
// names, each ended by a zero.
void TestGnomeLook::adwaitaOf_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("from1_8");
    // The bytes of a literal, its zeros inside included.
    const auto bytes = [](const auto &literal) {
        return QByteArray(literal, static_cast<qsizetype>(sizeof(literal) - 1));
    };
    QTest::newRow("1.8's shortcuts dialog")
        << bytes("\x7f"
                 "ELF\0adw_init\0adw_shortcuts_dialog_new\0adw_wrap_box_new\0")
        << true;
    // The literal is split after \x7f because E is a hexadecimal digit, too: written in one piece,
    // the escape would take it in.
    QTest::newRow("1.7's names") << bytes("\x7f"
                                          "ELF\0adw_init\0adw_toggle_group_new\0")
                                 << false;
    // The zero that ends the name is part of what is looked for. Without it, this longer name
    // would pass for 1.8's.
    QTest::newRow("a longer name that begins alike")
        << bytes("adw_shortcuts_dialog_new_for_window\0") << false;
    QTest::newRow("an empty file") << QByteArray() << false;
}

void TestGnomeLook::adwaitaOf()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, from1_8);
    // The same path for each row, so the old contents must go when it is opened. Otherwise the
    // empty-file row would still find the name written by the first one.
    const QString path = m_themes.filePath(QStringLiteral("libadwaita-1.so.0"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
    // Writes out what QFile still buffers. adwaitaOf() opens the path anew and could otherwise see
    // an empty file.
    file.close();
    QCOMPARE(gnome::adwaitaOf(path) == gnome::Adwaita::From1_8, from1_8);
    // A library that is not there counts as the older release.
    QCOMPARE(gnome::adwaitaOf(m_themes.filePath(QStringLiteral("none.so"))),
             gnome::Adwaita::Before1_8);
}

#include "tst_gnomelook.moc"
