// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QApplication;

namespace widgets {
class DesktopLook;
}

namespace app {

// The program-wide application object: the Qt application, named and with plorvik's look.
class Application final
{
public:
    // The command line is not handed to Qt: plorvik takes no arguments, Qt's own included.
    explicit Application(const char *programPath);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Runs the event loop until the last window closes.
    int run();

    // The desktop's look, which every message takes as it is made.
    const widgets::DesktopLook &look() const { return *m_look; }

private:
    int m_argc = 1;
    char *m_argv[2];
    std::unique_ptr<QApplication> m_app;
    widgets::DesktopLook *m_look = nullptr; // the application's
};

} // namespace app
