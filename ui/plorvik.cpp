// SPDX-License-Identifier: MIT
#include "ui/plorvik.h"
#include "ui_plorvik.h"

#include "composer/composer.h"
#include "core/tables.h"
#include "platform/windows.h"
#include "widgets/accessibility.h"
#include "widgets/look.h"
#include "widgets/radiogroups.h"

#include <QButtonGroup>
#include <QChildEvent>
#include <QRadioButton>

#include <array>

Tplorvik *plorvik = nullptr;

namespace {
// The kind the checked radio button of a group stands for: the group's rows, in the order they
// stand in, stand for the kinds in the same order. Each group always has one checked.
template <typename Kind, std::size_t N>
Kind checkedKind(const QButtonGroup *group, const std::array<Kind, N> &kinds)
{
    const QList<QAbstractButton *> rows = widgets::inLayoutOrder(group->buttons());
    Q_ASSERT(rows.size() == static_cast<qsizetype>(N));
    const qsizetype row = rows.indexOf(group->checkedButton());
    return row >= 0 && row < static_cast<qsizetype>(N) ? kinds.at(static_cast<std::size_t>(row))
                                                       : kinds.front();
}

// The layout gives the window its size before it builds the first control, and building the
// controls loads the fonts, the longest step before the window can be shown: the window manager
// is asked for the window's frame as soon as the first control comes, and answers meanwhile.
class AskFrameWhenBuilt final : public QObject
{
public:
    AskFrameWhenBuilt(QWidget *window, platform::Windows &windows)
        : QObject(window), m_window(window), m_windows(windows)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::ChildAdded &&
            static_cast<QChildEvent *>(event)->child()->isWidgetType()) {
            m_window->removeEventFilter(this);
            m_windows.askFrameAhead(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    platform::Windows &m_windows;
};

// Calls a handler each time the radio button becomes checked.
template <typename Handler> void onChecked(QRadioButton *radio, Tplorvik *window, Handler handler)
{
    QObject::connect(radio, &QRadioButton::toggled, window, [window, handler](bool checked) {
        if (checked)
            (window->*handler)();
    });
}
} // namespace

Tplorvik::Tplorvik(composer::Composer &commands, platform::Windows &windows, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::Tplorvik>()), m_commands(commands),
      m_windows(windows)
{
    // Before the layout gives the window its title: from Qt 6.8 on, the title's change makes Qt
    // build the window's accessible interface there and then, and keep it.
    widgets::setAccessibleRole(this, QAccessible::Window);
    m_windows.keepOnTop(this);
    new AskFrameWhenBuilt(this, m_windows);
    ui->setupUi(this);
    widgets::keepFixedMetrics(this);
    widgets::makeCheckedRadiosTabStops(this);
    // Column "Button 1" stands on the window itself, its frame only drawn behind it.
    widgets::setAccessibleGroup(ui->RadioGroup1, ui->Column1Group->buttons());
    connect(ui->Button1, &QPushButton::clicked, this, &Tplorvik::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &Tplorvik::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &Tplorvik::Button3Click);
    onChecked(ui->RadioButton1, this, &Tplorvik::RadioButton1Click);
    onChecked(ui->RadioButton2, this, &Tplorvik::RadioButton2Click);
    onChecked(ui->RadioButton3, this, &Tplorvik::RadioButton3Click);
    onChecked(ui->RadioButton4, this, &Tplorvik::RadioButton4Click);
    onChecked(ui->RadioButton5, this, &Tplorvik::RadioButton5Click);
    FormCreate();
}

Tplorvik::~Tplorvik() = default;

void Tplorvik::FormCreate()
{
    m_windows.keepOffTaskbar(this);
}

void Tplorvik::Button2Click()
{
    close();
}

void Tplorvik::RadioButton5Click()
{
    if (ui->RadioButton5->isChecked())
        ui->Edit1->setEnabled(true);
}

void Tplorvik::RadioButton4Click()
{
    ui->Edit1->setEnabled(false);
}

void Tplorvik::RadioButton3Click()
{
    ui->Edit1->setEnabled(false);
}

void Tplorvik::RadioButton2Click()
{
    ui->Edit1->setEnabled(false);
}

void Tplorvik::RadioButton1Click()
{
    ui->Edit1->setEnabled(false);
}

void Tplorvik::Button1Click()
{
    Message message;
    message.buttons = TButtonSet{checkedKind(ui->Column1Group, tables::kRowButtons),
                                 checkedKind(ui->Column2Group, tables::kRowButtons),
                                 checkedKind(ui->Column3Group, tables::kRowButtons)};
    message.kind = checkedKind(ui->TypeGroup, tables::kTypeKinds);
    message.text = ui->Memo1->toPlainText();
    message.caption = ui->Edit1->text();
    m_commands.create(message);
}

void Tplorvik::Button3Click()
{
    m_commands.showUsageHint();
}
