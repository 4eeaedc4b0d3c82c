// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

#include <cstddef>
#include <vector>

// Where windows stand among the monitors there are, decided without any window.
namespace placement {

struct Monitor
{
    QRect geometry;
    QRect available; // what panels leave free of it
};

// The monitor a window belongs to: the one that holds most of its frame, or, where none holds
// any of it, the nearest; the first (the primary) where two are alike. Needs a monitor.
std::size_t monitorOf(QRect frame, const std::vector<Monitor> &monitors);

// Where a window whose frame stood at `frame` goes back to: its place, if that is still wholly
// on the monitors; otherwise the nearest place wholly in the free area of the monitor it belongs
// to (its top left corner in view where it is larger than that). Unchanged with no monitors.
QRect keepOnMonitors(QRect frame, const std::vector<Monitor> &monitors);

} // namespace placement
