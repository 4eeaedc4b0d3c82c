// SPDX-License-Identifier: MIT
#include "widgets/gnomealert.h"

#include "platform/desktop.h"
#include "widgets/look.h"
#include "widgets/styledmessage.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace widgets {

namespace {

// A line of the given width along a rounded box, its middle this far inside the box's edge, the
// corners' radius following it in.
void strokeInside(QPainter &painter, const QRectF &box, qreal radius, qreal inset, qreal width,
                  const QColor &colour)
{
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset,
                            radius - inset);
}

// A response button of libadwaita's alert dialog: a flat, rounded face and the caption in bold;
// the focus ring only once the keyboard has moved the focus, and the access key underlined only
// while Alt is held, as GTK shows them.
class AlertButton final : public QPushButton
{
public:
    AlertButton(const QString &text, const gnome::Look &look, QWidget *parent)
        : QPushButton(text, parent), m_look(look)
    {
        setFont(weighted(font(), QFont::Bold));
        setAttribute(Qt::WA_Hover);
        setFixedHeight(look.alert.buttonHeight);
    }

    bool focusShown = false;
    bool accessKeysShown = false;

    // As wide as its caption, shown without the access key's mark, asks.
    int naturalWidth(const QString &plainCaption) const
    {
        return fontMetrics().horizontalAdvance(plainCaption) + 2 * m_look.alert.buttonPadding;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const gnome::Colours &colours = m_look.colours;
        const gnome::AlertShape &shape = m_look.alert;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The text's colour over the background: a tenth at rest, more under the pointer and
        // pressed.
        QColor face = colourOf(colours.button);
        if (isDown())
            face = colourOf(gnome::blend(colours.text, 0.3, colours.window));
        else if (underMouse())
            face = colourOf(gnome::blend(colours.text, 0.15, colours.window));
        const QRectF box = rect();
        const auto radius = static_cast<qreal>(shape.buttonRadius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(face);
        painter.drawRoundedRect(box, radius, radius);
        // High contrast outlines the button with a line of a pixel, just inside its face.
        if (colours.buttonOutline)
            strokeInside(painter, box, radius, 0.5, 1, colourOf(*colours.buttonOutline));
        if (focusShown && hasFocus()) {
            // One ring as wide as the focus ring, or its outer and inner pixels in two shades.
            const bool shaded = colours.focusInner != colours.focus;
            const int rings = shaded ? shape.focusWidth : 1;
            const qreal width = static_cast<qreal>(shape.focusWidth) / rings;
            for (int ring = 0; ring < rings; ++ring) {
                strokeInside(painter, box, radius, width * (ring + 0.5), width,
                             colourOf(ring == 0 ? colours.focus : colours.focusInner));
            }
        }
        painter.setPen(colourOf(colours.text));
        painter.drawText(rect(),
                         Qt::AlignCenter |
                             (accessKeysShown ? Qt::TextShowMnemonic : Qt::TextHideMnemonic),
                         text());
    }

private:
    gnome::Look m_look;
};

// The alert's own drawing over its dialog: the background and edge, the heading, and the buttons'
// focus ring and access keys as the keyboard shows them. Lives as long as the dialog.
class AlertDrawing final : public QObject
{
public:
    AlertDrawing(QDialog &dialog, const gnome::Look &look, bool roundCorners)
        : QObject(&dialog), m_dialog(dialog), m_look(look), m_roundCorners(roundCorners)
    {
        dialog.installEventFilter(this);
    }

    // The alert's own edge: GTK's frame where no compositor runs, else none.
    int edge() const { return m_roundCorners ? 0 : m_look.alert.edge + 1; }

    void setHeading(const QString &caption, const QFont &font, int height)
    {
        m_heading = caption;
        m_headingFont = font;
        m_headingHeight = height;
    }

    void watch(AlertButton *button)
    {
        m_buttons.push_back(button);
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog) {
            if (event->type() == QEvent::Paint) {
                paint();
                return true;
            }
            if (event->type() == QEvent::ActivationChange && !m_dialog.isActiveWindow())
                showAccessKeys(false);
            return false;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            followKeys(*static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress);
        return false;
    }

private:
    void followKeys(const QKeyEvent &key, bool pressed)
    {
        const GtkKeyCue cue = gtkKeyCue(key, pressed);
        if (cue.altChanged)
            showAccessKeys(pressed);
        if (cue.focusMoved)
            for (AlertButton *button : m_buttons)
                if (!button->focusShown) {
                    button->focusShown = true;
                    button->update();
                }
    }

