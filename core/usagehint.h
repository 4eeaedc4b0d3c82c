// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// How plorvik is meant to be used, as its Help command says it.
inline QString usageHint()
{
    return QStringLiteral(
        "- first open some application\r\n- now start plorvik and create funny message");
}
