#pragma once
// TVeVAV: the drawing component a host embeds. It owns the whole document (every shape, the layers,
// the selection, the undo history) and paints it on its control. Hosts drive it through the public
// operations below and hear of changes through the On... events.
//
// Operations are declared here and defined in the folder of the subsystem they belong to. The
// component's state lives in member objects of its own (the shape store, the layer list, the undo
// history, the interaction state); the public fields below with the documented names refer into
// them. Shapes see the component only through TShapeHost.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "connectors/LinkCrossings.h"
#include "connectors/LinkRouter.h"
#include "document/DocumentTypes.h"
#include "document/GridObject.h"
#include "document/LayerList.h"
#include "document/ShapeIndex.h"
#include "document/ShapeStore.h"
#include "geometry/MyTypes.h"
#include "geometry/ViewTypes.h"
#include "history/UndoHistory.h"
#include "interaction/InteractionState.h"
#include "paint/PaintPrimitives.h"
#include "platform/Bitmap.h"
#include "platform/GraphicControl.h"
#include "platform/Graphics.h"
#include "shapes/MyShape.h"
#include "shapes/ShapeHost.h"
#include "shapes/ShapeTypes.h"
#include "shapes/UserData.h"

class QLabel;
class QIODevice;

namespace vevav {

class TMyLine;
class TMyLinkLine;
class TMyLineLinkLine;

class TVeVAV : public TGraphicControl, public TShapeHost {
    // Declared first so that the public references below bind to constructed objects.
    TShapeStore FShapes;
    TLayerList FLayers;
    TUndoHistory FUndo;
    TInteractionState FInteraction;

public:
    explicit TVeVAV(QWidget* AOwner = nullptr);
    ~TVeVAV() override;

    // ---- Events --------------------------------------------------------------------------------
    std::function<void(TMyShape*& AShape, int32_t ShapeCount)> OnShapeAdded;
    std::function<void(TMyShape* AShape)> OnShapeDeleted;
    std::function<void(TMyShape* LastSelectedShape, TMyShape* SelectedShape)> OnShapeSelected;
    std::function<void(int32_t LayerId, const QString& LayerName, bool Visible)> OnNewLayer;
    std::function<void(int32_t LayerId, const QString& LayerName, bool Visible)> OnDeleteLayer;
    std::function<void(TVeVAV* Sender)> OnPaint;

    // ---- Document state ------------------------------------------------------------------------
    // Every shape, children of groups included, in drawing order; index == ShapeNo. Read it like
    // an array of shape pointers; the component changes it.
    const TShapeStore& MyShapes = FShapes;
    int32_t NextShapeId = 0;
    // The selection.
    TArrMyShape& WorkingShapes = FInteraction.WorkingShapes;
    TMyShape*& ChildWorkingShape = FInteraction.ChildWorkingShape;
    bool Global_Changed = false;
    bool IsLoading = false;
    // Hot-link highlight: the shape whose link point is highlighted and that point's index.
    TMyShape*& mcHotLinkShape = FInteraction.HotLink.Shape;
    int32_t& mcHotLinkId = FInteraction.HotLink.Id;

    TMyShape* WorkingShape() const { return FInteraction.WorkingShape; }
    TMyShape* SmallShape() const { return FInteraction.SmallShape; }
    bool Processing() const { return FProcessing; }

    // ---- Adding shapes ---------------------------------------------------------------------------
    // The one place a shape enters the document; takes ownership when it returns true. Without a
    // layer it shows "Error!There is no Layer!", asks the application to end and returns false
    // (the shape then stays with the caller).
    bool AddShape(std::unique_ptr<TMyShape>& AShape, bool UseOldLayerId, bool UseOldShapeId);
    // Creates a shape for a tool from points in control pixels; returns its ShapeId or -1.
    int32_t AddShapeByCode(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                           const TArrMyPoint& ThePoints, double TheAngle,
                           const QString& OnlyForText);
    int32_t AddShapeByCodeWithoutRepaint(TVeVAV* AOwner, TDrawTool ShapeStyle,
                                         const QString& TheName, const TArrMyPoint& ThePoints,
                                         double TheAngle, const QString& OnlyForText);
    // Through three points of a circle with centre yx and radius bj at the angles zj1, zj1 - 180
    // and zj2 (degrees).
    int32_t AddShapeByCode2(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                            const TMyPoint& yx, int32_t bj, int32_t zj1, int32_t zj2,
                            double TheAngle, const QString& OnlyForText);
    int32_t AddImageShapeByCode(const QString& TheName, const TPoint& LeftTop,
                                const TBitmap& ABitmap);

    // ---- Creating shapes without adding them ----------------------------------------------
    // The exact class names of the seventeen shape classes; anything else gives nullptr.
    std::unique_ptr<TMyShape> CreateShapeByName(const QString& MyShapeName,
                                                TVeVAV* TheParent = nullptr);
    // Creates, optionally copies, names "Shape<id>" and adds; no event, undo step or repaint.
    TMyShape* CreateAddShapeByName(const QString& MyShapeName,
                                   const TMyShape* CloneSourceShape = nullptr);
    std::unique_ptr<TMyShape> CreateShapeBySpTool(TDrawTool aSpTool, TVeVAV* TheParent = nullptr);

    // ---- Lookups ---------------------------------------------------------------------------------
    int32_t GetShapesCount() const { return int32_t(MyShapes.size()); }
    TMyShape* GetShapeByID(int32_t ShapeId) const;
    TMyShape* GetShapeByName(const QString& AName) const;
    TMyShape* GetShapeByNo(int32_t AShapeNo) const override { return FShapes.At(AShapeNo); }
    int32_t GetShapeNoById(uint32_t AShapeId) const;
    TMyShape* GetRootParentShape(TMyShape* AShape) const override;
    TMyShape* GetNextSingleorRootShape(int32_t FromThisShapeNo) const;
    TMyShape* GetPrevSingleorRootShape(int32_t FromThisShapeNo) const;

    // ---- Changing shapes -------------------------------------------------------------------------
    void RenameShapeName(const QString& OldName, const QString& NewName);
    bool SetMyImage(int32_t ShapeId, const TBitmap& ABitmap);

    // ---- Deleting shapes -------------------------------------------------------------------------
    bool DeleteShapeById(int32_t AShapeId, bool NeedSaved);
    // DeleteShapeById for each identifier in turn, with one renumbering; the last one's result.
    bool DeleteShapesInTurn(const std::vector<int32_t>& AShapeIds, bool NeedSaved);
    bool DeleteSelectedShapes();
    void DeleteAllShapes();

    // Checks every cross-reference of the shape list (numbers, parents and children, connector
    // ends and link lists); returns an empty string when all agree, else what is wrong.
    QString CheckIntegrity() const;

    // ---- Painting --------------------------------------------------------------------------------
    // The top-level shapes chosen for the current paint.
    TMyShapeNo WillDrawShapesNo;
    // Renders the control area ARect into the off-screen bitmap.
    void DrawAll(const TRect& ARect);
    // Draws every visible shape touching ARect onto MyCanvas, whose pixel (0, 0) is the control
    // point (ARect.Left, ARect.Top). No stored coordinate changes.
    void DrawAllShape(TCanvas& MyCanvas, const TRect& ARect);
    void FillBackground(TBitmap& ABitmap, const TRect& ARect);
    // The background bitmap as if ABitmap's origin were at (-OffSetx, -OffSetY) of the control;
    // TiletoOther tiles over ABitmap instead of the control.
    void DrawBkBitmap(TBitmap& ABitmap, int32_t OffSetx, int32_t OffSetY, bool TiletoOther);
    void DrawGrid(TBitmap& ABitmap, const TRect& ARect);
    // For printing and previews: the background colour (when printed) or white.
    void DrawBackground(TBitmap& ABitmap);
    void DrawBorder(TBitmap& ABitmap);
    void DrawHeadFoot(TBitmap& ABitmap);
    bool IsShapeBigthanRegion(const TRect& ARect, const TMyShape* AShape) const;
    bool IsPtinRegion(const TRect& ARect, const TMyShape* AShape) const;
    // The handles of the selection, on the control's canvas.
    void SelectAllWorkingShapes();
    // The off-screen bitmap DrawAll renders into. A paint hands its finished picture to the
    // control instead of copying it, so after a paint this holds the picture shown before.
    const TBitmap& OffScreenBitmap() const { return MytmpBitmap; }

