// Streams, Windows-1252 text and string lists: the byte-level behaviour the drawing file relies on.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/StringList.h"

using namespace vevav;

namespace {

// Each value is cut to its low byte by char(v), so 0xFF and -1 would give the same byte.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

TEST(Stream, TypedValuesAreLittleEndianAndRoundTrip)
{
    TMemoryStream s;
    // Little-endian: the low byte 0x04 comes first.
    s.WriteInt32(0x01020304);
    EXPECT_EQ(s.Bytes(), Bytes({0x04, 0x03, 0x02, 0x01}));

    s.WriteInt32(-2);
    s.WriteUInt32(0xFFFFFFF0u);
    s.WriteUInt8(0xAB);
    s.WriteUInt16(0xBEEF);
    s.WriteInt64(-0x0123456789ABCDEFLL);
    // The single starts at offset 4 + 4 + 4 + 1 + 2 + 8 = 23, which the slice check below reads.
    s.WriteSingle(-1.5f);
    s.WriteDouble(0.1);
    s.WriteBool(true);
    // A true value other than 1; the read below expects the 2 back, so neither side folds it to 1.
    s.WriteBool(2);
    // Widths per type: int32, uint32 and single take 4, uint8 and bool 1, uint16 2, int64 and
    // double 8, for 37 bytes in all.
    EXPECT_EQ(s.Size(), 4 + 4 + 4 + 1 + 2 + 8 + 4 + 8 + 1 + 1);
    // Single -1.5 is 0xBFC00000, stored low byte first.
    EXPECT_EQ(s.Bytes().mid(23, 4), Bytes({0x00, 0x00, 0xC0, 0xBF}));

    // Reads start from the current position, so the stream is rewound to read the values back in
    // write order.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadInt32(), 0x01020304);
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadUInt32(), 0xFFFFFFF0u);
    EXPECT_EQ(s.ReadUInt8(), 0xAB);
    EXPECT_EQ(s.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(s.ReadInt64(), -0x0123456789ABCDEFLL);
    EXPECT_EQ(s.ReadSingle(), -1.5f);
    // Exact equality holds because the double's eight bytes are stored bit for bit.
    EXPECT_EQ(s.ReadDouble(), 0.1);
    EXPECT_EQ(s.ReadBool(), 1);
    EXPECT_EQ(s.ReadBool(), 2);  // kept as read
    // Nothing is left over, so each read consumed exactly as many bytes as its write produced.
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(Stream, ShortReadsRaiseReadError)
{
    TMemoryStream s(Bytes({1, 2, 3}));
    // Only three bytes are there, so a four-byte read raises.
    EXPECT_THROW(s.ReadInt32(), EReadError);

    s.SetPosition(0);
    char buf[8];
    // A negative count is refused like one that runs past the end.
    EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
    EXPECT_THROW(s.ReadFixedText(4), EReadError);
    EXPECT_EQ(s.Position(), 0);  // a length checked up front consumes nothing

    s.SetPosition(10);  // past the end: nothing left, no error until a read
    EXPECT_EQ(s.Remaining(), 0);
    // The untyped Read reports the count it got (0 here) instead of raising, unlike the typed read
    // on the next line.
    EXPECT_EQ(s.Read(buf, 1), 0);
    EXPECT_THROW(s.ReadUInt8(), EReadError);
    // A negative position is rejected at once, unlike a position past the end.
    EXPECT_THROW(s.SetPosition(-1), EStreamError);
}

TEST(Stream, MemoryStreamGrowsAndCopies)
{
    TMemoryStream s;
    s.SetPosition(3);
    s.WriteUInt8(7);  // writing past the end fills the gap with zeros
    EXPECT_EQ(s.Bytes(), Bytes({0, 0, 0, 7}));
    // Truncates to 2 bytes while the position stays at 4; Remaining reports 0 and does not go
    // negative.
    s.SetSize(2);
    EXPECT_EQ(s.Size(), 2);
    EXPECT_EQ(s.Remaining(), 0);

    TMemoryStream src(QByteArrayLiteral("abcdef"));
    src.SetPosition(1);
    TMemoryStream dst;
    // Copies from the source's current position 1, so "bcd", and moves the source on to 4.
    EXPECT_EQ(dst.CopyFrom(src, 3), 3);
    EXPECT_EQ(dst.Bytes(), QByteArrayLiteral("bcd"));
    EXPECT_EQ(src.Position(), 4);
    // A zero count copies nothing and still succeeds.
    EXPECT_EQ(dst.CopyFrom(src, 0), 0);
    // More than the source holds: refused before anything is written.
    EXPECT_THROW(dst.CopyFrom(src, 3), EReadError);
    // Only "ef" (2 bytes) was left for a request of 3, so the destination keeps its 3 bytes and
    // the source keeps its position.
    EXPECT_EQ(dst.Size(), 3);
    EXPECT_EQ(src.Position(), 4);

    // Clear resets both the size and the position.
    dst.Clear();
    EXPECT_EQ(dst.Size(), 0);
    EXPECT_EQ(dst.Position(), 0);
}

TEST(Stream, FileStreamModesAndErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));

