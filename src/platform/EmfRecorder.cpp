// The metafile recorder: the paint device and its header, and the writer's bookkeeping: the
// header's counts and box, the pen, brush and font objects (created once while they repeat,
// indices reused after deletion), the clip, and the records that close the picture.

#include "platform/EmfRecorder.h"

#include <QGradient>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/EmfWriter.h"
#include "platform/EmfRecords.h"
#include "platform/Round.h"

namespace vevav {

using namespace emf;

namespace {


// The solid colour that stands for a brush the file cannot describe (gradients, textures that
// are not images): its first colour.
QColor BrushColor(const QBrush& brush)
{
    // A gradient with at least one stop gives its first stop's colour; any other brush, a gradient
    // without stops included, gives brush.color().
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty())
        return g->stops().front().second;
    return brush.color();
}

// Turns the pen's dash into the style number written with the pen; a style that is not listed,
// solid included, gives 0.
uint32_t DashStyle(const QPen& pen)
{
    switch (pen.style()) {
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    case Qt::CustomDashLine: {
        // The one-pixel dash patterns the canvas uses.
        const QList<qreal> d = pen.dashPattern();
        // Custom patterns must match these lists exactly, entry for entry, or the pen is written
        // as 0 like a solid one.
        if (d == QList<qreal>{18, 6})
            return 1;
        if (d == QList<qreal>{3, 3})
            return 2;
        if (d == QList<qreal>{9, 6, 3, 6})
            return 3;
        if (d == QList<qreal>{9, 3, 3, 3, 3, 3})
            return 4;
        if (d == QList<qreal>{1, 1})
            return 8;
        return 0;
    }
    default: return 0;
    }
}

} // namespace


TEmfWriter::TEmfWriter(int width, int height) : FWidth(width), FHeight(height)
{
    // Each state record starts the file from known values, and FFillMode and FTextColor are
    // written from their fields so the later comparisons against those fields hold.
    Simple(EMR_SETMAPMODE, MM_TEXT);
    Simple(EMR_SETBKMODE, BK_TRANSPARENT);
    Simple(EMR_SETBKCOLOR, 0xFFFFFF);
    Simple(EMR_SETPOLYFILLMODE, FFillMode);
    Simple(EMR_SETTEXTALIGN, TA_BASELINE);
    Simple(EMR_SETTEXTCOLOR, FTextColor);
    Simple(EMR_SETMITERLIMIT, 10);
    // The picture's own settings end with it: readers that play it inside another keep theirs.
    Bare(EMR_SAVEDC);
}

void TEmfWriter::Add(TRecord& record)
{
    // Every record passes through here, so FRecords is the header's record count less the header
    // itself.
    FBody.append(record.Finish());
    ++FRecords;
}

void TEmfWriter::Simple(uint32_t type, uint32_t value)
{
    TRecord r(type);
    r.U32(value);
    Add(r);
}

void TEmfWriter::Bare(uint32_t type)
{
    TRecord r(type);
    Add(r);
}

void TEmfWriter::AddBounds(const QRect& r)
{
    // Only the part inside the picture counts, and an empty part is dropped, so FBounds stays
    // empty when nothing visible is drawn.
    const QRect inside = r.intersected(QRect(0, 0, FWidth, FHeight));
    if (!inside.isEmpty())
        FBounds = FBounds.united(inside);
}

void TEmfWriter::WriteBounds(TRecord& r, const QRect& b)
{
    // The box is inclusive: QRect's right() and bottom() are left+width-1 and top+height-1.
    r.I32(b.left()).I32(b.top()).I32(b.right()).I32(b.bottom());
}

QPoint TEmfWriter::Map(const QPointF& p) const
{
    const QPointF d = FTransform.map(p);
    // Each point is mapped by FTransform and then rounded to whole device pixels.
    return QPoint(Round(d.x()), Round(d.y()));
}

std::vector<QPoint> TEmfWriter::MapAll(const QPointF* points, int count) const
{
    std::vector<QPoint> out;
    // A negative count reserves nothing and gives an empty vector.
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.push_back(Map(points[i]));
    return out;
}

int TEmfWriter::StrokeMargin() const
{
    if (FPen.style() == Qt::NoPen || FPen.isCosmetic())
        return 1;
    // Half the width, rounded up, plus one pixel; a width of 5 gives ceil(2.5)+1 = 4. The 1e6 cap
    // keeps the value inside int.
    return int(std::ceil(std::min(FPen.widthF(), 1e6) / 2)) + 1;
}

