// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// A font as a desktop's settings name it in one string.
struct FontName
{
    QString family; // with any style words: "Noto Sans Medium"
    double points = 0;
};

// Reads a Pango font description as GNOME writes it, "Cantarell 11": the size in points is the
// last word. Nothing for a description without a usable size.
std::optional<FontName> parseFontName(const QString &description);
