// SPDX-License-Identifier: MIT
#include "ui/plorvik.h"
#include "ui_plorvik.h"

#include "composer/composer.h"
#include "core/tables.h"
#include "platform/windows.h"
#include "widgets/accessibility.h"
#include "widgets/radiogroups.h"

#include <QRadioButton>

#include <span>

Tplorvik *plorvik = nullptr;

namespace {
// Calls a handler each time the radio button becomes checked.
// The kind the checked radio button of a group stands for, given the group's radios and kinds in
// the same order; each group always has one checked.
template <typename Kind, std::size_t N>
Kind checkedKind(std::span<QAbstractButton *const, N> radios, const std::array<Kind, N> &kinds)
{
    for (std::size_t row = 0; row < N; ++row)
        if (radios[row]->isChecked())
            return kinds[row];
    return kinds.front();
}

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
    ui->setupUi(this);
    widgets::makeCheckedRadiosTabStops(this);
    // Column "Button 1" stands on the window itself, its frame only drawn behind it.
    widgets::setAccessibleGroup(ui->RadioGroup1, ui->Column1Group->buttons());
    m_windows.keepOnTop(this);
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
    const std::array<QAbstractButton *, 11> column1 = {
        ui->RadioButton7,  ui->RadioButton8,  ui->RadioButton9,  ui->RadioButton10,
        ui->RadioButton11, ui->RadioButton12, ui->RadioButton13, ui->RadioButton14,
        ui->RadioButton15, ui->RadioButton16, ui->RadioButton39,
    };
    const std::array<QAbstractButton *, 11> column2 = {
        ui->RadioButton18, ui->RadioButton19, ui->RadioButton20, ui->RadioButton21,
        ui->RadioButton22, ui->RadioButton23, ui->RadioButton24, ui->RadioButton25,
        ui->RadioButton26, ui->RadioButton27, ui->RadioButton40,
    };
    const std::array<QAbstractButton *, 11> column3 = {
        ui->RadioButton29, ui->RadioButton30, ui->RadioButton31, ui->RadioButton32,
        ui->RadioButton33, ui->RadioButton34, ui->RadioButton35, ui->RadioButton36,
        ui->RadioButton37, ui->RadioButton38, ui->RadioButton41,
    };
    const std::array<QAbstractButton *, 5> types = {
        ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4, ui->RadioButton5,
    };

    Message message;
    message.buttons = TButtonSet{checkedKind<TButtonKind, 11>(column1, tables::kRowButtons),
                                 checkedKind<TButtonKind, 11>(column2, tables::kRowButtons),
                                 checkedKind<TButtonKind, 11>(column3, tables::kRowButtons)};
    message.kind = checkedKind<TMessageKind, 5>(types, tables::kTypeKinds);
    message.text = ui->Memo1->toPlainText();
    message.caption = ui->Edit1->text();
    m_commands.create(message);
}

void Tplorvik::Button3Click()
{
    m_commands.showUsageHint();
}
