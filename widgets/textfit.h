// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <optional>

namespace widgets {

// Room for the text cursor, which a text view reserves even when read-only.
inline constexpr int kTextSlack = 2;

// The size a read-only text view needs to show the text whole in the font, its lines wrapped as
// the view wraps them (at word boundaries, or anywhere within a word too long for a line) at the
// room's width; nothing where the text does not fit the room's height and must scroll.
std::optional<QSize> fitText(const QString &text, const QFont &font, QSize room);

} // namespace widgets
