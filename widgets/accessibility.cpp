// SPDX-License-Identifier: MIT
#include "widgets/accessibility.h"

#include "core/dialogrules.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace widgets {

namespace {
const char kRoleProperty[] = "plorvikAccessibleRole";
const char kStaticTextProperty[] = "plorvikAccessibleStaticText";
// Set on a member that stands beside its group box: the group it belongs to.
const char kGroupProperty[] = "plorvikAccessibleGroup";

QObject *groupBeside(const QObject *member)
{
    return member ? member->property(kGroupProperty).value<QObject *>() : nullptr;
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
            return dialogrules::withoutMarkers(radio()->text());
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
            return dialogrules::withoutMarkers(static_cast<QGroupBox *>(widget())->title());
        return AccessibleWidget::text(t);
    }
};

// A read-only text view as a label: its name is the whole text, which screen readers read out of
// a dialog's labels, and its text interface gives the text with its font, as Qt's own interface
// for the view does, without a caret or a selection to move.
class AccessibleStaticText final : public AccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessibleStaticText(QPlainTextEdit *view)
        : AccessibleWidget(view, QAccessible::StaticText)
    {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return AccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? content() : AccessibleWidget::text(type);
    }

    QString text(int start, int end) const override { return content().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(content().size()); }
    // One run of one font: the view's.
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        const QFont font = widget()->font();
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;")
            .arg(font.families().value(0, font.family()))
            .arg(font.pointSizeF());
    }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString content() const { return static_cast<QPlainTextEdit *>(widget())->toPlainText(); }
};

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *view = qobject_cast<QPlainTextEdit *>(widget);
        view && view->property(kStaticTextProperty).toBool())
        return new AccessibleStaticText(view);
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

void setAccessibleStaticText(QPlainTextEdit *view)
{
    installAccessibleInterfaces();
    view->setProperty(kStaticTextProperty, true);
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

} // namespace widgets
