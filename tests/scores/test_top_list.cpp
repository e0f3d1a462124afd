/*
 * Tests the top list of results, from its bytes on disk to the files that several players save
 * into. The first suites check pure functions: decoding Windows-1252 bytes into lines, encoding
 * them back with CR LF, building an entry line, keeping list order, the admission rule, reading
 * whole numbers and bounding a typed name. The TopListFile fixture then drives LoadTopList and
 * AddTopListEntry in a temporary folder, with hostile entries, leftovers, size limits and a
 * process write limit. PlayerAccounts cases need root: they fork children that take other accounts
 * and report back through exit codes. The last suite checks where SaveResult puts a result and
 * what it tells the player.
 */
#include "scores/TopList.h"

#include "platform/FileSave.h"
#include "platform/ListOrder.h"
#include "platform/PlatformErrors.h"
#include "scores/CopiesSavingTogether.h"
#include "scores/ResultSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

// Lets gtest print a QString in failure messages as quoted text rather than as raw object bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A test name from a case's description: letters and digits, the rest as '_'.
template <class Info> std::string CaseName(const Info& info) {
    // The description is copied, so the case's own name stays as written for PrintTo.
    std::string name = info.param.name;
    for (char& c : name) {
        // gtest accepts only letters, digits and '_' in test names, so "lone CR" becomes
        // "lone_CR". The cast keeps bytes above 0x7F from reaching isalnum as negative values,
        // which the function does not accept.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// The cases build their bytes with the ""s suffix so that embedded NULs and what follows them stay
// in the string; fromStdString takes the whole std::string length.
QByteArray Bytes(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

// The message of the error of type `Error` that `action` throws; a failure when it throws none.
template <class Error, class Action> QString MessageOf(Action action) {
    // Exceptions of any other type than `Error` are not caught here and fail the test through
    // gtest.
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    }
    // Reached only when `action` returns normally; the empty result then never matches an expected
    // message, so the test fails twice over with a clear reason.
    ADD_FAILURE() << "no error thrown";
    return {};
}

} // namespace

// Reading a file's bytes.

struct DecodeCase {
    // Name of the case, used both as the gtest name (via CaseName) and by PrintTo.
    const char* name;
    // Raw file contents; may hold NUL and bytes above 0x7F.
    std::string bytes;
    // The lines TopListLines is expected to yield, without their breaks.
    QStringList lines;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over DecodeCase; each case is one file's bytes and its lines.
class Decoding : public testing::TestWithParam<DecodeCase> {};

// Strings() gives the decoded lines; an empty file yields no lines, not one empty line.
TEST_P(Decoding, cutsTheTextIntoLines) {
    EXPECT_EQ(TopListLines(Bytes(GetParam().bytes)).Strings(), GetParam().lines);
}

// The cases fix the break rules: CR LF is one break, a lone CR or LF is one, and LF CR is two,
// leaving an empty line between. A last line needs no break. The first NUL ends the text, so "NUL
// first" has no lines. A line of 4095 characters is kept and one of 4096 is dropped whole, while
// the lines around it stay. Bytes 0x80 to 0x9F decode as Windows-1252, and its five undefined
// bytes decode to the C1 control characters of the same value.
INSTANTIATE_TEST_SUITE_P(
    Files, Decoding,
    testing::Values(
        DecodeCase{"empty file", ""s, {}},
        DecodeCase{"CR LF after every line",
                   "0037   0200     Anna\r\n0040   0200     Bo\r\n"s,
                   {"0037   0200     Anna", "0040   0200     Bo"}},
        DecodeCase{"last line without break", "A\r\nB"s, {"A", "B"}},
        DecodeCase{"lone CR", "A\rB\r"s, {"A", "B"}}, DecodeCase{"lone LF", "A\nB\n"s, {"A", "B"}},
        DecodeCase{"mixed breaks", "A\r\nB\rC\nD"s, {"A", "B", "C", "D"}},
        DecodeCase{"LF then CR is two breaks", "A\n\rB"s, {"A", "", "B"}},
        DecodeCase{"CR then CR LF is two breaks", "A\r\r\nB"s, {"A", "", "B"}},
        DecodeCase{"only an empty line", "\r\n"s, {""}},
        DecodeCase{"empty lines are entries", "\r\n\r\nA\r\n\r\n"s, {"", "", "A", ""}},
        DecodeCase{"NUL in the middle ends the text", "A\r\nB\0C\r\nD\r\n"s, {"A", "B"}},
        DecodeCase{"NUL first", "\0A\r\n"s, {}},
        DecodeCase{"the longest entry is one",
                   std::string(4095, 'x') + "\r\nA"s,
                   {QString(4095, u'x'), "A"}},
        DecodeCase{
            "a longer line is none", "A\r\n"s + std::string(4096, 'x') + "\r\nB"s, {"A", "B"}},
        DecodeCase{"blanks kept", "  0037   x  \r\n"s, {"  0037   x  "}},
        DecodeCase{
            "Danish letters", "\xe6\xf8\xe5\xc6\xd8\xc5\r\n"s, {QString::fromUtf8("æøåÆØÅ")}},
        DecodeCase{"bytes 0x80 to 0x9F", "\x80\x8a\x99\x9f\r\n"s, {QString::fromUtf8("€Š™Ÿ")}},
        DecodeCase{"undefined bytes as control characters",
                   "\x81\x8d\x8f\x90\x9d"s,
                   {QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")}},
        DecodeCase{"bytes 0xA0 and 0xFF", "\xa0\xff"s, {QString::fromUtf16(u"\u00a0\u00ff")}}),
    [](const auto& info) { return CaseName(info); });

// Runs once for each byte from 0x80 to 0xFF; Range excludes its end 0x100, so 128 cases.
class ByteRoundTrip : public testing::TestWithParam<int> {};

TEST_P(ByteRoundTrip, highByteComesBackFromDecodeAndEncode) {
    // The byte sits between two ASCII letters so that a wrong decode would show as a wrong length
    // or wrong neighbours.
    const QByteArray line = "x" + QByteArray(1, static_cast<char>(GetParam())) + "y\r\n";
    const QStringList lines = TopListLines(line).Strings();
    ASSERT_EQ(lines.size(), 1);
    // Three characters means the high byte decoded to exactly one character, never dropped or
    // split.
    EXPECT_EQ(lines[0].size(), 3);
    // Encoding the decoded line must give back the same four-plus-two bytes, CR LF included.
    EXPECT_EQ(EncodeTopList(lines), line);
}

INSTANTIATE_TEST_SUITE_P(HighBytes, ByteRoundTrip, testing::Range(0x80, 0x100));

// One line of the 253 bytes 0x01 to 0xFF that are not CR or LF; NUL is left out because it would
// end the text.
TEST(ByteRoundTrip, everyByteButNulAndBreaksComesBackInOneLine) {
    QByteArray line;
    for (int byte = 1; byte < 0x100; ++byte) {
        if (byte != '\r' && byte != '\n')
            line.append(static_cast<char>(byte));
    }
    line.append("\r\n");
    // Round trip through decode and encode must be exact for every one of them together.
    EXPECT_EQ(EncodeTopList(TopListLines(line).Strings()), line);
}

// Writing the lines.

struct EncodeCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Lines handed to EncodeTopList.
    QStringList lines;
    // Expected bytes, written with ""s so NUL or high bytes are kept.
    std::string bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over EncodeCase.
class Encoding : public testing::TestWithParam<EncodeCase> {};

// EncodeTopList puts CR LF after every line, the last one included.
TEST_P(Encoding, writesWindows1252WithCrLf) {
    EXPECT_EQ(EncodeTopList(GetParam().lines), Bytes(GetParam().bytes));
}

// A character with no Windows-1252 byte becomes one '?': so does an emoji, which is a surrogate
// pair, and a lone surrogate. U+0080 has no byte because 0x80 stands for the euro sign, while
// U+0081, U+008D, U+008F, U+0090 and U+009D map back to their own values, mirroring the decoding
// cases. No lines give no bytes; one empty line gives just CR LF.
INSTANTIATE_TEST_SUITE_P(
    Files, Encoding,
    testing::Values(
        EncodeCase{"no lines", {}, ""s}, EncodeCase{"one empty line", {""}, "\r\n"s},
        EncodeCase{"CR LF after every line", {"A", "B"}, "A\r\nB\r\n"s},
        EncodeCase{
            "Danish letters", {QString::fromUtf8("æøåÆØÅ")}, "\xe6\xf8\xe5\xc6\xd8\xc5\r\n"s},
        EncodeCase{"euro sign is 0x80", {QString::fromUtf8("€")}, "\x80\r\n"s},
        EncodeCase{"characters of 0x80 to 0x9F",
                   {QString::fromUtf8("Š™Ÿ‚ž")},
                   "\x8a\x99\x9f\x82\x9e\r\n"s},
        EncodeCase{"undefined bytes from control characters",
                   {QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")},
                   "\x81\x8d\x8f\x90\x9d\r\n"s},
        EncodeCase{"omega becomes question mark", {QString::fromUtf8("aΩb")}, "a?b\r\n"s},
        EncodeCase{"emoji becomes one question mark", {QString::fromUtf8("a😀b")}, "a?b\r\n"s},
        EncodeCase{"lone surrogate becomes question mark", {QString(QChar(0xD83D))}, "?\r\n"s},
        EncodeCase{"control character 0x80 has no byte", {QString(QChar(0x80))}, "?\r\n"s},
        EncodeCase{"A with macron has no byte", {QString(QChar(0x100))}, "?\r\n"s},
        EncodeCase{"blanks kept", {"  a  ", ""}, "  a  \r\n\r\n"s}),
    [](const auto& info) { return CaseName(info); });

// The entry line.

struct EntryCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Points as text, passed unparsed to EntryLine.
    QString points;
    // Grade as text.
    QString grade;
    // Name as stored, blanks included.
    QString playerName;
    // The full entry line EntryLine must return.
    QString line;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over EntryCase.
class EntryLines : public testing::TestWithParam<EntryCase> {};

// Expected layout, traced from "typical": points "37" padded to "0037", three blanks, grade "200"
// padded to "0200", five blanks, then the name untouched, giving "0037   0200     Spiller 1".
// Numbers of five digits are written whole, so the columns then shift by one.
TEST_P(EntryLines, padsNumbersToFourAndKeepsTheName) {
    const EntryCase& c = GetParam();
    EXPECT_EQ(EntryLine(c.points, c.grade, c.playerName), c.line);
}

// The empty-name case shows the line always ends with the five blanks after the grade, even with
// nothing behind them.
INSTANTIATE_TEST_SUITE_P(
    Results, EntryLines,
    testing::Values(
        EntryCase{"typical", "37", "200", "Spiller 1", "0037   0200     Spiller 1"},
        EntryCase{"empty name ends in five blanks", "0", "2", "", "0000   0002     "},
        EntryCase{"largest usual values", "100", "400", "Anna", "0100   0400     Anna"},
        EntryCase{"four digits unpadded", "1234", "1000", "Bo", "1234   1000     Bo"},
        EntryCase{"five digit points written whole", "12345", "400", "X", "12345   0400     X"},
        EntryCase{"five digit grade written whole", "37", "10000", "X", "0037   10000     X"},
        EntryCase{"name with blanks as typed", "37", "200", " Ole  Bo ",
                  "0037   0200      Ole  Bo "}),
    [](const auto& info) { return CaseName(info); });

// The list order of entries.

struct OrderCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Lines in the order they are added.
    QStringList added;
    // Lines in the expected list order.
    QStringList sorted;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case is checked two ways, by inserting one line at a time and by sorting a whole decoded
// file.
class EntryOrder : public testing::TestWithParam<OrderCase> {};

// Insert each line at the index SortedInsertIndex gives for the list so far; the result must
// already be in list order.
TEST_P(EntryOrder, sortedInsertPutsEntriesInListOrder) {
    QStringList lines;
    for (const QString& line : GetParam().added)
        lines.insert(SortedInsertIndex(lines, line), line);
    // The "names equal but for case" case requires the index for an equal line to fall after the
    // ones already there, so equals keep the order they came in.
    EXPECT_EQ(lines, GetParam().sorted);
}

// A list read from its file is sorted as its bytes stand, in the same order.
TEST_P(EntryOrder, fileLinesSortAsTheirTextDoes) {
    // Encoding then decoding brings the lines in through the same path as a file read from disk.
    TopListLines lines(EncodeTopList(GetParam().added));
    // The member sort must agree with the insertion order above, ties included.
    lines.SortInListOrder();
    EXPECT_EQ(lines.Strings(), GetParam().sorted);
}

// With numbers zero-padded to four digits, the cases expect fewest points first, then lowest
// grade, then name without regard to case. The last case shows that lines that are no entries sort
// too: empty before a leading blank, blank before digits, digits before letters.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryOrder,
    testing::Values(OrderCase{"fewest points first",
                              {"0060   0002     A", "0005   0400     Z", "0040   0200     M"},
                              {"0005   0400     Z", "0040   0200     M", "0060   0002     A"}},
                    OrderCase{"equal points by grade",
                              {"0040   0300     A", "0040   0002     Z"},
                              {"0040   0002     Z", "0040   0300     A"}},
                    OrderCase{
                        "equal points and grade by name ignoring case",
                        {"0040   0200     bo", "0040   0200     Anna", "0040   0200     Cecilie"},
                        {"0040   0200     Anna", "0040   0200     bo", "0040   0200     Cecilie"}},
                    OrderCase{"names equal but for case stay two in order they came",
                              {"0040   0200     ANNA", "0040   0200     anna"},
                              {"0040   0200     ANNA", "0040   0200     anna"}},
                    OrderCase{"empty then blank then digits then letters",
                              {"Hans", "0040   0200     A", " 0001   0002     B", ""},
                              {"", " 0001   0002     B", "0040   0200     A", "Hans"}}),
    [](const auto& info) { return CaseName(info); });

// Lines of one character each, from 0xFF down to 0x01 without CR and LF, so the input starts in
// reverse order and holds every high and control character.
TEST(EntryOrderOfBytes, everyCharacterOfTheFileSortsAsItsText) {
    QByteArray bytes;
    for (int byte = 0xFF; byte > 0; --byte) {
        if (byte != '\r' && byte != '\n')
            bytes.append(static_cast<char>(byte)).append("\r\n");
    }
    TopListLines lines(bytes);
    // The expected order comes from the free SortInListOrder applied to the same decoded strings.
    QStringList expected = lines.Strings();
    SortInListOrder(expected);
    // The member sort on TopListLines must give exactly the same order, so a list sorted from its
    // file agrees with one sorted from strings.
    lines.SortInListOrder();
    EXPECT_EQ(lines.Strings(), expected);
}

// The admission rule.

struct AdmitCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // The list's lines, encoded to a file's bytes before the check.
    QStringList entries;
    // The result's points that the list is asked to admit.
    int clockCount;
    // Whether AdmitsResult should let the result in.
    bool admitted;
};

void PrintTo(const AdmitCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over AdmitCase.
class Admission : public testing::TestWithParam<AdmitCase> {};

// The cases fix the rule: a list of fewer than two lines admits without reading them, which is why
// one malformed line or one empty line still admits. Otherwise lines are scanned in order, passing
// over empty lines and lines with no blank. The text before a line's first blank is read as a
// number, and the first one greater than clockCount admits and stops the scan. Example: with 40
// and 60 and a result of 59, the line of 60 admits; a result of 60 matches the worst and is out.
TEST_P(Admission, admitsWhenAnEntryHasMorePoints) {
    const AdmitCase& c = GetParam();
    EXPECT_EQ(AdmitsResult(TopListLines(EncodeTopList(c.entries)), c.clockCount), c.admitted);
}

// Points 40, for the admission and malformed cases.
const QString k40 = QStringLiteral("0040   0200     Anna");
// Points 60, the worst of the two-entry lists.
const QString k60 = QStringLiteral("0060   0200     Bo");

// "letters after an admitting entry" admits because the scan stops at the 40 before it reaches the
// letters. "signed points" shows the sign is read: +0070 beats 60. "largest 32-bit points" reads
// 2147483647 without overflow.
INSTANTIATE_TEST_SUITE_P(
    Results, Admission,
    testing::Values(
        AdmitCase{"no entries", {}, 100, true},
        AdmitCase{"one entry with fewer points", {k40}, 100, true},
        AdmitCase{"only an empty line", {""}, 100, true},
        AdmitCase{"one malformed entry is not read", {"Hans Jensen"}, 100, true},
        AdmitCase{"equal to the worst is out", {k40, k60}, 60, false},
        AdmitCase{"one less than the worst is in", {k40, k60}, 59, true},
        AdmitCase{"zero is in", {k40, k60}, 0, true},
        AdmitCase{"better than the worst only", {k40, k60}, 40, true},
        AdmitCase{"worse than all is out", {k40, k60}, 100, false},
        AdmitCase{"equal points everywhere is out", {k40, "0040   0400     Ole"}, 40, false},
        AdmitCase{"empty lines never admit", {"", ""}, 0, false},
        AdmitCase{"empty lines count towards two", {"", k40}, 100, false},
        AdmitCase{"empty lines passed over", {"", "", k40}, 39, true},
        AdmitCase{"entry without blank passed over", {k40, "Hans"}, 50, false},
        AdmitCase{"letters after an admitting entry are not read", {k40, "Hans Jensen"}, 10, true},
        AdmitCase{"signed points", {"+0070   0200     A", "-0005   0200     B"}, 60, true},
        AdmitCase{"largest 32-bit points", {k40, "2147483647   0200     A"}, 100, true}),
    [](const auto& info) { return CaseName(info); });

// Lists whose scan reaches a line it cannot read as a number.
struct MalformedCase {
    const char* name;
    // The list's lines, in file order.
    QStringList entries;
    // The result's points, chosen so no earlier line admits.
    int clockCount;
    // The ConversionError message expected, naming the text before the first blank.
    QString message;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over MalformedCase.
class MalformedEntry : public testing::TestWithParam<MalformedCase> {};

// AdmitsResult throws ConversionError when the scan reaches a bad number before any line admits,
// and names the exact text it tried to read.
TEST_P(MalformedEntry, throwsWhereTheScanMeetsIt) {
    const MalformedCase& c = GetParam();
    EXPECT_EQ(MessageOf<ConversionError>(
                  [&] { AdmitsResult(TopListLines(EncodeTopList(c.entries)), c.clockCount); }),
              c.message);
}

// "leading blank is met first" reads the empty text before the first blank, hence the empty
// quotes. "number beyond 32 bits" fails on 2147483648, one more than the largest int.
INSTANTIATE_TEST_SUITE_P(Results, MalformedEntry,
                         testing::Values(MalformedCase{"letters before an admitting entry",
                                                       {k40, "Hans Jensen", "0099   0200     Z"},
                                                       50,
                                                       "'Hans' is not a valid integer value"},
                                         MalformedCase{"letters when nothing admits",
                                                       {k40, k60, "Hans Jensen"},
                                                       60,
                                                       "'Hans' is not a valid integer value"},
                                         MalformedCase{"leading blank is met first",
                                                       {" 0040   0200     A", k60},
                                                       0,
                                                       "'' is not a valid integer value"},
                                         MalformedCase{"number beyond 32 bits",
                                                       {k40, "2147483648   0200     A"},
                                                       50,
                                                       "'2147483648' is not a valid integer value"},
                                         MalformedCase{"digit and letter mixed",
                                                       {"00x1   0200     A", k60},
                                                       50,
                                                       "'00x1' is not a valid integer value"}),
                         [](const auto& info) { return CaseName(info); });

// Reading a whole number.

struct NumberCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Text handed to ReadWholeNumber.
    QString text;
    // The int it must yield.
    int value;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over NumberCase.
class WholeNumbers : public testing::TestWithParam<NumberCase> {};

// ReadWholeNumber takes one optional '+' or '-' and then ASCII digits only, with any number of
// leading zeros, over the full 32-bit int range.
TEST_P(WholeNumbers, readsSignAndDigits) {
    EXPECT_EQ(ReadWholeNumber(GetParam().text), GetParam().value);
}

// The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
// int before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Valid, WholeNumbers,
    testing::Values(NumberCase{"zero", "0", 0}, NumberCase{"padded", "0037", 37},
                    NumberCase{"plus", "+5", 5}, NumberCase{"minus", "-5", -5},
                    NumberCase{"minus zero", "-0", 0},
                    NumberCase{"many leading zeros", "0000000000000000000042", 42},
                    NumberCase{"largest", "2147483647", 2147483647},
                    NumberCase{"smallest", "-2147483648", -2147483647 - 1}),
    [](const auto& info) { return CaseName(info); });

// Texts ReadWholeNumber must reject.
struct NotANumberCase {
    const char* name;
    // The text, also expected inside the error message.
    QString text;
};

void PrintTo(const NotANumberCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over NotANumberCase.
class NotWholeNumbers : public testing::TestWithParam<NotANumberCase> {};

// Every rejection throws ConversionError whose message quotes the whole text, even when it is
// empty.
TEST_P(NotWholeNumbers, throwWithTheText) {
    const QString text = GetParam().text;
    EXPECT_EQ(MessageOf<ConversionError>([&] { ReadWholeNumber(text); }),
              "'" + text + "' is not a valid integer value");
}

// Rejected besides the obvious: a sign with no digits, blanks or tabs around the digits, values
// one past either end of the int range, and digits from other scripts, which Unicode counts as
// digits but the reader does not.
INSTANTIATE_TEST_SUITE_P(
    Invalid, NotWholeNumbers,
    testing::Values(NotANumberCase{"empty", ""}, NotANumberCase{"sign alone", "+"},
                    NotANumberCase{"minus alone", "-"}, NotANumberCase{"letters", "Hans"},
                    NotANumberCase{"digits then letter", "12a"},
                    NotANumberCase{"letter then digits", "a12"},
                    NotANumberCase{"decimal point", "1.5"}, NotANumberCase{"exponent", "1e3"},
                    NotANumberCase{"hexadecimal", "0x10"}, NotANumberCase{"two signs", "+-5"},
                    NotANumberCase{"trailing sign", "5-"}, NotANumberCase{"leading tab", "\t5"},
                    NotANumberCase{"one past largest", "2147483648"},
                    NotANumberCase{"one past smallest", "-2147483649"},
                    NotANumberCase{"twenty digits", "99999999999999999999"},
                    NotANumberCase{"arabic indic digit", QString(QChar(0x0663))},
                    NotANumberCase{"fullwidth digit", QString(QChar(0xFF11))}),
    [](const auto& info) { return CaseName(info); });

// Cleaning a typed name.

struct NameCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // The name as the player typed it.
    QString typed;
    // What CleanPlayerName must keep.
    QString stored;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over NameCase.
class PlayerNames : public testing::TestWithParam<NameCase> {};

// CleanPlayerName removes CR, LF and NUL first and then cuts to 4079 characters, counting a
// surrogate pair as one and never splitting it. Example: 4078 'x' plus two emoji is 4080
// characters, so it keeps 4078 'x' and one emoji, which is 4080 UTF-16 units.
TEST_P(PlayerNames, keepOneLineOfAtMost4079Characters) {
    EXPECT_EQ(CleanPlayerName(GetParam().typed), GetParam().stored);
}

const QString kEmoji = QString::fromUtf8("😀");

INSTANTIATE_TEST_SUITE_P(
    Typed, PlayerNames,
    testing::Values(NameCase{"plain", "Spiller 1", "Spiller 1"}, NameCase{"empty", "", ""},
                    NameCase{"blanks kept", "  Ole  Bo  ", "  Ole  Bo  "},
                    NameCase{"line breaks removed", "A\r\nB\rC\nD", "ABCD"},
                    NameCase{"NUL removed", QString::fromUtf16(u"A\u0000B", 3), "AB"},
                    NameCase{"longest kept", QString(4079, u'x'), QString(4079, u'x')},
                    NameCase{"one too long cut", QString(4080, u'x'), QString(4079, u'x')},
                    NameCase{"breaks removed before cutting", QString(4079, u'x') + "\r\n",
                             QString(4079, u'x')},
                    NameCase{"emoji counts as one", QString(4078, u'x') + kEmoji + "y",
                             QString(4078, u'x') + kEmoji},
                    NameCase{"emoji not split at the limit", QString(4078, u'x') + kEmoji + kEmoji,
                             QString(4078, u'x') + kEmoji}),
    [](const auto& info) { return CaseName(info); });

// The longest name makes the longest line: 16 characters of numbers and blanks plus 4079 of name
// is 4095. Encoded with CR LF that is 4097 bytes; without the break and with a NUL it is 4096, the
// size at which decoding still keeps a line.
TEST(PlayerNames, longestEntryStaysBelow4096BytesWithItsNul) {
    const QString line = EntryLine("100", "400", CleanPlayerName(QString(9000, u'x')));
    const QByteArray bytes = EncodeTopList({line});
    EXPECT_EQ(bytes.size() - 2 + 1, 4096);
}

// The file itself.

namespace {

// Points 40; with kBo and kNew it gives a known list order: kNew, then kAnna, then kBo.
const QString kAnna = QStringLiteral("0040   0200     Anna");
// Points 60, last in order among the three.
const QString kBo = QStringLiteral("0060   0200     Bo");
// Points 37, first in order among the three.
const QString kNew = QStringLiteral("0037   0200     Ny");

// Expected file contents for plain ASCII lines: each line followed by CR LF, as EncodeTopList
// writes them.
QByteArray FileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Path in the local 8-bit encoding that the POSIX calls below take.
QByteArray Name(const QString& path) {
    return QFile::encodeName(path);
}

// An entry that a test puts at a path.
using Maker = std::function<bool(const QString& path)>;

// True only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes are captured by value, so the Maker stays valid after the caller's array goes.
Maker RegularFile(const QByteArray& bytes) {
    return [bytes](const QString& path) { return WriteFile(path, bytes); };
}

// Makes a folder where a file is expected.
Maker Folder() {
    return [](const QString& path) { return ::mkdir(Name(path).constData(), 0755) == 0; };
}

// A FIFO with no writer: a plain blocking open for reading on it would wait.
Maker Fifo() {
    return [](const QString& path) { return ::mkfifo(Name(path).constData(), 0644) == 0; };
}

// The target is stored as given; a relative one resolves from the link's own folder.
Maker LinkTo(const char* target) {
    return [target](const QString& path) { return ::symlink(target, Name(path).constData()) == 0; };
}

// A sparse file of `size` bytes that begins with `bytes`.
Maker LargeFile(const QByteArray& bytes, qint64 size) {
    // resize past the written bytes leaves a hole that reads as zeros, so the file is large on
    // paper without the disk space.
    return [bytes, size](const QString& path) {
        QFile file(path);
        return WriteFile(path, bytes) && file.resize(size);
    };
}

// What an entry is, to see that a save left it alone: its type, identity, size and last change.
std::string Describe(const QString& path) {
    // lstat describes a link itself, not its target, so a link replaced by a file or a file
    // written through a link shows up.
    struct stat status {};
    if (::lstat(Name(path).constData(), &status) != 0)
        return "missing";
    // Mode includes the type bits; inode, size and nanosecond change time together catch a
    // replace, a resize or an in-place rewrite.
    return std::to_string(status.st_mode) + " inode " + std::to_string(status.st_ino) + " size " +
           std::to_string(status.st_size) + " changed " + std::to_string(status.st_mtim.tv_sec) +
           "." + std::to_string(status.st_mtim.tv_nsec);
}

// AddTopListEntry, with its failures as the program's errors.
QStringList AddEntry(const QString& path, const QString& line) {
    // Turns a failed save into a thrown error and returns the lines as the save left them, in list
    // order.
    return SavedLinesOrThrow(AddTopListEntry(path, line), path).Strings();
}

// What a folder holds after a save: the list and its writers' lock.
const QStringList kListAndLock{".Top.lst.lock", "Top.lst"};

} // namespace

// Gives each test its own empty folder, with helpers to name paths in it and to read back what a
// save left.
class TopListFile : public testing::Test {
protected:
    // Runs first for every derived fixture, each of which calls it before its own setup.
    void SetUp() override {
        // The temporary folder can fail to be made; nothing else in the test works without it.
        ASSERT_TRUE(m_dir.isValid());
        // The other accounts of the permission tests reach their folders through this one.
        ASSERT_EQ(::chmod(Name(m_dir.path()).constData(), 0755), 0);
    }

    // Paths are built inside the fixture's folder; an empty name gives the folder itself.
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The list's usual path inside the fixture's folder.
    QString TopList() const { return Path(QStringLiteral("Top.lst")); }

    // Uses EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value; a
    // failed open returns empty bytes.
    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Entries the folder holds, to see that no temporary file is left behind.
    QStringList FolderEntries(const QString& folder = {}) const {
        // Hidden is needed for dot names such as the lock and temporaries, and System for FIFOs
        // and broken links.
        return QDir(Path(folder))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    // Removed with everything in it when the fixture ends.
    QTemporaryDir m_dir;
};

// Checks that a new file takes its mode from the umask.
TEST_F(TopListFile, firstEntryCreatesTheFileWithTheUmasksPermissions) {
    // Umask 027 turns a new file's usual 0666 into 0640: owner read and write, group read, nothing
    // for others.
    const mode_t oldMask = ::umask(027);
    // The save runs with that umask before it is set back.
    const QStringList lines = AddEntry(TopList(), kNew);
    ::umask(oldMask);
    // With no file before, the list holds only the new entry.
    EXPECT_EQ(lines, QStringList{kNew});
    EXPECT_EQ(ReadBytes(TopList()), FileBytes({kNew}));
    // ReadUser and WriteUser are the owner bits seen from the test's own account, which owns the
    // file.
    EXPECT_EQ(QFile::permissions(TopList()), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ReadUser | QFile::WriteUser |
                                                 QFile::ReadGroup);
    // Only the list and its lock are left; no temporary file stays behind.
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// Checks that a save starts from the file as it is, however its breaks and order stand.
TEST_F(TopListFile, entryJoinsTheFileAsItIsNowInListOrder) {
    // Out of order, with an empty line and lone line breaks, as a hand edit may leave it.
    ASSERT_TRUE(WriteFile(TopList(), (kBo + "\n\r" + kAnna + "\r").toLatin1()));
    // The file decodes to kBo, an empty line from LF then CR, and kAnna ended by its lone CR. With
    // kNew added and sorted, the empty line comes first, then 37, 40, 60.
    const QStringList expected{"", kNew, kAnna, kBo};
    // The returned lines are the list as saved.
    EXPECT_EQ(AddEntry(TopList(), kNew), expected);
    // The save rewrites every line with CR LF.
    EXPECT_EQ(ReadBytes(TopList()), FileBytes(expected));
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// Checks that adding an entry the list already holds keeps both.
TEST_F(TopListFile, equalEntriesStayTwo) {
    AddEntry(TopList(), kAnna);
    EXPECT_EQ(AddEntry(TopList(), kAnna), (QStringList{kAnna, kAnna}));
    // Both copies are on disk too, not only in the returned lines.
    EXPECT_EQ(LoadTopList(TopList()).Strings(), (QStringList{kAnna, kAnna}));
}

// A save starts from the lines the list window read only while the file is as it was then.
TEST_F(TopListFile, saveFromTheLinesReadBeforeKeepsWhatChangedSince) {
    // The list starts with kAnna alone.
    ASSERT_TRUE(WriteFile(TopList(), FileBytes({kAnna})));
    // Saves with lines read earlier, the way the list window does.
    const auto addAfter = [&](const TopListLines& readBefore, const QString& line) {
        // The lines read before are passed as the third argument.
        return SavedLinesOrThrow(AddTopListEntry(TopList(), line, readBefore), TopList()).Strings();
    };
    // Nothing changed since the read, so the read lines are used and kBo joins them.
    EXPECT_EQ(addAfter(LoadTopList(TopList()), kBo), (QStringList{kAnna, kBo}));

    // Another copy replaces the file.
    const TopListLines beforeReplace = LoadTopList(TopList());
    // Another save replaces the file after `beforeReplace` was read.
    AddEntry(TopList(), kNew);
    // The save re-reads instead of using the stale lines, so kNew from the other save is kept
    // beside both kBo.
    EXPECT_EQ(addAfter(beforeReplace, kBo), (QStringList{kNew, kAnna, kBo, kBo}));

    // A hand edit rewrites it in place, to the same length, a moment later.
    const TopListLines beforeEdit = LoadTopList(TopList());
    // The pause lets the edit get a later modification time than the read; the edit keeps the
    // size, so the size alone would not reveal it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // "Anna" and "Arne" are of equal length, so the file keeps its size.
    QByteArray edited = ReadBytes(TopList());
    edited.replace("Anna", "Arne");
    QFile file(TopList());
    // Opening for ReadWrite does not truncate, so the file is rewritten in place with the same
    // inode.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write(edited) == edited.size());
    file.close();
    // The save sees the edit and keeps it instead of restoring the name from the old lines.
    EXPECT_TRUE(addAfter(beforeEdit, kNew).contains(QStringLiteral("0040   0200     Arne")));
}

// Checks that a save goes through a symbolic link to the file it points at.
TEST_F(TopListFile, savesThroughALinkAndKeepsIt) {
    ASSERT_TRUE(QDir(Path({})).mkdir("lists"));
    ASSERT_TRUE(WriteFile(Path("lists/Top.lst"), FileBytes({kAnna})));
    // A relative link from the fixture's folder into "lists".
    ASSERT_TRUE(LinkTo("lists/Top.lst")(TopList()));
    AddEntry(TopList(), kNew);
    // The link stays a link; the save replaced only the target.
    EXPECT_TRUE(QFileInfo(TopList()).isSymLink());
    EXPECT_EQ(ReadBytes(Path("lists/Top.lst")), FileBytes({kNew, kAnna}));
    // The lock and any temporary file go beside the target, not beside the link.
    EXPECT_EQ(FolderEntries("lists"), kListAndLock);
}

// Checks the largest file that is still read.
TEST_F(TopListFile, fileAtTheSizeLimitIsRead) {
    // A file exactly kMaxTopListBytes long; the zeros after the first line end the text.
    ASSERT_TRUE(LargeFile(FileBytes({kAnna}), kMaxTopListBytes)(TopList()));
    // The NUL after kAnna ends the text, so the zeros are never read as lines.
    EXPECT_EQ(LoadTopList(TopList()).Strings(), QStringList{kAnna});
}

// A save in place cut off early leaves the start of the new list behind a NUL; the old list
// before it is read and saved again, up to the size limit.
TEST_F(TopListFile, whatFollowsANulIsNoPartOfTheList) {
    // The explicit NUL after the list is followed by zeros up to the size limit.
    ASSERT_TRUE(LargeFile(FileBytes({kAnna}) + '\0', kMaxTopListBytes)(TopList()));
    EXPECT_EQ(LoadTopList(TopList()).Strings(), QStringList{kAnna});
    AddEntry(TopList(), kNew);
    // The save writes only the list before the NUL, so the file shrinks from the limit to two
    // lines.
    EXPECT_EQ(ReadBytes(TopList()), FileBytes({kNew, kAnna}));
}

// Checks the largest number of entries that is still read.
TEST_F(TopListFile, fileAtTheEntryLimitIsReadButTakesNoMore) {
    // kMaxTopListEntries LF bytes decode to that many empty lines.
    const QByteArray full(kMaxTopListEntries, '\n');
    ASSERT_TRUE(WriteFile(TopList(), full));
    // A full list still loads.
    EXPECT_EQ(LoadTopList(TopList()).size(), kMaxTopListEntries);
    const QString path = TopList();
    // One more entry would pass the limit, so the save fails as a create error without writing.
    EXPECT_EQ(MessageOf<FileCreateError>([&] { AddEntry(path, kNew); }),
              "Cannot create file " + path);
    // The full file is left byte for byte.
    EXPECT_EQ(ReadBytes(path), full);
    // A failed save still leaves the lock and no temporary file.
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// Entries named Top.lst that are no readable list: reading them never waits and never takes
// more than the size limit, and a save never writes over them.
struct HostileCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Makes the entry at the list's path.
    Maker make;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

// Puts the hostile entry at Top.lst before each test.
class HostileTopList : public TopListFile, public testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        TopListFile::SetUp();
        // If the entry cannot be made, the test stops here instead of checking a missing file.
        ASSERT_TRUE(GetParam().make(TopList()));
    }
};

// Checks that loading fails with the path instead of waiting or reading too much.
TEST_P(HostileTopList, loadCannotOpenIt) {
    const QString path = TopList();
    // Each kind fails as a FileOpenError naming the path.
    EXPECT_EQ(MessageOf<FileOpenError>([&] { LoadTopList(path); }), "Cannot open file " + path);
}

// Checks that saving fails the same way and writes nothing over the entry.
TEST_P(HostileTopList, saveCannotOpenItAndLeavesItAlone) {
    const QString path = TopList();
    // Taken before the save so any replace, resize or rewrite shows.
    const std::string before = Describe(path);
    EXPECT_EQ(MessageOf<FileOpenError>([&] { AddEntry(path, kNew); }), "Cannot open file " + path);
    // Type, inode, size and change time all unchanged.
    EXPECT_EQ(Describe(path), before);
    // No temporary file stays; the writers' lock may, beside a regular file.
    QStringList entries = FolderEntries();
    // The lock may stay beside a regular file but is not required, so it is dropped before
    // comparing.
    entries.removeAll(".Top.lst.lock");
    // Only the hostile entry itself remains, so no temporary file is left.
    EXPECT_EQ(entries, QStringList{"Top.lst"});
}

// "a NUL and more bytes" shows the limit applies to the file's size, not to the text before the
// NUL. "one entry over the limit" is a regular file of kMaxTopListEntries + 1 empty lines.
INSTANTIATE_TEST_SUITE_P(
    Entries, HostileTopList,
    testing::Values(HostileCase{"folder", Folder()}, HostileCase{"FIFO without a writer", Fifo()},
                    HostileCase{"link to dev zero", LinkTo("/dev/zero")},
                    HostileCase{"one byte over the size limit",
                                RegularFile(QByteArray(kMaxTopListBytes + 1, 'x'))},
                    HostileCase{"a NUL and more bytes than the size limit",
                                LargeFile(FileBytes({kAnna}) + '\0', kMaxTopListFileBytes + 1)},
                    HostileCase{"one entry over the limit",
                                RegularFile(QByteArray(kMaxTopListEntries + 1, '\n'))}),
    [](const auto& info) { return CaseName(info); });

// Paths where no new list can be made.
struct UncreatableCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // The path of the list, relative to the fixture's folder.
    const char* relativePath;
};

void PrintTo(const UncreatableCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over UncreatableCase.
class UncreatableFile : public TopListFile, public testing::WithParamInterface<UncreatableCase> {};

// Checks that a save fails with the path when its folder cannot hold a file.
TEST_P(UncreatableFile, saveThrowsWithThePath) {
    // A plain file used as a parent folder in one case.
    ASSERT_TRUE(WriteFile(Path("plain file"), "x"));
    // A dangling link pointing into a folder that does not exist.
    ASSERT_TRUE(LinkTo("missing/Top.lst")(Path("dangling")));
    // The path the case asks the save to use.
    const QString path = Path(GetParam().relativePath);
    // Each path fails as a FileCreateError naming the path the caller gave, not the one a link
    // resolves to.
    EXPECT_EQ(MessageOf<FileCreateError>([&] { AddEntry(path, kNew); }),
              "Cannot create file " + path);
    // The plain file standing in the parent's place is untouched.
    EXPECT_EQ(ReadBytes(Path("plain file")), QByteArray("x"));
    // Nothing new was made: no lock, no temporary file, and the link was not replaced by a file.
    EXPECT_EQ(FolderEntries(), (QStringList{"dangling", "plain file"}));
}

// The three ways a list's folder can fail to exist or be a folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, UncreatableFile,
    testing::Values(UncreatableCase{"folder that does not exist", "missing/Top.lst"},
                    UncreatableCase{"parent is a plain file", "plain file/Top.lst"},
                    UncreatableCase{"link into a folder that does not exist", "dangling"}),
    [](const auto& info) { return CaseName(info); });

// Lets this process write files of at most `bytes` bytes while it lives; a longer write fails
// with an error instead of the signal that would end the process.
class FileSizeLimit {
public:
    // Lowers only the soft limit; the hard limit stays, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        // The limits in force before are kept for the destructor to restore.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        // From here any write by this process that would pass `bytes` fails.
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, so a write past the limit never meets the
    // default handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Copies are deleted so that the limits are restored once only.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limits in force before construction.
    rlimit m_old{};
    // The handler in place before construction.
    void (*m_oldHandler)(int) = nullptr;
};

// Checks that a failed write leaves the old list as it was.
TEST_F(TopListFile, writeFailingPartWayLeavesTheOldFileIntact) {
    // Two entries and their breaks come to 44 bytes, under the 100-byte limit.
    const QByteArray old = FileBytes({kAnna, kBo});
    ASSERT_TRUE(WriteFile(TopList(), old));
    const QString path = TopList();
    // A 200-character name makes the new list pass 100 bytes, so writing it fails part way.
    const QString longName(200, u'x');
    // Nothing is reported while the limit holds: the test's own output would fail too.
    QString message;
    {
        // The inner block ends the limit before any EXPECT writes output.
        const FileSizeLimit limit(100);
        try {
            // The line holds the 200-character name.
            AddEntry(path, EntryLine("37", "200", longName));
        } catch (const FileCreateError& error) {
            // Only FileCreateError is caught; any other error leaves the test with the limit
            // already restored by the destructor.
            message = error.Message();
        }
    }
    // The failed write reports as a create error naming the path.
    EXPECT_EQ(message, "Cannot create file " + path);
    // The old list is unchanged byte for byte.
    EXPECT_EQ(ReadBytes(path), old);
    // The partly written temporary file was removed.
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// What a killed save leaves beside Top.lst, and whether the next save removes it. A save looks
// only at its own account's temporary name, so it never lists the folder.
struct LeftoverCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    const char* entry; // null: this account's temporary file
    // Makes the entry at that name.
    Maker make;
    // Whether the save must remove the entry.
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.name;
}

// Puts a leftover beside Top.lst and checks whether a save removes it.
class SaveLeftovers : public TopListFile, public testing::WithParamInterface<LeftoverCase> {
protected:
    // Resolves the case's entry to a path in the fixture's folder.
    QString Entry() const {
        const char* entry = GetParam().entry;
        // SaveTemporaryName gives the name this account's save uses for its temporary file.
        return Path(entry ? QString(entry) : SaveTemporaryName("Top.lst"));
    }
};

// Checks that a save removes only a leftover temporary file of this account.
TEST_P(SaveLeftovers, onlyOurOwnTemporaryFilesAreRemoved) {
    const LeftoverCase& c = GetParam();
    // A file for the link case to point at, and a check that nothing writes through the link.
    ASSERT_TRUE(WriteFile(Path("target"), "x"));
    // The leftover is made before the first save, so nothing exists yet at Top.lst.
    ASSERT_TRUE(c.make(Entry()));
    AddEntry(TopList(), kNew);
    // Only a regular file at exactly this account's temporary name is removed, empty or not.
    EXPECT_EQ(Describe(Entry()) == "missing", c.removed);
    // A link at the temporary name is neither followed nor written through.
    EXPECT_EQ(ReadBytes(Path("target")), QByteArray("x"));
    // The save succeeds even when it cannot remove what sits at its temporary name.
    EXPECT_EQ(ReadBytes(TopList()), FileBytes({kNew}));
}

// The player's own files beside Top.lst stay, whatever they are called; so does anything at
// the temporary's name that no save of this account made, and the save goes on beside it.
INSTANTIATE_TEST_SUITE_P(
    Entries, SaveLeftovers,
    testing::Values(
        LeftoverCase{"temporary file", nullptr, RegularFile("half"), true},
        LeftoverCase{"empty temporary file", nullptr, RegularFile(""), true},
        LeftoverCase{"temporary name of another account", ".Top.lst.kavoli-a1B2c3",
                     RegularFile("half"), false},
        LeftoverCase{"backup", "Top.lst.backup", RegularFile("x"), false},
        LeftoverCase{"gammel", "Top.lst.gammel", RegularFile("x"), false},
        LeftoverCase{"dated copy", "Top.lst.240612", RegularFile("x"), false},
        LeftoverCase{"hidden copy without the mark", ".Top.lst.a1B2c3", RegularFile("x"), false},
        LeftoverCase{"five characters", ".Top.lst.kavoli-a1B2c", RegularFile("x"), false},
        LeftoverCase{"seven characters", ".Top.lst.kavoli-a1B2c3d", RegularFile("x"), false},
        LeftoverCase{"not a letter or digit", ".Top.lst.kavoli-a1_2c3", RegularFile("x"), false},
        LeftoverCase{"other name", ".Top.lsx.kavoli-a1B2c3", RegularFile("x"), false},
        LeftoverCase{"other case", ".top.lst.kavoli-a1B2c3", RegularFile("x"), false},
        LeftoverCase{"folder", nullptr, Folder(), false},
        LeftoverCase{"FIFO", nullptr, Fifo(), false},
        LeftoverCase{"link to a file", nullptr, LinkTo("target"), false}),
    [](const auto& info) { return CaseName(info); });

// Two running copies of the program save at once and lose no entry.
TEST_F(TopListFile, twoRunningCopiesKeepEveryEntry) {
    QStringList expected;
    // The helper fills `expected` with the lines the two copies saved; fatal failures inside it
    // end the test here.
    ASSERT_NO_FATAL_FAILURE(SaveFromTwoCopiesTogether(
        50,
        [this](const QString& line) {
            // An error must not escape across the helper's copies, so it becomes false.
            try {
                AddEntry(TopList(), line);
                return true;
            } catch (...) {
                return false;
            }
        },
        expected));
    // Every saved line is on disk in list order, so neither copy wrote over the other's entry.
    EXPECT_EQ(LoadTopList(TopList()).Strings(), expected);
    // Saving together leaves only the list and its lock.
    EXPECT_EQ(FolderEntries(), kListAndLock);
}

// Saves by players of a family computer, each with an account of their own. These run in
// child processes that take on those accounts, so they need root; they are skipped without it.

namespace {

// One player's account: user, primary group and supplementary groups.
struct Account {
    // The user id to switch to.
    uid_t uid;
    // The primary group id to switch to.
    gid_t gid;
    // Supplementary groups set with setgroups.
    std::vector<gid_t> groups;
};

// The group the three family players share.
constexpr gid_t kFamilyGroup = 65530;
// First family member, also the owner of the private file in the link cases.
const Account kPlayerA{65534, 65534, {kFamilyGroup}};
// Second family member.
const Account kPlayerB{65533, 65533, {kFamilyGroup}};
// Third family member.
const Account kPlayerC{65531, 65531, {kFamilyGroup}};
// Shares no group with the family.
const Account kOutsider{65532, 65532, {}};

// Exit codes a child process reports to RunAs.
enum Outcome : int { Done = 0, CannotCreate, CannotOpen, OtherFailure, NoAccount = 77 };

// Runs `action` as the player's own program would: in a process of the player's account with
// the umask `mask`.
Outcome RunAs(const Account& account, const std::function<void()>& action, mode_t mask = 022) {
    // The action runs in a child so that giving up root for it does not affect the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Order matters: groups and group id must be set while still root, because after setuid
        // the child can no longer change them.
        if (::setgroups(account.groups.size(), account.groups.data()) != 0 ||
            ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0)
            ::_exit(NoAccount);
        ::umask(mask);
        // Each error type becomes its own exit code; _exit skips the child's copy of static
        // destructors and gtest's exit handling.
        try {
            // Runs as the player's account with the given umask.
            action();
            ::_exit(Done);
        } catch (const FileCreateError&) {
            ::_exit(CannotCreate);
        } catch (const FileOpenError&) {
            ::_exit(CannotOpen);
        } catch (...) {
            ::_exit(OtherFailure);
        }
    }
    // Filled by waitpid with how the child ended.
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all count as OtherFailure.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return OtherFailure;
    // The exit code is one of the Outcome values set in the child.
    return static_cast<Outcome>(WEXITSTATUS(status));
}

// A save of `line` to `path`, run as `account`.
Outcome SaveAs(const Account& account, const QString& path, const QString& line,
               mode_t mask = 022) {
    // The lambda keeps references to `path` and `line`, which live until RunAs returns.
    return RunAs(
        account, [&] { AddEntry(path, line); }, mask);
}

// A load of `path`, run as `account`; only whether it threw matters.
Outcome LoadAs(const Account& account, const QString& path) {
    // The loaded lines are discarded.
    return RunAs(account, [&] { LoadTopList(path); });
}

// Tells whether this process can run children under other accounts.
bool CanTakeOtherAccounts() {
    // Checked once: the process must be root and a child must take player A's account; any outcome
    // of the save to "/" other than NoAccount means it could.
    static const bool can = ::geteuid() == 0 && SaveAs(kPlayerA, "/", {}) != NoAccount;
    return can;
}

// Chown first, then chmod, so a chown that clears set-id bits cannot undo a mode such as 02775.
bool SetOwner(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
    return ::chown(Name(path).constData(), uid, gid) == 0 &&
           ::chmod(Name(path).constData(), mode) == 0;
}

// Follows links, unlike Describe.
struct stat StatusOf(const QString& path) {
    struct stat status {};
    // A failed stat fails the test and returns a zeroed status.
    EXPECT_EQ(::stat(Name(path).constData(), &status), 0);
    return status;
}

} // namespace

// Runs saves as other accounts on a shared list at game/Top.lst that holds kAnna.
class PlayerAccounts : public TopListFile {
protected:
    // Skips every derived test when other accounts cannot be taken.
    void SetUp() override {
        // The base SetUp makes the fixture's folder 0755, so the other accounts can reach game
        // inside it.
        TopListFile::SetUp();
        // Probed once and reused by every test.
        if (!CanTakeOtherAccounts())
            GTEST_SKIP() << "needs root to save as other accounts; the permission cases were "
                            "not run";
        // The players' shared folder.
        ASSERT_TRUE(QDir(Path({})).mkdir("game"));
        // The shared list starts with one entry.
        ASSERT_TRUE(WriteFile(Shared(), FileBytes({kAnna})));
    }

    // Path of the shared list.
    QString Shared() const { return Path("game/Top.lst"); }
};

// A folder that forbids new files still allows a save in a file its player may write.
TEST_F(PlayerAccounts, readOnlyFolderWithWritableFileIsWrittenInPlace) {
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kPlayerA.gid, 0644));
    // Root owns the 0555 folder, so player A can neither make a temporary file nor a lock there.
    ASSERT_TRUE(SetOwner(Path("game"), 0, 0, 0555));
    // Taken before the save, to show the file was not replaced.
    const ino_t inode = StatusOf(Shared()).st_ino;
    // The save succeeds in spite of the read-only folder.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), Done);
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kNew, kAnna}));
    // Same inode: the save wrote into the existing file.
    EXPECT_EQ(StatusOf(Shared()).st_ino, inode);
    // No lock could be made in the folder, and none is left.
    EXPECT_EQ(FolderEntries("game"), QStringList{"Top.lst"});
}