    // A missing file fails to open both for reading and for writing; only fmCreate reports a
    // create error, here because the folder does not exist.
    EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("missing.bin")), TFileMode::fmOpenRead),
                 EFOpenError);
    EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("missing.bin")), TFileMode::fmOpenWrite),
                 EFOpenError);
    EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("no/such/folder/x.bin")), TFileMode::fmCreate),
                 EFCreateError);
    // A directory cannot be opened as a file stream.
    EXPECT_THROW(TFileStream(dir.path(), TFileMode::fmOpenRead), EFOpenError);

    {
        TFileStream f(path, TFileMode::fmCreate);
        f.WriteInt32(0x01020304);
        // "ab" is padded with spaces to 4 bytes, so the file holds 8 bytes.
        f.WriteFixedText(QStringLiteral("ab"), 4);
        EXPECT_EQ(f.Size(), 8);
        // A stream made with fmCreate can also be read back.
        f.SetPosition(0);
        EXPECT_EQ(f.ReadInt32(), 0x01020304);
    }
    {
        // Opening for writing keeps the rest of the file.
        TFileStream f(path, TFileMode::fmOpenWrite);
        // Overwrites the first byte 0x04 with 0x05, so the later read gives 0x01020305 and the
        // size stays 8.
        f.WriteUInt8(0x05);
        char b;
        // A stream opened only for writing yields nothing to Read, without raising.
        EXPECT_EQ(f.Read(&b, 1), 0);
    }
    {
        TFileStream f(path, TFileMode::fmOpenRead);
        EXPECT_EQ(f.Size(), 8);
        EXPECT_EQ(f.ReadInt32(), 0x01020305);
        EXPECT_EQ(f.ReadFixedText(4), QStringLiteral("ab  "));
        // All 8 bytes are consumed, so another byte is a short read.
        EXPECT_THROW(f.ReadUInt8(), EReadError);
        // A read-only stream raises on any write.
        EXPECT_THROW(f.WriteUInt8(1), EWriteError);
    }

    TMemoryStream m;
    // Loading leaves the position at the start.
    m.LoadFromFile(path);
    EXPECT_EQ(m.Size(), 8);
    EXPECT_EQ(m.Position(), 0);
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));
    m.SaveToFile(copy);
    QFile check(copy);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), m.Bytes());
    EXPECT_THROW(m.LoadFromFile(dir.filePath(QStringLiteral("missing.bin"))), EFOpenError);
    // A failed load keeps the previous 8 bytes.
    EXPECT_EQ(m.Size(), 8);
}

