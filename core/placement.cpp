// SPDX-License-Identifier: MIT
#include "core/placement.h"

#include <algorithm>
#include <set>

namespace placement {

namespace {

qint64 overlap(QRect a, QRect b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// The square of the gap between two rectangles; zero where they touch or overlap.
qint64 gapSquared(QRect a, QRect b)
{
    const qint64 across =
        std::max({qint64(0), qint64(b.left()) - a.right() - 1, qint64(a.left()) - b.right() - 1});
    const qint64 down =
        std::max({qint64(0), qint64(b.top()) - a.bottom() - 1, qint64(a.top()) - b.bottom() - 1});
    return across * across + down * down;
}

// Whether every pixel of the frame lies on some monitor. Monitors may overlap and need not
// line up, so the frame is cut along every monitor edge that crosses it and each piece is
// looked up.
bool whollyOn(QRect frame, const std::vector<Monitor> &monitors)
{
    if (frame.isEmpty())
        return false;
    std::set<int> xs{frame.left(), frame.right() + 1};
    std::set<int> ys{frame.top(), frame.bottom() + 1};
    for (const Monitor &monitor : monitors) {
        const QRect g = monitor.geometry;
        for (int x : {g.left(), g.right() + 1})
            if (x > frame.left() && x <= frame.right())
                xs.insert(x);
        for (int y : {g.top(), g.bottom() + 1})
            if (y > frame.top() && y <= frame.bottom())
                ys.insert(y);
    }
    for (auto x = xs.begin(); std::next(x) != xs.end(); ++x)
        for (auto y = ys.begin(); std::next(y) != ys.end(); ++y) {
            const QPoint piece(*x, *y);
            if (std::none_of(monitors.begin(), monitors.end(), [piece](const Monitor &monitor) {
                    return monitor.geometry.contains(piece);
                }))
                return false;
        }
    return true;
}

// The start of a span of `length` moved as little as it takes to lie within [from, from + room);
// where it does not fit, it starts at `from`.
int within(int start, int length, int from, int room)
{
    return std::max(from, std::min(start, from + room - length));
}

} // namespace

std::size_t monitorOf(QRect frame, const std::vector<Monitor> &monitors)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const qint64 area = overlap(frame, monitors[i].geometry);
        const qint64 bestArea = overlap(frame, monitors[best].geometry);
        if (area > bestArea ||
            (area == 0 && bestArea == 0 &&
             gapSquared(frame, monitors[i].geometry) < gapSquared(frame, monitors[best].geometry)))
            best = i;
    }
    return best;
}

QRect keepOnMonitors(QRect frame, const std::vector<Monitor> &monitors)
{
    if (monitors.empty() || whollyOn(frame, monitors))
        return frame;
    const Monitor &home = monitors[monitorOf(frame, monitors)];
    const QRect area = home.available.isEmpty() ? home.geometry : home.available;
    return QRect(QPoint(within(frame.x(), frame.width(), area.x(), area.width()),
                        within(frame.y(), frame.height(), area.y(), area.height())),
                 frame.size());
}

} // namespace placement
