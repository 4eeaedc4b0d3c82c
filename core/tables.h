// SPDX-License-Identifier: MIT
#pragma once

#include "core/types.h"

#include <array>

// How the main window's choices map onto what the message dialog speaks.
namespace tables {

// The type selector, top to bottom: Warning, Error, Information, Confirmation, Custom.
inline constexpr std::array<TMessageKind, 5> kTypeKinds = {
    mkWarning, mkError, mkInformation, mkConfirmation, mkCustom,
};

// The rows of each button column, top to bottom: OK, Cancel, Yes, No, Abort, Retry, Ignore,
// All, No to all, Yes to all, Help.
inline constexpr std::array<TButtonKind, kButtonKindCount> kRowButtons = {
    bkOK, bkCancel, bkYes, bkNo, bkAbort, bkRetry, bkIgnore, bkAll, bkNoToAll, bkYesToAll, bkHelp,
};

} // namespace tables
