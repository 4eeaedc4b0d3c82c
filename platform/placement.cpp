// SPDX-License-Identifier: MIT
#include "platform/placement.h"

#include "platform/windowsystem.h"

#include "core/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The screens there are now, the primary first.
QList<QScreen *> screensNow()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    if (QScreen *primary = QGuiApplication::primaryScreen(); primary && screens.removeOne(primary))
        screens.prepend(primary);
    return screens;
}

std::vector<placement::Monitor> monitorsOf(const QList<QScreen *> &screens)
{
    std::vector<placement::Monitor> monitors;
    for (const QScreen *screen : screens)
        monitors.push_back({screen->geometry(), screen->availableGeometry()});
    return monitors;
}

// The monitors there are now, as the window system says where it does, in Qt's pixels.
std::vector<placement::Monitor> monitorsNow(WindowSystem &system)
{
    const auto native = system.monitors();
    if (native.empty())
        return monitorsOf(screensNow());
    const qreal ratio = qApp->devicePixelRatio();
    const auto logical = [ratio](QRect r) {
        return QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
    };
    std::vector<placement::Monitor> found;
    for (const auto &monitor : native)
        found.push_back({logical(monitor.geometry), logical(monitor.available)});
    return found;
}

QScreen *screenAt(QRect frame)
{
    const auto screens = screensNow();
    if (screens.isEmpty())
        return nullptr;
    return screens.at(qsizetype(placement::monitorOf(frame, monitorsOf(screens))));
}

// What the window manager leaves free of the screen, as the window system says at this moment
// where it does. Qt learns of a change only by an event, and can miss one that comes while it
// starts: a panel that starts again (tint2 does when a compositor comes) leaves the whole screen
// as the work area for a moment, and Qt has been seen to keep that.
QRect availableArea(WindowSystem &system, const QScreen *screen)
{
    for (const auto &monitor : monitorsNow(system))
        if (monitor.geometry == screen->geometry())
            return monitor.available;
    return screen->availableGeometry();
}

// Where the window's client area stands when, with this frame around it, the window stands in
// the middle of the screen's available area: the given screen's, or else the window's own.
std::optional<QPoint> centredPosition(WindowSystem &system, const QWidget *window, QMargins frame,
                                      const QScreen *screen)
{
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect area = availableArea(system, screen);
    const QSize outer = window->size().grownBy(frame);
    return QPoint(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                  area.y() + (area.height() - outer.height()) / 2 + frame.top());
}

} // namespace

Placement::Placement(WindowSystem &system) : m_system(system)
{
    m_system.onFramed([this](QWidget *window) { framed(window); });
    // Looked at once Qt has taken in what came before the report: where the window manager has
    // just moved a window (the user dragging it as a panel starts again), Qt learns
    // the window's new place from an event it has read but not yet handed on, and a window moved
    // by its user would be taken as standing where it was put, and centred back.
    m_system.onWorkAreaChanged([this] {
        QMetaObject::invokeMethod(
            this, [this] { forEachWindow(&Placement::areaChanged); }, Qt::QueuedConnection);
    });
    const auto everyWindow = [this] { forEachWindow(&Placement::monitorsChanged); };
    const auto watch = [this, everyWindow](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, everyWindow);
    };
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
    // Qt hands the windows of a screen that goes to another one before it says so.
    connect(qApp, &QGuiApplication::screenRemoved, this, everyWindow, Qt::QueuedConnection);
}

Placement::~Placement()
{
    m_system.onFramed({});
    m_system.onWorkAreaChanged({});
}

Placement::Placed &Placement::placed(QWidget *window)
{
    const auto [found, added] = m_windows.try_emplace(window);
    if (added)
        connect(window, &QObject::destroyed, this, [this, window] { m_windows.erase(window); });
    return found->second;
}

// Places the window by its client area, which Qt positions the same way whether or not the
// window manager has framed the window yet.
std::vector<placement::Action> Placement::apply(QWidget *window, Placed &state,
                                                const placement::Event &event)
{
    auto [next, actions] = placement::step(state.placing, event);
    state.placing = std::move(next);
    for (const placement::Action &action : actions) {
        switch (action.kind) {
        case placement::Action::MoveTo:
            window->setGeometry(QRect(action.at, window->size()));
            break;
        case placement::Action::KeepOnMonitors: {
            const QRect frame = window->geometry().marginsAdded(visibleFrameOf(window));
            const QRect kept = placement::keepOnMonitors(frame, monitorsNow(m_system));
            if (kept != frame)
                window->move(window->pos() + kept.topLeft() - frame.topLeft());
            break;
        }
        case placement::Action::RememberPlace:
            state.hiddenFrameMargins = visibleFrameOf(window);
            state.hiddenFrame = window->geometry().marginsAdded(state.hiddenFrameMargins);
            state.hiddenClient = window->geometry().topLeft();
            state.hiddenClientSaid = m_system.clientPosition(window);
            break;
        case placement::Action::PutBack:
            break;
        }
    }
    return actions;
}

// What a report of the frame carries is measured only where it can move the window.
void Placement::framed(QWidget *window)
{
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    Placed &state = found->second;
    placement::Framed event{std::nullopt, window->geometry().topLeft(), std::nullopt};
    if (placement::followsReports(state.placing.place)) {
        event.frame = m_system.frameOf(window);
        if (event.frame)
            event.centred = centredPosition(m_system, window, *event.frame, state.screen);
    }
    apply(window, state, event);
}

