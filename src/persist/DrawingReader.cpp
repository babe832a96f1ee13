// The drawing file's reader: header, component settings, layers and shape entries into a staged
// document, every number checked before it is used, then the relations between the shapes.

#include "persist/DrawingReader.h"

#include <QSet>
#include <cmath>
#include <unordered_set>

#include "connectors/LinkShapes.h"
#include "persist/FileLimits.h"
#include "platform/Stream.h"

namespace vevav {

namespace fl = filelimits;

QString TrimTag(const QString& ATag)
{
    qsizetype first = 0;
    qsizetype last = ATag.size();
    while (first < last && ATag[first].unicode() <= 0x20)
        ++first;
    while (last > first && ATag[last - 1].unicode() <= 0x20)
        --last;
    return ATag.mid(first, last - first);
}

namespace {

// The smallest shape entry: a class tag and more.
constexpr int64_t kMinShapeEntryBytes = 16;
// The smallest layer record: an empty name, the identifier and the visibility.
constexpr int64_t kMinLayerBytes = 12;

void ReadSettings(TStream& S, TStagedDrawing& D, TRecordContext& C)
{
    D.ColorOfBackGround = S.ReadUInt32();
    D.Width = S.ReadInt32();
    D.Height = S.ReadInt32();
    Require(D.Width >= 0 && D.Width <= fl::kMaxControlSide && D.Height >= 0 &&
                D.Height <= fl::kMaxControlSide,
            "drawing size out of range");
    const uint8_t unit = S.ReadUInt8();
    Require(unit <= 5, "unit");
    D.Unit = TUnits(unit);
    D.BkBitmap = ReadBitmapBlock(S, C);
    const uint8_t mode = uint8_t(S.ReadInt32() & 0xFF);
    Require(mode <= 3, "background picture mode");
    D.BkBitmapMode = TBkBitmapMode(mode);
    D.Ratio = S.ReadDouble();
    Require(std::isfinite(D.Ratio) && D.Ratio > 0, "drawing ratio");
    if (C.AtLeast(TRecordVersion::XPh)) {
        D.HasTag = true;
        D.Tag = S.ReadInt32();
        const int32_t n = ReadCount(S, 8);
        // A repeated key keeps its first value; a set of the keys seen keeps this linear.
        QSet<QString> keys;
        D.UserData.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            QString key = ReadText(S);
            QString value = ReadText(S);
            if (!keys.contains(key)) {
                keys.insert(key);
                D.UserData.push_back({std::move(key), std::move(value)});
            }
        }
    }
}

void ReadLayers(TStream& S, TStagedDrawing& D)
{
    const int32_t n = ReadCount(S, kMinLayerBytes);
    Require(n <= fl::kMaxLayers, "more than 255 layers");
    std::unordered_set<int32_t> ids;
    for (int32_t i = 0; i < n; ++i) {
        LayerRec layer;
        layer.LayerName = ReadText(S);
        layer.LayerId = S.ReadInt32();
        layer.Visible = S.ReadInt32() == 1;
        Require(layer.LayerId >= 0 && ids.insert(layer.LayerId).second,
                "negative or repeated layer identifier");
        D.MaxLayerId = std::max(D.MaxLayerId, layer.LayerId);
        D.Layers.push_back(layer);
    }
    D.CurrentLayerId = S.ReadInt32();
    bool known = false;
    for (const LayerRec& layer : D.Layers)
        known = known || layer.LayerId == D.CurrentLayerId;
    // A current layer that names no layer: the first one becomes current.
    if (!known)
        D.CurrentLayerId = D.Layers.empty() ? -1 : D.Layers.front().LayerId;
}

void ReadShapes(TStream& S, TStagedDrawing& D, TRecordContext& C, const TShapeFactory& ACreate)
{
    const int32_t n = ReadCount(S, kMinShapeEntryBytes);
    Require(n == 0 || !D.Layers.empty(), "shapes without a layer");
    D.Shapes.reserve(size_t(n));
    std::unordered_set<int32_t> ids;
    ids.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const QString tag = TrimTag(S.ReadFixedText(16));
        std::unique_ptr<TMyShape> shape = ACreate(tag);
        Require(shape != nullptr, "unknown shape class");
        ReadShapeRecord(S, *shape, C);
        Require(shape->ShapeNo == i, "shape number differs from its place");
        Require(shape->ShapeId >= 0 && shape->ShapeId <= fl::kMaxShapeId &&
                    ids.insert(shape->ShapeId).second,
                "negative, too large or repeated shape identifier");
        D.MaxShapeId = std::max(D.MaxShapeId, shape->ShapeId);
        shape->CenterPoint = shape->ComputeCenterPoint(4);
        D.Shapes.push_back(std::move(shape));
    }
}

} // namespace

