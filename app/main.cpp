// SPDX-License-Identifier: MIT
#include "application.h"
#include "controls.h"
#include "messagedialog.h"
#include "plorvik.h"
#include "window.h"

#include <QEvent>
#include <QTimer>

#include <chrono>

namespace {
constexpr auto kSettle = std::chrono::milliseconds(50);

// Runs a job shortly after the window has been painted for the first time: late enough that
// the X server and the window manager have put the window on screen, long before a person can
// reach for a button.
class AfterFirstPaint final : public QObject
{
public:
    AfterFirstPaint(QWidget *window, void (*job)()) : QObject(window), m_job(job)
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
    void (*m_job)();
};
} // namespace

int main(int argc, char **argv)
{
    // The command line is ignored; a program started with no argv[0] at all still runs.
    platform::Application application(argc > 0 && argv[0] ? argv[0] : "plorvik");
    platform::Application::setTitle(QStringLiteral("plorvik"));
    Tplorvik window;
    plorvik = &window;
    platform::centreOnScreen(plorvik);
    new AfterFirstPaint(plorvik, [] {
        platform::prepareMessageDialogs();
        platform::announceActiveWindow(plorvik);
    });
    plorvik->show();
    const int status = application.run();
    plorvik = nullptr;
    return status;
}
