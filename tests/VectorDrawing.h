#pragma once
// A drawing with one shape of every family an export must carry: a text block (plain, turned by
// 30 degrees, outlined), an info text, a gradient-filled ellipse, a turned picture, a hatched
// rectangle and a connector between two boxes; the sample points inside its fills.

#include <QImage>
#include <QStringList>
#include <numbers>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "shapes/ImageShape.h"
#include "shapes/TextShape.h"

namespace vevav::test {

struct TVectorDrawing {
    // Texts in the order they are drawn, a block's lines one after the other.
    QStringList Texts;
    // Points (document pixels) inside one-coloured parts of fills.
    std::vector<TPoint> Inside;
    // Just outside the gradient ellipse, inside its box: the background.
    TPoint BesideEllipse;
    int32_t EllipseId = -1;
    int32_t RedBoxId = -1;
    int32_t HatchedId = -1;
};

inline TVectorDrawing BuildVectorDrawing(TVeVAV& d)
{
    TVectorDrawing v;
    const double turn = std::numbers::pi / 6;
    auto text = [&](float x, float y, const QStringList& lines, double angle, bool solid,
                    const QString& info = {}) {
        const int32_t id = d.AddShapeByCode(&d, TDrawTool::SpText, {},
                                            {{x, y}, {x + 260, y}, {x + 260, y + 70}, {x, y + 70}},
                                            angle, info);
        auto* t = ShapeAs<TMyText>(d.GetShapeByID(id));
        t->Font().SetName(QStringLiteral("DejaVu Sans"));
        t->Font().SetSize(16);
        for (const QString& line : lines)
            t->Lines().Add(line);
        t->SetIsSolid(solid);
        v.Texts << lines;
        if (lines.isEmpty())
            v.Texts << info;
        return t;
    };
    text(40, 30, {QStringLiteral("PlainFirst"), QStringLiteral("PlainSecond")}, 0, true);
    text(360, 60, {QStringLiteral("TurnedText")}, turn, true);
    // Outlines: drawn as paths, so they are not among the texts a reader finds.
    text(40, 130, {QStringLiteral("OutlineText")}, 0, false);
    v.Texts.removeLast();
    text(40, 220, {}, 0, true, QStringLiteral("InfoText"));

    v.EllipseId = d.AddShapeByCode(&d, TDrawTool::SpEllipse, {},
                                   {{60, 340}, {260, 340}, {260, 480}, {60, 480}}, 0, {});
    TMyShape* ellipse = d.GetShapeByID(v.EllipseId);
    ellipse->SetGradientFields(clRed, clBlue, TGradientStyle::gsLinearH);
    // Without a brush of its own over it, so the gradient shows.
    ellipse->Brush().SetStyle(TBrushStyle::bsClear);
    v.BesideEllipse = {66, 346};

    TBitmap picture;
    QImage pixels(80, 60, QImage::Format_RGB32);
    pixels.fill(qRgb(0, 160, 0));
    picture.SetImage(pixels);
    const int32_t image = d.AddImageShapeByCode(QString(), TPoint{360, 340}, picture);
    d.GetShapeByID(image)->SetAngle(float(turn));
    v.Inside.push_back({400, 370}); // the picture's centre stays put when it turns

    v.HatchedId = d.AddShapeByCode(&d, TDrawTool::SpRectangle, {},
                                   {{520, 340}, {680, 340}, {680, 460}, {520, 460}}, 0, {});
    TMyShape* hatched = d.GetShapeByID(v.HatchedId);
    hatched->Brush().SetStyle(TBrushStyle::bsDiagCross);
    hatched->Brush().SetColor(clBlue);

    auto box = [&](float x, float y, TColor colour) {
        const int32_t id = d.AddShapeByCode(&d, TDrawTool::SpRectangle, {},
                                            {{x, y}, {x + 80, y}, {x + 80, y + 60}, {x, y + 60}},
                                            0, {});
        TMyShape* s = d.GetShapeByID(id);
        s->Brush().SetColor(colour);
        s->AddLinkPoint({x + 80, y + 30});
        s->AddLinkPoint({x, y + 30});
        v.Inside.push_back({int32_t(x) + 40, int32_t(y) + 30});
        return s;
    };
    TMyShape* a = box(60, 560, clRed);
    v.RedBoxId = a->GetShapeId();
    TMyShape* b = box(360, 600, clYellow);
    d.CreateLink({}, a, 0, b, 1);
    d.RemoveAllWorkingShapes();
    d.Repaint(); // text blocks settle their points when first painted
    return v;
}

} // namespace vevav::test
