/*
 * Builds little-endian typed reads and writes on four virtual primitives: Read, Write, Seek and
 * Size. Every typed read goes through ReadBuffer, which raises when fewer bytes arrive than asked,
 * and every typed write goes through WriteBuffer. Reads whose length comes from the data are first
 * checked by CheckCount against Remaining, so a size field larger than the stream raises before
 * any buffer is allocated. TMemoryStream keeps its bytes in a vector with a position that may lie
 * past the end. TFileStream wraps a QFile and allows reads and writes according to the mode chosen
 * at construction.
 */
#include "platform/Stream.h"

#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "platform/Cp1252.h"
#include "platform/Exceptions.h"

namespace vevav {

namespace {

// CopyFrom's buffer never exceeds 64 KiB, whatever the count.
constexpr int64_t kCopyChunk = 64 * 1024;

// Assembles the value least significant byte first in the unsigned type, so shifting into the sign
// bit is defined; bytes 01 02 00 00 give 0x0201 = 513.
template <typename T>
T LoadLE(const uint8_t* p)
{
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = U(v | (U(p[i]) << (8 * i)));
    return static_cast<T>(v);
}

// The inverse of LoadLE: byte i gets bits 8*i to 8*i+7 of the value.
template <typename T>
void StoreLE(uint8_t* p, T value)
{
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// ReadBuffer raises on a short read, so a partly filled value is never decoded.
template <typename T>
T ReadLE(TStream& s)
{
    uint8_t b[sizeof(T)];
    s.ReadBuffer(b, sizeof(T));
    return LoadLE<T>(b);
}

template <typename T>
void WriteLE(TStream& s, T v)
{
    uint8_t b[sizeof(T)];
    StoreLE<T>(b, v);
    s.WriteBuffer(b, sizeof(T));
}

// Converts an 80-bit extended value to the nearest double.
double ExtendedToDouble(uint64_t mant, uint16_t signExp)
{
    // The sign is bit 15 of the last two bytes and the low 15 bits are the exponent, biased by
    // 16383.
    const bool negative = (signExp & 0x8000) != 0;
    const int biased = signExp & 0x7FFF;
    double result;
    if (biased == 0x7FFF) {
        // All-ones exponent: infinity when the fraction (below the integer bit) is zero, else NaN.
        result = (mant << 1) == 0 ? std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::quiet_NaN();
    } else if (mant == 0) {
        // A zero significand below the all-ones exponent is zero; the sign is applied at the end,
        // so this can give -0.0.
        result = 0.0;
    } else {
        // value = mant * 2^(e - 63) with e the unbiased exponent (denormals use the minimum one).
        int e = (biased == 0 ? 1 : biased) - 16383;
        // Normalise so that the top bit is set (also covers unnormals and denormals).
        const int lead = std::countl_zero(mant);
        // Example: mant = 1 with biased 16383 gives lead 63, so mant becomes 2^63 and e becomes
        // -63; the value 2^63 * 2^(-63-63) = 2^-63 is what 1 * 2^(0-63) was.
        mant <<= lead;
        e -= lead;
        // Above the largest double exponent the value saturates to infinity.
        if (e > 1023) {
            result = std::numeric_limits<double>::infinity();
        } else if (e >= -1022) {
            // Normal double: one rounding in the conversion to double, ldexp is then exact (a
            // round-up to 2^64 at e = 1023 overflows to infinity, as it should).
            result = std::ldexp(static_cast<double>(mant), e - 63);
        } else {
            // Subnormal double: count in units of 2^-1074 with one rounding (half to even), so
            // the result is not rounded twice.
            const int shift = -1011 - e;  // value / 2^-1074 = mant / 2^shift, shift >= 12
            // q is the result counted in units of 2^-1074, the smallest subnormal double.
            uint64_t q = 0;
            // Rounds half to even: a remainder above half rounds up, and exactly half rounds up
            // only when q is odd.
            if (shift < 64) {
                q = mant >> shift;
                const uint64_t rest = mant & ((uint64_t(1) << shift) - 1);
                const uint64_t half = uint64_t(1) << (shift - 1);
                if (rest > half || (rest == half && (q & 1) != 0))
                    ++q;
            } else if (shift == 64 && mant > (uint64_t(1) << 63)) {
                q = 1;  // more than half of the smallest subnormal
            }
            result = std::ldexp(static_cast<double>(q), -1074);
        }
    }
    // The sign is applied last, so zeros, infinities and NaNs keep the sign of the stored value.
    return negative ? -result : result;
}

// Uses only Remaining, which rests on Seek and Size, so it works on any stream and raises before
// the caller allocates anything.
void CheckCount(int64_t count, TStream& s)
{
    if (count < 0)
        throw EReadError(QStringLiteral("Stream read error: negative byte count %1").arg(count));
    const int64_t remaining = s.Remaining();
    if (count > remaining)
        throw EReadError(QStringLiteral("Stream read error: %1 bytes requested, %2 available")
                             .arg(count)
                             .arg(remaining));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStream

int64_t TStream::Remaining()
{
    const int64_t pos = Position();
    const int64_t size = Size();
    // A position past the end, which Seek allows, gives 0 rather than a negative count.
    return pos < size ? size - pos : 0;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count < 0)
        throw EReadError(QStringLiteral("Stream read error: negative byte count %1").arg(count));
    // A zero count returns without calling Read at all.
    if (count == 0)
        return;
    // One Read call must deliver everything: a derived stream that returns fewer bytes in a single
    // call makes this raise rather than retry.
    const int64_t got = Read(buffer, count);
    if (got != count)
        throw EReadError(QStringLiteral("Stream read error: %1 bytes requested, %2 read")
                             .arg(count)
                             .arg(got));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0)
        throw EWriteError(QStringLiteral("Stream write error: negative byte count %1").arg(count));
    if (count == 0)
        return;
    // As with reading, one Write call must take all bytes, or EWriteError follows.
    const int64_t put = Write(buffer, count);
    if (put != count)
        throw EWriteError(QStringLiteral("Stream write error: %1 bytes to write, %2 written")
                              .arg(count)
                              .arg(put));
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Checked before the buffer is allocated, so a negative count or one larger than the source's
    // remaining bytes copies nothing.
    CheckCount(count, source);
    if (count == 0)
        return 0;
    // A 100-byte copy allocates 100 bytes; a 200 KiB copy reuses one 64 KiB buffer over four
    // rounds of 64, 64, 64 and 8 KiB.
    std::vector<uint8_t> chunk(size_t(std::min(count, kCopyChunk)));
    int64_t left = count;
    while (left > 0) {
        const int64_t n = std::min(left, int64_t(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

int32_t TStream::ReadInt32() { return ReadLE<int32_t>(*this); }
uint32_t TStream::ReadUInt32() { return ReadLE<uint32_t>(*this); }
uint16_t TStream::ReadUInt16() { return ReadLE<uint16_t>(*this); }
uint8_t TStream::ReadUInt8() { return ReadLE<uint8_t>(*this); }
int64_t TStream::ReadInt64() { return ReadLE<int64_t>(*this); }
uint8_t TStream::ReadBool() { return ReadUInt8(); }
// The four bytes are reinterpreted bit for bit as a float, not converted numerically.
float TStream::ReadSingle() { return std::bit_cast<float>(ReadLE<uint32_t>(*this)); }
double TStream::ReadDouble() { return std::bit_cast<double>(ReadLE<uint64_t>(*this)); }

double TStream::ReadExtended()
{
    // The first 8 bytes hold the significand and the last 2 the sign and exponent.
    uint8_t b[10];
    ReadBuffer(b, 10);
    return ExtendedToDouble(LoadLE<uint64_t>(b), LoadLE<uint16_t>(b + 8));
}

void TStream::WriteInt32(int32_t v) { WriteLE(*this, v); }
void TStream::WriteUInt32(uint32_t v) { WriteLE(*this, v); }
void TStream::WriteUInt16(uint16_t v) { WriteLE(*this, v); }
void TStream::WriteUInt8(uint8_t v) { WriteLE(*this, v); }
void TStream::WriteInt64(int64_t v) { WriteLE(*this, v); }
void TStream::WriteBool(uint8_t v) { WriteLE(*this, v); }
void TStream::WriteSingle(float v) { WriteLE(*this, std::bit_cast<uint32_t>(v)); }
void TStream::WriteDouble(double v) { WriteLE(*this, std::bit_cast<uint64_t>(v)); }

void TStream::WriteFixedText(const QString& text, int n)
{
    if (n <= 0)
        return;
    // Encoded before cutting, so the cut and the padding count bytes, not characters.
    QByteArray bytes = ToCp1252(text);
    // With n = 4, "AB" is written as "AB" plus two spaces, and "ABCDEF" as "ABCD".
    if (bytes.size() > n)
        bytes.truncate(n);
    else if (bytes.size() < n)
        bytes.append(n - bytes.size(), ' ');
    WriteBuffer(bytes.constData(), n);
}

QString TStream::ReadFixedText(int n)
{
    // CheckCount also refuses a negative n, before the QByteArray is allocated.
    CheckCount(n, *this);
    QByteArray bytes(n, Qt::Uninitialized);
    ReadBuffer(bytes.data(), n);
    return FromCp1252(bytes);
}

void TStream::WriteCountedText(int32_t length, const QByteArray& bytes)
{
    // Only the low byte counts: a length of 300 writes 44 bytes, and -1 writes 255.
    const int k = static_cast<uint8_t>(length);
    QByteArray body = bytes.left(k);
    if (body.size() < k)
        body.append(k - body.size(), ' ');
    // The full 32-bit length is written, not k, so ReadCountedBytes returns the same field.
    WriteInt32(length);
    WriteBuffer(body.constData(), k);
}

QByteArray TStream::ReadCountedBytes(int32_t* length)
{
    const int32_t l = ReadInt32();
    // The same low-byte rule; the length field is consumed before CheckCount can refuse the body.
    const int k = static_cast<uint8_t>(l);
    CheckCount(k, *this);
    QByteArray bytes(k, Qt::Uninitialized);
    ReadBuffer(bytes.data(), k);
    // Reported only for a text that was read: a refused one leaves the caller's length alone.
    if (length)
        *length = l;
    return bytes;
}

QString TStream::ReadCountedText(int32_t* length)
{
    return FromCp1252(ReadCountedBytes(length));
}

// Keeps only each code unit's low byte: U+20AC becomes 0xAC.
QByteArray LowBytes(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = char(text[i].unicode() & 0xFF);
    return out;
}

// ---------------------------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::TMemoryStream(const QByteArray& bytes)
{
    // SetBytes copies the bytes and puts the position at 0.
    SetBytes(bytes);
}

void TMemoryStream::Resize(int64_t newSize)
{
    if (newSize < 0)
        throw EWriteError(QStringLiteral("Invalid memory stream size %1").arg(newSize));
    // Sizes above what the vector can hold, and allocation failures below, both surface as
    // EWriteError, so callers only see stream exceptions.
    if (uint64_t(newSize) > FData.max_size())
        throw EWriteError(QStringLiteral("Out of memory growing a stream to %1 bytes").arg(newSize));
    try {
        // resize value-initialises new bytes, so growth, and the gap left by writing past the end,
        // is filled with zeros.
        FData.resize(size_t(newSize));
    } catch (const std::bad_alloc&) {
        throw EWriteError(QStringLiteral("Out of memory growing a stream to %1 bytes").arg(newSize));
    }
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t size = Size();
    if (count <= 0 || FPosition >= size)
        return 0;
    const int64_t n = std::min(count, size - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // A write whose end would overflow int64 writes nothing; WriteBuffer then raises EWriteError.
    if (FPosition > std::numeric_limits<int64_t>::max() - count)
        return 0;
    const int64_t end = FPosition + count;
    if (end > Size())
        Resize(end);
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = FPosition; break;
    case TSeekOrigin::soEnd: base = Size(); break;
    }
    // Refuses an overflowing sum and a negative target; a target past the end is accepted and only
    // changes the position.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        throw EStreamError(QStringLiteral("Invalid stream position"));
    FPosition = base + offset;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    Resize(newSize);
}

void TMemoryStream::Clear()
{
    FData.clear();
    // Asks the vector to give back its capacity as well as its contents.
    FData.shrink_to_fit();
    FPosition = 0;
}

QByteArray TMemoryStream::Bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(FData.data()), qsizetype(FData.size()));
}

void TMemoryStream::SetBytes(const QByteArray& bytes)
{
    FData.assign(reinterpret_cast<const uint8_t*>(bytes.constData()),
                 reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size());
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    // Reads from the source's start, whatever its position was.
    source.SetPosition(0);
    const int64_t size = source.Size();
    std::vector<uint8_t> data;
    try {
        // The new bytes go into a separate vector and replace FData only after the whole read
        // succeeds, so any failure leaves the content as it was.
        data.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        throw EReadError(QStringLiteral("Out of memory reading %1 bytes").arg(size));
    }
    source.ReadBuffer(data.data(), size);
    FData.swap(data);
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& dest)
{
    // Writes from byte 0 regardless of FPosition and leaves FPosition unchanged.
    dest.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    // The file is closed when `file` leaves scope, including when LoadFromStream raises.
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const QString& fileName)
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}

// ---------------------------------------------------------------------------------------------
// TFileStream
//
// fmOpenWrite opens the file for reading and writing at the system level, because a write-only
// QFile always truncates; reads through the stream still return nothing in that mode.

TFileStream::TFileStream(const QString& fileName, TFileMode mode)
    : FFileName(fileName), FFile(fileName)
{
    QIODevice::OpenMode qtMode;
    switch (mode) {
    case TFileMode::fmCreate:
        qtMode = QIODevice::ReadWrite | QIODevice::Truncate;
        FCanRead = FCanWrite = true;
        break;
    case TFileMode::fmOpenRead:
        qtMode = QIODevice::ReadOnly | QIODevice::ExistingOnly;
        FCanRead = true;
        break;
    case TFileMode::fmOpenWrite:
        qtMode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        // FCanRead stays false, so Read returns 0 although the file is open for both.
        FCanWrite = true;
        break;
    case TFileMode::fmOpenReadWrite:
        qtMode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        FCanRead = FCanWrite = true;
        break;
    }
    // A folder opens "successfully" as a QFile on some systems; it is never a stream.
    const bool isDir = QFileInfo(fileName).isDir();
    // The folder test comes first, so a folder reports "is a folder" instead of whatever QFile
    // says.
    if (isDir || !FFile.open(qtMode)) {
        const QString reason = isDir ? QStringLiteral("is a folder") : FFile.errorString();
        // Only fmCreate failures raise EFCreateError; every other mode raises EFOpenError.
        if (mode == TFileMode::fmCreate)
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
    }
}

TFileStream::~TFileStream()
{
    FFile.close();  // flushes buffered writes
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (!FCanRead || count <= 0)
        return 0;
    const qint64 n = FFile.read(static_cast<char*>(buffer), count);
    // QFile's -1 on error becomes 0, which ReadBuffer then reports as a short read.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (!FCanWrite || count <= 0)
        return 0;
    // As in Read, an error count of -1 becomes 0, so WriteBuffer raises.
    const qint64 n = FFile.write(static_cast<const char*>(buffer), count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: base = 0; break;
    case TSeekOrigin::soCurrent: base = FFile.pos(); break;
    case TSeekOrigin::soEnd: base = FFile.size(); break;
    }
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0)
        throw EStreamError(QStringLiteral("Invalid stream position"));
    const int64_t target = base + offset;
    // QFile::seek is called only when the target differs from the current position.
    if (target != FFile.pos() && !FFile.seek(target))
        throw EStreamError(QStringLiteral("Cannot seek in \"%1\". %2").arg(FFileName, FFile.errorString()));
    return target;
}

int64_t TFileStream::Size()
{
    return FFile.size();
}

void TFileStream::SetSize(int64_t newSize)
{
    // A negative size is refused before QFile is asked to resize.
    if (newSize < 0 || !FFile.resize(newSize))
        throw EWriteError(QStringLiteral("Cannot resize \"%1\" to %2 bytes").arg(FFileName).arg(newSize));
}

} // namespace vevav
