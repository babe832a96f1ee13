#pragma once
// Straight lines with arrow heads, polylines, freehand lines, polygons and measuring lines. All keep
// their points in ThePoints (document units); handle i is point i. Painting, handles and hit tests
// work on the zoomed points, rounded where a canvas takes them. Segments are drawn one by one with
// LineTo, which leaves out its end pixel, so an exclusive-or preview paints every joint once.

#include <array>

#include "shapes/MyShape.h"

namespace vevav {

class TMyLine : public TMyShape {
public:
    // Arrow settings come from the owner.
    explicit TMyLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::Line;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies (and undo gives back) the arrow length, angle and style as well, not the offset or
    // the merge fields.
    void AssignOwnFields(const TMyShape& Source) override;

    // Previews with the canvas's current pen (Drawing sets the exclusive-or preview pen itself).
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Squares at every point and the info anchor's diamond, when the owner shows handles.
    void DrawHot(TCanvas& MyCanvas) override;
    // Finished with two points.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // The base step; then a plain line records the line end under Top as its end merge partner
    // while the owner merges lines.
    void Drawed(const TPoint& FromP, TPoint& Top) override;
    // Moves point SelectedHotId by Top - FromP (screen pixels); a measuring line also takes its new
    // angle and length text.
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    // The segments with the shape's pen, the heads, the info text. Keeps Angle equal to the
    // direction of the first segment.
    void Draw(TCanvas& MyCanvas) override;
    // The length of the first segment, kept as Info, for a plain line and a measuring line; the
    // shapes built on the line that do not measure answer an empty text and keep their Info.
    QString GetInfo() override;
    // The highest point whose handle zone holds the point, or -1; sets SelectedHotId.
    int32_t InWhichHot(const TPoint& Apoint) override;
    // Within 8 pixels across a segment, inside the segment's own extent.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;
    // Like IsClickedMe; on a hit BeforeWhichPointID is the index a point inserted into the hit
    // segment would take (its second point), otherwise -1.
    bool IsClickedMeBeforeWhichPoint(int32_t& BeforeWhichPointID, const TPoint& Apoint) const;
    // One filled head whose tip is ArrowOffset pixels back from Tip along the line from Base
    // (screen points).
    void DrawTriangle(TCanvas& MyCanvas, const TMyPoint& Tip, const TMyPoint& Base) const;

    int32_t ArrowAngle() const { return FArrowAngle; }
    void SetArrowAngle(int32_t Value) { FArrowAngle = Value; }
    uint8_t ArrowLength() const { return FArrowLength; }
    void SetArrowLength(uint8_t Value) { FArrowLength = Value; }
    uint8_t ArrowOffset() const { return FArrowOffset; }
    void SetArrowOffset(uint8_t Value) { FArrowOffset = Value; }
    TArrowStyle ArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle Value) { FArrowStyle = Value; }

    // The lines whose end points this line was started and ended on (line merging), -1 for none.
    int32_t startMergeShapeId = -1;
    int32_t startMergeShapePointNo = -1;
    int32_t endMergeShapeId = -1;
    int32_t endMergeShapePointNo = -1;

protected:
    // The zoomed point, rounded.
    TPoint ScreenPoint(int32_t PointID) const;
    // The length from point 0 to point 1 as stored, not rounded to pixels, in the owner's unit:
    // the one measure a line shows, on its label, in its Info and (while drawn) in the live label.
    QString StoredLengthText() const;
    // Every segment as MoveTo/LineTo, moved by (dx, dy) screen pixels.
    void DrawSegments(TCanvas& MyCanvas, int32_t dx, int32_t dy) const;
    // The segments with the shape's geometric pen, after the shape's drawing mode; the pen stays
    // selected.
    void DrawOutline(TCanvas& MyCanvas);
    // The heads ArrowStyle asks for: ALeft at the last point, ARight at point 0 (or, when
    // SecondLastTipForRight, at the second-last point, pointing away from the last), ADouble both.
    void DrawHeads(TCanvas& MyCanvas, bool SecondLastTipForRight);
    // Angle := the direction of the first segment.
    void TakeAngleFromFirstSegment();
    // The bounding box of the zoomed points, rounded.
    TRect ScreenBounds() const;

