#include "shapes/TextShape.h"

#include "geometry/Geometry.h"
#include "platform/Round.h"
#include "platform/Services.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

// ---- Layout ---------------------------------------------------------------------------------------

TMyPoint TextLineOffset(TAlignment HAlign, TVAlignment VAlign, int32_t BoxWidth, int32_t BoxHeight,
                        const TPoint& LineSize, int32_t LineIndex, int32_t LineCount)
{
    const double tw = LineSize.X;
    const double th = LineSize.Y;
    double x = 0;
    switch (HAlign) {
    case TAlignment::taLeftJustify: x = 0; break;
    case TAlignment::taRightJustify: x = BoxWidth - tw; break;
    case TAlignment::taCenter: x = (BoxWidth - tw) / 2; break;
    }
    double y = 0;
    switch (VAlign) {
    case TVAlignment::vaTop: y = LineIndex * th; break;
    case TVAlignment::vaMiddle: y = (BoxHeight - LineCount * th) / 2 + LineIndex * th; break;
    case TVAlignment::vaBottom: y = BoxHeight - (LineCount - LineIndex) * th; break;
    }
    return {float(x), float(y)};
}

QStringList WrapTextLines(const QStringList& Lines, int32_t Width,
                          const std::function<int32_t(const QString&)>& Measure)
{
    QStringList result;
    for (const QString& line : Lines) {
        if (Measure(line) <= Width) {
            result << line;
            continue;
        }
        // Grow a prefix one character at a time; when it no longer fits, the prefix without its
        // last character becomes a line and the rest starts again. Every pass either grows the
        // prefix or consumes at least one character, so the loop ends.
        QString rest = line;
        qsizetype j = 1;
        while (j <= rest.size()) {
            const QString prefix = rest.left(j);
            if (Measure(prefix) <= Width) {
                ++j;
                continue;
            }
            if (j > 1) {
                result << rest.left(j - 1);
                rest = rest.mid(j - 1);
            } else {
                // Not even one character fits: an empty line, then the character alone, and go on
                // behind it (taking the prefix without the character would never move on).
                result << QString() << prefix;
                rest = rest.mid(1);
            }
            j = 1;
        }
        if (!rest.isEmpty())
            result << rest;
    }
    return result;
}

// ---- TMyText ---------------------------------------------------------------------------------------

void TMyText::AssignOwnFields(const TMyShape& Source)
{
    TMyRectangle::AssignOwnFields(Source);
    if (const TMyText* text = ShapeAs<TMyText>(&Source)) {
        FIsBorder = text->FIsBorder;
        FIsSolid = text->FIsSolid;
        FLines.Assign(text->FLines);
        FHAlignment = text->FHAlignment;
        FVAlignment = text->FVAlignment;
    }
}

QString TMyText::GetInfo()
{
    return FInfo;
}

void TMyText::FlipHoriz()
{
    TMyShape::FlipHoriz();
    if (GetPointsCount() >= 4) {
        const TMyPoint p0 = GetPoint(0);
        const TMyPoint p2 = GetPoint(2);
        SetPoint(0, GetPoint(1));
        SetPoint(1, p0);
        SetPoint(2, GetPoint(3));
        SetPoint(3, p2);
    }
    // The base turned the angle a into -a, which is the turn of the mirrored box with its corners
    // in order again: the text stays readable, upright in the mirrored box.
}

void TMyText::FlipVert()
{
    TMyShape::FlipVert();
    if (GetPointsCount() >= 4) {
        const TMyPoint p0 = GetPoint(0);
        const TMyPoint p1 = GetPoint(1);
        SetPoint(0, GetPoint(3));
        SetPoint(3, p0);
        SetPoint(1, GetPoint(2));
        SetPoint(2, p1);
    }
}

TMyPoint TMyText::TurnCentreInZoom() const
{
    if (HasParentShape() && IsInDocument()) {
        if (TMyShape* root = FOwner->GetRootParentShape(const_cast<TMyText*>(this)))
            return root->GetCenterPointInZoom();
    }
    return GetCenterPointInZoom();
}

QStringList TMyText::LinesToDraw(TCanvas& MyCanvas)
{
    if (!FWordWrap)
        return FLines.List();
    const double zoom = Zoom();
    const int32_t width = Round(GetMyWidth() * zoom);
    return WrapTextLines(FLines.List(), width, [&](const QString& s) {
        return GetTextWidthHeight(MyCanvas, s, FFont, FAngle, zoom).X;
    });
}