    // ---- Printing and previews (src/output/) --------------------------------------------------
    // One page on the printer the platform services hand out, at UserScale times the printer's
    // resolution over the screen's: the visible top-level shapes (with their children) of the given
    // layers, or of all layers for an empty list, in drawing order, over the page furniture.
    // Document (0, 0) lands on the paper's corner. EInvalidGraphic for a scale that is not
    // positive and finite, EPrinter when the job cannot begin or end; a failure part way aborts
    // the job and leaves the document as it was.
    void Print(const std::vector<int32_t>& ALayerIds, double UserScale);
    // The selected visible top-level shapes in selection order, without the paper offset.
    void PrintSelectedShapes(double UserScale);
    // The page at the preview scale (the page's millimetres at the screen's resolution) rendered
    // into ABitmap, which takes the page's size. ABitmap is unchanged when the preview fails.
    void PrintPreview(const std::vector<int32_t>& ALayerIds, TBitmap& ABitmap,
                      double ScaleforPreview);
    // As PrintPreview with the bitmap no larger than MaxWidth x MaxHeight (the page is clipped,
    // not scaled down) and every visible shape of the layers drawn in list order.
    void PrintPreviewLowMem(const std::vector<int32_t>& ALayerIds, TBitmap& ABitmap,
                            int32_t MaxWidth, int32_t MaxHeight, double ScaleforPreview);
    void PreviewSelectedShapes(TBitmap& ABitmap, double ScaleforPreview);
    // Page furniture on the printer's canvas while a job runs (the zoom is the print scale).
    void PrintBkBitmap(double AScale);
    void PrintBorder();
    void PrintHeadFoot();
    // The printer prints grey only, or the job is set to grey.
    bool IsBlackWhitePrinter() const;

    // ---- Image export (src/output/) --------------------------------------------------------------
    // The control's whole area (its current size) as a 24-bit BMP file, painted and written in
    // bands of rows. EInvalidGraphic before the file is touched when the picture is too large for
    // the format; an existing file is replaced only by a complete new one.
    void SaveToBmp(const QString& BmpFileName, bool saveBackColor);
    // The page fitted into Bmp, resized to NewWidth x NewHeight. EInvalidGraphic for a size that
    // is not positive, EOutOfResources when the bitmap cannot be allocated (nothing changed).
    void SaveToBmp(TBitmap& Bmp, int32_t NewWidth, int32_t NewHeight, bool saveBackColor);
    // As the BMP file, encoded as JPEG with Quality clamped to 1..100.
    void SaveToJpg(const QString& JpgFileName, int32_t Quality, bool saveBackColor);
    // The shapes of the control's whole area (its current size; no background) recorded as
    // drawing calls in an enhanced metafile, whatever the file's extension. The recording is
    // made in memory first; the file is replaced only by a complete new one.
    void SaveToWmf(const QString& WmfFileName);
    // The selected shapes as an enhanced metafile on the system clipboard (as "image/emf" and
    // "image/x-emf"): the picture is the selection's box at the current zoom, the shapes moved
    // to its corner by moving the canvas. Nothing selected leaves the clipboard as it was, and so
    // does a failure while recording.
    void CopyToClipBoardAsWmf();

    // ---- DXF export (src/output/) ----------------------------------------------------------------
    // Every shape of the list in drawing order, visible or not, as DXF entities in millimetres with
    // y up, written through a temporary file that replaces FileName only when complete. Texts
    // become TEXT entities (SaveToDxf) or the polylines of their glyph outlines (SaveToDxf1).
    // EFCreateError or EWriteError when the file cannot be written; an existing file then stays.
    void SaveToDxf(const QString& FileName);
    void SaveToDxf1(const QString& FileName);
    // The bytes SaveToDxf (false) or SaveToDxf1 (true) writes.
    QByteArray DxfBytes(bool TextAsOutlines);
    // The height in document pixels that y is flipped against: the control's height at zoom 1.
    double DxfPageHeight() const;

    // ---- Vector export (src/output/) -------------------------------------------------------------
    // The drawing as a PDF or SVG page of PageWidth x PageHeight mm, drawn at zoom 1 in document
    // pixels (1/96 inch) whatever the view's zoom: the background colour when asked, the
    // background picture and every visible shape with its link points, no grid and no handles.
    // True once the file is written. EInvalidGraphic for a page without a usable size before the
    // file is touched; EFCreateError or EWriteError when the file cannot be written (an existing
    // file then stays). The zoom and every stored point are as they were on every way out.
    bool SaveToPdf(const QString& FileName, bool saveBackColor);
    bool SaveToSvg(const QString& FileName, bool saveBackColor);
    // The shapes CopyToClipBoardAsWmf takes, in its order, on a page of their box at zoom 1. False,
    // and no file written, when nothing is selected.
    bool SaveSelectedToPdf(const QString& FileName);
    bool SaveSelectedToSvg(const QString& FileName);
    // A vector file format: a paint device for a page in document pixels that writes into a file
    // or buffer, and the end of that file once the painting has ended (src/output/VectorTarget.h).
    class TVectorTarget;

private:
    bool SaveVectorPage(const QString& FileName, bool saveBackColor, TVectorTarget& ATarget);
    bool SaveVectorSelection(const QString& FileName, TVectorTarget& ATarget);
    // The shapes painted at zoom 1 onto a page of their box, written into AOut.
    void WriteVectorSelection(QIODevice& AOut, const TMyShapeNo& AShapes, TVectorTarget& ATarget);
    // The selection's shapes that can be drawn, in selection order.
    TMyShapeNo CopiedShapes() const;

public:
    // ---- Selection ---------------------------------------------------------------------------
    // Selects the shape's outermost group (the shape itself when it is not grouped), once.
    void AddWorkingShapes(TMyShape* AShape);
    // Takes the shape out of the selection, and out of WorkingShape and ChildWorkingShape.
    void RemoveWorkingShape(TMyShape* AShape);
    void RemoveAllWorkingShapes();
    // The shape's index in the selection, -1 when it is not selected.
    int32_t IsInWorkingShape(const TMyShape* AShape) const;
    void DeSelectedAllShapesByCode();
    // Selects every top-level shape and draws the handles at once.
    void SelectAllShapes();
    // False for an unknown identifier; fires OnShapeSelected and repaints.
    bool SelectShapeByCode(int32_t ShapeId, bool RemovePrevSelectedShape);
    // The one selected shape; nullptr when none or several are selected.
    TMyShape* GetSelectedShape() const;
    TArrMyShape GetSelectedShapes() const { return WorkingShapes; }
    int32_t GetSelectedShapesCount() const { return int32_t(WorkingShapes.size()); }
    int32_t GetWorkingShapesCount() const { return int32_t(WorkingShapes.size()); }
    // Shapes held by the internal clipboard.
    int32_t GetMemShapesCount() const { return int32_t(MemShapes.size()); }
    // True when both shapes have the same group.
    bool areTheyBrother(const TMyShape* AShape, const TMyShape* BShape) const;
    // The internal clipboard: copies outside the shape list.
    std::vector<std::unique_ptr<TMyShape>> MemShapes;

