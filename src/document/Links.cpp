// The component's connector operations: attaching connector ends to link points, the link
// highlight, routing connectors and letting them follow their shapes, and the crossings that
// connectors painted together hop over.

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_set>

#include "connectors/LinkRouter.h"
#include "geometry/Geometry.h"
#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// The first link point of the shape whose square holds P, or -1; nothing is highlighted.
// How near (control pixels) the mouse must come to a link point to be over it.
constexpr int32_t LinkPointTolerance = 5;

int32_t LinkPointUnder(const TMyShape& AShape, const TMyPoint& P)
{
    for (int32_t i = 0; i < AShape.GetLinkPointsCount(); ++i)
        if (InHotSquare(P.X, P.Y, AShape.GetLinkPointInZoom(i), LinkPointTolerance))
            return i;
    return -1;
}

void SetCentreFromBox(TMyLinkLine& ALine)
{
    if (ALine.ThePoints.empty())
        return;
    const TMyRect b = GetPointsLTRB(ALine.ThePoints);
    ALine.CenterPoint = {float((double(b.Left) + b.Right) / 2), float((double(b.Top) + b.Bottom) / 2)};
    ALine.TextOutPoint = {ALine.CenterPoint.X, b.Bottom + 10};
}

} // namespace

// ---- Routing ------------------------------------------------------------------------------------

std::vector<TRouteObstacle> TVeVAV::RouteObstacles() const
{
    // Only combined shapes stand in the way, in list order.
    const double z = FZoom;
    std::vector<TRouteObstacle> obstacles;
    for (int32_t no : FShapes.NumbersOfKind(TShapeKind::Combine)) {
        const TMyShape* s = GetShapeByNo(no);
        if (!s || s->ThePoints.empty())
            continue;
        const TMyRect b = GetPointsLTRB(s->ThePoints);
        obstacles.push_back({s, {float(b.Left * z), float(b.Top * z), float(b.Right * z),
                                 float(b.Bottom * z)}});
    }
    return obstacles;
}

void TVeVAV::GetPath(TCanvas* MyCanvas, TMyLinkLine& ALinkLine, const TMyShape* StartShape,
                     const TMyPoint& StartPoint, const TMyShape* EndShape,
                     const TMyPoint& EndPoint, Tdirections GuideDirection)
{
    const double z = FZoom;
    auto toDocument = [z](const TMyPoint& p) {
        return TMyPoint{float(p.X / z), float(p.Y / z)};
    };
    if (ALinkLine.LinkLineDrawStyle() == TLinkLineDrawStyle::lldsFree) {
        ALinkLine.ThePoints = {toDocument(StartPoint), toDocument(EndPoint)};
        return;
    }
    auto drawRoute = [&] {
        for (int32_t i = 0; i + 1 < ALinkLine.GetPointsCount(); ++i) {
            const TMyPoint a = ALinkLine.GetPointInZoom(i);
            const TMyPoint b = ALinkLine.GetPointInZoom(i + 1);
            MyCanvas->MoveTo(Round(a.X), Round(a.Y));
            MyCanvas->LineTo(Round(b.X), Round(b.Y));
        }
    };
    if (MyCanvas) {
        SetDragResizeRotateShapeMode(*MyCanvas);
        // The previous preview goes: the pen inverts.
        if (ALinkLine.GetPointsCount() > 2)
            drawRoute();
    }
    const TLinkRouter router(FLinklineAroundShape,
                             FFollowObstacles ? *FFollowObstacles : RouteObstacles());
    const TArrMyPoint route =
        router.Route(StartShape, StartPoint, EndShape, EndPoint, GuideDirection);
    if (route.size() >= 2) {
        ALinkLine.ThePoints.clear();
        ALinkLine.ThePoints.reserve(route.size());
        for (const TMyPoint& p : route)
            ALinkLine.ThePoints.push_back(toDocument(p));
        if (MyCanvas)
            drawRoute();
    }
    SetCentreFromBox(ALinkLine);
}

// ---- Attaching ----------------------------------------------------------------------------------

