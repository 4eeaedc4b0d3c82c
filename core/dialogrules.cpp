// SPDX-License-Identifier: MIT
#include "core/dialogrules.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace dialogrules {

QString cutTitle(const QString &title)
{
    // The size counts UTF-16 units, which are never fewer than the code points, so a title that
    // passes here needs no counting.
    if (title.size() <= kMaxTitleLength)
        return title;
    // Count code points so that characters outside the BMP count once, then step back to the
    // last grapheme boundary at or before the cut.
    qsizetype cut = 0;
    // A surrogate pair advances the cut by two units but counts as one point: 300 emoji of two
    // units each stop at cut 510. A lone surrogate counts as one point.
    for (qsizetype points = 0; cut < title.size() && points < kMaxTitleLength; ++points)
        cut += (title.at(cut).isHighSurrogate() && cut + 1 < title.size() &&
                title.at(cut + 1).isLowSurrogate())
                   ? 2
                   : 1;
    // The title was long in units only: 200 surrogate pairs are 400 units, yet the loop reaches
    // the end after 200 points.
    if (cut >= title.size())
        return title;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    graphemes.setPosition(cut);
    // With a base letter at unit 254 and its combining accent at 255, a cut at 255 would part
    // them, so it moves back to 254. The result may thus be shorter than the limit.
    if (!graphemes.isAtBoundary())
        cut = graphemes.toPreviousBoundary();
    return title.left(cut);
}

QString caption(TMessageKind kind, const QString &applicationTitle)
{
    switch (kind) {
    case mkWarning:
        return QStringLiteral("Warning");
    case mkError:
        return QStringLiteral("Error");
    case mkInformation:
        return QStringLiteral("Information");
    case mkConfirmation:
        return QStringLiteral("Confirm");
    case mkCustom:
        break;
    }
    // Cutting a title that was already cut returns it unchanged, so callers may pass either form.
    return cutTitle(applicationTitle);
}

std::optional<TIcon> icon(TMessageKind kind)
{
    switch (kind) {
    case mkWarning:
        return TIcon::Warning;
    case mkError:
        return TIcon::Critical;
    case mkInformation:
        return TIcon::Information;
    case mkConfirmation:
        return TIcon::Question;
    case mkCustom:
        break;
    }
    return std::nullopt;
}

QString iconName(TIcon icon)
{
    switch (icon) {
    case TIcon::Warning:
        return QStringLiteral("dialog-warning");
    case TIcon::Critical:
        return QStringLiteral("dialog-error");
    case TIcon::Information:
        return QStringLiteral("dialog-information");
    case TIcon::Question:
        break;
    }
    return QStringLiteral("dialog-question");
}

QString buttonLabel(TButtonKind kind)
{
    // The enumerator's numeric value is the index, so this order must match TButtonKind. Abort,
    // All and Yes to All share the key "a", which accessKeyStep resolves by moving the focus. OK
    // and Cancel have no key.
    static const std::array<QString, kButtonKindCount> labels = {
        QStringLiteral("&Yes"),        QStringLiteral("&No"),    QStringLiteral("OK"),
        QStringLiteral("Cancel"),      QStringLiteral("&Abort"), QStringLiteral("&Retry"),
        QStringLiteral("&Ignore"),     QStringLiteral("&All"),   QStringLiteral("N&o to All"),
        QStringLiteral("Yes to &All"), QStringLiteral("&Help"),
    };
    return labels.at(static_cast<std::size_t>(kind));
}

QString withoutMarkers(const QString &label)
{
    QString plain;
    plain.reserve(label.size());
    for (qsizetype at = 0; at < label.size(); ++at) {
        // The increment steps over the marker, and the character after it is then copied whatever
        // it is: "N&o to All" gives "No to All" and "a&&b" gives "a&b".
        if (label.at(at) == QLatin1Char('&') && ++at == label.size())
            break;
        plain += label.at(at);
    }
    return plain;
}

QString underscoreMarkers(const QString &label)
{
    QString marked;
    marked.reserve(label.size() + 1);
    for (qsizetype at = 0; at < label.size(); ++at) {
        const QChar c = label.at(at);
        if (c == QLatin1Char('_')) {
            marked += QStringLiteral("__");
        } else if (c != QLatin1Char('&')) {
            marked += c;
        } else if (++at < label.size()) {
            if (label.at(at) != QLatin1Char('&'))
                marked += QLatin1Char('_');
            marked +=
                label.at(at) == QLatin1Char('_') ? QStringLiteral("__") : QString(label.at(at));
        }
    }
    return marked;
}

QChar markedKey(const QString &label)
{
    for (qsizetype at = 0; at + 1 < label.size(); ++at) {
        if (label.at(at) != QLatin1Char('&'))
            continue;
        // The increment also consumes the second half of "&&", so that it is not taken for a
        // marker of the character behind it.
        if (label.at(++at) != QLatin1Char('&'))
            return label.at(at).toLower();
    }
    return QChar();
}

QString plainLabel(TButtonKind kind)
{
    return withoutMarkers(buttonLabel(kind));
}

QChar accessKey(TButtonKind kind)
{
    return markedKey(buttonLabel(kind));
}

