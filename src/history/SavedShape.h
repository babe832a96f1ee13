#pragma once
// One record of the undo history: a full copy of a shape as it was when a step was recorded, and
// the settings a copy by Assign leaves out, so that undo gives the shape back as it was.

#include <QString>
#include <cstdint>
#include <memory>

#include "shapes/MyShape.h"

namespace vevav {

// The settings of a shape that Assign does not copy: the base flags, and each family's own.
// A family's fields keep their defaults for shapes of other families and are not applied to them.
struct TShapeSettings {
    bool Visible = true;
    bool CaptionShow = true;
    bool DragEnable = true;
    bool ResizeEnable = true;
    bool RotateEnable = true;
    bool HotShow = true;
    bool LogUse = false;
    int32_t LogWidth = 10;
    int32_t LogHeight = 10;
    TPenStyleJoinType PenStyleJoinType = TPenStyleJoinType::psjtROUND;
    TPenStyleEndCapType PenStyleEndCapType = TPenStyleEndCapType::psectROUND;
    // Rectangles and the shapes built on them: which side handles exist and how they resize.
    bool AssociateSideResizing = false;
    bool ShowSideHot = true;
    bool ShowHorizontalSideHot = true;
    bool ShowVerticalSideHot = true;
    // Text blocks.
    bool WordWrap = false;
    int16_t CharacterSpace = 0;
    // Lines (connectors included) and measuring lines.
    uint8_t ArrowOffset = 0;
    bool ShowUserInfo = false;
    TTickStyle TickStyle = TTickStyle::tsLine;
    // Connectors: whether the whole route follows a moved shape, and the hop radius.
    bool IsAutoMode = true;
    int32_t HopRadius = 8;
    // Link point markers.
    uint8_t LinkPointSize = 8;
    // A connector's ends, by the identifiers of the shapes they were attached to (-1 for free),
    // so that undoing a change gives the attachments back whatever the numbers are by then.
    bool IsLinkLine = false;
    int32_t StartId = -1, StartPtId = -1, EndId = -1, EndPtId = -1;

    static TShapeSettings Of(const TMyShape& AShape);
    void ApplyTo(TMyShape& AShape) const;
    bool operator==(const TShapeSettings&) const = default;
};

struct TSavedShape {
    int32_t SavedUndoRedoId = 0;     // number of the step the record belongs to
    QString SavedShapeName;          // the shape's name when it was recorded
    std::unique_ptr<TMyShape> SavedShape;
    QString SavedAction;             // "ACT_ADD", "ACT_DELETE", ...
    TShapeSettings SavedSettings;
    // Set on the records of an ungroup step that was redone: undoing it again makes the group
    // under the identifier the first undo gave it, so later steps still find it (-1: a new one).
    int32_t RegroupAs = -1;
};

} // namespace vevav
