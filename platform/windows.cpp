// SPDX-License-Identifier: MIT
#include "platform/windows.h"

#include "platform/x11/x11windowsystem.h"

#include "core/placement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace platform {

namespace {

int frameKind(const QWidget *window)
{
    return window->windowFlags().toInt();
}

// A window system that leaves everything to Qt: where plorvik runs on no X server.
class QtOnly final : public WindowSystem
{
public:
    bool keepOffTaskbarWhenMapped(QWidget *) override { return false; }
    void takeOffTaskbar(QWidget *) override {}
    void putOnTaskbar(QWidget *) override {}
    void restore(QWidget *window) override
    {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    Sight sightOf(QWidget *window) override
    {
        return window->isMinimized() ? Sight::Minimised : Sight::InSight;
    }
    void onSightChanged(std::function<void()>) override {}
    void onWorkAreaChanged(std::function<void()>) override {}
    void writeTitle(QWidget *, const QString &) override {}
    void moveAgain(QWidget *, QPoint) override {}
    std::optional<QMargins> declaredFrame(QWidget *) override { return std::nullopt; }
    std::optional<QMargins> askFrameBeforeMapping(QWidget *) override { return std::nullopt; }
    void requestFrameBeforeMapping(QWidget *) override {}
    bool framesUndeclared() override { return false; }
    std::vector<NativeMonitor> monitors() override { return {}; }
    void onFrameDeclared(std::function<void(QWidget *)>) override {}
};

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

QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame as the window manager declares it, or else as Qt measures it. What a window
// manager declares is what the user sees: Qt measures the frame's outer window, which takes in
// invisible borders for resizing (metacity) and leaves a border of the frame's own out of place
// (fluxbox).
QMargins visibleFrameOf(WindowSystem &system, QWidget *window)
{
    if (const auto declared = system.declaredFrame(window))
        return *declared;
    return frameOf(window);
}

// What the window manager leaves free of the screen, as the window system says at this moment
// where it does. Qt learns of a change only by an event, and can miss one that comes while it
// starts: kwin 5.27 names the whole screen as its work area for a moment when a program starts,
// and Qt has been seen to keep that.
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

// --- per-window state --------------------------------------------------------------------------

// Lives as a child of the window it looks after and re-applies what the window manager forgets
// each time the window is withdrawn.
class WindowKeeper final : public QObject
{
public:
    WindowKeeper(Windows &windows, QWidget *window)
        : QObject(window), m_windows(windows), m_window(window)
    {
        setObjectName(name());
        window->installEventFilter(this);
        const auto watch = [this](QScreen *screen) {
            connect(screen, &QScreen::geometryChanged, this, &WindowKeeper::monitorsChanged);
        };
        const auto screens = QGuiApplication::screens();
        for (QScreen *screen : screens)
            watch(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, watch);
        // Qt hands the windows of a screen that goes to another one before it says so.
        connect(qApp, &QGuiApplication::screenRemoved, this, &WindowKeeper::monitorsChanged,
                Qt::QueuedConnection);
    }

    static WindowKeeper *find(QWidget *window)
    {
        const auto children = window->findChildren<QObject *>(name(), Qt::FindDirectChildrenOnly);
        for (QObject *child : children)
            if (auto *keeper = dynamic_cast<WindowKeeper *>(child))
                return keeper;
        return nullptr;
    }

    bool skipTaskbar = false;
    bool neverMinimised = false;
    bool centreWhenFramed = false;
    std::optional<QString> caption;   // set once the window's title is ours to write
    std::optional<QRect> hiddenFrame; // where its frame stood when it was hidden
    QMargins hiddenFrameMargins;

    // Places the window by its client area, which Qt positions the same way whether or not the
    // window manager has framed the window yet, and remembers where and with what frame.
    void centre(QMargins frame, QScreen *on = nullptr)
    {
        if (on)
            m_screen = on;
        const auto client = centredPosition(*m_windows.m_system, m_window, frame, m_screen);
        if (!client)
            return;
        m_placements.push_back({*client, frame});
        m_window->setGeometry(QRect(*client, m_window->size()));
    }

    // Until the user moves the window, it is centred again when what it was centred by changes:
    // the frame, which a window manager may declare more than once (mutter 48, whose frames
    // are drawn by a client of their own, declares none at first and the real one once that
    // client has drawn it), or the screen's available area, which a panel that starts after
    // plorvik makes smaller. It counts as not moved while it stands where one of its placements
    // put it: the latest may not have reached Qt yet.
    void framed()
    {
        if (!centreWhenFramed)
            return;
        const auto frame = m_windows.m_system->declaredFrame(m_window);
        if (!frame)
            return;
        m_windows.m_framesByKind[frameKind(m_window)] = *frame;
        const bool first = !m_frameDeclared;
        m_frameDeclared = true;
        // The first frame declared is always taken: window managers that frame a window where
        // its client asked to be move it as they do.
        if (m_placements.empty() || *frame != m_placements.back().frame) {
            if (first || standsWherePlaced())
                centre(*frame);
            else
                centreWhenFramed = false;
        }
    }

