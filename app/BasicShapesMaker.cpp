// Makes the library of basic connectable shapes vevav-draw offers in its palette: a box, a rounded
// box, an ellipse, a diamond and a cylinder, each with a link point in the middle of each side, so
// that connectors drawn between them stay attached when they move. Run at build time:
//
//   vevav-basic-shapes FILE.zlb

#include <QApplication>
#include <QString>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "document/VeVAV.h"
#include "persist/LibManager.h"

using namespace vevav;

namespace {

constexpr float W = 120;
constexpr float H = 72;

TMyShape* Add(TVeVAV& doc, const char* cls, TArrMyPoint points)
{
    TMyShape* s = doc.CreateAddShapeByName(QString::fromLatin1(cls));
    s->ThePoints = std::move(points);
    s->CenterPoint = s->ComputeCenterPoint(int(s->ThePoints.size()));
    s->Pen().SetColor(clBlack);
    s->Pen().SetWidth(2);
    s->Brush().SetColor(clWhite);
    return s;
}

TArrMyPoint Box(float l, float t, float r, float b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// Points of a quarter of an ellipse about (cx, cy) from angle a0 to a1 (radians, y down).
void Arc(TArrMyPoint& out, float cx, float cy, float rx, float ry, double a0, double a1, int steps)
{
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        out.push_back({float(cx + rx * std::cos(a)), float(cy + ry * std::sin(a))});
    }
}

// The four side middles of the W x H box as link points.
TArrMyShape WithPorts(TVeVAV& doc, TArrMyShape shapes)
{
    const TMyPoint ports[] = {{0, H / 2}, {W / 2, 0}, {W, H / 2}, {W / 2, H}};
    for (const TMyPoint& p : ports)
        shapes.push_back(Add(doc, "TMyLinkPoint", Box(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2)));
    return shapes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vevav-basic-shapes FILE.zlb\n");
        return 2;
    }
    constexpr double pi = std::numbers::pi;
    TVeVAV doc;
    TLibManager lib;
    bool ok = true;
    const auto append = [&](const char* name, TArrMyShape shapes) {
        ok = ok && lib.AppendNewShape(QString::fromLatin1(name), WithPorts(doc, std::move(shapes)),
                                      TUserData(), int32_t(W), int32_t(H));
    };

    append("Box", {Add(doc, "TMyRectangle", Box(0, 0, W, H))});

    TArrMyPoint rounded;
    constexpr float r = 12;
    Arc(rounded, W - r, r, r, r, -pi / 2, 0, 4);
    Arc(rounded, W - r, H - r, r, r, 0, pi / 2, 4);
    Arc(rounded, r, H - r, r, r, pi / 2, pi, 4);
    Arc(rounded, r, r, r, r, pi, 3 * pi / 2, 4);
    append("Rounded box", {Add(doc, "TMyPolygon", rounded)});

    append("Ellipse", {Add(doc, "TMyEllipse", Box(0, 0, W, H))});

    append("Diamond", {Add(doc, "TMyPolygon", {{W / 2, 0}, {W, H / 2}, {W / 2, H}, {0, H / 2}})});

    // A body whose lower edge is half an ellipse, under a whole ellipse for the top.
    constexpr float e = 12;
    TArrMyPoint body{{0, e}};
    Arc(body, W / 2, H - e, W / 2, e, pi, 0, 16);
    body.push_back({W, e});
    append("Cylinder", {Add(doc, "TMyPolygon", body), Add(doc, "TMyEllipse", Box(0, 0, W, 2 * e))});

    if (!ok || !lib.SaveToFile(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "vevav-basic-shapes: cannot make %s\n", argv[1]);
        return 1;
    }
    return 0;
}
