// SPDX-License-Identifier: MIT
#include "composer/composer.h"

#include "core/dialogrules.h"
#include "core/usagehint.h"

#include <utility>

namespace composer {

namespace {
// There is no help file: the dialog's Help button asks for this context and nothing answers.
constexpr int kHelpContext = 0;
} // namespace

Composer::Composer(Screen screen) : m_screen(std::move(screen))
{}

QString Composer::title() const
{
    return dialogrules::cutTitle(m_title);
}

void Composer::setTitle(const QString &title)
{
    m_title = title;
}

void Composer::create(const Message &message)
{
    if (message.kind == mkCustom)
        setTitle(message.caption);
    m_screen.hideMainWindow();
    m_screen.showDialog({dialogrules::caption(message.kind, title()), message.text, message.kind,
                         message.buttons, kHelpContext});
    m_screen.showMainWindow();
}

void Composer::showUsageHint()
{
    m_screen.showDialog({dialogrules::caption(mkCustom, title()), usageHint(), mkCustom,
                         TButtonSet{bkOK}, kHelpContext});
}

} // namespace composer