    void showAccessKeys(bool shown)
    {
        for (AlertButton *button : m_buttons)
            if (button->accessKeysShown != shown) {
                button->accessKeysShown = shown;
                button->update();
            }
    }

    void paint()
    {
        const gnome::Colours &colours = m_look.colours;
        QPainter painter(&m_dialog);
        const QRect whole = m_dialog.rect();
        if (m_roundCorners) {
            // What lies outside the round corners is left transparent.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(whole, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colourOf(colours.window));
            const auto radius = static_cast<qreal>(m_look.alert.windowRadius);
            painter.drawRoundedRect(QRectF(whole), radius, radius);
            if (colours.windowOutline)
                strokeInside(painter, QRectF(whole), radius, 0.5, 1,
                             colourOf(*colours.windowOutline));
        } else {
            // GTK's edge where no compositor runs: a line, a gap, and the dialog's border.
            const int gap = m_look.alert.edge - 1;
            painter.fillRect(whole, colourOf(colours.edge));
            painter.fillRect(whole.adjusted(1, 1, -1, -1), colourOf(colours.gap));
            const QRect bordered = whole.adjusted(1 + gap, 1 + gap, -1 - gap, -1 - gap);
            painter.fillRect(bordered, colourOf(colours.border));
            painter.fillRect(bordered.adjusted(1, 1, -1, -1), colourOf(colours.window));
        }
        if (m_headingHeight > 0) {
            const gnome::AlertShape &shape = m_look.alert;
            painter.setFont(m_headingFont);
            painter.setPen(colourOf(colours.text));
            painter.drawText(QRect(edge() + shape.sideMargin, edge() + shape.headingTop,
                                   m_dialog.width() - 2 * (edge() + shape.sideMargin),
                                   m_headingHeight),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_heading);
        }
    }

