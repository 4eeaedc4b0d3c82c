// SPDX-License-Identifier: MIT
#include "widgets/textfit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace widgets {

// Rejects hopeless texts cheaply by two estimates from the font's metrics, then lays out the rest
// paragraph by paragraph, adding up heights and keeping the widest line, and gives up at the first
// line past the room's height.
std::optional<QSize> fitText(const QString &text, const QFont &font, QSize room)
{
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height() + std::max<qreal>(metrics.leading(), 0);

    // A text whose lines alone cannot fit needs no measuring.
    const auto lines = static_cast<qreal>(text.count(QLatin1Char('\n')) + 1);
    const auto characters = static_cast<qreal>(text.size());
    if (lines * lineHeight > room.height() ||
        characters * metrics.averageCharWidth() > 4.0 * room.width() * room.height() / lineHeight)
        return std::nullopt;

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal width = 0;
    qreal height = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // The same layout the text view makes of each paragraph.
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal paragraphHeight = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(room.width());
            width = std::max(width, line.naturalTextWidth());
            paragraphHeight += line.height();
            if (height + paragraphHeight > room.height())
                return std::nullopt;
        }
        layout.endLayout();
        // Rounded up for each paragraph: three of 17.2 take 54, not 52.
        height += std::ceil(paragraphHeight);
    }
    return QSize(static_cast<int>(std::ceil(width)) + kTextSlack,
                 static_cast<int>(height) + kTextSlack);
}

} // namespace widgets
