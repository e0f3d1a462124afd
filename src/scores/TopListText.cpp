#include "scores/TopListText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The characters of the bytes 0x80..0x9F. The five bytes that Windows-1252 leaves undefined
// stand for the control characters of the same number, so every byte survives a load and save.
constexpr std::array<char16_t, 32> kHighBytes{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

constexpr char kUnknownCharacter = '?';

bool IsHighByte(char16_t code) {
    return code >= 0x80 && code < 0xA0;
}

QChar CharacterOfByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return IsHighByte(code) ? QChar(kHighBytes[code - 0x80]) : QChar(code);
}

char ByteOfCharacter(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x100 && !IsHighByte(code))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return kUnknownCharacter;
}

QString DecodeLine(QByteArrayView bytes) {
    QString line(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        line[i] = CharacterOfByte(bytes[i]);
    return line;
}

// Writes the bytes of `line` from `out` on; gives the position after them.
char* EncodeLine(const QString& line, char* out) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (IsSurrogatePairAt(line, i)) {
            *out++ = kUnknownCharacter;
            ++i;
        } else {
            *out++ = ByteOfCharacter(line[i]);
        }
    }
    return out;
}

QByteArray EncodedLine(const QString& line) {
    // One byte for each UTF-16 unit at most, as a surrogate pair becomes one "?".
    QByteArray bytes(line.size(), Qt::Uninitialized);
    bytes.truncate(EncodeLine(line, bytes.data()) - bytes.data());
    return bytes;
}

char* Append(QByteArrayView bytes, char* out) {
    return std::copy(bytes.begin(), bytes.end(), out);
}

char* AppendLineBreak(char* out) {
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The bytes up to the first NUL, which ends the text.
QByteArrayView TextBeforeNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul);
}

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

// Where the next line begins after the break at `end`: CR LF, a lone CR or a lone LF.
qsizetype AfterLineBreak(QByteArrayView text, qsizetype end) {
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

// Calls `take` with the start and length of each line of a file's bytes.
template <class Take> void ForEachLine(const QByteArray& bytes, Take take) {
    const QByteArrayView text = TextBeforeNul(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        take(start, end - start);
        start = AfterLineBreak(text, end);
    }
}

// Each byte's character as a case-insensitive comparison of strings sees it: case-folded.
std::array<char16_t, 256> FoldedCharacters() {
    std::array<char16_t, 256> folded{};
    for (int byte = 0; byte < 256; ++byte)
        folded[byte] = CharacterOfByte(static_cast<char>(byte)).toCaseFolded().unicode();
    return folded;
}

// The list order of the lines' characters, compared as the bytes stand, without decoding them.
bool BytesInListOrder(QByteArrayView a, QByteArrayView b) {
    static const std::array<char16_t, 256> folded = FoldedCharacters();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = folded[static_cast<unsigned char>(a[i])];
        const char16_t y = folded[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

TopListLines::TopListLines(QByteArray fileBytes)
    : m_text(std::move(fileBytes)) {
    m_text.truncate(std::numeric_limits<qint32>::max());
    // Counted first, so the list of lines takes no more room than they need.
    const auto isEntry = [](qsizetype length) { return length <= kMaxEntryBytes; };
    qsizetype entries = 0;
    ForEachLine(m_text, [&](qsizetype, qsizetype length) { entries += isEntry(length); });
    m_lines.reserve(entries);
    ForEachLine(m_text, [&](qsizetype start, qsizetype length) {
        if (isEntry(length))
            m_lines.append({static_cast<qint32>(start), static_cast<qint32>(length)});
    });
}

QByteArrayView TopListLines::BytesOf(const Span& span) const {
    return QByteArrayView(m_text).sliced(span.start, span.length);
}

QString TopListLines::Line(qsizetype row) const {
    return DecodeLine(BytesOf(m_lines[row]));
}

std::optional<QString> TopListLines::LineBefore(qsizetype row, char stop) const {
    const QByteArrayView line = BytesOf(m_lines[row]);
    const qsizetype end = line.indexOf(stop);
    if (end < 0)
        return std::nullopt;
    return DecodeLine(line.first(end));
}

QStringList TopListLines::Strings() const {
    QStringList strings;
    strings.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        strings.append(Line(row));
    return strings;
}

void TopListLines::SortInListOrder() {
    const auto inOrder = [this](const Span& a, const Span& b) {
        return BytesInListOrder(BytesOf(a), BytesOf(b));
    };
    // Looked at without a change first, so that lines shared with a list box stay shared.
    if (!std::is_sorted(m_lines.cbegin(), m_lines.cend(), inOrder))
        std::stable_sort(m_lines.begin(), m_lines.end(), inOrder);
}

QByteArray TopListLines::FileBytesWith(const QString& line) const {
    const QByteArray added = EncodedLine(line);
    const auto at = std::upper_bound(m_lines.begin(), m_lines.end(), added,
                                     [this](const QByteArray& text, const Span& span) {
                                         return BytesInListOrder(text, BytesOf(span));
                                     });
    qsizetype total = added.size() + 2;
    for (const Span& span : m_lines)
        total += span.length + 2;
    QByteArray bytes(total, Qt::Uninitialized);
    char* out = bytes.data();
    for (auto span = m_lines.begin(); span != m_lines.end(); ++span) {
        if (span == at)
            out = AppendLineBreak(Append(added, out));
        out = AppendLineBreak(Append(BytesOf(*span), out));
    }
    if (at == m_lines.end())
        AppendLineBreak(Append(added, out));
    return bytes;
}

qsizetype TopListLineCount(const QByteArray& fileBytes) {
    qsizetype count = 0;
    ForEachLine(fileBytes, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

QByteArray EncodeTopList(const QStringList& lines) {
    qsizetype most = 0;
    for (const QString& line : lines)
        most += line.size() + 2;
    QByteArray bytes(most, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QString& line : lines)
        out = AppendLineBreak(EncodeLine(line, out));
    bytes.truncate(out - bytes.data());
    return bytes;
}

bool IsSurrogatePairAt(const QString& text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}
