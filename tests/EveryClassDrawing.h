/*
 * Builds one fixed drawing in which every shape class gets its own value in each common field,
 * then adds settings for particular classes and joins shapes into a connector, a group and a
 * combined shape. AllShapeClasses fixes the order of creation, so shape k is the k-th name, and
 * the later steps reach particular classes by that index. SetCommonFields varies each value by k,
 * and SmallPicture supplies the tiny images for the background, a pattern brush and the picture
 * shape. The build ends by dropping the selection and the undo records, so the drawing starts with
 * neither.
 */
#pragma once
// A drawing with one shape of every class and every stored field away from its default: settings,
// two layers, user data, a background picture, a group, a combined shape, connectors attached at
// both ends, pictures, texts with lines. Round trips and fuzz seeds start from it.

#include <QImage>
#include <QStringList>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

namespace vevav::test {

inline const QStringList& AllShapeClasses()
{
    // Built once on the first call. The positions matter, since BuildEveryClassDrawing picks
    // shapes by index: 0 rectangle, 3 ellipse, 8 polygon, 9 poly-Bezier, 13 connector, 14 combined
    // shape, 15 group, 16 TMyBLine.
    static const QStringList names = {
        "TMyRectangle", "TMyLinkPoint",  "TMyLineLinkLine", "TMyEllipse", "TMyLine",
        "TMyFreeLine",  "TMyRuleLine",   "TMyPolyLine",     "TMyPolygon", "TMyPolyBezier",
        "TMyText",      "TMyImage",      "TMyElliArc",      "TMyLinkLine", "TMyCombine",
        "TMyGroup",     "TMyBLine"};
    return names;
}

inline void SmallPicture(TBitmap& b, int w, int h, int seed)
{
    // Each channel is masked to 0..255; with seed 7 the pixel at (1, 0) is red 47, green 7 and
    // blue 91.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((40 * x + seed) & 255, (70 * y + seed) & 255, (seed * 13) & 255));
    b.SetImage(img);
}

// Fills every common field of s with values that depend on k.
inline void SetCommonFields(TMyShape& s, int k)
{
    // Shifts every x by 37.25 per class, so the shapes lie side by side; for k = 2 the first point
    // is at x 85.0.
    const float d = float(k) * 37.25f;
    s.ThePoints = {{10.5f + d, 20.25f}, {60.75f + d, 22.f}, {58.f + d, 70.5f}, {12.f + d, 68.f}};
    s.LinkPoints = {{10.5f + d, 20.25f}, {35.f + d, 45.f}};
    s.TextOutPoint = {35.5f + d, 44.75f};
    s.SetOrientationFields(0.125f * float(k + 1), k % 2 == 0, k % 3 == 0);
    s.CenterPoint = s.ComputeCenterPoint(4);
    s.SetCaption(QString::fromUtf8("Cap \u00c4 %1").arg(k));
    s.SetInfo(QStringLiteral("info %1").arg(k));
    s.MultiInfo().Add(QStringLiteral("first %1").arg(k));
    s.MultiInfo().Add(QString::fromUtf8("\u00e9t\u00e9"));
    s.SetMultiInfoAlignment(TAlignment::taCenter);
    s.SetTag(1000 + k);
    // Only shape 4 is hidden and only shape 5 is locked, so both flags occur with both values.
    s.SetVisible(k != 4);
    s.SetLockedField(k == 5);
    s.SetLogHeight(20 + k);
    s.SetLogUse(true);
    s.SetLogWidth(30 + k);
    s.SetPenStyleEndCapType(TPenStyleEndCapType::psectFLAT);
    s.SetPenStyleJoinType(TPenStyleJoinType::psjtMITER);
    s.SetHotShow(false);
    s.SetResizeEnable(false);
    s.SetRotateEnable(k % 2 == 1);
    s.Pen().SetColor(RGB(uint8_t(k * 10), 20, 30));
    s.Pen().SetWidth(2 + k % 4);
    s.Pen().SetStyle(TPenStyle::psDash);
    s.Pen().SetMode(TPenMode::pmCopy);
    s.Brush().SetColor(RGB(200, uint8_t(k * 9), 50));
    s.Brush().SetStyle(TBrushStyle::bsCross);
    s.Font().SetName(QStringLiteral("Arial"));
    s.Font().SetCharset(0);
    s.Font().SetColor(RGB(1, 2, uint8_t(k)));
    s.Font().SetSize(12 + k % 3);
    s.Font().SetPitch(TFontPitch::fpFixed);
    s.Font().SetStyle(fsBold | fsItalic);
    // k % 23 keeps the style argument below 23 while giving each of the 17 classes a different
    // one.
    s.SetGradientFields(RGB(255, 0, 0), RGB(0, 0, 255), TGradientStyle(k % 23));
    s.UserData().AddKeyandValue(QStringLiteral("key"), QStringLiteral("value %1").arg(k));
    // An entry with an empty key, so that case is among the stored entries.
    s.UserData().AddKeyandValue(QString(), QStringLiteral("empty key"));
}

// Builds the drawing in d (a fresh component).
inline void BuildEveryClassDrawing(TVeVAV& d)
{
    d.SetColorOfBackGround(RGB(18, 52, 86));
    d.SetTheUNIT(TUnits::inch);
    TBitmap background;
    SmallPicture(background, 5, 3, 7);
    d.SetBkBitmap(&background);
    d.SetBkBitmapMode(TBkBitmapMode::Stretch);
    d.SetRatio(2.5);
    d.SetTag(77);
    d.UserData().AddKeyandValue(QStringLiteral("title"), QStringLiteral("A"));
    d.UserData().AddKeyandValue(QStringLiteral("author"), QString::fromUtf8("J\u00f6rg"));
    // Shapes with odd k below take whatever CurrentLayerId gives after this call, while those with
    // even k take layer 0, so both layers hold shapes.
    d.NewLayer(QStringLiteral("Second"), false);

    std::vector<TMyShape*> shapes;
    for (int k = 0; k < AllShapeClasses().size(); ++k) {
        // The shape is created and added by class name, and its index in shapes equals k.
        TMyShape* s = d.CreateAddShapeByName(AllShapeClasses()[k]);
        s->SetName(QStringLiteral("Shape_%1").arg(k));
        SetCommonFields(*s, k);
        s->LayerId = k % 2 == 0 ? 0 : d.CurrentLayerId();
        shapes.push_back(s);
    }
    // One pattern brush: its colour and style are not read back when a pattern is stored, so
    // they keep the component's defaults here.
    TBitmap pattern;
    SmallPicture(pattern, 8, 8, 3);
    // Shape 9 is the poly-Bezier, which takes the one pattern brush.
    shapes[9]->Brush().SetColor(d.Brush().Color());
    shapes[9]->Brush().SetStyle(d.Brush().Style());
    shapes[9]->Brush().SetBitmap(&pattern);

    for (TMyShape* s : shapes) {
        // Each block below changes only the shapes that ShapeAs accepts as that class.
        if (auto* line = ShapeAs<TMyLine>(s)) {
            line->SetArrowAngle(25);
            line->SetArrowLength(40);
            line->SetArrowOffset(3);
            line->SetArrowStyle(TArrowStyle::ADouble);
        }
        if (auto* rule = ShapeAs<TMyRuleLine>(s)) {
            rule->SetShowUserInfo(true);
            rule->SetTickStyle(TTickStyle::tsNone);
            rule->SetUserInfo(QStringLiteral("measured"));
        }
        if (auto* text = ShapeAs<TMyText>(s)) {
            text->SetIsBorder(true);
            text->SetIsSolid(false);
            text->Lines().Add(QStringLiteral("line one"));
            text->Lines().Add(QString::fromUtf8("\u00fcber"));
            text->SetVAlignment(TVAlignment::vaBottom);
            text->SetHAlignment(TAlignment::taRightJustify);
            text->SetWordWrap(true);
        }
        if (auto* image = ShapeAs<TMyImage>(s)) {
            TBitmap picture;
            SmallPicture(picture, 6, 4, 11);
            // Each picture shape gets its own 6 by 4 image from seed 11, with green as the
            // transparent colour.
            image->SetPictureFields(&picture, RGB(0, 255, 0), TTransparentMode::tmFixed);
            image->SetBrightness(10);
            image->SetContrast(-20);
            image->SetTransparent(true);
            image->SetBorder(true);
            image->SetGrayScale(true);
        }
        if (auto* arc = ShapeAs<TMyElliArc>(s)) {
            arc->SetArcMode(TArcMode::amEllipse);
            arc->SetArcStyle(TArcStyle::asSector);
        }
        if (auto* point = ShapeAs<TMyLinkPoint>(s))
            point->SetSize(12);
    }
    // The connector (13) joins the rectangle (0) and the ellipse (3); a plain line (4) is no
    // connector.
    auto* link = static_cast<TMyLinkLine*>(shapes[13]);
    // The ends are given by shape number and point id, point 1 of the rectangle and point 0 of the
    // ellipse; AddLinklineShape then records the connector on each end shape, so the link is known
    // from both sides.
    link->SetStartSpNo(shapes[0]->ShapeNo);
    link->SetStartSpPtId(1);
    link->SetEndSpNo(shapes[3]->ShapeNo);
    link->SetEndSpPtId(0);
    link->SetLinkLineDrawStyleField(TLinkLineDrawStyle::lldsFree);
    AddLinklineShape(*shapes[0], link->ShapeNo);
    AddLinklineShape(*shapes[3], link->ShapeNo);
    // The group (15) holds the poly-Bezier (9) and the spline (16); the combined shape (14) holds
    // the polygon (8).
    for (int child : {9, 16}) {
        // The links are set by hand on both sides, child to parent and parent to child.
        shapes[size_t(child)]->ParentShapeNo = shapes[15]->ShapeNo;
        shapes[15]->ChildShapesNo.push_back(uint32_t(shapes[size_t(child)]->ShapeNo));
    }
    shapes[8]->ParentShapeNo = shapes[14]->ShapeNo;
    shapes[14]->ChildShapesNo.push_back(uint32_t(shapes[8]->ShapeNo));
    // Drops the selection and the undo records that building left, so the drawing starts with
    // neither.
    d.RemoveAllWorkingShapes();
    d.ClearAllUndoStuff();
}

} // namespace vevav::test
