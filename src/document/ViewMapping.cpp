// Axis modes, zoom and the page: the control's size in pixels follows the page's size in
// millimetres at the current zoom, and a host that resizes the control changes the page.

#include <array>
#include <cmath>

#include "document/VeVAV.h"
#include "geometry/Units.h"
#include "platform/ScopedFlag.h"

namespace vevav {

namespace {

// One paper format with its portrait width and height in millimetres.
struct TPaperSize {
    TPageStyle Style;
    uint32_t Width;
    uint32_t Height;
};

// Portrait sizes in millimetres.
constexpr std::array<TPaperSize, 9> PaperSizes = {{
    {TPageStyle::A0, 841, 1189},
    {TPageStyle::A1, 594, 841},
    {TPageStyle::A2, 420, 594},
    {TPageStyle::A3, 297, 420},
    {TPageStyle::A4, 210, 297},
    {TPageStyle::A5, 148, 210},
    {TPageStyle::B3, 353, 500},
    {TPageStyle::B4, 257, 364},
    {TPageStyle::B5, 182, 257},
}};

} // namespace

// Mode1 mirrors Y, Mode2 mirrors both axes and Mode3 mirrors X against the client size; with h =
// 100, (10, 30) becomes (10, 70) in Mode1. Each mode undoes itself, so applying it twice returns
// the original point.
TPoint TVeVAV::GetPointByMode(const TPoint& Apoint) const
{
    const int32_t w = ClientWidth();
    const int32_t h = ClientHeight();
    switch (FXYMode) {
    case TXYMode::Mode0: return Apoint;
    case TXYMode::Mode1: return {Apoint.X, h - Apoint.Y};
    case TXYMode::Mode2: return {w - Apoint.X, h - Apoint.Y};
    case TXYMode::Mode3: return {w - Apoint.X, Apoint.Y};
    }
    return Apoint;
}

// Same mapping as GetPointByMode for float points; the differences are worked in double and
// narrowed back to float.
TMyPoint TVeVAV::GetMyPointByMode(const TMyPoint& Apoint) const
{
    const double w = ClientWidth();
    const double h = ClientHeight();
    switch (FXYMode) {
    case TXYMode::Mode0: return Apoint;
    case TXYMode::Mode1: return {Apoint.X, float(h - Apoint.Y)};
    case TXYMode::Mode2: return {float(w - Apoint.X), float(h - Apoint.Y)};
    case TXYMode::Mode3: return {float(w - Apoint.X), Apoint.Y};
    }
    return Apoint;
}

// Holds one axis at its starting value: dgHorz keeps FromPt.Y so the drag moves only horizontally,
// and dgVert keeps FromPt.X. Any other mode leaves ToPt as it is.
void TVeVAV::GetMousePointbyDragMode(const TPoint& FromPt, TPoint& ToPt) const
{
    if (FDragMode == TDragMode::dgHorz)
        ToPt.Y = FromPt.Y;
    else if (FDragMode == TDragMode::dgVert)
        ToPt.X = FromPt.X;
}

// Compares against each format rotated to the current orientation, so in landscape 297 x 210 gives
// A4 and in portrait 210 x 297 does. A size that matches no entry, such as 300 x 200, gives
// CustomerPage.
TPageStyle TVeVAV::GetPageStyleByWH(int64_t w, int64_t H) const
{
    const bool landscape = FPageOrientation == TPageOrientation::poLandscape;
    for (const TPaperSize& paper : PaperSizes) {
        const int64_t pw = landscape ? paper.Height : paper.Width;
        const int64_t ph = landscape ? paper.Width : paper.Height;
        if (pw == w && ph == H)
            return paper.Style;
    }
    return TPageStyle::CustomerPage;
}

// An axis passed as false keeps the control's current size on that axis, and the position never
// moves.
void TVeVAV::SizeControlToPage(bool Width, bool Height)
{
    const double ppi = ScreenPpi();
    const int32_t w = Width ? PageMmToPixels(FPageWidth, FZoom, ppi) : this->Width();
    const int32_t h = Height ? PageMmToPixels(FPageHeight, FZoom, ppi) : this->Height();
    SetBounds(Left(), Top(), w, h);
}

void TVeVAV::SetPageStyle(TPageStyle Value)
{
    TScopedFlag processing(FProcessing);
    FPageStyle = Value;
    // CustomerPage has no entry in the table, so it leaves the stored width and height untouched.
    for (const TPaperSize& paper : PaperSizes) {
        if (paper.Style == Value) {
            FPageWidth = paper.Width;
            FPageHeight = paper.Height;
        }
    }
    if (FPageOrientation == TPageOrientation::poLandscape)
        std::swap(FPageWidth, FPageHeight);
    // A custom page leaves the control's size alone.
    if (Value != TPageStyle::CustomerPage)
        SizeControlToPage(true, true);
}

void TVeVAV::SetPageOrientation(TPageOrientation Value)
{
    if (Value == FPageOrientation)
        return;
    FPageOrientation = Value;
    // Reloads the format so that its width and height are exchanged for the new orientation.
    SetPageStyle(FPageStyle);
}

void TVeVAV::SetPageWidth(uint32_t Value)
{
    TScopedFlag processing(FProcessing);
    FPageWidth = Value;
    FPageStyle = GetPageStyleByWH(FPageWidth, FPageHeight);
    // The control only follows the page when the new size is an exact paper format.
    if (FPageStyle != TPageStyle::CustomerPage)
        SizeControlToPage(true, false);
}

void TVeVAV::SetPageHeight(uint32_t Value)
{
    TScopedFlag processing(FProcessing);
    FPageHeight = Value;
    FPageStyle = GetPageStyleByWH(FPageWidth, FPageHeight);
    if (FPageStyle != TPageStyle::CustomerPage)
        SizeControlToPage(false, true);
}

void TVeVAV::SetZoom(double Value)
{
    // Rejects NaN, infinite, zero and negative zooms and repeats; otherwise the old value is kept
    // in FPreZoom.
    if (!std::isfinite(Value) || Value <= 0 || Value == FZoom)
        return;
    TScopedFlag processing(FProcessing);
    FPreZoom = FZoom;
    FZoom = Value;
    SizeControlToPage(true, true);
    Invalidate();
}

void TVeVAV::SetPreZoom(double Value)
{
    if (Value != FPreZoom)
        FPreZoom = Value;
}

void TVeVAV::SetRatio(double Value)
{
    FRatio = Value;
    Invalidate();
}

void TVeVAV::SetXYMode(TXYMode Value)
{
    if (Value != FXYMode)
        FXYMode = Value;
}

void TVeVAV::SetTheUNIT(TUnits Value)
{
    FTheUNIT = Value;
    Invalidate();
}

void TVeVAV::Resize()
{
    // Skips while FProcessing is set, so a resize that arrives during one of the setters above
    // does not write the page size back.
    if (FProcessing)
        return;
    const double ppi = ScreenPpi();
    // Negative millimetre values are clamped to 0 before the unsigned conversion. Height is set
    // before width, and each setter reclassifies the page.
    SetPageHeight(uint32_t(std::max(0, PixelsToPageMm(Height(), FZoom, ppi))));
    SetPageWidth(uint32_t(std::max(0, PixelsToPageMm(Width(), FZoom, ppi))));
    // The page now has the control's size in its current orientation: a custom page keeps it as
    // it is (exchanging width and height here would contradict the control on every resize in
    // landscape), a paper format takes its exact size.
    const TPageStyle style = GetPageStyleByWH(FPageWidth, FPageHeight);
    if (style == TPageStyle::CustomerPage)
        FPageStyle = style;
    else
        SetPageStyle(style);
}

} // namespace vevav