// A save in place puts the whole new list behind the old one for a moment: the file may grow
// to twice the largest list, so every list that can be read can be saved so.
TEST_F(PlayerAccounts, listUpToTheReadLimitIsSavedInPlace) {
    // Each line is 16 + 4000 + 2 = 4018 bytes.
    const QByteArray line = FileBytes({EntryLine("50", "200", QString(4000, u'x'))});
    // The bytes the new entry adds to the file.
    const QByteArray added = FileBytes({kNew});
    QByteArray old;
    // Stops while old plus one more line plus the new entry still fit kMaxTopListBytes, so the
    // saved list is as large as a readable one can be.
    while (old.size() + line.size() + added.size() <= kMaxTopListBytes)
        old += line;
    ASSERT_TRUE(WriteFile(Shared(), old));
    // The file belongs to player A, who may write it.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kPlayerA.gid, 0644));
    // The folder forbids new files, so the save must write in place.
    ASSERT_TRUE(SetOwner(Path("game"), 0, 0, 0555));
    // The save in place succeeds though the file may briefly grow past the read limit.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), Done);
    // The new entry has the fewest points, so it comes first.
    EXPECT_EQ(ReadBytes(Shared()), added + old);
    // The saved list can still be read.
    EXPECT_EQ(LoadAs(kPlayerA, Shared()), Done);
}

