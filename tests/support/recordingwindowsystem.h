// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

// A window system with no server behind it that writes down, in order, every request plorvik
// makes of it, each as "request window-name [argument]": what the window system would have been
// asked for. It answers as a test sets it up: the frame a window will have once mapped (or
// none), the windows' sight, the monitors, and the frames the window manager puts around
// windows later, on the test's word.
class RecordingWindowSystem final : public platform::WindowSystem
{
public:
    QStringList requests;
    std::optional<QMargins> frameBeforeMapping;
    platform::Sight sight = platform::Sight::InSight;    // of every window
    bool transparency = false;                           // whether a compositor runs
    std::vector<platform::NativeMonitor> nativeMonitors; // none: it does not say

    // Gives every monitor what this work area leaves of it, as a window manager does when a
    // panel comes or goes, and says so.
    void setWorkArea(QRect area)
    {
        for (auto &monitor : nativeMonitors)
            monitor.available = monitor.geometry.intersected(area);
        if (m_onWorkAreaChanged)
            m_onWorkAreaChanged();
    }

    // Takes the windows out of sight or brings them back, as a window manager does on its own,
    // and says so.
    void setSight(platform::Sight now)
    {
        sight = now;
        if (m_onSightChanged)
            m_onSightChanged();
    }

    // Frames the window, as a window manager does once it has mapped it, and says so.
    void frame(QWidget *window, QMargins frame)
    {
        m_frames[window] = frame;
        if (m_onFramed)
            m_onFramed(window);
    }

    std::optional<QMargins> frameWhenMapped(QWidget *window) override
    {
        record(QStringLiteral("frameWhenMapped"), window);
        return frameBeforeMapping;
    }
    // With the size and the stay-on-top flag the window has when announced: the window
    // manager's frame depends on both.
    void expectShown(QWidget *window) override
    {
        const bool onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        record(QStringLiteral("expectShown"), window,
               QStringLiteral("%1x%2%3")
                   .arg(window->width())
                   .arg(window->height())
                   .arg(onTop ? QStringLiteral(" on top") : QString()));
    }
    std::optional<QMargins> frameOf(QWidget *window) override
    {
        const auto found = m_frames.find(window);
        return found == m_frames.end() ? std::nullopt : std::optional(found->second);
    }
    void onFramed(std::function<void(QWidget *)> framed) override
    {
        m_onFramed = std::move(framed);
    }
    void placeOnceMapped(QWidget *window, QPoint client) override
    {
        record(QStringLiteral("placeOnceMapped"), window,
               QStringLiteral("%1,%2").arg(client.x()).arg(client.y()));
    }
    // Where the window system says a window's client area stands, where it says so: a move
    // Qt has not heard of yet.
    std::map<QWidget *, QPoint> positions;
    std::optional<QPoint> clientPosition(QWidget *window) override
    {
        const auto found = positions.find(window);
        return found == positions.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<platform::NativeMonitor> monitors() override { return nativeMonitors; }
    void onWorkAreaChanged(std::function<void()> changed) override
    {
        m_onWorkAreaChanged = std::move(changed);
    }
    void showOffTaskbar(QWidget *window) override
    {
        record(QStringLiteral("showOffTaskbar"), window);
    }
    void showAsDialog(QWidget *window) override { record(QStringLiteral("dialog"), window); }
    void setListed(QWidget *window, bool listed) override
    {
        record(listed ? QStringLiteral("listed") : QStringLiteral("unlisted"), window);
    }
    void restore(QWidget *window) override { record(QStringLiteral("restore"), window); }
    void keepAbove(QWidget *window) override { record(QStringLiteral("above"), window); }
    void giveFocusBack(QWidget *window) override { record(QStringLiteral("focusBack"), window); }
    platform::Sight sightOf(QWidget *) override { return sight; }
    void onSightChanged(std::function<void()> changed) override
    {
        m_onSightChanged = std::move(changed);
    }
    void writeTitle(QWidget *window, const QString &title) override
    {
        record(QStringLiteral("title"), window, QLatin1Char('"') + title + QLatin1Char('"'));
    }
    bool showsTransparency() override { return transparency; }

    // Lets the test add what it sees itself (a window hidden or shown) in its place among the
    // requests.
    void note(const QString &seen) { requests << seen; }

private:
    void record(const QString &request, QWidget *window, const QString &argument = QString())
    {
        QString line = request + QLatin1Char(' ') + window->objectName();
        if (!argument.isNull())
            line += QLatin1Char(' ') + argument;
        requests << line;
    }

    std::map<QWidget *, QMargins> m_frames;
    std::function<void(QWidget *)> m_onFramed;
    std::function<void()> m_onSightChanged;
    std::function<void()> m_onWorkAreaChanged;
};
