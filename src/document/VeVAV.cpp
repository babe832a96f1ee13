// Construction, destruction and the published properties of the component.

#include "document/VeVAV.h"

#include <QLabel>
#include <cmath>

#include "platform/Canvas.h"

namespace vevav {

TVeVAV::TVeVAV(QWidget* AOwner) : TGraphicControl(AOwner)
{
    // Whatever leaves the shape list is forgotten by the selection and the mouse state first.
    FShapes.OnLeave = [this](const TMyShape* AShape) {
        ForgetTransientShapes(AShape);
        ForgetIndexedShape(AShape);
    };
    // A shape joining the list is placed in the shape index before its next use.
    FShapes.OnEnter = [this](TMyShape* AShape) {
        if (!FIndexStale)
            FChangedShapes.insert(AShape);
    };
    // Pen defaults for new shapes; join and end-cap types are the round ones.
    FPenStyleJoinType = TPenStyleJoinType::psjtROUND;
    FPenStyleEndCapType = TPenStyleEndCapType::psectROUND;
    // The page is applied before any zoom exists, so the control starts with no size; the host
    // gives it one afterwards. The zoom then becomes 1 without resizing.
    FZoom = 0;
    SetPageStyle(TPageStyle::A4);
    FZoom = 1.0;
    NewLayer(QStringLiteral("Layer0"), true);
    SetColorOfBackGround(clWhite);
    FColorOfHot = clGray; // the shared handle colour keeps its value
    FPreZoom = FZoom;
    SetUndoRedoSize(10);
    Global_Changed = false;
    IsLoading = false;
    SetCursor(crCross);
}

TVeVAV::~TVeVAV()
{
    // Forget everything before the shapes go, so nothing refers to a freed shape meanwhile.
    ForgetTransientShapes();
    FShapes.OnLeave = nullptr;
    FShapes.OnEnter = nullptr;
    FShapes.Clear();
    ClearAllUndoStuff();
    FUndoRedoSize = 0;
    MyLayers.clear();
    if (FLabelXY)
        QObject::disconnect(FLabelXY, nullptr, this, nullptr);
    if (FLabelValue)
        QObject::disconnect(FLabelValue, nullptr, this, nullptr);
}

// ---- Properties ------------------------------------------------------------------------------

void TVeVAV::SetArrowAngle(int32_t Value)
{
    if (Value >= 0 && Value < 360)
        FArrowAngle = Value;
}

void TVeVAV::SetArrowLength(uint8_t Value)
{
    if (Value >= 10 && Value <= 80)
        FArrowLength = Value;
}

void TVeVAV::SetBkBitmap(TBitmap* Value)
{
    if (Value) {
        Value->SetPixelFormat(TPixelFormat::pf24bit);
        FBkBitmap.Assign(*Value);
    } else {
        FBkBitmap.SetSize(0, 0);
    }
    Invalidate();
}

void TVeVAV::SetBkBitmapMode(TBkBitmapMode Value)
{
    FBkBitmapMode = Value;
    Invalidate();
}

void TVeVAV::SetColorOfBackGround(TColor Value)
{
    if (Value == FColorOfBackGround)
        return;
    FColorOfBackGround = Value;
    Invalidate();
}

void TVeVAV::SetColorOfHot(TColor Value)
{
    FColorOfHot = Value;
    Global_ColorofHot = Value;
}

void TVeVAV::SetGridOperation(const TGridObject& Value)
{
    FGridOperation.SetGridColor(Value.GridColor());
    FGridOperation.SetGridHeight(Value.GridHeight());
    FGridOperation.SetGridWidth(Value.GridWidth());
    FGridOperation.SetGridPenSize(Value.GridPenSize());
    FGridOperation.SetGridShow(Value.GridShow());
    FGridOperation.SetGridType(Value.GridType());
}

void TVeVAV::SetLabelValue(QLabel* Value)
{
    if (FLabelValue)
        QObject::disconnect(FLabelValue, nullptr, this, nullptr);
    FLabelValue = Value;
    if (Value)
        QObject::connect(Value, &QObject::destroyed, this, [this] { FLabelValue = nullptr; });
}

void TVeVAV::SetLabelXY(QLabel* Value)
{
    if (FLabelXY)
        QObject::disconnect(FLabelXY, nullptr, this, nullptr);
    FLabelXY = Value;
    if (Value)
        QObject::connect(Value, &QObject::destroyed, this, [this] { FLabelXY = nullptr; });
}

void TVeVAV::SetOperateAllLayer(bool Value)
{
    if (Value == FOperateAllLayer)
        return;
    FOperateAllLayer = Value;
    RemoveAllWorkingShapes();
}

void TVeVAV::SetRotateConstraintDegree(int32_t Value)
{
    if (Value >= 0)
        FRotateConstraintDegree = Value;
}

void TVeVAV::SetShapeTool(TDrawTool Value)
{
    static constexpr TActionTools States[] = {
        TActionTools::dtDrawing,   TActionTools::dtSelecting, TActionTools::dtRotateSelecting,
        TActionTools::dtDrawing,   TActionTools::dtDrawing,   TActionTools::dtDrawing,
        TActionTools::dtDrawing,   TActionTools::dtDrawing,   TActionTools::dtDrawing,
        TActionTools::dtDrawing,   TActionTools::dtDrawing,   TActionTools::dtDrawing,
        TActionTools::dtDrawing,   TActionTools::dtDrawing,   TActionTools::dtDrawing,
        TActionTools::dtClose,     TActionTools::dtPolylinePolygonPointRemoving,
        TActionTools::dtPolylinePolygonPointAdding,           TActionTools::dtDragWhole,
        TActionTools::dtBrowse,    TActionTools::dtDrawing,   TActionTools::dtDrawing,
    };
    static_assert(std::size(States) == size_t(TDrawTool::SpBLine) + 1);
    // The gesture under way ends with its feedback, and a shape half drawn is abandoned: only a
    // drawing tool could go on with it, and every drawing tool starts afresh.
    AbandonGesture(false);
    FShapeTool = Value;
    const TActionTools state = States[size_t(Value)];
    if (state == TActionTools::dtDrawing) {
        FInteraction.WorkingShape = nullptr;
        ClearAllLinkHot();
    }
    FInteraction.ActionTool = state;
    Invalidate();
}

void TVeVAV::SetSnapPixels(uint8_t Value)
{
    if (Value < FGridOperation.GridWidth() && Value < FGridOperation.GridHeight())
        FSnapPixels = Value;
}

} // namespace vevav