// A group-shared list keeps its group and mode after another member's save.
TEST_F(PlayerAccounts, groupSharedFileKeepsGroupAndModeForTheNextPlayer) {
    // Owned by player A and the family group, writable by the group.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kFamilyGroup, 0664));
    // Root owns the folder, which the family group may write.
    ASSERT_TRUE(SetOwner(Path("game"), 0, kFamilyGroup, 0775));
    // Player B saves into the list owned by player A.
    EXPECT_EQ(SaveAs(kPlayerB, Shared(), kNew), Done);
    EXPECT_EQ(StatusOf(Shared()).st_gid, kFamilyGroup);
    // Group and mode as before, so player A can still write it after B's save.
    EXPECT_EQ(StatusOf(Shared()).st_mode & 07777, 0664u);
    // Player A saves after player B.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kBo), Done);
    // Points 37, 40 and 60 in list order.
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kNew, kAnna, kBo}));
    // Only the list and its lock remain.
    EXPECT_EQ(FolderEntries("game"), kListAndLock);
}

// A save by root keeps the file's owner, group and mode.
TEST_F(PlayerAccounts, replaceByRootKeepsOwnerGroupAndMode) {
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kFamilyGroup, 0660));
    // Runs in the test process itself, as root.
    AddEntry(Shared(), kNew);
    // Taken after root's save.
    const struct stat status = StatusOf(Shared());
    // Still player A's.
    EXPECT_EQ(status.st_uid, kPlayerA.uid);
    // Still the family group's.
    EXPECT_EQ(status.st_gid, kFamilyGroup);
    // Mode unchanged by root's umask.
    EXPECT_EQ(status.st_mode & 07777, 0660u);
}

