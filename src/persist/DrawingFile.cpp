// The component's saving and loading of a whole drawing: the writer and the staged reader of
// DrawingWriter and DrawingReader, and the one step in which a loaded drawing replaces the
// document.

#include <new>

#include "document/VeVAV.h"
#include "persist/DrawingReader.h"
#include "persist/DrawingWriter.h"
#include "platform/Exceptions.h"
#include "platform/ScopedFlag.h"
#include "platform/Stream.h"

namespace vevav {

bool TVeVAV::SaveToStream(TStream& Stream)
{
    try {
        WriteDrawing(Stream, *this);
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TVeVAV::LoadFromStream(TStream& Stream)
{
    TScopedFlag loading(IsLoading);
    TStagedDrawing staged;
    try {
        // The shapes are made with this component as their owner, so that they know its zoom
        // and settings, but they are in no list until the whole drawing was read.
        ReadDrawing(Stream, staged, [this](const QString& AName) {
            return CreateShapeByName(AName, this);
        });
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }

    // From here on nothing can fail: the staged drawing replaces the document.
    MemShapes.clear();
    RemoveAllWorkingShapes();
    FShapes.Clear();  // forgets every transient reference first
    ClearAllUndoStuff();

    FZoom = 1.0;  // the field only: the size comes from the file
    SetBounds(Left(), Top(), staged.Width, staged.Height);
    TakeOverDrawingSettings(staged);
    // The file's pairs replace the drawing's: another drawing's values must not leak into this
    // one (and into its next save).
    FUserData.SetUserDataRecord(staged.UserData);

    FLayers.Layers = std::move(staged.Layers);
    FLayers.CurrentLayerId = staged.CurrentLayerId;
    for (std::unique_ptr<TMyShape>& shape : staged.Shapes)
        FShapes.Insert(int32_t(FShapes.size()), std::move(shape));
    NextShapeId = staged.MaxShapeId + 1;
    NextLayerId = staged.MaxLayerId + 1;
    FDiskFileVersion = staged.Version;
    Invalidate();
    return true;
}

void TVeVAV::TakeOverDrawingSettings(TStagedDrawing& Staged)
{
    FColorOfBackGround = Staged.ColorOfBackGround;
    FTheUNIT = Staged.Unit;
    if (Staged.BkBitmap) {
        QImage picture = Staged.BkBitmap->Image();
        FBkBitmap.SwapImage(picture);
        FBkBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    } else {
        FBkBitmap.SetSize(0, 0);
    }
    FBkBitmapMode = Staged.BkBitmapMode;
    FRatio = Staged.Ratio;
    if (Staged.HasTag)
        FTag = Staged.Tag;
}

} // namespace vevav