void TMyText::OutputText(TCanvas& MyCanvas, bool WithSpacing)
{
    if (GetPointsCount() < 4)
        return;
    const double zoom = Zoom();
    const TMyPoint centre = TurnCentreInZoom();
    const TMyPoint start = RotateAPoint(GetPointInZoom(0), centre, -FAngle);
    const int32_t boxWidth = Round(GetMyWidth() * zoom);
    const int32_t boxHeight = Round(GetMyHeight() * zoom);
    auto place = [&](const TMyPoint& offset) {
        const TMyPoint p{start.X + offset.X, start.Y + offset.Y};
        return RotateAPoint(p, centre, FAngle);
    };

    if (!FLines.IsEmpty()) {
        const QStringList lines = LinesToDraw(MyCanvas);
        const int32_t count = int32_t(lines.size());
        for (int32_t i = 0; i < count; ++i) {
            const QString& line = lines[i];
            const TPoint size = GetTextWidthHeight(MyCanvas, line, FFont, FAngle, zoom);
            const TMyPoint p =
                place(TextLineOffset(FHAlignment, FVAlignment, boxWidth, boxHeight, size, i, count));
            MyLogTextOut(MyCanvas, Round(p.X), Round(p.Y), line, FFont, FAngle, zoom);
        }
        return;
    }
    if (FInfo.isEmpty())
        return;
    // The single info text, centred whatever the alignment. The character spacing widens it, so it
    // is set before measuring. A flipped block keeps point 0 at the top-left of its box, so the
    // text is drawn unmirrored, readable inside the box, like an unflipped one.
    const int32_t oldExtra = MyCanvas.TextCharacterExtra();
    if (WithSpacing)
        MyCanvas.SetTextCharacterExtra(FCharacterSpace);
    const TPoint size = GetTextWidthHeight(MyCanvas, FInfo, FFont, FAngle, zoom);
    const TMyPoint offset{float((boxWidth - size.X) / 2.0), float((boxHeight - size.Y) / 2.0)};
    const TMyPoint p = place(offset);
    MyLogTextOut(MyCanvas, Round(p.X), Round(p.Y), FInfo, FFont, FAngle, zoom);
    MyCanvas.SetTextCharacterExtra(oldExtra);
}

void TMyText::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    if (FIsBorder) {
        TMyRectangle::Draw(MyCanvas);
        SetDrawShapeMode(*this, MyCanvas);
    }
    if (FIsSolid) {
        OutputText(MyCanvas, true);
        return;
    }
    // Hollow text: the glyphs go into a path, whose outline the canvas pen strokes.
    MyCanvas.BeginPath();
    OutputText(MyCanvas, true);
    MyCanvas.EndPath();
    MyCanvas.StrokePath();
}

void TMyText::GetPathPoints(TCanvas& MyCanvas, TArrPoint& q, std::vector<uint8_t>& t)
{
    SetDrawShapeMode(*this, MyCanvas);
    MyCanvas.BeginPath();
    OutputText(MyCanvas, false);
    MyCanvas.EndPath();
    MyCanvas.FlattenPath();
    TArrPoint points;
    std::vector<uint8_t> types;
    const int32_t count = MyCanvas.GetPath(points, types);
    // The path is used up: a later stroke or fill must not find it.
    MyCanvas.AbortPath();
    if (count <= 0)
        return;
    q = std::move(points);
    t = std::move(types);
    q.resize(size_t(count));
    t.resize(size_t(count));
}

void TMyText::reCaclpoints(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    const double a = FAngle;
    if (a != 0)
        RotateChangeValueByAngle(GetCenterPoint(), -a);
    const TPoint size = GetTextWidthHeight(MyCanvas, FInfo, FFont, a, 1);
    const TMyPoint p0 = GetPoint(0);
    SetPoint(1, {p0.X + float(size.X), p0.Y});
    SetPoint(2, {GetPoint(1).X, p0.Y + float(size.Y)});
    SetPoint(3, {p0.X, GetPoint(2).Y});
    if (a != 0)
        RotateChangeValueByAngle(GetCenterPoint(), a);
    CenterPoint = ComputeCenterPoint(4);
}

void TMyText::reCaclpoints3(TCanvas& MyCanvas, double MyAngle)
{
    if (GetPointsCount() < 4)
        return;
    if (MyAngle != 0)
        RotateChangeValueByAngle(CenterPoint, -MyAngle);
    const TPoint size = GetTextWidthHeight(MyCanvas, FInfo, FFont, MyAngle, 1);
    const TMyPoint p3 = GetPoint(3);
    SetPoint(0, {p3.X, p3.Y - float(size.Y)});
    SetPoint(1, {GetPoint(0).X + float(size.X), GetPoint(0).Y});
    SetPoint(2, {GetPoint(1).X, GetPoint(1).Y + float(size.Y)});
    if (MyAngle != 0)
        RotateChangeValueByAngle(GetCenterPoint(), MyAngle);
}

bool EditTextLines(TMyText& AText, QWidget* Parent)
{
    QStringList lines = AText.Lines().List();
    if (!Services().EditTextLines(Parent, lines, QString::fromLatin1(StringListEditorCaption)))
        return false;
    TStringList edited;
    for (const QString& line : lines)
        edited.Add(line);
    AText.SetLines(edited);
    return true;
}

} // namespace vevav
