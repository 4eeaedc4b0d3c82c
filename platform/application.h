// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QApplication;

namespace platform {

// The program-wide application object: the Qt application with plorvik's look, and the
// application title that captions every custom-kind message.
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

    // The title, read back as at most 255 characters.
    static QString title();
    static void setTitle(const QString &title);

    // The look shared by the program and its widget tests: style and window icon.
    static void applyLook(QApplication &app);

private:
    int m_argc = 1;
    char *m_argv[2];
    std::unique_ptr<QApplication> m_app;
};

} // namespace platform
