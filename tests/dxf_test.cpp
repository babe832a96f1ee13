// DXF export: the file's layout and groups, each exported shape class, the faults of the plain
// formulas (arc sides, text order and rotation, outlines, curves, caps, degenerate ellipses, NaN),
// independence from zoom and locale, a read-back through ezdxf, and failures that keep old files.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "DocumentFixture.h"
#include "EveryClassDrawing.h"
#include "output/DxfNumbers.h"
#include "output/DxfShapes.h"
#include "output/OutputScope.h"
#include "platform/Exceptions.h"
#include "shapes/RectangleFamily.h"

namespace vevav::test {
namespace {

// Equals 96 / 25.4, so a written millimetre times Px gives document pixels back; 96 pixels write
// as 25.4 (see the line test).
constexpr double Px = 3.779527559055118; // pixels per millimetre
constexpr double Pi = std::numbers::pi;

// One parsed entity: its type from the group-0 value, then every later group as a (code, raw
// value) pair in file order until the next group 0.
struct TEntity {
    QByteArray Type;
    std::vector<std::pair<int, QByteArray>> Groups;

    // Returns the first group with this code. When the code is absent, it records a non-fatal
    // failure and returns empty bytes, so the test goes on and Real reads 0.
    QByteArray Value(int code) const
    {
        for (const auto& [c, v] : Groups)
            if (c == code)
                return v;
        ADD_FAILURE() << "no group " << code << " in " << Type.constData();
        return {};
    }
    double Real(int code) const { return Value(code).toDouble(); }
};

// The entities of the ENTITIES section, VERTEX and SEQEND included, in file order.
std::vector<TEntity> Entities(const QByteArray& file)
{
    // The writer ends lines with CRLF; splitting on '\n' and chopping a trailing '\r' leaves bare
    // codes and values to compare.
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    std::vector<TEntity> out;
    // Starting at 4 skips the "0 SECTION 2 ENTITIES" lines. Steps of 2 walk code/value pairs, and
    // i + 1 < size keeps a value line in range. The loop breaks at ENDSEC, so EOF is never read as
    // an entity.
    for (qsizetype i = 4; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].toInt();
        if (code == 0) {
            if (lines[i + 1] == "ENDSEC")
                break;
            // A group 0 opens a new entity; the else branch drops any group that comes before the
            // first entity.
            out.push_back({lines[i + 1], {}});
        } else if (!out.empty()) {
            out.back().Groups.emplace_back(code, lines[i + 1]);
        }
    }
    return out;
}

// Callers index the returned map with operator[], so a type that was never written reads as 0
// rather than failing.
std::map<QByteArray, int> CountByType(const std::vector<TEntity>& es)
{
    std::map<QByteArray, int> n;
    for (const TEntity& e : es)
        ++n[e.Type];
    return n;
}

// Document pixels back from a written point, against the page height H.
TMyPoint Back(const TEntity& e, int cx, int cy, double H)
{
    // Undoes the writer's mapping: millimetres times Px, and Y flipped against the page height.
    // Example: y = 25.4 with H = 96 gives 96 - 96 = 0.
    return {float(e.Real(cx) * Px), float(H - e.Real(cy) * Px)};
}

// The VERTEX points of the first polyline, in document pixels.
std::vector<std::pair<double, double>> Vertices(const std::vector<TEntity>& es, double H)
{
    // Collects every VERTEX in es, in order; each caller exports a single curve, so all of them
    // belong to one polyline.
    std::vector<std::pair<double, double>> v;
    for (const TEntity& e : es)
        if (e.Type == "VERTEX")
            v.emplace_back(e.Real(10) * Px, H - e.Real(20) * Px);
    return v;
}

// Each argument is evaluated once into a local. Both coordinates must match within 1e-4 pixel, and
// do/while(0) makes the macro one statement after an if.
#define EXPECT_POINT_NEAR(a, b)                                                                    \
    do {                                                                                           \
        const TMyPoint pa = (a), pb = (b);                                                         \
        EXPECT_NEAR(pa.X, pb.X, 1e-4);                                                             \
        EXPECT_NEAR(pa.Y, pb.Y, 1e-4);                                                             \
    } while (0)

class DxfTest : public DocumentTest {
protected:
    // Creates a shape by class name and replaces its points. The centre is then recomputed, since
    // it was computed for the points the shape had at creation.
    TMyShape* Add(const char* cls, TArrMyPoint pts)
    {
        TMyShape* s = Doc->CreateAddShapeByName(QLatin1String(cls));
        s->ThePoints = std::move(pts);
        s->CenterPoint = s->ComputeCenterPoint(4);
        return s;
    }
    // Corners clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left. Point
    // 3 is therefore the bottom-left corner, where the text tests expect the insert point.
    TArrMyPoint Box(float x, float y, float w, float h)
    {
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }
    // With outlines true, texts are written as traced outlines instead of TEXT entities.
    std::vector<TEntity> Export(bool outlines = false) { return Entities(Doc->DxfBytes(outlines)); }
    // The page height in pixels that every written Y is flipped against.
    double H() const { return Doc->DxfPageHeight(); }
};

// ---- The file and the groups of each entity ----------------------------------------------------

TEST(DxfNumbers, FifteenDigitsFixedOrScientificNeverMinusZero)
{
    // Values keep 15 significant digits. 1e-5 stays fixed while 1e-6 turns to "1E-6";
    // 999999999999999 stays fixed while 1e15 turns to "1E15". Negative zero prints as "0", and 100
    // / Px rounds to 26.4583333333333.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {25.4, "25.4"},
        {100 / 3.779527559055118, "26.4583333333333"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {-0.0000025, "-2.5E-6"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {123456789.125, "123456789.125"},
        {-180, "-180"},
        {1.0 / 3, "0.333333333333333"},
        {2e-300, "2E-300"},
        {1e30 / 3.779527559055118, "2.64583333333333E29"},
    };
    for (const auto& [value, text] : cases) {
        // Streaming value names the failing input in the message.
        EXPECT_EQ(DxfReal(value), QByteArray(text)) << value;
    }
}

TEST_F(DxfTest, EmptyDrawingIsTheSectionAlone)
{
    // With no shapes, the file is only the ENTITIES section and EOF, with CRLF endings and no
    // header section.
    EXPECT_EQ(Doc->DxfBytes(false),
              QByteArray("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    // With no text to trace, the outline export gives the same bytes.
    EXPECT_EQ(Doc->DxfBytes(true), Doc->DxfBytes(false));
}

TEST_F(DxfTest, LineGroupsFlipYAgainstTheHeight)
{
    // A page height of 96 pixels makes the flip exact: point (0, 0) writes y = 96 / Px = 25.4, and
    // (96, 0) writes x = y = 25.4.
    Doc->SetBounds(0, 0, 200, 96);
    Add("TMyLine", {{0, 0}, {96, 0}});
    // The first entity takes handle 20, layer "0", and Z groups 30 and 31 written as "0.0".
    QByteArray expected = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n5\r\n20\r\n8\r\n0\r\n10\r\n0\r\n"
                          "20\r\n25.4\r\n30\r\n0.0\r\n11\r\n25.4\r\n21\r\n25.4\r\n31\r\n0.0\r\n"
                          "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    EXPECT_EQ(Doc->DxfBytes(false), expected);
    // With height 100, the same point writes 100 / Px, the rounding also checked in the DxfNumbers
    // cases.
    Doc->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(Export()[0].Value(20), QByteArray("26.4583333333333"));
}

TEST_F(DxfTest, RectangleIsClosedPolylineWithHandles20To25)
{
    // A 30 by 40 box at (10, 20) gives one closed polyline; handles run 20 to 25 across the
    // POLYLINE, its four VERTEX entities and the SEQEND.
    Add("TMyRectangle", Box(10, 20, 30, 40));
    const std::vector<TEntity> es = Export();
    ASSERT_EQ(es.size(), 6u);
    const char* types[] = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
    for (size_t i = 0; i < es.size(); ++i) {
        EXPECT_EQ(es[i].Type, QByteArray(types[i]));
        EXPECT_EQ(es[i].Value(5).toInt(), int(20 + i));
        EXPECT_EQ(es[i].Value(8), QByteArray("0"));
    }
    const std::vector<std::pair<int, QByteArray>> header = {
        {5, "20"}, {8, "0"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "1"}};
    EXPECT_EQ(es[0].Groups, header);
    for (int k = 0; k < 4; ++k) {
        // Vertex k maps back to the rectangle's point k within 1e-4 pixel.
        const TMyPoint p = Back(es[size_t(k) + 1], 10, 20, H());
        EXPECT_NEAR(p.X, Doc->GetShapeByNo(0)->GetPoint(k).X, 1e-4);
        EXPECT_NEAR(p.Y, Doc->GetShapeByNo(0)->GetPoint(k).Y, 1e-4);
        EXPECT_EQ(es[size_t(k) + 1].Value(30), QByteArray("0.0"));
    }
}

TEST_F(DxfTest, EllipseIsCircleOnlyWhenItsSemiAxesDifferByLessThanHalfAPixel)
{
    // The first case's semi-axes differ by 0.3 pixel and must give a CIRCLE; the second differs by
    // 1 pixel and must give a polyline.
    struct TCase {
        float a, b;
        const char* type;
    };
    for (const TCase& c : {TCase{50, 50.3f, "CIRCLE"}, TCase{50, 51, "POLYLINE"}}) {
        Doc->DeleteAllShapes();
        // The box is built around the centre (100, 200) with semi-axes a and b.
        Add("TMyEllipse", Box(100 - c.a, 200 - c.b, 2 * c.a, 2 * c.b));
        const std::vector<TEntity> es = Export();
        ASSERT_FALSE(es.empty());
        EXPECT_EQ(es[0].Type, QByteArray(c.type)) << c.a << " " << c.b;
        if (es[0].Type == "CIRCLE") {
            // The circle's radius is checked against a, the first semi-axis.
            EXPECT_NEAR(es[0].Real(40) * Px, c.a, 1e-9);
            EXPECT_NEAR(es[0].Real(10) * Px, 100, 1e-9);
            continue;
        }
        // The 3D polyline: its header at the left end, 181 vertices, flag 8 and vertex flag 32.
        EXPECT_EQ(es[0].Value(70), QByteArray("8"));
        std::vector<int> codes;
        for (const auto& g : es[0].Groups)
            codes.push_back(g.first);
        // Group order of the header: handle, layer, base point, then 66 and 70.
        EXPECT_EQ(codes, (std::vector<int>{5, 8, 10, 20, 30, 66, 70}));
        EXPECT_EQ(es[0].Value(66), QByteArray("1"));
        EXPECT_EQ(CountByType(es)[QByteArray("VERTEX")], 181);
        EXPECT_EQ(es.back().Type, QByteArray("SEQEND"));
        // The vertices of this polyline start with the layer group, with no handle group before
        // it.
        EXPECT_EQ(es[1].Groups[0], (std::pair<int, QByteArray>{8, "0"}));
        EXPECT_EQ(es[1].Value(70), QByteArray("32"));
        const auto v = Vertices(es, H());
        // The walk starts at the left end (100 - a, 200), reaches the right end at index 90, and
        // passes y = 200 + b at 45 and y = 200 - b at 135.
        EXPECT_NEAR(v[0].first, 100 - c.a, 1e-9);
        EXPECT_NEAR(v[0].second, 200, 1e-9);
        EXPECT_NEAR(v[90].first, 100 + c.a, 1e-9);
        EXPECT_NEAR(v[45].second, 200 + c.b, 1e-9); // the lower half (y down) comes first
        EXPECT_NEAR(v[135].second, 200 - c.b, 1e-9);
    }
}

TEST_F(DxfTest, TextIsInfoAloneOrEveryLineStackedUpwards)
{
    // With Info set, Info alone is written as one TEXT, whatever Lines holds.
    auto* t = static_cast<TMyText*>(Add("TMyText", Box(20, 30, 200, 60)));
    for (const char* line : {"one", "two", "three"})
        t->Lines().Add(QLatin1String(line));
    t->SetInfo(QStringLiteral("A1"));
    std::vector<TEntity> es = Export();
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].Value(1), QByteArray("A1"));
    // Group order of a TEXT: handle, layer, insert point, height, rotation, then the string.
    const std::vector<int> groups = {5, 8, 10, 20, 30, 40, 50, 1};
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(es[0].Groups[i].first, groups[i]);
    }
    // The height group is the absolute font height in millimetres.
    EXPECT_NEAR(es[0].Real(40) * Px, std::abs(t->Font().Height()), 1e-9);
    EXPECT_POINT_NEAR(Back(es[0], 10, 20, H()), t->GetPoint(3));

    // With Info empty, each entry of Lines becomes its own TEXT.
    t->SetInfo(QString());
    es = Export();
    ASSERT_EQ(es.size(), 3u);
    // Reading order: the first line on top, the last on the box's bottom-left corner.
    EXPECT_EQ(es[0].Value(1), QByteArray("one"));
    EXPECT_EQ(es[2].Value(1), QByteArray("three"));
    // A larger written y is higher on the page, so "one" stands above "two" and "two" above
    // "three".
    EXPECT_GT(es[0].Real(20), es[1].Real(20));
    EXPECT_GT(es[1].Real(20), es[2].Real(20));
    EXPECT_POINT_NEAR(Back(es[2], 10, 20, H()), t->GetPoint(3));
}

TEST_F(DxfTest, HiddenShapesAndHiddenLayersAreExported)
{
    Add("TMyLine", {{0, 0}, {10, 10}})->SetVisible(false);
    // The layer is created invisible; the ASSERT guards against a negative id meaning failure.
    const int32_t hidden = Doc->NewLayer(QStringLiteral("Hidden"), false);
    ASSERT_GE(hidden, 0);
    TMyShape* s = Add("TMyLine", {{5, 5}, {10, 10}});
    s->LayerId = hidden;
    ASSERT_FALSE(Doc->IsVisibleLayerByID(hidden));
    // Neither the shape's own visibility nor its layer's filters it out: both lines are written.
    EXPECT_EQ(CountByType(Export())[QByteArray("LINE")], 2);
}

TEST_F(DxfTest, OutlineTextWritesOnePolylinePerFigureWithEveryPoint)
{
    auto* t = static_cast<TMyText*>(Add("TMyText", Box(20, 30, 120, 60)));
    // A 40-point font gives figures large enough to count.
    t->Font().SetSize(40);
    for (const char* info : {"=", "Wg"}) {
        t->SetInfo(QLatin1String(info));
        // The outline as traced for the export: at zoom 8, divided back.
        TArrPoint q;
        std::vector<uint8_t> types;
        {
            // The path is traced under an output scope at zoom 8, so it must later be divided by 8
            // to match the exported pixels.
            TOutputScope scope(*Doc);
            scope.SetZoom(8, TOutputScope::TZoomWay::Field);
            t->GetPathPoints(Doc->Canvas(), q, types);
        }
        int figures = 0, vertices = 0;
        // Each PT_MOVETO opens a figure. A line-to counts as a vertex with its close flag masked
        // off, so a closing line-to counts too; any other type is not counted.
        for (uint8_t k : types) {
            figures += k == PT_MOVETO;
            vertices += k == PT_MOVETO || (k & ~PT_CLOSEFIGURE) == PT_LINETO;
        }
        if (QByteArray(info) == "=") {
            // The two bars of "=" make exactly two figures.
            EXPECT_EQ(figures, 2);
        }
        const std::vector<TEntity> es = Export(true);
        auto n = CountByType(es);
        // One closed POLYLINE and one SEQEND per figure, with one VERTEX per counted point.
        EXPECT_EQ(n[QByteArray("POLYLINE")], figures) << info;
        EXPECT_EQ(n[QByteArray("SEQEND")], figures) << info;
        EXPECT_EQ(n[QByteArray("VERTEX")], vertices) << info;
        // The move-to point is the first vertex of its figure.
        ASSERT_GE(es.size(), 2u);
        EXPECT_EQ(es[0].Value(70), QByteArray("1"));
        EXPECT_NEAR(es[1].Real(10) * Px, q[0].X / 8.0, 1e-9);
        EXPECT_NEAR(H() - es[1].Real(20) * Px, q[0].Y / 8.0, 1e-9);
    }
}

// ---- Arcs --------------------------------------------------------------------------------------

TEST_F(DxfTest, ArcRunsCounterClockwiseThroughPointOne)
{
    // The start and end fields hold the expected ARC angles in degrees (y up). -1 means the angles
    // are not checked.
    struct TCase {
        TArrMyPoint pts;
        const char* type;
        double start, end; // ARC angles; for a LINE nothing
    };
    const TCase cases[] = {
        // Point 1 below the centre (y down): the lower half, 180 to 0 counter-clockwise.
        {{{10, 20}, {30, 40}, {50, 20}}, "ARC", 180, 0},
        // Point 1 above: the upper half.
        {{{10, 20}, {30, 0}, {50, 20}}, "ARC", 0, 180},
        // The same halves drawn the other way round.
        {{{50, 20}, {30, 40}, {10, 20}}, "ARC", 180, 0},
        {{{50, 20}, {30, 0}, {10, 20}}, "ARC", 0, 180},
        // Three quarters: from the top through the left to the right.
        {{{30, 0}, {10, 20}, {50, 20}}, "ARC", 90, 0},
        {{{50, 20}, {10, 20}, {30, 0}}, "ARC", 90, 0},
        // Point 2 within 3 pixels of the line through points 0 and 1: drawn straight.
        {{{0, 0}, {100, 0}, {200, 3}}, "LINE", 0, 0},
        {{{0, 0}, {100, 0}, {200, 4}}, "ARC", -1, -1},
        // Point 1 on point 0: nothing drawn, nothing written.
        {{{0, 0}, {0, 0}, {50, 50}}, "", 0, 0},
    };
    for (const TCase& c : cases) {
        Doc->DeleteAllShapes();
        Add("TMyElliArc", c.pts);
        const std::vector<TEntity> es = Export();
        SCOPED_TRACE(testing::Message() << c.pts[0].X << "," << c.pts[0].Y << " " << c.pts[1].X
                                        << "," << c.pts[1].Y << " " << c.pts[2].X << ","
                                        << c.pts[2].Y);
        // An empty type means no entity may be written at all.
        if (!*c.type) {
            EXPECT_TRUE(es.empty());
            continue;
        }
        ASSERT_EQ(es.size(), 1u);
        ASSERT_EQ(es[0].Type, QByteArray(c.type));
        if (es[0].Type == "LINE") {
            // The straight case goes from point 0 to point 2.
            EXPECT_POINT_NEAR(Back(es[0], 10, 20, H()), c.pts[0]);
            EXPECT_POINT_NEAR(Back(es[0], 11, 21, H()), c.pts[2]);
            continue;
        }
        if (c.start >= 0) {
            // Every checked arc has centre (30, 20) and radius 20 in document pixels.
            EXPECT_NEAR(es[0].Real(10) * Px, 30, 1e-9);
            EXPECT_NEAR(H() - es[0].Real(20) * Px, 20, 1e-9);
            EXPECT_NEAR(es[0].Real(40) * Px, 20, 1e-9);
            EXPECT_NEAR(es[0].Real(50), c.start, 1e-9);
            EXPECT_NEAR(es[0].Real(51), c.end, 1e-9);
        }
    }
}

// ---- Texts -------------------------------------------------------------------------------------

TEST_F(DxfTest, TextRotationIsTheNegatedAngleInDegrees)
{
    // The orientation is set in radians and must come back as degrees. The screen's y-down axis
    // flips the sense, so 30 degrees writes -30.
    auto* t = static_cast<TMyText*>(Add("TMyText", Box(100, 100, 80, 30)));
    t->SetInfo(QStringLiteral("turned"));
    for (double degrees : {30.0, -30.0}) {
        t->SetOrientationFields(float(degrees * Pi / 180), false, false);
        const std::vector<TEntity> es = Export();
        ASSERT_EQ(es.size(), 1u);
        EXPECT_NEAR(es[0].Real(50), -degrees, 1e-5);
    }
}

TEST_F(DxfTest, LinesKeepReadingOrderAlongTheTurnedUpDirection)
{
    auto* t = static_cast<TMyText*>(Add("TMyText", Box(100, 100, 120, 60)));
    for (const char* line : {"first", "second", "last"})
        t->Lines().Add(QLatin1String(line));
    // The bottom-left corner is where the last line sits; earlier lines step up from it by one
    // line height each.
    const TMyPoint p3 = t->GetPoint(3);
    // h is one line's height as the shape measures it; it is the step expected between stacked
    // lines.
    const double h = t->GetTextWidthHeight(Doc->Canvas(), QStringLiteral("first"), t->Font(), 0, 1).Y;
    ASSERT_GT(h, 0);
    struct TCase {
        double degrees;
        double upx, upy; // the text's up direction on the screen
    };
    // At 0 degrees "up" is (0, -1) on screen; at 90 degrees it is (1, 0). Line k sits (2 - k) * h
    // along that direction from point 3, so "first" lies 2h from the corner.
    for (const TCase& c : {TCase{0, 0, -1}, TCase{90, 1, 0}}) {
        t->SetOrientationFields(float(c.degrees * Pi / 180), false, false);
        const std::vector<TEntity> es = Export();
        ASSERT_EQ(es.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const TMyPoint at = Back(es[size_t(k)], 10, 20, H());
            EXPECT_NEAR(at.X, p3.X + (2 - k) * h * c.upx, 1e-3) << c.degrees << " line " << k;
            EXPECT_NEAR(at.Y, p3.Y + (2 - k) * h * c.upy, 1e-3) << c.degrees << " line " << k;
        }
        EXPECT_EQ(es[0].Value(1), QByteArray("first"));
    }
}

TEST_F(DxfTest, LineBreaksSplitTextsAndForeignCharactersAreEscaped)
{
    auto* t = static_cast<TMyText*>(Add("TMyText", Box(10, 10, 80, 30)));
    struct TCase {
        QString info;
        std::vector<QByteArray> texts;
    };
    const TCase cases[] = {
        {QStringLiteral("top\r\nbottom"), {"top", "bottom"}},
        {QStringLiteral("a\rb\nc"), {"a", "b", "c"}},
        {QString::fromUtf8("\u0416 and \u00e9\t\u20ac"), {"\\U+0416 and \xe9 \x80"}},
        {QString::fromUtf8("x\x01y"), {"x y"}},
    };
    for (const TCase& c : cases) {
        t->SetInfo(c.info);
        const std::vector<TEntity> es = Export();
        ASSERT_EQ(es.size(), c.texts.size()) << c.info.toStdString();
        for (size_t i = 0; i < es.size(); ++i) {
            EXPECT_EQ(es[i].Value(1), c.texts[i]);
        }
        if (es.size() > 1) {
            // As with Lines, split lines are stacked with the first on top.
            EXPECT_GT(es[0].Real(20), es[1].Real(20));
        }
    }
    // A line of Lines that holds a break is split the same way.
    t->SetInfo(QString());
    // An entry of Lines holding CRLF gives two TEXT entities.
    t->Lines().Add(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(Export().size(), 2u);
}

// ---- Curves ------------------------------------------------------------------------------------

TMyPoint Cubic(const TArrMyPoint& p, size_t s, double t)
{
    // Bernstein weights of cubic segment s, whose control points are 3s to 3s + 3. Neighbouring
    // segments share an end point, so 7 points make 2 segments.
    const double m = 1 - t;
    const double w[] = {m * m * m, 3 * m * m * t, 3 * m * t * t, t * t * t};
    double x = 0, y = 0;
    for (int i = 0; i < 4; ++i) {
        x += w[i] * p[3 * s + size_t(i)].X;
        y += w[i] * p[3 * s + size_t(i)].Y;
    }
    return {float(x), float(y)};
}

TEST_F(DxfTest, BezierFollowsEverySegmentWithinATenthOfAPixel)
{
    // Seven points make two cubic segments, from (10, 300) to (250, 200) and from (250, 200) to
    // (460, 100).
    const TArrMyPoint pts = {{10, 300}, {60, 10}, {200, 10}, {250, 200},
                             {300, 390}, {420, 390}, {460, 100}};
    TMyShape* s = Add("TMyPolyBezier", pts);
    s->Brush().SetStyle(TBrushStyle::bsClear);
    // With the brush cleared the curve counts as not filled, so its polyline must be open.
    std::vector<TEntity> es = Export();
    EXPECT_EQ(es[0].Value(70), QByteArray("0")); // not filled: open
    const auto v = Vertices(es, H());
    ASSERT_GE(v.size(), 3u);
    EXPECT_NEAR(v.front().first, 10, 1e-9);
    EXPECT_NEAR(v.back().first, 460, 1e-9);
    EXPECT_NEAR(v.back().second, 100, 1e-9);
    // Every chord's middle lies within 0.1 pixel of the curve.
    std::vector<TMyPoint> curve;
    for (size_t seg = 0; seg < 2; ++seg)
        for (int k = 0; k <= 20000; ++k)
            curve.push_back(Cubic(pts, seg, k / 20000.0));
    double worst = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double mx = (v[i].first + v[i + 1].first) / 2, my = (v[i].second + v[i + 1].second) / 2;
        double best = 1e9;
        for (const TMyPoint& c : curve)
            best = std::min(best, std::hypot(c.X - mx, c.Y - my));
        worst = std::max(worst, best);
    }
    // The chord sag must stay within 0.1 pixel but exceed 0.01, which is only met when the curve
    // is flattened to a tolerance rather than sampled finely.
    EXPECT_LE(worst, 0.1);
    EXPECT_GT(worst, 0.01); // flattened, not sampled point by point

    s->Brush().SetStyle(TBrushStyle::bsSolid);
    // The same curve with a solid brush is written closed.
    EXPECT_EQ(Export()[0].Value(70), QByteArray("1")); // filled: closed
}

TEST_F(DxfTest, QuarterEllipseIsOpenAndPassesPointOne)
{
    // The points lie about on the quarter circle of radius 100 about the origin, from (100, 0)
    // through roughly (71, 71) to (0, 100).
    auto* arc = static_cast<TMyElliArc*>(Add("TMyElliArc", {{100, 0}, {71, 71}, {0, 100}}));
    arc->SetArcMode(TArcMode::amEllipse);
    arc->SetArcStyle(TArcStyle::asChord); // changes nothing in this mode
    const std::vector<TEntity> es = Export();
    EXPECT_EQ(es[0].Type, QByteArray("POLYLINE"));
    EXPECT_EQ(es[0].Value(70), QByteArray("0"));
    const auto v = Vertices(es, H());
    // An odd count leaves one middle vertex, which must fall within 1 pixel of point 1.
    ASSERT_EQ(v.size() % 2, 1u);
    EXPECT_NEAR(v.front().first, 100, 1e-9);
    EXPECT_NEAR(v.back().second, 100, 1e-9);
    const auto mid = v[v.size() / 2];
    EXPECT_LE(std::hypot(mid.first - 71, mid.second - 71), 1.0);
    // About the quarter circle of radius 100 about (0, 0).
    for (const auto& p : v) {
        EXPECT_NEAR(std::hypot(p.first, p.second), 100, 1.5);
    }

    // Degenerate points give the segment from the first point to the last.
    arc->ThePoints = {{5, 5}, {5, 5}, {5, 5}};
    // Three equal points still write a polyline, of exactly two vertices.
    EXPECT_EQ(CountByType(Export())[QByteArray("VERTEX")], 2);
}

TEST_F(DxfTest, HugeCurvesStayCapped)
{
    // 1e30 pixels, far beyond any drawable size.
    const float big = 1e30f;
    Add("TMyPolyBezier", {{0, 0}, {big, 0}, {big, big}, {0, big}, {-big, big}, {-big, 0}, {0, 0}});
    auto* arc = static_cast<TMyElliArc*>(Add("TMyElliArc", {{big, 0}, {0.7f * big, 0.7f * big}, {0, big}}));
    arc->SetArcMode(TArcMode::amEllipse);
    const std::vector<TEntity> es = Export();
    int vertices = 0;
    // The vertices are counted per polyline and reset at each SEQEND. Each polyline must hold at
    // least 2 and at most DxfMaxCurveVertices vertices, all with finite coordinates.
    for (const TEntity& e : es) {
        if (e.Type == "VERTEX") {
            ++vertices;
            EXPECT_TRUE(std::isfinite(e.Real(10)) && std::isfinite(e.Real(20)));
        } else if (e.Type == "SEQEND") {
            EXPECT_GE(vertices, 2);
            EXPECT_LE(vertices, DxfMaxCurveVertices);
            vertices = 0;
        }
    }
    // Both the Bezier and the elliptical arc are still written.
    EXPECT_EQ(CountByType(es)[QByteArray("SEQEND")], 2);
}

// ---- Degenerate shapes -------------------------------------------------------------------------

TEST_F(DxfTest, DegenerateEllipsesAndNonFiniteShapes)
{
    // Flat: the line of its other axis. A point: nothing.
    Add("TMyEllipse", Box(50, 100, 0.2f, 40));
    // A 0.2-wide box becomes a vertical LINE from y = 100 to 140. A zero-height box becomes a
    // horizontal LINE from x = 50 to 90. The 0.3 by 0.4 box writes nothing.
    Add("TMyEllipse", Box(50, 100, 40, 0));
    Add("TMyEllipse", Box(50, 100, 0.3f, 0.4f));
    std::vector<TEntity> es = Export();
    ASSERT_EQ(es.size(), 2u);
    EXPECT_EQ(es[0].Type, QByteArray("LINE"));
    EXPECT_NEAR(Back(es[0], 10, 20, H()).Y, 100, 1e-4);
    EXPECT_NEAR(Back(es[0], 11, 21, H()).Y, 140, 1e-4);
    EXPECT_NEAR(Back(es[1], 10, 20, H()).X, 50, 1e-4);
    EXPECT_NEAR(Back(es[1], 11, 21, H()).X, 90, 1e-4);

    // Turned by 30 degrees: 181 vertices on the turned ellipse.
    Doc->DeleteAllShapes();
    // A 120 by 60 box has semi-axes 60 and 30 about its centre.
    TMyShape* e = Add("TMyEllipse", Box(140, 170, 120, 60));
    const TMyPoint c = e->GetCenterPoint();
    e->RotateChangeValueByAngle(c, Pi / 6);
    es = Export();
    const auto v = Vertices(es, H());
    ASSERT_EQ(v.size(), 181u);
    for (const auto& p : v) {
        const double dx = p.first - c.X, dy = p.second - c.Y;
        // Each vertex is turned back by 30 degrees into the ellipse's own frame and scaled by the
        // semi-axes, so it must satisfy along² + across² = 1.
        const double along = (dx * std::cos(Pi / 6) + dy * std::sin(Pi / 6)) / 60;
        const double across = (-dx * std::sin(Pi / 6) + dy * std::cos(Pi / 6)) / 30;
        EXPECT_NEAR(along * along + across * across, 1, 1e-4);
    }

    // NaN or infinity in any point: the shape writes nothing, and the others are whole.
    Doc->DeleteAllShapes();
    const float nan = std::nanf(""), inf = INFINITY;
    for (const char* cls : {"TMyLine", "TMyPolyLine", "TMyRectangle", "TMyEllipse", "TMyPolyBezier",
                            "TMyElliArc", "TMyLineLinkLine", "TMyText", "TMyLinkLine", "TMyPolygon"}) {
        // Each class is added twice, once with NaN in one Y and once with infinity in one X. Info
        // is set so text classes would have something to write.
        TMyShape* s = Add(cls, {{0, 0}, {10, nan}, {20, 20}, {0, 20}});
        s->SetInfo(QStringLiteral("x"));
        Add(cls, {{0, 0}, {inf, 5}, {20, 20}, {0, 20}})->SetInfo(QStringLiteral("x"));
    }
    Add("TMyLine", {{1, 2}, {3, 4}});
    es = Export();
    ASSERT_EQ(es.size(), 1u);
    // Only the finite line is written, and with handle 20, so the skipped shapes use up no
    // handles.
    EXPECT_EQ(es[0].Value(5), QByteArray("20"));
}

// ---- Independence ------------------------------------------------------------------------------

class DxfIndependenceTest : public DxfTest {
protected:
    void SetUp() override
    {
        // SetZoom(2) followed by SetZoom(1) leaves the page size the way a user's zoom would.
        DxfTest::SetUp();
        // The control sized to its page, as the zoom setter leaves it.
        Doc->SetZoom(2);
        Doc->SetZoom(1);
        BuildEveryClassDrawing(*Doc);
        // On top of every class: a turned two-line text with a non-Latin letter, an ellipse with
        // fractional sizes, and a circle-mode arc.
        auto* t = static_cast<TMyText*>(Add("TMyText", Box(30, 40, 150, 50)));
        t->SetInfo(QString::fromUtf8("Zoom \u0416\r\nsecond"));
        t->SetOrientationFields(0.3f, false, false);
        Add("TMyEllipse", Box(300, 200, 81.5f, 40.25f));
        auto* arc = static_cast<TMyElliArc*>(Add("TMyElliArc", {{10, 20}, {30, 40.5f}, {50, 20}}));
        arc->SetArcMode(TArcMode::amCircle);
    }
};

TEST_F(DxfIndependenceTest, SameFileAtEveryZoom)
{
    const QByteArray text = Doc->DxfBytes(false), outline = Doc->DxfBytes(true);
    // More than two TEXT entities, so the text path is really exercised.
    EXPECT_GT(CountByType(Entities(text))[QByteArray("TEXT")], 2);
    EXPECT_EQ(Doc->Zoom(), 1.0); // the outline's zoom is put back
    // Exporting must neither depend on nor change the zoom, the control's size or the processing
    // flag.
    Doc->SetZoom(2.5);
    const int32_t w = Doc->Width(), h = Doc->Height();
    EXPECT_EQ(Doc->DxfBytes(false), text);
    EXPECT_EQ(Doc->DxfBytes(true), outline);
    EXPECT_EQ(Doc->Zoom(), 2.5);
    EXPECT_EQ(Doc->Width(), w);
    EXPECT_EQ(Doc->Height(), h);
    EXPECT_FALSE(Doc->Processing());
}

TEST_F(DxfIndependenceTest, SameFileUnderADecimalCommaLocale)
{
    const QByteArray text = Doc->DxfBytes(false), outline = Doc->DxfBytes(true);
    // The reference output must contain a decimal point for the comparison to test the locale.
    ASSERT_TRUE(text.contains("."));
    const QLocale old;
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German));
    // If the system lacks this locale, setlocale fails and leaves the C numeric locale unchanged;
    // the Qt default still switches to German.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // when the system has it
    const QByteArray textDe = Doc->DxfBytes(false), outlineDe = Doc->DxfBytes(true);
    // Both locales are restored before the comparisons, so later tests run in the old locale
    // whatever the outcome.
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());
    QLocale::setDefault(old);
    EXPECT_EQ(textDe, text);
    EXPECT_EQ(outlineDe, outline);
}

