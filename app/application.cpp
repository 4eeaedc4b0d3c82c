// SPDX-License-Identifier: MIT
#include "app/application.h"

#include "platform/desktop.h"
#include "widgets/accessibility.h"
#include "widgets/look.h"

#include <QApplication>

namespace app {

namespace {
// On a Wayland desktop the X11 server of XWayland is preferred: staying on top and staying off
// the taskbar exist only there. Without XWayland (no DISPLAY) Qt's native choice stands.
void preferX11()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

Application::Application(const char *programPath) : m_argv{const_cast<char *>(programPath), nullptr}
{
    preferX11();
    platform::followGnomeScale();
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("plorvik"));
    QApplication::setApplicationVersion(QStringLiteral(PLORVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(PLORVIK_APP_ID));
    m_look = new widgets::DesktopLook(*m_app);
    widgets::installAccessibleInterfaces();
}

Application::~Application() = default;

int Application::run()
{
    return QApplication::exec();
}

} // namespace app
