// SPDX-License-Identifier: MIT
#include "platform/windows.h"

#include "platform/decoration.h"
#include "platform/placement.h"

namespace platform {

// Passes each call straight on to Placement or Decoration, adding no checks of its own. Both are
// built from *m_system, so the system given must not be null. m_system is declared before them in
// the class: it exists when they are constructed and is destroyed after them.
Windows::Windows(std::unique_ptr<WindowSystem> system)
    : m_system(std::move(system)), m_placement(std::make_unique<Placement>(*m_system)),
      m_decoration(std::make_unique<Decoration>(*m_system))
{}

// Defaulted here, where Placement and Decoration are complete types, since unique_ptr could not
// delete them from the header's forward declarations.
Windows::~Windows() = default;

void Windows::keepOffTaskbar(QWidget *window)
{
    m_decoration->keepOffTaskbar(window);
}

void Windows::keepFromMinimising(QWidget *window)
{
    m_decoration->keepFromMinimising(window);
}

void Windows::keepOnTop(QWidget *window)
{
    m_decoration->keepOnTop(window);
}

void Windows::setCaption(QWidget *window, const QString &caption)
{
    m_decoration->setCaption(window, caption);
}

bool Windows::drawOwnFrame(QWidget *window)
{
    return m_decoration->drawOwnFrame(window);
}

void Windows::sizeAndCentre(QWidget *window, QScreen *on)
{
    // A null screen goes through as it is, leaving the choice to Placement.
    m_placement->sizeAndCentre(window, on);
}

QScreen *Windows::screenOf(QWidget *window)
{
    return m_placement->screenOf(window);
}

QMargins Windows::expectedFrame(QWidget *window)
{
    return m_placement->expectedFrame(window);
}

void Windows::askFrameAhead(QWidget *window)
{
    m_placement->askFrameAhead(window);
}

void Windows::hideInPlace(QWidget *window)
{
    m_placement->hideInPlace(window);
}

void Windows::showInPlace(QWidget *window)
{
    m_placement->showInPlace(window);
}

} // namespace platform
