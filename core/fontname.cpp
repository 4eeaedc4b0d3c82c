// SPDX-License-Identifier: MIT
#include "core/fontname.h"

// Splits a font description at its last space into family and size: "Noto Sans Medium 11" gives
// "Noto Sans Medium" and 11, while a single word gives nothing.
std::optional<FontName> parseFontName(const QString &description)
{
    const QString trimmed = description.simplified();
    const qsizetype split = trimmed.lastIndexOf(QLatin1Char(' '));
    if (split <= 0)
        return std::nullopt;
    bool isNumber = false;
    const double points = trimmed.mid(split + 1).toDouble(&isNumber);
    // Past 200 points no interface font is meant.
    if (!isNumber || !(points > 0 && points <= 200))
        return std::nullopt;
    return FontName{trimmed.left(split), points};
}