// A read-only file is not replaced, even by a player who could replace it.
TEST_F(PlayerAccounts, readOnlyFileIsLeftAlone) {
    // Player A owns the file but cannot write it.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kPlayerA.gid, 0444));
    // Player A may write the folder and so could replace the file, yet the save refuses.
    ASSERT_TRUE(SetOwner(Path("game"), kPlayerA.uid, kPlayerA.gid, 0755));
    // The save reports a create error.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), CannotCreate);
    // The file is unchanged.
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kAnna}));
}

// A list the player cannot read is never written over.
TEST_F(PlayerAccounts, unreadableFileIsNeverWrittenOver) {
    // Writable but not readable: saving would lose the entries it could not read.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kPlayerA.gid, 0200));
    // Player A owns the folder too.
    ASSERT_TRUE(SetOwner(Path("game"), kPlayerA.uid, kPlayerA.gid, 0755));
    // The save reports an open error.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), CannotOpen);
    // The old entry is still there.
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kAnna}));
}

// Another account's leftover temporary file stays.
TEST_F(PlayerAccounts, anotherAccountsTemporaryFileIsKept) {
    // A name of the form of another account's temporary file.
    const QString leftover = Path("game/.Top.lst.kavoli-a1B2c3");
    ASSERT_TRUE(WriteFile(leftover, "half"));
    // Owned by player B in the shared folder.
    ASSERT_TRUE(SetOwner(leftover, kPlayerB.uid, kPlayerB.gid, 0644));
    // The shared list is group-writable.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kFamilyGroup, 0664));
    // The folder is shared by the family group.
    ASSERT_TRUE(SetOwner(Path("game"), 0, kFamilyGroup, 0775));
    // Player A's save succeeds beside player B's leftover.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), Done);
    // Player B's leftover is left untouched.
    EXPECT_EQ(ReadBytes(leftover), QByteArray("half"));
}

