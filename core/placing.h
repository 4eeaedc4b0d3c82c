// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>
#include <variant>
#include <vector>

// Where one window's place stands, as a state machine decided without any window: what plorvik
// asks of the window and what the window system reports of it are events, each with an answer in
// every state. The platform measures what an event carries (where the window stands, its frame,
// where centring it would put it) and does what the answer says.
namespace placement {

enum class Place {
    Unplaced,        // where Qt or the window manager put it: plorvik has not placed it
    BeingPlaced,     // centred by the frame expected, before the window manager has framed it
    PlacedByPlorvik, // framed, and still where plorvik centred it
    MovedByUser,     // framed anew where it no longer stood where plorvik put it
    Hidden,          // taken off the screen by plorvik, its place remembered
    Back,            // shown again in its place
};

// Where plorvik put the window's client area, and by what frame.
struct Spot
{
    QPoint at;
    QMargins frame;
};

struct Placing
{
    Place place = Place::Unplaced;
    // Where plorvik centred it since it last centred it from scratch: the latest of them may not
    // have reached Qt yet when a report comes, so standing at any of them counts as unmoved.
    std::vector<Spot> spots;
    // Hidden or back where plorvik last centred it, unmoved by its user: it still follows the
    // free area, and `recentred` says that the free area changed while it was hidden.
    bool followsArea = false;
    bool recentred = false;
};

// --- what plorvik asks --------------------------------------------------------------------

// Centre the window by this frame, which puts its client area at `at` (nothing where there is no
// screen to centre it on). A window not shown yet is centred again by what it was centred by
// until its user moves it; one already shown, by the frame Qt measures round it, and only where
// it followed that before.
struct Centre
{
    bool shown = false;
    QMargins frame;
    std::optional<QPoint> at;
};

// Take the window off the screen, and show it again in its place.
struct Hide
{
};
struct ShowInPlace
{
};

// --- what the window system reports -------------------------------------------------------

// The window manager has framed the window, or framed it anew, with this frame (nothing where it
// does not tell). `at` is where Qt has the client area; `centred` where centring by this frame
// would put it.
struct Framed
{
    std::optional<QMargins> frame;
    QPoint at;
    std::optional<QPoint> centred;
};

// The free area of the window's screen has changed: `at` is where Qt has the client area, `said`
// where the window system says it stands (it learns of a drag before Qt hands it on), and
// `centred` where centring by the latest frame would put it now.
struct WorkAreaChanged
{
    QPoint at;
    std::optional<QPoint> said;
    std::optional<QPoint> centred;
};

// A monitor was added, taken away or changed; `shown` whether the window is on the screen.
struct MonitorsChanged
{
    bool shown = false;
};

using Event = std::variant<Centre, Hide, ShowInPlace, Framed, WorkAreaChanged, MonitorsChanged>;

// --- what is to be done -------------------------------------------------------------------

struct Action
{
    enum Kind {
        MoveTo,         // put the client area at `at`
        KeepOnMonitors, // bring the window back wholly onto the monitors, where it is not
        RememberPlace,  // remember where the window stands, before it is hidden
        PutBack,        // put it where it stood when hidden (on the monitors there are now)
    } kind;
    QPoint at;

    bool operator==(const Action &) const = default;
};

struct Step
{
    Placing next;
    std::vector<Action> actions;
};

Step step(const Placing &now, const Event &event);

// Whether a report of the window's frame or of the work area can move it in this place: where it
// cannot, what such a report carries need not be measured.
bool followsReports(Place place);

// Whether a report of the work area can move it (or, hidden, where it goes back to).
bool followsWorkArea(const Placing &placing);

// The frame plorvik last centred the window by, where it has centred it.
std::optional<QMargins> latestFrame(const Placing &placing);

} // namespace placement
