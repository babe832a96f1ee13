#pragma once
// The base of every object in a drawing. A shape belongs to one component (its owner), which keeps it
// in its shape list, paints, hit-tests, moves, resizes, rotates and saves it through the virtual
// operations below. Points are stored in document units (one unit is one screen pixel at zoom 1),
// already rotated; Angle only records the accumulated rotation. Operations named ...InZoom, and the
// ones taking "screen points", work in zoomed control pixels and divide by the owner's zoom.
//
// Shapes refer to each other only by their index in the owner's list (ShapeNo): a group lists its
// children in ChildShapesNo, each child names its group in ParentShapeNo, and LinkShapesNo lists the
// connector lines attached to the shape. The owner renumbers these whenever shapes move in the list.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/MyTypes.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/GraphicControl.h"
#include "platform/Graphics.h"
#include "platform/StringList.h"
#include "platform/Types.h"
#include "shapes/ShapeHost.h"
#include "shapes/ShapeKind.h"
#include "shapes/ShapeTypes.h"
#include "shapes/UserData.h"

namespace vevav {

class TStream;
class TMyShape;

// Shapes referred to, not owned.
using TArrMyShape = std::vector<TMyShape*>;

class TMyShape {
public:
    // The owner may be nullptr: the shape then works at zoom 1 with no other shapes around it.
    explicit TMyShape(TShapeHost* AOwner);
    virtual ~TMyShape();
    TMyShape(const TMyShape&) = delete;
    TMyShape& operator=(const TMyShape&) = delete;

    // ---- Kind --------------------------------------------------------------------------------
    static constexpr TShapeKind StaticKind = TShapeKind::Shape;
    virtual TShapeKind Kind() const { return StaticKind; }
    // True for the kind itself and every kind derived from it (a combined shape is a group).
    bool IsA(TShapeKind AKind) const { return KindIsA(Kind(), AKind); }
    // True only for exactly that class.
    bool IsExactly(TShapeKind AKind) const { return Kind() == AKind; }
    // The class name, also the shape's tag in drawing files ("TMyRectangle", ...).
    QString ClassName() const { return QLatin1String(KindClassName(Kind())); }

    // The name is empty or an identifier (a letter or underscore, then letters, digits and
    // underscores) of at most 255 characters, the most a drawing file keeps whole; anything else
    // raises EComponentError. An empty caption takes the new name.
    QString Name() const { return FName; }
    void SetName(const QString& NewName);
    static bool IsValidName(const QString& AName);

    TShapeHost* Owner() const { return FOwner; }
    void SetOwner(TShapeHost* AOwner) { FOwner = AOwner; }
    // True when the shape is the one in its owner's list at its number. Copies kept outside the
    // list (undo records, the clipboard, libraries) answer false and never follow their relation
    // numbers into the document.
    bool IsInDocument() const { return FOwner && FOwner->GetShapeByNo(ShapeNo) == this; }