    // A change of the screen's free area centres the window again while it stands where it was
    // put, but never counts as the user's move: a window manager that declares no frames (i3)
    // may be moving it into its frame just then (see the Move event below).
    void areaChanged()
    {
        if (centreWhenFramed && !m_placements.empty() && standsWherePlaced())
            centre(m_placements.back().frame);
    }

    void forgetPlacements()
    {
        m_placements.clear();
        m_frameDeclared = false;
    }

    // A window left wholly or partly off the monitors, by a monitor unplugged or made smaller
    // while the window stood on it, is brought back onto them. Window managers do this for
    // the windows they manage, some only in part (openbox pulls in an edge); with none, nobody
    // would.
    void monitorsChanged()
    {
        if (!m_window->isVisible())
            return;
        const QMargins margins = visibleFrameOf(*m_windows.m_system, m_window);
        const QRect frame = m_window->geometry().marginsAdded(margins);
        const QRect kept = placement::keepOnMonitors(frame, monitorsNow(*m_windows.m_system));
        if (kept != frame)
            m_window->move(m_window->pos() + kept.topLeft() - frame.topLeft());
    }

    // A window kept off the taskbar that the window manager takes out of sight (minimised,
    // kept below, on another workspace) would leave nothing to click to have it back: while it
    // is away, it is listed on the taskbar and the pager. One that is never minimised comes
    // straight back instead.
    void sightChanged()
    {
        if (!skipTaskbar || !m_window->isVisible())
            return;
        const Sight sight = m_windows.m_system->sightOf(m_window);
        if (sight == Sight::Minimised && neverMinimised) {
            m_windows.m_system->restore(m_window);
            // Qt asks for the focus once the window is mapped again.
            m_window->activateWindow();
            return;
        }
        const bool away = sight != Sight::InSight;
        if (away == m_listed)
            return;
        m_listed = away;
        if (away) {
            m_windows.m_system->putOnTaskbar(m_window);
        } else {
            m_windows.m_system->takeOffTaskbar(m_window);
            // Back from the taskbar as from a message: with the focus.
            m_window->activateWindow();
        }
    }