    // ---- Group-wide transforms used by shapes ------------------------------------------------
    // Rotates the shape unless locked, and every child recursively, about ACp.
    void RotateChangeValueforShapes(TMyShape* AShape, const TMyPoint& ACp,
                                    double dAngle) override;
    // Locks or unlocks the shape and all its descendants.
    void LockUnLockforShapes(TMyShape* AShape, bool ALocked) override;
    // Smallest rectangle holding the stored points of all the shapes (document pixels; all zero
    // for none), and the same multiplied by the zoom.
    TMyRect GetShapesLTRB(const TArrMyShape& AShapes) const;
    TMyRect GetShapesLTRBinZoom(const TArrMyShape& AShapes) const;
    TMyRect GetShapesLTRBinZoom(const TMyShape* AShape) const;
    // The box at the current zoom that painting the shape with its descendants covers: the box of
    // its points, widened where it or a descendant paints beyond its own points (an arc's curve,
    // fill and stroke). The paint's choice of shapes and the mouse's index go by it.
    TMyRect GetShapeExtentInZoom(const TMyShape* AShape) const;

    // ---- Arcs --------------------------------------------------------------------------------
    // Radius and angles (degrees) of a circular arc from Apoint to CPoint about CenterPoint in
    // the y-up frame of the DXF export: the points are flipped by the control's height, the
    // centre is taken as given. BPoint is not used.
    void GetRA1A2By3Points(const TMyPoint& Apoint, const TMyPoint& BPoint, const TMyPoint& CPoint,
                           const TMyPoint& CenterPoint, double& R, double& A1, double& A2) const;

    // ---- Arrangement -------------------------------------------------------------------------
    // Mirrors a shape of the document and its descendants, children first, each about its own
    // geometry (a grouped shape about its outermost group's centre), as one "ACT_CHANGE" undo
    // step; locked shapes stay as they are. Nothing for a shape not in the document or a
    // connector. No repaint: callers repaint.
    void FlipHoriz(TMyShape* AShape) override;
    void FlipVert(TMyShape* AShape) override;
    // Moves the shape's descendants, then the shape unless it is locked, by (dx, dy) control
    // pixels.
    void DragChangeValueDxDyforShapes(TMyShape* AShape, double dx, double dy);

    // Makes a group of visible top-level shapes of one layer, placed last and selected alone;
    // returns its identifier or -1 (nothing done).
    int32_t GroupShapes(const TArrMyShape& AShapes, bool NeedSaved);
    // Groups the selection as one undo step.
    int32_t GroupWorkingShape();
    // Dissolves a top-level, unlocked group; its members stay where they are.
    void UnGroupShape(TMyShape* AShape, bool NeedSaved);

    // Drawing order of top-level shapes (children stay with their places in the list).
    void BringToFront(TMyShape* AShape, bool NeedSave);
    void BringToFrontByStep(TMyShape* AShape, bool NeedSave);
    void SendToBack(TMyShape* AShape, bool NeedSave);
    void SendToBackByStep(TMyShape* AShape, bool NeedSave);
    // Exchanges two shapes' places and every reference to their numbers.
    void SwapShape(TMyShape* SrcShape, TMyShape* DestShape);

    // Align the selected shapes with each other (one undo step; nothing for fewer than two).
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void AlignHorizontalCenter();
    void AlignVerticalCenter();
    // Even out the horizontal (vertical) gaps between the given shapes (three or more).
    void AverageWidth(const TArrMyShape& shapeArray);
    void AverageHeight(const TArrMyShape& shapeArray);

    // ---- Connectors -----------------------------------------------------------------------------
    // Lets the connectors attached to the shape and its children follow it.
    void ChangeLinkShapes(TMyShape* AShape);
    // The same without asking for a repaint: the connectors moved are told of (ShapeMoved).
    void FollowConnectors(TMyShape* AShape);
    // The shapes the router steps around (combined shapes), with their boxes at the current zoom.
    std::vector<TRouteObstacle> RouteObstacles() const;
    // A routed connector from link point SrcLinkPtId of SrcShape to DestLinkPtId of DestShape,
    // added as one "ACT_ADD" step and selected; its ShapeId, or -1 (nothing created).
    int32_t CreateLink(const QString& ALinkShapeName, TMyShape* SrcShape, int32_t SrcLinkPtId,
                       TMyShape* DestShape, int32_t DestLinkPtId);
    // ShapeId of the first connector of AShape's list that BShape lists too; -1 when none.
    int32_t IsLinked(const TMyShape* AShape, const TMyShape* BShape) const;
    // The link point under Apoint (control pixels), highlighted; false (both -1) when none.
    bool InWhichShapeWhichHotLinkId(int32_t& AShapeNo, int32_t& AHotLinkId, const TMyPoint& Apoint);
    // Attaches the connector's end to the link point under Apoint (control pixels), or detaches it.
    void GetMainShape(TMyLinkLine* ALinkLine, TLinkLineEndPoint AEnd,
                      const TMyPoint& Apoint) override;
    // Forgets the link highlight without drawing.
    void ClearAllLinkHot();
    // The end point of a plain line or polyline under Apoint (control pixels), highlighted.
    bool InWhichShapeWhichPointNo(int32_t& AShapeId, int32_t& AShapePointNo, const TMyPoint& Apoint);
    // Records in the line the line end under Apoint as its start (startFlag) or end merge partner.
    void GetMergeShape(TMyLine* ALine, bool startFlag, const TMyPoint& Apoint) override;
    // The segment of a connector (other than ExcludedShape) under Apoint (document pixels), which
    // is snapped onto it; -1 and ALinkLine nullptr when none.
    int32_t IsBreakLineByAPoint(TMyPoint& Apoint, TMyLinkLine*& ALinkLine,
                                const TMyShape* ExcludedShape) override;
    // Splits connector S at segment k where the new connector W ends (screen point p): S keeps its
    // start, a new connector takes its end, and all three meet at a new split point. Recorded as
    // the steps of the change and the three additions; false for a negative segment.
    bool BreakLine(TMyLinkLine* W, const TMyPoint& p, TMyLinkLine* S, int32_t k) override;
    // Splits connector S at segment k at document point p, where the split point L was placed.
    bool BreakLineByAPoint(const TMyPoint& p, TMyLinkLine* S, int32_t k,
                           TMyLineLinkLine* L) override;
    // Closes the polygon being drawn: a press at the mouse and a release on its first point.
    void ClosePolygon();
    // Replaces a just-drawn plain line and the two lines whose ends it joins (its merge fields)
    // by one polyline; the polyline's ShapeId, or -1 (nothing deleted).
    int32_t CreateAndDelete(TMyShape* AShape);
    bool IsOnlySelectedShape(const TMyShape* AShape) const override
    {
        return WorkingShapes.size() == 1 && WorkingShapes.front() == AShape;
    }
    TMyShape* ShapeWithId(int32_t AShapeId) const override { return GetShapeByID(AShapeId); }
    void RouteLinkLine(TCanvas* ACanvas, TMyLinkLine& ALine, const TMyShape* StartShape,
                       const TMyPoint& StartPoint, const TMyShape* EndShape,
                       const TMyPoint& EndPoint, Tdirections GuideDirection) override
    {
        GetPath(ACanvas, ALine, StartShape, StartPoint, EndShape, EndPoint, GuideDirection);
    }
    const TLinkCrossings* LinkCrossingsOn(const TCanvas& ACanvas) const override;
    // While alive, connectors painted on the canvas hop over the connectors among the shapes
    // given (and their children): the scene painting opens one around its shapes.
    class TLinkPaintingScope {
    public:
        TLinkPaintingScope(TVeVAV& ADoc, const TCanvas& ACanvas, const TMyShapeNo& AShapes);
        ~TLinkPaintingScope();
        TLinkPaintingScope(const TLinkPaintingScope&) = delete;
        TLinkPaintingScope& operator=(const TLinkPaintingScope&) = delete;

    private:
        TVeVAV& FDoc;
    };

