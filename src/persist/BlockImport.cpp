// Importing the shapes of another drawing file into this one as a block. The whole file is read
// and checked into a staged drawing first; only then do its settings, layers and shapes reach
// the component, so a refused file changes nothing.

#include <algorithm>
#include <new>
#include <unordered_map>

#include "document/VeVAV.h"
#include "persist/DrawingReader.h"
#include "persist/FileLimits.h"
#include "platform/Exceptions.h"
#include "platform/Round.h"
#include "platform/ScopedFlag.h"
#include "platform/Stream.h"

namespace vevav {

namespace {

// The control's side for a block's stored side (at zoom 1): grown to the block's at the current
// zoom when the block is larger, never shrunk.
int32_t GrownSide(int32_t Current, int32_t Stored, double Zoom)
{
    const int32_t atZoom1 = Round(Current / Zoom);
    if (Stored <= atZoom1)
        return Current;
    const double grown = std::min(double(Stored) * Zoom, double(filelimits::kMaxControlSide));
    return std::max(Current, Round(grown));
}

} // namespace

bool TVeVAV::LoadFromStreamforBlock(TStream& Stream, TBlockLayerMode BlockLayerMode)
{
    TStagedDrawing staged;
    {
        TScopedFlag loading(IsLoading);
        // Records are read as a load reads them, at zoom 1; the view's zoom comes back before
        // anything is painted.
        const double zoom = FZoom;
        FZoom = 1.0;
        try {
            ReadDrawing(Stream, staged, [this](const QString& AName) {
                return CreateShapeByName(AName, this);
            });
        } catch (const Exception&) {
            FZoom = zoom;
            return false;
        } catch (const std::bad_alloc&) {
            FZoom = zoom;
            return false;
        }
        FZoom = zoom;
    }
    // Shapes need a layer to land on.
    if (MyLayers.empty() && (BlockLayerMode == TBlockLayerMode::Merge || staged.Layers.empty()))
        return false;

    // From here on nothing can fail: the block's settings, layers and shapes are taken over.
    RemoveAllWorkingShapes();
    const int32_t width = GrownSide(Width(), staged.Width, FZoom);
    const int32_t height = GrownSide(Height(), staged.Height, FZoom);
    if (width != Width() || height != Height())
        SetBounds(Left(), Top(), width, height);
    TakeOverDrawingSettings(staged);
    for (const TUserDataRecord& r : staged.UserData)
        FUserData.AddKeyandValue(r.Key, r.Value);  // a key already present keeps its value

    // The block's layer ids -> this drawing's. Whole ids are compared: ids beyond 255 exist. A
    // block layer within this drawing's count maps by position; one beyond it maps to the layer
    // made for it, else to the one of that name, else (255 layers) to the current layer. A shape
    // whose layer the block does not list goes to the layer that was current before the import.
    const int32_t current = CurrentLayerId();
    std::unordered_map<int32_t, int32_t> layerIds;
    if (BlockLayerMode == TBlockLayerMode::Import) {
        const size_t j = MyLayers.size();
        for (size_t i = 0; i < staged.Layers.size(); ++i) {
            const LayerRec& layer = staged.Layers[i];
            int32_t target = -1;
            if (i < j) {
                target = MyLayers[i].LayerId;
            } else {
                const QString name = QStringLiteral("Block") + layer.LayerName;
                target = NewLayer(name, true);
                if (target < 0)
                    target = GetLayerIdByName(name);
                if (target < 0)
                    target = CurrentLayerId();
            }
            layerIds[layer.LayerId] = target;  // the last layer of an id wins
        }
    }
    const int32_t fallback = current >= 0 ? current : CurrentLayerId();
    for (std::unique_ptr<TMyShape>& s : staged.Shapes) {
        if (BlockLayerMode == TBlockLayerMode::Merge) {
            s->LayerId = fallback;
            continue;
        }
        const auto it = layerIds.find(s->LayerId);
        s->LayerId = it != layerIds.end() && it->second >= 0 ? it->second : fallback;
    }

    MemShapes = std::move(staged.Shapes);
    ClearAllUndoStuff();
    FDiskFileVersion = staged.Version;
    Invalidate();
    return true;
}

bool TVeVAV::AddBlockfromZAVOFile(const QString& FileName, TBlockLayerMode BlockLayerMode)
{
    if (!IsZAVOFile(FileName))
        return false;
    bool result = false;
    try {
        TFileStream file(FileName, TFileMode::fmOpenRead);
        result = LoadFromStreamforBlock(file, BlockLayerMode);
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!result)
        return false;
    PasteforBlock();
    MemShapes.clear();
    Global_Changed = true;
    return true;
}

} // namespace vevav
