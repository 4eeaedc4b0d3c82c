// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <optional>

class QWidget;

namespace platform {

class WindowSystem;

// How plorvik's windows are shown apart from where: on top, off the taskbar and the pager (and
// listed while the window manager keeps them out of sight), with exact captions, the focus back
// where it was once a modal window is gone, and what the window manager may do to them. It
// re-applies what the window manager forgets each time a window is withdrawn; what it knows of each
// window is plain data of its own, changed only here.
class Decoration final : public QObject
{
public:
    explicit Decoration(WindowSystem &system);
    ~Decoration() override;

    // As Windows::keepOffTaskbar(), keepFromMinimising(), keepOnTop() and setCaption().
    void keepOffTaskbar(QWidget *window);
    void keepFromMinimising(QWidget *window);
    void keepOnTop(QWidget *window);
    void setCaption(QWidget *window, const QString &caption);
    // As Windows::drawOwnFrame().
    bool drawOwnFrame(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Decorated
    {
        bool offTaskbar = false;
        bool neverMinimised = false;
        bool onTop = false;
        std::optional<QString> caption; // set once the window's title is ours to write
        bool listed = false;            // put on the taskbar while out of sight
        // The window that was active when the window, a modal one, was last shown.
        QPointer<QWidget> activeBefore;
    };

    Decorated &decorated(QWidget *window);
    void sightChanged(QWidget *window);
    void applyCaption(QWidget *window, const Decorated &state);

    WindowSystem &m_system;
    std::map<QWidget *, Decorated> m_windows;
};

} // namespace platform
