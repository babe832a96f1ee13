#pragma once
// The layers of a drawing in their order, the next identifier to give and the current layer.
// Identifiers are never reused until the list is reset. Drawing files store the count in one byte,
// so the list holds at most 255 layers.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vevav {

struct LayerRec {
    QString LayerName;
    int32_t LayerId = 0;
    bool Visible = true;
};

class TLayerList {
public:
    static constexpr size_t MaxLayers = 255;

    std::vector<LayerRec> Layers;
    int32_t NextLayerId = 0;
    // -1 when there is no layer.
    int32_t CurrentLayerId = 0;

    // Appends a layer with the next identifier, makes it current, lets Announce see it (before the
    // next identifier moves on) and returns its identifier; -1 when the name exists or the list is
    // full.
    int32_t Add(const QString& AName, bool AVisible,
                const std::function<void(const LayerRec&)>& Announce = {});
    // Removes the layer at an index and returns it; the first remaining layer becomes current.
    LayerRec RemoveAt(int32_t AIndex);
    // Index of the layer (the last one of that identifier), -1 when missing.
    int32_t IndexOfId(int32_t ALayerId) const;
    // Identifier of the last layer of that name, -1 when missing.
    int32_t IdOfName(const QString& AName) const;
    // Visibility of a layer; false for a missing one.
    bool IsVisible(int32_t ALayerId) const;
    void SetVisible(int32_t ALayerId, bool AVisible);
    void SetAllVisible();
    // Renames every layer with that identifier / that name.
    void RenameById(int32_t ALayerId, const QString& ANewName);
    void RenameByName(const QString& AOldName, const QString& ANewName);
};

} // namespace vevav
