// SPDX-License-Identifier: MIT
#include "platform/x11/x11windowsystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace platform::x11 {

namespace {

WindowId idOf(QWidget *window)
{
    return static_cast<WindowId>(window->winId());
}

// What a window manager frames a window by: its type (a dialog's, where `dialog`), its state
// (some draw windows kept on top otherwise), its class (which rules name windows by), the
// decorations and functions it asks for in Motif's terms and whether it can be resized. The
// stand-in carries these as Qt writes them for a window with Qt's usual title bar and buttons; a
// window of any other kind has none, and is asked about when it is placed.
// The hints are copied from what the xcb plugin of Qt 6.4 and Qt 6.8 writes (Debian 12 and 13).
// They hold for as long as the stand-in is asked in the window's place, but must be compared with
// the plugin of each Qt a supported release brings: the answerAhead test fails under a window
// manager that frames the stand-in otherwise than the window.
std::optional<StandInHints> standInHintsFor(const QWidget *window, bool dialog)
{
    constexpr Qt::WindowFlags usual = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                      Qt::WindowFullscreenButtonHint;
    if (!window->isWindow() || (window->windowFlags() & ~Qt::WindowStaysOnTopHint) != usual)
        return std::nullopt;
    StandInHints hints;
    const qreal ratio = window->devicePixelRatioF();
    hints.size = QSize(qRound(window->width() * ratio), qRound(window->height() * ratio));
    hints.onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    hints.fixedSize = window->minimumSize() == window->maximumSize();
    hints.dialog = dialog;
    // The instance and class Qt names its windows by: the name the program was started by, and
    // the application's name.
    hints.wmClass = qEnvironmentVariableIsSet("RESOURCE_NAME")
                        ? qgetenv("RESOURCE_NAME")
                        : QCoreApplication::arguments().value(0).section(u'/', -1).toLocal8Bit();
    hints.wmClass += '\0' + QCoreApplication::applicationName().toLocal8Bit() + '\0';
    return hints;
}

} // namespace

// A window manager that declares no frames (i3) moves a window into its frame, which Qt then
// measures: that it has framed the window shows only there. i3 first holds a new window aside,
// just off the screen's corner, where Qt measures it wrongly: the window counts as framed once it
// stands on its screen.
class UndeclaredFrames final : public QObject
{
public:
    std::function<void(QWidget *)> framed;