namespace {

void ReadDrawingInMemory(TStream& S, TStagedDrawing& D, const TShapeFactory& ACreate)
{
    S.SetPosition(0);
    (void)S.ReadFixedText(64);  // maker
    (void)S.ReadFixedText(64);  // product
    D.Version = TrimTag(S.ReadFixedText(16));
    (void)S.ReadFixedText(10);  // publishing date
    (void)S.ReadFixedText(64);  // reserved
    TRecordVersion version;
    // Reading an unknown layout as if it were an old one would give a wrong drawing, not an error.
    Require(RecordVersionOfTag(D.Version, version), "unknown version tag");
    TRecordContext context = TRecordContext::ForStream(version, S.Size());
    ReadSettings(S, D, context);
    ReadLayers(S, D);
    ReadShapes(S, D, context, ACreate);
    CheckAndRepairRelations(D.Shapes);
    // Bytes after the last shape are ignored.
}

} // namespace

void ReadDrawing(TStream& S, TStagedDrawing& D, const TShapeFactory& ACreate)
{
    // A file is read into memory in one piece first: field by field it would cost a call into
    // the file for every number.
    if (auto* memory = dynamic_cast<TMemoryStream*>(&S)) {
        ReadDrawingInMemory(*memory, D, ACreate);
        return;
    }
    TMemoryStream buffer;
    buffer.LoadFromStream(S);
    ReadDrawingInMemory(buffer, D, ACreate);
}

// ---- Relations ---------------------------------------------------------------------------------

