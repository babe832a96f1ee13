#pragma once
// Poly-Béziers and interpolating splines. Both keep their points in ThePoints (document units) and
// work on the zoomed points for painting, handles and hit tests, rounded where a canvas takes them;
// handle i is point i.

#include "shapes/MyShape.h"

namespace vevav {

// How close to a curve, in screen pixels, a click still hits it (strictly closer).
constexpr double CurveClickTolerance = 10;

// A chain of cubic Bézier segments: point 0 is the first anchor and every further three points
// are (control, control, anchor), so a finished curve has 3k + 1 points. While it is drawn, the
// junction anchors are placed halfway between the clicked control points, so the chain stays
// smooth.
class TMyPolyBezier : public TMyShape {
public:
    using TMyShape::TMyShape;
    static constexpr TShapeKind StaticKind = TShapeKind::PolyBezier;
    TShapeKind Kind() const override { return StaticKind; }

    // Appends the clicked screen point; a click that completes a segment also places the junction
    // halfway between the last two clicks, the click becoming the next segment's first control
    // point. The preview on the owner's control is redrawn around the change.
    void AddPointByMouse(const TPoint& Apoint) override;
    // A second click on the same spot (more than three points): the duplicate goes, and the curve
    // is padded with the mouse point up to a whole number of segments. Four or more points finish.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // The curve so far, the missing points of its last segment taken at the mouse point Top.
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle) override;
    // Moves handle SelectedHotId by Top - FromP (screen): an inner junction carries its two control
    // points; a control point beside a junction swings the opposite one about the junction by the
    // angle the mouse swept, so the chain stays smooth.
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    // The changed curve with the tangent through the changed control points.
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Squares at every point, grey tangents through the inner junctions, the info anchor.
    void DrawHot(TCanvas& MyCanvas) override;
    // Outlined with the shape's pen; filled with its brush unless the brush is clear.
    void Draw(TCanvas& MyCanvas) override;
    // The last point whose handle zone holds the point, or -1; sets SelectedHotId.
    int32_t InWhichHot(const TPoint& Apoint) override;
    // Closer than CurveClickTolerance to the curve.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;

    static TMyPoint LineCenterPoint(const TMyPoint& A, const TMyPoint& B);
    // The curve of the given canvas points as line segments (within a quarter pixel), for hit
    // tests.
    static TArrMyPoint Flatten(const TArrPoint& Points);

private:
    TArrPoint ScreenPoints(int32_t dx = 0, int32_t dy = 0) const;
};

// A smooth curve through every point (a uniform cubic B-spline interpolating the points). Any
// number of points is taken; fewer than two draw no curve.
class TMyBLine : public TMyShape {
public:
    using TMyShape::TMyShape;
    static constexpr TShapeKind StaticKind = TShapeKind::BLine;
    TShapeKind Kind() const override { return StaticKind; }

    // At least four points and the last two equal on the screen: the duplicate goes, finished.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // With one point its handle; with more, the handles and the curve through the points and the
    // mouse point Top in the exclusive-or preview pen. With IsPath set (for this one call) the
    // last point is replaced by Top instead, which draws the preview before the last click again
    // and so erases it.
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle) override;
    // Moves point SelectedHotId by Top - FromP (screen).
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Squares at every point and the info anchor.
    void DrawHot(TCanvas& MyCanvas) override;
    // Outlined with the shape's pen, never filled.
    void Draw(TCanvas& MyCanvas) override;
    int32_t InWhichHot(const TPoint& Apoint) override;
    // Closer than CurveClickTolerance to the curve.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;
    // Where a point clicked on the curve belongs: BeforeWhichPointID is the first point lying
    // further along the curve than the click. False (and -1) for a click away from the curve.
    bool IsClickedMeBeforeWhichPoint(int32_t& BeforeWhichPointID, const TPoint& Apoint) const;

    bool IsPath = false;

private:
    // The zoomed points, not rounded.
    TArrMyPoint ZoomedPoints() const;
};

} // namespace vevav
