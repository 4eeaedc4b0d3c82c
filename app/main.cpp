// SPDX-License-Identifier: MIT
#include "app/application.h"
#include "app/screen.h"

#include "composer/composer.h"
#include "platform/windows.h"
#include "ui/plorvik.h"
#include "widgets/accessibility.h"
#include "widgets/look.h"
#include "widgets/messagedialog.h"

#include <QEvent>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {
constexpr auto kSettle = std::chrono::milliseconds(50);

// Runs a job shortly after the window has been painted for the first time: late enough that
// the X server and the window manager have put the window on screen, long before a person can
// reach for a button.
class AfterFirstPaint final : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::function<void()> job)
        : QObject(window), m_job(std::move(job))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(kSettle, this, [this] {
                m_job();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_job;
};
} // namespace

int main(int argc, char **argv)
{
    // The command line is ignored; a program started with no argv[0] at all still runs.
    app::Application application(argc > 0 && argv[0] ? argv[0] : "plorvik");
    platform::Windows windows;
    composer::Composer commands(app::realScreen(windows, application.look()));
    commands.setTitle(QStringLiteral("plorvik"));
    Tplorvik window(commands, windows);
    plorvik = &window;
    windows.sizeAndCentre(plorvik);
    new AfterFirstPaint(plorvik, [&windows, &application] {
        widgets::prepareMessageDialogs(application.look().message(), windows);
        widgets::announceActiveWindow(plorvik);
    });
    plorvik->show();
    const int status = application.run();
    plorvik = nullptr;
    return status;
}
