// SPDX-License-Identifier: MIT
#pragma once

#include "core/placing.h"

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
// shown again in place, and kept on the monitors. Each window's place goes through the states of
// core/placing.h: the calls below and what the window system and Qt report are its events, which
// this class measures, takes through the machine and answers on the real window.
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
    struct Placed
    {
        placement::Placing placing; // its place, as the state machine of core/placing.h has it
        QPointer<QScreen> screen;   // the one it was last centred on, where it was told one
        std::vector<QPointer<QScreen>> areasWatched; // screens whose free area it follows
        // Where its frame stood when it was hidden, and its client area: as Qt had it, and as
        // the window system said (icewm tells Qt a place a title bar's height off)
        QRect hiddenFrame;
        QMargins hiddenFrameMargins;
        QPoint hiddenClient;
        std::optional<QPoint> hiddenClientSaid;
    };

    Placed &placed(QWidget *window);
    // Takes the event through the window's state machine and does what it answers, but for
    // putting a hidden window back, which showInPlace() does around showing it.
    std::vector<placement::Action> apply(QWidget *window, Placed &state,
                                         const placement::Event &event);
    void framed(QWidget *window);
    void areaChanged(QWidget *window);
    void monitorsChanged(QWidget *window);
    void followArea(QScreen *screen, Placed &state);
    void forEachWindow(void (Placement::*report)(QWidget *), const QScreen *following = nullptr);
    QMargins visibleFrameOf(QWidget *window);

    WindowSystem &m_system;
    std::map<QWidget *, Placed> m_windows;
    std::vector<QPointer<QScreen>> m_areasFollowed;
};

} // namespace platform
