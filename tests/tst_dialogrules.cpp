// SPDX-License-Identifier: MIT
#include "core/dialogrules.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <bit>

// Checks the rules in dialogrules, which take plain values and give back plain values, so no
// dialog is opened here. The tables pin single outcomes, such as which button wins as default,
// where a title is cut and what an access key does. Loops over every button set and over random
// text then check what must hold for any input. Each table is filled by a method ending in _data,
// and the method of the same name without that ending runs once per row. The types declared as
// metatypes here are the ones that travel through table columns, which Qt Test stores by metatype.
Q_DECLARE_METATYPE(TButtonSet)
Q_DECLARE_METATYPE(std::vector<TButtonKind>)
Q_DECLARE_METATYPE(std::optional<TButtonKind>)
Q_DECLARE_METATYPE(std::optional<dialogrules::TIcon>)
Q_DECLARE_METATYPE(std::optional<dialogrules::TAccessKeyStep>)

class TestDialogRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with buttons() by name alone, so renaming one without the other leaves
    // the test without its rows. The same goes for the other _data pairs below.
    void buttons_data();
    void buttons();
    void everySet();
    void buttonSetBits();
    void captionAndIcon_data();
    void captionAndIcon();
    void cutTitle_data();
    void cutTitle();
    void displayText();
    void arbitraryText();
    void labels();
    void markers_data();
    void markers();
    void accessKeyStep_data();
    void accessKeyStep();
    void copyText();
};

// Three columns follow a precedence, not the order of the row. The default goes to OK, then Yes,
// then Retry; the cancel button to Cancel, then No, then OK. The other kinds take neither role in
// these rows.
void TestDialogRules::buttons_data()
{
    QTest::addColumn<TButtonSet>("set");
    QTest::addColumn<std::vector<TButtonKind>>("order");
    QTest::addColumn<std::optional<TButtonKind>>("defaultButton");
    QTest::addColumn<std::optional<TButtonKind>>("cancelButton");
    QTest::addColumn<std::optional<TButtonKind>>("initialFocus");
    using Order = std::vector<TButtonKind>;
    // Typed as the column is. A cell must have exactly the column's type, so a bare std::nullopt
    // or a bare bkYes would not fit; that is also why the other cells wrap their kind in
    // std::optional.
    const std::optional<TButtonKind> none;
    // The focus starts on the default button, which need not be the first, else on the first.

    QTest::newRow("start-up choices Yes No Ignore")
        << TButtonSet{bkYes, bkNo, bkIgnore} << Order{bkYes, bkNo, bkIgnore} << std::optional(bkYes)
        << std::optional(bkNo) << std::optional(bkYes);
    // A set holds a kind once however often it is added. OK stands alone here, so it answers for
    // both Enter-like and Escape-like roles, as default and as cancel button.
    QTest::newRow("OK chosen three times")
        << TButtonSet{bkOK, bkOK, bkOK} << Order{bkOK} << std::optional(bkOK) << std::optional(bkOK)
        << std::optional(bkOK);
    // The order in which the kinds were added is lost: Help was named first but comes last, since
    // the row follows the values of the kinds.
    QTest::newRow("Help OK Cancel laid out by kind")
        << TButtonSet{bkHelp, bkOK, bkCancel} << Order{bkOK, bkCancel, bkHelp}
        << std::optional(bkOK) << std::optional(bkCancel) << std::optional(bkOK);
    // With no default button to take it, the focus falls back to the first button of the row,
    // Abort.
    QTest::newRow("Abort Ignore All: neither")
        << TButtonSet{bkAbort, bkIgnore, bkAll} << Order{bkAbort, bkIgnore, bkAll} << none << none
        << std::optional(bkAbort);
    QTest::newRow("Help alone") << TButtonSet{bkHelp} << Order{bkHelp} << none << none
                                << std::optional(bkHelp);
    // The default is OK, third in the row, and the focus goes there rather than to Yes, the first
    // button.
    QTest::newRow("OK beats Yes, Cancel beats No")
        << TButtonSet{bkYes, bkNo, bkOK, bkCancel} << Order{bkYes, bkNo, bkOK, bkCancel}
        << std::optional(bkOK) << std::optional(bkCancel) << std::optional(bkOK);
    QTest::newRow("Yes beats Retry, No as cancel")
        << TButtonSet{bkRetry, bkNo, bkYes} << Order{bkYes, bkNo, bkRetry} << std::optional(bkYes)
        << std::optional(bkNo) << std::optional(bkYes);
    // OK serves as cancel button only when neither Cancel nor No is in the set. Here No is, so OK
    // is left with the default role alone.
    QTest::newRow("No beats OK as cancel")
        << TButtonSet{bkRetry, bkNo, bkOK} << Order{bkNo, bkOK, bkRetry} << std::optional(bkOK)
        << std::optional(bkNo) << std::optional(bkOK);
    // No to All does not count as a No, so this set has no cancel button. Nor does Yes to All
    // compete with Retry for the default.
    QTest::newRow("Retry as default, no cancel")
        << TButtonSet{bkRetry, bkYesToAll, bkNoToAll} << Order{bkRetry, bkNoToAll, bkYesToAll}
        << std::optional(bkRetry) << none << std::optional(bkRetry);
    QTest::newRow("OK is both with Retry")
        << TButtonSet{bkRetry, bkOK, bkAll} << Order{bkOK, bkRetry, bkAll} << std::optional(bkOK)
        << std::optional(bkOK) << std::optional(bkOK);
    // Nothing to focus is the one case in which the initial focus has no value.
    QTest::newRow("empty set") << TButtonSet{} << Order{} << none << none << none;
}

