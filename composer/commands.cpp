// SPDX-License-Identifier: MIT
#include "commands.h"

#include "application.h"
#include "messagedialog.h"
#include "window.h"

#include <QAbstractButton>

namespace composer {

namespace {
// The first checked button in row order wins, and null entries are skipped. With nothing checked
// the result is the table's first kind, so callers get a kind from the table either way. The
// shared N makes a row count that differs from the table's a compile error.
template <typename Kind, std::size_t N>
Kind checkedOf(std::span<QAbstractButton *const, N> radios, const std::array<Kind, N> &kinds)
{
    for (std::size_t row = 0; row < N; ++row)
        if (radios[row] && radios[row]->isChecked())
            return kinds[row];
    return kinds.front();
}

// There is no help file: the dialog's Help button asks for this context and nothing answers.
constexpr int kHelpContext = 0;
} // namespace

TMessageKind checkedType(std::span<QAbstractButton *const, kTypeKinds.size()> radios)
{
    return checkedOf(radios, kTypeKinds);
}

TButtonKind checkedButton(std::span<QAbstractButton *const, kRowButtons.size()> column)
{
    return checkedOf(column, kRowButtons);
}

void create(const Message &message, QWidget *mainWindow)
{
    // The title has to be set before the dialog opens, because a custom message is captioned with
    // it.
    if (message.kind == mkCustom)
        platform::Application::setTitle(message.caption);
    platform::hideWindow(mainWindow);
    platform::messageDlg(message.text, message.kind, message.buttons, kHelpContext);
    platform::showWindow(mainWindow);
}

QString usageHint()
{
    return QStringLiteral("- first open some application\r\n- now start plorvik and create funny message");
}

void showUsageHint()
{
    // Nothing is hidden here, unlike in create, so the main window stays on screen.
    platform::messageDlg(usageHint(), mkCustom, TButtonSet{bkOK}, kHelpContext);
}

} // namespace composer