// ---- Objects -----------------------------------------------------------------------------------

uint32_t TEmfWriter::NewIndex()
{
    // First free slot from 1: with FUsed = {false, true, false, true} this returns 2; with no free
    // slot it appends one, so FUsed grows by one.
    uint32_t i = 1;
    while (i < FUsed.size() && FUsed[i])
        ++i;
    if (i == FUsed.size())
        FUsed.push_back(true);
    else
        FUsed[i] = true;
    FMaxIndex = std::max(FMaxIndex, i);
    return i;
}

void TEmfWriter::Delete(uint32_t index)
{
    // Index 0 means no created object (none, or a stock one), so there is nothing to delete.
    if (index == 0)
        return;
    Simple(EMR_DELETEOBJECT, index);
    FUsed[index] = false;
}

void TEmfWriter::SelectPen()
{
    TPenKey key;
    const bool none = FPen.style() == Qt::NoPen;
    if (!none) {
        key.Color = ColorRef(FPen.color());
        // Pens one pixel wide or thinner, and cosmetic ones, are all written as width 1.
        const bool cosmetic = FPen.isCosmetic() || FPen.widthF() <= 1;
        if (cosmetic) {
            key.Style = PS_COSMETIC | DashStyle(FPen);
            key.Width = 1;
        } else {
            uint32_t join = 0x2000; // miter
            if (FPen.joinStyle() == Qt::RoundJoin)
                join = 0x0000;
            else if (FPen.joinStyle() == Qt::BevelJoin)
                join = 0x1000;
            uint32_t cap = 0x0000; // round
            if (FPen.capStyle() == Qt::SquareCap)
                cap = 0x0100;
            else if (FPen.capStyle() == Qt::FlatCap)
                cap = 0x0200;
            uint32_t dash = DashStyle(FPen);
            if (dash == 8)
                dash = 0; // the alternate style is for one-pixel pens only
            key.Style = PS_GEOMETRIC | join | cap | dash;
            // A width of 2.6 becomes 3; the clamp keeps the value between 1 and 1<<20.
            key.Width = uint32_t(std::clamp(Round(FPen.widthF()), 1, 1 << 20));
        }
    }
    // The object is left as it is only if the pen already selected matches: no pen again, or a
    // created pen with the same key.
    if (FPenSet && ((none && FPenIndex == 0) || (!none && FPenIndex != 0 && key == FPenKey)))
        return;
    // The old index is freed only after the new object is selected in its place, so NewIndex
    // cannot hand the new pen the old pen's index.
    const uint32_t old = FPenIndex;
    if (none) {
        Simple(EMR_SELECTOBJECT, NULL_PEN);
        FPenIndex = 0;
    } else {
        FPenIndex = NewIndex();
        TRecord r(EMR_EXTCREATEPEN);
        r.U32(FPenIndex).U32(0).U32(0).U32(0).U32(0);
        // The pen: style, width, brush style, colour, hatch and no style entries (with room for one).
        r.U32(key.Style).U32(key.Width).U32(BS_SOLID).U32(key.Color).U32(0).U32(0).U32(0);
        Add(r);
        Simple(EMR_SELECTOBJECT, FPenIndex);
    }
    Delete(old);
    FPenKey = key;
    FPenSet = true;
}

void TEmfWriter::SelectNoBrush()
{
    // FBrushSet is false before the first selection, so that first call always writes the record.
    if (FBrushSet && FBrushIndex == 0)
        return;
    Simple(EMR_SELECTOBJECT, NULL_BRUSH);
    Delete(FBrushIndex);
    FBrushIndex = 0;
    FBrushSet = true;
}