// A shared folder with no list yet: the first member's save makes the list and its lock, and
// every other member can then take that lock, whatever the first one's umask.
struct SharedFolderCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Group of the folder and of any list root makes.
    gid_t group;
    // Mode of the folder; 02775 includes the set-group-id bit.
    mode_t folderMode;
    mode_t listMode; // of a list that root made before; 0: no list yet
    // Umask of every saver.
    mode_t mask;
    // Accounts that save in turn, each once.
    std::vector<Account> savers;
    // The mode the lock must have after all the saves.
    mode_t lockMode;
};

void PrintTo(const SharedFolderCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over SharedFolderCase.
class SharedFolder : public PlayerAccounts, public testing::WithParamInterface<SharedFolderCase> {};

// Checks that the first saver's lock can be taken by every later saver.
TEST_P(SharedFolder, firstSaverMakesALockEveryOtherSaverCanTake) {
    // The case for this run.
    const SharedFolderCase& c = GetParam();
    // The lines the list must hold at the end.
    QStringList expected;
    // Zero means no list yet; the fixture's list is removed instead.
    if (c.listMode) {
        // Root owns the list that already exists.
        ASSERT_TRUE(SetOwner(Shared(), 0, c.group, c.listMode));
        // The existing list's entry stays in the result.
        expected.append(kAnna);
    } else {
        ASSERT_TRUE(QFile::remove(Shared()));
    }
    // Root owns the folder, so the lock's owner is the first saver.
    ASSERT_TRUE(SetOwner(Path("game"), 0, c.group, c.folderMode));
    // Each saver saves once, in turn.
    for (const Account& saver : c.savers) {
        // Each line is named by its saver's uid, so every saver's line can be told apart.
        const QString line = EntryLine("40", "200", QString::number(saver.uid));
        // Every saver's save must succeed whatever the umask.
        EXPECT_EQ(SaveAs(saver, Shared(), line, c.mask), Done) << "account " << saver.uid;
        // Every saved line stays in the list.
        expected.append(line);
    }
    // The expected lines are put in list order.
    SortInListOrder(expected);
    // No saver lost another's entry.
    EXPECT_EQ(LoadTopList(Shared()).Strings(), expected);
    // The lock made by the first saver.
    const struct stat lock = StatusOf(Path("game/.Top.lst.lock"));
    // Group folders give 0660 whatever the umask; a folder anybody may write gives 0666, so the
    // outsider can take the lock too.
    EXPECT_EQ(lock.st_mode & 07777, c.lockMode);
    if (c.lockMode == 0660) {
        // Group-only locks carry the family group even without the set-group-id bit on the folder.
        EXPECT_EQ(lock.st_gid, kFamilyGroup);
    }
    // Only the list and its lock remain.
    EXPECT_EQ(FolderEntries("game"), kListAndLock);
}

// Members of the family group only.
const std::vector<Account> kFamily{kPlayerA, kPlayerB, kPlayerC};
// Includes an account outside the family, for the folder anybody may write.
const std::vector<Account> kAnybody{kPlayerA, kOutsider, kPlayerB};

// The umask 022 cases show the lock mode does not follow the umask.
INSTANTIATE_TEST_SUITE_P(
    Folders, SharedFolder,
    testing::Values(
        SharedFolderCase{"group folder, umask 002", kFamilyGroup, 02775, 0, 002, kFamily, 0660},
        SharedFolderCase{"group folder, umask 022", kFamilyGroup, 02775, 0, 022, kFamily, 0660},
        SharedFolderCase{"group-writable folder without setgid", kFamilyGroup, 0775, 0, 022,
                         kFamily, 0660},
        SharedFolderCase{"group folder with a 664 list", kFamilyGroup, 0775, 0664, 022, kFamily,
                         0660},
        SharedFolderCase{"folder anybody may write", 0, 0777, 0, 022, kAnybody, 0666},
        SharedFolderCase{"folder anybody may write with a 666 list", 0, 0777, 0666, 022, kAnybody,
                         0666}),
    [](const auto& info) { return CaseName(info); });

// A lock that an earlier save made for its own account alone: the others still save, beside
// it, and its owner's next save widens it for them.
TEST_F(PlayerAccounts, lockOfOneAccountAloneHoldsUpNoMemberAndItsOwnerWidensIt) {
    // The writers' lock, made beforehand by player A for A alone.
    const QString lock = Path("game/.Top.lst.lock");
    // The list is group-writable.
    ASSERT_TRUE(SetOwner(Shared(), kPlayerA.uid, kFamilyGroup, 0664));
    // An empty lock file.
    ASSERT_TRUE(WriteFile(lock, {}));
    // A lock player A alone can open.
    ASSERT_TRUE(SetOwner(lock, kPlayerA.uid, kPlayerA.gid, 0600));
    // A shared folder with the set-group-id bit.
    ASSERT_TRUE(SetOwner(Path("game"), 0, kFamilyGroup, 02775));
    // Player B cannot open the lock yet still saves.
    EXPECT_EQ(SaveAs(kPlayerB, Shared(), kNew), Done);
    // Player A, the lock's owner, saves next.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kBo), Done);
    // A's save widened the lock to the group.
    EXPECT_EQ(StatusOf(lock).st_mode & 07777, 0660u);
    // The widened lock carries the family group.
    EXPECT_EQ(StatusOf(lock).st_gid, kFamilyGroup);
    // Player C can save after the widening.
    EXPECT_EQ(SaveAs(kPlayerC, Shared(), kAnna), Done);
    // C's save adds a second kAnna beside the one already in the list.
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kNew, kAnna, kAnna, kBo}));
    // B's save left no file beside the list and lock.
    EXPECT_EQ(FolderEntries("game"), kListAndLock);
}

