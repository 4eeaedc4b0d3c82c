// SPDX-License-Identifier: MIT
#include "widgets/radiogroups.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace widgets {

namespace {
// The radio buttons that share a check with this one: its button group, or else its siblings.
QList<QAbstractButton *> groupOf(QRadioButton *radio)
{
    if (radio->group())
        return radio->group()->buttons();
    // Without a button group, Qt makes auto-exclusive radios under one parent exclude each other,
    // so the same two conditions pick them here.
    QList<QAbstractButton *> group;
    const auto siblings =
        radio->parentWidget()->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QRadioButton *sibling : siblings)
        if (sibling->autoExclusive() && !sibling->group())
            group << sibling;
    return group;
}

// The arrow keys move the check to the next or previous member of the group, wrapping around at
// either end, and never leave the group.
class ArrowKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *radio = qobject_cast<QRadioButton *>(watched);
        if (!radio || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrows on the numeric keypad carry KeypadModifier and still count; with Shift, Ctrl or
        // Alt the key passes through.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            return false;
        }
        QList<QAbstractButton *> group = inLayoutOrder(groupOf(radio));
        // The radio itself stays whatever its state, so that its index can be found.
        group.removeIf([radio](QAbstractButton *member) {
            return member != radio && (!member->isEnabled() || member->isHidden());
        });
        const auto here = group.indexOf(radio);
        // Swallowed even with nowhere to go, or the button's own arrow handling would run.
        if (here < 0 || group.size() < 2)
            return true;
        // Adding the size keeps the sum from going negative: of three, up from 0 gives (0 - 1 + 3)
        // % 3 = 2, down from 2 gives 6 % 3 = 0.
        QAbstractButton *next = group.at((here + step + group.size()) % group.size());
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The click checks the button, and its toggled signal then moves the tab stop.
        next->click();
        return true;
    }
};

void updateTabStops(QRadioButton *radio)
{
    for (QAbstractButton *member : groupOf(radio))
        member->setFocusPolicy(member->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
} // namespace

QList<QAbstractButton *> inLayoutOrder(QList<QAbstractButton *> members)
{
    // Left edge first, then top: (10, 40) comes before (120, 10).
    std::sort(members.begin(), members.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
    return members;
}

void makeCheckedRadiosTabStops(QWidget *form)
{
    auto *arrows = new ArrowKeys(form);
    for (QRadioButton *radio : form->findChildren<QRadioButton *>()) {
        radio->installEventFilter(arrows);
        // Only the newly checked radio acts: Qt has unchecked the old one by then, and the update
        // covers the whole group.
        QObject::connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
            if (checked)
                updateTabStops(radio);
        });
        // Radios checked before the connection send no signal; a group with none checked keeps its
        // focus policies until one is.
        if (radio->isChecked())
            updateTabStops(radio);
    }
}

} // namespace widgets
