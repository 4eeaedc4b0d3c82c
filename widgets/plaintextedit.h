// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace widgets {

// A multi-line box for plain text. Whatever arrives from another program, by paste, middle
// click or drop, goes in as its plain text; a source that offers no text adds nothing. It wraps
// long words anywhere while its paragraphs are of a size text layout handles quickly; once one
// grows past that, it wraps at word boundaries only, so that pasting a megabyte without a space
// takes a second instead of minutes.
class PlainTextEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepWrappingResponsive();
};

} // namespace widgets