// Where the window stands is asked of the window system too, where it says.
void Placement::areaChanged(QWidget *window)
{
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    Placed &state = found->second;
    placement::WorkAreaChanged event{window->geometry().topLeft(), std::nullopt, std::nullopt};
    if (const auto frame = placement::latestFrame(state.placing);
        frame && placement::followsWorkArea(state.placing)) {
        // a hidden window is where Qt has it: nobody drags it
        if (window->isVisible())
            event.said = m_system.clientPosition(window);
        event.centred = centredPosition(m_system, window, *frame, state.screen);
    }
    apply(window, state, event);
}

void Placement::monitorsChanged(QWidget *window)
{
    if (const auto found = m_windows.find(window); found != m_windows.end())
        apply(window, found->second, placement::MonitorsChanged{window->isVisible()});
}

// Passes on a report that may concern any of the windows (those that follow the free area of
// this screen, where one is named). Each is looked up again when its turn comes: what is done for
// one may have taken another away.
void Placement::forEachWindow(void (Placement::*report)(QWidget *), const QScreen *following)
{
    std::vector<QPointer<QWidget>> windows;
    for (const auto &[window, state] : m_windows)
        if (!following || std::find(state.areasWatched.begin(), state.areasWatched.end(),
                                    following) != state.areasWatched.end())
            windows.emplace_back(window);
    for (const QPointer<QWidget> &window : windows)
        if (window && m_windows.contains(window))
            (this->*report)(window);
}

// The window follows the free area of the screen it is centred on, as Qt reports it.
void Placement::followArea(QScreen *screen, Placed &state)
{
    if (std::find(state.areasWatched.begin(), state.areasWatched.end(), screen) ==
        state.areasWatched.end())
        state.areasWatched.emplace_back(screen);
    if (std::find(m_areasFollowed.begin(), m_areasFollowed.end(), screen) != m_areasFollowed.end())
        return;
    m_areasFollowed.emplace_back(screen);
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this, screen] { forEachWindow(&Placement::areaChanged, screen); });
}

// The frame as the window system tells it, or else as Qt measures it.
QMargins Placement::visibleFrameOf(QWidget *window)
{
    return m_system.frameOf(window).value_or(measuredFrameOf(window));
}

void Placement::sizeAndCentre(QWidget *window, QScreen *on)
{
    window->adjustSize();
    Placed &state = placed(window);
    const bool shown = window->isVisible();
    QMargins frame;
    if (shown) {
        frame = measuredFrameOf(window);
    } else {
        // A window whose frame turns out otherwise is placed again when it is framed.
        frame = m_system.frameWhenMapped(window).value_or(QMargins());
        if (QScreen *screen = on ? on : window->screen())
            followArea(screen, state);
    }
    if (on)
        state.screen = on;
    apply(window, state,
          placement::Centre{shown, frame, centredPosition(m_system, window, frame, state.screen)});
}

QScreen *Placement::screenOf(QWidget *window)
{
    if (const auto found = m_windows.find(window);
        found != m_windows.end() && found->second.placing.place == placement::Place::Hidden)
        return screenAt(found->second.hiddenFrame);
    return screenAt(window->geometry().marginsAdded(visibleFrameOf(window)));
}

QMargins Placement::expectedFrame(QWidget *window)
{
    if (const auto frame = m_system.frameWhenMapped(window))
        return *frame;
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    // room for a usual title bar and border
    return QMargins(0, 32, 0, 8);
}

void Placement::askFrameAhead(QWidget *window)
{
    m_system.expectShown(window);
}

void Placement::hideInPlace(QWidget *window)
{
    apply(window, placed(window), placement::Hide{});
    window->hide();
}

void Placement::showInPlace(QWidget *window)
{
    Placed &state = placed(window);
    const auto actions = apply(window, state, placement::ShowInPlace{});
    std::optional<QPoint> clientAt;
    const auto movedTo = std::find_if(actions.begin(), actions.end(), [](const auto &action) {
        return action.kind == placement::Action::MoveTo;
    });
    if (movedTo != actions.end()) {
        // to the middle of a free area that changed while it was hidden
        clientAt = movedTo->at;
    } else if (std::any_of(actions.begin(), actions.end(), [](const placement::Action &action) {
                   return action.kind == placement::Action::PutBack;
               })) {
        // Back in its place, if that is still on the monitors: one may have been unplugged or
        // changed while the window was away.
        const QRect frame = placement::keepOnMonitors(state.hiddenFrame, monitorsNow(m_system));
        const QMargins margins = state.hiddenFrameMargins;
        clientAt = frame.topLeft() + QPoint(margins.left(), margins.top());
        window->setGeometry(QRect(*clientAt, window->size()));
    }
    window->show();
    // Back where it stood, it is to stand where the window system said it stood; put elsewhere
    // (a monitor gone meanwhile), where it is put, in Qt's terms, which are all there are then.
    if (clientAt)
        m_system.placeOnceMapped(window, *clientAt == state.hiddenClient
                                             ? state.hiddenClientSaid.value_or(*clientAt)
                                             : *clientAt);
}

} // namespace platform
