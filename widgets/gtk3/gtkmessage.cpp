// SPDX-License-Identifier: MIT
// The message as GTK 3 draws its own message dialog, in the desktop's GTK theme, icon theme and
// font, drawn into an image that the Qt dialog shows. The dialog GTK makes is never mapped: its
// content is moved into an offscreen window named as a message dialog is, so that the theme's
// rules for message dialogs apply to it; or, where it draws its own title bar, it is drawn whole.
#include <gtk/gtk.h>

#include <dlfcn.h>

#include "widgets/gtk3/drawing.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace {

// An offscreen window whose CSS node is a message dialog's.
GType messageSurfaceType()
{
    static const GType type = g_type_register_static_simple(
        GTK_TYPE_OFFSCREEN_WINDOW, "PlorvikMessageSurface", sizeof(GtkOffscreenWindowClass),
        [](gpointer klass, gpointer) {
            gtk_widget_class_set_css_name(GTK_WIDGET_CLASS(klass), "messagedialog");
        },
        sizeof(GtkOffscreenWindow), nullptr, GTypeFlags(0));
    return type;
}

// Xfce's own library, which adds the kind's icon and sets the text in bold, where it is installed.
using XfceMessageDialogNew = GtkWidget *(*)(GtkWindow *, const gchar *, const gchar *,
                                            const gchar *, const gchar *, const gchar *, ...);
XfceMessageDialogNew xfceMessageDialogNew()
{
    static void *const library = dlopen("libxfce4ui-2.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    return reinterpret_cast<XfceMessageDialogNew>(dlsym(library, "xfce_message_dialog_new"));
}

// The widget and every widget inside it of the type, in GTK's order.
void collectWidgets(GtkWidget *root, GType type, std::vector<GtkWidget *> &found)
{
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type))
        found.push_back(root);
    if (!GTK_IS_CONTAINER(root))
        return;
    std::pair<GType, std::vector<GtkWidget *> *> into(type, &found);
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget *child, gpointer data) {
            const auto *search = static_cast<std::pair<GType, std::vector<GtkWidget *> *> *>(data);
            collectWidgets(child, search->first, *search->second);
        },
        &into);
}

std::vector<GtkWidget *> widgetsOf(GtkWidget *root, GType type)
{
    std::vector<GtkWidget *> found;
    collectWidgets(root, type, found);
    return found;
}