    QDialog &m_dialog;
    gnome::Look m_look;
    bool m_roundCorners;
    QString m_heading;
    QFont m_headingFont;
    int m_headingHeight = 0;
    std::vector<AlertButton *> m_buttons;
};

// GTK's own full-colour icon of this name, as the installed GTK holds it among its resources: a
// picture of 16 pixels, which GTK draws as large as the dialog's icon, smoothly. Read once.
std::optional<QPixmap> gtkOwnIcon(const QString &library, const QString &name)
{
    static std::map<std::pair<QString, QString>, std::optional<QPixmap>> known;
    const auto [found, added] = known.try_emplace(std::pair(library, name));
    if (!added)
        return found->second;
    QPixmap pixmap;
    if (const auto png = platform::gtkOwnIcon(library, name);
        png && pixmap.loadFromData(*png, "PNG"))
        found->second = pixmap;
    return found->second;
}

// The icon GTK takes from the look's icon theme, which is the application's, or from its own
// (where a GTK that reads no SVG passes Adwaita's symbolic ones by); the style's where neither has
// it.
QIcon alertIcon(dialogrules::TIcon icon, const gnome::Look &look, const QWidget &dialog)
{
    const auto found = gnome::findIcon(look.iconTheme, dialogrules::iconName(icon),
                                       QIcon::themeSearchPaths(), look.gtkIcons);
    if (found && !found->builtIn)
        return QIcon::fromTheme(found->name);
    if (found && !found->name.endsWith(QLatin1String("-symbolic"))) {
        if (const auto own = gtkOwnIcon(look.gtkIcons.library, found->name)) {
            const int extent =
                static_cast<int>(std::lround(look.iconPixels * dialog.devicePixelRatioF()));
            return QIcon(
                own->scaled(extent, extent, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        return fullColourMessageIcon(icon, dialog);
    }
    return styledMessageIcon(icon, dialog);
}

} // namespace

MessageFace layOutAlert(QDialog &dialog, const dialogrules::TShownMessage &message,
                        const gnome::Look &look, bool roundCorners, QSize room)
{
    const gnome::AlertShape &shape = look.alert;
    dialog.setPalette(gnomePalette(look.colours));
    const QFont font = look.fontFamily.isEmpty() ? QApplication::font()
                                                 : fontOfPixels(look.fontFamily, look.fontPixels);
    dialog.setFont(font);
    auto *drawing = new AlertDrawing(dialog, look, roundCorners);
    const int edge = drawing->edge();
    MessageFace face;

    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(0);
    layout->setContentsMargins(edge, edge, edge, edge + shape.bottomMargin);
    // The heading is painted by the dialog, in the room kept for it here: the dialog's name
    // already says the caption to assistive technology, which a label would say again.
    QSpacerItem *headingRoom = nullptr;
    if (message.caption.isEmpty()) {
        layout->addSpacing(shape.bodyTop);
    } else {
        layout->addSpacing(shape.headingTop);
        headingRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->addSpacerItem(headingRoom);
        layout->addSpacing(shape.headingSpacing);
    }

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(shape.bodyMargin, 0, shape.bodyMargin, 0);
    int iconRoom = 0;
    if (message.icon) {
        body->addWidget(makeMessageIcon(&dialog, alertIcon(*message.icon, look, dialog),
                                        look.iconPixels, colourOf(look.colours.text)),
                        0, Qt::AlignVCenter);
        body->addSpacing(shape.iconSpacing);
        iconRoom = look.iconPixels + shape.iconSpacing;
    }
    face.text = makeMessageText(&dialog, message.text, font);
    // zenity centres a warning's text in the room beside the icon, and sets the others' at its
    // left.
    if (message.kind == mkWarning)
        body->addStretch(1);
    body->addWidget(face.text, 0, Qt::AlignVCenter);
    body->addStretch(1);
    layout->addLayout(body);

    layout->addSpacing(shape.buttonsTop);
    auto *row = new QHBoxLayout;
    row->setSpacing(shape.buttonSpacing);
    row->setContentsMargins(shape.sideMargin, 0, shape.sideMargin, 0);
    std::vector<AlertButton *> buttons;
    int natural = 0;
    for (const dialogrules::TShownButton &shown : message.buttons) {
        auto *button = new AlertButton(shown.label, look, &dialog);
        drawing->watch(button);
        natural = std::max(natural, button->naturalWidth(shown.plainLabel));
        face.buttons.at(shown.kind) = button;
        buttons.push_back(button);
        row->addWidget(button);
    }
    layout->addLayout(row);

    // The heading wraps at the dialog's width: for the text's room, at the narrowest dialog,
    // where it takes the most lines; then at the width the dialog takes.
    const QFont headingFont = weighted(
        fontOfPixels(look.fontFamily.isEmpty() ? QApplication::font().family() : look.fontFamily,
                     look.headingPixels),
        look.headingWeight);
    const QFontMetrics headingMetrics(headingFont);
    const auto keepHeadingRoom = [&](int dialogWidth) {
        if (!headingRoom)
            return 0;
        const QRect lines = headingMetrics.boundingRect(
            QRect(0, 0, dialogWidth - 2 * shape.sideMargin, QWIDGETSIZE_MAX),
            Qt::AlignHCenter | Qt::TextWordWrap, message.caption);
        const int height = std::max(lines.height(), headingMetrics.height());
        headingRoom->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        return height;
    };
    keepHeadingRoom(shape.minWidth);
    layout->invalidate();
    fitMessageText(face.text,
                   QSize(room.width(), room.height() - (layout->sizeHint().height() -
                                                        face.text->sizeHint().height())));

    // The dialog's width inside its edge: the narrowest alert, or what the text or the buttons
    // need.
    const auto count = static_cast<int>(buttons.size());
    const int spacing = shape.buttonSpacing * std::max(count - 1, 0);
    const int width =
        std::max({shape.minWidth, 2 * shape.bodyMargin + iconRoom + face.text->width(),
                  2 * shape.sideMargin + count * natural + spacing});
    if (count > 0) {
        const int each = (width - 2 * shape.sideMargin - spacing) / count;
        for (AlertButton *button : buttons)
            button->setFixedWidth(each);
    }
    layout->addSpacerItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    drawing->setHeading(message.caption, headingFont, keepHeadingRoom(width));
    layout->invalidate();
    return face;
}

} // namespace widgets
