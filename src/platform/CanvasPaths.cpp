// The canvas state beyond pen, brush and font: geometric pens, the path being recorded, the clip
// region, the text background and the logical font, and the operations that use them.

#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Region.h"
#include "platform/Round.h"

namespace vevav {

namespace {

struct TTextMetrics {
    int Width = 0, Height = 0, Ascent = 0;
};

struct TTextKey {
    QFont Font;
    QString Text;
    bool operator==(const TTextKey& other) const
    {
        return Text == other.Text && Font == other.Font;
    }
};

size_t qHash(const TTextKey& key, size_t seed = 0) noexcept
{
    return ::qHash(key.Font, ::qHash(key.Text, seed));
}

// A value made from a font and a text, remembered by both: a drawing paints and measures the
// same captions over and over. The memory is bounded and emptied when full.
template <class TValue, class TMake>
TValue Remembered(QHash<TTextKey, TValue>& memory, qsizetype limit, const QFont& font,
                  const QString& text, TMake&& make)
{
    TTextKey key{font, text};
    if (const auto it = memory.constFind(key); it != memory.constEnd())
        return *it;
    if (memory.size() >= limit)
        memory.clear();
    TValue made = make();
    memory.insert(std::move(key), made);
    return made;
}

// The text's measures; measuring shapes the text each time.
TTextMetrics MetricsOf(const QFont& font, const QString& text)
{
    thread_local QHash<TTextKey, TTextMetrics> remembered;
    return Remembered(remembered, 8192, font, text, [&] {
        const QFontMetrics fm(font);
        return TTextMetrics{fm.horizontalAdvance(text), fm.height(), fm.ascent()};
    });
}

// Printable characters of left-to-right scripts only (no control characters, no right-to-left
// runs), which shape the same in a layout as when drawn directly.
bool IsPlainLeftToRight(const QString& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x0590 && c.isPrint(); });
}

// The shaped glyphs of a text, with its baseline at the line's ascent.
struct TTextGlyphs {
    QList<QGlyphRun> Runs;
    qreal Ascent = 0;
};

// Shaping a caption costs far more than drawing its glyphs, and a drawing paints the same
// captions at every repaint: the shaped glyphs are remembered too.
TTextGlyphs GlyphsOf(const QFont& font, const QString& text)
{
    thread_local QHash<TTextKey, TTextGlyphs> remembered;
    return Remembered(remembered, 4096, font, text, [&] {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        TTextGlyphs glyphs;
        if (line.isValid()) {
            glyphs.Runs = layout.glyphRuns();
            glyphs.Ascent = line.ascent();
        }
        return glyphs;
    });
}

} // namespace

struct TCanvas::TExtraState {
    bool HasGeometricPen = false;
    TGeometricPen GeometricPen;

    // The path in canvas coordinates, one PT_* type per point.
    bool Recording = false;
    // LineTo continues the last figure; otherwise it starts a new one at the pen position.
    bool FigureOpen = false;
    std::vector<QPointF> PathPoints;
    std::vector<uint8_t> PathTypes;

    bool HasClip = false;
    QRegion Clip; // canvas coordinates

    TColor BkColor = clWhite;
    bool HasLogFont = false;
    TLogFont LogFont;
};

namespace {

// Bounds never reach beyond this: no device comes near, and int arithmetic on them stays safe.
constexpr int64_t CoordLimit = int64_t(1) << 29;
// Pens wider than this (Qt's limit) are drawn this wide.
constexpr int32_t MaxPenWidth = (1 << 15) - 1;
// Letter spacing beyond this is kept to it (Qt's text metrics are fixed-point).
constexpr int32_t MaxCharacterExtra = 1 << 14;
// Control-point distance of a quarter ellipse, per unit of radius.
constexpr double Kappa = 0.55228474983079339840;
// Largest distance of a flattened curve's chords from the curve, in pixels.
constexpr double FlattenTolerance = 0.25;

QRect BoundsOf(const QRectF& r, int margin)
{
    auto clamp = [](double v) {
        return int(std::clamp<int64_t>(Round64(v), -CoordLimit, CoordLimit));
    };
    return QRect(QPoint(clamp(std::floor(r.left()) - margin), clamp(std::floor(r.top()) - margin)),
                 QPoint(clamp(std::ceil(r.right()) + margin),
                        clamp(std::ceil(r.bottom()) + margin)));
}

QPainterPath BuildPath(const std::vector<QPointF>& points, const std::vector<uint8_t>& types)
{
    QPainterPath path;
    const size_t n = std::min(points.size(), types.size());
    path.reserve(int(std::min<size_t>(n, 1 << 24)));
    for (size_t i = 0; i < n; ++i) {
        const uint8_t kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            path.moveTo(points[i]);
        } else if (kind == PT_BEZIERTO && i + 2 < n) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        } else {
            path.lineTo(points[i]);
        }
        if (types[i] & PT_CLOSEFIGURE)
            path.closeSubpath();
    }
    return path;
}