    // ---- Mouse -------------------------------------------------------------------------------
    // Events of drawing and editing with the mouse (control pixels, or host points where named).
    std::function<void()> OnActionToolToSelecting;
    std::function<void(TMyShape* SelectedChildShape, bool& AcceptSelect)> OnChildShapeSelected;
    // FromPoint and ToPoint are host points (converted by the axis mode); a handler may change
    // ToPoint where the gesture says it honours that.
    using TShapeMouseDraggingSizingRotating =
        std::function<void(TMyShape* AShape, const TPoint& FromPoint, TPoint& ToPoint)>;
    TShapeMouseDraggingSizingRotating OnShapeMouseDragging;
    TShapeMouseDraggingSizingRotating OnShapeMouseDragged;
    TShapeMouseDraggingSizingRotating OnShapeMouseResizing;
    TShapeMouseDraggingSizingRotating OnShapeMouseResized;
    TShapeMouseDraggingSizingRotating OnShapeMouseResizeFinished;
    TShapeMouseDraggingSizingRotating OnShapeMouseRotating;
    TShapeMouseDraggingSizingRotating OnShapeMouseRotated;
    std::function<void(TMyShape* AShape, double dx, double dy)> OnShapeCodeDragging;
    std::function<void(TMyShape* AShape, double AAngle)> OnShapeCodeRotating;
    std::function<void(TMyShape*& AShape, int32_t NewPointIndex)> OnNodeAdded;
    std::function<void(TMyShape*& AShape, int32_t DeletedPointIndex)> OnNodeDeleted;
    std::function<void()> OnWholeDragged;
    std::function<void(TMyShape* AShape)> OnMouseEnterShape;
    std::function<void(TMyShape* AShape)> OnMouseLeaveShape;

    // The control's mouse handlers (control pixels), public so that a host or a test can drive
    // the component without a window system. A double click's second press reaches MouseDown
    // with ssDouble in Shift.
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void DblClick() override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The window lost the focus: the feedback of a gesture is removed and a button gesture ends
    // without changing the document (a shape being drawn stays, for the next press).
    void Deactivate() override;

    bool MouseIsDown() const { return FInteraction.bMouseDown; }
    TPoint MouseOrgPt() const { return FInteraction.msOrgPt; }
    TPoint MouseMovPt() const { return FInteraction.msMovPt; }
    TActionTools LastAction() const { return FInteraction.LastAction; }

    // Snapping: to the grid (Snap) and, failing that, to the edges of other shapes (SnapShape).
    // True when the point was snapped. An axis whose grid spacing is not positive is not snapped
    // to the grid.
    bool SnapXY(int32_t& X, int32_t& Y);
    // Moves the mouse point so that the corner of ARect (moved with the mouse) closest to a snap
    // position lands on it.
    void SnapRect(const TRect& ARect, int32_t& X, int32_t& Y);
    void UpdateLabelXY(int32_t X, int32_t Y);
    void UpdateLabelValue(const QString& astring);
    // Enter and leave notifications and the tooltip for the shape under the mouse (or none).
    void ShowHintEnterLeaveShape(TMyShape* AShape, bool AResult, const TPoint& Apoint);
    // Confines the mouse while a button is held. Qt has no portable cursor clip, so the
    // component clamps the positions it is given to the area instead; ARect.Right and
    // ARect.Bottom carry a width and a height (control pixels).
    void SetCursorClipArea(const TRect& ARect, int32_t DeCreaseX, int32_t DeCreaseY,
                           bool HideCursor);
    void ReleaseCursorClipArea();
    // The area positions are clamped to (control pixels, right and bottom excluded); empty when
    // the mouse is free.
    TRect CursorClipArea() const { return FClipArea; }
    // Hit test of a shape and its direct children; false for a hidden shape.
    bool IsClickedMeforShape(TCanvas& MyCanvas, TMyShape* AShape, const TPoint& MousePoint);
    // The shape's root lies inside the rectangle of the two points (edges included).
    bool IsInRegion(const TPoint& LeftTop, const TPoint& RightBottom, const TMyShape* AShape) const;

    // Shift while drawing: lines horizontal or vertical, box shapes square.
    void DrawMakeSquareorHV(TShiftState Shift, TMyShape* AShape, const TPoint& msOrgPt,
                            TPoint& msMovPt);
    // Shift while resizing: rectangle corners square, two-point lines horizontal or vertical.
    void ResizeMakeSquareorHV(TShiftState Shift, TMyShape* AShape, const TPoint& aMsOrgPt,
                              TPoint& amsMovPt);
    // The rubber-band pen on the control's canvas: dotted, width 1, exclusive-or, clear brush.
    void SetSelectShapeMode();
    // The text-lines dialog for a new text block (nothing for other shapes); true when the user
    // confirmed it, and the block then holds the lines given.
    bool GetKeybdInputForMyTextShape(TMyShape* AShape);
    // A text block's points become its box's corners, top-left first, clockwise.
    void ReOrderPointsforMyTextShape(TMyShape* AShape);

    // The shape a press of the selecting tool at (X, Y) picks when no selected shape is hit: not
    // selected, hit, on a visible layer (the current one without OperateAllLayer), the topmost
    // line link point, else the topmost other top-level shape; nullptr when none. No side effects.
    TMyShape* ShapeToSelectAt(int32_t X, int32_t Y);
    // The shapes a rubber band from A to B adds to the selection, in drawing order: visible
    // top-level shapes (of the current layer without OperateAllLayer) lying inside it.
    TArrMyShape ShapesInRubberBand(const TPoint& A, const TPoint& B);
    // The topmost visible top-level shape under (X, Y), for the enter and leave notifications.
    TMyShape* TopShapeAt(int32_t X, int32_t Y);

    // Group-aware changes used by the gestures (children through ChildShapesNo, recursively).
    // Resizes by moving the grabbed handle from aMsOrgPt to amsMovPt (control pixels).
    void SizeChangeValueforShapes(TMyShape* AShape, const TMyPoint& aMsOrgPt,
                                  const TMyPoint& amsMovPt);
    // Rotation feedback about ACp (control pixels): a group's children, else the shape.
    void RotatingforShapes(TCanvas& MyCanvas, TMyShape* AShape, const TMyPoint& ACp,
                           double dAngle);
    // Drag feedback of one shape unless it is locked.
    void DraggingforShapes(TCanvas& MyCanvas, TMyShape* AShape, const TPoint& aMsOrgPt,
                           const TPoint& amsMovPt);
    // For hosts: move by (dx, dy) control pixels (event, connectors follow, repaint; no undo step).
    void Move(TMyShape* AShape, double dx, double dy);
    // Turns the shape by AAngle radians about its (root's) centre; event, repaint, no undo step.
    void Rotate(TMyShape* AShape, float AAngle);
    // Turns the shape about CenterPoint by the angle from FromPoint to ToPoint (document pixels);
    // returns that angle (0 for no shape). No repaint, event or undo step.
    float Tilt(TMyShape* operateShape, const TMyPoint& CenterPoint, const TMyPoint& FromPoint,
               const TMyPoint& ToPoint, bool Constrain);
    // Resizes as if handle ASelectedHotId were dragged to AMovPt (control pixels); repaints.
    void SizeShape(TMyShape* AShape, int32_t ASelectedHotId, const TMyPoint& AMovPt);

