// SPDX-License-Identifier: MIT
#include "widgets/controls.h"

#include "core/dialogrules.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>

namespace widgets {

namespace {
// The radio buttons that share a check with this one: its button group, or else its siblings.
QList<QAbstractButton *> groupOf(QRadioButton *radio)
{
    if (radio->group())
        return radio->group()->buttons();
    QList<QAbstractButton *> group;
    const auto siblings =
        radio->parentWidget()->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QRadioButton *sibling : siblings)
        if (sibling->autoExclusive() && !sibling->group())
            group << sibling;
    return group;
}

// Members in the order Tab would visit them were each a tab stop: column by column, top down.
QList<QAbstractButton *> inOrder(QList<QAbstractButton *> group)
{
    std::sort(group.begin(), group.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return std::pair(a->x(), a->y()) < std::pair(b->x(), b->y());
    });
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
        QList<QAbstractButton *> group = inOrder(groupOf(radio));
        group.removeIf([radio](QAbstractButton *member) {
            return member != radio && (!member->isEnabled() || member->isHidden());
        });
        const auto here = group.indexOf(radio);
        if (here < 0 || group.size() < 2)
            return true;
        QAbstractButton *next = group.at((here + step + group.size()) % group.size());
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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

void makeCheckedRadiosTabStops(QWidget *form)
{
    auto *arrows = new ArrowKeys(form);
    for (QRadioButton *radio : form->findChildren<QRadioButton *>()) {
        radio->installEventFilter(arrows);
        QObject::connect(radio, &QRadioButton::toggled, radio, [radio](bool checked) {
            if (checked)
                updateTabStops(radio);
        });
        if (radio->isChecked())
            updateTabStops(radio);
    }
}

namespace {
const char kRoleProperty[] = "plorvikAccessibleRole";
// Set on a member that stands beside its group box: the group it belongs to.
const char kGroupProperty[] = "plorvikAccessibleGroup";

QObject *groupBeside(const QObject *member)
{
    return member ? member->property(kGroupProperty).value<QObject *>() : nullptr;
}

// A caption as it is read out: without the marks of its access key.
QString withoutMnemonic(QString caption)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return caption.replace(mark, QStringLiteral("\\1"));
}

// A widget as assistive technology meets it: members that stand beside their group box are
// the group's children there, not their parent's.
class AccessibleWidget : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessibleInterface *parent() const override
    {
        if (QObject *group = groupBeside(widget()))
            return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }
    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface *child(int index) const override { return children().value(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return static_cast<int>(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *own = QAccessibleWidget::child(i);
            if (own && !groupBeside(own->object()))
                children << own;
        }
        if (const QWidget *parent = widget()->parentWidget())
            for (QObject *sibling : parent->children())
                if (groupBeside(sibling) == widget())
                    children << QAccessible::queryAccessibleInterface(sibling);
        return children;
    }
};

// A radio button as Qt presents one (its caption, its check, toggling it), except that it is not
// labelled by the group box it is in. Qt has the box label each of its children; a screen
// reader then says the group's name for the label on top of the name of the group it enters,
// and again on every arrow key within it.
class AccessibleRadio final : public AccessibleWidget
{
public:
    explicit AccessibleRadio(QRadioButton *radio)
        : AccessibleWidget(radio, QAccessible::RadioButton)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(radio()->text());
        return AccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleWidget::state();
        state.checkable = true;
        state.checked = radio()->isChecked();
        return state;
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = AccessibleWidget::relations(match);
        relations.removeIf([](const auto &relation) {
            return relation.second == QAccessible::Label && relation.first &&
                   qobject_cast<QGroupBox *>(relation.first->object());
        });
        return relations;
    }
    QStringList actionNames() const override
    {
        QStringList names = AccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if (action == toggleAction() && widget()->isEnabled())
            radio()->click();
        else
            AccessibleWidget::doAction(action);
    }

private:
    QRadioButton *radio() const { return static_cast<QRadioButton *>(widget()); }
};

// A group named by its title, which labels none of its members (see above).
class AccessibleGroupBox final : public AccessibleWidget
{
public:
    explicit AccessibleGroupBox(QGroupBox *box) : AccessibleWidget(box, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return withoutMnemonic(static_cast<QGroupBox *>(widget())->title());
        return AccessibleWidget::text(t);
    }
};

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (const QVariant role = widget->property(kRoleProperty); role.isValid())
        return new AccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    if (className == QLatin1String("QRadioButton"))
        return new AccessibleRadio(static_cast<QRadioButton *>(widget));
    if (auto *box = qobject_cast<QGroupBox *>(widget);
        box && className == QLatin1String("QGroupBox") && !box->isCheckable())
        return new AccessibleGroupBox(box);
    return nullptr;
}
} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    installAccessibleInterfaces();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

void setAccessibleGroup(QGroupBox *group, const QList<QAbstractButton *> &membersBeside)
{
    installAccessibleInterfaces();
    for (QAbstractButton *member : membersBeside)
        member->setProperty(kGroupProperty, QVariant::fromValue<QObject *>(group));
}

void announceActiveWindow(QWidget *window)
{
    if (!QAccessible::isActive() || !window->isActiveWindow())
        return;
    QAccessible::State active;
    active.active = true;
    QAccessibleStateChangeEvent activation(window, active);
    QAccessible::updateAccessibility(&activation);
    if (QWidget *focus = window->focusWidget()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

void keepWrappingResponsive(QPlainTextEdit *memo)
{
    const auto update = [memo] {
        bool longParagraph = false;
        for (QTextBlock block = memo->document()->begin(); block.isValid() && !longParagraph;
             block = block.next())
            longParagraph = block.length() > dialogrules::kMaxShownParagraph;
        const auto mode =
            longParagraph ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (memo->wordWrapMode() != mode)
            memo->setWordWrapMode(mode);
    };
    // contentsChange comes before the document is laid out again, so the new mode is in force
    // for the text that has just arrived.
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo, update);
    update();
}

} // namespace widgets