    int32_t FArrowAngle = 10;
    uint8_t FArrowLength = 30;
    uint8_t FArrowOffset = 0;
    TArrowStyle FArrowStyle = TArrowStyle::ANone;
};

class TMyPolyLine : public TMyLine {
public:
    // Starts without arrow heads, whatever the owner's arrow style.
    explicit TMyPolyLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::PolyLine;
    TShapeKind Kind() const override { return StaticKind; }
    // Finished by a second click on the same spot: at least three points and the last two equal on
    // the screen; the duplicate is removed.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // Appends a point given in control pixels, mapped back by the owner's axis mode.
    void AppendPoint(const TPoint& Apoint);
};

// A stroke that follows the mouse; handled as a whole through its bounding box.
class TMyFreeLine : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    static constexpr TShapeKind StaticKind = TShapeKind::FreeLine;
    TShapeKind Kind() const override { return StaticKind; }
    // The stroke so far, drawn with the shape's own pen so it stays on the screen.
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // The moved bounding box.
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // The bounding box in red.
    void DrawHot(TCanvas& MyCanvas) override;
    // Finished with more than one point.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // Anywhere inside the bounding box.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;
};

// Stored closed: the last point repeats the first.
class TMyPolygon : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    static constexpr TShapeKind StaticKind = TShapeKind::Polygon;
    TShapeKind Kind() const override { return StaticKind; }
    // Handles at every point but the closing copy.
    void DrawHot(TCanvas& MyCanvas) override;
    // Finished when the mouse comes within HotSize of the first point (or of the point before the
    // one following the mouse) with at least four points; the last point becomes the first.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // Moves the handle, and the closing copy with point 0.
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Filled and outlined.
    void Draw(TCanvas& MyCanvas) override;
    // "Area=" and the covered area in the owner's unit; also kept as Info. The shape is not moved.
    QString GetInfo() override;
    // Inside under the even-odd rule.
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;
    // Pixels covered by the polygon filled with a one-pixel outline, on a raster of the shape's
    // size with its left-top corner at the origin.
    int64_t CoveredPixels() const;
};

class TMyRuleLine : public TMyLine {
public:
    // A small font and a head at both ends.
    explicit TMyRuleLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::RuleLine;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the label text as well (not the tick style or the label's visibility).
    void AssignOwnFields(const TMyShape& Source) override;
    // The line, its heads, a tick across each end and the length (or the user's text) above the
    // line, turned with it and never upside down.
    void Draw(TCanvas& MyCanvas) override;

    bool ShowUserInfo() const { return FShowUserInfo; }
    void SetShowUserInfo(bool Value) { FShowUserInfo = Value; }
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value) { FTickStyle = Value; }
    QString UserInfo() const { return FUserInfo; }
    void SetUserInfo(const QString& Value) { FUserInfo = Value; }

protected:
    bool FShowUserInfo = false;
    TTickStyle FTickStyle = TTickStyle::tsLine;
    QString FUserInfo;
};

// The two base corners of an arrow head with its tip at b pointing away from a: each at distance
// Side from b, HalfAngle (radians) either side of the line. A segment without a slope (equal y,
// or b on a) is taken as horizontal.
std::array<TMyPoint, 2> GetTriangle(const TMyPoint& b, const TMyPoint& a, float HalfAngle,
                                    int32_t Side);
// Arrow heads: the shape's pen in copy mode and a solid brush of the pen's colour, its font.
void SetDrawTriangleMode(const TMyShape& AShape, TCanvas& MyCanvas);

} // namespace vevav
