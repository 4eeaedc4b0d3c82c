// SPDX-License-Identifier: MIT
#include "widgets/messageparts.h"

#include "widgets/accessibility.h"
#include "widgets/textfit.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>

#include <algorithm>

namespace widgets {

QPlainTextEdit *makeMessageText(QWidget *dialog, const QString &text, const QFont &font)
{
    auto *view = new QPlainTextEdit(dialog);
    view->setObjectName(QStringLiteral("text"));
    // Read as the text of a message box is, as a label: Orca 51 gives a dialog's description
    // only when the focus moves to the dialog from elsewhere in it, and otherwise the labels
    // in it that name nothing (of three words or more); Orca 43 takes such labels before the
    // description, Orca 48 the description before them. Set before anything would have the
    // accessibility framework make the view's usual interface, which it keeps.
    setAccessibleStaticText(view);
    view->setFont(font);
    // A message box's text is a label's, in the window text's colour where a theme gives a text
    // view's text another.
    QPalette palette = view->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::WindowText));
    view->setPalette(palette);
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setFocusPolicy(Qt::NoFocus);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
    view->setBackgroundVisible(false);
    view->document()->setDocumentMargin(0);
    view->setPlainText(text);
    return view;
}

void fitMessageText(QPlainTextEdit *view, QSize room)
{
    room = room.expandedTo(QSize(1, 1));
    if (const auto fitted = fitText(view->toPlainText(), view->font(), room)) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(*fitted);
    } else {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        view->setFixedSize(room.width() + kTextSlack + scrollBar, room.height());
    }
}

QLabel *makeMessageIcon(QWidget *dialog, const QIcon &icon, int extent, const QColor &symbolic)
{
    auto *label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("icon"));
    QPixmap pixmap = icon.pixmap(QSize(extent, extent), dialog->devicePixelRatio());
    // A symbolic icon's shape is kept, its colour replaced.
    if (icon.name().endsWith(QLatin1String("-symbolic"))) {
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), symbolic);
    }
    label->setPixmap(pixmap);
    label->setFixedSize(extent, extent);
    return label;
}

GtkKeyCue gtkKeyCue(const QKeyEvent &key, bool pressed)
{
    GtkKeyCue cue;
    switch (key.key()) {
    case Qt::Key_Alt:
        cue.altChanged = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        cue.focusMoved = pressed;
        break;
    default:
        break;
    }
    return cue;
}

} // namespace widgets
