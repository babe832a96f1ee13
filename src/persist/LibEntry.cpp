// Reading and writing one library entry: the bounded read of its bytes, and the writer that works
// out the unit-box values on copies of the caller's shapes.

#include "persist/LibEntry.h"

#include <QSet>
#include <cmath>
#include <limits>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "persist/DrawingReader.h"
#include "persist/FileLimits.h"
#include "platform/Cp1252.h"
#include "platform/Round.h"
#include "platform/Stream.h"

namespace vevav {

namespace fl = filelimits;

namespace {

// A class tag and at least a few bytes of record.
constexpr int64_t kMinShapeBytes = 16;
// Each shape record is preceded by its class name in a fixed field of this many bytes, which
// TrimTag strips again on reading.
constexpr int kClassTagBytes = 16;

// Relation numbers name shapes of the drawing an entry came from: they mean nothing here.
void DropRelations(TMyShape& s)
{
    s.ParentShapeNo = -1;
    s.ChildShapesNo.clear();
    s.LinkShapesNo.clear();
    // Link lines also hold their own connections; removing them leaves the connector ends free, as
    // the header promises.
    if (auto* line = ShapeAs<TMyLinkLine>(&s))
        line->RemoveAllLink();
}

// The product is formed in double and checked before narrowing to float. For example, 0.5 scaled
// by a width of 40000000 gives 2e7, beyond kMaxCoordinate, and the entry is refused.
float Scaled(float v, int32_t factor)
{
    const double r = double(v) * factor;
    Require(std::isfinite(r) && std::fabs(r) <= fl::kMaxCoordinate, "scaled coordinate out of bounds");
    return float(r);
}

void ScalePoints(TMyShape& s, int32_t w, int32_t h)
{
    // X is scaled by the entry's width and Y by its height, so the unit box 0...1 maps onto
    // 0...Width and 0...Height.
    for (TMyPoint& p : s.ThePoints)
        p = {Scaled(p.X, w), Scaled(p.Y, h)};
    s.TextOutPoint = {Scaled(s.TextOutPoint.X, w), Scaled(s.TextOutPoint.Y, h)};
}

} // namespace

TLibLayout LayoutOfLibTag(const QByteArray& ATag)
{
    struct TRow {
        char Letter;
        TRecordVersion Version;
    };
    // ".3" libraries hold records of the ".4" drawing layout.
    static const TRow rows[] = {
        {'j', TRecordVersion::XPj}, {'i', TRecordVersion::XPi}, {'h', TRecordVersion::XPh},
        {'e', TRecordVersion::XPe}, {'a', TRecordVersion::XPa}, {'9', TRecordVersion::XP9},
        {'8', TRecordVersion::XP8}, {'7', TRecordVersion::XP7}, {'6', TRecordVersion::XP6},
        {'3', TRecordVersion::XP4}, {'2', TRecordVersion::XP2}};
    TLibLayout layout;
    // Any other prefix, including "ZAVOLIB2.1", keeps the default: Empty, not Known, not Current.
    if (ATag.size() != kLibTagBytes || !ATag.startsWith("ZAVOLIBX."))
        return layout;
    for (const TRow& row : rows) {
        // Byte 9 is the tag's last byte, the letter after "ZAVOLIBX.". The letters in rows are
        // distinct, so at most one row matches, and an unlisted letter leaves the layout unknown.
        if (ATag[9] == row.Letter) {
            layout.Version = row.Version;
            layout.Known = true;
            layout.Current = row.Letter == 'j';
        }
    }
    return layout;
}

bool EncodeEntryName(const QString& AName, QByteArray& ABytes)
{
    QByteArray bytes = ToCp1252(AName);
    // The name is stored after one length byte. The round trip rejects characters that cp1252
    // cannot hold, since they would not convert back to the same text.
    if (bytes.size() > 255 || FromCp1252(bytes) != AName)
        return false;
    ABytes = std::move(bytes);
    return true;
}

void ReadEntryPayload(const QByteArray& APayload, const TLibLayout& ALayout, TVeVAV& AOwner,
                      bool AScale, TLibEntryContent& AContent)
{
    TMemoryStream S(APayload);
    TRecordContext context = TRecordContext::ForStream(ALayout.Version, S.Size());
    AContent.Width = S.ReadInt32();
    AContent.Height = S.ReadInt32();
    Require(AContent.Width >= 0 && AContent.Height >= 0, "negative entry width or height");
    if (ALayout.HasUserData()) {
        // The second argument is the fewest bytes each counted item takes, so a damaged count
        // cannot announce more items than the payload can hold. That also bounds the reserve
        // below.
        const int32_t n = ReadCount(S, 8);
        QSet<QString> keys;
        for (int32_t i = 0; i < n; ++i) {
            QString key = ReadText(S);
            QString value = ReadText(S);
            // A repeated key keeps its first value, as a shape's user data does.
            if (!keys.contains(key)) {
                keys.insert(key);
                AContent.UserData.push_back({std::move(key), std::move(value)});
            }
        }
    }
    const int32_t count = ReadCount(S, kMinShapeBytes);
    AContent.Shapes.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const QString tag = TrimTag(S.ReadFixedText(kClassTagBytes));
        std::unique_ptr<TMyShape> shape = AOwner.CreateShapeByName(tag, &AOwner);
        Require(shape != nullptr, "unknown shape class");
        ReadShapeRecord(S, *shape, context);
        // Clearing the name and relations before any scaling means the copy never carries
        // identities from its source drawing.
        shape->SetName(QString());
        DropRelations(*shape);
        if (AScale)
            ScalePoints(*shape, AContent.Width, AContent.Height);
        // Recomputed after scaling, so the centre matches the points actually kept.
        shape->CenterPoint = shape->ComputeCenterPoint(4);
        AContent.Shapes.push_back(std::move(shape));
    }
    // The payload is exactly Size bytes, so trailing bytes mean the entry and its Size field
    // disagree.
    Require(S.Remaining() == 0, "bytes left over after the shapes of an entry");
}

