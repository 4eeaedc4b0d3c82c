// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// What the message's GTK 3 look asks of GTK, which draws it: the module that holds GTK
// (plorvik-gtk3.so) is loaded only on a desktop whose own dialogs are GTK 3's, so that nothing
// else loads GTK. Both sides are built together; the version guards against a module of another
// build.
namespace gtk3 {

inline constexpr int kModuleVersion = 2;

// The message as GTK is to show it.
struct Message
{
    QString caption;
    QString text;
    QString iconName;    // the kind's icon, where the desktop's dialog shows one; empty: none
    QStringList buttons; // left to right, each with its access key as GTK marks it ("_Yes")
    int defaultButton = -1;
    int wrapWidth = 0; // at most this wide the text wraps, in pixels
    // Where set, GTK keeps this much room for the text and draws none of it: a text too long for
    // the screen, which the caller shows there, scrolling.
    QSize textRoom;
    bool xfce = false; // as Xfce's own library makes its messages, where it is installed
};

// Where GTK put each part, in the dialog's pixels.
struct Layout
{
    QSize size;
    std::vector<QRect> buttons;
    QRect text;
    QRect icon; // empty where there is none
    // The font and colour GTK gives the text, for a text it leaves to the caller.
    QString fontFamily;
    double fontPixels = 0;
    int fontWeight = 400;
    QColor textColour;
    // The window's icon, at each size GTK hands the window manager; none where GTK sets none.
    std::vector<QImage> windowIcons;
};

// How each part stands as it is drawn.
struct State
{
    int hovered = -1;
    int pressed = -1;
    int focused = -1;
    bool active = true;            // the dialog is the active window
    bool focusVisible = false;     // the keyboard has moved the focus: GTK draws its ring
    bool mnemonicsVisible = false; // Alt is held: the access keys are underlined
};

// One message as GTK lays it out and draws it, for as long as it lives.
class Drawing
{
public:
    virtual ~Drawing() = default;
    virtual const Layout &layout() const = 0;
    // The whole dialog as GTK draws it in this state, at this device pixel ratio.
    virtual QImage draw(const State &state, double scale) = 0;
    // Calls `changed` whenever GTK would draw the dialog anew of its own accord (an animation
    // of its theme's, a change of theme), until this object goes.
    virtual void onChanged(std::function<void()> changed) = 0;
};

struct Module
{
    int version;
    // Opens GTK on the display Qt uses; false where it cannot.
    bool (*start)(const char *display);
    // Whether the desktop has dialogs draw their own frame and title bar (GTK's
    // gtk-dialogs-use-header, which Budgie's settings daemon sets): then the window manager
    // is to draw none.
    bool (*dialogsDrawTheirFrame)();
    std::unique_ptr<Drawing> (*make)(const Message &message);
};

} // namespace gtk3

// The one symbol the module exports.
extern "C" const gtk3::Module *plorvik_gtk3_module();
