// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include "core/fontname.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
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

    // Where the desktop's own dialogs differ from the style: whether their buttons carry icons,
    // and how large a message's icon is.
    std::optional<bool> buttonIcons;
    std::optional<int> messageIconSize;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        auto [known, added] = m_icons.try_emplace(which);
        if (added)
            known->second =
                symbolicOnly(which).value_or(QProxyStyle::standardIcon(which, nullptr, widget));
        return known->second;
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons && buttonIcons)
            return *buttonIcons ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MessageBoxIconSize && messageIconSize)
            return *messageIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    // Where the icon theme has a message's icon only in its symbolic form (GNOME's Adwaita,
    // since GNOME 40), that form, which the dialog draws in the text's colour as GTK does;
    // Qt would fall back to its own icon instead.
    static std::optional<QIcon> symbolicOnly(StandardPixmap which)
    {
        QString name;
        switch (which) {
        case SP_MessageBoxWarning:
            name = QStringLiteral("dialog-warning");
            break;
        case SP_MessageBoxCritical:
            name = QStringLiteral("dialog-error");
            break;
        case SP_MessageBoxInformation:
            name = QStringLiteral("dialog-information");
            break;
        case SP_MessageBoxQuestion:
            name = QStringLiteral("dialog-question");
            break;
        default:
            return std::nullopt;
        }
        const QString symbolic = name + QLatin1String("-symbolic");
        if (QIcon::hasThemeIcon(name) || !QIcon::hasThemeIcon(symbolic))
            return std::nullopt;
        return QIcon::fromTheme(symbolic);
    }

    mutable std::map<StandardPixmap, QIcon> m_icons;
};

// GNOME's colours, light or dark, as its dialogs show them (libadwaita's dialog, view, button
// and accent colours): Qt's GNOME theme has no palette of its own and leaves Fusion's grey, even
// on a dark desktop (Qt 6.4 and 6.8). The values are libadwaita 1.7's (GNOME 48, Debian 13), which
// the look tests compare with zenity's: a release with another libadwaita needs them taken again
// when those tests fail. The palette goes with readGnomeInterface() (platform/desktop.h) once
// every supported Qt draws GNOME's colours itself.
QPalette gnomePalette(bool dark)
{
    const QColor window = dark ? QColor(0x36, 0x36, 0x3a) : QColor(0xfa, 0xfa, 0xfb);
    const QColor text = dark ? QColor(0xff, 0xff, 0xff) : QColor(0x32, 0x32, 0x37);
    const QColor button = dark ? QColor(0x4a, 0x4a, 0x4e) : QColor(0xe6, 0xe6, 0xe7);
    const QColor view = dark ? QColor(0x1d, 0x1d, 0x20) : QColor(0xff, 0xff, 0xff);
    const QColor accent(0x35, 0x84, 0xe4);
    const auto halfway = [](QColor from, QColor to) {
        return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                      (from.blue() + to.blue()) / 2);
    };
    // The shades a style draws edges with follow from the button's colour.
    QPalette palette(button, window);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, view);
    palette.setColor(QPalette::AlternateBase, halfway(view, window));
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::PlaceholderText, halfway(text, view));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, halfway(text, window));
    return palette;
}

bool isFixedStyle(const QStyle *style)
{
    const auto *proxy = qobject_cast<const QProxyStyle *>(style);
    const QStyle *drawing = proxy ? proxy->baseStyle() : style;
    return drawing->name().compare(kFixedStyle, Qt::CaseInsensitive) == 0;
}

} // namespace

void applyLook(QApplication &app)
{
    if (dynamic_cast<const Look *>(QApplication::style()))
        return;
    // The style Qt has chosen for this desktop (Breeze on Plasma, Fusion where the desktop
    // names none), or the one the user asked Qt for.
    auto *look = new Look(QApplication::style()->name());
    const auto gnome = platform::readGnomeInterface();
    if (gnome) {
        // As GNOME's dialogs show them: buttons without icons, the message's icon at 32 pixels.
        look->buttonIcons = false;
        look->messageIconSize = 32;
    }
    app.setStyle(look);
    if (gnome) {
        QApplication::setPalette(gnomePalette(gnome->prefersDark));
        // Messages and menus in GNOME's interface font; the main window keeps its own.
        if (const auto name = parseFontName(gnome->fontName)) {
            // In whole pixels, rounded down, as GTK draws it: GNOME's 11 points at 96 dots an
            // inch are 14 pixels there, where Qt would round to 15 and run a line 7% wider.
            const qreal dpi = QGuiApplication::primaryScreen()
                                  ? QGuiApplication::primaryScreen()->logicalDotsPerInchY()
                                  : 96.0;
            QFont font(name->family);
            font.setPixelSize(std::max(1, static_cast<int>(name->points * dpi / 72.0)));
            QApplication::setFont(font);
        }
    }
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
}

void keepFixedMetrics(QWidget *form)
{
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
