/*
 * Keeps the layers in a vector in drawing order, hands out identifiers from NextLayerId and
 * answers lookups by walking that vector. IndexOfId and IdOfName search from the back, so with
 * repeated entries the last one wins, while IsVisible stops at the first match and the setters and
 * renames change every match. Add and RemoveAt are the only members that move CurrentLayerId;
 * nothing here shrinks NextLayerId.
 */
#include "document/LayerList.h"

namespace vevav {

int32_t TLayerList::Add(const QString& AName, bool AVisible,
                        const std::function<void(const LayerRec&)>& Announce)
{
    // Both refusals return -1 before NextLayerId moves, so a rejected name or a full list uses up
    // no identifier.
    if (Layers.size() >= MaxLayers)
        return -1;
    for (const LayerRec& layer : Layers)
        if (layer.LayerName == AName)
            return -1;
    const LayerRec layer{AName, NextLayerId, AVisible};
    Layers.push_back(layer);
    CurrentLayerId = layer.LayerId;
    if (Announce)
        Announce(layer);
    // Advanced only after Announce, so the callback still sees NextLayerId equal to the new
    // layer's identifier; on an empty list the first layer gets 0 and NextLayerId becomes 1.
    ++NextLayerId;
    return layer.LayerId;
}

LayerRec TLayerList::RemoveAt(int32_t AIndex)
{
    // An index out of range leaves the list and CurrentLayerId as they were and returns a record
    // whose identifier is -1.
    if (AIndex < 0 || size_t(AIndex) >= Layers.size())
        return {QString(), -1, false};
    LayerRec removed = Layers[size_t(AIndex)];
    Layers.erase(Layers.begin() + AIndex);
    // Becomes -1 once the last layer is removed.
    CurrentLayerId = Layers.empty() ? -1 : Layers.front().LayerId;
    return removed;
}

int32_t TLayerList::IndexOfId(int32_t ALayerId) const
{
    for (int32_t i = int32_t(Layers.size()) - 1; i >= 0; --i)
        if (Layers[size_t(i)].LayerId == ALayerId)
            return i;
    return -1;
}

int32_t TLayerList::IdOfName(const QString& AName) const
{
    for (auto it = Layers.rbegin(); it != Layers.rend(); ++it)
        if (it->LayerName == AName)
            return it->LayerId;
    return -1;
}

bool TLayerList::IsVisible(int32_t ALayerId) const
{
    for (const LayerRec& layer : Layers)
        if (layer.LayerId == ALayerId)
            return layer.Visible;
    return false;
}

void TLayerList::SetVisible(int32_t ALayerId, bool AVisible)
{
    for (LayerRec& layer : Layers)
        if (layer.LayerId == ALayerId)
            layer.Visible = AVisible;
}

void TLayerList::SetAllVisible()
{
    for (LayerRec& layer : Layers)
        layer.Visible = true;
}

void TLayerList::RenameById(int32_t ALayerId, const QString& ANewName)
{
    for (LayerRec& layer : Layers)
        if (layer.LayerId == ALayerId)
            layer.LayerName = ANewName;
}

void TLayerList::RenameByName(const QString& AOldName, const QString& ANewName)
{
    for (LayerRec& layer : Layers)
        if (layer.LayerName == AOldName)
            layer.LayerName = ANewName;
}

} // namespace vevav
