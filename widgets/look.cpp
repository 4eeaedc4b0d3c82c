// SPDX-License-Identifier: MIT
#include "widgets/look.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>

#include <map>

namespace widgets {

namespace {
// Fusion, but each standard icon is made once and handed out again. From Qt 6.8 on, every new
// QIcon leaves the pixmaps it renders in the process-wide pixmap cache under a key of its own, so
// that each message, with an icon of its own, added about 11 KiB that nothing would ever ask for
// again until the cache's 10 MiB were full. Icons that come from the desktop's icon theme follow
// a change of theme by themselves, so keeping them does not keep an old look.
class Look final : public QProxyStyle
{
public:
    Look() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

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
} // namespace

void applyLook(QApplication &app)
{
    // The window's layout is in fixed pixels: a style whose metrics do not depend on the
    // desktop keeps every caption inside its bounds.
    app.setStyle(new Look);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
}

} // namespace widgets