    // ---- Layers ----------------------------------------------------------------------------------
    std::vector<LayerRec>& MyLayers = FLayers.Layers;
    int32_t& NextLayerId = FLayers.NextLayerId;
    // Adds a layer and makes it current; returns its identifier, or -1 when the name exists or
    // 255 layers exist (files store the count in one byte).
    int32_t NewLayer(const QString& ALayerName, bool aVisible);
    // Deletes the layer with its shapes (one undo step each); false for a missing layer.
    bool DeleteLayerByID(int32_t ALayerID);
    bool DeleteLayerByName(const QString& ALayerName);
    bool DeleteAllLayers();
    // Moves layer 2's shapes onto layer 1, makes layer 1 current and deletes layer 2.
    bool MergeLayers(int32_t LayerId1, int32_t LayerId2);
    uint8_t GetLayersCount() const { return uint8_t(MyLayers.size()); }
    int32_t GetLayerIdByName(const QString& ALayerName) const;
    int32_t GetLayerIdByNo(int32_t ALayerNo) const;
    QString GetLayerNameByID(int32_t ALayerID) const;
    int32_t GetLayerNoById(int32_t ALayerID) const;
    // 255 for a missing name.
    uint8_t GetLayerNoByName(const QString& ALayerName) const;
    int32_t GetMaxLayerId() const;
    bool IsVisibleLayerByID(int32_t LayerId) const;
    // Top-level shapes on the layer in drawing order; empty without a current layer.
    TArrMyShape GetShapesByLayerId(int32_t LayerId) const;
    int32_t GetShapesCountInALayer(int32_t ALayerID) const;
    int32_t CurrentLayerId() const { return FLayers.CurrentLayerId; }
    // Accepted only for an existing layer; empties the selection.
    void SetCurrentLayerId(int32_t Value);
    void SetLayerNameByID(const QString& NewLayerName, int32_t ALayerID);
    void SetLayerNameByName(const QString& NewLayerName, const QString& OldLayerName);
    void VisibleLayerByID(int32_t ALayerID);
    void InVisibleLayerByID(int32_t ALayerID);
    void VisibleLayerByName(const QString& ALayerName);
    void InVisibleLayerByName(const QString& ALayerName);
    void VisibleAllLayer();
    void SelectAllShapesByLayerId(int32_t ALayerID);

    // ---- Drawing file ----------------------------------------------------------------------------
    // Writes the whole drawing in the newest layout at the stream's position; false when the
    // stream failed (bytes written before stay). Never raises.
    bool SaveToStream(TStream& Stream);
    // Replaces the drawing with the stream's, read from position 0. The whole stream is read and
    // checked before anything changes: on false the component is exactly as it was. IsLoading is
    // true while it runs. Never raises.
    bool LoadFromStream(TStream& Stream);

    // ---- Files -----------------------------------------------------------------------------------
    // Writes the drawing into a new file that replaces FileName only once all of it is written;
    // on false the old file is untouched. Raises EFCreateError when the file cannot be created.
    // SaveToFile clears Global_Changed when the save succeeded.
    bool SaveToFile(const QString& FileName);
    bool SaveToFileold(const QString& FileName);
    // True when the file starts with the drawing maker's text; false for a file that cannot be
    // read or is too short. Never raises.
    bool IsZAVOFile(const QString& FileName);
    // Replaces the drawing with the file's; on false the document is as it was. A loaded drawing
    // counts as unchanged. Never raises.
    bool LoadFromFile(const QString& FileName);

    // ---- Block import ----------------------------------------------------------------------------
    // Adds the shapes of another drawing file to this one as one "ACT_ADD" step (the undo list
    // holds only that step afterwards), taking over the file's settings; the control only grows.
    // Merge puts every shape on the current layer; Import creates a layer "Block" + name for each
    // of the block's layers beyond this drawing's count and keeps the shapes on their layers.
    // Nothing changes when the file is refused. Never raises.
    bool AddBlockfromZAVOFile(const QString& FileName, TBlockLayerMode BlockLayerMode);
    bool LoadFromStreamforBlock(TStream& Stream, TBlockLayerMode BlockLayerMode);

    // ---- Shape libraries (src/persist/) ----------------------------------------------------------
    // Inserts the library entry UDShapeName centred at (CenterX, CenterY) in control pixels: a
    // combined shape whose ports are the entry's link points, followed by the entry's other shapes
    // as its members (groups of the entry are left out), or a copy of the shape when the entry holds
    // one shape and no link point. Fires OnShapeAdded, records one "ACT_ADD" step and selects the
    // new shape; returns its ShapeId, or -1 with nothing added for a missing, damaged or empty entry
    // or when there is no layer. Every new shape belongs to this component: OwnerCAD is ignored.
    int32_t AddUserDefineShapefromLib(class TLibManager* ALibManager, const QString& UDShapeName,
                                      int32_t CenterX, int32_t CenterY,
                                      TVeVAV* OwnerCAD = nullptr);

    // ---- Clipboard -------------------------------------------------------------------------------
    // The largest picture of the selection Copy puts on the system clipboard (pixels). A larger
    // selection is still copied to the internal clipboard; the system clipboard is then emptied.
    static constexpr int64_t kMaxCopyPicturePixels = int64_t(1) << 24;
    // Clones the selection (with every descendant) into MemShapes and puts a picture of it on the
    // system clipboard. Nothing without a selection. The document does not change.
    void Copy();
    // Copy, then DeleteSelectedShapes.
    void Cut();
    // Adds copies of MemShapes 4 document pixels right and down on the current layer, selects
    // the top-level copies and records them as one "ACT_ADD" step.
    void Paste();
    // Takes over a copy of AVeVAV's internal clipboard when it holds shapes, then Paste.
    void PasteFromVeVAV(TVeVAV* AVeVAV);
    // Adds copies of MemShapes in their order, unshifted, on the layers they carry; no
    // OnShapeAdded. One "ACT_ADD" step, then the top-level copies are selected.
    void PasteforBlock();

    // ---- Undo ------------------------------------------------------------------------------------
    // The records of the held steps, oldest first.
    const std::vector<TSavedShape>& UndoRedoShapes = FUndo.Records();
    void PushtoUndoRedoShapeList(const std::vector<TMyShape*>& AShapes, const QString& Action);
    // Reverts the newest step and drops it; returns the number of the step that is now the newest,
    // or -1 when none is left or there was nothing to undo.
    int32_t PopFromUndoRedoShapeList();
    void ClearAllUndoStuff();

    // ---- View mapping ------------------------------------------------------------------------
    // Maps between host and control points by the axis mode (each mode is its own inverse).
    TPoint GetPointByMode(const TPoint& Apoint) const;
    TMyPoint GetMyPointByMode(const TMyPoint& Apoint) const;
    // Keeps a drag along the axis the drag mode allows.
    void GetMousePointbyDragMode(const TPoint& FromPt, TPoint& ToPt) const;
    // The paper format of exactly w x H millimetres in the current orientation, else CustomerPage.
    TPageStyle GetPageStyleByWH(int64_t w, int64_t H) const;