void TestDialogRules::buttons()
{
    QFETCH(TButtonSet, set);
    QFETCH(std::vector<TButtonKind>, order);
    // This local and the ones after it bear the names of the functions under test, so the calls
    // below need their dialogrules:: prefix; without it the name would mean the expected value.
    QFETCH(std::optional<TButtonKind>, defaultButton);
    QFETCH(std::optional<TButtonKind>, cancelButton);
    QFETCH(std::optional<TButtonKind>, initialFocus);
    QCOMPARE(dialogrules::buttonOrder(set), order);
    QCOMPARE(dialogrules::defaultButton(set), defaultButton);
    QCOMPARE(dialogrules::cancelButton(set), cancelButton);
    QCOMPARE(dialogrules::initialFocus(set), initialFocus);
}

// Over all 2^11 sets: the row holds exactly the set's kinds in ascending order, and the default
// and cancel buttons, where there are any, are among them. Which one wins is in the table above.
void TestDialogRules::everySet()
{
    // Each value of bits is one set, with bit k standing for the kind of value k. Eleven kinds
    // give 2048 sets, few enough to try them all.
    for (unsigned bits = 0; bits < (1u << kButtonKindCount); ++bits) {
        const auto set = TButtonSet::fromBits(static_cast<std::uint16_t>(bits));
        const std::vector<TButtonKind> order = dialogrules::buttonOrder(set);
        // Size, order, uniqueness and membership together pin the row completely: as many distinct
        // kinds as there are bits set, each of them in the set, can only be the set itself.
        QCOMPARE(order.size(), static_cast<std::size_t>(std::popcount(bits)));
        QVERIFY(std::is_sorted(order.begin(), order.end()));
        // is_sorted accepts equal neighbours, so a kind listed twice would pass it; in a sorted
        // row any repeat stands side by side, where adjacent_find sees it.
        QVERIFY(std::adjacent_find(order.begin(), order.end()) == order.end());
        for (TButtonKind kind : order)
            QVERIFY(bits & (1u << kind));
        // An empty optional passes, since many sets have no default or cancel button. A kind that
        // is given must have its bit set, so a rule can never pick a button the dialog does not
        // show.
        for (const auto chosen : {dialogrules::defaultButton(set), dialogrules::cancelButton(set),
                                  dialogrules::initialFocus(set)})
            QVERIFY(!chosen || (bits & (1u << *chosen)));
        QCOMPARE(dialogrules::initialFocus(set).has_value(), !order.empty());
    }
}

void TestDialogRules::buttonSetBits()
{
    // Yes has value 0 and Help value 10, so the bits are 1 + 1024 = 0x0401. The numbering is fixed
    // by this, and by the order of the row and the label table.
    QCOMPARE(TButtonSet({bkYes, bkHelp}).bits(), std::uint16_t(0x0401));
    // Bits 11 to 15 stand for no kind and never survive.
    QCOMPARE(TButtonSet::fromBits(0xffff).bits(), std::uint16_t(0x07ff));
    // Only bits 11 to 15 are set here, so nothing is left once they are dropped.
    QVERIFY(TButtonSet::fromBits(0xf800).isEmpty());
    TButtonSet set{bkNo};
    set += bkNo;
    QCOMPARE(set, TButtonSet{bkNo});
}

