// The layer list: every shape is on one layer; layers can be hidden, renamed, merged and deleted,
// and one is current and receives new shapes.

#include "document/VeVAV.h"

namespace vevav {

// OnNewLayer fires only through Add's callback, so a duplicate name or a full list returns -1 and
// raises no event.
int32_t TVeVAV::NewLayer(const QString& ALayerName, bool aVisible)
{
    return FLayers.Add(ALayerName, aVisible, [this](const LayerRec& layer) {
        if (OnNewLayer)
            OnNewLayer(layer.LayerId, layer.LayerName, layer.Visible);
    });
}

bool TVeVAV::DeleteLayerByID(int32_t ALayerID)
{
    // The working shapes are cleared even when the identifier turns out to be unknown and false is
    // returned.
    RemoveAllWorkingShapes();
    FInteraction.WorkingShape = nullptr;
    const int32_t index = GetLayerNoById(ALayerID);
    if (index < 0)
        return false;
    std::vector<int32_t> ids;
    for (TMyShape* s : MyShapes) {
        // Only top-level shapes are gathered; shapes with a parent are not passed to the deletion
        // on their own.
        if (s->LayerId != ALayerID || s->HasParentShape())
            continue;
        // Every descendant is unlocked too, so no locked shape survives on a deleted layer.
        LockUnLockforShapes(s, false);
        ids.push_back(s->ShapeId);
    }
    // One undo step for each shape, one renumbering for all.
    const bool result = ids.empty() || DeleteShapesInTurn(ids, true);
    if (result) {
        // The deletions above may have changed the list (an OnShapeDeleted handler can): find
        // the layer again.
        const LayerRec removed = FLayers.RemoveAt(GetLayerNoById(ALayerID));
        if (OnDeleteLayer && removed.LayerId >= 0)
            OnDeleteLayer(removed.LayerId, removed.LayerName, removed.Visible);
    }
    Invalidate();
    return result;
}

bool TVeVAV::DeleteLayerByName(const QString& ALayerName)
{
    return DeleteLayerByID(GetLayerIdByName(ALayerName));
}

bool TVeVAV::DeleteAllLayers()
{
    // The list shrinks while it is walked: go over a snapshot of the identifiers.
    std::vector<int32_t> ids;
    for (const LayerRec& layer : MyLayers)
        ids.push_back(layer.LayerId);
    bool result = true;
    // result holds the outcome of the last call only; an empty layer list gives true.
    for (int32_t id : ids)
        result = DeleteLayerByID(id);
    if (result) {
        // Resetting NextLayerId lets identifiers start again from 0.
        FLayers.CurrentLayerId = -1;
        FLayers.NextLayerId = 0;
    }
    return result;
}

bool TVeVAV::MergeLayers(int32_t LayerId1, int32_t LayerId2)
{
    if (LayerId1 == LayerId2 || GetLayerNoById(LayerId1) < 0 || GetLayerNoById(LayerId2) < 0)
        return false;
    // Every shape of the second layer, child shapes included, moves first, so the deletion below
    // finds no top-level shapes there and removes only the layer record.
    for (TMyShape* s : MyShapes)
        if (s->LayerId == LayerId2)
            s->LayerId = LayerId1;
    FLayers.CurrentLayerId = LayerId1;
    return DeleteLayerByID(LayerId2);
}

int32_t TVeVAV::GetLayerIdByName(const QString& ALayerName) const
{
    return FLayers.IdOfName(ALayerName);
}

int32_t TVeVAV::GetLayerIdByNo(int32_t ALayerNo) const
{
    // An index outside the list gives -1.
    if (ALayerNo < 0 || ALayerNo >= int32_t(MyLayers.size()))
        return -1;
    return MyLayers[size_t(ALayerNo)].LayerId;
}

QString TVeVAV::GetLayerNameByID(int32_t ALayerID) const
{
    const int32_t index = GetLayerNoById(ALayerID);
    return index < 0 ? QString() : MyLayers[size_t(index)].LayerName;
}

int32_t TVeVAV::GetLayerNoById(int32_t ALayerID) const
{
    return FLayers.IndexOfId(ALayerID);
}

uint8_t TVeVAV::GetLayerNoByName(const QString& ALayerName) const
{
    const int32_t index = GetLayerNoById(GetLayerIdByName(ALayerName));
    // 255 stands for a missing layer: an unknown name gives identifier -1, IndexOfId(-1) gives -1,
    // and that maps to 255.
    return index < 0 ? 255 : uint8_t(index);
}

int32_t TVeVAV::GetMaxLayerId() const
{
    // Layers are appended with rising identifiers, so the last record carries the largest
    // identifier still present.
    return MyLayers.empty() ? -1 : MyLayers.back().LayerId;
}

bool TVeVAV::IsVisibleLayerByID(int32_t LayerId) const
{
    return FLayers.IsVisible(LayerId);
}

TArrMyShape TVeVAV::GetShapesByLayerId(int32_t LayerId) const
{
    TArrMyShape shapes;
    // With no current layer the list is treated as empty and nothing is returned.
    if (FLayers.CurrentLayerId == -1)
        return shapes;
    for (TMyShape* s : MyShapes)
        if (s->LayerId == LayerId && !s->HasParentShape())
            shapes.push_back(s);
    return shapes;
}

int32_t TVeVAV::GetShapesCountInALayer(int32_t ALayerID) const
{
    int32_t n = 0;
    // Unlike GetShapesByLayerId, this count includes shapes that have a parent.
    for (const TMyShape* s : MyShapes)
        n += s->LayerId == ALayerID;
    return n;
}

void TVeVAV::SetCurrentLayerId(int32_t Value)
{
    // An unknown identifier is ignored and the working shapes are kept.
    if (GetLayerNoById(Value) < 0)
        return;
    FLayers.CurrentLayerId = Value;
    RemoveAllWorkingShapes();
}

void TVeVAV::SetLayerNameByID(const QString& NewLayerName, int32_t ALayerID)
{
    FLayers.RenameById(ALayerID, NewLayerName);
}

void TVeVAV::SetLayerNameByName(const QString& NewLayerName, const QString& OldLayerName)
{
    FLayers.RenameByName(OldLayerName, NewLayerName);
}

void TVeVAV::VisibleLayerByID(int32_t ALayerID)
{
    FLayers.SetVisible(ALayerID, true);
    Invalidate();
}

void TVeVAV::InVisibleLayerByID(int32_t ALayerID)
{
    FLayers.SetVisible(ALayerID, false);
    Invalidate();
}

void TVeVAV::VisibleLayerByName(const QString& ALayerName)
{
    VisibleLayerByID(GetLayerIdByName(ALayerName));
}

void TVeVAV::InVisibleLayerByName(const QString& ALayerName)
{
    InVisibleLayerByID(GetLayerIdByName(ALayerName));
}

void TVeVAV::VisibleAllLayer()
{
    FLayers.SetAllVisible();
    Invalidate();
}

void TVeVAV::SelectAllShapesByLayerId(int32_t ALayerID)
{
    // Does nothing while there is no current layer.
    if (FLayers.CurrentLayerId == -1)
        return;
    for (TMyShape* s : GetShapesByLayerId(ALayerID))
        AddWorkingShapes(s);
    // The handles appear with the next paint.
    Invalidate();
}

} // namespace vevav
