// SPDX-License-Identifier: MIT
// The desktop's own message on a desktop whose dialogs are GTK 3's, for the look cases to put
// beside plorvik's: GTK's own message dialog, or with --xfce the one Xfce's own library makes
// (with the kind's icon), as the desktop's programs show them. Prints the response (the button's
// index, or -1 when closed otherwise) once it is dismissed.
// Usage: gtk-message [--xfce] TITLE ICON TEXT BUTTON... (BUTTON as GTK marks it, "_Yes"; a
// leading '*' makes it the default)
//        gtk-message --settings: prints the theme, the icon theme and the font GTK was handed,
//        a line each, and exits 0 only where a settings daemon hands them (owns XSETTINGS)
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    gtk_init(&argc, &argv);
    if (argc == 2 && std::strcmp(argv[1], "--settings") == 0) {
        gchar *theme = nullptr, *icons = nullptr, *font = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, "gtk-icon-theme-name",
                     &icons, "gtk-font-name", &font, nullptr);
        std::printf("%s\n%s\n%s\n", theme, icons, font);
        g_free(theme);
        g_free(icons);
        g_free(font);
        Display *display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const Atom manager = XInternAtom(display, "_XSETTINGS_S0", False);
        return XGetSelectionOwner(display, manager) != None ? 0 : 1;
    }
    int at = 1;
    const bool xfce = at < argc && std::strcmp(argv[at], "--xfce") == 0;
    if (xfce)
        ++at;
    if (argc - at < 4) {
        std::fputs("usage: gtk-message [--xfce] TITLE ICON TEXT BUTTON...\n", stderr);
        return 2;
    }
    const char *title = argv[at], *icon = argv[at + 1], *text = argv[at + 2];
    GtkWidget *dialog = nullptr;
    if (xfce) {
        using Make = GtkWidget *(*)(GtkWindow *, const gchar *, const gchar *, const gchar *,
                                    const gchar *, const gchar *, ...);
        void *library = dlopen("libxfce4ui-2.so.0", RTLD_NOW);
        const auto make =
            library ? reinterpret_cast<Make>(dlsym(library, "xfce_message_dialog_new")) : nullptr;
        if (!make) {
            std::fputs("gtk-message: Xfce's libxfce4ui-2 is not installed\n", stderr);
            return 77;
        }
        gchar *escaped = g_markup_escape_text(text, -1);
        dialog = make(nullptr, title, *icon ? icon : nullptr, escaped, nullptr,
                      static_cast<const gchar *>(nullptr));
        g_free(escaped);
    } else {
        dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_OTHER,
                                        GTK_BUTTONS_NONE, "%s", text);
        gtk_window_set_title(GTK_WINDOW(dialog), title);
    }
    for (int button = at + 3; button < argc; ++button) {
        const bool isDefault = argv[button][0] == '*';
        gtk_dialog_add_button(GTK_DIALOG(dialog), argv[button] + (isDefault ? 1 : 0),
                              button - at - 3);
        if (isDefault)
            gtk_dialog_set_default_response(GTK_DIALOG(dialog), button - at - 3);
    }
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    std::printf("%d\n", response < 0 ? -1 : response);
    return 0;
}