// ---- Read-back through ezdxf -------------------------------------------------------------------

// ezdxf's reading of a file (see dxf_readback.py); a null object when ezdxf is not available.
QJsonObject ReadBack(const QString& file)
{
    const QString script = QStringLiteral(QT_TESTCASE_SOURCEDIR "/dxf_readback.py");
    QProcess p;
    // The script receives the DXF path and prints a JSON object on standard output.
    p.start(QStringLiteral("/usr/bin/python3"), {script, file});
    if (!p.waitForStarted())
        return {};
    p.waitForFinished(-1);
    // A crash or exit code 3 also gives the null object. Any other non-zero exit records a failure
    // with the script's stderr, but its output is still parsed.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 3)
        return {};
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

class DxfReadBackTest : public DxfTest {
protected:
    void Check(const QString& file)
    {
        // GTEST_SKIP here returns only from Check, so callers must test IsSkipped before going on.
        const QJsonObject r = ReadBack(file);
        if (r.isEmpty())
            GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3";
        ASSERT_FALSE(r.contains("load_error")) << r["load_error"].toString().toStdString();
        // ezdxf's audit must report neither errors nor fixes, drawing must raise nothing, and no
        // entity may be skipped.
        EXPECT_EQ(r["audit"].toObject()["errors"].toArray().size(), 0)
            << QJsonDocument(r["audit"].toObject()).toJson().toStdString();
        EXPECT_EQ(r["audit"].toObject()["fixes"].toArray().size(), 0)
            << QJsonDocument(r["audit"].toObject()).toJson().toStdString();
        EXPECT_TRUE(r["draw_error"].isNull()) << r["draw_error"].toString().toStdString();
        EXPECT_EQ(r["skipped"].toArray().size(), 0);
        const QJsonObject drawn = r["drawn"].toObject();
        // Kept for the calling test, which walks the entities in file order.
        Read = r["entities"].toArray();
        for (const QJsonValue& e : Read) {
            const QJsonObject o = e.toObject();
            // Each entity's handle must have been drawn at least once.
            EXPECT_GT(drawn[o["handle"].toString()].toInt(), 0)
                << o["type"].toString().toStdString() << " " << o["handle"].toString().toStdString();
        }
        // Our own limits, which the audit lets pass.
        std::set<QString> handles;
        for (const QJsonValue& e : Read) {
            const QJsonObject o = e.toObject();
            EXPECT_TRUE(handles.insert(o["handle"].toString()).second);
            for (const QJsonValue& h : o["vertex_handles"].toArray()) {
                EXPECT_TRUE(handles.insert(h.toString()).second);
            }
            if (o.contains("seqend_handle")) {
                EXPECT_TRUE(handles.insert(o["seqend_handle"].toString()).second);
            }
            if (o.contains("radius")) {
                EXPECT_GT(o["radius"].toDouble(), 0);
            }
            if (o.contains("height")) {
                EXPECT_GT(o["height"].toDouble(), 0);
            }
            if (o["type"] == "POLYLINE") {
                EXPECT_GE(o["vertices"].toArray().size(), 2);
            }
        }
    }
    QJsonArray Read;
};

TEST_F(DxfReadBackTest, EveryClassDrawingLoadsAuditsAndDraws)
{
    QTemporaryDir dir;
    BuildEveryClassDrawing(*Doc);
    const QString text = dir.filePath("text.dxf"), outline = dir.filePath("outline.dxf");
    // SaveToDxf writes texts as TEXT and SaveToDxf1 writes them as outlines; both files must pass.
    Doc->SaveToDxf(text);
    Doc->SaveToDxf1(outline);
    Check(text);
    // A skip in the first Check already ends the test.
    if (IsSkipped())
        return;
    Check(outline);
}

TEST_F(DxfReadBackTest, ValuesComeBackAsTheDocumentsOwn)
{
    Doc->SetBounds(0, 0, 500, 400);
    // The page height the points are flipped against in xy.
    const double H = 400;
    // The members of a group write themselves; the group, the image, the spline, the freehand and
    // measuring lines and the link point write nothing.
    TMyShape* line = Add("TMyLine", {{10, 20}, {110.5f, 30.25f}});
    TMyShape* poly = Add("TMyPolyLine", {{5, 5}, {50, 7}, {70, 90}});
    TMyShape* link = Add("TMyLinkLine", {{200, 5}, {250, 5}, {250, 60}});
    TMyShape* rect = Add("TMyRectangle", Box(20, 200, 80, 40));
    TMyShape* polygon = Add("TMyPolygon", {{300, 300}, {350, 310}, {320, 380}});
    TMyShape* arc = Add("TMyElliArc", {{10, 20}, {30, 40}, {50, 20}});
    auto* quarter = static_cast<TMyElliArc*>(Add("TMyElliArc", {{400, 100}, {371, 171}, {300, 200}}));
    quarter->SetArcMode(TArcMode::amEllipse);
    // A 10 by 10 box centred at (155, 155); the check below expects two circles from it, of radius
    // 5 and 2.5.
    Add("TMyLineLinkLine", Box(150, 150, 10, 10));
    TMyShape* round = Add("TMyEllipse", Box(200, 200, 40, 40.2f));
    Add("TMyEllipse", Box(200, 300, 60, 30));
    TMyShape* bezier = Add("TMyPolyBezier", {{10, 380}, {40, 300}, {90, 300}, {120, 380}});
    bezier->Brush().SetStyle(TBrushStyle::bsClear);
    auto* text = static_cast<TMyText*>(Add("TMyText", Box(300, 20, 150, 40)));
    text->SetInfo(QString::fromUtf8("Ж text"));
    text->SetOrientationFields(float(Pi / 6), false, false);
    for (const char* cls : {"TMyFreeLine", "TMyRuleLine", "TMyBLine", "TMyImage", "TMyLinkPoint"})
        Add(cls, Box(1, 1, 30, 30));
    TArrMyShape members = {line, rect, bezier};
    // Grouping line, rectangle and Bezier must not move them in the file, which still follows
    // drawing order.
    ASSERT_GE(Doc->GroupShapes(members, false), 0);

    QTemporaryDir dir;
    const QString file = dir.filePath("values.dxf");
    Doc->SaveToDxf(file);
    Check(file);
    if (IsSkipped())
        return;

    std::map<QString, int> counts;
    for (const QJsonValue& e : Read)
        ++counts[e.toObject()["type"].toString()];
    // The five LINE entities are the line plus two segments each from the polyline and the link
    // line. The five polylines are the rectangle, polygon, quarter ellipse, oval and Bezier. The
    // three circles are two from the link-line shape plus the round ellipse.
    const std::map<QString, int> expected = {{"LINE", 1 + 2 + 2}, {"POLYLINE", 5}, {"ARC", 1},
                                             {"CIRCLE", 3}, {"TEXT", 1}};
    EXPECT_EQ(counts, expected);

    // Document pixels to written millimetres, flipped against H = 400.
    auto xy = [&](double x, double y) { return std::pair<double, double>{x / Px, (H - y) / Px}; };
    auto at = [&](const QJsonValue& v) {
        const QJsonArray a = v.toArray();
        return std::pair<double, double>{a[0].toDouble(), a[1].toDouble()};
    };
    // Values must agree within 1e-9 mm, the precision 15 digits keep at these sizes.
    auto near = [](std::pair<double, double> a, std::pair<double, double> b) {
        return std::abs(a.first - b.first) <= 1e-9 && std::abs(a.second - b.second) <= 1e-9;
    };
    auto pointOf = [&](const TMyShape* s, int k) { return xy(s->GetPoint(k).X, s->GetPoint(k).Y); };
    // The expected entities in file order (drawing order: the group's members keep their places).
    std::vector<std::function<void(const QJsonObject&)>> checks;
    auto lineCheck = [&](std::pair<double, double> a, std::pair<double, double> b) {
        checks.push_back([=](const QJsonObject& o) {
            EXPECT_EQ(o["type"], "LINE");
            EXPECT_TRUE(near(at(o["start"]), a) && near(at(o["end"]), b));
        });
    };
    auto polyCheck = [&](std::vector<std::pair<double, double>> v, int flags, int vflags) {
        checks.push_back([=](const QJsonObject& o) {
            EXPECT_EQ(o["type"], "POLYLINE");
            EXPECT_EQ(o["flags"].toInt(), flags);
            const QJsonArray got = o["vertices"].toArray();
            ASSERT_EQ(size_t(got.size()), v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_TRUE(near(at(got[qsizetype(i)]), v[i])) << i;
                EXPECT_EQ(o["vertex_flags"].toArray()[qsizetype(i)].toInt(), vflags);
            }
        });
    };
    auto circleCheck = [&](std::pair<double, double> c, double r) {
        checks.push_back([=](const QJsonObject& o) {
            EXPECT_EQ(o["type"], "CIRCLE");
            EXPECT_TRUE(near(at(o["center"]), c));
            EXPECT_NEAR(o["radius"].toDouble(), r / Px, 1e-9);
        });
    };
    auto corners = [&](const TMyShape* s) {
        std::vector<std::pair<double, double>> v;
        for (int k = 0; k < s->GetPointsCount(); ++k)
            v.push_back(pointOf(s, k));
        return v;
    };
    auto curve = [&](const std::vector<TDxfPoint>& pts) {
        std::vector<std::pair<double, double>> v;
        for (const TDxfPoint& p : pts)
            v.push_back(xy(p.X, p.Y));
        return v;
    };
    lineCheck(pointOf(line, 0), pointOf(line, 1));
    lineCheck(pointOf(poly, 0), pointOf(poly, 1));
    lineCheck(pointOf(poly, 1), pointOf(poly, 2));
    lineCheck(pointOf(link, 0), pointOf(link, 1));
    lineCheck(pointOf(link, 1), pointOf(link, 2));
    polyCheck(corners(rect), 1, 0);
    polyCheck(corners(polygon), 1, 0);
    checks.push_back([&](const QJsonObject& o) {
        EXPECT_EQ(o["type"], "ARC");
        EXPECT_TRUE(near(at(o["center"]), xy(30, 20)));
        EXPECT_NEAR(o["radius"].toDouble(), 20 / Px, 1e-9);
        EXPECT_NEAR(o["start_angle"].toDouble(), 180, 1e-9);
        EXPECT_NEAR(o["end_angle"].toDouble(), 0, 1e-9);
        (void)arc;
    });
    // The quarter's vertices come from the same QuarterEllipseVertices the writer uses, as an open
    // polyline.
    polyCheck(curve(QuarterEllipseVertices(quarter->GetPoint(0), quarter->GetPoint(1),
                                           quarter->GetPoint(2))),
              0, 0);
    circleCheck(xy(155, 155), 5);
    circleCheck(xy(155, 155), 2.5);
    // The 40 by 40.2 ellipse differs by less than half a pixel and stays a circle of radius 20.
    circleCheck(xy(round->GetCenterPoint().X, round->GetCenterPoint().Y), 20);
    std::vector<std::pair<double, double>> ovalPts;
    // The 60 by 30 ellipse has centre (230, 315) and semi-axes 30 and 15. Its 181 vertices step
    // evenly in x, from x = 200 to 260 along the lower half, then back along the upper half. At k
    // = 45, x = 230 and y = 330.
    for (int k = 0; k <= 180; ++k) {
        const int j = k <= 90 ? k : 180 - k;
        const double x = 200 + j * (60.0 / 90);
        const double d = (x - 230) / 30;
        // fabs keeps rounding at d = ±1 from taking the root of a tiny negative number.
        const double y = 315 + (k <= 90 ? 1 : -1) * std::sqrt(std::fabs((1 - d * d) * 15 * 15));
        ovalPts.push_back(xy(x, y));
    }
    // Flags 8 and 32 mark the 3D polyline and its vertices, as in the ellipse test.
    polyCheck(ovalPts, 8, 32);
    polyCheck(curve(BezierVertices(bezier->ThePoints)), 0, 0);
    checks.push_back([&](const QJsonObject& o) {
        EXPECT_EQ(o["type"], "TEXT");
        EXPECT_TRUE(near(at(o["insert"]), pointOf(text, 3)));
        EXPECT_NEAR(o["height"].toDouble(), std::abs(text->Font().Height()) / Px, 1e-9);
        // Rotation is the negated angle in degrees, and Ж is written as its escape.
        EXPECT_NEAR(o["rotation"].toDouble(), -double(text->Angle()) * 180 / Pi, 1e-9);
        EXPECT_EQ(o["text"].toString(), QStringLiteral("\\U+0416 text"));
    });
    ASSERT_EQ(size_t(Read.size()), checks.size());
    for (size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(i);
        checks[i](Read[qsizetype(i)].toObject());
    }
    // Read again because Check keeps only the entities; the script's decoding of the escape must
    // give back the document's string.
    const QJsonObject r = ReadBack(file);
    EXPECT_EQ(r["decoded_texts"].toArray()[0].toString(), QString::fromUtf8("Ж text"));

    // As outlines the text becomes closed polylines and everything else stays.
    Doc->SaveToDxf1(file);
    Check(file);
    int outlines = 0;
    for (const QJsonValue& e : Read)
        outlines += e.toObject()["type"] == "POLYLINE" && e.toObject()["flags"].toInt() == 1;
    // In the text export only the rectangle and polygon are closed, so a count above four means
    // the text added at least three closed figures.
    EXPECT_GT(outlines, 2 + 2);
    for (const QJsonValue& e : Read) {
        EXPECT_NE(e.toObject()["type"], "TEXT");
    }
}

// ---- Failure -----------------------------------------------------------------------------------

TEST_F(DxfTest, UnwritablePathRaisesAndKeepsAnExistingFile)
{
    Add("TMyLine", {{0, 0}, {10, 10}});
    QTemporaryDir dir;
    // A path whose folder does not exist raises EStreamError for both exports.
    EXPECT_THROW(Doc->SaveToDxf(dir.filePath("missing/folder/a.dxf")), EStreamError);
    EXPECT_THROW(Doc->SaveToDxf1(dir.filePath("missing/folder/a.dxf")), EStreamError);

    // A folder that refuses writing (not for root, who writes anyway): the old file stays byte
    // for byte and no temporary file is left.
    const QString file = dir.filePath("kept.dxf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Removing write permission on the folder also blocks any temporary file beside the target.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir.filePath("probe"));
    // The probe finds out whether writing is really refused; when it is not (as for root), the
    // refused-write checks are skipped.
    const bool refuses = !probe.open(QIODevice::WriteOnly);
    probe.close();
    probe.remove();
    if (refuses) {
        EXPECT_THROW(Doc->SaveToDxf(file), EStreamError);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        // The failed save leaves the old bytes and no other file in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.dxf"});
    }
    // Write permission is restored so the next save can succeed and QTemporaryDir can delete the
    // folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A successful export replaces it.
    Doc->SaveToDxf(file);
    QFile g(file);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), Doc->DxfBytes(false));
}