void TEmfWriter::SelectBrush()
{
    const Qt::BrushStyle style = FBrush.style();
    if (style == Qt::NoBrush) {
        SelectNoBrush();
        return;
    }
    TBrushKey key;
    QImage pattern;
    if (style == Qt::TexturePattern) {
        // Uses the brush's image, or else its pixmap converted; a null result falls through to a
        // colour brush.
        pattern = FBrush.textureImage();
        if (pattern.isNull())
            pattern = FBrush.texture().toImage();
    }
    if (!pattern.isNull()) {
        key.Style = BS_DIBPATTERNPT;
        // The image's cache key stands for its pixels, so painting with the same image again
        // reuses the object.
        key.Pattern = pattern.cacheKey();
    } else {
        key.Color = ColorRef(BrushColor(FBrush));
        switch (style) {
        case Qt::HorPattern: key.Hatch = 0; break;
        case Qt::VerPattern: key.Hatch = 1; break;
        case Qt::FDiagPattern: key.Hatch = 2; break;
        case Qt::BDiagPattern: key.Hatch = 3; break;
        case Qt::CrossPattern: key.Hatch = 4; break;
        case Qt::DiagCrossPattern: key.Hatch = 5; break;
        default: key.Hatch = 0xFFFF; break;
        }
        key.Style = key.Hatch == 0xFFFF ? BS_SOLID : BS_HATCHED;
        if (key.Style == BS_SOLID)
            key.Hatch = 0;
    }
    if (FBrushSet && FBrushIndex != 0 && key == FBrushKey)
        return;
    const uint32_t old = FBrushIndex;
    FBrushIndex = NewIndex();
    if (key.Style == BS_DIBPATTERNPT) {
        const TDib dib = MakeDib(pattern);
        TRecord r(EMR_CREATEDIBPATTERNBRUSHPT);
        r.U32(FBrushIndex).U32(0 /* colours given as RGB */);
        // The offsets count from the record's start: 32 bytes of fixed fields, then the info, then
        // the bits.
        r.U32(32).U32(uint32_t(dib.Info.size())).U32(32 + uint32_t(dib.Info.size()));
        r.U32(uint32_t(dib.Bits.size())).Bytes(dib.Info).Bytes(dib.Bits);
        Add(r);
    } else {
        TRecord r(EMR_CREATEBRUSHINDIRECT);
        r.U32(FBrushIndex).U32(key.Style).U32(key.Color).U32(key.Hatch);
        Add(r);
    }
    Simple(EMR_SELECTOBJECT, FBrushIndex);
    Delete(old);
    FBrushKey = key;
    FBrushSet = true;
}

void TEmfWriter::SelectFont(const QByteArray& logFont)
{
    // The LOGFONT bytes are the key, so any byte that differs makes a new font object.
    if (FFontIndex != 0 && logFont == FFontKey)
        return;
    const uint32_t old = FFontIndex;
    FFontIndex = NewIndex();
    TRecord r(EMR_EXTCREATEFONTINDIRECTW);
    r.U32(FFontIndex).Bytes(logFont);
    Add(r);
    Simple(EMR_SELECTOBJECT, FFontIndex);
    Delete(old);
    FFontKey = logFont;
}

void TEmfWriter::SetFillMode(Qt::FillRule rule)
{
    // Winding gives 2 and odd-even gives 1; the record is written only when the mode changes.
    const uint32_t mode = rule == Qt::WindingFill ? 2 : 1;
    if (mode != FFillMode) {
        FFillMode = mode;
        Simple(EMR_SETPOLYFILLMODE, mode);
    }
}

void TEmfWriter::ResetClip()
{
    if (!FClipped)
        return;
    TRecord r(EMR_EXTSELECTCLIPRGN);
    // A region of zero bytes with copy mode clears the clip.
    r.U32(0).U32(RGN_COPY);
    Add(r);
    FClipped = false;
}

void TEmfWriter::SetClip(const TPaintClip& clip)
{
    if (clip.Kind == TPaintClip::TKind::None) {
        ResetClip();
        return;
    }
    if (clip.Kind == TPaintClip::TKind::Path) {
        // A clip that is not a set of rectangles: selected as a path.
        const QTransform saved = FTransform;
        FTransform = clip.PathTransform;
        Bare(EMR_BEGINPATH);
        WritePathBody(clip.Path);
        Bare(EMR_ENDPATH);
        FTransform = saved;
        // The fill rule is set before the path is selected because the path's fill mode decides
        // which area the clip covers.
        SetFillMode(clip.Path.fillRule());
        Simple(EMR_SELECTCLIPPATH, RGN_COPY);
        FClipped = true;
        return;
    }
    // The region in device pixels, as rectangles.
    const QRegion& region = clip.Region;
    TRecord r(EMR_EXTSELECTCLIPRGN);
    const uint32_t count = uint32_t(region.rectCount());
    const QRect bound = region.boundingRect();
    // The region data is a 32-byte header plus 16 bytes per rectangle, so two rectangles give 64.
    r.U32(32 + 16 * count).U32(RGN_COPY);
    r.U32(32).U32(1).U32(count).U32(16 * count);
    // Unlike WriteBounds, the region's rectangles end one past the last pixel: left+width.
    r.I32(bound.left()).I32(bound.top()).I32(bound.left() + bound.width());
    r.I32(bound.top() + bound.height());
    for (const QRect& rect : region) {
        r.I32(rect.left()).I32(rect.top()).I32(rect.left() + rect.width());
        r.I32(rect.top() + rect.height());
    }
    Add(r);
    FClipped = true;
}

