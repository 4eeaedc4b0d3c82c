// SPDX-License-Identifier: MIT
#include "widgets/gtkmessage.h"

#include "widgets/gtk3/drawing.h"
#include "widgets/look.h"
#include "widgets/textfit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

namespace widgets {

namespace {

// Loaded once, and kept for as long as plorvik runs: GTK cannot be unloaded.
const gtk3::Module *gtkModule()
{
    static const gtk3::Module *const module = []() -> const gtk3::Module * {
        const QString path = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/" PLORVIK_MODULE_PATH "/plorvik-gtk3.so");
        QLibrary library(path);
        const auto entry =
            reinterpret_cast<const gtk3::Module *(*)()>(library.resolve("plorvik_gtk3_module"));
        if (!entry) {
            qWarning("plorvik: messages take the desktop's Qt style: %s",
                     qUtf8Printable(library.errorString()));
            return nullptr;
        }
        const gtk3::Module *found = entry();
        if (found->version != gtk3::kModuleVersion) {
            qWarning("plorvik: messages take the desktop's Qt style: %s is of another build",
                     qUtf8Printable(path));
            return nullptr;
        }
        if (!found->start(qgetenv("DISPLAY").constData())) {
            qWarning("plorvik: messages take the desktop's Qt style: GTK 3 cannot open the "
                     "display");
            return nullptr;
        }
        return found;
    }();
    return module;
}

// Draws the dialog as GTK draws it, each button in the state of the Qt button that stands for it;
// the Qt widgets in it (the buttons, the icon, the text GTK draws) only take input and tell
// screen readers what they are, and draw nothing themselves.
class GtkPainting final : public QObject
{
public:
    GtkPainting(QDialog &dialog, std::unique_ptr<gtk3::Drawing> drawing, bool drawnWhole)
        : QObject(&dialog), m_dialog(dialog), m_drawing(std::move(drawing)),
          m_drawnWhole(drawnWhole)
    {
        dialog.installEventFilter(this);
        QPointer<QDialog> guard(&dialog);
        m_drawing->onChanged([guard] {
            if (guard)
                guard->update();
        });
    }

    void watch(QPushButton *button)
    {
        m_buttons.push_back(button);
        button->installEventFilter(this);
    }

    void silence(QWidget *widget) { widget->installEventFilter(this); }

