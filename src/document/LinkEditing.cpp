// The component's connector editing: finding the connector under a point, splitting a connector
// where a new connector ends on it or where a split point is dropped on it, closing a polygon by
// code, and merging lines whose ends a newly drawn line joins.

#include <QCursor>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "platform/Round.h"

namespace vevav {

namespace {

bool StrictlyBetween(float v, float a, float b)
{
    return (a < v && v < b) || (b < v && v < a);
}

// The first (0) or last end point of the shape whose square of half-side d holds P, or -1.
int32_t EndPointUnder(const TMyShape& AShape, const TMyPoint& P, int32_t d)
{
    const int32_t last = AShape.GetPointsCount() - 1;
    for (int32_t i : {0, last})
        if (i >= 0 && InHotSquare(P.X, P.Y, AShape.GetPointInZoom(i), d))
            return i;
    return -1;
}

// The connector that carries on from split point p (document pixels) along S's points after
// segment k to S's end; numbered as the next shape of the document.
std::unique_ptr<TMyLinkLine> MakeSplitTail(TVeVAV& doc, const TMyLinkLine& S, int32_t k,
                                           const TMyPoint& p)
{
    auto N = std::make_unique<TMyLinkLine>(&doc);
    N->ShapeId = doc.NextShapeId;
    N->ShapeNo = doc.GetShapesCount();
    N->SetName(QStringLiteral("Shape%1").arg(N->ShapeId));
    N->ThePoints = {p};
    N->ThePoints.insert(N->ThePoints.end(), S.ThePoints.begin() + k + 1, S.ThePoints.end());
    N->SetEndSpNo(S.EndSpNo());
    N->SetEndSpPtId(S.EndSpPtId());
    // The second part looks like the first and carries the head that was at the far end.
    N->SetPen(S.Pen());
    N->SetLinkLineDrawStyleField(S.LinkLineDrawStyle());
    N->SetArrowLength(S.ArrowLength());
    N->SetArrowAngle(S.ArrowAngle());
    const TArrowStyle heads = S.ArrowStyle();
    N->SetArrowStyle(heads == TArrowStyle::ALeft || heads == TArrowStyle::ADouble
                         ? TArrowStyle::ALeft
                         : TArrowStyle::ANone);
    return N;
}

// The shape at S's end lists N, which took the end over, instead of S (unless S's start holds
// on to it too).
void HandOverEnd(const TMyLinkLine& S, const TMyLinkLine& N)
{
    if (TMyShape* end = S.GetEndShape()) {
        if (S.StartSpNo() != end->ShapeNo)
            RemoveLinklineShape(*end, S.ShapeNo);
        AddLinklineShape(*end, N.ShapeNo);
    }
}

// S ends at split point L, at p (document pixels), after its segment k.
void EndAtSplitPoint(TMyLinkLine& S, int32_t k, const TMyPoint& p, TMyLineLinkLine& L)
{
    S.ThePoints.resize(size_t(k) + 1);
    S.ThePoints.push_back(p);
    // The head at the far end went with the second part.
    const TArrowStyle heads = S.ArrowStyle();
    S.SetArrowStyle(heads == TArrowStyle::ARight || heads == TArrowStyle::ADouble
                        ? TArrowStyle::ARight
                        : TArrowStyle::ANone);
    S.SetEndSpNo(L.ShapeNo);
    S.SetEndSpPtId(0);
    AddLinklineShape(L, S.ShapeNo);
}

} // namespace

int32_t TVeVAV::IsBreakLineByAPoint(TMyPoint& Apoint, TMyLinkLine*& ALinkLine,
                                    const TMyShape* ExcludedShape)
{
    ALinkLine = nullptr;
    // The handle tolerance, taken in document pixels.
    const float tol = FHotSize;
    for (TMyShape* s : MyShapes) {
        auto* line = ShapeAs<TMyLinkLine>(s);
        if (!line || line == ExcludedShape || line->GetPointsCount() < 2)
            continue;
        const TArrMyPoint& P = line->ThePoints;
        for (size_t k = 0; k + 1 < P.size(); ++k) {
            const TMyPoint& a = P[k];
            const TMyPoint& b = P[k + 1];
            if (TMyLinkLine::IsLineHV(a, b) == TLinkLineStyle::llsVert) {
                if (StrictlyBetween(Apoint.Y, a.Y, b.Y) && a.X - tol <= Apoint.X &&
                    Apoint.X <= a.X + tol) {
                    Apoint.X = a.X;
                    ALinkLine = line;
                    return int32_t(k);
                }
            } else if (StrictlyBetween(Apoint.X, a.X, b.X) && a.Y - tol <= Apoint.Y &&
                       Apoint.Y <= a.Y + tol) {
                Apoint.Y = a.Y;
                ALinkLine = line;
                return int32_t(k);
            }
        }
    }
    return -1;
}

bool TVeVAV::BreakLine(TMyLinkLine* W, const TMyPoint& p, TMyLinkLine* S, int32_t k)
{
    if (k < 0 || !W || !S || GetShapeByNo(S->ShapeNo) != S || k + 1 >= S->GetPointsCount())
        return false;
    PushtoUndoRedoShapeList({S}, QStringLiteral("ACT_CHANGE"));
    // The split point in document pixels: screen points are divided by the zoom before they
    // join the stored ones.
    const TMyPoint pd{float(p.X / FZoom), float(p.Y / FZoom)};

    auto made = MakeSplitTail(*this, *S, k, pd);
    TMyLinkLine* N = made.get();
    std::unique_ptr<TMyShape> owned = std::move(made);
    if (!AddShape(owned, false, false))
        return false;
    HandOverEnd(*S, *N);
    PushtoUndoRedoShapeList({N}, QStringLiteral("ACT_ADD"));

    auto point = std::make_unique<TMyLineLinkLine>(this);
    TMyLineLinkLine* L = point.get();
    L->ShapeId = NextShapeId;
    L->ShapeNo = GetShapesCount();
    L->SetName(QStringLiteral("Shape%1").arg(L->ShapeId));
    L->AddPointByMouse({Round(p.X), Round(p.Y)});
    L->LinkPoints = {pd};
    owned = std::move(point);
    if (!AddShape(owned, false, false)) {
        Invalidate();
        return false;
    }
    // W ends on the split point.
    if (TMyShape* old = W->GetEndShape(); old && W->StartSpNo() != old->ShapeNo)
        RemoveLinklineShape(*old, W->ShapeNo);
    W->SetEndSpNo(L->ShapeNo);
    W->SetEndSpPtId(0);
    AddLinklineShape(*L, N->ShapeNo);
    PushtoUndoRedoShapeList({L}, QStringLiteral("ACT_ADD"));

    N->SetStartSpNo(L->ShapeNo);
    N->SetStartSpPtId(0);
    EndAtSplitPoint(*S, k, pd, *L);
    if (GetShapeByNo(W->ShapeNo) == W)
        AddLinklineShape(*L, W->ShapeNo);
    PushtoUndoRedoShapeList({W}, QStringLiteral("ACT_ADD"));
    Invalidate();
    return true;
}

bool TVeVAV::BreakLineByAPoint(const TMyPoint& p, TMyLinkLine* S, int32_t k, TMyLineLinkLine* L)
{
    if (k < 0 || !S || !L || GetShapeByNo(S->ShapeNo) != S || GetShapeByNo(L->ShapeNo) != L ||
        k + 1 >= S->GetPointsCount())
        return false;
    PushtoUndoRedoShapeList({S}, QStringLiteral("ACT_CHANGE"));
    // p is already in document pixels (it was found among the stored points).
    auto made = MakeSplitTail(*this, *S, k, p);
    TMyLinkLine* N = made.get();
    N->SetStartSpNo(L->ShapeNo);
    N->SetStartSpPtId(0);
    std::unique_ptr<TMyShape> owned = std::move(made);
    if (!AddShape(owned, false, false))
        return false;
    AddLinklineShape(*L, N->ShapeNo);
    HandOverEnd(*S, *N);
    PushtoUndoRedoShapeList({N}, QStringLiteral("ACT_ADD"));
    EndAtSplitPoint(*S, k, p, *L);
    Invalidate();
    return true;
}

void TVeVAV::ClosePolygon()
{
    auto* polygon = ShapeAs<TMyPolygon>(WorkingShape());
    if (!polygon || polygon->GetPointsCount() <= 2)
        return;
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const TPoint first = polygon->GetPointInZoomWithMode(0);
    // Through the control's own handlers, as a person would: a press where the mouse is, the
    // held button brought to the first point (the handlers follow the mouse by its moves), and
    // the release there; the polygon's finishing rule closes it.
    MouseDown(TMouseButton::mbLeft, 0, mouse.x(), mouse.y());
    MouseMove(ssLeft, first.X, first.Y);
    MouseUp(TMouseButton::mbLeft, 0, first.X, first.Y);
}

int32_t TVeVAV::CreateAndDelete(TMyShape* AShape)
{
    auto* line = ShapeAs<TMyLine>(AShape);
    if (!line)
        return -1;
    TMyShape* startLine = GetShapeByID(line->startMergeShapeId);
    TMyShape* endLine = GetShapeByID(line->endMergeShapeId);
    if (!startLine || !endLine || startLine == endLine || startLine == line || endLine == line)
        return -1;
    // Control pixels as AddShapeByCode takes them: zoomed and mapped by the axis mode, so that the
    // polyline lands on the lines' own positions in every mode.
    TArrMyPoint points;
    auto take = [&](const TMyShape* s, bool reverse) {
        const int32_t n = s->GetPointsCount();
        for (int32_t i = 0; i < n; ++i)
            points.push_back(GetMyPointByMode(s->GetPointInZoom(reverse ? n - 1 - i : i)));
    };
    // The start line runs up to where the new line begins; the end line on from where it ends.
    take(startLine, line->startMergeShapePointNo == 0);
    take(endLine, line->endMergeShapePointNo != 0);
    const int32_t startId = startLine->ShapeId;
    const int32_t endId = endLine->ShapeId;
    const int32_t lineId = line->ShapeId;
    const int32_t id = AddShapeByCode(this, TDrawTool::SpPolyLine,
                                      QStringLiteral("Shape%1").arg(GetShapesCount()), points, 0,
                                      {});
    // The sources go only once the polyline is there.
    if (id < 0)
        return -1;
    DeleteShapeById(startId, true);
    DeleteShapeById(endId, true);
    DeleteShapeById(lineId, false);
    Invalidate();
    return id;
}

bool TVeVAV::InWhichShapeWhichPointNo(int32_t& AShapeId, int32_t& AShapePointNo,
                                      const TMyPoint& Apoint)
{
    AShapeId = -1;
    AShapePointNo = -1;
    for (uint32_t no : ShapesWithPointsNear(Apoint, FHotSize)) {
        TMyShape* s = GetShapeByNo(int32_t(no));
        if (!s || !(s->IsExactly(TShapeKind::Line) || s->IsExactly(TShapeKind::PolyLine)) ||
            s == WorkingShape())
            continue;
        if (EndPointUnder(*s, Apoint, FHotSize) < 0)
            continue;
        // Moves the highlight onto the end point found.
        AShapePointNo = s->InWhichPointHot(Apoint);
        AShapeId = s->ShapeId;
        return AShapePointNo >= 0;
    }
    THotLink& memory = FInteraction.HotLink;
    // Removed where the shapes draw it (nowhere while the component mutes their canvas).
    memory.Hide(ControlCanvas());
    memory = {};
    return false;
}

void TVeVAV::GetMergeShape(TMyLine* ALine, bool startFlag, const TMyPoint& Apoint)
{
    if (!ALine)
        return;
    int32_t id = -1;
    int32_t no = -1;
    InWhichShapeWhichPointNo(id, no, Apoint);
    if (startFlag) {
        ALine->startMergeShapeId = id;
        ALine->startMergeShapePointNo = no;
    } else {
        ALine->endMergeShapeId = id;
        ALine->endMergeShapePointNo = no;
    }
}

} // namespace vevav
