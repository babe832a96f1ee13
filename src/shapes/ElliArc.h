#pragma once
// Circular and elliptic arcs, chords and sectors through three points: point 0 where the curve
// starts, point 1 a point it passes through, point 2 where it ends; handle i is point i.
//
// In circle mode the curve is the part of the circle through the three points that runs from
// point 0 to point 2 by way of point 1, drawn open, closed by its chord or closed through the
// centre (chord and sector are filled with the brush). In ellipse mode it is the quarter ellipse
// from point 0 to point 2 whose parametric middle is point 1, always open. Drawing, previews and
// hit tests work on the zoomed points.

#include "shapes/ArcGeometry.h"
#include "shapes/MyShape.h"

namespace vevav {

class TMyElliArc : public TMyShape {
public:
    // The arc mode comes from the owner; the style starts as an open arc.
    explicit TMyElliArc(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::ElliArc;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the arc mode and style as well.
    void AssignOwnFields(const TMyShape& Source) override;

    // Previews with the canvas's current pen and no fill (Drawing and Rotating set the
    // exclusive-or preview pen themselves).
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // One point: its handle. Two points: their handles and the arc through the mouse.
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Squares at the points and the info anchor's diamond, when the owner shows handles.
    void DrawHot(TCanvas& MyCanvas) override;
    // Finished with three points. A second point on the first, or a third on the second, is
    // dropped and the arc waits for another click.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // Moves point SelectedHotId by Top - FromP (screen pixels).
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    // The curve with the shape's pen (a chord or sector filled first), then the info text. With
    // fewer than three points the last one is repeated.
    void Draw(TCanvas& MyCanvas) override;
    // Mirrored like any shape, then points 0 and 2 trade places so the arc keeps its way round.
    void FlipHoriz() override;
    void FlipVert() override;
    // Ellipse mode: the CenterPoint field. Circle mode: the centre of the circle through the
    // points (the midpoint of points 0 and 2 when they are collinear); the field until the arc has
    // its three points.
    TMyPoint GetCenterPoint() const override;
    // The last point whose handle zone holds the point, or -1; sets SelectedHotId.
    int32_t InWhichHot(const TPoint& Apoint) override;
    // Inside the triangle of the three points, or closer than 10 pixels to a vertex of the traced
    // outline.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;
    // The curve bulges beyond the three points: the box of the traced outline (with a chord's or
    // sector's fill) and of the points, widened by the reach of the stroke.
    bool GetOverhangInZoom(TMyRect& Box) const override;

    // The curve routines on three points in hundredths of screen pixels: the circular arc (a chord
    // or sector is filled with the brush when Fill) and the quarter ellipse, traced with the
    // canvas's current pen.
    void DrawArc(TCanvas& MyCanvas, const TArcHundredths& P, bool Fill);
    void DrawElliArc(TCanvas& MyCanvas, const TArcHundredths& P);

    TArcMode ArcMode() const { return FArcMode; }
    void SetArcMode(TArcMode Value) { FArcMode = Value; }
    TArcStyle ArcStyle() const { return FArcStyle; }
    void SetArcStyle(TArcStyle Value) { FArcStyle = Value; }

protected:
    // The zoomed points in hundredths, the last repeated up to three.
    TArcHundredths Hundredths() const;
    // The curve of the current mode for P, as the vertices it is traced through.
    TArrPoint Outline(const TArcHundredths& P) const;
    // The curve of the current mode with the canvas's current pen, unfilled.
    void DrawPreview(TCanvas& MyCanvas, const TArcHundredths& P);

    TArcMode FArcMode = TArcMode::amCircle;
    TArcStyle FArcStyle = TArcStyle::asArc;

private:
    // The box of the last outline measured for the overhang, kept while the zoomed points, the
    // mode and the style stay the same: tracing a large arc takes thousands of samples, and the
    // paint and the mouse ask often.
    struct TOutlineBox {
        bool Valid = false;
        TArcHundredths P{};
        TArcMode Mode = TArcMode::amCircle;
        TArcStyle Style = TArcStyle::asArc;
        bool Empty = true;
        TRect Box;
    };
    mutable TOutlineBox FOutlineBox;
};

} // namespace vevav
