// The per-class shape records of the drawing file: the common fields every shape stores, then its
// family's extension, in the newest layout when writing and in the layout of the record's version
// when reading.

#include "persist/ShapeRecords.h"

#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "connectors/LinkShapes.h"
#include "persist/FileLimits.h"
#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"
#include "platform/Cp1252.h"
#include "platform/Stream.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/MyShape.h"
#include "shapes/TextShape.h"

namespace vevav {

namespace fl = filelimits;

// ---- Versions ------------------------------------------------------------------------------------

bool RecordVersionOfTag(const QString& ATag, TRecordVersion& AVersion)
{
    // The tags in version order, so a tag's index is its TRecordVersion: "XP.2" gives 0 and "XP.6"
    // gives 4. Inserting or reordering a tag would shift every later version and change what each
    // AtLeast test below admits.
    static const char* const Tags[] = {"XP.2", "XP.3", "XP.4", "XP.5", "XP.6", "XP.7", "XP.8",
                                       "XP.9", "XP.a", "XP.e", "XP.h", "XP.i", "XP.j"};
    for (int i = 0; i < int(std::size(Tags)); ++i) {
        if (ATag == QLatin1String(Tags[i])) {
            AVersion = TRecordVersion(i);
            return true;
        }
    }
    // An unknown or differently cased tag leaves AVersion untouched.
    return false;
}

// Builds the budgets for one stream. Every picture and every count-only point array read through
// this context draws from them, so they bound the whole stream rather than a single record.
TRecordContext TRecordContext::ForStream(TRecordVersion AVersion, int64_t ASize)
{
    TRecordContext c;
    c.Version = AVersion;
    c.PixelBudget = fl::kMaxPixelsPerLoad;
    // Points of the oldest layout occupy no bytes, so their total is tied to the stream's size: a
    // 1000-byte stream can create at most 1000 such points in all. A negative size gives no
    // budget.
    c.CountOnlyPointBudget = std::max<int64_t>(0, ASize);
    return c;
}

// ---- Primitive fields --------------------------------------------------------------------------

void Require(bool AOk, const char* AWhat)
{
    // Every refusal of damaged data goes through here and raises the same exception type, carrying
    // the reason.
    if (!AOk)
        throw EDrawingFormatError(QStringLiteral("Invalid drawing file: %1").arg(QLatin1String(AWhat)));
}

int32_t ReadCount(TStream& S, int64_t AItemBytes)
{
    // Signed on purpose: a negative count is reported as damage rather than wrapping into a huge
    // size.
    const int32_t n = S.ReadInt32();
    Require(n >= 0, "negative count");
    // The product is taken in 64 bits, so a count near the int32 maximum cannot overflow. An item
    // size below 1 counts as 1. Example: 3 extended points of 20 bytes need at least 60 bytes
    // left.
    Require(int64_t(n) * std::max<int64_t>(AItemBytes, 1) <= S.Remaining(),
            "count larger than the bytes left");
    return n;
}

void WriteText(TStream& S, const QString& AText)
{
    // The text is encoded in code page 1252 and cut to 255 bytes, so longer text is stored
    // truncated. The written count is the byte count, not the character count.
    const QByteArray bytes = ToCp1252(AText).left(255);
    S.WriteCountedText(int32_t(bytes.size()), bytes);
}

QString ReadText(TStream& S)
{
    return S.ReadCountedText();
}

void WriteBitmapBlock(TStream& S, const TBitmap* ABitmap)
{
    // A missing or empty bitmap is written as a zero length, which ReadBitmapBlock turns back into
    // null.
    if (!ABitmap || ABitmap->Empty()) {
        S.WriteInt64(0);
        return;
    }
    // The length prefix must equal what SaveBmp writes, because the reader copies exactly that
    // many bytes and continues after them.
    S.WriteInt64(BmpFileSize(ABitmap->Image()));
    SaveBmp(ABitmap->Image(), S);
}

namespace {

// Little-endian; the caller must have checked that at + 3 lies inside the array.
uint32_t LittleEndian32(const QByteArray& b, int at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

// The pixel count a BMP image's header announces, read before anything is decoded; 0 when the
// header is too short to say (the decoder then refuses it).
int64_t AnnouncedPixels(const QByteArray& b)
{
    // 26 bytes cover the 14-byte file header, the info header's size field and the width and
    // height fields that follow it.
    if (b.size() < 26)
        return 0;
    const uint32_t headerSize = LittleEndian32(b, 14);
    // A 12-byte core header stores 16-bit unsigned width and height at offsets 18 and 20. Larger
    // headers store signed 32-bit ones at 18 and 22.
    if (headerSize == 12)
        return int64_t(uint8_t(b[18]) | uint8_t(b[19]) << 8) * (uint8_t(b[20]) | uint8_t(b[21]) << 8);
    // A negative height marks a top-down image, so magnitudes are used: -640 by 480 announces
    // 307200 pixels. The 64-bit product cannot overflow.
    const int64_t w = std::abs(int64_t(int32_t(LittleEndian32(b, 18))));
    const int64_t h = std::abs(int64_t(int32_t(LittleEndian32(b, 22))));
    return w * h;
}

} // namespace

std::unique_ptr<TBitmap> ReadBitmapBlock(TStream& S, TRecordContext& AContext)
{
    const int64_t length = S.ReadInt64();
    // The length is checked against the bytes left before anything is copied, so an absurd length
    // never causes an allocation.
    Require(length >= 0 && length <= S.Remaining(), "bitmap block length");
    if (length == 0)
        return nullptr;
    // A bounded view of exactly the block: the decoder cannot read past it, and the stream
    // continues after it whatever the picture's own size fields say.
    TMemoryStream view;
    view.CopyFrom(S, length);
    view.SetPosition(0);
    // The header's claim is checked before decoding, so a picture announcing a huge size is
    // refused without being decoded.
    const int64_t pixels = AnnouncedPixels(view.Bytes());
    Require(pixels <= AContext.PixelBudget, "pictures larger than a drawing may hold");
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(view);
    // The decoded size is charged afterwards, which catches a header that understated the picture.
    // The budget is shared, so several pictures together stay within the limit as well.
    AContext.PixelBudget -= int64_t(bitmap->Width()) * bitmap->Height();
    Require(AContext.PixelBudget >= 0, "pictures larger than a drawing may hold");
    return bitmap;
}

// Converts an 80-bit extended number (64-bit significand with an explicit integer bit, 15-bit
// exponent biased by 16383, sign bit) to a float, rounding to nearest, ties to even. Infinity, NaN
// and values beyond the float range raise.
float ExtendedToSingle(const uint8_t (&ABytes)[10])
{
    uint64_t sig = 0;
    // Bytes 0 to 7 hold the significand, least significant first. Bytes 8 and 9 hold the sign and
    // the exponent.
    for (int i = 7; i >= 0; --i)
        sig = (sig << 8) | ABytes[i];
    const uint16_t se = uint16_t(ABytes[8] | ABytes[9] << 8);
    const bool negative = (se & 0x8000) != 0;
    const int exponent = se & 0x7FFF;
    Require(exponent != 0x7FFF, "infinite or undefined number");
    // Zero keeps its sign whatever the exponent.
    if (sig == 0)
        return negative ? -0.0f : 0.0f;
    // Value = sig * 2^(e - 63) with e the unbiased exponent of the integer bit; normalise so the
    // top bit is set (denormal and unnormal encodings have it clear).
    int e = (exponent == 0 ? 1 : exponent) - 16383;
    // Example: 1.0 has exponent 16383 and sig 2^63, so e is 0 and the loop does not run. Denormal
    // or unnormal inputs shift left, lowering e, until the top bit is set. The loop ends because
    // sig is not zero here.
    while ((sig & (uint64_t(1) << 63)) == 0) {
        sig <<= 1;
        --e;
    }
    // Keep 24 significant bits for a normal single, fewer below its range.
    int drop = 40;
    // Below the smallest normal float exponent, one more bit is dropped for each step down, so the
    // result lands on the subnormal grid. Example: e = -130 drops 44 bits, leaving 20, at scale
    // -149.
    if (e < -126)
        drop += -126 - e;
    // Tested before rounding; a value whose rounding carries to 2^128 is caught by the isfinite
    // check below.
    Require(e <= 127, "number beyond the single range");
    uint64_t kept;
    bool roundUp;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so a value far below the
    // subnormal range is handled apart. It rounds to zero except when just above half the smallest
    // step.
    if (drop >= 64) {
        kept = 0;
        // Everything is dropped: at least half of the smallest step only when exactly at 64.
        roundUp = drop == 64 && sig > (uint64_t(1) << 63);
    } else {
        kept = sig >> drop;
        const uint64_t rest = sig & ((uint64_t(1) << drop) - 1);
        const uint64_t half = uint64_t(1) << (drop - 1);
        // Ties round to even: a rest of exactly half rounds up only when kept is odd. For 1.0,
        // drop is 40, kept is 2^23 and rest is 0, so nothing changes.
        roundUp = rest > half || (rest == half && (kept & 1));
    }
    if (roundUp)
        ++kept;
    // kept * 2^(e - 63 + drop) is exact in single precision (at most 2^24, or a subnormal).
    const int scale = e - 63 + drop;
    // For 1.0 the scale is 0 - 63 + 40 = -23, and ldexp(2^23, -23) gives exactly 1.
    const float value = std::ldexp(float(kept), scale);
    Require(std::isfinite(value), "number beyond the single range");
    return negative ? -value : value;
}

namespace {

// ---- Checked reads ----------------------------------------------------------------------------

bool ReadBool(TStream& S)
{
    // Only 0 and 1 are accepted, so a stray byte is reported as damage rather than read as true.
    const uint8_t b = S.ReadUInt8();
    Require(b <= 1, "boolean other than 0 or 1");
    return b == 1;
}

uint8_t ReadOrdinal(TStream& S, int ACount, const char* AWhat)
{
    const uint8_t b = S.ReadUInt8();
    // The byte is checked before the callers cast it to an enum, so no cast yields a value beyond
    // the first ACount members.
    Require(b < ACount, AWhat);
    return b;
}

float CheckedCoordinate(double v)
{
    // The value is checked as a double before narrowing, so NaN, infinities and out-of-bound
    // coordinates never reach a shape.
    Require(std::isfinite(v) && std::fabs(v) <= fl::kMaxCoordinate, "coordinate out of bounds");
    return float(v);
}

float ReadSingleCoordinate(TStream& S)
{
    return CheckedCoordinate(S.ReadSingle());
}

float ReadExtendedCoordinate(TStream& S)
{
    uint8_t bytes[10];
    S.ReadBuffer(bytes, 10);
    return CheckedCoordinate(ExtendedToSingle(bytes));
}

// A point array: count, then the points as the version stores them.
void ReadPoints(TStream& S, TArrMyPoint& APoints, TRecordContext& C)
{
    // XP3 to XP5 store points as extended numbers (20 bytes a point) and XP6 on as singles (8
    // bytes). Any other version stores only a count.
    const bool extended = C.Is(TRecordVersion::XP3) || C.Is(TRecordVersion::XP4) ||
                          C.Is(TRecordVersion::XP5);
    const bool single = C.AtLeast(TRecordVersion::XP6);
    if (!extended && !single) {
        // Counts without coordinates: the points stand at (0, 0).
        const int32_t n = S.ReadInt32();
        // These counts occupy no bytes, so ReadCount's size test cannot bound them; they draw on
        // the shared count-only budget instead.
        Require(n >= 0 && n <= C.CountOnlyPointBudget, "point count without coordinates");
        C.CountOnlyPointBudget -= n;
        APoints.assign(size_t(n), TMyPoint{});
        return;
    }
    // The item size matches each point's bytes, so an impossible count is refused before resize
    // allocates.
    const int32_t n = ReadCount(S, extended ? 20 : 8);
    APoints.resize(size_t(n));
    for (TMyPoint& p : APoints) {
        p.X = extended ? ReadExtendedCoordinate(S) : ReadSingleCoordinate(S);
        p.Y = extended ? ReadExtendedCoordinate(S) : ReadSingleCoordinate(S);
    }
}

void ReadNumbers(TStream& S, TMyShapeNo& ANumbers)
{
    // Each number is 4 bytes, and the count is checked before the resize.
    const int32_t n = ReadCount(S, 4);
    ANumbers.resize(size_t(n));
    for (uint32_t& v : ANumbers)
        v = S.ReadUInt32();
}

void WriteNumbers(TStream& S, const TMyShapeNo& ANumbers)
{
    S.WriteInt32(int32_t(ANumbers.size()));
    for (uint32_t v : ANumbers)
        S.WriteUInt32(v);
}

void WritePoints(TStream& S, const TArrMyPoint& APoints)
{
    // Always the single-precision layout of XP6 and later, as befits a writer that produces only
    // the newest layout.
    S.WriteInt32(int32_t(APoints.size()));
    for (const TMyPoint& p : APoints) {
        S.WriteSingle(p.X);
        S.WriteSingle(p.Y);
    }
}

// Pairs in list order.
void WriteUserData(TStream& S, const TUserData& AData)
{
    // ReadCommon keeps only the first value of a repeated key, so duplicates written here would
    // not survive a reload.
    const auto& records = AData.UserDataRecord();
    S.WriteInt32(int32_t(records.size()));
    for (const TUserDataRecord& r : records) {
        WriteText(S, r.Key);
        WriteText(S, r.Value);
    }
}

// The common fields -----------------------------------------------------------------------------

void WriteCommon(TStream& S, const TMyShape& A)
{
    // The field order must match ReadCommon's newest-version path field by field. A new field goes
    // in the same place in both, behind a version test when reading.
    WriteText(S, A.Name());
    S.WriteInt32(A.ShapeId);
    S.WriteInt32(A.ShapeNo);
    S.WriteInt32(A.LayerId);
    S.WriteInt32(A.ParentShapeNo);
    WriteNumbers(S, A.ChildShapesNo);
    WriteNumbers(S, A.LinkShapesNo);
    WritePoints(S, A.ThePoints);
    WritePoints(S, A.LinkPoints);
    S.WriteSingle(A.TextOutPoint.X);
    S.WriteSingle(A.TextOutPoint.Y);
    S.WriteInt32(A.Tag());
    S.WriteSingle(A.Angle());
    // Pattern, colour and style are always written, although the reader applies the colour and
    // style only when there is no pattern.
    WriteBitmapBlock(S, A.Brush().Bitmap());
    S.WriteUInt32(A.Brush().Color());
    S.WriteUInt8(uint8_t(A.Brush().Style()));
    WriteText(S, A.Caption());
    S.WriteUInt32(A.ColorBegin());
    S.WriteUInt32(A.ColorEnd());
    const TFont& font = A.Font();
    WriteText(S, font.Name());
    S.WriteUInt8(font.Charset());
    S.WriteUInt32(font.Color());
    // Font height and size are clamped to the range ReadCommon requires, as is the pen width
    // further down, so every written record reads back.
    S.WriteInt32(std::clamp(font.Height(), -fl::kMaxFontHeight, fl::kMaxFontHeight));
    S.WriteInt32(std::clamp(font.Size(), -fl::kMaxFontHeight, fl::kMaxFontHeight));
    S.WriteUInt8(uint8_t(font.Pitch()));
    // Written, though ReadCommon reads it only to skip it.
    S.WriteInt32(font.PixelsPerInch());
    // Only the four low style bits are kept, matching the reader's limit of 15.
    S.WriteUInt8(font.Style() & 15);
    // Eight zero bytes; ReadCommon skips them in every version except XP7.
    const uint8_t reserved[8] = {};
    S.WriteBuffer(reserved, 8);
    S.WriteUInt8(uint8_t(A.GradientStyle()));
    WriteText(S, A.Info());
    const TPen& pen = A.Pen();
    S.WriteUInt32(pen.Color());
    S.WriteUInt8(uint8_t(pen.Mode()));
    S.WriteUInt8(uint8_t(pen.Style()));
    S.WriteInt32(std::clamp(pen.Width(), 0, fl::kMaxPenWidth));
    WriteUserData(S, A.UserData());
    S.WriteBool(A.IsFlipHorz());
    S.WriteBool(A.IsFlipVert());
    S.WriteBool(A.Visible());
    const TStringList& info = A.MultiInfo();
    S.WriteInt32(info.Count());
    for (int i = 0; i < info.Count(); ++i)
        WriteText(S, info.Strings(i));
    S.WriteUInt8(uint8_t(A.MultiInfoAlignment()));
    S.WriteInt32(A.LogHeight());
    S.WriteBool(A.LogUse());
    S.WriteInt32(A.LogWidth());
    S.WriteBool(A.Locked());
    S.WriteUInt8(uint8_t(A.PenStyleEndCapType()));
    S.WriteUInt8(uint8_t(A.PenStyleJoinType()));
    S.WriteBool(A.HotShow());
    S.WriteBool(A.ResizeEnable());
    S.WriteBool(A.RotateEnable());
}

// Reads in the layout of C's version; fields absent from that version keep the shape's current
// values.
void ReadCommon(TStream& S, TMyShape& A, TRecordContext& C)
{
    using V = TRecordVersion;
    A.SetName(ReadText(S));
    A.ShapeId = S.ReadInt32();
    A.ShapeNo = S.ReadInt32();
    A.LayerId = S.ReadInt32();
    A.ParentShapeNo = S.ReadInt32();
    ReadNumbers(S, A.ChildShapesNo);
    ReadNumbers(S, A.LinkShapesNo);
    ReadPoints(S, A.ThePoints, C);
    ReadPoints(S, A.LinkPoints, C);
    // The text-out point needs at least XP2. From XP6 it is stored as two singles, before that as
    // two extended numbers.
    const bool known = C.AtLeast(V::XP2);
    if (known) {
        if (C.AtLeast(V::XP6)) {
            A.TextOutPoint.X = ReadSingleCoordinate(S);
            A.TextOutPoint.Y = ReadSingleCoordinate(S);
        } else {
            A.TextOutPoint.X = ReadExtendedCoordinate(S);
            A.TextOutPoint.Y = ReadExtendedCoordinate(S);
        }
    }
    // The tag needs XP3. The angle is a single from XP6 and extended from XP3, and 0 before that.
    if (C.AtLeast(V::XP3))
        A.SetTag(S.ReadInt32());
    float angle = 0;
    if (C.AtLeast(V::XP6))
        angle = ReadSingleCoordinate(S);
    else if (C.AtLeast(V::XP3))
        angle = ReadExtendedCoordinate(S);
    // Pattern, colour and style are always read to keep the stream aligned. With a pattern
    // present, the colour and style are dropped.
    std::unique_ptr<TBitmap> pattern = ReadBitmapBlock(S, C);
    const TColor brushColor = S.ReadUInt32();
    const auto brushStyle = TBrushStyle(ReadOrdinal(S, BrushStyleCount, "brush style"));
    if (pattern) {
        A.Brush().SetBitmap(pattern.get());
    } else {
        A.Brush().SetBitmap(nullptr);
        A.Brush().SetColor(brushColor);
        A.Brush().SetStyle(brushStyle);
    }
    A.SetCaption(ReadText(S));
    // The gradient colours are held until the gradient style is read, then set together with it.
    const TColor colorBegin = S.ReadUInt32();
    const TColor colorEnd = S.ReadUInt32();
    TFont& font = A.Font();
    font.SetName(ReadText(S));
    font.SetCharset(S.ReadUInt8());
    font.SetColor(S.ReadUInt32());
    const int32_t height = S.ReadInt32();
    const int32_t size = S.ReadInt32();
    // Taken in 64 bits so that the absolute value of the int32 minimum cannot overflow.
    Require(std::abs(int64_t(height)) <= fl::kMaxFontHeight &&
                std::abs(int64_t(size)) <= fl::kMaxFontHeight,
            "font height or size out of range");
    font.SetHeight(height);
    font.SetSize(size);
    font.SetPitch(TFontPitch(ReadOrdinal(S, FontPitchCount, "font pitch")));
    (void)S.ReadInt32(); // the font's pixels per inch: the screen's are used
    const uint8_t style = S.ReadUInt8();
    Require(style <= 15, "font style");
    font.SetStyle(style);
    // XP7 records are the only ones without the eight reserved bytes.
    if (!C.Is(V::XP7)) {
        uint8_t reserved[8];
        S.ReadBuffer(reserved, 8);
    }
    const auto gradient = TGradientStyle(ReadOrdinal(S, GradientStyleCount, "gradient style"));
    A.SetGradientFields(colorBegin, colorEnd, gradient);
    // Versions from XP2 up to before XP6 carry two more bytes here, which are skipped.
    if (known && !C.AtLeast(V::XP6)) {
        uint8_t legacy[2];
        S.ReadBuffer(legacy, 2);
    }
    A.SetInfo(ReadText(S));
    TPen& pen = A.Pen();
    pen.SetColor(S.ReadUInt32());
    pen.SetMode(TPenMode(ReadOrdinal(S, PenModeCount, "pen mode")));
    pen.SetStyle(TPenStyle(ReadOrdinal(S, PenStyleCount, "pen style")));
    const int32_t width = S.ReadInt32();
    Require(width >= 0 && width <= fl::kMaxPenWidth, "pen width out of range");
    pen.SetWidth(width);
    bool flipH = false, flipV = false;
    // User data needs XP8. The minimum of 8 bytes per pair stands for the two counted texts.
    if (C.AtLeast(V::XP8)) {
        // A repeated key keeps its first value.
        std::vector<TUserDataRecord> records;
        const int32_t n = ReadCount(S, 8);
        records.reserve(size_t(n));
        QSet<QString> keys;
        for (int32_t i = 0; i < n; ++i) {
            QString key = ReadText(S);
            QString value = ReadText(S);
            // For keys a, b, a, the list keeps a and b, each with its first value.
            if (!keys.contains(key)) {
                keys.insert(key);
                records.push_back({std::move(key), std::move(value)});
            }
        }
        A.UserData().SetUserDataRecord(records);
    }
    // Flips and visibility need XP9. Older records get no flips and keep the shape's current
    // visibility.
    if (C.AtLeast(V::XP9)) {
        flipH = ReadBool(S);
        flipV = ReadBool(S);
        A.SetVisible(ReadBool(S));
    }
    // Angle and flips are set together, only once all three are known.
    A.SetOrientationFields(angle, flipH, flipV);
    // Multi-line info needs XPe and is appended to the shape's existing list.
    if (C.AtLeast(V::XPe)) {
        const int32_t n = ReadCount(S, 4);
        for (int32_t i = 0; i < n; ++i)
            A.MultiInfo().Add(ReadText(S));
        A.SetMultiInfoAlignment(TAlignment(ReadOrdinal(S, 3, "info alignment")));
    }
    // The log fields and the locked flag need XPh.
    if (C.AtLeast(V::XPh)) {
        A.SetLogHeight(S.ReadInt32());
        A.SetLogUse(ReadBool(S));
        A.SetLogWidth(S.ReadInt32());
        A.SetLockedField(ReadBool(S));
    }
    // The XPj fields close the record, in the same order WriteCommon ends with.
    if (C.AtLeast(V::XPj)) {
        A.SetPenStyleEndCapType(TPenStyleEndCapType(ReadOrdinal(S, 4, "end cap")));
        A.SetPenStyleJoinType(TPenStyleJoinType(ReadOrdinal(S, 4, "join")));
        A.SetHotShow(ReadBool(S));
        A.SetResizeEnable(ReadBool(S));
        A.SetRotateEnable(ReadBool(S));
    }
}

// The family extensions -------------------------------------------------------------------------

void WriteExtensions(TStream& S, const TMyShape& A)
{
    // Not an else-if chain: every family ShapeAs matches adds its extension, in this fixed order,
    // which ReadExtensions repeats.
    if (const auto* line = ShapeAs<TMyLine>(&A)) {
        S.WriteInt32(line->ArrowAngle());
        S.WriteUInt8(line->ArrowLength());
        S.WriteUInt8(line->ArrowOffset());
        S.WriteUInt8(uint8_t(line->ArrowStyle()));
    }
    if (const auto* link = ShapeAs<TMyLinkLine>(&A)) {
        S.WriteInt32(link->StartSpNo());
        S.WriteInt32(link->StartSpPtId());
        S.WriteInt32(link->EndSpNo());
        S.WriteInt32(link->EndSpPtId());
        S.WriteUInt8(uint8_t(link->LinkLineDrawStyle()));
    }
    if (const auto* rule = ShapeAs<TMyRuleLine>(&A)) {
        S.WriteBool(rule->ShowUserInfo());
        S.WriteUInt8(uint8_t(rule->TickStyle()));
        WriteText(S, rule->UserInfo());
    }
    if (const auto* text = ShapeAs<TMyText>(&A)) {
        S.WriteBool(text->IsBorder());
        S.WriteBool(text->IsSolid());
        const TStringList& lines = text->Lines();
        S.WriteInt32(lines.Count());
        for (int i = 0; i < lines.Count(); ++i)
            WriteText(S, lines.Strings(i));
        S.WriteUInt8(uint8_t(text->VAlignment()));
        S.WriteUInt8(uint8_t(text->HAlignment()));
        S.WriteBool(text->WordWrap());
    }
    if (const auto* image = ShapeAs<TMyImage>(&A)) {
        WriteBitmapBlock(S, &image->Bitmap());
        S.WriteInt32(image->Brightness());
        S.WriteInt32(image->Contrast());
        S.WriteBool(image->Transparent());
        S.WriteBool(image->Border());
        S.WriteBool(image->GrayScale());
        S.WriteUInt32(image->TransparentColorField());
        // The transparent mode fills a 4-byte field whose first byte alone carries it.
        const uint8_t mode[4] = {uint8_t(image->TransparentMode()), 0, 0, 0};
        S.WriteBuffer(mode, 4);
    }
    if (const auto* arc = ShapeAs<TMyElliArc>(&A)) {
        S.WriteUInt8(uint8_t(arc->ArcMode()));
        S.WriteUInt8(uint8_t(arc->ArcStyle()));
    }
    if (const auto* point = ShapeAs<TMyLinkPoint>(&A))
        S.WriteUInt8(point->Size());
}

// Mirrors WriteExtensions' family order. Fields missing from older versions keep the shape's
// current values.
void ReadExtensions(TStream& S, TMyShape& A, TRecordContext& C)
{
    using V = TRecordVersion;
    if (auto* line = ShapeAs<TMyLine>(&A)) {
        line->SetArrowAngle(S.ReadInt32());
        line->SetArrowLength(S.ReadUInt8());
        line->SetArrowOffset(S.ReadUInt8());
        line->SetArrowStyle(TArrowStyle(ReadOrdinal(S, 4, "arrow style")));
    }
    if (auto* link = ShapeAs<TMyLinkLine>(&A)) {
        link->SetStartSpNo(S.ReadInt32());
        link->SetStartSpPtId(S.ReadInt32());
        link->SetEndSpNo(S.ReadInt32());
        link->SetEndSpPtId(S.ReadInt32());
        // The draw style is stored only from XP5.
        if (C.AtLeast(V::XP5))
            link->SetLinkLineDrawStyleField(TLinkLineDrawStyle(ReadOrdinal(S, 2, "draw style")));
    }
    if (auto* rule = ShapeAs<TMyRuleLine>(&A)) {
        rule->SetShowUserInfo(ReadBool(S));
        rule->SetTickStyle(TTickStyle(ReadOrdinal(S, 2, "tick style")));
        rule->SetUserInfo(ReadText(S));
    }
    if (auto* text = ShapeAs<TMyText>(&A)) {
        text->SetIsBorder(ReadBool(S));
        text->SetIsSolid(ReadBool(S));
        // Lines, alignments and wrap are stored only from XPa. Older records keep the shape's
        // current lines.
        if (C.AtLeast(V::XPa)) {
            const int32_t n = ReadCount(S, 4);
            TStringList& lines = text->Lines();
            lines.Clear();
            for (int32_t i = 0; i < n; ++i)
                lines.Add(ReadText(S));
            text->SetVAlignment(TVAlignment(ReadOrdinal(S, 3, "vertical alignment")));
            text->SetHAlignment(TAlignment(ReadOrdinal(S, 3, "horizontal alignment")));
            text->SetWordWrap(ReadBool(S));
        }
    }
    if (auto* image = ShapeAs<TMyImage>(&A)) {
        // The picture is read in every version. Brightness and the flags follow from XP9; the
        // transparent colour and mode follow from XPi, and before that the shape's current ones
        // are passed back.
        std::unique_ptr<TBitmap> picture = ReadBitmapBlock(S, C);
        TColor transparentColor = image->TransparentColorField();
        TTransparentMode mode = image->TransparentMode();
        if (C.AtLeast(V::XP9)) {
            const int32_t brightness = S.ReadInt32();
            const int32_t contrast = S.ReadInt32();
            Require(std::abs(int64_t(brightness)) <= fl::kMaxPictureFilter &&
                        std::abs(int64_t(contrast)) <= fl::kMaxPictureFilter,
                    "brightness or contrast out of range");
            image->SetBrightness(brightness);
            image->SetContrast(contrast);
            image->SetTransparent(ReadBool(S));
            image->SetBorder(ReadBool(S));
            image->SetGrayScale(ReadBool(S));
        }
        if (C.AtLeast(V::XPi)) {
            transparentColor = S.ReadUInt32();
            uint8_t m[4];
            S.ReadBuffer(m, 4);
            // Only the first byte is checked and used; the other three are ignored.
            Require(m[0] <= 1, "transparent mode");
            mode = TTransparentMode(m[0]);
        }
        // Picture, transparent colour and mode are set in one call.
        image->SetPictureFields(picture.get(), transparentColor, mode);
    }
    if (auto* arc = ShapeAs<TMyElliArc>(&A)) {
        arc->SetArcMode(TArcMode(ReadOrdinal(S, 2, "arc mode")));
        arc->SetArcStyle(TArcStyle(ReadOrdinal(S, 3, "arc style")));
    }
    if (auto* point = ShapeAs<TMyLinkPoint>(&A))
        point->SetSize(S.ReadUInt8());
}

} // namespace

// Always the newest layout: the common fields, then the family extensions.
void WriteShapeRecord(TStream& S, const TMyShape& AShape)
{
    WriteCommon(S, AShape);
    WriteExtensions(S, AShape);
}

// Reads in the layout of AContext's version. The context's budgets are consumed, so one context
// passed to every record of a stream bounds the stream's total pixels and count-only points.
void ReadShapeRecord(TStream& S, TMyShape& AShape, TRecordContext& AContext)
{
    ReadCommon(S, AShape, AContext);
    ReadExtensions(S, AShape, AContext);
}

} // namespace vevav
