// The layer list: every shape is on one layer; layers can be hidden, renamed, merged and deleted,
// and one is current and receives new shapes.

#include "document/VeVAV.h"

namespace vevav {

int32_t TVeVAV::NewLayer(const QString& ALayerName, bool aVisible)
{
    // Drawing files store the layer count in one byte.
    if (MyLayers.size() >= 255)
        return -1;
    for (const LayerRec& layer : MyLayers)
        if (layer.LayerName == ALayerName)
            return -1;
    const LayerRec layer{ALayerName, NextLayerId, aVisible};
    MyLayers.push_back(layer);
    FCurrentLayerId = layer.LayerId;
    if (OnNewLayer)
        OnNewLayer(layer.LayerId, layer.LayerName, layer.Visible);
    ++NextLayerId;
    return layer.LayerId;
}

bool TVeVAV::DeleteLayerByID(int32_t ALayerID)
{
    RemoveAllWorkingShapes();
    FWorkingShape = nullptr;
    const int32_t index = GetLayerNoById(ALayerID);
    if (index < 0)
        return false;
    std::vector<int32_t> ids;
    for (TMyShape* s : MyShapes) {
        if (s->LayerId != ALayerID || s->HasParentShape())
            continue;
        // Every descendant is unlocked too, so no locked shape survives on a deleted layer.
        LockUnLockforShapes(s, false);
        ids.push_back(s->ShapeId);
    }
    bool result = true;
    for (int32_t id : ids)
        result = DeleteShapeById(id, true);
    if (result) {
        const LayerRec removed = MyLayers[size_t(index)];
        MyLayers.erase(MyLayers.begin() + index);
        if (OnDeleteLayer)
            OnDeleteLayer(removed.LayerId, removed.LayerName, removed.Visible);
        FCurrentLayerId = MyLayers.empty() ? -1 : MyLayers.front().LayerId;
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
    for (int32_t id : ids)
        result = DeleteLayerByID(id);
    if (result) {
        FCurrentLayerId = -1;
        NextLayerId = 0;
    }
    return result;
}

bool TVeVAV::MergeLayers(int32_t LayerId1, int32_t LayerId2)
{
    if (LayerId1 == LayerId2 || GetLayerNoById(LayerId1) < 0 || GetLayerNoById(LayerId2) < 0)
        return false;
    for (TMyShape* s : MyShapes)
        if (s->LayerId == LayerId2)
            s->LayerId = LayerId1;
    FCurrentLayerId = LayerId1;
    return DeleteLayerByID(LayerId2);
}

int32_t TVeVAV::GetLayerIdByName(const QString& ALayerName) const
{
    for (auto it = MyLayers.rbegin(); it != MyLayers.rend(); ++it)
        if (it->LayerName == ALayerName)
            return it->LayerId;
    return -1;
}

int32_t TVeVAV::GetLayerIdByNo(int32_t ALayerNo) const
{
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
    for (int32_t i = int32_t(MyLayers.size()) - 1; i >= 0; --i)
        if (MyLayers[size_t(i)].LayerId == ALayerID)
            return i;
    return -1;
}

uint8_t TVeVAV::GetLayerNoByName(const QString& ALayerName) const
{
    const int32_t index = GetLayerNoById(GetLayerIdByName(ALayerName));
    return index < 0 ? 255 : uint8_t(index);
}

int32_t TVeVAV::GetMaxLayerId() const
{
    return MyLayers.empty() ? -1 : MyLayers.back().LayerId;
}

bool TVeVAV::IsVisibleLayerByID(int32_t LayerId) const
{
    for (const LayerRec& layer : MyLayers)
        if (layer.LayerId == LayerId)
            return layer.Visible;
    return false;
}

TArrMyShape TVeVAV::GetShapesByLayerId(int32_t LayerId) const
{
    TArrMyShape shapes;
    if (FCurrentLayerId == -1)
        return shapes;
    for (TMyShape* s : MyShapes)
        if (s->LayerId == LayerId && !s->HasParentShape())
            shapes.push_back(s);
    return shapes;
}

int32_t TVeVAV::GetShapesCountInALayer(int32_t ALayerID) const
{
    int32_t n = 0;
    for (const TMyShape* s : MyShapes)
        n += s->LayerId == ALayerID;
    return n;
}

void TVeVAV::SetCurrentLayerId(int32_t Value)
{
    if (GetLayerNoById(Value) < 0)
        return;
    FCurrentLayerId = Value;
    RemoveAllWorkingShapes();
}

void TVeVAV::SetLayerNameByID(const QString& NewLayerName, int32_t ALayerID)
{
    for (LayerRec& layer : MyLayers)
        if (layer.LayerId == ALayerID)
            layer.LayerName = NewLayerName;
}

void TVeVAV::SetLayerNameByName(const QString& NewLayerName, const QString& OldLayerName)
{
    for (LayerRec& layer : MyLayers)
        if (layer.LayerName == OldLayerName)
            layer.LayerName = NewLayerName;
}

void TVeVAV::VisibleLayerByID(int32_t ALayerID)
{
    for (LayerRec& layer : MyLayers)
        if (layer.LayerId == ALayerID)
            layer.Visible = true;
    Invalidate();
}

void TVeVAV::InVisibleLayerByID(int32_t ALayerID)
{
    for (LayerRec& layer : MyLayers)
        if (layer.LayerId == ALayerID)
            layer.Visible = false;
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
    for (LayerRec& layer : MyLayers)
        layer.Visible = true;
    Invalidate();
}

void TVeVAV::SelectAllShapesByLayerId(int32_t ALayerID)
{
    if (FCurrentLayerId == -1)
        return;
    for (TMyShape* s : GetShapesByLayerId(ALayerID))
        AddWorkingShapes(s);
    // The handles appear with the next paint.
    Invalidate();
}

} // namespace vevav