// The four built-in kinds are given the title X to show that it is ignored: their caption is their
// own word. Only a custom message takes the title, cut by the same limit as cutTitle, and it has
// no icon.
void TestDialogRules::captionAndIcon_data()
{
    QTest::addColumn<TMessageKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<std::optional<dialogrules::TIcon>>("icon");
    using dialogrules::TIcon;
    const std::optional<TIcon> none;
    QTest::newRow("warning") << mkWarning << QStringLiteral("X") << QStringLiteral("Warning")
                             << std::optional(TIcon::Warning);
    QTest::newRow("error") << mkError << QStringLiteral("X") << QStringLiteral("Error")
                           << std::optional(TIcon::Critical);
    QTest::newRow("information") << mkInformation << QStringLiteral("X")
                                 << QStringLiteral("Information")
                                 << std::optional(TIcon::Information);
    QTest::newRow("confirmation") << mkConfirmation << QStringLiteral("X")
                                  << QStringLiteral("Confirm") << std::optional(TIcon::Question);
    QTest::newRow("custom takes the title")
        << mkCustom << QStringLiteral("X") << QStringLiteral("X") << none;
    QTest::newRow("custom with an empty title") << mkCustom << QString() << QString() << none;
    QTest::newRow("custom title is cut")
        << mkCustom << QString(300, QLatin1Char('t')) << QString(255, QLatin1Char('t')) << none;
}

void TestDialogRules::captionAndIcon()
{
    QFETCH(TMessageKind, kind);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(std::optional<dialogrules::TIcon>, icon);
    QCOMPARE(dialogrules::caption(kind, title), caption);
    QCOMPARE(dialogrules::icon(kind), icon);
}

// The limit is 255 code points, not UTF-16 units, and the cut falls back to the last whole
// character as a reader sees it.
void TestDialogRules::cutTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cut");
    const QString a254(254, QLatin1Char('a'));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two UTF-16 units
    const QString acute = QString::fromUtf8("e\xCC\x81");        // e and a combining accent

    QTest::newRow("short stays") << QStringLiteral("plorvik") << QStringLiteral("plorvik");
    QTest::newRow("empty stays") << QString() << QString();
    QTest::newRow("255 stays") << QString(255, QLatin1Char('b')) << QString(255, QLatin1Char('b'));
    QTest::newRow("256 loses one")
        << QString(256, QLatin1Char('b')) << QString(255, QLatin1Char('b'));
    // 254 letters and the emoji make 255 code points but 256 units. A cut counted in units would
    // lose half of the emoji.
    QTest::newRow("a code point beyond the BMP counts once")
        << a254 + emoji + QStringLiteral("zz") << a254 + emoji;
    // The emoji would be the 256th code point, so it goes whole. The result is 255 letters with no
    // stray surrogate at the end.
    QTest::newRow("a pair at the cut is not split")
        << QString(255, QLatin1Char('a')) + emoji << QString(255, QLatin1Char('a'));
    // The e would be code point 255 and its accent 256. Cutting between them would leave a bare e,
    // so both go and the title ends up one short of the limit.
    QTest::newRow("a letter keeps its accent or goes with it")
        << a254 + acute + QStringLiteral("z") << a254;
    // A surrogate without its partner is not dropped or replaced: it stays in the title as one of
    // the 255, which leaves room for 254 of the letters.
    QTest::newRow("a lone surrogate counts as one")
        << QString(QChar(0xD800)) + QString(300, QLatin1Char('c'))
        << QString(QChar(0xD800)) + QString(254, QLatin1Char('c'));
}

void TestDialogRules::cutTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, cut);
    QCOMPARE(dialogrules::cutTitle(title), cut);
}

