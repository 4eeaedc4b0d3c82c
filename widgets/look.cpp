// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include "platform/desktop.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <map>

namespace widgets {

namespace {

const QString kFixedStyle = QStringLiteral("Fusion");

// A style by its name, but each standard icon is made once and handed out again. From Qt 6.8 on,
// every new QIcon leaves the pixmaps it renders in the process-wide pixmap cache under a key of
// its own, so that each message, with an icon of its own, added about 11 KiB that nothing would
// ever ask for again until the cache's 10 MiB were full. Icons that come from the desktop's icon
// theme follow a change of theme by themselves, so keeping them does not keep an old look.
class Look final : public QProxyStyle
{
public:
    explicit Look(const QString &style) : QProxyStyle(style) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        auto [known, added] = m_icons.try_emplace(which);
        if (added)
            known->second = QProxyStyle::standardIcon(which, nullptr, widget);
        return known->second;
    }

private:
    mutable std::map<StandardPixmap, QIcon> m_icons;
};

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
    app.setStyle(new Look(QApplication::style()->name()));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
    // Messages and menus in GNOME's interface font; the main window keeps its own.
    platform::askGnomeInterfaceFont(&app, [](const QFont &font) { QApplication::setFont(font); });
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