int32_t TVeVAV::CreateLink(const QString& ALinkShapeName, TMyShape* SrcShape, int32_t SrcLinkPtId,
                           TMyShape* DestShape, int32_t DestLinkPtId)
{
    if (!SrcShape || !DestShape || GetShapeByNo(SrcShape->ShapeNo) != SrcShape ||
        GetShapeByNo(DestShape->ShapeNo) != DestShape)
        return -1;
    if (SrcLinkPtId < 0 || SrcLinkPtId >= SrcShape->GetLinkPointsCount() || DestLinkPtId < 0 ||
        DestLinkPtId >= DestShape->GetLinkPointsCount())
        return -1;
    std::unique_ptr<TMyShape> owned;
    TMyLinkLine* line = nullptr;
    try {
        auto made = std::make_unique<TMyLinkLine>(this);
        line = made.get();
        GetPath(nullptr, *line, SrcShape, SrcShape->GetLinkPointInZoom(SrcLinkPtId), DestShape,
                DestShape->GetLinkPointInZoom(DestLinkPtId), Tdirections::dNone);
        line->SetName(ALinkShapeName);
        line->ShapeId = NextShapeId;
        line->ShapeNo = GetShapesCount();
        line->LayerId = CurrentLayerId();
        line->SetStartSpNo(SrcShape->ShapeNo);
        line->SetStartSpPtId(SrcLinkPtId);
        line->SetEndSpNo(DestShape->ShapeNo);
        line->SetEndSpPtId(DestLinkPtId);
        owned = std::move(made);
    } catch (const std::exception&) {
        return -1;
    }
    // The shapes list the connector only once it is in the document: a failed add leaves no
    // number behind.
    if (!AddShape(owned, true, false))
        return -1;
    AddLinklineShape(*SrcShape, line->ShapeNo);
    AddLinklineShape(*DestShape, line->ShapeNo);
    if (OnShapeAdded) {
        TMyShape* ref = line;
        OnShapeAdded(ref, GetShapesCount());
    }
    // The handler may have deleted it.
    if (GetShapeByNo(line->ShapeNo) != line)
        return -1;
    PushtoUndoRedoShapeList({line}, QStringLiteral("ACT_ADD"));
    const int32_t result = line->ShapeId;
    RemoveAllWorkingShapes();
    AddWorkingShapes(line);
    Invalidate();
    FInteraction.WorkingShape = nullptr;
    return result;
}

int32_t TVeVAV::IsLinked(const TMyShape* AShape, const TMyShape* BShape) const
{
    if (!AShape || !BShape)
        return -1;
    for (uint32_t no : AShape->LinkShapesNo) {
        const auto& other = BShape->LinkShapesNo;
        if (std::find(other.begin(), other.end(), no) == other.end())
            continue;
        if (const TMyShape* line = no <= uint32_t(INT32_MAX) ? GetShapeByNo(int32_t(no)) : nullptr)
            return line->ShapeId;
    }
    return -1;
}

bool TVeVAV::InWhichShapeWhichHotLinkId(int32_t& AShapeNo, int32_t& AHotLinkId,
                                        const TMyPoint& Apoint)
{
    AShapeNo = -1;
    AHotLinkId = -1;
    // A selected shape offers its link points only when it is the one selected shape.
    const bool excludeSelected = WorkingShapes.size() > 1;
    TMyShape* winner = nullptr;
    // The first shape in drawing order with a link point under the mouse.
    for (uint32_t no : ShapesWithPointsNear(Apoint, LinkPointTolerance)) {
        TMyShape* s = GetShapeByNo(int32_t(no));
        if (!s || s->GetLinkPointsCount() == 0 ||
            (excludeSelected && IsInWorkingShape(s) >= 0))
            continue;
        if (LinkPointUnder(*s, Apoint) >= 0) {
            winner = s;
            break;
        }
    }
    if (winner) {
        // Moves the highlight onto the link point found (nothing drawn when it is there already).
        AHotLinkId = winner->InWhichLinkHot(Apoint);
        AShapeNo = winner->ShapeNo;
        return AHotLinkId >= 0;
    }
    // Over no link point: the highlight goes.
    THotLink& memory = FInteraction.HotLink;
    // Removed where the shapes draw it (nowhere while the component mutes their canvas).
    memory.Hide(ControlCanvas());
    memory = {};
    return false;
}

void TVeVAV::GetMainShape(TMyLinkLine* ALinkLine, TLinkLineEndPoint AEnd, const TMyPoint& Apoint)
{
    if (!ALinkLine)
        return;
    const bool start = AEnd == TLinkLineEndPoint::llStart;
    const int32_t oldNo = start ? ALinkLine->StartSpNo() : ALinkLine->EndSpNo();
    int32_t no = -1;
    int32_t id = -1;
    InWhichShapeWhichHotLinkId(no, id, Apoint);
    if (no < 0 || id < 0)
        no = id = -1;
    if (start) {
        ALinkLine->SetStartSpNo(no);
        ALinkLine->SetStartSpPtId(id);
    } else {
        ALinkLine->SetEndSpNo(no);
        ALinkLine->SetEndSpPtId(id);
    }
    // Only a connector of the document is listed by its shapes: one being drawn registers its
    // ends when it is added (its Drawed), so a drawing given up leaves no number behind.
    const int32_t lineNo = ALinkLine->ShapeNo;
    if (GetShapeByNo(lineNo) != ALinkLine)
        return;
    const int32_t otherNo = start ? ALinkLine->EndSpNo() : ALinkLine->StartSpNo();
    if (oldNo != no) {
        // The other end may still hold on to the old shape (a connector from a shape to itself).
        if (TMyShape* old = GetShapeByNo(oldNo); old && otherNo != oldNo)
            RemoveLinklineShape(*old, lineNo);
    }
    if (TMyShape* now = GetShapeByNo(no))
        AddLinklineShape(*now, lineNo);
}

void TVeVAV::ClearAllLinkHot()
{
    FInteraction.HotLink = {};
}

// ---- Following shapes ---------------------------------------------------------------------------

