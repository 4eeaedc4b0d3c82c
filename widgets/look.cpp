// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include "platform/desktop.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace widgets {

namespace {

const QString kFixedStyle = QStringLiteral("Fusion");

// A style by its name, but each standard icon is made once and handed out again.
// WORKAROUND: from Qt 6.8 on (Debian 13; Qt 6.4 shares them), every new QIcon leaves the pixmaps
// it renders in the process-wide pixmap cache under a key of its own, so that each message, with
// an icon of its own, added about 11 KiB that nothing would ever ask for again until the cache's
// 10 MiB were full. Icons that come from the desktop's icon theme follow a change of theme by
// themselves, so keeping them does not keep an old look. It can go (standardIcon() and m_icons)
// once every supported Qt shares one icon's pixmaps again: look at each Qt a supported release
// brings, with the memory figure of the benchmark after many Create cycles.
class Look final : public QProxyStyle
{
public:
    explicit Look(const QString &style) : QProxyStyle(style) {}

    // On GNOME, the look of its messages, where GNOME's dialogs differ from the style: their
    // buttons carry no icons, and a message's icon has a size of its own.
    std::optional<gnome::Look> gnome;

    // After a change of icon theme, icons are looked up again.
    void forgetIcons() { m_icons.clear(); }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        auto [known, added] = m_icons.try_emplace(which);
        if (added)
            known->second = themedMessageIcon(which).value_or(themedButtonIcon(which).value_or(
                QProxyStyle::standardIcon(which, nullptr, widget)));
        return known->second;
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons && gnome)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MessageBoxIconSize && gnome)
            return gnome->iconPixels;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static QString messageIconName(StandardPixmap which)
    {
        switch (which) {
        case SP_MessageBoxWarning:
            return QStringLiteral("dialog-warning");
        case SP_MessageBoxCritical:
            return QStringLiteral("dialog-error");
        case SP_MessageBoxInformation:
            return QStringLiteral("dialog-information");
        case SP_MessageBoxQuestion:
            return QStringLiteral("dialog-question");
        default:
            return {};
        }
    }

    // A message's icon from the icon theme where Qt would not take it so. On GNOME, the one GTK
    // takes from the theme GNOME names (gnome::iconName()). Elsewhere, where the theme has the
    // icon only in its symbolic form (Adwaita since GNOME 40), that form, where Qt would fall
    // back to an icon of its own instead. A symbolic icon the dialog draws in the text's colour,
    // as GTK does.
    std::optional<QIcon> themedMessageIcon(StandardPixmap which) const
    {
        const QString name = messageIconName(which);
        if (name.isEmpty())
            return std::nullopt;
        if (gnome) {
            const auto found = gnome::iconName(gnome->iconTheme, name, QIcon::themeSearchPaths());
            return found ? std::optional(QIcon::fromTheme(*found)) : std::nullopt;
        }
        const QString symbolic = name + QLatin1String("-symbolic");
        if (QIcon::hasThemeIcon(name) || !QIcon::hasThemeIcon(symbolic))
            return std::nullopt;
        return QIcon::fromTheme(symbolic);
    }

    // A dialog button's icon as the desktop's own messages take it from the icon theme, where Qt
    // takes another: KDE's standard buttons, which its messages (kdialog's) show, give No the
    // icon "process-stop" (a red bar in a circle, in Breeze), where Qt gives it Cancel's,
    // "dialog-cancel" (a crossed circle). GNOME's buttons carry none.
    std::optional<QIcon> themedButtonIcon(StandardPixmap which) const
    {
        const QString name = QStringLiteral("process-stop");
        if (which != SP_DialogNoButton || gnome || !QIcon::hasThemeIcon(name))
            return std::nullopt;
        return QIcon::fromTheme(name);
    }

    mutable std::map<StandardPixmap, QIcon> m_icons;
};

// GNOME's colours, light or dark, as its dialogs show them: Qt's GNOME theme has no palette of
// its own and leaves Fusion's grey, even on a dark desktop (Qt 6.4 and 6.8).
QPalette gnomePalette(const gnome::Colours &colours)
{
    const QColor window = colourOf(colours.window);
    const QColor text = colourOf(colours.text);
    const QColor view = colourOf(colours.view);
    const QColor accent = colourOf(colours.accent);
    const auto halfway = [](gnome::Rgb from, gnome::Rgb to) {
        return colourOf(gnome::blend(from, 0.5, to));
    };
    // The shades a style draws edges with follow from the button's colour.
    QPalette palette(colourOf(colours.button), window);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, view);
    palette.setColor(QPalette::AlternateBase, halfway(colours.view, colours.window));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::PlaceholderText, halfway(colours.text, colours.view));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, halfway(colours.text, colours.window));
    return palette;
}

