// Drives the stream primitives with arbitrary bytes: the first byte of each step picks a read
// (typed values, counted and fixed-width text, copies, seeks, Windows-1252 decoding) and the rest
// of the input is what it reads. Our errors are clean; every read must keep the position inside
// the stream and keep the promises the declarations make.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

void WriteSeeds(const QString& dir)
{
    // Step selectors followed by what our writers produce for them.
    TMemoryStream s;
    s.WriteUInt8(0);
    s.WriteCountedText(5, "hello");
    s.WriteUInt8(1);
    s.WriteInt32(12);
    s.WriteFixedText(QString::fromUtf8("Caf\u00e9 \u20ac"), 12);
    s.WriteUInt8(2);
    s.WriteInt32(-3);
    s.WriteDouble(1.5);
    s.WriteUInt8(3);
    s.WriteInt64(123456789);
    s.WriteSingle(2.25f);
    s.WriteUInt8(4);
    s.WriteInt32(3);
    s.WriteBuffer("abc", 3);
    fuzz::WriteSeedsWithTruncations(dir, "steps", s.Bytes());

    TMemoryStream ext;  // 80-bit extended 1.0, then a counted text longer than 255
    ext.WriteUInt8(5);
    const uint8_t one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    ext.WriteBuffer(one, 10);
    ext.WriteUInt8(0);
    ext.WriteCountedText(300, QByteArray(44, 'x'));
    fuzz::WriteSeedsWithTruncations(dir, "extended", ext.Bytes());

    QByteArray all(256, Qt::Uninitialized);  // every byte for the decoder
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    fuzz::WriteSeed(dir, "cp1252", QByteArray(1, char(6)) + all);
}

void Step(TStream& s, uint8_t op)
{
    switch (op % 7) {
    case 0: {
        int32_t length = 0;
        const QByteArray bytes = s.ReadCountedBytes(&length);
        fuzz::Check(bytes.size() == static_cast<uint8_t>(length), "counted text size");
        break;
    }
    case 1: {
        const int32_t n = s.ReadInt32();
        const QString text = s.ReadFixedText(n);
        fuzz::Check(text.size() == n, "fixed text size");
        break;
    }
    case 2: {
        const int64_t before = s.Position();
        (void)s.ReadCountedText();
        fuzz::Check(s.Position() > before, "counted text did not advance");
        break;
    }
    case 3:
        (void)s.ReadInt64();
        (void)s.ReadSingle();
        (void)s.ReadDouble();
        (void)s.ReadUInt16();
        (void)s.ReadBool();
        break;
    case 4: {
        const int32_t n = s.ReadInt32();
        TMemoryStream dest;
        fuzz::Check(dest.CopyFrom(s, n) == n && dest.Size() == n, "copy size");
        break;
    }
    case 5:
        (void)s.ReadExtended();
        break;
    case 6: {
        const int64_t left = s.Remaining();
        QByteArray rest(qsizetype(left), Qt::Uninitialized);
        s.ReadBuffer(rest.data(), left);
        const QString text = FromCp1252(rest);
        fuzz::Check(text.size() == rest.size(), "decoded length");
        fuzz::Check(ToCp1252(text) == rest, "decode and encode changed the bytes");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MaybeWriteSeeds(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream s(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        while (s.Remaining() > 0) {
            const uint8_t op = s.ReadUInt8();
            const int64_t before = s.Position();
            try {
                Step(s, op);
            } catch (const EReadError&) {
                fuzz::Check(s.Position() >= before && s.Position() <= s.Size(),
                            "a failed read left the position outside the stream");
                return 0;
            }
            fuzz::Check(s.Position() <= s.Size(), "a read went past the end");
        }
    } catch (const EStreamError&) {
    }
    return 0;
}