// The end points of chords that follow a cubic curve within FlattenTolerance (the last one is p3).
// The number of chords comes from the curve's second differences, which bound its deviation.
void FlattenCurve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3,
                  std::vector<QPointF>& out)
{
    const QPointF d1 = p0 - 2 * c1 + c2;
    const QPointF d2 = c1 - 2 * c2 + p3;
    const double m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const double steps = std::ceil(std::sqrt(0.75 * m / FlattenTolerance));
    const int n = std::isfinite(steps) ? int(std::clamp<int64_t>(Round64(steps), 1, 4096)) : 1;
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        out.push_back(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3);
    }
    out.push_back(p3);
}

void Append(std::vector<QPointF>& points, std::vector<uint8_t>& types, const QPointF& p,
            uint8_t type)
{
    points.push_back(p);
    types.push_back(type);
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

TCanvas::TCanvas() : FExtra(std::make_unique<TExtraState>())
{
    HookSettings();
}

TCanvas::TCanvas(QPaintDevice* device, TPoint origin)
    : FDevice(device), FOrigin(origin), FExtra(std::make_unique<TExtraState>())
{
    HookSettings();
}

TCanvas::~TCanvas()
{
    Release();
}

void TCanvas::HookSettings()
{
    FExtra->BkColor = FBrush.Color();
    // A solid brush makes text backgrounds opaque in its colour; any other brush transparent.
    FBrush.OnChange = [this] {
        if (FBrush.Style() == TBrushStyle::bsSolid) {
            FBkMode = TBkMode::OPAQUE;
            FExtra->BkColor = FBrush.Color();
        } else {
            FBkMode = TBkMode::TRANSPARENT;
        }
    };
    // A logical font lasts until the canvas font changes.
    FFont.OnChange = [this] { FExtra->HasLogFont = false; };
}

// ---- Geometric pens ----------------------------------------------------------------------------

QPen ToQPen(const TGeometricPen& gp)
{
    const uint32_t style = gp.Style & PS_STYLE_MASK;
    if (style == uint32_t(TPenStyle::psClear))
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(gp.Color));
    pen.setCosmetic(false);
    pen.setWidth(std::clamp(gp.Width, 1, MaxPenWidth));
    switch (gp.Style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: pen.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (gp.Style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: pen.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: pen.setJoinStyle(Qt::SvgMiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    pen.setMiterLimit(10);
    // Dash patterns in units of the pen width.
    switch (TPenStyle(style)) {
    case TPenStyle::psDash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case TPenStyle::psAlternate: pen.setDashPattern({1, 1}); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    return pen;
}

void TCanvas::SelectGeometricPen(const TGeometricPen& pen)
{
    const uint32_t join = pen.Style & PS_JOIN_MASK;
    const uint32_t cap = pen.Style & PS_ENDCAP_MASK;
    const bool valid = (join == PS_JOIN_ROUND || join == PS_JOIN_BEVEL || join == PS_JOIN_MITER) &&
                       (cap == PS_ENDCAP_ROUND || cap == PS_ENDCAP_SQUARE || cap == PS_ENDCAP_FLAT);
    FExtra->HasGeometricPen = valid;
    if (valid)
        FExtra->GeometricPen = pen;
}

void TCanvas::DeselectGeometricPen()
{
    FExtra->HasGeometricPen = false;
}

bool TCanvas::HasGeometricPen() const
{
    return FExtra->HasGeometricPen;
}

TGeometricPen TCanvas::GeometricPen() const
{
    return FExtra->GeometricPen;
}

bool TCanvas::GeometricQPen(QPen& pen) const
{
    if (!FExtra->HasGeometricPen)
        return false;
    pen = ToQPen(FExtra->GeometricPen);
    return true;
}

int TCanvas::OutlineMargin() const
{
    if (FExtra->HasGeometricPen) {
        const TGeometricPen& gp = FExtra->GeometricPen;
        const int w = std::clamp(gp.Width, 1, MaxPenWidth);
        // A miter reaches out up to half the miter limit (10) times the width from its corner.
        return ((gp.Style & PS_JOIN_MASK) == PS_JOIN_MITER ? 5 * w : w) + 2;
    }
    return std::clamp(FPen.Width(), 1, MaxPenWidth) + 2;
}

// ---- Paths -------------------------------------------------------------------------------------

void TCanvas::BeginPath()
{
    TExtraState& e = *FExtra;
    e.PathPoints.clear();
    e.PathTypes.clear();
    e.Recording = true;
    e.FigureOpen = false;
}

void TCanvas::EndPath()
{
    FExtra->Recording = false;
    FExtra->FigureOpen = false;
}

void TCanvas::AbortPath()
{
    BeginPath();
    FExtra->Recording = false;
}

bool TCanvas::InPath() const
{
    return FExtra->Recording;
}

void TCanvas::EndFigure()
{
    FExtra->FigureOpen = false;
}

void TCanvas::CloseFigure()
{
    TExtraState& e = *FExtra;
    if (!e.Recording || e.PathTypes.empty())
        return;
    uint8_t& last = e.PathTypes.back();
    if ((last & ~PT_CLOSEFIGURE) != PT_MOVETO)
        last |= PT_CLOSEFIGURE;
    e.FigureOpen = false;
}

void TCanvas::AddPolyFigure(const TArrPoint& points, bool closed)
{
    if (points.empty())
        return;
    std::vector<QPointF> figure(points.size());
    std::vector<uint8_t> types(points.size(), PT_LINETO);
    for (size_t i = 0; i < points.size(); ++i)
        figure[i] = QPointF(points[i].X, points[i].Y);
    types[0] = PT_MOVETO;
    AddFigure(figure, types, closed);
}

void TCanvas::AddFigure(const std::vector<QPointF>& points, const std::vector<uint8_t>& types,
                        bool closed)
{
    TExtraState& e = *FExtra;
    if (points.empty() || points.size() != types.size())
        return;
    e.PathPoints.insert(e.PathPoints.end(), points.begin(), points.end());
    e.PathTypes.insert(e.PathTypes.end(), types.begin(), types.end());
    if (closed)
        e.PathTypes.back() |= PT_CLOSEFIGURE;
    e.FigureOpen = false;
}

void TCanvas::AddLineTo(int32_t x, int32_t y)
{
    TExtraState& e = *FExtra;
    if (!e.FigureOpen) {
        Append(e.PathPoints, e.PathTypes, QPointF(FPenPos.X, FPenPos.Y), PT_MOVETO);
        e.FigureOpen = true;
    }
    Append(e.PathPoints, e.PathTypes, QPointF(x, y), PT_LINETO);
}

void TCanvas::AddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    // The corners of the outline as drawn: the right and bottom edges are one pixel in. Counter-
    // clockwise on the screen, like an ellipse, so that winding fills of both agree.
    const double l = std::min(x1, x2), t = std::min(y1, y2);
    const double r = double(std::max(x1, x2)) - 1, b = double(std::max(y1, y2)) - 1;
    AddFigure({{r, t}, {l, t}, {l, b}, {r, b}}, {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO}, true);
}

void TCanvas::AddEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    const double l = std::min(x1, x2), t = std::min(y1, y2);
    const double r = double(std::max(x1, x2)) - 1, b = double(std::max(y1, y2)) - 1;
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double kx = Kappa * (r - l) / 2, ky = Kappa * (b - t) / 2;
    // From the rightmost point counter-clockwise on the screen: top, left, bottom, back.
    std::vector<QPointF> points = {
        {r, cy},
        {r, cy - ky}, {cx + kx, t}, {cx, t},
        {cx - kx, t}, {l, cy - ky}, {l, cy},
        {l, cy + ky}, {cx - kx, b}, {cx, b},
        {cx + kx, b}, {r, cy + ky}, {r, cy},
    };
    std::vector<uint8_t> types(points.size(), PT_BEZIERTO);
    types[0] = PT_MOVETO;
    AddFigure(points, types, true);
}

void TCanvas::AddText(int32_t x, int32_t y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = CurrentQFont();
    const QFontMetrics fm(font);
    QPainterPath glyphs;
    glyphs.addText(QPointF(x, double(y) + fm.ascent()), font, text);
    if (const int32_t escapement = TextEscapement(); escapement % 3600 != 0) {
        QTransform turn;
        turn.translate(x, y);
        turn.rotate(-escapement / 10.0);
        turn.translate(-double(x), -double(y));
        glyphs = turn.map(glyphs);
    }

    // Glyph outlines are closed figures; Qt ends each with a line back to its start, which the
    // close flag already stands for.
    std::vector<QPointF> points;
    std::vector<uint8_t> types;
    size_t start = 0;
    auto closeFigure = [&] {
        if (points.size() - start > 2 && types.back() == PT_LINETO &&
            points.back() == points[start]) {
            points.pop_back();
            types.pop_back();
        }
        if (points.size() - start >= 2) {
            types.back() |= PT_CLOSEFIGURE;
        } else {
            points.resize(start);
            types.resize(start);
        }
    };
    for (int i = 0; i < glyphs.elementCount(); ++i) {
        const QPainterPath::Element el = glyphs.elementAt(i);
        switch (el.type) {
        case QPainterPath::MoveToElement:
            closeFigure();
            start = points.size();
            Append(points, types, el, PT_MOVETO);
            break;
        case QPainterPath::LineToElement: Append(points, types, el, PT_LINETO); break;
        case QPainterPath::CurveToElement:
        case QPainterPath::CurveToDataElement: Append(points, types, el, PT_BEZIERTO); break;
        }
    }
    closeFigure();
    AddFigure(points, types, false);
}

void TCanvas::PaintPath(bool stroke, bool fill)
{
    TExtraState& e = *FExtra;
    QPainterPath path = BuildPath(e.PathPoints, e.PathTypes);
    e.PathPoints.clear();
    e.PathTypes.clear();
    e.Recording = false;
    e.FigureOpen = false;
    if (path.isEmpty())
        return;
    path.setFillRule(FPolyFillMode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    Paint(BoundsOf(path.controlPointRect(), OutlineMargin()), [&](QPainter& p) {
        if (!stroke)
            p.setPen(Qt::NoPen);
        if (!fill)
            p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

void TCanvas::StrokePath()
{
    PaintPath(true, false);
}

void TCanvas::FillPath()
{
    PaintPath(false, true);
}

void TCanvas::StrokeAndFillPath()
{
    PaintPath(true, true);
}

void TCanvas::FlattenPath()
{
    TExtraState& e = *FExtra;
    const std::vector<QPointF>& in = e.PathPoints;
    const std::vector<uint8_t>& inTypes = e.PathTypes;
    std::vector<QPointF> points;
    std::vector<uint8_t> types;
    std::vector<QPointF> chords;
    for (size_t i = 0; i < in.size(); ++i) {
        const uint8_t kind = inTypes[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_BEZIERTO && i > 0 && i + 2 < in.size()) {
            chords.clear();
            FlattenCurve(in[i - 1], in[i], in[i + 1], in[i + 2], chords);
            for (const QPointF& p : chords)
                Append(points, types, p, PT_LINETO);
            types.back() |= inTypes[i + 2] & PT_CLOSEFIGURE;
            i += 2;
        } else if (kind == PT_BEZIERTO) {
            // An incomplete curve: its points become line ends.
            Append(points, types, in[i], PT_LINETO | (inTypes[i] & PT_CLOSEFIGURE));
        } else {
            Append(points, types, in[i], inTypes[i]);
        }
    }
    e.PathPoints = std::move(points);
    e.PathTypes = std::move(types);
}

int32_t TCanvas::GetPath(TArrPoint& points, std::vector<uint8_t>& types) const
{
    const TExtraState& e = *FExtra;
    points.clear();
    points.reserve(e.PathPoints.size());
    for (const QPointF& p : e.PathPoints)
        points.push_back({Round(p.x()), Round(p.y())});
    types = e.PathTypes;
    return int32_t(points.size());
}

void TCanvas::PolyBezier(const TArrPoint& points)
{
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return;
    std::vector<QPointF> figure(points.size());
    std::vector<uint8_t> types(points.size(), PT_BEZIERTO);
    for (size_t i = 0; i < points.size(); ++i)
        figure[i] = QPointF(points[i].X, points[i].Y);
    types[0] = PT_MOVETO;
    if (InPath()) {
        AddFigure(figure, types, false);
        return;
    }
    const QPainterPath path = BuildPath(figure, types);
    Paint(BoundsOf(path.controlPointRect(), OutlineMargin()), [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
}

// ---- Regions and clipping ----------------------------------------------------------------------

QPainter* TCanvas::BrushPainter(const TBrush& brush)
{
    if (!FDevice)
        return nullptr;
    const QBrush qbrush = ToQBrush(brush);
    if (qbrush.style() == Qt::NoBrush)
        return nullptr;
    QPainter& p = Painter();
    if (!p.isActive())
        return nullptr;
    // Fills use the brush only and are not affected by the pen mode.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::NoPen);
    p.setBrush(qbrush);
    return &p;
}

void TCanvas::FillRgn(const TRegion& region, const TBrush& brush)
{
    if (region.Empty())
        return;
    QPainter* p = BrushPainter(brush);
    if (!p)
        return;
    // Only the part on the device is worth filling.
    const QRect device(FOrigin.X, FOrigin.Y, FDevice->width(), FDevice->height());
    const QRegion part = region.Region().intersected(device);
    const QBrush qbrush = p->brush();
    for (const QRect& r : part)
        p->fillRect(r, qbrush);
}

void TCanvas::FillPolygon(const TArrPoint& points, const TBrush& brush, TPolyFillMode mode)
{
    if (points.size() < 3 || FillPolygonDirectly(points, brush, mode))
        return;
    QPainter* p = BrushPainter(brush);
    if (!p)
        return;
    QPolygon poly(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        poly.setPoint(int(i), points[i].X, points[i].Y);
    p->drawPolygon(poly, mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void TCanvas::SelectClipRgn(const TRegion* region)
{
    TExtraState& e = *FExtra;
    e.HasClip = region != nullptr;
    e.Clip = region ? region->Region() : QRegion();
    ApplyClip();
}

bool TCanvas::HasClipRgn() const
{
    return FExtra->HasClip;
}

const QRegion* TCanvas::ClipQRegion() const
{
    return FExtra->HasClip ? &FExtra->Clip : nullptr;
}

void TCanvas::ApplyClip()
{
    if (!FPainter || !FPainter->isActive())
        return;
    QPainter& p = *FPainter;
    if (!FExtra->HasClip) {
        p.setClipping(false);
        return;
    }
    // Set in device coordinates, whatever transform the painter has at the moment.
    const QTransform transform = p.worldTransform();
    p.resetTransform();
    p.setClipRegion(FExtra->Clip.translated(-FOrigin.X, -FOrigin.Y));
    p.setWorldTransform(transform);
}

// ---- Text --------------------------------------------------------------------------------------

QFont ToQFont(const TLogFont& lf)
{
    TFont font;
    font.SetName(lf.FaceName);
    font.SetHeight(lf.Height);
    TFontStyles style = 0;
    if (lf.Weight >= 600)
        style |= fsBold;
    if (lf.Italic)
        style |= fsItalic;
    if (lf.Underline)
        style |= fsUnderline;
    if (lf.StrikeOut)
        style |= fsStrikeOut;
    font.SetStyle(style);
    font.SetCharset(lf.CharSet);
    if ((lf.PitchAndFamily & 3) == 1)
        font.SetPitch(TFontPitch::fpFixed);
    else if ((lf.PitchAndFamily & 3) == 2)
        font.SetPitch(TFontPitch::fpVariable);
    QFont f = ToQFont(font);
    if (lf.Weight > 0)
        f.setWeight(QFont::Weight(std::clamp(lf.Weight, 1, 1000)));
    if (lf.Width > 0) {
        // A requested average character width: stretch the font to it.
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0)
            f.setStretch(int(std::clamp<int64_t>(Round64(100.0 * lf.Width / average), 1, 4000)));
    }
    return f;
}

TColor TCanvas::BkColor() const
{
    return FExtra->BkColor;
}

void TCanvas::SetBkColor(TColor color)
{
    FExtra->BkColor = color;
}

TLogFont TCanvas::GetLogFont() const
{
    if (FExtra->HasLogFont)
        return FExtra->LogFont;
    TLogFont lf;
    lf.Height = FFont.Height();
    lf.Weight = (FFont.Style() & fsBold) ? 700 : 400;
    lf.Italic = (FFont.Style() & fsItalic) ? 1 : 0;
    lf.Underline = (FFont.Style() & fsUnderline) ? 1 : 0;
    lf.StrikeOut = (FFont.Style() & fsStrikeOut) ? 1 : 0;
    lf.CharSet = FFont.Charset();
    lf.PitchAndFamily = FFont.Pitch() == TFontPitch::fpFixed      ? 1
                        : FFont.Pitch() == TFontPitch::fpVariable ? 2
                                                                  : 0;
    lf.FaceName = FFont.Name();
    return lf;
}

void TCanvas::SetLogFont(const TLogFont& font)
{
    FExtra->LogFont = font;
    FExtra->HasLogFont = true;
}

bool TCanvas::HasLogFont() const
{
    return FExtra->HasLogFont;
}

int32_t TCanvas::TextEscapement() const
{
    return FExtra->HasLogFont ? FExtra->LogFont.Escapement : 0;
}

QFont TCanvas::CurrentQFont() const
{
    QFont f = FExtra->HasLogFont ? ToQFont(FExtra->LogFont) : ToQFont(FFont);
    if (FTextCharacterExtra != 0) {
        f.setLetterSpacing(QFont::AbsoluteSpacing,
                           std::clamp(FTextCharacterExtra, -MaxCharacterExtra, MaxCharacterExtra));
    }
    return f;
}

void TCanvas::TextOut(int32_t x, int32_t y, const QString& text)
{
    const QFont font = CurrentQFont();
    const TTextMetrics metrics = MetricsOf(font, text);
    const int width = metrics.Width;
    if (InPath()) {
        AddText(x, y, text);
    } else if (QPainter& p = Painter(); p.isActive()) {
        // Text hangs below its reference point (the top of the character cell) and turns about it;
        // an opaque background fills the cell box behind it.
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.translate(x, y);
        if (const int32_t escapement = TextEscapement(); escapement % 3600 != 0)
            p.rotate(-escapement / 10.0);
        if (FBkMode == TBkMode::OPAQUE)
            p.fillRect(QRect(0, 0, width, metrics.Height), ToQColor(FExtra->BkColor));
        p.setFont(font);
        p.setPen(ToQColor(FFont.Color()));
        if (Image() && IsPlainLeftToRight(text)) {
            // On an image the remembered glyphs are drawn; other devices (recordings, printers)
            // get the text itself, and so do texts with marks that lay out differently.
            const TTextGlyphs glyphs = GlyphsOf(font, text);
            for (const QGlyphRun& run : glyphs.Runs)
                p.drawGlyphRun(QPointF(0, metrics.Ascent - glyphs.Ascent), run);
        } else {
            p.drawText(QPoint(0, metrics.Ascent), text);
        }
        p.restore();
    }
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    FPenPos = {int32_t(std::clamp<int64_t>(int64_t(x) + width, lo, hi)), y};
}

TSize TCanvas::TextExtent(const QString& text) const
{
    const TTextMetrics m = MetricsOf(CurrentQFont(), text);
    return {m.Width, m.Height};
}

} // namespace vevav