TEST(Stream, FixedTextIsPaddedOrCutToItsWidth)
{
    struct Case {
        QString text;
        int width;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("XP.j"), 8, QByteArrayLiteral("XP.j    ")},
        {QStringLiteral("abcdef"), 3, QByteArrayLiteral("abc")},
        {QStringLiteral(""), 2, QByteArrayLiteral("  ")},
        {QStringLiteral("\u00C4\u20AC"), 3, QByteArrayLiteral("\xC4\x80 ")},
        {QStringLiteral("abc"), 0, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TMemoryStream s;
        // The text is encoded as Windows-1252, then cut to the width or padded with spaces; Ä is
        // 0xC4, € is 0x80, and width 0 writes nothing.
        s.WriteFixedText(c.text, c.width);
        EXPECT_EQ(s.Bytes(), c.bytes);
        s.SetPosition(0);
        // Read back untrimmed.
        EXPECT_EQ(s.ReadFixedText(c.width), FromCp1252(c.bytes));
    }
}

TEST(Stream, CountedTextCarriesLengthModulo256Bytes)
{
    // A length of 300 is followed by 300 mod 256 = 44 bytes, as files in the wild have it.
    QByteArray data = Bytes({0x2C, 0x01, 0x00, 0x00});
    data += QByteArray(44, 'x');
    data += QByteArrayLiteral("NEXT");
    TMemoryStream in(data);
    int32_t length = 0;
    // Length 300 means 4 length bytes plus 44 text bytes, so the position ends at 48 and "NEXT" is
    // left unread.
    EXPECT_EQ(in.ReadCountedText(&length), QString(44, u'x'));
    EXPECT_EQ(length, 300);
    EXPECT_EQ(in.Position(), 48);

    // The writer mirrors it: L, then L mod 256 bytes, cut or padded with spaces.
    TMemoryStream out;
    // 300 bytes are cut to the 44 that 300 mod 256 allows.
    out.WriteCountedText(300, QByteArray(300, 'x'));
    EXPECT_EQ(out.Bytes(), data.left(48));
    out.Clear();
    // Length 3 with one byte of text is padded to "a  ".
    out.WriteCountedText(3, QByteArrayLiteral("a"));
    EXPECT_EQ(out.Bytes(), Bytes({3, 0, 0, 0, 'a', ' ', ' '}));
    out.Clear();
    // 256 mod 256 is 0, so only the length bytes 0, 1, 0, 0 are written.
    out.WriteCountedText(256, QByteArrayLiteral("ignored"));
    EXPECT_EQ(out.Bytes(), Bytes({0, 1, 0, 0}));

    // Windows-1252 decoding of the bytes.
    TMemoryStream cp(Bytes({2, 0, 0, 0, 0xE9, 0x80}));
    // Without the length argument only the text is returned; 0xE9 decodes to é and 0x80 to €.
    EXPECT_EQ(cp.ReadCountedText(), QStringLiteral("\u00E9\u20AC"));

    // A length larger than what is left raises before allocating, also for a negative length
    // (whose low byte counts).
    TMemoryStream cut(Bytes({200, 0, 0, 0, 'a', 'b'}));
    // The length claims 200 bytes, but only 2 are left.
    EXPECT_THROW(cut.ReadCountedBytes(), EReadError);
    TMemoryStream negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}));
    // Length -1 has low byte 0xFF, so it asks for 255 bytes where 1 is left.
    EXPECT_THROW(negative.ReadCountedBytes(), EReadError);
}

TEST(Stream, LowBytesKeepsTheLowEightBitsOfEachUnit)
{
    // Each UTF-16 unit is cut to its low byte, not encoded: € (U+20AC) gives 0xAC, whereas
    // Windows-1252 would give 0x80.
    EXPECT_EQ(LowBytes(QStringLiteral("A\u00C4\u20AC")), Bytes({'A', 0xC4, 0xAC}));
    EXPECT_EQ(LowBytes(QString()), QByteArray());
}

