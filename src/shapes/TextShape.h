#pragma once
// A block of text lines in a box. The lines are aligned horizontally and vertically inside the box
// and optionally wrapped to its width; without lines the single info text is centred in the box.
// The whole block turns with the shape: every line is drawn with a font turned by Angle, from a
// point turned about the centre. Point 0 is the top-left corner of the unturned box, and the flips
// keep it there, so the text is never drawn mirrored.

#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "shapes/RectangleFamily.h"

class QWidget;

namespace vevav {

// Where one line of a text block starts, relative to the top-left corner of the unturned box:
// the horizontal offset by the line's width and the alignment, the vertical one by the line's
// height, its index among LineCount lines and the vertical alignment. Box and line sizes in canvas
// pixels; halves are kept (the caller rounds after turning the point).
TMyPoint TextLineOffset(TAlignment HAlign, TVAlignment VAlign, int32_t BoxWidth, int32_t BoxHeight,
                        const TPoint& LineSize, int32_t LineIndex, int32_t LineCount);

// Breaks every line wider than Width (as Measure reports it) into the longest prefixes that fit,
// between any two characters; lines that fit are kept whole. A single character wider than the
// box gives an empty line and then a line with that character alone, after which wrapping goes on
// behind it.
QStringList WrapTextLines(const QStringList& Lines, int32_t Width,
                          const std::function<int32_t(const QString&)>& Measure);

class TMyText : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Text;
    TShapeKind Kind() const override { return StaticKind; }

    // Copying (and undo) takes, from another text block, the border and solid flags, the lines
    // and both alignments; word wrap and character spacing stay as they are.
    void AssignOwnFields(const TMyShape& Source) override;
    // The optional box, then the lines (or the info text), filled or as glyph outlines.
    void Draw(TCanvas& MyCanvas) override;
    // A text block reports no measurement: Info is returned as it is.
    QString GetInfo() override;
    // Mirror the box and reorder the corners so that point 0 stays the top-left of the box.
    void FlipHoriz() override;
    void FlipVert() override;

    // The outline of the text as straight segments in canvas pixels, with the canvas's point types
    // (PT_MOVETO, PT_LINETO, possibly with PT_CLOSEFIGURE). Laid out like Draw, without the box,
    // the character spacing and the flips. Leaves both lists as they are when there is no outline.
    void GetPathPoints(TCanvas& MyCanvas, TArrPoint& q, std::vector<uint8_t>& t);
    // Fits the box to the info text at zoom 1, keeping point 0; recomputes CenterPoint.
    void reCaclpoints(TCanvas& MyCanvas);
    // Fits the box to the info text at zoom 1 measured with the font turned by MyAngle, keeping
    // point 3; CenterPoint is left as it is.
    void reCaclpoints3(TCanvas& MyCanvas, double MyAngle);

    // The lines to draw at the current zoom: Lines, wrapped to the box when WordWrap is on.
    QStringList LinesToDraw(TCanvas& MyCanvas);

    // ---- Properties ----------------------------------------------------------------------------
    // The setters only store, with no repaint and no layout, so the drawing-file reader and undo
    // can write them as data. The file keeps all of them except CharacterSpace.
    int16_t CharacterSpace() const { return FCharacterSpace; }
    void SetCharacterSpace(int16_t Value) { FCharacterSpace = Value; }
    TAlignment HAlignment() const { return FHAlignment; }
    void SetHAlignment(TAlignment Value) { FHAlignment = Value; }
    bool IsBorder() const { return FIsBorder; }
    void SetIsBorder(bool Value) { FIsBorder = Value; }
    bool IsSolid() const { return FIsSolid; }
    void SetIsSolid(bool Value) { FIsSolid = Value; }
    TStringList& Lines() { return FLines; }
    const TStringList& Lines() const { return FLines; }
    void SetLines(const TStringList& Value) { FLines.Assign(Value); }
    TVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVAlignment Value) { FVAlignment = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }

private:
    // Lays out and outputs the lines (or the info text) at the current zoom. WithSpacing applies
    // CharacterSpace to the info text.
    void OutputText(TCanvas& MyCanvas, bool WithSpacing);
    // The turning centre of the text in canvas pixels: the root group's when grouped.
    TMyPoint TurnCentreInZoom() const;

    int16_t FCharacterSpace = 0;
    TAlignment FHAlignment = TAlignment::taCenter;
    bool FIsBorder = false;
    bool FIsSolid = true;
    TStringList FLines;
    TVAlignment FVAlignment = TVAlignment::vaMiddle;
    bool FWordWrap = false;
};

// The caption of the dialog in which a person types the lines of a text block.
inline constexpr const char* StringListEditorCaption = "String List Editor";

// Asks for the lines of a text block through the platform services' text-lines dialog, starting
// from its current lines: OK copies the edited lines into Lines and returns true; Cancel changes
// nothing.
bool EditTextLines(TMyText& AText, QWidget* Parent);

} // namespace vevav