    void applyCaption()
    {
        if (caption && m_window->testAttribute(Qt::WA_WState_Created))
            m_windows.m_system->writeTitle(m_window, *caption);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            switch (event->type()) {
            case QEvent::Show: // sent just before the window is mapped
                // A window restored from minimised is shown again as well, by the window
                // system: it is mapped already, and what it is listed on is the window
                // manager's to change.
                if (event->spontaneous())
                    break;
                if (skipTaskbar && m_windows.m_system->keepOffTaskbarWhenMapped(m_window)) {
                    // Some window managers (openbox) give a new window the focus only if it
                    // is on the taskbar; asking for it, which Qt does once the window is
                    // mapped, they take as the user's wish. Qt then hands the focus on to the
                    // control that had it when the window was hidden.
                    m_window->activateWindow();
                }
                m_listed = false;
                applyCaption();
                break;
            case QEvent::WindowStateChange:
                // Handled once the change is through: the window manager may still be at it.
                QMetaObject::invokeMethod(this, &WindowKeeper::sightChanged, Qt::QueuedConnection);
                break;
            case QEvent::WindowTitleChange:
                applyCaption();
                break;
            case QEvent::Move:
                // A window manager that declares no frames (i3) moves the window into its
                // frame, which Qt then measures. i3 first holds a new window aside, just off
                // the screen's corner, where Qt measures it wrongly: the window is centred once
                // it stands on its screen.
                if (centreWhenFramed && m_window->frameGeometry() != m_window->geometry() &&
                    onItsScreen() && m_windows.m_system->framesUndeclared()) {
                    centreWhenFramed = false;
                    m_windows.sizeAndCentre(m_window);
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static QString name() { return QStringLiteral("plorvik-window-keeper"); }

    bool onItsScreen() const
    {
        const QScreen *screen = m_window->screen();
        return screen && screen->geometry().contains(m_window->frameGeometry());
    }

    bool standsWherePlaced() const
    {
        const QPoint at = m_window->geometry().topLeft();
        return m_placements.empty() ||
               std::any_of(m_placements.begin(), m_placements.end(),
                           [at](const Placement &placed) { return placed.at == at; });
    }

    struct Placement
    {
        QPoint at;
        QMargins frame;
    };

    Windows &m_windows;
    QWidget *m_window;
    QPointer<QScreen> m_screen; // the one it was last centred on, where it was told one
    std::vector<Placement> m_placements;
    bool m_frameDeclared = false; // since it was last centred from scratch
    bool m_listed = false;        // put on the taskbar while out of sight
};

namespace {

// Passes on a report of the window system that may concern any of the windows.
void tellKeepers(void (WindowKeeper::*report)())
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (WindowKeeper *keeper = WindowKeeper::find(window))
            (keeper->*report)();
}

} // namespace

Windows::Windows(std::unique_ptr<WindowSystem> system) : m_system(std::move(system))
{
    m_system->onFrameDeclared([](QWidget *window) {
        if (WindowKeeper *keeper = WindowKeeper::find(window))
            keeper->framed();
    });
    m_system->onSightChanged([] { tellKeepers(&WindowKeeper::sightChanged); });
    m_system->onWorkAreaChanged([] { tellKeepers(&WindowKeeper::areaChanged); });
}

Windows::~Windows()
{
    m_system->onFrameDeclared({});
    m_system->onSightChanged({});
    m_system->onWorkAreaChanged({});
}

WindowKeeper *Windows::keeperOf(QWidget *window)
{
    if (auto *keeper = WindowKeeper::find(window))
        return keeper;
    return new WindowKeeper(*this, window);
}

// Asking the window manager (a wait on its answer) is needed once per kind of window.
std::optional<QMargins> Windows::lookUpFrame(QWidget *window)
{
    const int kind = frameKind(window);
    if (const auto found = m_framesByKind.find(kind); found != m_framesByKind.end())
        return found->second;
    const auto asked = m_system->askFrameBeforeMapping(window);
    if (asked)
        m_framesByKind.emplace(kind, *asked);
    return asked;
}

void Windows::askFrameAhead(QWidget *window)
{
    if (!m_framesByKind.contains(frameKind(window)))
        m_system->requestFrameBeforeMapping(window);
}

void Windows::keepOffTaskbar(QWidget *window)
{
    keeperOf(window)->skipTaskbar = true;
    // Modal the window stays, which Qt tells the window manager by the window's state and
    // enforces on its own.
    if (window->windowType() == Qt::Dialog && !window->isVisible())
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    if (window->isVisible())
        m_system->takeOffTaskbar(window);
}

void Windows::keepFromMinimising(QWidget *window)
{
    keeperOf(window)->neverMinimised = true;
    window->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    window->setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

void Windows::keepOnTop(QWidget *window)
{
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Windows::setCaption(QWidget *window, const QString &caption)
{
    auto *keeper = keeperOf(window);
    keeper->caption = caption;
    // Qt reads "[*]" as the modified-document marker; doubling it keeps it as text.
    QString escaped = caption;
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    if (window->windowTitle() == escaped)
        keeper->applyCaption();
    else
        window->setWindowTitle(escaped);
}

void Windows::sizeAndCentre(QWidget *window, QScreen *on)
{
    window->adjustSize();
    auto *keeper = keeperOf(window);
    QMargins frame;
    if (window->isVisible()) {
        frame = frameOf(window);
    } else {
        // A window whose frame turns out otherwise is placed again when it is framed.
        frame = lookUpFrame(window).value_or(QMargins());
        keeper->centreWhenFramed = true;
        if (QScreen *screen = on ? on : window->screen())
            QObject::connect(screen, &QScreen::availableGeometryChanged, keeper,
                             &WindowKeeper::areaChanged, Qt::UniqueConnection);
    }
    keeper->forgetPlacements();
    keeper->centre(frame, on);
}

QScreen *Windows::screenOf(QWidget *window)
{
    if (const WindowKeeper *keeper = WindowKeeper::find(window); keeper && keeper->hiddenFrame)
        return screenAt(*keeper->hiddenFrame);
    return screenAt(window->geometry().marginsAdded(visibleFrameOf(*m_system, window)));
}

QMargins Windows::expectedFrame(QWidget *window)
{
    if (const auto extents = lookUpFrame(window))
        return *extents;
    // room for a usual title bar and border
    return QMargins(0, 32, 0, 8);
}

void Windows::hideInPlace(QWidget *window)
{
    auto *keeper = keeperOf(window);
    keeper->hiddenFrameMargins = visibleFrameOf(*m_system, window);
    keeper->hiddenFrame = window->geometry().marginsAdded(keeper->hiddenFrameMargins);
    keeper->centreWhenFramed = false;
    window->hide();
}

void Windows::showInPlace(QWidget *window)
{
    auto *keeper = keeperOf(window);
    std::optional<QPoint> clientAt;
    if (keeper->hiddenFrame) {
        // Back in its place, if that is still on the monitors: one may have been unplugged or
        // changed while the window was away.
        const QRect frame = placement::keepOnMonitors(*keeper->hiddenFrame, monitorsNow(*m_system));
        const QMargins margins = keeper->hiddenFrameMargins;
        clientAt = frame.topLeft() + QPoint(margins.left(), margins.top());
    }
    keeper->hiddenFrame.reset();
    if (clientAt)
        window->setGeometry(QRect(*clientAt, window->size()));
    window->show();
    // A window manager that declares no frames (i3) puts the frame of a window being mapped
    // where the window asks its client area to be: down and right of the old place by the
    // frame, each time. A window already mapped it moves as asked.
    if (clientAt && m_system->framesUndeclared())
        m_system->moveAgain(window, *clientAt * window->devicePixelRatio());
}

std::unique_ptr<WindowSystem> sessionWindowSystem()
{
    if (auto x11 = x11::X11WindowSystem::connect())
        return x11;
    return std::make_unique<QtOnly>();
}

} // namespace platform
