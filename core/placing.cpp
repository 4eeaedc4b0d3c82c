// SPDX-License-Identifier: MIT
#include "core/placing.h"

#include <algorithm>

namespace placement {

namespace {

bool isSpot(const Placing &placing, QPoint at)
{
    return std::any_of(placing.spots.begin(), placing.spots.end(),
                       [at](const Spot &spot) { return spot.at == at; });
}

// Puts the client area at `at`, where there is a place to put it, and remembers it.
void centreAt(Step &step, std::optional<QPoint> at, QMargins frame)
{
    if (!at)
        return;
    step.next.spots.push_back({*at, frame});
    step.actions.push_back({Action::MoveTo, *at});
}

Step answer(const Placing &now, const Centre &event)
{
    Step step{now, {}};
    step.next.spots.clear();
    // A window already shown follows its frame and the work area only where it did before.
    if (!event.shown || followsReports(now.place))
        step.next.place = Place::BeingPlaced;
    centreAt(step, event.at, event.frame);
    return step;
}

// A window hidden where plorvik centred it goes on following the free area (a panel that starts
// again while a message is up gives its room back).
Step answer(const Placing &now, const Hide &)
{
    Step step{now, {{Action::RememberPlace, {}}}};
    step.next.place = Place::Hidden;
    step.next.followsArea = followsWorkArea(now) && !now.spots.empty();
    step.next.recentred = false;
    return step;
}

// Only a window plorvik hid has a place to go back to; any other is just shown. Where the free
// area changed meanwhile, its place is the middle of the free area there is now.
Step answer(const Placing &now, const ShowInPlace &)
{
    Step step{now, {}};
    if (now.place == Place::Hidden) {
        step.next.place = Place::Back;
        step.next.recentred = false;
        if (now.recentred)
            step.actions.push_back({Action::MoveTo, now.spots.back().at});
        else
            step.actions.push_back({Action::PutBack, {}});
    }
    return step;
}

// The frame, which a window manager may declare more than once (mutter 48, whose frames are drawn
// by a client of their own, declares none at first and the real one once that client has drawn
// it), centres the window again while it stands where plorvik put it. The first frame is always
// taken: window managers that frame a window where its client asked to be move it as they do. A
// later one finding the window elsewhere finds it moved by its user, who keeps it there.
Step answer(const Placing &now, const Framed &event)
{
    Step step{now, {}};
    if (!followsReports(now.place) || !event.frame)
        return step;
    const bool first = now.place == Place::BeingPlaced;
    step.next.place = Place::PlacedByPlorvik;
    if (!now.spots.empty() && *event.frame == now.spots.back().frame)
        return step;
    if (first || now.spots.empty() || isSpot(now, event.at))
        centreAt(step, event.centred, *event.frame);
    else
        step.next.place = Place::MovedByUser;
    return step;
}

// A change of the free area centres the window again while it stands where it was put, but never
// counts as the user's move: a window manager that declares no frames (i3) may be moving it into
// its frame just then. Where the window system says where the window stands, it must say so too:
// the work area may pass through another just as the user drags the window (a panel that starts
// again frees its room for a moment), and Qt may not have handed on the drag yet.
//
// A window hidden or back in its place follows the free area as it did before it was hidden; the
// one hidden is taken to its new place when it is shown again.
Step answer(const Placing &now, const WorkAreaChanged &event)
{
    Step step{now, {}};
    if (!followsWorkArea(now) || now.spots.empty() || !isSpot(now, event.at) ||
        (event.said && !isSpot(now, *event.said)))
        return step;
    if (now.place != Place::Hidden) {
        centreAt(step, event.centred, now.spots.back().frame);
    } else if (event.centred) {
        step.next.spots.push_back({*event.centred, now.spots.back().frame});
        step.next.recentred = true;
    }
    return step;
}

// A window on the screen that a monitor change leaves wholly or partly off the monitors is
// brought back onto them: window managers do this for the windows they manage, some only in part
// (openbox pulls in an edge); with none, nobody would. A hidden window is brought back onto them
// when it is shown in place.
Step answer(const Placing &now, const MonitorsChanged &event)
{
    Step step{now, {}};
    if (event.shown && now.place != Place::Hidden)
        step.actions.push_back({Action::KeepOnMonitors, {}});
    return step;
}

} // namespace

Step step(const Placing &now, const Event &event)
{
    return std::visit([&now](const auto &happened) { return answer(now, happened); }, event);
}

bool followsReports(Place place)
{
    switch (place) {
    case Place::BeingPlaced:
    case Place::PlacedByPlorvik:
        return true;
    case Place::Unplaced:
    case Place::MovedByUser:
    case Place::Hidden:
    case Place::Back:
        return false;
    }
    return false;
}

bool followsWorkArea(const Placing &placing)
{
    if (placing.place == Place::Hidden || placing.place == Place::Back)
        return placing.followsArea;
    return followsReports(placing.place);
}

std::optional<QMargins> latestFrame(const Placing &placing)
{
    if (placing.spots.empty())
        return std::nullopt;
    return placing.spots.back().frame;
}

} // namespace placement
