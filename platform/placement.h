// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <map>
#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace platform {

class WindowSystem;

// Where plorvik's windows stand: centred by their frames until the user moves them, hidden and
// shown again in place, and kept on the monitors. What it knows of each window is plain data of
// its own, changed only here, on the calls below and on what the window system and Qt report.
class Placement final : public QObject
{
public:
    explicit Placement(WindowSystem &system);
    ~Placement() override;

    // As Windows::sizeAndCentre(), screenOf(), expectedFrame(), askFrameAhead(), hideInPlace()
    // and showInPlace().
    void sizeAndCentre(QWidget *window, QScreen *on);
    QScreen *screenOf(QWidget *window);
    QMargins expectedFrame(QWidget *window);
    void askFrameAhead(QWidget *window);
    void hideInPlace(QWidget *window);
    void showInPlace(QWidget *window);

private:
    struct Spot
    {
        QPoint at; // the client area's top left
        QMargins frame;
    };

    struct Placed
    {
        // Centred again when what it was centred by changes, until the user moves it.
        bool centreWhenFramed = false;
        QPointer<QScreen> screen; // the one it was last centred on, where it was told one
        std::vector<QPointer<QScreen>> areasWatched; // screens whose free area it follows
        std::vector<Spot> spots; // where it was centred since it was last centred from scratch
        bool framed = false;     // the window manager has framed it since then
        std::optional<QRect> hiddenFrame; // where its frame stood when it was hidden
        QMargins hiddenFrameMargins;
        // Where its client area stood then: as Qt had it, and as the window system said (icewm
        // tells Qt a place a title bar's height off)
        QPoint hiddenClient;
        std::optional<QPoint> hiddenClientSaid;
    };

    Placed &placed(QWidget *window);
    void centre(QWidget *window, Placed &state, QMargins frame, QScreen *on = nullptr);
    void framed(QWidget *window);
    void areaChanged(QWidget *window);
    void monitorsChanged(QWidget *window);
    void followArea(QScreen *screen, Placed &state);
    void forEachWindow(void (Placement::*report)(QWidget *), const QScreen *following = nullptr);
    QMargins visibleFrameOf(QWidget *window);
    static bool standsWherePlaced(const QWidget *window, const Placed &state);
    static bool isSpot(const Placed &state, QPoint at);

    WindowSystem &m_system;
    std::map<QWidget *, Placed> m_windows;
    std::vector<QPointer<QScreen>> m_areasFollowed;
};

} // namespace platform
