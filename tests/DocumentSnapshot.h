/*
 * SnapshotOf copies one shape into a plain struct, Snapshot runs it over the document's shapes and
 * then fills the relations by identifier, which need the whole document, ByIdentifier normalises
 * such a list for order-free comparison, and Differences and the stream operator turn a failed
 * comparison into readable text. Equality is the struct's defaulted member-wise comparison, while
 * Differences lists the fields by hand, so a field added to the struct but not to that list makes
 * two snapshots unequal without Differences naming it.
 */
#pragma once
// A snapshot of everything a person or a host can see of a document's shapes, in list order, so
// that a test can say "undo gave back exactly this" in one comparison. Relations are kept both as
// numbers and as the identifiers of the shapes they name, so that ByIdentifier can compare two
// documents whose shapes stand in another order.

#include <QString>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

namespace vevav::test {

struct TShapeSnapshot {
    QString ClassName, Name, Caption, Info, MultiInfo;
    // -1 means no parent; SnapshotOf copies the shape's own value over it.
    int32_t ShapeId = 0, ShapeNo = 0, LayerId = 0, ParentShapeNo = -1;
    TMyShapeNo ChildShapesNo, LinkShapesNo;
    TArrMyPoint ThePoints, LinkPoints;
    TMyPoint CenterPoint, TextOutPoint;
    float Angle = 0;
    bool FlipHorz = false, FlipVert = false, Locked = false, Visible = true, CaptionShow = true;
    bool DragEnable = true, ResizeEnable = true, RotateEnable = true, HotShow = true;
    TColor PenColor = 0, BrushColor = 0, ColorBegin = 0, ColorEnd = 0;
    int32_t PenWidth = 0;
    TPenStyle PenStyle = TPenStyle::psSolid;
    TBrushStyle BrushStyle = TBrushStyle::bsSolid;
    QString FontName;
    TGradientStyle Gradient = TGradientStyle::gsNone;
    std::vector<TUserDataRecord> UserData;
    // These keep -1 for every shape that is not a connector line, because SnapshotOf sets them
    // only for those.
    int32_t StartSpNo = -1, StartSpPtId = -1, EndSpNo = -1, EndSpPtId = -1;
    // The same relations by identifier (-1 for none).
    int32_t ParentId = -1, StartId = -1, EndId = -1;
    std::vector<int32_t> ChildIds, LinkIds;

