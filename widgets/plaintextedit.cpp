// SPDX-License-Identifier: MIT
#include "widgets/plaintextedit.h"

#include <QMimeData>

namespace widgets {

PlainTextEdit::PlainTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

// WORKAROUND: Qt 6.4's QWidgetTextControl::insertFromMimeData() reads the first of the
// source's formats without checking that there is one (fixed in later Qt), so a selection that
// offers no format at all crashes it: nothing copied yet, or an owner that refuses or drops the
// request. Every paste, middle click and drop of a QPlainTextEdit ends here, so this one check
// covers them all; Qt is only ever handed data that holds text. Drop it once the platform's Qt
// checks for itself.
void PlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QMimeData text;
    text.setText(source->text());
    QPlainTextEdit::insertFromMimeData(&text);
}

} // namespace widgets
