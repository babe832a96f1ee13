#pragma once
// The per-class shape records of the drawing file, and the primitive fields they are made of.
//
// A record is the shape's common fields followed by the extension of its family (line, connector,
// measuring line, text, picture, arc, link point). Which fields a record holds depends on the
// version tag of the file it comes from; the reader takes that version from a TRecordContext, not
// from any component, so a drawing load, a block import and a shape library can each read records
// of their own version without touching an open document. The writer always writes the newest
// layout.
//
// Readers check every number before using it (FileLimits.h) and raise EDrawingFormatError (a kind
// of EReadError) for anything out of bounds; a short stream raises EReadError. A shape that was
// being read is then half filled and must be thrown away by the caller.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Exceptions.h"

namespace vevav {

class TStream;
class TBitmap;
class TMyShape;

// A file that breaks a rule of the format or one of its bounds.
class EDrawingFormatError : public EReadError {
    using EReadError::EReadError;
};

// The record versions, oldest first; the index is what the readers compare.
enum class TRecordVersion : int8_t {
    Empty = -1,  // libraries with an unknown tag: only the fields every version has
    XP2, XP3, XP4, XP5, XP6, XP7, XP8, XP9, XPa, XPe, XPh, XPi, XPj
};

// The version of a trimmed tag ("XP.2" ... "XP.j"); false for any other text.
bool RecordVersionOfTag(const QString& ATag, TRecordVersion& AVersion);
// The tag the writer stores.
inline constexpr const char* NewestDrawingTag = "XP.j";

// What a record reader needs besides the stream: the version, and the budgets one load shares.
struct TRecordContext {
    TRecordVersion Version = TRecordVersion::XPj;
    // Decoded pixels still allowed for pictures.
    int64_t PixelBudget = 0;
    // Points still allowed for versions that store counts without coordinates.
    int64_t CountOnlyPointBudget = 0;

    bool AtLeast(TRecordVersion V) const { return int(Version) >= int(V); }
    bool Is(TRecordVersion V) const { return Version == V; }
    // A context for one load from a stream of ASize bytes.
    static TRecordContext ForStream(TRecordVersion AVersion, int64_t ASize);
};

// ---- Shape records -------------------------------------------------------------------------------

// Writes the shape's record in the newest layout (without the class tag).
void WriteShapeRecord(TStream& S, const TMyShape& AShape);
// Reads a record of AContext's version into AShape, whose class decides the extension. Stores
// every field raw: nothing turns, mirrors, repaints or passes settings on to other shapes. Checks
// each value against the format and its bounds; relations are only read here (the document
// reader checks them against the whole list).
void ReadShapeRecord(TStream& S, TMyShape& AShape, TRecordContext& AContext);

// ---- Primitive fields --------------------------------------------------------------------------

// Counted text in Windows-1252 ('?' for characters it lacks, one '?' for a character outside the
// Basic Multilingual Plane): the first 255 bytes, with the length field counting exactly the
// bytes that follow.
void WriteText(TStream& S, const QString& AText);
// Counted text: the length's low byte gives the number of bytes, for any length field.
QString ReadText(TStream& S);

// A bitmap block: Int64 length, then a complete BMP file image; 0 for none or an empty picture.
void WriteBitmapBlock(TStream& S, const TBitmap* ABitmap);
// Reads a bitmap block; nullptr for length 0. The picture is decoded from exactly the block's
// bytes (0 <= length <= bytes left), within AContext's pixel budget, and the stream continues
// right after the block.
std::unique_ptr<TBitmap> ReadBitmapBlock(TStream& S, TRecordContext& AContext);

// An 80-bit extended value (little-endian: 8 bytes significand with explicit integer bit, then
// sign and 15-bit exponent) rounded once, to nearest with ties to even, to single precision.
// Raises EDrawingFormatError for infinities, NaNs and values outside the single range.
float ExtendedToSingle(const uint8_t (&ABytes)[10]);

// A count of items of at least AItemBytes bytes each: refused when negative or when the bytes left
// cannot hold that many.
int32_t ReadCount(TStream& S, int64_t AItemBytes);

// Raises EDrawingFormatError with AWhat unless AOk.
void Require(bool AOk, const char* AWhat);

} // namespace vevav