    // Compares every member in declaration order, floats and point lists exactly, so a point moved
    // by a rounding step makes two snapshots differ.
    bool operator==(const TShapeSnapshot&) const = default;
};

// Leaves ParentId, StartId, EndId, ChildIds and LinkIds at their defaults; only Snapshot can fill
// them, from the document.
inline TShapeSnapshot SnapshotOf(const TMyShape& s)
{
    TShapeSnapshot r;
    r.ClassName = s.ClassName();
    r.Name = s.Name();
    r.Caption = s.Caption();
    r.Info = s.Info();
    r.MultiInfo = s.MultiInfo().Text();
    r.ShapeId = s.ShapeId;
    r.ShapeNo = s.ShapeNo;
    r.LayerId = s.LayerId;
    r.ParentShapeNo = s.ParentShapeNo;
    r.ChildShapesNo = s.ChildShapesNo;
    r.LinkShapesNo = s.LinkShapesNo;
    r.ThePoints = s.ThePoints;
    r.LinkPoints = s.LinkPoints;
    r.CenterPoint = s.CenterPoint;
    r.TextOutPoint = s.TextOutPoint;
    r.Angle = s.Angle();
    r.FlipHorz = s.IsFlipHorz();
    r.FlipVert = s.IsFlipVert();
    r.Locked = s.Locked();
    r.Visible = s.Visible();
    r.CaptionShow = s.CaptionShow();
    r.DragEnable = s.DragEnable();
    r.ResizeEnable = s.ResizeEnable();
    r.RotateEnable = s.RotateEnable();
    r.HotShow = s.HotShow();
    r.PenColor = s.Pen().Color();
    r.PenWidth = s.Pen().Width();
    r.PenStyle = s.Pen().Style();
    r.BrushColor = s.Brush().Color();
    r.BrushStyle = s.Brush().Style();
    r.FontName = s.Font().Name();
    r.Gradient = s.GradientStyle();
    r.ColorBegin = s.ColorBegin();
    r.ColorEnd = s.ColorEnd();
    // The records are copied in order, so the same pairs in another order compare unequal.
    r.UserData = s.UserData().UserDataRecord();
    if (const auto* line = ShapeAs<TMyLinkLine>(&s)) {
        r.StartSpNo = line->StartSpNo();
        r.StartSpPtId = line->StartSpPtId();
        r.EndSpNo = line->EndSpNo();
        r.EndSpPtId = line->EndSpPtId();
    }
    return r;
}

inline std::vector<TShapeSnapshot> Snapshot(const TVeVAV& doc)
{
    // A number for which GetShapeByNo finds no shape maps to -1, the same value as no relation at
    // all.
    auto idOf = [&doc](int32_t no) {
        const TMyShape* s = doc.GetShapeByNo(no);
        return s ? s->ShapeId : -1;
    };
    std::vector<TShapeSnapshot> shapes;
    for (const TMyShape* s : doc.MyShapes) {
        TShapeSnapshot r = SnapshotOf(*s);
        r.ParentId = idOf(r.ParentShapeNo);
        r.StartId = idOf(r.StartSpNo);
        r.EndId = idOf(r.EndSpNo);
        // The stored numbers are unsigned and are cast back to signed for the lookup.
        for (uint32_t no : r.ChildShapesNo)
            r.ChildIds.push_back(idOf(int32_t(no)));
        for (uint32_t no : r.LinkShapesNo)
            r.LinkIds.push_back(idOf(int32_t(no)));
        // Each snapshot is appended in the document's list order, so two equal lists also mean the
        // same drawing order.
        shapes.push_back(r);
    }
    return shapes;
}

// The snapshot without the drawing order: sorted by identifier, numbers left out, relations by
// identifier only (lists sorted).
inline std::vector<TShapeSnapshot> ByIdentifier(std::vector<TShapeSnapshot> shapes)
{
    for (TShapeSnapshot& s : shapes) {
        // Set to 0 rather than -1 so that the drawing-order numbers match between any two
        // documents; the point identifiers StartSpPtId and EndSpPtId are kept.
        s.ShapeNo = s.ParentShapeNo = s.StartSpNo = s.EndSpNo = 0;
        s.ChildShapesNo.clear();
        s.LinkShapesNo.clear();
        // Sorted so that the same children or links in another order still compare equal.
        std::sort(s.ChildIds.begin(), s.ChildIds.end());
        std::sort(s.LinkIds.begin(), s.LinkIds.end());
    }
    // The sort is not stable, so shapes sharing one identifier may end up in either order.
    std::sort(shapes.begin(), shapes.end(),
              [](const TShapeSnapshot& a, const TShapeSnapshot& b) { return a.ShapeId < b.ShapeId; });
    return shapes;
}

// The fields that differ, shape by shape, for failure messages.
inline std::string Differences(const std::vector<TShapeSnapshot>& a,
                               const std::vector<TShapeSnapshot>& b)
{
    std::string out;
    // Only the count is reported for the extra shapes of the longer list; the loop pairs shapes by
    // position up to the shorter length.
    if (a.size() != b.size())
        out += "shape counts differ; ";
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const TShapeSnapshot& x = a[i];
        const TShapeSnapshot& y = b[i];
        std::string fields;
// Uses only operator==, so a field type needs no inequality operator.
#define VEVAV_SNAPSHOT_FIELD(f) if (!(x.f == y.f)) fields += " " #f;
        VEVAV_SNAPSHOT_FIELD(ClassName) VEVAV_SNAPSHOT_FIELD(Name) VEVAV_SNAPSHOT_FIELD(Caption)
        VEVAV_SNAPSHOT_FIELD(Info) VEVAV_SNAPSHOT_FIELD(MultiInfo) VEVAV_SNAPSHOT_FIELD(ShapeId)
        VEVAV_SNAPSHOT_FIELD(ShapeNo) VEVAV_SNAPSHOT_FIELD(LayerId)
        VEVAV_SNAPSHOT_FIELD(ParentShapeNo) VEVAV_SNAPSHOT_FIELD(ChildShapesNo)
        VEVAV_SNAPSHOT_FIELD(LinkShapesNo) VEVAV_SNAPSHOT_FIELD(ThePoints)
        VEVAV_SNAPSHOT_FIELD(LinkPoints) VEVAV_SNAPSHOT_FIELD(CenterPoint)
        VEVAV_SNAPSHOT_FIELD(TextOutPoint) VEVAV_SNAPSHOT_FIELD(Angle)
        VEVAV_SNAPSHOT_FIELD(FlipHorz) VEVAV_SNAPSHOT_FIELD(FlipVert) VEVAV_SNAPSHOT_FIELD(Locked)
        VEVAV_SNAPSHOT_FIELD(Visible) VEVAV_SNAPSHOT_FIELD(CaptionShow)
        VEVAV_SNAPSHOT_FIELD(DragEnable) VEVAV_SNAPSHOT_FIELD(ResizeEnable)
        VEVAV_SNAPSHOT_FIELD(RotateEnable) VEVAV_SNAPSHOT_FIELD(HotShow)
        VEVAV_SNAPSHOT_FIELD(PenColor) VEVAV_SNAPSHOT_FIELD(BrushColor)
        VEVAV_SNAPSHOT_FIELD(ColorBegin) VEVAV_SNAPSHOT_FIELD(ColorEnd) VEVAV_SNAPSHOT_FIELD(PenWidth)
        VEVAV_SNAPSHOT_FIELD(PenStyle) VEVAV_SNAPSHOT_FIELD(BrushStyle) VEVAV_SNAPSHOT_FIELD(FontName)
        VEVAV_SNAPSHOT_FIELD(Gradient) VEVAV_SNAPSHOT_FIELD(UserData)
        VEVAV_SNAPSHOT_FIELD(StartSpNo) VEVAV_SNAPSHOT_FIELD(StartSpPtId)
        VEVAV_SNAPSHOT_FIELD(EndSpNo) VEVAV_SNAPSHOT_FIELD(EndSpPtId) VEVAV_SNAPSHOT_FIELD(ParentId)
        VEVAV_SNAPSHOT_FIELD(StartId) VEVAV_SNAPSHOT_FIELD(EndId) VEVAV_SNAPSHOT_FIELD(ChildIds)
        VEVAV_SNAPSHOT_FIELD(LinkIds)
#undef VEVAV_SNAPSHOT_FIELD
        if (!fields.empty())
            out += "shape " + std::to_string(i) + ":" + fields + "; ";
    }
    // Empty when the lists are equal in every listed field and in size.
    return out;
}

// One line per shape in failure messages.
inline std::ostream& operator<<(std::ostream& os, const TShapeSnapshot& s)
{
    // Relations appear only as counts, and colours, styles and user data are not printed, so two
    // snapshots that differ only there print alike.
    os << s.ClassName.toStdString() << " '" << s.Name.toStdString() << "' id " << s.ShapeId
       << " no " << s.ShapeNo << " layer " << s.LayerId << " parent " << s.ParentShapeNo
       << " children " << s.ChildShapesNo.size() << " links " << s.LinkShapesNo.size()
       << " points";
    for (const TMyPoint& p : s.ThePoints)
        os << " (" << p.X << "," << p.Y << ")";
    os << " angle " << s.Angle << (s.Locked ? " locked" : "") << (s.Visible ? "" : " hidden");
    return os;
}

} // namespace vevav::test