void TestDialogRules::displayText()
{
    using dialogrules::displayText;
    using dialogrules::kMaxShownParagraph;
    // A carriage return goes only where a line feed follows it; the lone one at the end stays. The
    // using-declaration above is needed because this method has the same name and would otherwise
    // be found first.
    QCOMPARE(displayText(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("a\nb\nc\r"));

    // A long paragraph is laid out in pieces that together hold every character, in order.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The letters stop one unit short of the limit, so a cut at exactly the limit would fall
    // between the two halves of the first emoji. There is no space to break at either, which
    // forces a break inside the word.
    const QString word = QString(kMaxShownParagraph - 1, QLatin1Char('x')) + emoji.repeated(3000);
    const QString words = QStringLiteral("some words ").repeated(2000);
    const QString lines = QStringLiteral("short\n").repeated(5000);
    for (const QString &text : {word, words, lines, word + QLatin1Char('\n') + words}) {
        const QString shown = displayText(text);
        QString joined = shown;
        // Breaks are added as line feeds, so both sides are compared without them: what is left
        // must be the same characters in the same order.
        QCOMPARE(joined.remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
        for (const QString &piece : shown.split(QLatin1Char('\n'))) {
            QVERIFY(piece.size() <= kMaxShownParagraph);
            // A piece that starts with a low surrogate would mean that a pair was split by the
            // break before it.
            QVERIFY(piece.isEmpty() || !piece.front().isLowSurrogate());
        }
    }
    // Each paragraph here is five characters long, so no break is added however long the whole
    // text is: the limit applies to a paragraph, not to the text.
    QCOMPARE(displayText(lines), lines);
    // Words are broken after a space.
    for (const QString &piece : displayText(words).split(QLatin1Char('\n')))
        QVERIFY(piece.isEmpty() || piece.back() == QLatin1Char(' ') || words.endsWith(piece));
}

namespace {
// Random text of the kinds users paste: any bytes read as UTF-8, or any UTF-16 units (lone
// surrogates too), or a mix of scripts, combining marks, emoji and line breaks.
QString randomText(QRandomGenerator &random)
{
    // Nine times in ten the length is below 1200, otherwise below 12000, so that most rounds stay
    // quick while some have long paragraphs. Zero can come up too, which covers empty text.
    const auto length = static_cast<qsizetype>(random.bounded(random.bounded(10) ? 1200 : 12000));
    switch (random.bounded(3)) {
    case 0: {
        // The bytes are mostly not valid UTF-8, and decoding puts replacement characters for what
        // it cannot read, so the text need not be as long as the array.
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        return QString::fromUtf8(bytes);
    }
    case 1: {
        QString units(length, Qt::Uninitialized);
        for (QChar &unit : units)
            unit = QChar(static_cast<char16_t>(random.bounded(0x10000)));
        return units;
    }
    default: {
        // Pieces are joined without regard to their neighbours, so a combining mark can open the
        // text or follow a line break. The last piece may carry the text a little past the wanted
        // length.
        static const QStringList pieces = {QStringLiteral("a"),
                                           QStringLiteral(" "),
                                           QStringLiteral("\n"),
                                           QStringLiteral("\r\n"),
                                           QStringLiteral("\t"),
                                           QString::fromUtf8("\xCC\x81"),
                                           QString::fromUtf8("\xF0\x9F\x98\x80"),
                                           QString::fromUtf8("\xD7\xA9\xD7\x9C"),
                                           QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),
                                           QStringLiteral("&"),
                                           QStringLiteral("[*]"),
                                           QStringLiteral("<b>")};
        QString text;
        while (text.size() < length)
            text += pieces.at(random.bounded(pieces.size()));
        return text;
    }
    }
}

// Counts as the title limit does: a surrogate pair is one, and so is a lone surrogate, which
// toUcs4 turns into one replacement character.
qsizetype codePoints(const QString &text)
{
    return static_cast<qsizetype>(text.toUcs4().size());
}
} // namespace

// Properties that hold for any text: the title is a prefix of whole characters, as long as it can
// be; the shown text holds every character in pieces the layout can handle.
void TestDialogRules::arbitraryText()
{
    // The fixed seed gives the same texts on each run, so a failing round can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomText(random);
        const QString title = dialogrules::cutTitle(text);
        QVERIFY(text.startsWith(title));
        QVERIFY(codePoints(title) <= dialogrules::kMaxTitleLength);
        if (codePoints(text) <= dialogrules::kMaxTitleLength) {
            QCOMPARE(title, text);
        } else {
            // Two checks leave only one right answer for a text that is too long: the title ends
            // between whole characters, and adding the next one would pass the limit. With 254
            // letters, an accented e of two code points and a z, the title has 254 and the next
            // step would give 256.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(title.size());
            QVERIFY(graphemes.isAtBoundary());
            // the next whole character would not have fitted
            QVERIFY(codePoints(text.left(graphemes.toNextBoundary())) >
                    dialogrules::kMaxTitleLength);
        }

        const QString shown = dialogrules::displayText(text);
        QString joined = shown;
        QString plain = text;
        // The pairs are replaced before the line feeds are removed; the other way round, each pair
        // would leave its carriage return behind. Lone carriage returns stay on both sides and
        // must match.
        QCOMPARE(
            joined.remove(QLatin1Char('\n')),
            plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).remove(QLatin1Char('\n')));
        for (const QString &piece : shown.split(QLatin1Char('\n')))
            QVERIFY(piece.size() <= dialogrules::kMaxShownParagraph);
    }
}