QImage imageOf(GdkPixbuf *pixbuf)
{
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    return QImage(gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_width(pixbuf),
                  gdk_pixbuf_get_height(pixbuf), gdk_pixbuf_get_rowstride(pixbuf),
                  alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
        .copy();
}

// The icons GTK hands the window manager for the window: those set on it, or, for an icon
// named, the named icon at each size the icon theme has it (a scalable one at 48 pixels).
std::vector<QImage> windowIconsOf(GtkWindow *window)
{
    std::vector<QImage> icons;
    GList *set = gtk_window_get_icon_list(window);
    for (GList *each = set; each; each = each->next)
        icons.push_back(imageOf(GDK_PIXBUF(each->data)));
    g_list_free(set); // the icons stay the window's
    const gchar *name = gtk_window_get_icon_name(window);
    if (!icons.empty() || !name)
        return icons;
    GtkIconTheme *theme = gtk_icon_theme_get_default();
    gint *sizes = gtk_icon_theme_get_icon_sizes(theme, name);
    for (gint *size = sizes; *size; ++size) {
        if (GdkPixbuf *icon = gtk_icon_theme_load_icon(theme, name, *size == -1 ? 48 : *size,
                                                       GtkIconLookupFlags(0), nullptr)) {
            icons.push_back(imageOf(icon));
            g_object_unref(icon);
        }
    }
    g_free(sizes);
    return icons;
}

class GtkDrawing final : public gtk3::Drawing
{
public:
    explicit GtkDrawing(const gtk3::Message &message);
    ~GtkDrawing() override;
    GtkDrawing(const GtkDrawing &) = delete;
    GtkDrawing &operator=(const GtkDrawing &) = delete;

    const gtk3::Layout &layout() const override { return m_layout; }
    QImage draw(const gtk3::State &state, double scale) override;
    void onChanged(std::function<void()> changed) override { m_changed = std::move(changed); }

private:
    void apply(const gtk3::State &state);
    QRect rectOf(GtkWidget *widget) const;
    void allocate();
    void measure();

    GtkWidget *m_dialog = nullptr; // made by GTK (or Xfce's library), never shown
    GtkWidget *m_surface = nullptr;
    GtkWidget *m_label = nullptr;
    std::vector<GtkWidget *> m_buttons;
    gtk3::Layout m_layout;
    std::function<void()> m_changed;
    gulong m_damage = 0;
    int m_focused = -1;
    bool m_clientSide = false; // the dialog draws its own frame and title bar
};

GtkDrawing::GtkDrawing(const gtk3::Message &message)
{
    const QByteArray caption = message.caption.toUtf8();
    // A text left to the caller is never laid out here: it may be megabytes long.
    const QByteArray text = message.textRoom.isEmpty() ? message.text.toUtf8() : QByteArray();
    const QByteArray icon = message.iconName.toUtf8();
    if (message.xfce) {
        if (const auto make = xfceMessageDialogNew()) {
            // Xfce's library reads its texts as markup: the text is handed to it escaped, and
            // shown as it stands.
            gchar *escaped = g_markup_escape_text(text.constData(), text.size());
            m_dialog =
                make(nullptr, caption.constData(), icon.isEmpty() ? nullptr : icon.constData(),
                     escaped, nullptr, static_cast<const gchar *>(nullptr));
            g_free(escaped);
        }
    }
    if (!m_dialog) {
        m_dialog = gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_OTHER,
                                          GTK_BUTTONS_NONE, "%s", text.constData());
        gtk_window_set_title(GTK_WINDOW(m_dialog), caption.constData());
    }
    g_object_ref_sink(m_dialog);
    m_layout.windowIcons = windowIconsOf(GTK_WINDOW(m_dialog));
    for (int i = 0; i < message.buttons.size(); ++i)
        m_buttons.push_back(gtk_dialog_add_button(GTK_DIALOG(m_dialog),
                                                  message.buttons.at(i).toUtf8().constData(), i));

    GtkWidget *content = gtk_bin_get_child(GTK_BIN(m_dialog));
    // Xfce's library shows a missing icon's picture for a message of no kind: it shows none.
    if (message.iconName.isEmpty())
        for (GtkWidget *image : widgetsOf(content, GTK_TYPE_IMAGE))
            if (!gtk_widget_get_ancestor(image, GTK_TYPE_BUTTON))
                gtk_widget_hide(image);
    // The label that shows the text (Xfce's library sets it as markup: its text is the same).
    std::vector<GtkWidget *> labels;
    for (GtkWidget *label : widgetsOf(content, GTK_TYPE_LABEL))
        if (!gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON))
            labels.push_back(label);
    for (GtkWidget *label : labels)
        if (text == gtk_label_get_text(GTK_LABEL(label))) {
            m_label = label;
            break;
        }
    if (!m_label && !labels.empty())
        m_label = labels.front();

    m_clientSide = gtk_window_get_titlebar(GTK_WINDOW(m_dialog)) != nullptr;
    if (m_clientSide) {
        // Where the desktop has dialogs draw their own title bar (Budgie's does), GTK draws the
        // dialog whole, its edge and title included: realised, so that it takes its client-side
        // frame, and marked shown without being mapped, so that GTK draws it here alone.
        m_surface = GTK_WIDGET(g_object_ref(m_dialog));
        gtk_widget_realize(m_dialog);
        GTK_WIDGET_CLASS(g_type_class_peek(GTK_TYPE_WIDGET))->show(m_dialog);
        gtk_widget_set_mapped(m_dialog, TRUE);
        gtk_container_forall(
            GTK_CONTAINER(m_dialog),
            [](GtkWidget *child, gpointer) {
                if (gtk_widget_get_visible(child))
                    gtk_widget_map(child);
            },
            nullptr);
    } else {
        // Else its content is drawn in an offscreen window of a message dialog's name, as the
        // window manager frames it.
        m_surface = GTK_WIDGET(g_object_new(messageSurfaceType(), nullptr));
        g_object_ref_sink(m_surface);
        GtkStyleContext *from = gtk_widget_get_style_context(m_dialog);
        GtkStyleContext *to = gtk_widget_get_style_context(m_surface);
        GList *classes = gtk_style_context_list_classes(from);
        for (GList *each = classes; each; each = each->next)
            gtk_style_context_add_class(to, static_cast<const char *>(each->data));
        g_list_free(classes);
        gtk_container_set_border_width(GTK_CONTAINER(m_surface),
                                       gtk_container_get_border_width(GTK_CONTAINER(m_dialog)));
        g_object_ref(content);
        gtk_container_remove(GTK_CONTAINER(m_dialog), content);
        gtk_container_add(GTK_CONTAINER(m_surface), content);
        g_object_unref(content);
    }
    if (message.defaultButton >= 0 && message.defaultButton < int(m_buttons.size())) {
        GtkWidget *button = m_buttons.at(std::size_t(message.defaultButton));
        gtk_widget_set_can_default(button, TRUE);
        gtk_window_set_default(GTK_WINDOW(m_surface), button);
    }

    // The text wraps at the width asked for, as GTK counts its width: in the font's characters; a
    // word longer than that anywhere. (Xfce's library would not wrap it at all.)
    if (m_label && message.wrapWidth > 0) {
        gtk_label_set_line_wrap(GTK_LABEL(m_label), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(m_label), PANGO_WRAP_WORD_CHAR);
        PangoContext *context = gtk_widget_get_pango_context(m_label);
        PangoFontMetrics *metrics = pango_context_get_metrics(
            context, pango_context_get_font_description(context), nullptr);
        const int charWidth =
            std::max(1, pango_font_metrics_get_approximate_char_width(metrics) / PANGO_SCALE);
        pango_font_metrics_unref(metrics);
        const int most = std::max(1, message.wrapWidth / charWidth);
        if (gtk_label_get_max_width_chars(GTK_LABEL(m_label)) < 0 ||
            gtk_label_get_max_width_chars(GTK_LABEL(m_label)) > most)
            gtk_label_set_max_width_chars(GTK_LABEL(m_label), most);
    }

    if (m_label && !message.textRoom.isEmpty()) {
        gtk_label_set_text(GTK_LABEL(m_label), "");
        gtk_widget_set_size_request(m_label, message.textRoom.width(), message.textRoom.height());
    }
    // A dialog given a default size (Xfce's are 500 pixels wide) opens at least that large; one
    // given none as wide as it would be (its text on as few lines as its widest allows), as
    // GTK opens a window, where the offscreen window would take its narrowest.
    int defaultWidth = -1, defaultHeight = -1;
    gtk_window_get_default_size(GTK_WINDOW(m_dialog), &defaultWidth, &defaultHeight);
    gtk_widget_set_size_request(m_surface, defaultWidth, defaultHeight);
    if (!m_clientSide) {
        gtk_widget_show(m_surface);
        if (defaultWidth <= 0) {
            // As wide as GTK opens the dialog, measured once shown, in the theme and the font the
            // window then has: left to itself, the offscreen window takes its narrowest width.
            int natural = -1;
            gtk_widget_get_preferred_width(m_surface, nullptr, &natural);
            gtk_widget_set_size_request(m_surface, natural, defaultHeight);
        }
    }
    allocate();
    measure();

    if (!m_clientSide)
        m_damage =
            g_signal_connect(m_surface, "damage-event",
                             G_CALLBACK(+[](GtkWidget *, GdkEvent *, gpointer self) -> gboolean {
                                 auto *drawing = static_cast<GtkDrawing *>(self);
                                 if (drawing->m_changed)
                                     drawing->m_changed();
                                 return FALSE;
                             }),
                             this);
}

