// SPDX-License-Identifier: MIT
#include "widgets/plaintextedit.h"

#include "core/dialogrules.h"

#include <QMimeData>
#include <QTextBlock>

namespace widgets {

PlainTextEdit::PlainTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    keepWrappingResponsive();
}

void PlainTextEdit::keepWrappingResponsive()
{
    const auto update = [this] {
        bool longParagraph = false;
        for (QTextBlock block = document()->begin(); block.isValid() && !longParagraph;
             block = block.next())
            longParagraph = block.length() > dialogrules::kMaxShownParagraph;
        const auto mode =
            longParagraph ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (wordWrapMode() != mode)
            setWordWrapMode(mode);
    };
    // contentsChange comes before the document is laid out again, so the new mode is in force
    // for the text that has just arrived.
    connect(document(), &QTextDocument::contentsChange, this, update);
    update();
}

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