    // ---- Virtual operations ----------------------------------------------------------------
    // Commit a move by (Top - FromP) screen pixels.
    virtual void DragChangeValue(const TPoint& FromP, const TPoint& Top);
    // Commit a move by (dx, dy) zoomed pixels.
    virtual void DragChangeValuedxdy(double dx, double dy);
    // Previews drawn with the canvas's current pen under an exclusive-or mode, twice per step.
    virtual void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top);
    virtual void Drawed(const TPoint& FromP, TPoint& Top);
    virtual void DrawHot(TCanvas& MyCanvas);
    virtual void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top);
    // Text of the live measurement between two screen points in the owner's unit.
    virtual QString GetLengthByUnit(const TPoint& FromPt, const TPoint& ToPt);
    // The same text for the distance between two screen points that need not be whole pixels.
    QString LengthTextByUnit(const TMyPoint& FromPt, const TMyPoint& ToPt) const;
    virtual TCursor GetMouseCursor(int32_t X, int32_t Y);
    virtual bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt);
    // Commit a rotation by dAngle radians about ACp (document units).
    virtual void RotateChangeValueByAngle(const TMyPoint& ACp, double dAngle);
    virtual void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle);
    // Commit a resize that moves handle SelectedHotId from FromP to Top (screen pixels).
    virtual void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top);
    virtual void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top);
    // A point clicked while the shape is being created (screen point).
    virtual void AddPointByMouse(const TPoint& Apoint);
    // Copies everything, relations included.
    virtual void Assign(const TMyShape& Source);
    // Copies like Assign but keeps the name, ShapeNo, children, parent, linked lines and info lines.
    virtual void AssignWithoutRelation(const TMyShape& Source);
    // Paints the shape at the owner's zoom; the base paints nothing yet.
    virtual void Draw(TCanvas& MyCanvas);
    virtual void FlipHoriz();
    virtual void FlipVert();
    virtual TMyPoint GetCenterPoint() const;
    virtual TMyPoint GetCenterPointInZoom() const;
    // Measurement text of the shape; shapes that measure also keep it as their Info.
    virtual QString GetInfo();
    // Point or handle PointID in document units; (0, 0) out of range.
    virtual TMyPoint GetPoint(int32_t PointID) const;
    virtual int32_t InWhichHot(const TPoint& Apoint);
    virtual bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint);
    virtual void LoadFromStream(TStream& AStream);
    virtual void SaveToStream(TStream& AStream);

    // ---- Points (indices are 0-based; out-of-range indices are ignored by the setters) -------
    int32_t GetPointsCount() const { return int32_t(ThePoints.size()); }
    // Appends Apoint / Zoom.
    void AddPoint(const TMyPoint& Apoint);
    TMyPoint GetPointInZoom(int32_t PointID) const;
    // Zoomed, rounded and mapped by the owner's axis mode; (0, 0) above the last point.
    TPoint GetPointInZoomWithMode(int32_t PointID) const;
    void SetPoint(int32_t PointID, const TMyPoint& Apoint);
    void SetPointX(int32_t PointID, float X);
    void SetPointY(int32_t PointID, float Y);
    void SetPointInZoom(int32_t PointID, const TMyPoint& Apoint);
    void SetPointXInZoom(int32_t PointID, float X);
    void SetPointYInZoom(int32_t PointID, float Y);
    void PointAddXY(int32_t PointID, double X, double Y);
    TMyPoint ZoomedValuePt(const TMyPoint& Value) const;

    // ---- Link points -------------------------------------------------------------------------
    int32_t GetLinkPointsCount() const { return int32_t(LinkPoints.size()); }
    void AddLinkPoint(const TMyPoint& Apoint);
    TMyPoint GetLinkPoint(int32_t PointID) const;
    TMyPoint GetLinkPointInZoom(int32_t PointID) const;
    void SetLinkPoint(int32_t PointID, const TMyPoint& Apoint);
    void SetLinkPointX(int32_t PointID, float X);
    void SetLinkPointY(int32_t PointID, float Y);
    void LinkPointAddXY(int32_t PointID, double X, double Y);

    // ---- Relations ---------------------------------------------------------------------------
    bool HasChildShapes() const { return !ChildShapesNo.empty(); }
    bool HasLinkShapes() const { return !LinkShapesNo.empty(); }
    bool HasParentShape() const { return ParentShapeNo >= 0; }
    int32_t GetShapeId() const { return ShapeId; }

    // ---- Geometry queries (document units, over the stored, rotated points) -------------------
    // A shape without points answers (0, 0) and 0.
    TMyPoint GetLeftTop() const;
    TMyPoint GetRightTop() const;
    TMyPoint GetRightBottom() const;
    TMyPoint GetLeftBottom() const;
    float GetWidth() const;
    float GetHeight() const;
    // 0 left-top, 1 right-top, 2 right-bottom, 3 left-bottom, 4 centre of the bounding box;
    // anything else gives (0, 0).
    TMyPoint ComputeCenterPoint(int RefPoint) const;
    // Size in the shape's own, unrotated frame.
    float GetMyWidth() const;
    float GetMyHeight() const;
    // A point just outside AShape's box on the side nearest to Apoint (both zoomed).
    TMyPoint GetMagicPoint(const TMyShape* AShape, const TMyPoint& Apoint) const;
    // Where the shape's own painting may reach beyond the box of its points (an arc's curve with
    // its fill and stroke): that box in zoomed pixels, the points' box included, and true. False,
    // leaving Box alone, for shapes whose painting the box of their points stands for.
    virtual bool GetOverhangInZoom(TMyRect& Box) const;

    // ---- Hit targets besides the handles (zoomed points) ----------------------------------------
    // A target at (x, y), rounded, is hit when x - d <= mouse x < x + d and likewise for y.
    // The info anchor TextOutPoint, d = the owner's HotSize.
    bool InTextPointHot(const TPoint& Apoint) const;
    // The handle of a shape whose handle i is point i: the last point hit, d = HotSize (where
    // zones overlap the higher point wins); -1 for none.
    int32_t PointHandleAt(const TPoint& Apoint) const;
    // The first point (0) or else the last one, d = HotSize; -1 for neither. Moves the owner's
    // link highlight onto the point found, or removes it.
    int32_t InWhichPointHot(const TMyPoint& Apoint);
    // The lowest-numbered link point hit, d = 5; -1 for none. Moves the link highlight likewise.
    int32_t InWhichLinkHot(const TMyPoint& Apoint);

    // ---- Transforms --------------------------------------------------------------------------
    // The Angle setter: on a shape with points it turns the shape (and its children) by Value
    // about the centre of its root group; on a shape without points it stores Value.
    void SetAngle(float Value);
    // The angle swept from FromP to Top about CenterPoint: the difference of their directions in
    // [0, 2pi), not wrapped (so between -2pi and 2pi); with Constrain, a whole multiple of the
    // owner's RotateConstraintDegree (halves to even).
    double GetRotatedAngle(const TMyPoint& FromP, const TMyPoint& Top, const TMyPoint& ACenter,
                           bool Constrain) const;
    // Scales link points, points and the info anchor about ReferPoint by the ratios, in the frame
    // turned by the shape's angle (its root group's when grouped and turned) about oldCenterPoint;
    // used for the members of a resized group. newCenterPoint is not used.
    void SizeChangeValueByScale(double ScaleRatioX, double ScaleRatioY, const TMyPoint& ReferPoint,
                                const TMyPoint& oldCenterPoint, const TMyPoint& newCenterPoint);
    // The flip setters: when the value differs, mirror through the owner (one undo step, the
    // children too), then rebuild the gradient pattern mirrored by both flags.
    void SetIsFlipHorz(bool Value);
    void SetIsFlipVert(bool Value);
    // The raw writes of the turn and the mirror flags, for loading, undo and copying: nothing is
    // turned or mirrored again.
    void SetOrientationFields(float AAngle, bool AIsFlipHorz, bool AIsFlipVert);

    // ---- Attribute cascade ----------------------------------------------------------------
    // Passes pen, brush, font and gradient settings to the children (not while loading).
    void DoPenBrushChange();
    // Passes the font to the children (not while loading).
    void DoFontChange();
    // Rebuilds the gradient pattern for the current colours and style.
    void DrawGradient();

    // ---- Painting ------------------------------------------------------------------------------
    // Fills (when FillIt) the polygon of the first ptsCount canvas points with the gradient and the
    // shape's brush, then outlines all of pts with the shape's geometric pen.
    void PowerDrawShape(TCanvas& MyCanvas, const TArrPoint& pts, int32_t ptsCount, bool FillIt);
    // Selects the outline pen: pen style b, colour, width (scaled by the zoom on a printer), the
    // shape's join and end-cap types. Deselect with MyCanvas.DeselectGeometricPen().
    void SetPS(TCanvas& ACanvas, TPenStyle b, TColor aColor, int32_t w);
    // Text turned by AAngle radians (clockwise) in AFont's face at its point size × AZoom.
    void MyLogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                      const TFont& AFont, double AAngle, double AZoom);
    TPoint GetTextWidthHeight(TCanvas& MyCanvas, const QString& aStr, const TFont& AFont,
                              double TheAngle, double AZoom);
    // The info text (or the info lines) centred on TextOutPoint.
    void DrawInfo(TCanvas& MyCanvas);
    // The red square that marks a link point under the mouse; drawing it twice removes it.
    void DrawHotLinkSquare(TCanvas& MyCanvas, const TMyPoint& Apoint);

    // ---- Properties --------------------------------------------------------------------------
    float Angle() const { return FAngle; }
    TPen& Pen() { return FPen; }
    const TPen& Pen() const { return FPen; }
    void SetPen(const TPen& Value) { FPen.Assign(Value); }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    void SetBrush(const TBrush& Value) { FBrush.Assign(Value); }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    bool CaptionShow() const { return FCaptionShow; }
    void SetCaptionShow(bool Value) { FCaptionShow = Value; }
    TColor ColorBegin() const { return FColorBegin; }
    void SetColorBegin(TColor Value);
    TColor ColorEnd() const { return FColorEnd; }
    void SetColorEnd(TColor Value);
    bool DragEnable() const { return FDragEnable; }
    void SetDragEnable(bool Value) { FDragEnable = Value; }
    TGradientStyle GradientStyle() const { return FGradientStyle; }
    void SetGradientStyle(TGradientStyle Value);
    // The raw write of the gradient settings, for loading: the pattern is dropped and built again
    // at the next paint that needs it.
    void SetGradientFields(TColor ABegin, TColor AEnd, TGradientStyle AStyle);
    bool HotShow() const { return FHotShow; }
    void SetHotShow(bool Value) { FHotShow = Value; }
    QString Info() const { return FInfo; }
    void SetInfo(const QString& Value) { FInfo = Value; }
    bool IsFlipHorz() const { return FIsFlipHorz; }
    bool IsFlipVert() const { return FIsFlipVert; }
    bool Locked() const { return FLocked; }
    // Locks or unlocks the shape and all its descendants; repaints.
    void SetLocked(bool Value);
    // The raw write: this shape alone, no repaint (loading, undo, group-wide locking).
    void SetLockedField(bool Value) { FLocked = Value; }
    int32_t LogHeight() const { return FLogHeight; }
    void SetLogHeight(int32_t Value) { FLogHeight = Value; }
    bool LogUse() const { return FLogUse; }
    void SetLogUse(bool Value) { FLogUse = Value; }
    int32_t LogWidth() const { return FLogWidth; }
    void SetLogWidth(int32_t Value) { FLogWidth = Value; }
    TStringList& MultiInfo() { return FMultiInfo; }
    const TStringList& MultiInfo() const { return FMultiInfo; }
    // Copies the lines; repaints.
    void SetMultiInfo(const TStringList& Value);
    TAlignment MultiInfoAlignment() const { return FMultiInfoAlignment; }
    void SetMultiInfoAlignment(TAlignment Value) { FMultiInfoAlignment = Value; }
    TPenStyleJoinType PenStyleJoinType() const { return FPenStyleJoinType; }
    void SetPenStyleJoinType(TPenStyleJoinType Value) { FPenStyleJoinType = Value; }
    TPenStyleEndCapType PenStyleEndCapType() const { return FPenStyleEndCapType; }
    void SetPenStyleEndCapType(TPenStyleEndCapType Value) { FPenStyleEndCapType = Value; }
    bool ResizeEnable() const { return FResizeEnable; }
    void SetResizeEnable(bool Value) { FResizeEnable = Value; }
    bool RotateEnable() const { return FRotateEnable; }
    void SetRotateEnable(bool Value) { FRotateEnable = Value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    TUserData& UserData() { return FUserData; }
    const TUserData& UserData() const { return FUserData; }
    // Copies the records of the given store.
    void SetUserData(const TUserData& Value) { FUserData.Assign(Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    std::function<void(TMyShape*)> OnClick;

    // ---- Public data -------------------------------------------------------------------------
    TBitmap GradBmp;               // current gradient pattern
    TMyPoint CenterPoint;          // centre for rotation and flips
    TMyShapeNo ChildShapesNo;      // a group's children
    int32_t LayerId = 0;
    int32_t ParentShapeNo = -1;    // the containing group, -1 for none
    int32_t SelectedHotId = -1;    // handle being dragged, -1 for none
    int32_t ShapeId = 0;
    int32_t ShapeNo = 0;
    TMyPoint TextOutPoint;         // anchor (centre) of the info text
    TArrMyPoint ThePoints;
    TArrMyPoint LinkPoints;
    TMyShapeNo LinkShapesNo;       // connector lines attached to this shape
    // Where the owner's shape index keeps this shape, -1 for nowhere. Only the index reads it,
    // and it checks that its entry there really holds this shape before trusting it.
    mutable int32_t IndexEntry = -1;

protected:
    // The owner's zoom (1 without an owner or for a zoom that cannot divide).
    double Zoom() const;
    // Tells the owner that the points or link points moved (ShapeMoved).
    void TellMoved();
    // After a gradient setting changed: rebuild the pattern (mirrored by the flip flags when asked),
    // pass the settings to the children, repaint.
    void GradientChanged(bool MirrorPattern);
    // Raw writes for loading, undo and copying: no rotation, no mirroring.
    void CopyBaseFields(const TMyShape& Source, bool WithRelations);
    // The settings of a family that both Assign and AssignWithoutRelation copy (arrow heads, arc
    // style, text lines, ...), so that undo gives a shape's own settings back too. A family
    // overrides it, calls its base's, and copies only from a shape of its own kind.
    virtual void AssignOwnFields(const TMyShape& Source);

    QString FName;
    TShapeHost* FOwner = nullptr;
    float FAngle = 0;
    TBrush FBrush;
    QString FCaption;
    bool FCaptionShow = true;
    TColor FColorBegin = 0xFFFFFF;
    TColor FColorEnd = 0;
    bool FDragEnable = true;
    TFont FFont;
    TGradientStyle FGradientStyle = TGradientStyle::gsNone;
    bool FHotShow = true;
    QString FInfo;
    bool FIsFlipHorz = false;
    bool FIsFlipVert = false;
    bool FLocked = false;
    int32_t FLogHeight = 10;
    bool FLogUse = false;
    int32_t FLogWidth = 10;
    TStringList FMultiInfo;
    TAlignment FMultiInfoAlignment = TAlignment::taLeftJustify;
    TPen FPen;
    TPenStyleJoinType FPenStyleJoinType = TPenStyleJoinType::psjtROUND;
    TPenStyleEndCapType FPenStyleEndCapType = TPenStyleEndCapType::psectROUND;
    bool FResizeEnable = true;
    bool FRotateEnable = true;
    int32_t FTag = 0;
    TUserData FUserData;
    bool FVisible = true;

private:
    // Moves the owner's highlight to target Hit of this shape (-1: removes it); OwnPoint: the
    // targets are the shape's points, else its link points.
    int32_t MoveHotLink(int32_t Hit, bool OwnPoint);
    // The flip setters' work: mirror through the owner (or alone), then the mirrored pattern.
    void MirrorBySetter(void (TShapeHost::*HostFlip)(TMyShape*), void (TMyShape::*Flip)());

    // Set while this shape passes its attributes to its children.
    bool FPassingAttributes = false;
};

// The shape as a T when it is one (its kind is T's or derives from it), else nullptr.
template <class T>
T* ShapeAs(TMyShape* AShape)
{
    return AShape && AShape->IsA(T::StaticKind) ? static_cast<T*>(AShape) : nullptr;
}

template <class T>
const T* ShapeAs(const TMyShape* AShape)
{
    return AShape && AShape->IsA(T::StaticKind) ? static_cast<const T*>(AShape) : nullptr;
}

} // namespace vevav