void TestDialogRules::labels()
{
    const QString plain[] = {
        QStringLiteral("Yes"),        QStringLiteral("No"),    QStringLiteral("OK"),
        QStringLiteral("Cancel"),     QStringLiteral("Abort"), QStringLiteral("Retry"),
        QStringLiteral("Ignore"),     QStringLiteral("All"),   QStringLiteral("No to All"),
        QStringLiteral("Yes to All"), QStringLiteral("Help")};
    // One entry per kind, in the order of the labels above. The zeros give a null QChar, meaning
    // that OK and Cancel have no access key. Abort, All and Yes to All share the a, which
    // accessKeyStep has to settle.
    const char keys[] = {'y', 'n', 0, 0, 'a', 'r', 'i', 'a', 'o', 'a', 'h'};
    for (int value = 0; value < kButtonKindCount; ++value) {
        const auto kind = static_cast<TButtonKind>(value);
        QCOMPARE(dialogrules::plainLabel(kind), plain[value]);
        QCOMPARE(dialogrules::accessKey(kind), QChar(QLatin1Char(keys[value])));
    }
}

// A single ampersand marks the character after it, and a double one stands for an ampersand. The
// key is given in lower case whatever the label has.
void TestDialogRules::markers_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("gtk"); // as GTK marks it
    QTest::newRow("first letter") << QStringLiteral("&Yes") << QStringLiteral("Yes") << QChar(u'y')
                                  << QStringLiteral("_Yes");
    QTest::newRow("inside") << QStringLiteral("N&o to All") << QStringLiteral("No to All")
                            << QChar(u'o') << QStringLiteral("N_o to All");
    QTest::newRow("none") << QStringLiteral("OK") << QStringLiteral("OK") << QChar()
                          << QStringLiteral("OK");
    QTest::newRow("ampersand itself")
        << QStringLiteral("Tom && Jerry") << QStringLiteral("Tom & Jerry") << QChar()
        << QStringLiteral("Tom & Jerry");
    // Read from the left: the first two make one ampersand to show, the third marks the S. GTK
    // needs no doubling for an ampersand, so only the marker changes.
    QTest::newRow("ampersand, then a key") << QStringLiteral("&&&Save") << QStringLiteral("&Save")
                                           << QChar(u's') << QStringLiteral("&_Save");
    // The key comes from the first marker, but the later one is still taken out of the plain text
    // and still turned into an underscore for GTK.
    QTest::newRow("the first marker counts")
        << QStringLiteral("&Abort &Retry") << QStringLiteral("Abort Retry") << QChar(u'a')
        << QStringLiteral("_Abort _Retry");
    // A marker with nothing after it marks nothing and is dropped from both forms.
    QTest::newRow("at the end") << QStringLiteral("End&") << QStringLiteral("End") << QChar()
                                << QStringLiteral("End");
    // GTK reads an underscore as its marker, so the label's own are doubled. The three before the
    // c are the marker and then the doubled underscore that it marks.
    QTest::newRow("underscores are the label's")
        << QStringLiteral("a_b &_c") << QStringLiteral("a_b _c") << QChar(u'_')
        << QStringLiteral("a__b ___c");
    QTest::newRow("empty") << QString() << QString() << QChar() << QString();
}

// The one rule for '&' in a label, as Qt's buttons read it, and the same label as GTK reads it.
void TestDialogRules::markers()
{
    QFETCH(QString, label);
    QFETCH(QString, plain);
    QFETCH(QChar, key);
    QFETCH(QString, gtk);
    QCOMPARE(dialogrules::withoutMarkers(label), plain);
    QCOMPARE(dialogrules::markedKey(label), key);
    QCOMPARE(dialogrules::underscoreMarkers(label), gtk);
}

