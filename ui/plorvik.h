// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class Tplorvik;
}
namespace composer {
class Composer;
}
namespace platform {
class Windows;
}

// The main window: the type selector, the caption field, the message text, three button
// columns and the Create, Help and Exit commands, which it hands to the composer. Its layout
// lives in plorvik.ui.
class Tplorvik final : public QWidget
{
    Q_OBJECT

public:
    Tplorvik(composer::Composer &commands, platform::Windows &windows, QWidget *parent = nullptr);
    ~Tplorvik() override;

private:
    void Button2Click();
    void RadioButton5Click();
    void RadioButton4Click();
    void RadioButton3Click();
    void RadioButton2Click();
    void RadioButton1Click();
    void Button1Click();
    void FormCreate();
    void Button3Click();

    std::unique_ptr<Ui::Tplorvik> ui;
    composer::Composer &m_commands;
    platform::Windows &m_windows;
};

// The one main window of the program.
extern Tplorvik *plorvik;