    void watch(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            const QScreen *screen = window->screen();
            if (window->frameGeometry() != window->geometry() && screen &&
                screen->geometry().contains(window->frameGeometry()) && framed)
                framed(window);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Qt writes a window's type and icon as it makes the native window, and its type again whenever
// its window flags change: a dialog's are written over each time it is about to be mapped.
class DialogsShown final : public QObject
{
public:
    std::function<void(QWidget *)> shown;

    void watch(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // sent just before the window is mapped; a spontaneous one, for a window mapped already
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() &&
            shown)
            shown(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<X11WindowSystem> X11WindowSystem::connect()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(x11->connection()));
}

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection)
    : m_protocol(connection), m_watcher(std::make_unique<PropertyWatcher>(m_protocol)),
      m_undeclared(std::make_unique<UndeclaredFrames>()),
      m_dialogsShown(std::make_unique<DialogsShown>())
{
    // What the window manager says of windows other than plorvik's is none of its business.
    m_watcher->frameDeclared = [this](WindowId id) {
        QWidget *window = QWidget::find(static_cast<WId>(id));
        if (!window)
            return;
        if (const auto frame = m_protocol.frameExtents(id))
            remember(window, *frame);
        if (m_framed)
            m_framed(window);
    };
    m_watcher->mapped = [this](WindowId id) {
        const auto found = m_placing.find(id);
        if (found == m_placing.end())
            return;
        const auto at = m_protocol.positionOf(id);
        if (at && *at == found->second.wanted) {
            // where it was asked to be, for now: some window managers move it on once mapped
            found->second.mapped = true;
            return;
        }
        const QPoint wanted = found->second.wanted;
        m_placing.erase(found);
        if (at)
            putBack(id, wanted);
    };
    // enlightenment puts a window mapped again with its frame, not its client, where the client
    // asked to stand, and only once it has mapped it, saying so as it moves it. Where the window
    // stands is asked of the X server: what a window manager says may be off (icewm's place is a
    // title bar's height off where the window stands).
    m_watcher->movedByWindowManager = [this](WindowId id) {
        const auto found = m_placing.find(id);
        if (found == m_placing.end() || !found->second.mapped)
            return;
        const QPoint wanted = found->second.wanted;
        m_placing.erase(found);
        const auto frame = m_protocol.frameExtents(id);
        const auto at = m_protocol.positionOf(id);
        if (!frame || !at)
            return;
        const QPoint byItsFrame(frame->left(), frame->top());
        if (!byItsFrame.isNull() && *at == wanted + byItsFrame)
            putBack(id, wanted);
    };
    m_watcher->sightChanged = [this](WindowId id) {
        QWidget *window = id == 0 ? nullptr : QWidget::find(static_cast<WId>(id));
        if (window) {
            keepModal(window);
            keepListed(window);
        }
        if ((id == 0 || window) && m_sightChanged)
            m_sightChanged();
    };
    m_undeclared->framed = [this](QWidget *window) {
        if (m_framed)
            m_framed(window);
    };
    m_dialogsShown->shown = [this](QWidget *window) {
        if (isDialog(window))
            typeAsDialog(window);
    };
    QCoreApplication::instance()->installNativeEventFilter(m_watcher.get());
}

X11WindowSystem::~X11WindowSystem()
{
    if (auto *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(m_watcher.get());
        dropStandIn();
    }
}

void X11WindowSystem::showOffTaskbar(QWidget *window)
{
    m_protocol.skipTaskbarWhenMapped(idOf(window));
    // Some window managers (openbox) give a new window the focus only if it is on the taskbar;
    // asking for it, which Qt does once the window is mapped, they take as the user's wish. Qt
    // then hands the focus on to the control that had it when the window was hidden.
    window->activateWindow();
}

void X11WindowSystem::showAsDialog(QWidget *window)
{
    if (isDialog(window))
        return;
    std::erase_if(m_dialogs, [](const QPointer<QWidget> &dialog) { return dialog.isNull(); });
    m_dialogs.emplace_back(window);
    m_dialogsShown->watch(window);
    typeAsDialog(window);
}

bool X11WindowSystem::isDialog(const QWidget *window) const
{
    return std::any_of(m_dialogs.begin(), m_dialogs.end(),
                       [window](const QPointer<QWidget> &dialog) { return dialog == window; });
}

// A message box of the desktop's own (zenity's, kdialog's) is a dialog that stands over no
// window of its program, with its icon or none. plorvik's are dialogs as well, with no icon:
// the program's icon is the main window's; only a message given an icon of its own, as the
// desktop's own messages carry one (Xfce's the kind's), keeps it. But mutter puts every dialog on
// the taskbar unless it stands over a mapped window of its program, whatever the dialog asks, the
// desktop's own message boxes too, and leaves a normal window off the taskbar when asked: there a
// message is a normal window, which mutter frames and offers the same as a dialog that asks for no
// minimising (a title bar with the close box; moving, shading, another workspace, closing).
void X11WindowSystem::typeAsDialog(QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    const WindowId id = idOf(window);
    m_protocol.setWindowType(id, !listsEveryDialog());
    if (!window->testAttribute(Qt::WA_SetWindowIcon))
        m_protocol.dropIcon(id);
}

// mutter's family names itself after it: mutter ("Mutter"), GNOME Shell, muffin (Cinnamon's,
// "Mutter (Muffin)") and budgie-wm ("Mutter(Budgie)"); through XWayland as well.
bool X11WindowSystem::listsEveryDialog() const
{
    const QByteArray name = m_protocol.windowManagerName();
    return name.startsWith("Mutter") || name == "GNOME Shell";
}

std::pair<int, bool> X11WindowSystem::kindOf(const QWidget *window) const
{
    return {window->windowFlags().toInt(), isDialog(window)};
}

void X11WindowSystem::setListed(QWidget *window, bool listed)
{
    Asked &asked = askedOf(window);
    asked.listed = listed;
    asked.listing = 0;
    m_protocol.setSkipTaskbar(idOf(window), !listed);
}

// enlightenment reads a window's state back from what it wrote itself before, at its own pace: a
// request to list a window it has just minimised can be undone that way (as it wrote the state
// from its idea of the window then) and the window left off the taskbar, with no way back. Asked
// again while the window manager states otherwise, once it has written nothing for a moment (an
// ask among its own writes is undone as well), and only a few times.
void X11WindowSystem::keepListed(QWidget *window)
{
    constexpr int asksAtMost = 5;
    constexpr int settledMs = 200;
    Asked &asked = askedOf(window);
    if (!asked.listed || asked.listing >= asksAtMost ||
        !m_protocol.supports(Protocol::NetWmStateSkipTaskbar))
        return;
    const int write = ++asked.listingWrites;
    QTimer::singleShot(settledMs, window, [this, window, write] {
        Asked &settled = askedOf(window);
        const WindowId id = idOf(window);
        if (settled.listingWrites != write || !settled.listed || !window->isVisible() ||
            settled.listing >= asksAtMost || m_protocol.statedSkipTaskbar(id) != *settled.listed)
            return;
        ++settled.listing;
        m_protocol.setSkipTaskbar(id, !*settled.listed);
    });
}

void X11WindowSystem::restore(QWidget *window)
{
    m_protocol.map(idOf(window));
}

// wlroots' window manager (sway's, labwc's) writes a window's state itself as it focuses it, from
// what it has read of the window by then: a message focused before it read the state Qt gave it
// lost its modality for good (sway 1.7, a run in three on one core). Asked again, as a mapped
// window asks, where the window manager offers the state and does not state it; but not without
// end: enlightenment offers it and drops it again each time it is asked, so after a few asks in a
// row with no answer in between, its word stands until the window is shown again.
void X11WindowSystem::keepModal(QWidget *window)
{
    constexpr int asksUnanswered = 3;
    if (!window->isModal())
        return;
    int &asks = askedOf(window).modal;
    const WindowId id = idOf(window);
    if (!window->isVisible() || m_protocol.statedModal(id)) {
        asks = 0;
        return;
    }
    if (asks >= asksUnanswered || !m_protocol.supports(Protocol::NetWmStateModal))
        return;
    ++asks;
    m_protocol.askModal(id);
}

X11WindowSystem::Asked &X11WindowSystem::askedOf(QWidget *window)
{
    std::erase_if(m_asked, [](const auto &asked) { return asked.first.isNull(); });
    const auto found = std::find_if(m_asked.begin(), m_asked.end(),
                                    [window](const auto &asked) { return asked.first == window; });
    if (found != m_asked.end())
        return found->second;
    return m_asked.emplace_back(window, Asked{}).second;
}

void X11WindowSystem::keepAbove(QWidget *window)
{
    m_protocol.keepAbove(idOf(window));
}

// Some window managers (openbox) pass the focus on to no window of a program that is off the
// taskbar once its modal window is gone: it is asked for.
void X11WindowSystem::giveFocusBack(QWidget *window)
{
    window->activateWindow();
}

Sight X11WindowSystem::sightOf(QWidget *window)
{
    return m_protocol.sightOf(idOf(window));
}

void X11WindowSystem::onSightChanged(std::function<void()> changed)
{
    m_sightChanged = std::move(changed);
}

void X11WindowSystem::onWorkAreaChanged(std::function<void()> changed)
{
    m_watcher->workAreaChanged = std::move(changed);
}

// Qt would write its own composition of the title, which may add to the caption or fill in an
// empty one. Written here, the titles hold the caption exactly.
void X11WindowSystem::writeTitle(QWidget *window, const QString &title)
{
    m_protocol.setTitle(idOf(window), title.toUtf8());
}

bool X11WindowSystem::showsTransparency()
{
    return m_protocol.composited();
}

// A window manager that declares no frames (i3) puts the frame of a window being mapped where
// the window asks its client area to be: down and right of the place by the frame, each time. A
// window already mapped it moves as asked. Others may put a window that is mapped again by a rule
// of their own (awesome, where it overlaps no other), found once they have mapped it, and move
// it as asked then. Asked behind Qt's back, so that Qt's idea of where the window stands does not
// stop the request.
void X11WindowSystem::placeOnceMapped(QWidget *window, QPoint client)
{
    const QPoint native = client * window->devicePixelRatio();
    if (framesUndeclared())
        m_protocol.moveTo(idOf(window), native);
    else
        m_placing[idOf(window)] = {native, false};
}

// Only back onto a monitor that is there: a window manager that puts a window mapped again
// elsewhere because the monitor it stood on is gone (muffin) is right.
void X11WindowSystem::putBack(WindowId id, QPoint wanted)
{
    const QWidget *window = QWidget::find(static_cast<WId>(id));
    if (!window)
        return;
    const QRect client(wanted, window->size() * window->devicePixelRatio());
    const auto monitors = m_protocol.monitors();
    if (std::any_of(monitors.begin(), monitors.end(), [&](const NativeMonitor &monitor) {
            return monitor.geometry.contains(client);
        }))
        m_protocol.moveTo(id, wanted);
}

std::optional<QPoint> X11WindowSystem::clientPosition(QWidget *window)
{
    if (!window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto native = m_protocol.positionOf(idOf(window));
    if (!native)
        return std::nullopt;
    return QPointF(QPointF(*native) / window->devicePixelRatioF()).toPoint();
}

// As the window manager declares it, or where it declares none (i3), as Qt measures it once it
// has framed the window. What a window manager declares is what the user sees: Qt measures the
// frame's outer window, which takes in invisible borders for resizing (metacity) and leaves a
// border of the frame's own out of place (fluxbox).
std::optional<QMargins> X11WindowSystem::frameOf(QWidget *window)
{
    if (const auto declared = m_protocol.frameExtents(idOf(window)))
        return declared;
    if (const QMargins measured = measuredFrameOf(window); !measured.isNull() && framesUndeclared())
        return measured;
    return std::nullopt;
}

void X11WindowSystem::onFramed(std::function<void(QWidget *)> framed)
{
    m_framed = std::move(framed);
}

bool X11WindowSystem::framesUndeclared() const
{
    return !m_protocol.supports(Protocol::NetFrameExtents);
}

void X11WindowSystem::remember(QWidget *window, QMargins frame)
{
    m_framesByKind[kindOf(window)] = frame;
}

// Asking waits on the window manager's answer: it is needed once for each kind of window.
std::optional<QMargins> X11WindowSystem::frameWhenMapped(QWidget *window)
{
    if (framesUndeclared())
        m_undeclared->watch(window);
    if (const auto found = m_framesByKind.find(kindOf(window)); found != m_framesByKind.end())
        return found->second;
    const auto asked = askFrame(window);
    if (asked)
        remember(window, *asked);
    return asked;
}

void X11WindowSystem::expectShown(QWidget *window)
{
    if (m_framesByKind.contains(kindOf(window)))
        return;
    dropStandIn();
    if (m_frameRequestUnanswered || !m_protocol.supports(Protocol::NetRequestFrameExtents))
        return;
    const auto hints = standInHintsFor(window, isDialog(window) && !listsEveryDialog());
    if (!hints)
        return;
    m_standIn = m_protocol.createStandIn(*hints);
    m_standInFor = window;
    requestFrame(m_standIn);
}

void X11WindowSystem::dropStandIn()
{
    if (m_standIn != 0)
        m_protocol.destroy(m_standIn);
    m_standIn = 0;
    m_standInFor.clear();
}

void X11WindowSystem::requestFrame(WindowId window)
{
    m_frameRequestedSince.start();
    m_protocol.requestFrameExtents(window);
}

// Asked ahead for the window (expectShown()), only what is left of the wait for the answer.
std::optional<QMargins> X11WindowSystem::askFrame(QWidget *window)
{
    if (m_standIn != 0 && m_standInFor == window) {
        const auto frame = awaitFrame(m_standIn);
        dropStandIn();
        return frame;
    }
    dropStandIn();
    // Asked only where the window manager takes the question (one look at what it offers).
    if (m_frameRequestUnanswered || !m_protocol.supports(Protocol::NetRequestFrameExtents))
        return std::nullopt;
    const WindowId id = idOf(window);
    if (isDialog(window))
        typeAsDialog(window);
    requestFrame(id);
    return awaitFrame(id);
}

// The window manager usually answers within a fraction of a millisecond: look again soon, then
// less and less often, until a quarter of a second after the question. Asked long before (the
// window took longer than that to build), the answer is looked for all the same.
std::optional<QMargins> X11WindowSystem::awaitFrame(WindowId window)
{
    for (unsigned long pause = 50;; pause = std::min(pause * 2, 1000UL)) {
        if (auto extents = m_protocol.frameExtents(window))
            return extents;
        if (m_frameRequestedSince.elapsed() >= 250)
            break;
        QThread::usleep(pause);
    }
    m_frameRequestUnanswered = true;
    return std::nullopt;
}

std::vector<NativeMonitor> X11WindowSystem::monitors()
{
    return m_protocol.monitors();
}

} // namespace platform::x11