namespace {

bool IsGroup(const TMyShape& s)
{
    return s.IsA(TShapeKind::Group);
}

// Every number names a shape of the list, of a kind that may stand in that relation.
void CheckNumbers(const std::vector<std::unique_ptr<TMyShape>>& L)
{
    const int64_t n = int64_t(L.size());
    for (int64_t i = 0; i < n; ++i) {
        const TMyShape& s = *L[size_t(i)];
        const int32_t p = s.ParentShapeNo;
        Require(p == -1 || (p >= 0 && p < n && p != i && IsGroup(*L[size_t(p)])),
                "parent number out of range or not a group");
        Require(s.ChildShapesNo.empty() || IsGroup(s), "children of a shape that is no group");
        for (uint32_t c : s.ChildShapesNo)
            Require(int64_t(c) < n && int64_t(c) != i, "child number out of range");
        for (uint32_t l : s.LinkShapesNo)
            Require(int64_t(l) < n && L[size_t(l)]->IsA(TShapeKind::LinkLine),
                    "linked number out of range or not a connector");
        if (const auto* line = ShapeAs<TMyLinkLine>(&s)) {
            for (int32_t end : {line->StartSpNo(), line->EndSpNo()})
                Require(end == -1 || (end >= 0 && end < n && end != i),
                        "connector end out of range");
            for (int32_t pt : {line->StartSpPtId(), line->EndSpPtId()})
                Require(pt >= -1, "connector link point out of range");
        }
    }
}

// One-sided group relations become none, repeated entries go.
void RepairGroups(std::vector<std::unique_ptr<TMyShape>>& L)
{
    const size_t n = L.size();
    // Sized by resize, not by the constructor: GCC 12 misjudges the size there in release builds
    // and warns of an allocation beyond any object.
    std::vector<uint8_t> listed;
    listed.resize(n);
    for (size_t p = 0; p < n; ++p) {
        TMyShapeNo& children = L[p]->ChildShapesNo;
        TMyShapeNo kept;
        kept.reserve(children.size());
        for (uint32_t c : children) {
            // A child naming another parent, or one listed already, is dropped.
            if (L[c]->ParentShapeNo != int32_t(p) || listed[c])
                continue;
            listed[c] = 1;
            kept.push_back(c);
        }
        children.swap(kept);
    }
    // A parent that does not list its child: the child has none.
    for (size_t c = 0; c < n; ++c)
        if (L[c]->ParentShapeNo >= 0 && !listed[c])
            L[c]->ParentShapeNo = -1;
}

// No cycle through the parents, and no deeper nesting than painting may recurse.
void CheckNesting(const std::vector<std::unique_ptr<TMyShape>>& L)
{
    const size_t n = L.size();
    // 0: not yet known; -1: on the path being walked; d > 0: depth d.
    std::vector<int32_t> depth(n, 0);
    std::vector<size_t> path;
    for (size_t i = 0; i < n; ++i) {
        path.clear();
        size_t at = i;
        int32_t base = 0;
        while (true) {
            if (depth[at] > 0) {
                base = depth[at];
                break;
            }
            Require(depth[at] == 0, "groups nested in a cycle");
            depth[at] = -1;
            path.push_back(at);
            const int32_t p = L[at]->ParentShapeNo;
            if (p < 0)
                break;
            at = size_t(p);
        }
        for (size_t k = path.size(); k-- > 0;) {
            ++base;
            Require(base <= fl::kMaxNesting + 1, "groups nested too deep");
            depth[path[k]] = base;
        }
    }
}

// Free ends are wholly free; each shape lists exactly the connectors attached to it, those it
// listed first in their order, then the others in list order.
void RepairLinks(std::vector<std::unique_ptr<TMyShape>>& L)
{
    const size_t n = L.size();
    for (auto& s : L) {
        if (auto* line = ShapeAs<TMyLinkLine>(s.get())) {
            if (line->StartSpNo() < 0 || line->StartSpPtId() < 0)
                line->RemoveSrcLink();
            if (line->EndSpNo() < 0 || line->EndSpPtId() < 0)
                line->RemoveDestLink();
        }
    }
    std::unordered_set<uint64_t> pairs;
    const auto key = [](size_t shape, uint32_t line) { return uint64_t(shape) << 32 | line; };
    for (size_t i = 0; i < n; ++i) {
        TMyShapeNo& list = L[i]->LinkShapesNo;
        TMyShapeNo kept;
        for (uint32_t l : list) {
            const auto* line = static_cast<const TMyLinkLine*>(L[l].get());
            const bool attached = line->StartSpNo() == int32_t(i) || line->EndSpNo() == int32_t(i);
            if (attached && pairs.insert(key(i, l)).second)
                kept.push_back(l);
        }
        list.swap(kept);
    }
    for (size_t l = 0; l < n; ++l) {
        const auto* line = ShapeAs<TMyLinkLine>(L[l].get());
        if (!line)
            continue;
        for (int32_t end : {line->StartSpNo(), line->EndSpNo()})
            if (end >= 0 && pairs.insert(key(size_t(end), uint32_t(l))).second)
                L[size_t(end)]->LinkShapesNo.push_back(uint32_t(l));
    }
}

} // namespace

void CheckAndRepairRelations(std::vector<std::unique_ptr<TMyShape>>& AShapes)
{
    CheckNumbers(AShapes);
    RepairGroups(AShapes);
    CheckNesting(AShapes);
    RepairLinks(AShapes);
}

} // namespace vevav
