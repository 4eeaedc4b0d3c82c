// SPDX-License-Identifier: MIT
// The physical floor: plorvik's round trip (or, with --box, a lone question) drawn with nothing
// but Xlib, so what is left is the X server's and the window manager's share.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <layout.h>

#include <cstring>
#include <string_view>

namespace {

// Pixel box in window coordinates. Its right and bottom edges are exclusive: kYes covers x 60 to
// 134 and y 75 to 99, so a click at x 135 misses it.
struct Rect
{
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

constexpr Rect kCreate{layout::kButton1.x, layout::kButton1.y, layout::kButton1.width,
                       layout::kButton1.height};
constexpr Rect kExit{layout::kButton2.x, layout::kButton2.y, layout::kButton2.width,
                     layout::kButton2.height};
constexpr int kMainWidth = layout::kClientArea.width, kMainHeight = layout::kClientArea.height;
constexpr int kBoxWidth = 300, kBoxHeight = 110;
// Box buttons are laid out by hand for a width of 300: 60 px of margin on each side and a gap of
// 30 px (135 to 164) between the two.
constexpr Rect kYes{60, 75, 75, 25};
constexpr Rect kNo{165, 75, 75, 25};

// Shared by every function here; main must fill all three before the first makeWindow, which
// passes wmDelete on to the window manager.
Display *display;
Atom wmProtocols, wmDelete;

// Creates the window but does not map it, so the title, hints and event mask are in place before
// the window manager first sees it. The caller maps it.
Window makeWindow(const char *title, int width, int height)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title);
    const auto length = static_cast<int>(std::strlen(title));
    // The format is 8 bits, so the length counts bytes, without the terminating null.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title), length);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
    XSizeHints size{};
    size.flags = PMinSize | PMaxSize;
    // An equal minimum and maximum ask the window manager for a fixed size, which the fixed button
    // positions rely on.
    size.min_width = size.max_width = width;
    size.min_height = size.max_height = height;
    XSetWMNormalHints(display, window, &size);
    // With this protocol set, closing the window arrives as a ClientMessage that the loop can
    // answer; otherwise a window manager may simply cut the connection.
    XSetWMProtocols(display, window, &wmDelete, 1);
    // Selected before mapping, or the first Expose could be missed and the window stay blank.
    XSelectInput(display, window, ExposureMask | ButtonReleaseMask | KeyPressMask);
    return window;
}

void drawButton(Window window, GC gc, const Rect &r, std::string_view label)
{
    // X outlines reach one pixel beyond the given width and height. Passing 74 for a 75 px button
    // ends the line at the last pixel that contains() accepts.
    XDrawRectangle(display, window, gc, r.x, r.y, static_cast<unsigned>(r.w - 1),
                   static_cast<unsigned>(r.h - 1));
    // The y given to XDrawString is the text's baseline, not its top.
    XDrawString(display, window, gc, r.x + 8, r.y + 17, label.data(),
                static_cast<int>(label.size()));
}

void drawMain(Window window, GC gc)
{
    drawButton(window, gc, kCreate, "Create");
    drawButton(window, gc, kExit, "Exit");
}

void drawBox(Window window, GC gc)
{
    constexpr std::string_view first = "Do you want to continue?";
    constexpr std::string_view second = "This is a two-line question.";
    XDrawString(display, window, gc, 20, 25, first.data(), static_cast<int>(first.size()));
    XDrawString(display, window, gc, 20, 45, second.data(), static_cast<int>(second.size()));
    drawButton(window, gc, kYes, "Yes");
    drawButton(window, gc, kNo, "No");
}

} // namespace

int main(int argc, char **argv)
{
    const bool boxOnly = argc > 1 && std::string_view(argv[1]) == "--box";
    display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const GC gc = DefaultGC(display, DefaultScreen(display));

    Window main = None;
    Window box = None;
    if (boxOnly) {
        box = makeWindow("Confirm", kBoxWidth, kBoxHeight);
        XMapWindow(display, box);
    } else {
        main = makeWindow("plorvik", kMainWidth, kMainHeight);
        XMapWindow(display, main);
    }

    // Returns false when there is no main window to go back to, as with --box; the caller then
    // ends the program. Otherwise the main window is mapped again.
    auto closeBox = [&] {
        XDestroyWindow(display, box);
        box = None;
        if (main == None)
            return false;
        XMapWindow(display, main);
        return true;
    };

    for (;;) {
        XEvent event;
        // Also flushes pending requests before it blocks, so the drawing and mapping above need no
        // XFlush.
        XNextEvent(display, &event);
        const Window window = event.xany.window;
        switch (event.type) {
        case Expose:
            // Count is the number of Expose events still to follow; drawing at zero paints the
            // whole content once per batch.
            if (event.xexpose.count == 0)
                window == main ? drawMain(window, gc) : drawBox(window, gc);
            break;
        case ButtonRelease:
            if (window == main && kCreate.contains(event.xbutton.x, event.xbutton.y)) {
                // Withdrawing also tells the window manager, unlike a bare unmap. The window
                // itself is kept for closeBox to map again, while the box is created anew each
                // time.
                XWithdrawWindow(display, main, DefaultScreen(display));
                box = makeWindow("Confirm", kBoxWidth, kBoxHeight);
                XMapWindow(display, box);
            } else if (window == main && kExit.contains(event.xbutton.x, event.xbutton.y)) {
                XCloseDisplay(display);
                return 0;
            } else if (window == box && (kYes.contains(event.xbutton.x, event.xbutton.y) ||
                                         kNo.contains(event.xbutton.x, event.xbutton.y))) {
                if (!closeBox()) {
                    XCloseDisplay(display);
                    return 0;
                }
            }
            break;
        case KeyPress:
            // closeBox comes last because it destroys the box: it may run only once window and key
            // have matched.
            if (window == box && XLookupKeysym(&event.xkey, 0) == XK_Return && !closeBox()) {
                XCloseDisplay(display);
                return 0;
            }
            break;
        case ClientMessage:
            if (event.xclient.message_type == wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == wmDelete) {
                // Closing the main window ends the program without calling closeBox; closing the
                // box counts as an answer.
                if (window == main || !closeBox()) {
                    XCloseDisplay(display);
                    return 0;
                }
            }
            break;
        default:
            break;
        }
    }
}