    // ---- Properties --------------------------------------------------------------------------
    TActionTools ActionTool() const override { return FInteraction.ActionTool; }
    void SetActionTool(TActionTools Value) { FInteraction.ActionTool = Value; }
    TArcMode ArcMode() const override { return FArcMode; }
    void SetArcMode(TArcMode Value) { FArcMode = Value; }
    int32_t ArrowAngle() const override { return FArrowAngle; }
    void SetArrowAngle(int32_t Value);
    uint8_t ArrowLength() const override { return FArrowLength; }
    void SetArrowLength(uint8_t Value);
    uint8_t ArrowOffset() const override { return FArrowOffset; }
    void SetArrowOffset(uint8_t Value) { FArrowOffset = Value; }
    TArrowStyle ArrowStyle() const override { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle Value) { FArrowStyle = Value; }
    TBitmap& BkBitmap() { return FBkBitmap; }
    void SetBkBitmap(TBitmap* Value);
    TBkBitmapMode BkBitmapMode() const { return FBkBitmapMode; }
    void SetBkBitmapMode(TBkBitmapMode Value);
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const override { return FBrush; }
    void SetBrush(const TBrush& Value) { FBrush.Assign(Value); }
    TColor ColorOfBackGround() const { return FColorOfBackGround; }
    void SetColorOfBackGround(TColor Value);
    TColor ColorOfHot() const { return FColorOfHot; }
    void SetColorOfHot(TColor Value);
    bool CrossLine() const override { return FCrossLine; }
    void SetCrossLine(bool Value) { FCrossLine = Value; }
    bool DisableTextInput() const { return FDisableTextInput; }
    void SetDisableTextInput(bool Value) { FDisableTextInput = Value; }
    QString DiskFileVersion() const { return FDiskFileVersion; }
    void SetDiskFileVersion(const QString& Value) { FDiskFileVersion = Value; }
    bool DragEnable() const override { return FDragEnable; }
    void SetDragEnable(bool Value) { FDragEnable = Value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode Value) { FDragMode = Value; }
    bool DragTrace() const { return FDragTrace; }
    void SetDragTrace(bool Value) { FDragTrace = Value; }
    TFont& Font() { return FCADFont; }
    const TFont& Font() const override { return FCADFont; }
    void SetFont(const TFont& Value) { FCADFont.Assign(Value); }
    TGridObject& GridOperation() { return FGridOperation; }
    // Copies colour, spacing, pen size, visibility and type (not GridInZoom).
    void SetGridOperation(const TGridObject& Value);
    bool HotShow() const override { return FHotShow; }
    void SetHotShow(bool Value) { FHotShow = Value; }
    uint8_t HotSize() const override { return FHotSize; }
    void SetHotSize(uint8_t Value) { FHotSize = Value; }
    QLabel* LabelValue() const { return FLabelValue; }
    void SetLabelValue(QLabel* Value);
    QLabel* LabelXY() const { return FLabelXY; }
    void SetLabelXY(QLabel* Value);
    bool LinklineAroundShape() const override { return FLinklineAroundShape; }
    void SetLinklineAroundShape(bool Value) { FLinklineAroundShape = Value; }
    TLinkLineDrawStyle LinkLineDrawStyle() const override { return FLinkLineDrawStyle; }
    void SetLinkLineDrawStyle(TLinkLineDrawStyle Value) { FLinkLineDrawStyle = Value; }
    bool LockBound() const { return FLockBound; }
    void SetLockBound(bool Value) { FLockBound = Value; }
    bool MergeLineShape() const override { return FMergeLineShape; }
    void SetMergeLineShape(bool Value) { FMergeLineShape = Value; }
    bool MouseEffect() const { return FMouseEffect; }
    void SetMouseEffect(bool Value) { FMouseEffect = Value; }
    bool OperateAllLayer() const { return FOperateAllLayer; }
    void SetOperateAllLayer(bool Value);
    QString PageHead() const { return FPageHead; }
    void SetPageHead(const QString& Value) { FPageHead = Value; }
    QString PageFoot() const { return FPageFoot; }
    void SetPageFoot(const QString& Value) { FPageFoot = Value; }
    TAlignment PageHeadAlignment() const { return FPageHeadAlignment; }
    void SetPageHeadAlignment(TAlignment Value) { FPageHeadAlignment = Value; }
    TAlignment PageFootAlignment() const { return FPageFootAlignment; }
    void SetPageFootAlignment(TAlignment Value) { FPageFootAlignment = Value; }
    TFont& PageHeadFont() { return FPageHeadFont; }
    void SetPageHeadFont(const TFont& Value) { FPageHeadFont.Assign(Value); }
    TFont& PageFootFont() { return FPageFootFont; }
    void SetPageFootFont(const TFont& Value) { FPageFootFont.Assign(Value); }
    uint8_t PageHeadToTop() const { return FPageHeadToTop; }
    void SetPageHeadToTop(uint8_t Value) { FPageHeadToTop = Value; }
    uint8_t PageFootToBottom() const { return FPageFootToBottom; }
    void SetPageFootToBottom(uint8_t Value) { FPageFootToBottom = Value; }
    TPageStyle PageStyle() const { return FPageStyle; }
    void SetPageStyle(TPageStyle Value);
    // Page size in millimetres.
    uint32_t PageWidth() const { return FPageWidth; }
    void SetPageWidth(uint32_t Value);
    uint32_t PageHeight() const { return FPageHeight; }
    void SetPageHeight(uint32_t Value);
    TPageOrientation PageOrientation() const { return FPageOrientation; }
    void SetPageOrientation(TPageOrientation Value);
    TPen& Pen() { return FPen; }
    const TPen& Pen() const override { return FPen; }
    void SetPen(const TPen& Value) { FPen.Assign(Value); }
    TPenStyleJoinType PenStyleJoinType() const override { return FPenStyleJoinType; }
    void SetPenStyleJoinType(TPenStyleJoinType Value) { FPenStyleJoinType = Value; }
    TPenStyleEndCapType PenStyleEndCapType() const override { return FPenStyleEndCapType; }
    void SetPenStyleEndCapType(TPenStyleEndCapType Value) { FPenStyleEndCapType = Value; }
    double PreZoom() const { return FPreZoom; }
    void SetPreZoom(double Value);
    bool PrintABorder() const { return FPrintABorder; }
    void SetPrintABorder(bool Value) { FPrintABorder = Value; }
    uint8_t PrintABordertoBottom() const { return FPrintABordertoBottom; }
    void SetPrintABordertoBottom(uint8_t Value) { FPrintABordertoBottom = Value; }
    uint8_t PrintABordertoLeft() const { return FPrintABordertoLeft; }
    void SetPrintABordertoLeft(uint8_t Value) { FPrintABordertoLeft = Value; }
    uint8_t PrintABordertoRight() const { return FPrintABordertoRight; }
    void SetPrintABordertoRight(uint8_t Value) { FPrintABordertoRight = Value; }
    uint8_t PrintABordertoTop() const { return FPrintABordertoTop; }
    void SetPrintABordertoTop(uint8_t Value) { FPrintABordertoTop = Value; }
    bool PrintBackground() const { return FPrintBackground; }
    void SetPrintBackground(bool Value) { FPrintBackground = Value; }
    double Ratio() const override { return FRatio; }
    void SetRatio(double Value);
    bool ResizeEnable() const override { return FResizeEnable; }
    void SetResizeEnable(bool Value) { FResizeEnable = Value; }
    bool ReturnToSelecting() const { return FReturnToSelecting; }
    void SetReturnToSelecting(bool Value) { FReturnToSelecting = Value; }
    bool RotateEnable() const override { return FRotateEnable; }
    void SetRotateEnable(bool Value) { FRotateEnable = Value; }
    int32_t RotateConstraintDegree() const override { return FRotateConstraintDegree; }
    void SetRotateConstraintDegree(int32_t Value);
    TDrawTool ShapeTool() const override { return FShapeTool; }
    void SetShapeTool(TDrawTool Value);
    bool ShowHotLink() const override { return FShowHotLink; }
    void SetShowHotLink(bool Value) { FShowHotLink = Value; }
    bool Snap() const { return FSnap; }
    void SetSnap(bool Value) { FSnap = Value; }
    uint8_t SnapPixels() const { return FSnapPixels; }
    void SetSnapPixels(uint8_t Value);
    bool SnapShape() const { return FSnapShape; }
    void SetSnapShape(bool Value) { FSnapShape = Value; }
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    TUnits TheUNIT() const override { return FTheUNIT; }
    void SetTheUNIT(TUnits Value);
    uint8_t UndoRedoSize() const { return FUndoRedoSize; }
    void SetUndoRedoSize(uint8_t Value);
    TUserData& UserData() { return FUserData; }
    // Copies the records of the given store.
    void SetUserData(const TUserData& Value) { FUserData.Assign(Value); }
    QString Version() const { return FVersion; }
    TXYMode XYMode() const override { return FXYMode; }
    void SetXYMode(TXYMode Value);
    double Zoom() const override { return FZoom; }
    // Resizes the control to the page at the new zoom. Ignores zero, negative and non-finite
    // values (every mouse conversion divides by the zoom).
    void SetZoom(double Value);

