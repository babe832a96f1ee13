// The shape list: adding shapes by code, creating them by class name or tool, lookups, renaming and
// deletion with every cross-shape reference renumbered.

#include <QStringList>
#include <cmath>
#include <numbers>
#include <set>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "shapes/Curves.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"
#include "shapes/TextShape.h"

namespace vevav {

namespace {

template <class TShape>
std::unique_ptr<TMyShape> MakeShape(TShapeHost* owner)
{
    return std::make_unique<TShape>(owner);
}

// The class of the shapes a drawing tool makes; empty for tools that make none.
QString ClassNameOfTool(TDrawTool tool)
{
    switch (tool) {
    case TDrawTool::SpLinkLine: return QStringLiteral("TMyLinkLine");
    case TDrawTool::SpLine: return QStringLiteral("TMyLine");
    case TDrawTool::SpRuleLine: return QStringLiteral("TMyRuleLine");
    case TDrawTool::SpPolyLine: return QStringLiteral("TMyPolyLine");
    case TDrawTool::SpRectangle: return QStringLiteral("TMyRectangle");
    case TDrawTool::SpLinkPoint: return QStringLiteral("TMyLinkPoint");
    case TDrawTool::SpLineLinkLine: return QStringLiteral("TMyLineLinkLine");
    case TDrawTool::SpEllipse: return QStringLiteral("TMyEllipse");
    case TDrawTool::SpText: return QStringLiteral("TMyText");
    case TDrawTool::SpImage: return QStringLiteral("TMyImage");
    case TDrawTool::SpPolygon: return QStringLiteral("TMyPolygon");
    case TDrawTool::SpPolyBezier: return QStringLiteral("TMyPolyBezier");
    case TDrawTool::SpElliArc: return QStringLiteral("TMyElliArc");
    case TDrawTool::SpFreeLine: return QStringLiteral("TMyFreeLine");
    case TDrawTool::SpBLine: return QStringLiteral("TMyBLine");
    default: return QString();
    }
}

// Whether a tool accepts that many points when a shape is added by code.
bool PointCountSuits(TDrawTool tool, size_t n)
{
    switch (tool) {
    case TDrawTool::SpLine:
    case TDrawTool::SpRuleLine: return n == 2;
    case TDrawTool::SpPolyLine:
    case TDrawTool::SpPolygon: return n >= 2;
    case TDrawTool::SpRectangle:
    case TDrawTool::SpEllipse:
    case TDrawTool::SpText: return n == 4;
    case TDrawTool::SpPolyBezier: return n % 3 == 1;
    case TDrawTool::SpElliArc: return n == 3;
    case TDrawTool::SpBLine: return n >= 3;
    case TDrawTool::SpLineLinkLine: return n >= 1;
    default: return false;
    }
}

} // namespace

// ---- Adding ------------------------------------------------------------------------------------

bool TVeVAV::AddShape(std::unique_ptr<TMyShape>& AShape, bool UseOldLayerId, bool UseOldShapeId)
{
    if (!AShape)
        return false;
    if (MyLayers.empty()) {
        Services().MessageBox(Messages::NoLayer);
        Services().Terminate();
        return false;
    }
    if (!UseOldLayerId)
        AShape->LayerId = FLayers.CurrentLayerId;
    FShapes.Insert(GetShapesCount(), std::move(AShape));
    if (!UseOldShapeId)
        ++NextShapeId;
    return true;
}

int32_t TVeVAV::AddShapeByCode(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                               const TArrMyPoint& ThePoints, double TheAngle,
                               const QString& OnlyForText)
{
    return AddShapeByCodeImpl(AOwner, ShapeStyle, TheName, ThePoints, TheAngle, OnlyForText, true);
}

int32_t TVeVAV::AddShapeByCodeWithoutRepaint(TVeVAV* AOwner, TDrawTool ShapeStyle,
                                             const QString& TheName,
                                             const TArrMyPoint& ThePoints, double TheAngle,
                                             const QString& OnlyForText)
{
    return AddShapeByCodeImpl(AOwner, ShapeStyle, TheName, ThePoints, TheAngle, OnlyForText,
                              false);
}

int32_t TVeVAV::AddShapeByCodeImpl(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                                   const TArrMyPoint& ThePoints, double TheAngle,
                                   const QString& OnlyForText, bool Repaint)
{
    if (!PointCountSuits(ShapeStyle, ThePoints.size()))
        return -1;
    TVeVAV* owner = AOwner ? AOwner : this;

    std::unique_ptr<TMyShape> shape = CreateShapeByName(ClassNameOfTool(ShapeStyle), owner);
    if (!shape)
        return -1;
    if (ShapeStyle == TDrawTool::SpText)
        shape->SetInfo(OnlyForText);

    // Points arrive in control pixels: map them by the axis mode, then store them unzoomed.
    TArrMyPoint points = ThePoints;
    for (TMyPoint& p : points)
        p = GetMyPointByMode(p);
    for (const TMyPoint& p : points)
        shape->AddPoint(p);
    shape->LinkPoints.clear();
    if (ShapeStyle == TDrawTool::SpPolygon)
        shape->ThePoints.push_back(shape->ThePoints.front());
    if (ShapeStyle == TDrawTool::SpLineLinkLine)
        shape->AddPointByMouse(MyPtToPt(points.front()));

    shape->SetName(TheName); // raises for a name that is not an identifier
    FInteraction.WorkingShape = shape.get();
    shape->ShapeId = NextShapeId;
    shape->ShapeNo = GetShapesCount();
    // The shape turns about its own centre, so the centre is known before the turn.
    shape->CenterPoint = shape->ComputeCenterPoint(4);
    shape->SetAngle(float(TheAngle));
    shape->CenterPoint = shape->ComputeCenterPoint(4);
    shape->TextOutPoint = {shape->CenterPoint.X, shape->GetRightBottom().Y + 10};

    TMyShape* added = shape.get();
    if (!AddShape(shape, false, false)) {
        // The shape was never added: nothing may keep pointing at it.
        FInteraction.WorkingShape = nullptr;
        return -1;
    }
    return AnnounceAddedShape(added, Repaint);
}

int32_t TVeVAV::AnnounceAddedShape(TMyShape* AShape, bool Repaint)
{
    if (OnShapeAdded) {
        TMyShape* ref = AShape;
        OnShapeAdded(ref, GetShapesCount());
    }
    PushtoUndoRedoShapeList({AShape}, QStringLiteral("ACT_ADD"));
    RemoveAllWorkingShapes();
    AddWorkingShapes(AShape);
    if (Repaint)
        Invalidate();
    return AShape->ShapeId;
}

int32_t TVeVAV::AddShapeByCode2(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                                const TMyPoint& yx, int32_t bj, int32_t zj1, int32_t zj2,
                                double TheAngle, const QString& OnlyForText)
{
    const double cx = yx.X;
    const double cy = yx.Y;
    const double r = bj;
    auto pointAt = [&](int32_t theta) -> TMyPoint {
        if (theta == 90 || theta == -270)
            return {float(cx), float(cy + r)};
        if (theta == 270 || theta == -90)
            return {float(cx), float(cy - r)};
        const double k = std::tan(theta * std::numbers::pi / 180.0);
        const double d = std::sqrt(r * r / (k * k + 1));
        const bool leftHalf = (theta > 90 && theta < 270) || (theta > -270 && theta < -90);
        const double x = cx + (leftHalf ? -d : d);
        return {float(x), float(cy + k * (x - cx))};
    };
    const TArrMyPoint points = {pointAt(zj1), pointAt(zj1 - 180), pointAt(zj2)};
    return AddShapeByCode(AOwner, ShapeStyle, TheName, points, TheAngle, OnlyForText);
}

int32_t TVeVAV::AddImageShapeByCode(const QString& TheName, const TPoint& LeftTop,
                                    const TBitmap& ABitmap)
{
    auto image = std::make_unique<TMyImage>(this);
    const TMyPoint corner = PtToMyPt(LeftTop);
    for (int i = 0; i < 4; ++i)
        image->AddPoint(corner);
    image->SetBitmap(ABitmap);
    image->SetName(TheName);
    image->ShapeId = NextShapeId;
    image->ShapeNo = GetShapesCount();
    std::unique_ptr<TMyShape> shape = std::move(image);
    TMyShape* added = shape.get();
    if (!AddShape(shape, false, false))
        return -1; // the shape is freed with `shape`
    return AnnounceAddedShape(added, true);
}

// ---- Creating ----------------------------------------------------------------------------------

std::unique_ptr<TMyShape> TVeVAV::CreateShapeByName(const QString& MyShapeName, TVeVAV* TheParent)
{
    using TFactory = std::unique_ptr<TMyShape> (*)(TShapeHost*);
    struct TClassEntry {
        const char* Name;
        TFactory Create;
    };
    // The class names drawing files, libraries, the clipboard and undo know, exactly as written.
    static constexpr TClassEntry Classes[] = {
        {"TMyRectangle", &MakeShape<TMyRectangle>},   {"TMyLinkPoint", &MakeShape<TMyLinkPoint>},
        {"TMyLineLinkLine", &MakeShape<TMyLineLinkLine>}, {"TMyEllipse", &MakeShape<TMyEllipse>},
        {"TMyLine", &MakeShape<TMyLine>},             {"TMyFreeLine", &MakeShape<TMyFreeLine>},
        {"TMyRuleLine", &MakeShape<TMyRuleLine>},     {"TMyPolyLine", &MakeShape<TMyPolyLine>},
        {"TMyPolygon", &MakeShape<TMyPolygon>},       {"TMyPolyBezier", &MakeShape<TMyPolyBezier>},
        {"TMyText", &MakeShape<TMyText>},             {"TMyImage", &MakeShape<TMyImage>},
        {"TMyElliArc", &MakeShape<TMyElliArc>},       {"TMyLinkLine", &MakeShape<TMyLinkLine>},
        {"TMyCombine", &MakeShape<TMyCombine>},       {"TMyGroup", &MakeShape<TMyGroup>},
        {"TMyBLine", &MakeShape<TMyBLine>},
    };
    for (const TClassEntry& entry : Classes)
        if (MyShapeName == QLatin1String(entry.Name))
            return entry.Create(TheParent ? TheParent : this);
    return nullptr;
}

TMyShape* TVeVAV::CreateAddShapeByName(const QString& MyShapeName,
                                       const TMyShape* CloneSourceShape)
{
    std::unique_ptr<TMyShape> shape = CreateShapeByName(MyShapeName, this);
    if (!shape)
        return nullptr;
    if (CloneSourceShape)
        shape->Assign(*CloneSourceShape);
    shape->ShapeNo = GetShapesCount();
    shape->ShapeId = NextShapeId;
    const QString name = QStringLiteral("Shape%1").arg(shape->ShapeId);
    shape->SetName(name);
    shape->SetCaption(name);
    TMyShape* added = shape.get();
    return AddShape(shape, false, false) ? added : nullptr;
}

std::unique_ptr<TMyShape> TVeVAV::CreateShapeBySpTool(TDrawTool aSpTool, TVeVAV*)
{
    const QString name = ClassNameOfTool(aSpTool);
    return name.isEmpty() ? nullptr : CreateShapeByName(name, this);
}

// ---- Lookups -----------------------------------------------------------------------------------

TMyShape* TVeVAV::GetShapeByID(int32_t ShapeId) const
{
    if (ShapeId < 0 || ShapeId >= NextShapeId)
        return nullptr;
    return FShapes.FindById(ShapeId);
}

TMyShape* TVeVAV::GetShapeByName(const QString& AName) const
{
    for (TMyShape* s : MyShapes)
        if (s->Name() == AName)
            return s;
    return nullptr;
}

int32_t TVeVAV::GetShapeNoById(uint32_t AShapeId) const
{
    if (AShapeId > uint32_t(INT32_MAX))
        return -1;
    const TMyShape* s = FShapes.FindLastById(int32_t(AShapeId));
    return s ? s->ShapeNo : -1;
}

TMyShape* TVeVAV::GetRootParentShape(TMyShape* AShape) const
{
    if (!AShape)
        return nullptr;
    // A damaged parent chain (a loop or a number out of range) ends the walk where it breaks.
    TMyShape* s = AShape;
    for (int32_t steps = 0; steps <= GetShapesCount(); ++steps) {
        TMyShape* parent = s->HasParentShape() ? GetShapeByNo(s->ParentShapeNo) : nullptr;
        if (!parent)
            return s;
        s = parent;
    }
    return s;
}

TMyShape* TVeVAV::GetNextSingleorRootShape(int32_t FromThisShapeNo) const
{
    for (int32_t i = std::max(FromThisShapeNo + 1, 0); i < GetShapesCount(); ++i)
        if (!MyShapes[size_t(i)]->HasParentShape())
            return MyShapes[size_t(i)];
    return nullptr;
}

TMyShape* TVeVAV::GetPrevSingleorRootShape(int32_t FromThisShapeNo) const
{
    for (int32_t i = std::min(FromThisShapeNo, GetShapesCount()) - 1; i >= 0; --i)
        if (!MyShapes[size_t(i)]->HasParentShape())
            return MyShapes[size_t(i)];
    return nullptr;
}

// ---- Changing ----------------------------------------------------------------------------------

void TVeVAV::RenameShapeName(const QString& OldName, const QString& NewName)
{
    if (OldName == NewName)
        return;
    TMyShape* shape = GetShapeByName(OldName);
    if (!shape || GetShapeByName(NewName))
        return;
    shape->SetName(NewName);
}

bool TVeVAV::SetMyImage(int32_t ShapeId, const TBitmap& ABitmap)
{
    TMyShape* shape = GetShapeByID(ShapeId);
    if (!shape || !shape->IsExactly(TShapeKind::Image))
        return false;
    try {
        static_cast<TMyImage*>(shape)->SetBitmap(ABitmap);
    } catch (const std::exception&) {
        return false;
    }
    Invalidate();
    return true;
}

// ---- Deleting ----------------------------------------------------------------------------------

void TVeVAV::DetachLinks(TMyShape* AShape)
{
    for (uint32_t no : AShape->LinkShapesNo) {
        auto* line = ShapeAs<TMyLinkLine>(GetShapeByNo(int32_t(no)));
        if (!line)
            continue;
        if (line->StartSpNo() == AShape->ShapeNo) {
            line->SetStartSpNo(-1);
            line->SetStartSpPtId(-1);
        }
        if (line->EndSpNo() == AShape->ShapeNo) {
            line->SetEndSpNo(-1);
            line->SetEndSpPtId(-1);
        }
    }
    if (auto* line = ShapeAs<TMyLinkLine>(AShape)) {
        for (int32_t end : {line->StartSpNo(), line->EndSpNo()}) {
            if (TMyShape* target = GetShapeByNo(end)) {
                auto& list = target->LinkShapesNo;
                std::erase(list, uint32_t(AShape->ShapeNo));
            }
        }
    }
}

void TVeVAV::CollectForDelete(TMyShape* AShape, std::vector<int32_t>& ShapeNos)
{
    // Depth first: children before their group. A damaged child list that loops is walked once.
    std::set<const TMyShape*> visiting;
    std::function<void(TMyShape*)> visit = [&](TMyShape* s) {
        if (!visiting.insert(s).second)
            return;
        for (uint32_t no : TMyShapeNo(s->ChildShapesNo))
            if (TMyShape* child = GetShapeByNo(int32_t(no)))
                visit(child);
        if (!s->Locked()) {
            DetachLinks(s);
            ShapeNos.push_back(s->ShapeNo);
        }
    };
    visit(AShape);
}

bool TVeVAV::DeleteShapeById(int32_t AShapeId, bool NeedSaved)
{
    return DeleteShapesInTurn({AShapeId}, NeedSaved);
}

namespace {

// Counts marked places before a place, with marks added in any order: log-time both ways.
class TMarkCounter {
public:
    explicit TMarkCounter(size_t n) : FTree(n + 1, 0) {}
    void Mark(size_t i)
    {
        for (++i; i < FTree.size(); i += i & (~i + 1))
            ++FTree[i];
    }
    int32_t Before(size_t i) const
    {
        int32_t sum = 0;
        for (; i > 0; i -= i & (~i + 1))
            sum += FTree[i];
        return sum;
    }

private:
    std::vector<int32_t> FTree;
};

} // namespace

bool TVeVAV::DeleteShapesInTurn(const std::vector<int32_t>& AShapeIds, bool NeedSaved)
{
    // Each shape goes as DeleteShapeById(id, NeedSaved) would take it after the ones before it:
    // the same events, the same undo records and the same document afterwards, but the list is
    // renumbered once at the end. Until then the removed shapes stay in the list, so an
    // OnShapeDeleted handler still finds the ones deleted before.
    const size_t count = MyShapes.size();
    std::vector<char> removed(count, 0);
    TMarkCounter removedBefore(count);
    std::vector<int32_t> nos;
    // A number as the list would give it once the shapes removed so far were gone.
    const TShapeNoMap numberNow = [&](int32_t no) {
        if (no < 0 || size_t(no) >= count)
            return no;
        return removed[size_t(no)] ? -1 : no - removedBefore.Before(size_t(no));
    };
    bool result = false;
    auto finish = [&] {
        if (nos.empty())
            return;
        // The selection is emptied first, so that forgetting each leaving shape costs nothing.
        RemoveAllWorkingShapes();
        FInteraction.WorkingShape = nullptr;
        ChildWorkingShape = nullptr;
        FShapes.ExtractMany(std::move(nos));
    };
    try {
        for (int32_t id : AShapeIds) {
            result = false;
            TMyShape* shape = id < 0 ? nullptr : FShapes.FindLastById(id);
            if (!shape || removed[size_t(shape->ShapeNo)] || shape->Locked())
                continue;
            if (OnShapeDeleted)
                OnShapeDeleted(shape);
            if (NeedSaved) {
                PushtoUndoRedoShapeList({shape}, QStringLiteral("ACT_DELETE"));
                if (!nos.empty()) {
                    // The step holds what it would hold with the shapes removed before already
                    // gone: no copies of them (a group still lists a member deleted before it),
                    // and the numbers of a list without them.
                    const int32_t step = FUndo.NewestStep();
                    auto& records = FUndo.MutableRecords();
                    const size_t firstOfStep = FUndo.FirstRecordOfStep(step);
                    std::erase_if(records, [&](const TSavedShape& r) {
                        if (r.SavedUndoRedoId != step)
                            return false;
                        const TMyShape* source = FShapes.FindLastById(r.SavedShape->ShapeId);
                        return source && removed[size_t(source->ShapeNo)];
                    });
                    for (size_t k = firstOfStep; k < records.size(); ++k) {
                        TMyShape* copy = records[k].SavedShape.get();
                        RemapShapeNumbers(std::span<TMyShape* const>(&copy, 1), numberNow);
                        copy->ShapeNo = numberNow(copy->ShapeNo);
                    }
                }
            }
            const size_t first = nos.size();
            CollectForDelete(shape, nos);
            size_t kept = first;
            for (size_t k = first; k < nos.size(); ++k) {
                const size_t no = size_t(nos[k]);
                if (removed[no])
                    continue;
                removed[no] = 1;
                removedBefore.Mark(no);
                nos[kept++] = nos[k];
            }
            nos.resize(kept);
            result = true;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

bool TVeVAV::DeleteSelectedShapes()
{
    for (TMyShape* s : WorkingShapes)
        if (s->Locked())
            return false;
    try {
        std::vector<int32_t> ids;
        std::vector<TMyShape*> saved;
        for (TMyShape* s : WorkingShapes) {
            ids.push_back(s->ShapeId);
            saved.push_back(s);
            if (!s->IsExactly(TShapeKind::LineLinkLine))
                continue;
            // A link point on a connector takes the connectors attached to it along.
            for (uint32_t no : s->LinkShapesNo) {
                TMyShape* line = GetShapeByNo(int32_t(no));
                if (!line || std::find(WorkingShapes.begin(), WorkingShapes.end(), line) !=
                                 WorkingShapes.end())
                    continue;
                ids.push_back(line->ShapeId);
                saved.push_back(line);
            }
        }
        if (!saved.empty())
            PushtoUndoRedoShapeList(saved, QStringLiteral("ACT_DELETE"));
        DeleteShapesInTurn(ids, false);
    } catch (const std::exception&) {
        Invalidate();
        return false;
    }
    Invalidate();
    return true;
}

void TVeVAV::DeleteAllShapes()
{
    RemoveAllWorkingShapes();
    ChildWorkingShape = nullptr;
    FShapes.Clear(); // forgets every transient reference first
    NextShapeId = 0;
    // Identifiers start again at 0: an older step could otherwise bring back a shape whose
    // identifier a new shape already carries.
    ClearAllUndoStuff();
    Invalidate();
}

void TVeVAV::ForgetTransientShapes(const TMyShape* AShape)
{
    FInteraction.Forget(AShape);
}

void TVeVAV::ForgetIndexedShape(const TMyShape* AShape) const
{
    if (!AShape) {
        FIndexStale = true;
        FChangedShapes.clear();
        FIndex.Clear();
        return;
    }
    FChangedShapes.erase(AShape);
    // A group member leaving may change its group's extent, and a group leaving may leave its
    // members at the top: the index is then built anew rather than told of each.
    if (AShape->HasParentShape() || !AShape->ChildShapesNo.empty())
        FIndexStale = true;
    // A stale index is built anew before its next use: emptied now, it holds no freed shape.
    if (FIndexStale) {
        if (FIndex.Built())
            FIndex.Clear();
        return;
    }
    FIndex.Remove(AShape);
}

// ---- Integrity ---------------------------------------------------------------------------------

QString TVeVAV::CheckIntegrity() const
{
    QStringList faults;
    if (const QString list = FShapes.CheckIntegrity(); !list.isEmpty())
        faults << list;
    for (const TMyShape* s : MyShapes)
        if (s->ShapeId >= NextShapeId)
            faults << QStringLiteral("shape %1 has identifier %2 beyond the next one").arg(s->ShapeNo).arg(s->ShapeId);
    return faults.join(QLatin1Char('\n'));
}

} // namespace vevav