// A member who cannot open the writers' lock (another member's, made before locks were made
// for all) takes turns by the lock made by an exclusive create; one who can open it, by flock.
// Saving together, neither loses the other's entries.
TEST_F(PlayerAccounts, memberWhoCannotOpenTheLockAndOneWhoCanLoseNoEntrySavingTogether) {
    // The writers' lock, which player C alone can open.
    const QString lock = Path("game/.Top.lst.lock");
    // A list anybody may write.
    ASSERT_TRUE(SetOwner(Shared(), 0, kFamilyGroup, 0666));
    // An empty lock file.
    ASSERT_TRUE(WriteFile(lock, {}));
    // Player B cannot open this lock.
    ASSERT_TRUE(SetOwner(lock, kPlayerC.uid, kPlayerC.gid, 0600));
    // Anybody may write the folder.
    ASSERT_TRUE(SetOwner(Path("game"), 0, kFamilyGroup, 02777));
    // Filled by the helper with the lines the copies saved.
    QStringList expected;
    // Fatal failures inside the helper end the test here.
    ASSERT_NO_FATAL_FAILURE(SaveFromTwoCopiesTogether(
        40,
        [this](const QString& line) {
            // An error must not escape across the helper's copies, so it becomes false.
            try {
                AddEntry(Shared(), line);
                return true;
            } catch (...) {
                return false;
            }
        },
        expected,
        [](int copy) {
            // The first copy stays root, who opens any lock; the second cannot open this one.
            const Account& member = kPlayerB;
            // Switches the second copy to player B; returning false on a failed switch lets the
            // helper report it instead of saving as root.
            return copy == 0 || (::setgroups(member.groups.size(), member.groups.data()) == 0 &&
                                 ::setgid(member.gid) == 0 && ::setuid(member.uid) == 0);
        }));
    // The list held kAnna before either copy saved.
    expected.append(kAnna);
    // The expected lines are put in list order.
    SortInListOrder(expected);
    // No entry of either copy was lost.
    EXPECT_EQ(LoadTopList(Shared()).Strings(), expected);
    // Only the list and its lock remain.
    EXPECT_EQ(FolderEntries("game"), kListAndLock);
}