// Messages and menus in GNOME's colours, interface font and icon theme; the main window keeps
// its own font.
void applyGnome(Look &look, const gnome::Look &gnome)
{
    const bool iconsChange = !look.gnome || look.gnome->iconTheme != gnome.iconTheme;
    look.gnome = gnome;
    if (iconsChange) {
        QIcon::setThemeName(gnome.iconTheme);
        look.forgetIcons();
    }
    QApplication::setPalette(gnomePalette(gnome.colours));
    if (!gnome.fontFamily.isEmpty())
        QApplication::setFont(fontOfPixels(gnome.fontFamily, gnome.fontPixels));
}

} // namespace

QFont fontOfPixels(const QString &family, double pixels)
{
    // Qt draws a font at a whole number of pixels; GTK at the exact size, its lines as long as
    // that size makes them. The size rounded down, as tall as GTK's lines stand, with every
    // advance stretched to the exact size: each line is as long as GTK's and wraps where it wraps.
    const int whole = std::max(1, static_cast<int>(std::floor(pixels + 1e-6)));
    QFont font(family);
    font.setPixelSize(whole);
    if (pixels > whole + 1e-6)
        font.setLetterSpacing(QFont::PercentageSpacing, 100.0 * pixels / whole);
    return font;
}

QFont weighted(QFont font, int weight)
{
    font.setWeight(static_cast<QFont::Weight>(weight));
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // WORKAROUND: Qt 6.11 (Debian testing) draws the named instances fontconfig lists for a
    // variable font (Cantarell's "Bold", "Extra Bold") as the font's default instance made bolder
    // by hand, as narrow as the regular; asked through the font's weight axis, it draws the
    // instance itself. A family that is no variable font has no such axis and draws the regular
    // there: of the two, the heavier, which is the wider, is the weight. Can go once every
    // supported Qt draws a named instance (tst_look tells).
    QFont axis = font;
    axis.setWeight(QFont::Normal);
    axis.setVariableAxis(QFont::Tag("wght"), static_cast<float>(weight));
    const QString sample = QStringLiteral("Confirm");
    if (QFontMetricsF(axis).horizontalAdvance(sample) >
        QFontMetricsF(font).horizontalAdvance(sample))
        return axis;
#endif
    return font;
}

const gnome::Look *gnomeLook()
{
    const auto *look = dynamic_cast<const Look *>(QApplication::style());
    return look && look->gnome ? &*look->gnome : nullptr;
}

namespace {

bool isFixedStyle(const QStyle *style)
{
    const auto *proxy = qobject_cast<const QProxyStyle *>(style);
    const QStyle *drawing = proxy ? proxy->baseStyle() : style;
    return drawing->name().compare(kFixedStyle, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace {

// The look as a style over the one Qt has chosen for this desktop (Breeze on Plasma, Fusion where
// the desktop names none), or the one the user asked Qt for; made once.
Look *installLook(QApplication &app)
{
    if (auto *look = dynamic_cast<Look *>(QApplication::style()))
        return look;
    auto *look = new Look(QApplication::style()->name());
    app.setStyle(look);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
    return look;
}

} // namespace

void applyLook(QApplication &app)
{
    if (dynamic_cast<const Look *>(QApplication::style()))
        return;
    Look *look = installLook(app);
    if (auto said = platform::readGnomeInterface()) {
        const gnome::Adwaita adwaita = platform::installedAdwaita();
        applyGnome(*look, gnome::decide(*said, adwaita));
        // A message made after the user switches between light and dark, changes the font, the
        // icon theme, the text's size or the contrast, comes in the new look, as a zenity
        // started then would.
        platform::watchGnomeInterface(look, std::move(*said),
                                      [look, adwaita](const gnome::Interface &now) {
                                          applyGnome(*look, gnome::decide(now, adwaita));
                                      });
    }
}

void applyGnomeLook(QApplication &app, const gnome::Interface &said)
{
    applyGnome(*installLook(app), gnome::decide(said));
}

void keepFixedMetrics(QWidget *form)
{
    // The font at the size in pixels it has at 96 dots an inch, whatever the resolution Qt is
    // given: GNOME's Large Text reaches Qt as a higher one, which grows every text sized in
    // points, and the form's captions would run out of their controls.
    QFont font = form->font();
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0) {
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0))));
        form->setFont(font);
    }
    if (isFixedStyle(form->style()))
        return;
    // Dies with the form. A widget's style is not handed on to its children: each gets it.
    auto *fixed = new Look(kFixedStyle);
    fixed->setParent(form);
    form->setStyle(fixed);
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->setStyle(fixed);
}

} // namespace widgets
