// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include "core/dialogrules.h"
#include "platform/desktop.h"
#include "widgets/gtkmessage.h"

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
class DesktopStyle final : public QProxyStyle
{
public:
    explicit DesktopStyle(const QString &style) : QProxyStyle(style) {}

    // After a change of icon theme, icons are looked up again.
    void forgetIcons() { m_icons.clear(); }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        auto [known, added] = m_icons.try_emplace(which);
        if (added)
            known->second = symbolicMessageIcon(which).value_or(
                QProxyStyle::standardIcon(which, nullptr, widget));
        return known->second;
    }

private:
    static std::optional<dialogrules::TIcon> messageIcon(StandardPixmap which)
    {
        switch (which) {
        case SP_MessageBoxWarning:
            return dialogrules::TIcon::Warning;
        case SP_MessageBoxCritical:
            return dialogrules::TIcon::Critical;
        case SP_MessageBoxInformation:
            return dialogrules::TIcon::Information;
        case SP_MessageBoxQuestion:
            return dialogrules::TIcon::Question;
        default:
            return std::nullopt;
        }
    }

    // A message's icon where the icon theme has it only in its symbolic form (Adwaita since
    // GNOME 40): that form, where Qt would fall back to an icon of its own instead. A symbolic
    // icon the dialog draws in the text's colour, as GTK does.
    static std::optional<QIcon> symbolicMessageIcon(StandardPixmap which)
    {
        const auto icon = messageIcon(which);
        if (!icon)
            return std::nullopt;
        const QString name = dialogrules::iconName(*icon);
        const QString symbolic = name + QLatin1String("-symbolic");
        if (QIcon::hasThemeIcon(name) || !QIcon::hasThemeIcon(symbolic))
            return std::nullopt;
        return QIcon::fromTheme(symbolic);
    }

    mutable std::map<StandardPixmap, QIcon> m_icons;
};

} // namespace

// Qt's GNOME theme has no palette of its own and leaves Fusion's grey, even on a dark desktop (Qt
// 6.4 and 6.8).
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

namespace {

bool isFixedStyle(const QStyle *style)
{
    const auto *proxy = qobject_cast<const QProxyStyle *>(style);
    const QStyle *drawing = proxy ? proxy->baseStyle() : style;
    return drawing->name().compare(kFixedStyle, Qt::CaseInsensitive) == 0;
}

// The look as a style over the one Qt has chosen for this desktop (Breeze on Plasma, Fusion where
// the desktop names none), or the one the user asked Qt for; made once.
void installStyle(QApplication &app)
{
    if (dynamic_cast<DesktopStyle *>(QApplication::style()))
        return;
    app.setStyle(new DesktopStyle(QApplication::style()->name()));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
}

} // namespace

DesktopLook::DesktopLook(QApplication &app) : QObject(&app)
{
    installStyle(app);
    m_kde = platform::onDesktop(QStringLiteral("KDE"));
    if (platform::onGtk3Desktop())
        m_gtk = GtkLook{platform::onDesktop(QStringLiteral("XFCE"))};
    if (auto said = platform::readGnomeInterface()) {
        const gnome::Adwaita adwaita = platform::installedAdwaita();
        follow(gnome::decide(*said, adwaita));
        platform::watchGnomeInterface(
            this, std::move(*said),
            [this, adwaita](const gnome::Interface &now) { follow(gnome::decide(now, adwaita)); });
    }
}

// What GTK takes icons from is read from its library, some megabytes, once a message needs it:
// the first message is made ready after the main window is on the screen.
MessageLook DesktopLook::message() const
{
    // GTK 3 is loaded with the first message; where it cannot start, the message takes the
    // desktop's Qt style.
    if (m_gtk && gtkCanDraw())
        return GtkLook{m_gtk->xfce, gtkDialogsDrawTheirFrame()};
    if (!m_gnome)
        return StyledLook{m_kde};
    if (!m_gtkIcons)
        m_gtkIcons = platform::installedGtk();
    gnome::Look look = *m_gnome;
    look.gtkIcons = *m_gtkIcons;
    return look;
}

// Menus and the main window in GNOME's colours, interface font and icon theme; the main window
// keeps its own font.
void DesktopLook::follow(const gnome::Look &look)
{
    const bool iconsChange = !m_gnome || m_gnome->iconTheme != look.iconTheme;
    m_gnome = look;
    if (iconsChange) {
        QIcon::setThemeName(look.iconTheme);
        if (auto *style = dynamic_cast<DesktopStyle *>(QApplication::style()))
            style->forgetIcons();
    }
    QApplication::setPalette(gnomePalette(look.colours));
    if (!look.fontFamily.isEmpty())
        QApplication::setFont(fontOfPixels(look.fontFamily, look.fontPixels));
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
    auto *fixed = new DesktopStyle(kFixedStyle);
    fixed->setParent(form);
    form->setStyle(fixed);
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->setStyle(fixed);
}

} // namespace widgets