// Each row: the buttons, the text typed, the button with the focus, and what follows.
void TestDialogRules::accessKeyStep_data()
{
    using dialogrules::TAccessKeyStep;
    QTest::addColumn<TButtonSet>("set");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<TButtonKind>>("focused");
    QTest::addColumn<std::optional<TAccessKeyStep>>("step");
    const TButtonSet yesNoIgnore{bkYes, bkNo, bkIgnore};
    const TButtonSet sharedA{bkAbort, bkAll, bkYesToAll}; // all three on 'a'
    const std::optional<TButtonKind> nothingFocused;
    const std::optional<TAccessKeyStep> nothing;
    // The flag tells the two outcomes apart: true presses the button, false only moves the focus
    // to it. A key that one button of the set owns presses; a key that several share moves the
    // focus among them, so that no choice is made by accident.
    const auto press = [](TButtonKind kind) { return std::optional(TAccessKeyStep{kind, true}); };
    const auto focus = [](TButtonKind kind) { return std::optional(TAccessKeyStep{kind, false}); };

    QTest::newRow("a letter presses its button")
        << yesNoIgnore << QStringLiteral("n") << std::optional(bkYes) << press(bkNo);
    QTest::newRow("a capital is the same key")
        << yesNoIgnore << QStringLiteral("I") << std::optional(bkYes) << press(bkIgnore);
    QTest::newRow("a letter inside the label")
        << TButtonSet{bkNo, bkNoToAll} << QStringLiteral("o") << nothingFocused << press(bkNoToAll);
    QTest::newRow("a letter of no button")
        << yesNoIgnore << QStringLiteral("q") << std::optional(bkYes) << nothing;
    // The typed text is one character, a NUL, and so equal to the null QChar that stands for no
    // key. Without a check for that, it would press OK or Cancel.
    QTest::newRow("a NUL is not the missing key of OK and Cancel")
        << TButtonSet{bkOK, bkCancel} << QString(QChar()) << std::optional(bkOK) << nothing;
    QTest::newRow("no text") << yesNoIgnore << QString() << nothingFocused << nothing;
    QTest::newRow("more than one character")
        << yesNoIgnore << QStringLiteral("ny") << nothingFocused << nothing;
    // All and Yes to All have the same letter but are not in this set, so Abort is its only owner
    // and is pressed at once.
    QTest::newRow("a key shared with buttons not in the set presses")
        << TButtonSet{bkAbort, bkRetry} << QStringLiteral("a") << std::optional(bkRetry)
        << press(bkAbort);
    QTest::newRow("shared: from the first to the second")
        << sharedA << QStringLiteral("a") << std::optional(bkAbort) << focus(bkAll);
    QTest::newRow("shared: from the second to the third")
        << sharedA << QStringLiteral("A") << std::optional(bkAll) << focus(bkYesToAll);
    QTest::newRow("shared: from the last back to the first")
        << sharedA << QStringLiteral("a") << std::optional(bkYesToAll) << focus(bkAbort);
    // Retry stands between Abort and All in the row, yet the focus goes back to Abort, not on to
    // All: the cycle goes on only from a button that has the typed key.
    QTest::newRow("shared: from another button to the first")
        << TButtonSet{bkAbort, bkRetry, bkAll} << QStringLiteral("a") << std::optional(bkRetry)
        << focus(bkAbort);
    QTest::newRow("shared: from no button to the first")
        << sharedA << QStringLiteral("a") << nothingFocused << focus(bkAbort);
}

void TestDialogRules::accessKeyStep()
{
    QFETCH(TButtonSet, set);
    QFETCH(QString, typed);
    QFETCH(std::optional<TButtonKind>, focused);
    QFETCH(std::optional<dialogrules::TAccessKeyStep>, step);
    QCOMPARE(dialogrules::accessKeyStep(set, typed, focused), step);
}

// The caption, text and buttons stand between rules of 27 dashes, with line feeds only. The
// buttons come in the order of the row, not as listed here, and each label has three spaces after
// it, the last one too.
void TestDialogRules::copyText()
{
    const QString rule(27, QLatin1Char('-'));
    QCOMPARE(dialogrules::copyText(QStringLiteral("Confirm"), QStringLiteral("one\r\ntwo"),
                                   TButtonSet{bkIgnore, bkYes, bkNoToAll}),
             rule + QStringLiteral("\nConfirm\n") + rule + QStringLiteral("\none\ntwo\n") + rule +
                 QStringLiteral("\nYes   Ignore   No to All   \n") + rule + QLatin1Char('\n'));
}

// Starts the tests with a core application only, so they run without a display. The include after
// it brings in the moc code that a Q_OBJECT class defined in a source file needs.
QTEST_GUILESS_MAIN(TestDialogRules)
#include "tst_dialogrules.moc"
