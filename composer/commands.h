// SPDX-License-Identifier: MIT
#pragma once

#include "tables.h"

#include <QString>

#include <span>

class QAbstractButton;
class QWidget;

namespace composer {

// One counterfeit message, as chosen on the main window.
struct Message
{
    TMessageKind kind = mkConfirmation;
    TButtonSet buttons;
    QString text;
    QString caption; // used for mkCustom only
};

// The kind of the checked radio button of the type selector or of one button column, each
// given in table order.
TMessageKind checkedType(std::span<QAbstractButton *const, kTypeKinds.size()> radios);
TButtonKind checkedButton(std::span<QAbstractButton *const, kRowButtons.size()> column);

// Shows the message as a modal dialog while the main window is off the screen, then brings
// the window back. A custom message first makes its caption the application title, which
// stays so afterwards. The button pressed in the dialog changes nothing.
void create(const Message &message, QWidget *mainWindow);

// The usage hint: how plorvik is meant to be used, captioned with the application title.
void showUsageHint();

// The text of the usage hint.
QString usageHint();

} // namespace composer
