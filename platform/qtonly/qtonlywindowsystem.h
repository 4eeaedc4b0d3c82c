// SPDX-License-Identifier: MIT
#pragma once

#include "platform/windowsystem.h"

namespace platform::qtonly {

// A window system that leaves everything to Qt: where plorvik runs on no X server (a Wayland
// compositor without XWayland, Qt's offscreen platform). It tells nothing it would have to ask a
// window manager, and a minimised window it brings back as Qt does.
class QtOnlyWindowSystem final : public WindowSystem
{
public:
    std::optional<QMargins> frameWhenMapped(QWidget *window) override;
    void expectShown(QWidget *window) override;
    std::optional<QMargins> frameOf(QWidget *window) override;
    void onFramed(std::function<void(QWidget *)> framed) override;
    void placeOnceMapped(QWidget *window, QPoint client) override;
    std::optional<QPoint> clientPosition(QWidget *window) override;
    std::vector<NativeMonitor> monitors() override;
    void onWorkAreaChanged(std::function<void()> changed) override;
    void showOffTaskbar(QWidget *window) override;
    void showAsDialog(QWidget *window) override;
    void setListed(QWidget *window, bool listed) override;
    void restore(QWidget *window) override;
    void keepAbove(QWidget *window) override;
    void giveFocusBack(QWidget *window) override;
    Sight sightOf(QWidget *window) override;
    void onSightChanged(std::function<void()> changed) override;
    void writeTitle(QWidget *window, const QString &title) override;
    bool showsTransparency() override;
};

} // namespace platform::qtonly
