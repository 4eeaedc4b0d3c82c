// SPDX-License-Identifier: MIT
#include "application.h"
#include "plorvik.h"
#include "window.h"

int main(int argc, char **argv)
{
    // The command line is ignored; a program started with no argv[0] at all still runs.
    platform::Application application(argc > 0 && argv[0] ? argv[0] : "plorvik");
    platform::Application::setTitle(QStringLiteral("plorvik"));
    Tplorvik window;
    plorvik = &window;
    platform::centreOnScreen(plorvik);
    plorvik->show();
    const int status = application.run();
    plorvik = nullptr;
    return status;
}
