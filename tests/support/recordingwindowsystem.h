// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

// A window system with no server behind it that writes down, in order, every request plorvik
// makes of it, each as "request window-name [argument]": what the window manager would have been
// told. It answers as a test sets it up: the frame a window manager announces before mapping (or
// none), whether it frames without declaring, and the frames it declares later, on the test's
// word.
class RecordingWindowSystem final : public platform::WindowSystem
{
public:
    QStringList requests;
    std::optional<QMargins> frameBeforeMapping;
    bool undeclaredFrames = false;
    platform::Sight sight = platform::Sight::InSight;    // of every window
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

    // Declares the window's frame, as a window manager does once it has framed the window.
    void declare(QWidget *window, QMargins frame)
    {
        m_declared[window] = frame;
        if (m_onDeclared)
            m_onDeclared(window);
    }

    bool keepOffTaskbarWhenMapped(QWidget *window) override
    {
        record(QStringLiteral("offTaskbarWhenMapped"), window);
        return true;
    }
    void takeOffTaskbar(QWidget *window) override
    {
        record(QStringLiteral("takeOffTaskbar"), window);
    }
    void putOnTaskbar(QWidget *window) override { record(QStringLiteral("putOnTaskbar"), window); }
    void restore(QWidget *window) override { record(QStringLiteral("restore"), window); }
    platform::Sight sightOf(QWidget *) override { return sight; }
    void onSightChanged(std::function<void()> changed) override
    {
        m_onSightChanged = std::move(changed);
    }
    void onWorkAreaChanged(std::function<void()> changed) override
    {
        m_onWorkAreaChanged = std::move(changed);
    }
    void writeTitle(QWidget *window, const QString &title) override
    {
        record(QStringLiteral("title"), window, QLatin1Char('"') + title + QLatin1Char('"'));
    }
    void moveAgain(QWidget *window, QPoint native) override
    {
        record(QStringLiteral("moveAgain"), window,
               QStringLiteral("%1,%2").arg(native.x()).arg(native.y()));
    }
    std::optional<QMargins> declaredFrame(QWidget *window) override
    {
        const auto found = m_declared.find(window);
        return found == m_declared.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<QMargins> askFrameBeforeMapping(QWidget *window) override
    {
        record(QStringLiteral("askFrame"), window);
        return frameBeforeMapping;
    }
    // With the size and the stay-on-top flag the window has when asked: the window manager's
    // answer depends on both.
    void requestFrameBeforeMapping(QWidget *window) override
    {
        const bool onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        record(QStringLiteral("requestFrame"), window,
               QStringLiteral("%1x%2%3")
                   .arg(window->width())
                   .arg(window->height())
                   .arg(onTop ? QStringLiteral(" on top") : QString()));
    }
    bool framesUndeclared() override { return undeclaredFrames; }
    std::vector<platform::NativeMonitor> monitors() override { return nativeMonitors; }
    void onFrameDeclared(std::function<void(QWidget *)> declared) override
    {
        m_onDeclared = std::move(declared);
    }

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

    std::map<QWidget *, QMargins> m_declared;
    std::function<void(QWidget *)> m_onDeclared;
    std::function<void()> m_onSightChanged;
    std::function<void()> m_onWorkAreaChanged;
};