    QImage draw() { return m_drawing->draw(state(), m_dialog.devicePixelRatioF()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &m_dialog) {
            if (type == QEvent::Paint) {
                QPainter painter(&m_dialog);
                painter.drawImage(QPoint(0, 0), draw());
                return true;
            }
            if (type == QEvent::ActivationChange) {
                if (!m_dialog.isActiveWindow())
                    m_accessKeysShown = false;
                m_dialog.update();
            }
            return false;
        }
        if (type == QEvent::Paint)
            return true;
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            followKeys(*static_cast<QKeyEvent *>(event), type == QEvent::KeyPress);
            changed();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            changed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A dialog GTK draws whole tells of no drawing of its own: the transitions of its theme's
    // (a button fading to its hovered colour) end within this time, and it is drawn again then.
    static constexpr int kTransitionMs = 300;

    void changed()
    {
        m_dialog.update();
        if (m_drawnWhole)
            QTimer::singleShot(kTransitionMs, &m_dialog, [this] { m_dialog.update(); });
    }

    void followKeys(const QKeyEvent &key, bool pressed)
    {
        const GtkKeyCue cue = gtkKeyCue(key, pressed);
        if (cue.altChanged)
            m_accessKeysShown = pressed;
        m_focusShown = m_focusShown || cue.focusMoved;
    }

    gtk3::State state() const
    {
        gtk3::State state;
        for (int i = 0; i < int(m_buttons.size()); ++i) {
            const QPushButton *button = m_buttons.at(std::size_t(i));
            if (button->underMouse())
                state.hovered = i;
            if (button->isDown())
                state.pressed = i;
            if (button->hasFocus())
                state.focused = i;
        }
        state.active = m_dialog.isActiveWindow();
        state.focusVisible = m_focusShown;
        state.mnemonicsVisible = m_accessKeysShown;
        return state;
    }

    QDialog &m_dialog;
    std::unique_ptr<gtk3::Drawing> m_drawing;
    bool m_drawnWhole;
    std::vector<QPushButton *> m_buttons;
    bool m_focusShown = false;
    bool m_accessKeysShown = false;
};

// The title bar's icon, made once for each picture: every new QIcon would leave the pixmaps the
// window system asks of it in Qt's process-wide pixmap cache, some 9 KiB a message, until the
// cache is full. A few are kept: the kinds' icons in the icon themes the user has had.
QIcon windowIcon(const std::vector<QImage> &sizes)
{
    static std::deque<std::pair<std::vector<QImage>, QIcon>> made;
    for (const auto &[pictures, icon] : made)
        if (pictures == sizes)
            return icon;
    QIcon icon;
    for (const QImage &size : sizes)
        icon.addPixmap(QPixmap::fromImage(size));
    made.emplace_front(sizes, icon);
    if (made.size() > 16)
        made.pop_back();
    return icon;
}

// A text this long may not fit the screen: GTK is first asked for its font alone, so that a text
// of megabytes is never laid out whole.
bool mayBeTooLong(const QString &text)
{
    return text.size() > 4000 || text.count(QLatin1Char('\n')) > 60;
}

// The font GTK gives the text.
QFont textFont(const gtk3::Layout &layout)
{
    return weighted(fontOfPixels(layout.fontFamily, layout.fontPixels), layout.fontWeight);
}

} // namespace

bool gtkCanDraw()
{
    return gtkModule() != nullptr;
}

bool gtkDialogsDrawTheirFrame()
{
    return gtkModule()->dialogsDrawTheirFrame();
}

MessageFace layOutGtk(QDialog &dialog, const dialogrules::TShownMessage &message,
                      const GtkLook &look, QSize room)
{
    gtk3::Message request;
    request.caption = message.caption;
    request.text = message.text;
    // Only Xfce's own messages show the kind's icon; GTK's own message dialog shows none.
    if (look.xfce && message.icon)
        request.iconName = dialogrules::iconName(*message.icon);
    for (const dialogrules::TShownButton &shown : message.buttons) {
        if (shown.kind == message.defaultButton)
            request.defaultButton = int(request.buttons.size());
        request.buttons << dialogrules::underscoreMarkers(shown.label);
    }
    request.wrapWidth = room.width();
    request.xfce = look.xfce;

    const gtk3::Module &module = *gtkModule();
    std::unique_ptr<gtk3::Drawing> drawing;
    if (mayBeTooLong(message.text)) {
        gtk3::Message probe = request;
        probe.text.clear();
        const auto empty = module.make(probe);
        const gtk3::Layout &around = empty->layout();
        const QFont font = textFont(around);
        const int besides = around.size.height() - around.text.height();
        const QSize textRoom(room.width(), std::max(1, room.height() - besides));
        if (!fitText(message.text, font, textRoom)) {
            request.textRoom = textRoom;
            drawing = module.make(request);
        }
    }
    if (!drawing)
        drawing = module.make(request);
    const gtk3::Layout layout = drawing->layout();

    auto *painting = new GtkPainting(dialog, std::move(drawing), look.ownFrame);
    dialog.setFixedSize(layout.size);
    // The window manager shows the icon GTK gives the desktop's own message (Xfce's: the
    // kind's), or, where GTK gives none, its own, as for the desktop's.
    if (!layout.windowIcons.empty())
        dialog.setWindowIcon(windowIcon(layout.windowIcons));

    MessageFace face;
    face.text = makeMessageText(&dialog, message.text, textFont(layout));
    QPalette palette = face.text->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, layout.textColour);
    face.text->setPalette(palette);
    face.text->setGeometry(layout.text);
    if (request.textRoom.isEmpty()) {
        face.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        painting->silence(face.text->viewport());
    } else {
        face.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    for (std::size_t i = 0; i < message.buttons.size(); ++i) {
        const dialogrules::TShownButton &shown = message.buttons.at(i);
        auto *button = new QPushButton(shown.label, &dialog);
        button->setGeometry(layout.buttons.at(i));
        painting->watch(button);
        face.buttons.at(shown.kind) = button;
    }

    if (!layout.icon.isEmpty()) {
        auto *icon = new QLabel(&dialog);
        icon->setObjectName(QStringLiteral("icon"));
        const QImage whole = painting->draw();
        const qreal scale = whole.devicePixelRatio();
        QImage part = whole.copy(
            QRectF(QPointF(layout.icon.topLeft()) * scale, QSizeF(layout.icon.size()) * scale)
                .toRect());
        part.setDevicePixelRatio(scale);
        icon->setPixmap(QPixmap::fromImage(part));
        icon->setGeometry(layout.icon);
        painting->silence(icon);
    }
    return face;
}

} // namespace widgets