std::vector<TButtonKind> buttonOrder(TButtonSet buttons)
{
    std::vector<TButtonKind> order;
    // Left-to-right order is the numeric order of the enumerators, so renumbering them would
    // rearrange the dialog.
    for (int value = 0; value < kButtonKindCount; ++value) {
        const auto kind = static_cast<TButtonKind>(value);
        if (buttons.contains(kind))
            order.push_back(kind);
    }
    return order;
}

namespace {
// The order of the choices is their priority, not the order of the buttons on screen.
std::optional<TButtonKind> firstOf(TButtonSet buttons, std::initializer_list<TButtonKind> choices)
{
    for (TButtonKind kind : choices)
        if (buttons.contains(kind))
            return kind;
    return std::nullopt;
}
} // namespace

std::optional<TButtonKind> defaultButton(TButtonSet buttons)
{
    return firstOf(buttons, {bkOK, bkYes, bkRetry});
}

std::optional<TButtonKind> cancelButton(TButtonSet buttons)
{
    // OK is in both this list and the default one, so a dialog with OK alone answers Enter and Esc
    // with the same button. Abort, Retry and Ignore together have no button for Esc.
    return firstOf(buttons, {bkCancel, bkNo, bkOK});
}

std::optional<TButtonKind> initialFocus(TButtonSet buttons)
{
    if (const auto button = defaultButton(buttons))
        return button;
    if (const auto order = buttonOrder(buttons); !order.empty())
        return order.front();
    return std::nullopt;
}

std::optional<TAccessKeyStep> accessKeyStep(TButtonSet buttons, const QString &typed,
                                            std::optional<TButtonKind> focused)
{
    // Keys that produce no text end here, and so does a character outside the BMP, which takes two
    // units.
    if (typed.size() != 1)
        return std::nullopt;
    const QChar key = typed.front().toLower();
    std::vector<TButtonKind> sharing;
    // Buttons without an access key report a null QChar, so without the null test a typed NUL
    // character would match them.
    for (TButtonKind kind : buttonOrder(buttons))
        if (!key.isNull() && accessKey(kind) == key)
            sharing.push_back(kind);
    if (sharing.empty())
        return std::nullopt;
    if (sharing.size() == 1)
        return TAccessKeyStep{sharing.front(), true};
    const auto at = focused ? std::find(sharing.begin(), sharing.end(), *focused) : sharing.end();
    // The end test comes first so that at + 1 is never formed from the end. With Abort, All and
    // Yes to All, "a" moves from Abort to All, and from Yes to All or an unrelated button to
    // Abort.
    const auto next = at == sharing.end() || at + 1 == sharing.end() ? sharing.begin() : at + 1;
    return TAccessKeyStep{*next, false};
}

QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // A text within the limit as a whole cannot contain a paragraph beyond it.
    if (shown.size() <= kMaxShownParagraph)
        return shown;

    QString pieces;
    pieces.reserve(shown.size() + shown.size() / kMaxShownParagraph + 1);
    qsizetype start = 0;  // of the piece being laid out
    qsizetype length = 0; // of the paragraph up to here
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == QLatin1Char('\n')) {
            length = 0;
            continue;
        }
        if (++length <= kMaxShownParagraph)
            continue;
        // Break after the last space in the piece's final eighth, else right here, but never
        // between the halves of a surrogate pair.
        qsizetype cut = i;
        // The search covers the 511 characters before the limit and cannot reach back past the
        // start of the piece. Cutting at j + 1 leaves the space at the end of the finished piece.
        for (qsizetype j = i - 1; j > i - kMaxShownParagraph / 8; --j)
            if (shown.at(j).isSpace()) {
                cut = j + 1;
                break;
            }
        if (shown.at(cut).isLowSurrogate())
            --cut;
        pieces += QStringView(shown).mid(start, cut - start);
        pieces += QLatin1Char('\n');
        start = cut;
        // Characters from the cut up to i already belong to the new piece. At i = 4096, a space at
        // 4000 gives cut 4001 and length 96; without a space the cut is 4096 and the length 1.
        length = i - cut + 1;
    }
    pieces += QStringView(shown).mid(start);
    return pieces;
}

QString copyText(const QString &caption, const QString &text, TButtonSet buttons)
{
    const QString rule(27, QLatin1Char('-'));
    QString labels;
    for (TButtonKind kind : buttonOrder(buttons))
        labels += plainLabel(kind) + QLatin1String("   ");
    // This starts from the text as given, not from displayText, so the breaks added for layout
    // stay out of the clipboard.
    return rule + QLatin1Char('\n') + caption + QLatin1Char('\n') + rule + QLatin1Char('\n') +
           QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")) + QLatin1Char('\n') +
           rule + QLatin1Char('\n') + labels + QLatin1Char('\n') + rule + QLatin1Char('\n');
}

TShownMessage shownMessage(const DialogContent &content)
{
    TShownMessage shown{
        .caption = content.caption,
        .kind = content.kind,
        .icon = icon(content.kind),
        .text = displayText(content.text),
        .set = content.buttons,
        .buttons = {},
        .defaultButton = defaultButton(content.buttons),
        .cancelButton = cancelButton(content.buttons),
        .initialFocus = initialFocus(content.buttons),
        .copied = copyText(content.caption, content.text, content.buttons),
        .helpContext = content.helpContext,
    };
    for (TButtonKind kind : buttonOrder(content.buttons))
        shown.buttons.push_back(
            {kind, buttonLabel(kind), plainLabel(kind), closesDialog(kind), modalResult(kind)});
    return shown;
}

} // namespace dialogrules