namespace {

// Builds an 80-bit extended value: eight mantissa bytes low first, then the sign and 15-bit
// exponent, and checks that a read consumes exactly those 10 bytes.
double Extended(uint64_t mantissa, uint16_t signExponent)
{
    QByteArray b(10, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char(mantissa >> (8 * i));
    b[8] = char(signExponent);
    b[9] = char(signExponent >> 8);
    TMemoryStream s(b);
    const double v = s.ReadExtended();
    EXPECT_EQ(s.Position(), 10);
    return v;
}

// Bit 63 is the mantissa's explicit integer bit.
constexpr uint64_t kTop = uint64_t(1) << 63;

} // namespace

TEST(Stream, ExtendedValuesConvertToTheNearestDouble)
{
    // Each value is mantissa × 2^(exponent − 16383 − 63); for example, the unnormal case is 2^62 ×
    // 2^(16384 − 16446) = 1.0, and 2^1024 is beyond the largest double, so it becomes infinity.
    const double denormMin = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* name;
        uint64_t mantissa;
        uint16_t signExponent;
        double expected;
    } cases[] = {
        {"1.0", kTop, 0x3FFF, 1.0},
        {"-2.5", 0xA000000000000000ULL, 0xC000, -2.5},
        {"0.1 (rounded)", 0xCCCCCCCCCCCCCCCDULL, 0x3FFB, 0.1},
        {"zero", 0, 0, 0.0},
        {"extended denormal", 1, 0x0000, 0.0},
        {"unnormal 1.0 (no integer bit)", kTop >> 1, 0x4000, 1.0},
        {"2^1024 overflows", kTop, 0x3FFF + 1024, HUGE_VAL},
        {"infinity", kTop, 0x7FFF, HUGE_VAL},
        {"-infinity", kTop, 0xFFFF, -HUGE_VAL},
        // 1 + 2^-53 is a tie: to even (1.0); one more significand bit tips it up.
        {"tie to even", kTop | (uint64_t(1) << 10), 0x3FFF, 1.0},
        {"above tie", kTop | (uint64_t(1) << 10) | 1, 0x3FFF, std::nextafter(1.0, 2.0)},
        // Results in the double's subnormal range are rounded once, half to even.
        {"2^-1074", kTop, 0x3FFF - 1074, denormMin},
        {"1.5 * 2^-1074", kTop | (kTop >> 1), 0x3FFF - 1074, 2 * denormMin},
        {"2^-1075 tie", kTop, 0x3FFF - 1075, 0.0},
        {"above 2^-1075", kTop | 1, 0x3FFF - 1075, denormMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double v = Extended(c.mantissa, c.signExponent);
        EXPECT_EQ(v, c.expected);
        // The sign is compared as well, so a zero or infinity of the wrong sign fails.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected));
    }
    // The sign bit with a zero mantissa gives negative zero.
    EXPECT_TRUE(std::signbit(Extended(0, 0x8000)));  // -0
    // Exponent 0x7FFF with any mantissa bit below the integer bit is NaN, whatever the sign.
    EXPECT_TRUE(std::isnan(Extended(kTop | 1, 0x7FFF)));
    EXPECT_TRUE(std::isnan(Extended(0xC000000000000000ULL, 0xFFFF)));
}

TEST(Cp1252, EncodesWhatTheCodePageHoldsAndMarksTheRest)
{
    // é and € survive, Ł (not in the code page) becomes '?'.
    const QByteArray bytes = ToCp1252(QStringLiteral("\u00E9\u20AC\u0141"));
    // Ł has no Windows-1252 byte, so it becomes '?', which decodes back as '?'.
    EXPECT_EQ(bytes, Bytes({0xE9, 0x80, '?'}));
    EXPECT_EQ(FromCp1252(bytes), QStringLiteral("\u00E9\u20AC?"));

    EXPECT_EQ(FromCp1252(Bytes({0x80})), QStringLiteral("\u20AC"));
    // 0x9F decodes to Ÿ (U+0178) and 0xFF to ÿ.
    EXPECT_EQ(FromCp1252(Bytes({0x9F, 0xFF, 0x41})), QStringLiteral("\u0178\u00FFA"));

    // A character outside the BMP is one '?', a lone surrogate too; C1 controls the code page
    // maps elsewhere are not representable.
    EXPECT_EQ(ToCp1252(QStringLiteral("a\U0001F600b")), QByteArrayLiteral("a?b"));
    EXPECT_EQ(ToCp1252(QString(QChar(0xD800)) + u'x'), QByteArrayLiteral("?x"));
    // U+0080 has no byte of its own because 0x80 is taken by €.
    EXPECT_EQ(ToCp1252(QString(QChar(0x0080))), QByteArrayLiteral("?"));
}

TEST(Cp1252, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromCp1252(all);
    // Every byte decodes to exactly one UTF-16 unit.
    ASSERT_EQ(text.size(), 256);
    // The undefined bytes become the control characters of the same value.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[b].unicode(), b);
    // The five undefined bytes encode back to themselves, so all 256 bytes survive the round trip.
    EXPECT_EQ(ToCp1252(text), all);
}

TEST(StringList, TextSplitsOnAnyLineBreakAndJoinsWithCrLf)
{
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral(""), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("\n\r\n"), {QString(), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TStringList list;
        // The list is not empty beforehand, so the check shows that SetText replaces the old
        // lines.
        list.Add(QStringLiteral("old"));
        list.SetText(c.text);
        EXPECT_EQ(list.List(), c.lines);
        TStringList again;
        // Text joins with CRLF and SetText splits it again into the same lines, including empty
        // ones.
        again.SetText(list.Text());
        EXPECT_EQ(again.List(), c.lines);
    }

    TStringList two;
    two.Add(QStringLiteral("x"));
    two.Add(QString());
    // Every line ends with CRLF, the last included, so a trailing empty line shows as a second
    // break.
    EXPECT_EQ(two.Text(), QStringLiteral("x\r\n\r\n"));
}

TEST(StringList, EditingAndLookup)
{
    TStringList list;
    // Add returns the index of the new line.
    EXPECT_EQ(list.Add(QStringLiteral("Alpha")), 0);
    EXPECT_EQ(list.Add(QStringLiteral("beta")), 1);
    list.Insert(0, QStringLiteral("zero"));
    // Inserting at Count (3) appends.
    list.Insert(3, QStringLiteral("end"));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[1], QStringLiteral("Alpha"));

    EXPECT_EQ(list.IndexOf(QStringLiteral("ALPHA")), 1);  // case-insensitive by default
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf(QStringLiteral("ALPHA")), -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("beta")), 2);

    list.Delete(0);
    // Indexing gives a writable reference.
    list[0] = QStringLiteral("A");
    EXPECT_EQ(list.Strings(0), QStringLiteral("A"));
    // After the delete three lines remain, so index 3 is out of range; Insert allows up to Count,
    // so 5 is rejected.
    EXPECT_THROW(list.Delete(3), EStringListError);
    EXPECT_THROW(list.Insert(5, QString()), EStringListError);
    EXPECT_THROW(list.Strings(-1), EStringListError);

    TStringList copy;
    copy.Add(QStringLiteral("gone"));
    // Assign drops "gone" and copies the case sensitivity as well as the lines.
    copy.Assign(list);
    EXPECT_EQ(copy, list);
    EXPECT_TRUE(copy.CaseSensitive());
    // Adding the list to itself doubles it from 3 to 6 lines, so index 3 holds the first line
    // again.
    copy.AddStrings(copy);
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy[3], QStringLiteral("A"));
    copy.Clear();
    EXPECT_TRUE(copy.IsEmpty());
}
