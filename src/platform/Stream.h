#pragma once
// Byte streams with little-endian typed reads and writes: the abstract TStream, a growable
// TMemoryStream and a TFileStream over QFile.
//
// Errors: a read that delivers fewer bytes than asked raises EReadError, a short write raises
// EWriteError, a file that cannot be opened raises EFOpenError and a file that cannot be created
// (fmCreate) raises EFCreateError. EFCreateError is a sibling of EFOpenError, not a kind of it;
// catch EStreamError to handle both. Every read whose size comes from the data (counted text,
// fixed text, copies) is checked against Remaining() before anything is allocated or copied.
//
// Limits for data from strangers: a counted text holds at most 255 bytes (its length's low byte);
// a fixed-width text or a copy holds at most the bytes left in the stream (and a fixed-width text
// at most INT_MAX); nothing nests. A read beyond those raises EReadError. The sized reads (counted
// and fixed text, copies) raise before their bytes are consumed and before anything is allocated,
// so only the size field has been read; a typed read cut short by the end of the stream consumes
// what was left.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

namespace vevav {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Reads up to count bytes into buffer and returns how many were read (0 at the end or for a
    // count <= 0).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Writes up to count bytes and returns how many were written.
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Moves the position and returns the new one. A position before the start raises EStreamError;
    // a position past the end is allowed (reads there return 0 bytes, writes extend the stream).
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() = 0;
    virtual void SetSize(int64_t newSize) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
    // Bytes between the position and the end; 0 when the position is at or past the end.
    int64_t Remaining();

    // Exactly count bytes, or EReadError / EWriteError. A negative count raises as well.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    // Copies exactly count bytes from the current position of source to this stream and returns
    // count. Raises EReadError, before copying anything, when source has fewer bytes left or the
    // count is negative. A count of 0 copies nothing.
    int64_t CopyFrom(TStream& source, int64_t count);

    // Little-endian typed values.
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    // A boolean byte, returned as read (0 false, 1 true; any other value is passed through so a
    // field can keep it). WriteBool(true) writes 1.
    uint8_t ReadBool();
    // An 80-bit extended value (64-bit significand with explicit integer bit, 15-bit biased
    // exponent, sign bit) rounded to the nearest double. Zeros and extended denormals (all far
    // below the double range) give a signed zero; infinities and NaNs stay infinities and NaNs;
    // values beyond the double range become infinities.
    double ReadExtended();

    void WriteInt32(int32_t v);
    void WriteUInt32(uint32_t v);
    void WriteUInt8(uint8_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt64(int64_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteBool(uint8_t v);

    // Text field of exactly n bytes: the text in Windows-1252, left-aligned, padded with spaces
    // and cut when longer. Nothing is written for n <= 0.
    void WriteFixedText(const QString& text, int n);
    // n bytes decoded from Windows-1252, padding included (not trimmed).
    QString ReadFixedText(int n);

    // Counted text: Int32 length L, then exactly L mod 256 bytes (the low byte of L, so a negative
    // L counts as its low byte too). The bytes come from `bytes`, cut or padded with spaces.
    void WriteCountedText(int32_t length, const QByteArray& bytes);
    // Reads a counted text's bytes; the length field is stored in *length when given and the text
    // was read (a refused text leaves *length unchanged).
    QByteArray ReadCountedBytes(int32_t* length = nullptr);
    // A counted text decoded from Windows-1252.
    QString ReadCountedText(int32_t* length = nullptr);
};

// The low 8 bits of each UTF-16 code unit: how single-byte text fields store a string.
QByteArray LowBytes(const QString& text);

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(const QByteArray& bytes);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(FData.size()); }
    // Grows with zero bytes or shrinks; the position is kept (it may end up past the end).
    void SetSize(int64_t newSize) override;

    uint8_t* Memory() { return FData.data(); }
    const uint8_t* Memory() const { return FData.data(); }
    // Empties the stream and sets the position to 0.
    void Clear();

    // The stream's content as bytes, independent of the position.
    QByteArray Bytes() const;
    // Replaces the content; the position goes to 0.
    void SetBytes(const QByteArray& bytes);

    // Replaces the content with the whole of source (from its start); the position goes to 0.
    void LoadFromStream(TStream& source);
    // Writes the whole content to dest at its position.
    void SaveToStream(TStream& dest);
    // EFOpenError when the file cannot be opened; the content is unchanged then.
    void LoadFromFile(const QString& fileName);
    // EFCreateError when the file cannot be created, EWriteError when not all bytes get written.
    void SaveToFile(const QString& fileName);

private:
    void Resize(int64_t newSize);

    std::vector<uint8_t> FData;
    int64_t FPosition = 0;
};

enum class TFileMode {
    fmCreate,        // create or truncate, then read and write
    fmOpenRead,      // existing file, read only
    fmOpenWrite,     // existing file, write only (not truncated)
    fmOpenReadWrite  // existing file, read and write
};

class TFileStream : public TStream {
public:
    TFileStream(const QString& fileName, TFileMode mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t newSize) override;

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    QFile FFile;
    bool FCanRead = false;
    bool FCanWrite = false;
};

} // namespace vevav