GtkDrawing::~GtkDrawing()
{
    if (m_damage)
        g_signal_handler_disconnect(m_surface, m_damage);
    if (!m_clientSide)
        gtk_widget_destroy(m_surface);
    g_object_unref(m_surface);
    gtk_widget_destroy(m_dialog);
    g_object_unref(m_dialog);
}

QRect GtkDrawing::rectOf(GtkWidget *widget) const
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, m_surface, 0, 0, &x, &y);
    return QRect(x, y, allocation.width, allocation.height);
}

// Lays the dialog out at the size GTK asks for it.
void GtkDrawing::allocate()
{
    if (m_clientSide) {
        GtkRequisition natural;
        gtk_widget_get_preferred_size(m_surface, nullptr, &natural);
        GtkAllocation allocation{0, 0, natural.width, natural.height};
        gtk_widget_size_allocate(m_surface, &allocation);
    } else {
        gtk_container_check_resize(GTK_CONTAINER(m_surface));
    }
}

// Where GTK put the dialog's parts, and the text's font and colour.

void GtkDrawing::measure()
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(m_surface, &allocation);
    m_layout.size = QSize(allocation.width, allocation.height);
    m_layout.buttons.clear();
    for (GtkWidget *button : m_buttons)
        m_layout.buttons.push_back(rectOf(button));
    if (m_label) {
        m_layout.text = rectOf(m_label);
        PangoLayout *text = gtk_label_get_layout(GTK_LABEL(m_label));
        const PangoFontDescription *font =
            pango_context_get_font_description(pango_layout_get_context(text));
        m_layout.fontFamily = QString::fromUtf8(pango_font_description_get_family(font));
        const double size = pango_font_description_get_size(font) / double(PANGO_SCALE);
        m_layout.fontPixels =
            pango_font_description_get_size_is_absolute(font)
                ? size
                : size * gdk_screen_get_resolution(gdk_screen_get_default()) / 72.0;
        m_layout.fontWeight = int(pango_font_description_get_weight(font));
        GdkRGBA colour;
        gtk_style_context_get_color(gtk_widget_get_style_context(m_label),
                                    gtk_widget_get_state_flags(m_label), &colour);
        m_layout.textColour = QColor::fromRgbF(float(colour.red), float(colour.green),
                                               float(colour.blue), float(colour.alpha));
    }
    m_layout.icon = QRect();
    for (GtkWidget *image : widgetsOf(gtk_bin_get_child(GTK_BIN(m_surface)), GTK_TYPE_IMAGE))
        if (gtk_image_get_storage_type(GTK_IMAGE(image)) != GTK_IMAGE_EMPTY &&
            gtk_widget_get_mapped(image)) {
            m_layout.icon = rectOf(image);
            break;
        }
}