QByteArray EncodeEntry(const QByteArray& AName, int32_t AWidth, int32_t AHeight,
                       const std::vector<TUserDataRecord>& AUserData, const TArrMyShape& AShapes,
                       TVeVAV& AScratch, bool ANormalise)
{
    // The box of every shape but the link points; w and h are whole numbers, at least 1.
    double left = 0, top = 0, w = 1, h = 1;
    // For example, shapes spanning X 10...30 with every Y equal to 20 give w = 20 and h = 0, which
    // becomes 1. The point (30, 20) is then stored as (1, 0).
    if (ANormalise) {
        bool any = false;
        double right = 0, bottom = 0;
        for (const TMyShape* s : AShapes) {
            if (!s || s->IsExactly(TShapeKind::LinkPoint) || s->ThePoints.empty())
                continue;
            const TMyRect box = GetPointsLTRB(s->ThePoints);
            if (!any) {
                left = box.Left, top = box.Top, right = box.Right, bottom = box.Bottom;
                any = true;
            } else {
                left = std::min<double>(left, box.Left);
                top = std::min<double>(top, box.Top);
                right = std::max<double>(right, box.Right);
                bottom = std::max<double>(bottom, box.Bottom);
            }
        }
        w = Round(right - left);
        h = Round(bottom - top);
        if (w == 0)
            w = 1;
        if (h == 0)
            h = 1;
    }
    // Without ANormalise, left and top are 0 and w and h are 1, so points pass through unchanged.
    const auto unit = [&](const TMyPoint& p) -> TMyPoint {
        return {float((p.X - left) / w), float((p.Y - top) / h)};
    };

    TMemoryStream body;
    body.WriteInt32(AWidth);
    body.WriteInt32(AHeight);
    body.WriteInt32(int32_t(AUserData.size()));
    for (const TUserDataRecord& r : AUserData) {
        WriteText(body, r.Key);
        WriteText(body, r.Value);
    }
    // Null entries are skipped both here and in the loop below, so the stored count always equals
    // the records written.
    int32_t count = 0;
    for (const TMyShape* s : AShapes)
        count += s ? 1 : 0;
    body.WriteInt32(count);
    for (const TMyShape* s : AShapes) {
        if (!s)
            continue;
        // Points are rewritten on a fresh copy owned by AScratch, never on the caller's shape.
        std::unique_ptr<TMyShape> copy = AScratch.CreateShapeByName(s->ClassName(), &AScratch);
        Require(copy != nullptr, "shape of no known class");
        copy->Assign(*s);
        copy->SetName(QString());
        DropRelations(*copy);
        for (TMyPoint& p : copy->ThePoints)
            p = unit(p);
        copy->TextOutPoint = unit(copy->TextOutPoint);
        body.WriteFixedText(copy->ClassName(), kClassTagBytes);
        WriteShapeRecord(body, *copy);
    }
    // The Size field is a signed 32-bit number.
    Require(body.Size() <= std::numeric_limits<int32_t>::max(), "entry too large");

    TMemoryStream entry;
    // Callers pass names from EncodeEntryName or from an existing entry's one-byte-length name, so
    // the size fits this byte.
    entry.WriteUInt8(uint8_t(AName.size()));
    entry.WriteBuffer(AName.constData(), AName.size());
    entry.WriteInt32(int32_t(body.Size()));
    // The body follows Size directly. That gives the same name, Size, payload order that the
    // library walk and ReadEntryPayload expect.
    body.SaveToStream(entry);
    return entry.Bytes();
}

} // namespace vevav
