// SPDX-License-Identifier: MIT
#pragma once

#include "core/types.h"

#include <QString>

// One counterfeit message, as chosen on the main window.
struct Message
{
    TMessageKind kind = mkConfirmation;
    TButtonSet buttons;
    QString text;
    QString caption; // used for mkCustom only
};

// Everything a message dialog shows, settled before it opens.
struct DialogContent
{
    QString caption;
    QString text;
    TMessageKind kind = mkConfirmation;
    TButtonSet buttons;
    int helpContext = 0;
};