    // ---- The rest of the shape host --------------------------------------------------------------
    int32_t ClientWidth() const override { return TGraphicControl::ClientWidth(); }
    int32_t ClientHeight() const override { return TGraphicControl::ClientHeight(); }
    bool DocumentLoading() const override { return IsLoading; }
    THotLink& HotLink() override { return FInteraction.HotLink; }
    TCanvas* ControlCanvas() override { return FShapeCanvasMuted ? nullptr : &Canvas(); }
    // A repaint asked for without saying what changed: the shape index is rebuilt before its
    // next use (a host that wrote points itself asks for one).
    void Invalidate() override
    {
        FIndexStale = true;
        FChangedShapes.clear();
        FAreasSinceChange = 0;
        TGraphicControl::Invalidate();
    }
    // The shape's points or link points moved: the shape index places its top-level shape again
    // before its next use.
    void ShapeMoved(const TMyShape& AShape) override;
    // The top-level shapes a paint of the control area ARect takes, in drawing order: those on a
    // visible layer whose extent (GetShapeExtentInZoom) meets the area, and those larger than it.
    TMyShapeNo ShapesForArea(const TRect& ARect) const;
    // The top-level shapes with points whose extent at the current zoom (GetShapeExtentInZoom)
    // meets AArea (control pixels, edges included), in drawing order, on any layer. The spatial
    // index narrows the search, so mouse hit tests cost about the number of shapes near the mouse;
    // callers widen the area by their own tolerance and apply their exact test.
    TMyShapeNo ShapesMeeting(const TMyRect& AArea) const;

protected:
    // The scene is rendered into the off-screen bitmap and copied onto the control in one step.
    bool PaintsOffScreen() const override { return true; }
    void Paint() override;
    void Resize() override;

private:
    friend class TOutputScope;
    // ---- output ----
    // The top-level visible shapes a print or preview of the layers takes, in drawing order (each
    // shape once, however often its layer is named).
    TMyShapeNo PrintedShapes(const std::vector<int32_t>& ALayerIds) const;
    // The selected visible top-level shapes in selection order.
    TMyShapeNo SelectedPrintedShapes() const;
    void PrintShapes(const TMyShapeNo& AShapes, double UserScale, bool AtPaperCorner);
    // The page furniture on a canvas of a page PW x PH pixels at the current zoom.
    void PaintPageBkBitmap(TCanvas& ACanvas, int32_t PW, int32_t PH, double AScale);
    void PaintPageBorder(TCanvas& ACanvas, int32_t PW, int32_t PH);
    void PaintPageHeadFoot(TCanvas& ACanvas, int32_t PW, int32_t PH);
    // A preview of the page into ABitmap (capped at MaxWidth x MaxHeight when positive), with
    // DrawShapes drawing the shapes on its canvas.
    void RenderPreview(TBitmap& ABitmap, double ScaleforPreview, int32_t MaxWidth,
                       int32_t MaxHeight, const std::function<void(TCanvas&)>& DrawShapes);
    // The rows [Top, Top + Band.Height()) of the control's picture into Band.
    void PaintExportBand(TBitmap& Band, int32_t Top, bool saveBackColor);

    // Sets the control's size to the page at the current zoom (width, height or both).
    void SizeControlToPage(bool Width, bool Height);
    // Clears every reference the component keeps to shapes outside the list.
    void ForgetTransientShapes(const TMyShape* AShape = nullptr);
    // Takes a shape leaving the list (nullptr: every shape) out of the shape index.
    void ForgetIndexedShape(const TMyShape* AShape) const;
    // Detaches the connectors of a shape about to be deleted (and a connector from its shapes).
    void DetachLinks(TMyShape* AShape);
    // The numbers of the shape and its descendants that a deletion removes (locked ones stay),
    // children before their group; their connectors are detached on the way.
    void CollectForDelete(TMyShape* AShape, std::vector<int32_t>& ShapeNos);
    void SaveWithDescendants(TMyShape* AShape, int32_t StepId, const QString& Action,
                             bool UngroupManner);
    void SaveOne(TMyShape* AShape, int32_t StepId, const QString& Action);
    // After the whole drawing was dragged by (dx, dy) control pixels, which records no step:
    // moves the saved copies of the shapes that moved (or would have, for shapes deleted since)
    // by the same offset, so that undoing an older step puts a shape back in its place among
    // the others.
    void MoveSavedCopiesWithWholeDrag(double dx, double dy);
    // Undo of "ACT_UNGROUP": groups the former members again under the old group's name and user
    // data, and points older records of the old group at the new one.
    void RegroupForUndo(const TArrMyShape& Members, const TSavedShape* OldGroup, int32_t Step);
    // Undo of "ACT_DELETE": recreates the recorded shapes (descendants first) with their old
    // identifiers on the current layer, their relations renumbered among themselves.
    void RestoreDeletedForUndo(const std::vector<const TSavedShape*>& Records);
    // The six alignments: each selected shape moves by the offset `offset` gives for the box of
    // the selection and the shape's own box and centre.
    void AlignSelection(const std::function<TMyPoint(const TMyRect& All, const TMyRect& Own,
                                                     const TMyPoint& Centre)>& offset);
    // Moves one top-level shape past every other top-level one towards the front or the back
    // (all the way, or one step), then the repaint and the undo step.
    void MoveInDrawingOrder(TMyShape* AShape, bool Forward, bool AllTheWay, bool NeedSave,
                            const QString& Action);
    void EvenOutGaps(const TArrMyShape& shapeArray, bool Horizontal);
    // After a shape entered by code: the event, the "ACT_ADD" step, the selection, the repaint.
    int32_t AnnounceAddedShape(TMyShape* AShape, bool Repaint);
    int32_t AddShapeByCodeImpl(TVeVAV* AOwner, TDrawTool ShapeStyle, const QString& TheName,
                               const TArrMyPoint& ThePoints, double TheAngle,
                               const QString& OnlyForText, bool Repaint);

    // ---- connectors ----
    // Replaces the connector's points by a route from StartPoint to EndPoint (screen pixels): the
    // orthogonal router's, or the straight line in the free style. With a canvas the previous
    // route is erased and the new one drawn there in the preview pen.
    void GetPath(TCanvas* MyCanvas, TMyLinkLine& ALinkLine, const TMyShape* StartShape,
                 const TMyPoint& StartPoint, const TMyShape* EndShape, const TMyPoint& EndPoint,
                 Tdirections GuideDirection);
    // Re-routes one connector attached to AShape: wholly in automatic mode, else only the part
    // next to AShape.
    void FollowLinkedShape(TMyShape* AShape, TMyLinkLine* ALine);
    // The crossings of each scene painting under way, by canvas (paintings may nest: a preview
    // painted while the screen is painted).
    struct TLinkPainting {
        const TCanvas* Canvas;
        std::unique_ptr<TLinkCrossings> Crossings;
    };
    std::vector<TLinkPainting> FLinkPaintings;

