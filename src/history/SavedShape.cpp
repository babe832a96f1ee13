#include "history/SavedShape.h"

#include "connectors/LinkShapes.h"

namespace vevav {

TShapeSettings TShapeSettings::Of(const TMyShape& AShape)
{
    TShapeSettings s;
    s.Visible = AShape.Visible();
    s.CaptionShow = AShape.CaptionShow();
    s.DragEnable = AShape.DragEnable();
    s.ResizeEnable = AShape.ResizeEnable();
    s.RotateEnable = AShape.RotateEnable();
    s.HotShow = AShape.HotShow();
    s.LogUse = AShape.LogUse();
    s.LogWidth = AShape.LogWidth();
    s.LogHeight = AShape.LogHeight();
    s.PenStyleJoinType = AShape.PenStyleJoinType();
    s.PenStyleEndCapType = AShape.PenStyleEndCapType();
    if (const auto* line = ShapeAs<TMyLinkLine>(&AShape)) {
        s.IsLinkLine = true;
        if (const TMyShape* start = line->GetStartShape()) {
            s.StartId = start->ShapeId;
            s.StartPtId = line->StartSpPtId();
        }
        if (const TMyShape* end = line->GetEndShape()) {
            s.EndId = end->ShapeId;
            s.EndPtId = line->EndSpPtId();
        }
    }
    return s;
}

void TShapeSettings::ApplyTo(TMyShape& AShape) const
{
    AShape.SetVisible(Visible);
    AShape.SetCaptionShow(CaptionShow);
    AShape.SetDragEnable(DragEnable);
    AShape.SetResizeEnable(ResizeEnable);
    AShape.SetRotateEnable(RotateEnable);
    AShape.SetHotShow(HotShow);
    AShape.SetLogUse(LogUse);
    AShape.SetLogWidth(LogWidth);
    AShape.SetLogHeight(LogHeight);
    AShape.SetPenStyleJoinType(PenStyleJoinType);
    AShape.SetPenStyleEndCapType(PenStyleEndCapType);
    if (auto* line = ShapeAs<TMyLinkLine>(&AShape); line && IsLinkLine)
        line->RestoreEnds(StartId, StartPtId, EndId, EndPtId);
}

} // namespace vevav