void TEmfWriter::Finish()
{
    // Pops the state saved at the end of the constructor.
    Simple(EMR_RESTOREDC, uint32_t(-1));
    // The clip ends with the picture; the objects are deselected by the restore and deleted.
    FClipped = true;
    ResetClip();
    for (uint32_t* index : {&FPenIndex, &FBrushIndex, &FFontIndex}) {
        Delete(*index);
        *index = 0;
    }
    TRecord eof(EMR_EOF);
    // No palette entries, a palette offset of 16, and the record's total size of 20.
    eof.U32(0).U32(16).U32(20);
    Add(eof);
}

// ---- The device --------------------------------------------------------------------------------

TEmfRecorder::TEmfRecorder(int width, int height, int pixelsPerInch)
    : TRecordingDevice(width, height, pixelsPerInch,
                       std::make_unique<TEmfWriter>(std::max(width, 1), std::max(height, 1)))
{
}

QByteArray TEmfRecorder::Finish()
{
    TRecordingDevice::Finish();
    const auto& writer = static_cast<const TEmfWriter&>(Writer());
    const QByteArray& body = writer.Body();
    // A short description (the program and the picture, each ended by a null): some readers
    // reject a long one in a small file.
    const QString description = QStringLiteral("VeVAV") + QChar(0) + QStringLiteral("Drawing") +
                                QChar(0) + QChar(0);
    // Two bytes per UTF-16 unit, rounded up to a multiple of 4: the 15 units here give 30 bytes,
    // padded to 32.
    const uint32_t descriptionBytes = (uint32_t(description.size()) * 2 + 3) & ~3u;
    const uint32_t headerSize = HeaderSize + descriptionBytes;
    const int ppi = PixelsPerInch();
    TRecord h(EMR_HEADER);
    // An empty box is written as 0,0,-1,-1, a box that holds no pixel.
    if (const QRect b = writer.Bounds(); b.isEmpty())
        h.I32(0).I32(0).I32(-1).I32(-1);
    else
        h.I32(b.left()).I32(b.top()).I32(b.right()).I32(b.bottom());
    // The frame in hundredths of a millimetre, inclusive.
    h.I32(0).I32(0).I32(Round(PictureWidth() * 2540.0 / ppi) - 1)
        .I32(Round(PictureHeight() * 2540.0 / ppi) - 1);
    h.U32(EmfSignature).U32(EmfVersion);
    // The size covers the header with its description and the body; the count adds one for the
    // header.
    h.U32(headerSize + uint32_t(body.size())).U32(writer.Records() + 1);
    // The handle count includes slot 0, so it is the highest index plus one, capped at 0xFFFF.
    h.U16(uint16_t(std::min<uint32_t>(writer.MaxIndex() + 1, 0xFFFF))).U16(0);
    // Description length in characters, its offset right after the fixed header fields, and no
    // palette entries.
    h.U32(uint32_t(description.size())).U32(HeaderSize).U32(0);
    // A reference device at the screen's resolution: 508 x 381 mm is 20 x 15 inches.
    h.I32(20 * ppi).I32(15 * ppi).I32(508).I32(381);
    h.U32(0).U32(0).U32(0);
    h.I32(508 * 1000).I32(381 * 1000);
    // These characters fill the padded bytes counted in descriptionBytes, and h.Finish pads the
    // rest to a multiple of 4.
    for (QChar c : description)
        h.U16(c.unicode());
    QByteArray file = h.Finish();
    file.append(body);
    return file;
}

} // namespace vevav
