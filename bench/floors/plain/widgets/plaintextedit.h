// SPDX-License-Identifier: MIT
// The layout file's text box, as plain Qt has it.
#pragma once

#include <QPlainTextEdit>

namespace widgets {
using PlainTextEdit = QPlainTextEdit;
}
