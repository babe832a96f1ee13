// The layer list.

#include "document/VeVAV.h"

namespace vevav {

int32_t TVeVAV::NewLayer(const QString& ALayerName, bool AVisible)
{
    // Drawing files store the layer count in one byte.
    if (MyLayers.size() >= 255)
        return -1;
    LayerRec layer{ALayerName, NextLayerId, AVisible};
    MyLayers.push_back(layer);
    ++NextLayerId;
    FCurrentLayerId = layer.LayerId;
    if (OnNewLayer)
        OnNewLayer(layer.LayerId, layer.LayerName, layer.Visible);
    return layer.LayerId;
}

void TVeVAV::SetCurrentLayerId(int32_t Value)
{
    for (const LayerRec& layer : MyLayers) {
        if (layer.LayerId == Value) {
            FCurrentLayerId = Value;
            RemoveAllWorkingShapes();
            return;
        }
    }
}

} // namespace vevav
