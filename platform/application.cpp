// SPDX-License-Identifier: MIT
#include "application.h"

#include "controls.h"
#include "dialogrules.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace platform {

namespace {
QString &storedTitle()
{
    static QString title;
    return title;
}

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

Application::Application(const char *programPath)
    : m_argv{const_cast<char *>(programPath), nullptr}
{
    preferX11();
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setApplicationName(QStringLiteral("plorvik"));
    QApplication::setApplicationVersion(QStringLiteral(PLORVIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("invalid.plorvik.plorvik"));
    applyLook(*m_app);
    installAccessibleInterfaces();
}

Application::~Application() = default;

int Application::run()
{
    return QApplication::exec();
}

QString Application::title()
{
    return dialogrules::cutTitle(storedTitle());
}

void Application::setTitle(const QString &title)
{
    storedTitle() = title;
}

void Application::applyLook(QApplication &app)
{
    // The window's layout is in fixed pixels: a style whose metrics do not depend on the
    // desktop keeps every caption inside its bounds.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/plorvik/plorvik.png")));
}

} // namespace platform