    // ---- mouse ----
    // Draws the feedback of the current gesture once in exclusive-or mode; a second call with the
    // same state removes it.
    void DrawFeedback();
    void ShowFeedback();
    void HideFeedback();
    // After a paint replaced the surface: the feedback of a gesture under way is drawn again, so
    // the next move removes exactly what is there.
    void RestoreFeedbackAfterPaint();
    // Ends the gesture under way without changing the document and removes its feedback.
    void AbandonGesture(bool KeepDrawing);
    // Clamps a position to the emulated cursor clip while a button is held.
    void ClampToClipArea(int32_t& X, int32_t& Y) const;
    // Confines the mouse to the control (with LockBound and a drag, so that the selection stays
    // inside it).
    void ConfineCursor();
    void DrawingPress(TShiftState Shift, int32_t X, int32_t Y);
    // Returns the mouse point as the drawing takes it (snapped unless a connector is drawn).
    TPoint DrawingHover(TShiftState Shift, int32_t X, int32_t Y);
    void DrawingDrag(TShiftState Shift, int32_t X, int32_t Y);
    void DrawingRelease(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    void SelectingPress(TShiftState Shift, int32_t X, int32_t Y);
    void SelectingHover(TShiftState Shift, int32_t X, int32_t Y);
    void EditingDrag(TShiftState Shift, int32_t X, int32_t Y);
    // Returns false when the release ended the gesture early (a click on a child or through).
    bool EditingRelease(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    // Each editing gesture's press, move and release, called by the three above as the gesture
    // under way says.
    void PickPress(TShiftState Shift, int32_t X, int32_t Y);
    void RubberBandMove(int32_t X, int32_t Y);
    void RubberBandRelease(bool Moved);
    void DragPress(TShiftState Shift, TMyShape* Hit, TPoint P);
    void DragMove(int32_t X, int32_t Y);
    void DragRelease();
    void ResizePress();
    void ResizeMove(TShiftState Shift, int32_t X, int32_t Y);
    void ResizeRelease(TShiftState Shift);
    void RotatePress(const TMyShape& AShape);
    void RotateMove(int32_t X, int32_t Y);
    void RotateRelease();
    void TextPointPress(const TMyShape& AShape);
    void TextPointMove(int32_t X, int32_t Y);
    void TextPointRelease();
    void NodeRemovingRelease();
    void NodeAddingRelease();
    void WholeDragMove(int32_t X, int32_t Y);
    void WholeDragRelease();
    // The shapes dragging the whole drawing moves (their descendants move with them).
    TArrMyShape DragWholeShapes() const;
    // Whether dragging the whole drawing moves this top-level shape: any with OperateAllLayer,
    // else those on the current layer.
    bool MovesWithWholeDrag(const TMyShape& AShape) const;
    // The selection's box at the current zoom, rounded.
    TRect SelectionBoxInZoom() const;
    // The centre (document pixels) a rotation of the working shape turns about.
    TMyPoint RotationCentre() const;
    // The angle (radians, constrained as the gesture is) the mouse turns the working shape by
    // from the press to its last point, and the centre it turns about: the one computation the
    // rotation's outline and its release share.
    double MouseRotation(TMyPoint& Centre) const;
    // How far beyond its zoomed box a shape's hit test reaches (control pixels).
    float HitSlack() const;
    // The top-level shapes a click at (X, Y) may hit, in drawing order: those whose extent the
    // index finds near it (an arc's extent holds its curve).
    TMyShapeNo ShapesNearMouse(int32_t X, int32_t Y) const;
    // The shapes, group members included, whose points or link points may lie within D control
    // pixels of P (the index keeps every top-level shape by the box of both, its members' too), in
    // drawing order. The caller applies its exact test.
    TMyShapeNo ShapesWithPointsNear(const TMyPoint& P, int32_t D) const;
    // While connectors follow a shape, the obstacles of their routes, collected once.
    const std::vector<TRouteObstacle>* FFollowObstacles = nullptr;
    // Control point <-> host point, as the events see them.
    TPoint HostPoint(const TPoint& P) const { return GetPointByMode(P); }
    // The canvas shapes may draw on by themselves; muted while the component draws their
    // feedback itself.
    bool FShapeCanvasMuted = false;
    bool FInRelease = false;
    TRect FClipArea;
    // The unsnapped mouse position of the last drag step.
    TPoint FDragMousePt;

    bool FProcessing = false;
    // Asks for a repaint after a change whose shapes were all told of (ShapeMoved, or the shape
    // list's own operations): the shape index keeps the others where they are.
    void InvalidateMoved() { TGraphicControl::Invalidate(); }
    // The spatial index, brought up to date first: rebuilt after a change nobody described,
    // else with the shapes that moved, joined or left placed again.
    const TShapeIndex& CurrentIndex() const;
    // The spatial index of the top-level shapes, and what it was built from.
    mutable TShapeIndex FIndex;
    mutable bool FIndexStale = true;
    // Top-level shapes to place again in the index (only while it is not stale).
    mutable std::unordered_set<const TMyShape*> FChangedShapes;
    // An arc's extent depends on the zoom its curve is traced at.
    mutable double FIndexZoom = 0;
    bool IndexCurrent() const;
    // Widens BoxInZoom by what the shape or a descendant paints beyond its points; false when
    // nothing does.
    bool WidenByOverhang(const TMyShape* AShape, TMyRect& BoxInZoom) const;
    // Areas chosen since the document last changed (the first one is chosen without the index).
    mutable int32_t FAreasSinceChange = 0;

    TArcMode FArcMode = TArcMode::amCircle;
    int32_t FArrowAngle = 10;
    uint8_t FArrowLength = 30;
    uint8_t FArrowOffset = 0;
    TArrowStyle FArrowStyle = TArrowStyle::ANone;
    TBitmap FBkBitmap;
    TBkBitmapMode FBkBitmapMode = TBkBitmapMode::Center;
    TBrush FBrush;
    TColor FColorOfBackGround = clWhite;
    TColor FColorOfHot = clGray;
    bool FCrossLine = true;
    bool FDisableTextInput = false;
    QString FDiskFileVersion = QStringLiteral("XP.j");
    bool FDragEnable = true;
    TDragMode FDragMode = TDragMode::dgBoth;
    bool FDragTrace = true;
    TFont FCADFont;
    TGridObject FGridOperation;
    bool FHotShow = true;
    uint8_t FHotSize = 4;
    QLabel* FLabelValue = nullptr;
    QLabel* FLabelXY = nullptr;
    bool FLinklineAroundShape = true;
    TLinkLineDrawStyle FLinkLineDrawStyle = TLinkLineDrawStyle::lldsHV;
    bool FLockBound = false;
    bool FMergeLineShape = false;
    bool FMouseEffect = true;
    bool FOperateAllLayer = true;
    QString FPageHead;
    QString FPageFoot;
    TAlignment FPageHeadAlignment = TAlignment::taCenter;
    TAlignment FPageFootAlignment = TAlignment::taRightJustify;
    TFont FPageHeadFont;
    TFont FPageFootFont;
    uint8_t FPageHeadToTop = 15;
    uint8_t FPageFootToBottom = 15;
    TPageStyle FPageStyle = TPageStyle::A4;
    uint32_t FPageWidth = 210;
    uint32_t FPageHeight = 297;
    TPageOrientation FPageOrientation = TPageOrientation::poPortrait;
    TPen FPen;
    TPenStyleJoinType FPenStyleJoinType = TPenStyleJoinType::psjtROUND;
    TPenStyleEndCapType FPenStyleEndCapType = TPenStyleEndCapType::psectROUND;
    double FPreZoom = 1.0;
    bool FPrintABorder = true;
    uint8_t FPrintABordertoBottom = 20;
    uint8_t FPrintABordertoLeft = 20;
    uint8_t FPrintABordertoRight = 20;
    uint8_t FPrintABordertoTop = 20;
    bool FPrintBackground = false;
    double FRatio = 1.0;
    bool FResizeEnable = true;
    bool FReturnToSelecting = true;
    bool FRotateEnable = true;
    int32_t FRotateConstraintDegree = 0;
    TDrawTool FShapeTool = TDrawTool::SpSelecting;
    bool FShowHotLink = true;
    bool FSnap = true;
    uint8_t FSnapPixels = 4;
    bool FSnapShape = false;
    int32_t FTag = 0;
    TUnits FTheUNIT = TUnits::mm;
    uint8_t FUndoRedoSize = 10;
    TUserData FUserData;
    QString FVersion = QStringLiteral("2013");
    TXYMode FXYMode = TXYMode::Mode0;
    double FZoom = 1.0;
    TBitmap MytmpBitmap;

    // ---- Redo ------------------------------------------------------------------------------------
public:
    // Re-applies the newest undone step, giving back the document exactly as it was before that
    // undo; returns the number of the step that is now the newest, or -1 when nothing can be
    // redone. Fires OnShapeDeleted for shapes it deletes again; re-added shapes fire nothing.
    int32_t RedoFromUndoRedoShapeList();
    bool CanUndo() const;
    bool CanRedo() const;

private:
    // Before an undo walks the step whose records start at FirstRecord: the state of every shape
    // the walk can touch.
    TRedoStep CaptureForRedo(size_t FirstRecord);
    // After the walk: which shapes the undo made, and which of the captured ones it removed.
    void FinishRedoCapture(TRedoStep& Step, int32_t NextIdBefore);
    // Puts the captured shapes back; false (and nothing changed) when the document no longer is
    // what the undo left.
    bool RestoreForRedo(const TRedoStep& Step);

    // A loaded or imported drawing's own settings taken over: background colour and picture, its
    // mode, unit, ratio and tag. The size, layers and user data are each caller's own rule.
    void TakeOverDrawingSettings(struct TStagedDrawing& Staged);
};

} // namespace vevav
