#pragma once
// Reading a whole drawing file into a staged document that nothing else sees. The component takes
// the staged document over only when all of it was read and checked, so a damaged file never
// leaves a half-read drawing behind.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/DocumentTypes.h"
#include "document/LayerList.h"
#include "geometry/ViewTypes.h"
#include "persist/ShapeRecords.h"
#include "platform/Bitmap.h"
#include "platform/Color.h"
#include "shapes/MyShape.h"
#include "shapes/UserData.h"

namespace vevav {

class TStream;

struct TStagedDrawing {
    QString Version;  // the trimmed tag
    TColor ColorOfBackGround = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TUnits Unit = TUnits::pixel;
    std::unique_ptr<TBitmap> BkBitmap;  // nullptr: none
    TBkBitmapMode BkBitmapMode = TBkBitmapMode::Tiled;
    double Ratio = 1.0;
    bool HasTag = false;  // only the newer tags store the component's tag
    int32_t Tag = 0;
    // The drawing's user data (none before the tags that store it), a repeated key kept once.
    std::vector<TUserDataRecord> UserData;
    std::vector<LayerRec> Layers;
    int32_t CurrentLayerId = -1;
    // In drawing order, ShapeNo equal to the index, relations checked and repaired, CenterPoint set.
    std::vector<std::unique_ptr<TMyShape>> Shapes;
    int32_t MaxShapeId = 0;
    int32_t MaxLayerId = 0;
};

// Creates an empty shape of a class name ("TMyRectangle", ...), or nullptr for an unknown name.
using TShapeFactory = std::function<std::unique_ptr<TMyShape>(const QString&)>;

// Reads the whole drawing from position 0 of S (first copied into memory unless it is a memory
// stream) into AStaged. Raises EReadError (a short stream),
// EDrawingFormatError (a rule or bound broken), EInvalidGraphic (a damaged picture) or
// EComponentError (a shape name that is not an identifier); AStaged is then to be thrown away.
void ReadDrawing(TStream& S, TStagedDrawing& AStaged, const TShapeFactory& ACreate);

// Checks the relations between the shapes of a list read from a file and repairs the one-sided
// ones files in circulation contain. Raises EDrawingFormatError for a relation that cannot be
// repaired (a number out of range, a parent that is no group, a cycle, nesting too deep, ...).
void CheckAndRepairRelations(std::vector<std::unique_ptr<TMyShape>>& AShapes);

// The header's text trimmed of spaces and control characters at both ends.
QString TrimTag(const QString& ATag);

} // namespace vevav
