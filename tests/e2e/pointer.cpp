// SPDX-License-Identifier: MIT
// Moves the pointer to a point of the screen as an input device would, through XTEST, rather than
// by warping it, as xdotool does. Under a Wayland compositor the two differ: the compositor takes
// XWayland's XTEST input as its own pointer's, and a warp moves only XWayland's idea of the
// pointer, so the click after it lands where the compositor's pointer stands (kwin_wayland 6.7).
// Usage: pointer X Y
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: pointer X Y\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("pointer: cannot open the X display\n", stderr);
        return 1;
    }
    const bool moved =
        XTestFakeMotionEvent(display, -1, std::atoi(argv[1]), std::atoi(argv[2]), CurrentTime) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return moved ? 0 : 1;
}