// An ellipse whose centre cannot be had once Armed.
class TFailingEllipse : public TMyEllipse {
public:
    using TMyEllipse::TMyEllipse;
    // Shared by every instance; the test arms it only around the failing saves.
    static inline bool Armed = false;
    TMyPoint GetCenterPoint() const override
    {
        // Throwing from GetCenterPoint makes an export fail partway through its shapes.
        if (Armed)
            throw EOutOfResources(QStringLiteral("no centre"));
        return TMyEllipse::GetCenterPoint();
    }
};

TEST_F(DxfTest, FailureAfterMegabytesWereWrittenKeepsTheOldFile)
{
    // 150 ellipses with unequal semi-axes come first, so much output is produced before the
    // failing shape, which is added last.
    for (int k = 0; k < 150; ++k)
        Add("TMyEllipse", Box(float(k), 50, 80, 40));
    auto failing = std::make_unique<TFailingEllipse>(Doc.get());
    failing->ThePoints = Box(10, 10, 50, 30);
    // The shape is made by hand rather than through Add, so it takes the document's next id before
    // AddShape.
    failing->ShapeId = Doc->NextShapeId;
    std::unique_ptr<TMyShape> shape = std::move(failing);
    ASSERT_TRUE(Doc->AddShape(shape, false, false));
    // A zoom other than 1 checks that the failed export still puts it back.
    Doc->SetZoom(2);
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.dxf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TFailingEllipse::Armed = true;
    EXPECT_THROW(Doc->SaveToDxf(file), EOutOfResources);
    EXPECT_THROW(Doc->SaveToDxf1(file), EOutOfResources);
    // Disarmed before any ASSERT could return early and leave the flag set for other tests.
    TFailingEllipse::Armed = false;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.dxf"});
    EXPECT_EQ(Doc->Zoom(), 2.0);
    // After the throw, the old file, the zoom and the processing flag are all as they were.
    EXPECT_FALSE(Doc->Processing());
}

TEST_F(DxfTest, LargeFileWrittenInPiecesIsTheWholeFile)
{
    // About 2 MB of ellipses, with shapes that write nothing between them.
    for (int k = 0; k < 150; ++k) {
        Add("TMyEllipse", Box(float(k), 50, 80, 40));
        // At k = 0, 50 and 100, a line with a NaN coordinate writes nothing between the ellipses.
        if (k % 50 == 0)
            Add("TMyLine", {{0, 0}, {std::nanf(""), 1}});
    }
    const QByteArray whole = Doc->DxfBytes(false);
    // 2 << 20 is 2 MiB.
    ASSERT_GT(whole.size(), 2 << 20);
    QTemporaryDir dir;
    const QString file = dir.filePath("large.dxf");
    Doc->SaveToDxf(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // EXPECT_TRUE on == avoids printing two 2 MB arrays if they differ.
    EXPECT_TRUE(f.readAll() == whole);
}

} // namespace
} // namespace vevav::test