void GtkDrawing::apply(const gtk3::State &state)
{
    GtkWindow *window = GTK_WINDOW(m_surface);
    const int focused = state.active ? state.focused : -1;
    if (focused != m_focused) {
        // The focused button has the focus as GTK counts it only while its window has the
        // keyboard's; the window itself is never told, since it is never on the screen.
        const auto tell = [this](int index, bool in) {
            if (index < 0 || index >= int(m_buttons.size()))
                return;
            GdkEvent *change = gdk_event_new(GDK_FOCUS_CHANGE);
            change->focus_change.window =
                GDK_WINDOW(g_object_ref(gtk_widget_get_window(m_surface)));
            change->focus_change.in = in ? TRUE : FALSE;
            gtk_widget_send_focus_change(m_buttons.at(std::size_t(index)), change);
            gdk_event_free(change);
        };
        tell(m_focused, false);
        gtk_window_set_focus(window, focused >= 0 && focused < int(m_buttons.size())
                                         ? m_buttons.at(std::size_t(focused))
                                         : nullptr);
        tell(focused, true);
        m_focused = focused;
    }
    if (state.active)
        gtk_widget_unset_state_flags(m_surface, GTK_STATE_FLAG_BACKDROP);
    else
        gtk_widget_set_state_flags(m_surface, GTK_STATE_FLAG_BACKDROP, FALSE);
    gtk_window_set_focus_visible(window, state.focusVisible);
    gtk_window_set_mnemonics_visible(window, state.mnemonicsVisible);
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        GtkWidget *button = m_buttons.at(std::size_t(i));
        const auto set = [button](GtkStateFlags flag, bool on) {
            if (on)
                gtk_widget_set_state_flags(button, flag, FALSE);
            else
                gtk_widget_unset_state_flags(button, flag);
        };
        set(GTK_STATE_FLAG_PRELIGHT, state.hovered == i || state.pressed == i);
        set(GTK_STATE_FLAG_ACTIVE, state.pressed == i);
    }
}

QImage GtkDrawing::draw(const gtk3::State &state, double scale)
{
    apply(state);
    // A change of state may have the theme ask for another size; the dialog keeps its own.
    allocate();
    const QSize size(int(std::ceil(m_layout.size.width() * scale)),
                     int(std::ceil(m_layout.size.height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Drawn on a surface of the screen's, as GTK draws a window: its text then takes the font
    // options the screen gives (the desktop's hinting and its glyphs' positions, from the X
    // resources its settings daemon sets), which an image in memory does not.
    cairo_surface_t *screen =
        gdk_window_create_similar_surface(gdk_screen_get_root_window(gdk_screen_get_default()),
                                          CAIRO_CONTENT_COLOR_ALPHA, size.width(), size.height());
    cairo_surface_set_device_scale(screen, scale, scale);
    cairo_t *cr = cairo_create(screen);
    gtk_widget_draw(m_surface, cr);
    cairo_destroy(cr);
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                            image.height(), int(image.bytesPerLine()));
    cr = cairo_create(surface);
    cairo_set_source_surface(cr, screen, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(screen);
    image.setDevicePixelRatio(scale);
    return image;
}

bool start(const char *display)
{
    static const bool started = [display] {
        // On the X server Qt draws on, whatever else the session offers.
        gdk_set_allowed_backends("x11");
        if (display && *display)
            g_setenv("DISPLAY", display, TRUE);
        // GTK tells screen readers nothing: its dialogs are never shown, and the Qt dialog GTK
        // draws for says what the message is. GTK's bridge to them stays unloaded.
        const bool bridge = g_getenv("NO_AT_BRIDGE") == nullptr;
        g_setenv("NO_AT_BRIDGE", "1", TRUE);
        const bool opened = gtk_init_check(nullptr, nullptr) != FALSE;
        if (bridge)
            g_unsetenv("NO_AT_BRIDGE");
        return opened;
    }();
    return started;
}

bool dialogsDrawTheirFrame()
{
    gboolean header = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-dialogs-use-header", &header, nullptr);
    return header != FALSE;
}

std::unique_ptr<gtk3::Drawing> make(const gtk3::Message &message)
{
    return std::make_unique<GtkDrawing>(message);
}

const gtk3::Module kModule{gtk3::kModuleVersion, start, dialogsDrawTheirFrame, make};

} // namespace

extern "C" Q_DECL_EXPORT const gtk3::Module *plorvik_gtk3_module()
{
    return &kModule;
}