namespace {

// Takes every lock that `account` can take on the folder and everything in it: flock,
// exclusive where it may, else shared, and a POSIX read lock on each file it can open. Holds
// them in a child process until the object goes.
class LocksHeldBy {
public:
    // Two pipes: `ready` carries the count of flocks from child to parent, and `m_release` holds
    // the child until the parent closes its end.
    LocksHeldBy(const Account& account, const QString& folder) {
        int ready[2];
        // On failure no child is made and Held() stays 0.
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        // The locks are held by a child so the test process stays root and keeps no lock itself.
        m_pid = ::fork();
        // Only the child runs this branch.
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            // Groups and group id must be set while still root, as in RunAs.
            if (::setgroups(account.groups.size(), account.groups.data()) != 0 ||
                ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0)
                ::_exit(NoAccount);
            // The folder itself is locked too, not only the files in it.
            QStringList paths{folder};
            // Every entry in the folder, hidden ones included.
            for (const QString& entry : QDir(folder).entryList(
                     QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                paths.append(folder + u'/' + entry);
            // Counts the flocks taken.
            int held = 0;
            // Tries each path that the account can open.
            for (const QString& path : paths) {
                // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
                const int fd = ::open(Name(path).constData(), O_RDONLY | O_NONBLOCK);
                // Paths the account cannot open are passed over.
                if (fd < 0)
                    continue;
                // Exclusive when no one else holds it, else shared; either one counts.
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || ::flock(fd, LOCK_SH | LOCK_NB) == 0)
                    ++held;
                // A zero length locks the whole file.
                struct flock readLock {};
                // A read lock is the only POSIX lock a descriptor opened read-only may take.
                readLock.l_type = F_RDLCK;
                // Offsets count from the start of the file.
                readLock.l_whence = SEEK_SET;
                ::fcntl(fd, F_SETLK, &readLock);
            }
            // The count fits a char for the few entries here.
            const char count = static_cast<char>(held);
            // Tells the parent the locks are in place.
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &count, 1);
            // Reading stays blocked until the parent closes its end.
            char done = 0;
            // The read returns at end of file once the destructor closes the write end, and the
            // child then exits.
            [[maybe_unused]] const ssize_t got = ::read(m_release[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        // Stays 0 if the child sends nothing.
        char count = 0;
        // The parent closed its own write end first, so if the child exits without writing, as
        // when it cannot take the account, this read returns 0 and m_held stays 0.
        if (::read(ready[0], &count, 1) == 1)
            m_held = count;
        ::close(ready[0]);
    }
    // Closing the write end ends the child's read; waiting reaps the child so its locks are gone
    // before the test goes on.
    ~LocksHeldBy() {
        ::close(m_release[1]);
        // Nothing to reap when no child was made.
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    // Copies are deleted so that one child is waited for once only.
    LocksHeldBy(const LocksHeldBy&) = delete;
    LocksHeldBy& operator=(const LocksHeldBy&) = delete;

    // How many flocks the child took.
    int Held() const { return m_held; }

private:
    // The child's process id, or -1 when none was made.
    pid_t m_pid = -1;
    // Both ends start at -1 for the case where a pipe could not be made.
    int m_release[2]{-1, -1};
    // Count of flocks the child reported.
    int m_held = 0;
};

} // namespace

// An account outside the family can read the family list, and so lock whatever it can open;
// none of it keeps a member from reading the list or saving a result, at once.
TEST_F(PlayerAccounts, outsiderHoldingEveryLockItCanTakeBlocksNoMember) {
    // Group-writable list that others may still read.
    ASSERT_TRUE(SetOwner(Shared(), 0, kFamilyGroup, 0664));
    // An empty writers' lock.
    ASSERT_TRUE(WriteFile(Path("game/.Top.lst.lock"), {}));
    // The lock is open to the family group only, so the outsider cannot open it.
    ASSERT_TRUE(SetOwner(Path("game/.Top.lst.lock"), 0, kFamilyGroup, 0660));
    // Anybody may read the folder.
    ASSERT_TRUE(SetOwner(Path("game"), 0, kFamilyGroup, 02775));
    // Holds the outsider's locks until the end of the test.
    const LocksHeldBy outsider(kOutsider, Path("game"));
    // The folder and the list are the two entries the outsider can open; fewer means the setup did
    // not work.
    ASSERT_EQ(outsider.Held(), 2) << "the outsider should lock the folder and the list";

    // Times the member's load and save together.
    QElapsedTimer took;
    // Starts before the member's load.
    took.start();
    // The member's load succeeds.
    EXPECT_EQ(LoadAs(kPlayerA, Shared()), Done);
    // The member's save succeeds.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), Done);
    // Under a second for both shows neither waited on a flock or POSIX lock held by the outsider.
    EXPECT_LT(took.elapsed(), 1000) << "a member waited for the outsider's locks";
    // The save went through in spite of the outsider's locks.
    EXPECT_EQ(ReadBytes(Shared()), FileBytes({kNew, kAnna}));
}

// Top.lst as a symbolic link in a group-shared folder, to a private file of player A outside
// it. Player A's program follows the link only where A or the folder's owner made it.
struct LinkCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    // Owner of the link itself, set with lchown.
    uid_t linkOwner;
    // Owner of the shared folder.
    uid_t folderOwner;
    // Expected outcome of player A's load.
    Outcome load;
    // Expected outcome of player A's save.
    Outcome save;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

// Parameterised suite over LinkCase.
class TopListLink : public PlayerAccounts, public testing::WithParamInterface<LinkCase> {};

// Checks when a link at Top.lst is followed.
TEST_P(TopListLink, isFollowedOnlyWhereThePlayerOrTheFoldersOwnerMadeIt) {
    // The case for this run.
    const LinkCase& c = GetParam();
    // Player A's private file that the link points to.
    const QString notes = Path("private/notes.txt");
    // A folder beside game, outside it.
    ASSERT_TRUE(QDir(Path({})).mkdir("private"));
    // The private file looks like a list.
    ASSERT_TRUE(WriteFile(notes, FileBytes({kAnna})));
    // Only player A can read or write the private file.
    ASSERT_TRUE(SetOwner(notes, kPlayerA.uid, kPlayerA.gid, 0600));
    // Only player A can enter the private folder.
    ASSERT_TRUE(SetOwner(Path("private"), kPlayerA.uid, kPlayerA.gid, 0700));
    // The fixture's list is replaced by the link.
    ASSERT_TRUE(QFile::remove(Shared()));
    // The link's target is an absolute path.
    ASSERT_EQ(::symlink(Name(notes).constData(), Name(Shared()).constData()), 0);
    // lchown sets the link's own owner without touching the target.
    ASSERT_EQ(::lchown(Name(Shared()).constData(), c.linkOwner, kFamilyGroup), 0);
    // The folder's owner, with the family group.
    ASSERT_TRUE(SetOwner(Path("game"), c.folderOwner, kFamilyGroup, 0775));

    // Load succeeds only where the case allows it.
    EXPECT_EQ(LoadAs(kPlayerA, Shared()), c.load);
    // Save succeeds only where the case allows it.
    EXPECT_EQ(SaveAs(kPlayerA, Shared(), kNew), c.save);
    // The private file changes only when the save was allowed.
    EXPECT_EQ(ReadBytes(notes), c.save == Done ? FileBytes({kNew, kAnna}) : FileBytes({kAnna}));
    // The link itself stays in place whatever the outcome.
    EXPECT_TRUE(QFileInfo(Shared()).isSymLink());
    // No lock and no temporary file appear in the shared folder in any case.
    EXPECT_EQ(FolderEntries("game"), QStringList{"Top.lst"});
    // A save that followed the link made its lock beside the target, named after it; a refused one
    // made nothing there.
    const QStringList privateEntries =
        c.save == Done ? QStringList{".notes.txt.lock", "notes.txt"} : QStringList{"notes.txt"};
    // Only the private file, plus its lock after a save.
    EXPECT_EQ(FolderEntries("private"), privateEntries);
}

// A link is followed when its owner is player A or the folder's owner, root included; a link of
// another player or root's link in another player's folder is refused.
INSTANTIATE_TEST_SUITE_P(
    Owners, TopListLink,
    testing::Values(LinkCase{"the player's own link", kPlayerA.uid, 0, Done, Done},
                    LinkCase{"the folder owner's link", kPlayerB.uid, kPlayerB.uid, Done, Done},
                    LinkCase{"root's link in root's folder", 0, 0, Done, Done},
                    LinkCase{"another player's link", kPlayerB.uid, 0, CannotOpen, CannotCreate},
                    LinkCase{"root's link in another player's folder", 0, kPlayerB.uid, CannotOpen,
                             CannotCreate}),
    [](const auto& info) { return CaseName(info); });

namespace {

// Exit code of the child when the tmpfs cannot be set up; differs from the 0 and 1 of the check
// itself.
constexpr int kCannotMount = 78;

// Fills the file system that holds `folder` to its last byte.
void FillFileSystem(const QString& folder) {
    // A file that takes up the free space.
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered, so each write reaches the file system and its failure is seen at once.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    // Whole pages first, for speed.
    const QByteArray page(4096, 'f');
    // Stops when a page no longer fits.
    while (filler.write(page) == page.size()) {
    }
    // Single bytes then use up the last space.
    while (filler.write("f", 1) == 1) {
    }
}

} // namespace

// Where the folder forbids a new file, a save writes in place; on a full disk it fails and the
// old list stays as it was, byte for byte. The disk is a small tmpfs mounted over the folder
// where only a child process sees it.
TEST_F(PlayerAccounts, inPlaceWriteOnAFullDiskLeavesTheOldFileWhole) {
    // The old list ends four bytes short of a page, so the new line needs one page more.
    QStringList lines;
    // Entries of the form "<n>   0200     Spiller" until the list reaches 64 KiB; points cycle
    // from 0 to 99.
    while (FileBytes(lines).size() < 64 * 1024)
        lines.append(EntryLine(QString::number(lines.size() % 100), "200", "Spiller"));
    // Bytes the last line must take so the file ends four bytes short of a page boundary. Example:
    // a size of 65550 has 14 bytes into its last page, so rest = 8192 - 14 - 4 = 8174 and the file
    // grows to 73724, which is 4 short of 73728.
    const qsizetype rest = 2 * 4096 - FileBytes(lines).size() % 4096 - 4;
    // The name is rest minus 16 for the numbers and blanks and 2 for CR LF, so the whole line with
    // its break is `rest` bytes.
    lines.append(EntryLine("99", "200", QString(rest - 16 - 2, u'x')));
    // The list as it stands before the save.
    const QByteArray old = FileBytes(lines);

    // Only the child changes mount namespace, so the test process and the host never see the
    // tmpfs.
    const pid_t pid = ::fork();
    // A failed fork fails the test.
    ASSERT_GE(pid, 0);
    // The child sets up the disk and runs the save.
    if (pid == 0) {
        // The shared folder, which the tmpfs will cover.
        const QByteArray folder = Name(Path("game"));
        // A new mount namespace, made private recursively so the mount does not reach other
        // namespaces; a 256 KiB tmpfs whose root is 0555 then covers the game folder.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=256k,mode=0555") != 0)
            ::_exit(kCannotMount);
        // Root writes the list despite the 0555 mode, then gives it to player A.
        const bool ready =
            WriteFile(Shared(), old) && SetOwner(Shared(), kPlayerA.uid, kPlayerA.gid, 0644);
        // Fills the tmpfs to its last byte.
        FillFileSystem(Path("game"));
        // Player A cannot make a temporary file in the 0555 folder, so the save must write in
        // place and run out of space.
        const Outcome saved = SaveAs(kPlayerA, Shared(), kNew);
        // Read back after the failed save.
        QFile file(Shared());
        // The file must still be the old list, byte for byte.
        const bool whole = file.open(QIODevice::ReadOnly) && file.readAll() == old;
        ::_exit(ready && saved == CannotCreate && whole ? 0 : 1);
    }
    // Filled by waitpid with how the child ended.
    int status = 0;
    // Waiting for the child must succeed.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal fails the test.
    ASSERT_TRUE(WIFEXITED(status));
    // Systems that cannot mount a tmpfs this way skip instead of failing.
    if (WEXITSTATUS(status) == kCannotMount)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Zero means the save failed and the file was whole.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail, or the old file changed";
}

// Where a result goes: the list it is meant for, else the player's own, and what the player is
// told. "missing folder" is a list in a folder that does not exist: it cannot be written.
struct ResultCase {
    // Name of the case, used both as the gtest name and by PrintTo.
    const char* name;
    const char* meant;    // "list", "folder" (a folder named Top.lst) or "missing folder"
    const char* fallback; // the same, or "" for no other list
    // Passed to SaveResult as whether the player has no home folder.
    bool noHome;
    // The list SaveResult must report it used.
    ResultSave::Where where;
    const char* message; // %1 the meant list, %2 the fallback; "" for none
};

void PrintTo(const ResultCase& c, std::ostream* out) {
    *out << c.name;
}

// Makes the meant and fallback lists a case describes and checks SaveResult's choice.
class ResultDestination : public TopListFile, public testing::WithParamInterface<ResultCase> {
protected:
    // The list of the kind `kind` in the folder `dir`; empty for none.
    QString ListOf(const QString& kind, const QString& dir) {
        // No kind means no list, and an empty path.
        if (kind.isEmpty())
            return {};
        // Nothing is made, so the folder is missing.
        if (kind == "missing folder")
            return Path(dir + "/missing/Top.lst");
        // Makes the case's folder, any missing parents included.
        EXPECT_TRUE(QDir(Path({})).mkpath(dir));
        // A folder named Top.lst, so the path exists but is no regular file.
        if (kind == "folder") {
            // A failed mkdir fails the test but still returns the path.
            EXPECT_TRUE(QDir(Path(dir)).mkdir("Top.lst"));
        }
        // A "list" kind leaves no file at the path, so the save creates it.
        return Path(dir + "/Top.lst");
    }
};

// Checks where a result goes and what the player is told.
TEST_P(ResultDestination, goesWhereItCanAndTellsWhere) {
    // The case for this run.
    const ResultCase& c = GetParam();
    // Built in "familie" so the two lists never share a folder.
    const QString meant = ListOf(c.meant, "familie");
    // Built in "own"; empty for no fallback.
    const QString fallback = ListOf(c.fallback, "own");
    // The new entry kNew is saved.
    const ResultSave result = SaveResult({meant, fallback, c.noHome}, kNew, {}, {});
    // The list SaveResult chose.
    EXPECT_EQ(result.where, c.where);
    // The name dialog stays open exactly when the result went nowhere, so the player can try
    // again.
    EXPECT_EQ(result.KeepNameDialogOpen(), c.where == ResultSave::Where::Nowhere);
    // The expected message with its placeholders.
    QString message = c.message;
    // %2 messages name both lists, filled in order as %1 and %2.
    if (message.contains("%2"))
        message = message.arg(meant, fallback);
    else if (message.contains("%1"))
        message = message.arg(meant);
    // Compared once the paths are filled in.
    EXPECT_EQ(result.message, message);
    // When a list took the result, its path, bytes and lines are checked.
    if (c.where != ResultSave::Where::Nowhere) {
        // The path of the list that took the result.
        const QString path = c.where == ResultSave::Where::Meant ? meant : fallback;
        // The result reports the path it saved to.
        EXPECT_EQ(result.path, path);
        // The chosen list holds only the new entry.
        EXPECT_EQ(ReadBytes(path), FileBytes({kNew}));
        // The returned lines match what was written.
        EXPECT_EQ(result.save.lines.Strings(), QStringList{kNew});
    }
}

// "a single list tells by its own error" expects an empty message: with no fallback and a home
// folder, SaveResult leaves the message empty, while "no own list without a home" gets a message
// that also says there is no list of the player's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultDestination,
    testing::Values(
        ResultCase{"meant list takes it", "list", "list", false, ResultSave::Where::Meant, ""},
        ResultCase{"own list takes what the meant one cannot", "folder", "list", false,
                   ResultSave::Where::Fallback,
                   "Familiens liste %1 kunne ikke bruges. Dit resultat er gemt i din egen "
                   "liste: %2"},
        ResultCase{"neither takes it", "folder", "missing folder", false,
                   ResultSave::Where::Nowhere,
                   "Dit resultat kunne ikke gemmes.\nFamiliens liste %1: den er ikke en "
                   "almindelig fil.\nDin egen liste %2: den kan ikke skrives.\nTryk \"Færdig\" "
                   "for at prøve igen."},
        ResultCase{"no own list without a home", "folder", "", true, ResultSave::Where::Nowhere,
                   "Dit resultat kunne ikke gemmes i familiens liste %1: den er ikke en "
                   "almindelig fil.\nDu har ingen egen liste, for du har ingen hjemmemappe.\n"
                   "Tryk \"Færdig\" for at prøve igen."},
        ResultCase{"a single list tells by its own error", "folder", "", false,
                   ResultSave::Where::Nowhere, ""}),
    [](const auto& info) { return CaseName(info); });