void TVeVAV::FollowLinkedShape(TMyShape* AShape, TMyLinkLine* C)
{
    if (C->GetPointsCount() <= 3)
        C->IsAutoMode = true;
    if (C->IsAutoMode || C->LinkLineDrawStyle() == TLinkLineDrawStyle::lldsFree) {
        C->RouteAll(nullptr);
        return;
    }
    // The user's route is kept; only the legs next to the moved shape are routed again.
    if (C->StartSpNo() == AShape->ShapeNo && C->GetPointsCount() >= 4) {
        const TMyPoint target = C->GetPointInZoom(3);
        const TArrMyPoint kept(C->ThePoints.begin() + 3, C->ThePoints.end());
        TArrDirAndPoints refer;
        GetReferDir(C->GetPointInZoom(2), target, refer, Tdirections::dNone);
        const Tdirections guide = refer.size() == 1 ? refer.front().Dir : Tdirections::dNone;
        TMyShape* startShape = C->GetStartShape();
        const TMyPoint startPoint = C->GetStartPoint();
        C->ThePoints.clear();
        GetPath(nullptr, *C, startShape, startPoint, nullptr, target, guide);
        C->ThePoints.insert(C->ThePoints.end(), kept.begin(), kept.end());
    }
    if (C->EndSpNo() == AShape->ShapeNo && C->GetPointsCount() >= 4) {
        const int32_t last = C->GetPointsCount() - 1;
        const TMyPoint target = C->GetPointInZoom(last - 3);
        const TArrMyPoint kept(C->ThePoints.begin(), C->ThePoints.begin() + (last - 2));
        // The end shape acts as the route's start; the route is then walked backwards.
        GetPath(nullptr, *C, C->GetEndShape(), C->GetEndPoint(), nullptr, target,
                Tdirections::dNone);
        TArrMyPoint joined = kept;
        joined.insert(joined.end(), C->ThePoints.rbegin(), C->ThePoints.rend());
        C->ThePoints = std::move(joined);
    }
    SetCentreFromBox(*C);
}

void TVeVAV::ChangeLinkShapes(TMyShape* AShape)
{
    if (!AShape)
        return;
    FollowConnectors(AShape);
    Invalidate();
}

void TVeVAV::FollowConnectors(TMyShape* AShape)
{
    // Routing moves no obstacle: their boxes are collected once for all the connectors.
    const std::vector<TRouteObstacle> obstacles = RouteObstacles();
    struct TKeep {
        const std::vector<TRouteObstacle>*& Kept;
        const std::vector<TRouteObstacle>* Old;
        ~TKeep() { Kept = Old; }
    } keep{FFollowObstacles, FFollowObstacles};
    FFollowObstacles = &obstacles;
    std::set<const TMyShape*> visited;
    std::function<void(TMyShape*)> follow = [&](TMyShape* s) {
        if (!s || !visited.insert(s).second)
            return;
        for (uint32_t no : TMyShapeNo(s->ChildShapesNo))
            if (no <= uint32_t(INT32_MAX))
                follow(GetShapeByNo(int32_t(no)));
        // A number outside the list, or of a shape that is no connector, is passed over.
        for (uint32_t no : TMyShapeNo(s->LinkShapesNo)) {
            auto* line = no <= uint32_t(INT32_MAX) ? ShapeAs<TMyLinkLine>(GetShapeByNo(int32_t(no)))
                                                   : nullptr;
            if (line) {
                FollowLinkedShape(s, line);
                ShapeMoved(*line);
            }
        }
    };
    follow(AShape);
}

// ---- Crossings of a painting --------------------------------------------------------------------

TVeVAV::TLinkPaintingScope::TLinkPaintingScope(TVeVAV& ADoc, const TCanvas& ACanvas,
                                               const TMyShapeNo& AShapes)
    : FDoc(ADoc)
{
    std::vector<const TMyLinkLine*> lines;
    std::set<const TMyShape*> seen;
    std::function<void(TMyShape*)> collect = [&](TMyShape* s) {
        if (!s || !s->Visible() || !seen.insert(s).second)
            return;
        for (uint32_t no : s->ChildShapesNo)
            if (no <= uint32_t(INT32_MAX))
                collect(ADoc.GetShapeByNo(int32_t(no)));
        if (auto* line = ShapeAs<TMyLinkLine>(s)) {
            // Normalised first, as their painting will leave them, so that every connector sees
            // the others' final segments whatever the order they are painted in.
            line->MergePoints();
            lines.push_back(line);
        }
    };
    if (ADoc.CrossLine())
        for (uint32_t no : AShapes)
            if (no <= uint32_t(INT32_MAX))
                collect(ADoc.GetShapeByNo(int32_t(no)));
    ADoc.FLinkPaintings.push_back({&ACanvas, std::make_unique<TLinkCrossings>(lines)});
}

TVeVAV::TLinkPaintingScope::~TLinkPaintingScope()
{
    FDoc.FLinkPaintings.pop_back();
}

const TLinkCrossings* TVeVAV::LinkCrossingsOn(const TCanvas& ACanvas) const
{
    for (auto it = FLinkPaintings.rbegin(); it != FLinkPaintings.rend(); ++it)
        if (it->Canvas == &ACanvas)
            return it->Crossings.get();
    return nullptr;
}

} // namespace vevav
