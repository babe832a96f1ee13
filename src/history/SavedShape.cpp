/*
 * Copies a shape's settings into a TShapeSettings record and writes them back onto a shape. Of
 * reads the flags and sizes common to every shape, then the fields of each family the shape
 * matches through ShapeAs; ApplyTo sets them in the same order. The family checks are separate
 * ifs, so a shape that matches several families gets every matching block. A link line's ends are
 * recorded as the ShapeId of each joined shape plus a point id, and RestoreEnds receives them
 * back.
 */
#include "history/SavedShape.h"

#include "connectors/LinkShapes.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"
#include "shapes/TextShape.h"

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
    // Each family block fills only its own fields; fields of families the shape does not match
    // keep their TShapeSettings defaults.
    if (const auto* rect = ShapeAs<TMyRectangle>(&AShape)) {
        s.AssociateSideResizing = rect->AssociateSideResizing();
        s.ShowSideHot = rect->ShowSideHot();
        s.ShowHorizontalSideHot = rect->ShowHorizontalSideHot();
        s.ShowVerticalSideHot = rect->ShowVerticalSideHot();
    }
    if (const auto* text = ShapeAs<TMyText>(&AShape)) {
        s.WordWrap = text->WordWrap();
        s.CharacterSpace = text->CharacterSpace();
    }
    if (const auto* marker = ShapeAs<TMyLinkPoint>(&AShape))
        s.LinkPointSize = marker->Size();
    if (const auto* line = ShapeAs<TMyLine>(&AShape))
        s.ArrowOffset = line->ArrowOffset();
    if (const auto* rule = ShapeAs<TMyRuleLine>(&AShape)) {
        s.ShowUserInfo = rule->ShowUserInfo();
        s.TickStyle = rule->TickStyle();
    }
    if (const auto* line = ShapeAs<TMyLinkLine>(&AShape)) {
        s.IsLinkLine = true;
        s.IsAutoMode = line->IsAutoMode;
        s.HopRadius = line->R;
        // A free end, with no shape attached, leaves its id and point id at their defaults.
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
    if (auto* rect = ShapeAs<TMyRectangle>(&AShape)) {
        rect->SetAssociateSideResizing(AssociateSideResizing);
        rect->SetShowSideHot(ShowSideHot);
        rect->SetShowHorizontalSideHot(ShowHorizontalSideHot);
        rect->SetShowVerticalSideHot(ShowVerticalSideHot);
    }
    if (auto* text = ShapeAs<TMyText>(&AShape)) {
        text->SetWordWrap(WordWrap);
        text->SetCharacterSpace(CharacterSpace);
    }
    if (auto* marker = ShapeAs<TMyLinkPoint>(&AShape))
        marker->SetSize(LinkPointSize);
    if (auto* line = ShapeAs<TMyLine>(&AShape))
        line->SetArrowOffset(ArrowOffset);
    if (auto* rule = ShapeAs<TMyRuleLine>(&AShape)) {
        rule->SetShowUserInfo(ShowUserInfo);
        rule->SetTickStyle(TickStyle);
    }
    // Link-line fields are restored only when the record came from a link line, so settings taken
    // from another kind of shape leave a link line's mode, hop radius and ends as they were.
    if (auto* line = ShapeAs<TMyLinkLine>(&AShape); line && IsLinkLine) {
        line->IsAutoMode = IsAutoMode;
        line->R = HopRadius;
        line->RestoreEnds(StartId, StartPtId, EndId, EndPtId);
    }
}

} // namespace vevav
