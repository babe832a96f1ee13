#include "platform/Cp1252.h"

#include <array>

namespace vevav {

namespace {

// Code points of the bytes 0x80-0x9F; the rest of the upper half equals the byte value.
constexpr char16_t kUpper[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<char16_t, 128> MakeTable()
{
    std::array<char16_t, 128> t{};
    for (int i = 0; i < 128; ++i)
        t[i] = i < 32 ? kUpper[i] : char16_t(0x80 + i);
    return t;
}

// Code points of the bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kHighHalf = MakeTable();

char EncodeUnit(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighHalf[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray ToCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(EncodeUnit(c));  // a lone surrogate is not in the table either: '?'
    }
    return out;
}

QString FromCp1252(const char* bytes, qsizetype count)
{
    QString out;
    if (count <= 0)
        return out;
    out.resize(count);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return out;
}

QString FromCp1252(const QByteArray& bytes)
{
    return FromCp1252(bytes.constData(), bytes.size());
}

} // namespace vevav
