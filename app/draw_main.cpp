// vevav-draw: a drawing editor built on the component.
//
//   vevav-draw                      opens the window
//   vevav-draw FILE.vev             opens the window with the drawing
//   vevav-draw --snapshot FILE.png  draws a small diagram the way a person would (library shapes
//                                   placed, connectors drawn with the mouse, a text, a picture),
//                                   saves a picture of the window and exits (works offscreen)

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

#include "DrawView.h"
#include "DrawWindow.h"
#include "Form3.h"
#include "document/VeVAV.h"
#include "platform/Bitmap.h"
#include "shapes/TextShape.h"

using namespace vevav;

namespace {

// A press, a few moves with the button held and a release, through the component's handlers.
void Drag(TVeVAV& d, int x0, int y0, int x1, int y1)
{
    d.MouseMove(0, x0, y0);
    d.MouseDown(TMouseButton::mbLeft, 0, x0, y0);
    for (int k = 1; k <= 4; ++k)
        d.MouseMove(ssLeft, x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4);
    d.MouseUp(TMouseButton::mbLeft, 0, x1, y1);
}

// A small landscape to place as a picture.
QImage Landscape()
{
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(200, 225, 250));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPoint(88, 22), 12, 12);
    p.setBrush(QColor(60, 140, 70));
    p.drawEllipse(QPoint(30, 95), 70, 35);
    p.drawEllipse(QPoint(100, 100), 60, 30);
    return image;
}

int Snapshot(TDrawWindow& window, const QString& file)
{
    window.resize(1240, 760);
    window.show();
    QCoreApplication::processEvents();
    TVeVAV& d = *window.Drawing;
    window.PlaceLibraryShape(QStringLiteral("Box"), {140, 120});
    window.PlaceLibraryShape(QStringLiteral("Rounded box"), {440, 120});
    window.PlaceLibraryShape(QStringLiteral("Ellipse"), {290, 230});
    window.PlaceLibraryShape(QStringLiteral("Diamond"), {140, 340});
    window.PlaceLibraryShape(QStringLiteral("Cylinder"), {440, 340});
    window.PlaceLibraryShape(QStringLiteral("Rounded box"), {290, 460});

    // Connectors from link point to link point, drawn with the mouse; the one from the ellipse
    // down crosses the one from the diamond to the cylinder and hops over it.
    const int connectors[][4] = {{200, 120, 380, 120}, {140, 156, 140, 304},
                                 {440, 156, 440, 304}, {200, 340, 380, 340},
                                 {290, 266, 290, 424}, {500, 120, 500, 340}};
    d.SetArrowStyle(TArrowStyle::ALeft);
    d.SetArrowLength(14);
    d.SetArrowAngle(20);
    for (const auto& c : connectors) {
        window.ChooseTool(TDrawTool::SpLinkLine);
        Drag(d, c[0], c[1], c[2], c[3]);
    }

    const int32_t title = d.AddShapeByCode(&d, TDrawTool::SpText, QStringLiteral("Title"),
                                           {{400, 430}, {700, 430}, {700, 500}, {400, 500}}, 0,
                                           QString());
    if (auto* text = ShapeAs<TMyText>(d.GetShapeByID(title))) {
        TStringList lines;
        lines.Add(QStringLiteral("Orders flow from box to store;"));
        lines.Add(QStringLiteral("connectors hop where they cross"));
        text->SetLines(lines);
        text->Font().SetSize(12);
        text->Brush().SetStyle(TBrushStyle::bsClear);
        text->Pen().SetStyle(TPenStyle::psClear);
    }
    TBitmap picture;
    picture.SetImage(Landscape());
    d.AddImageShapeByCode(QStringLiteral("Picture"), {560, 200}, picture);

    window.ChooseTool(TDrawTool::SpSelecting);
    d.DeSelectedAllShapesByCode();
    view::FitPage(window);
    d.Global_Changed = false;
    d.Update();
    window.RefreshState();
    QCoreApplication::processEvents();
    if (!window.grab().save(file, "PNG")) {
        std::fprintf(stderr, "vevav-draw: cannot save the snapshot to %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeVAV"));
    QCoreApplication::setApplicationName(QStringLiteral("vevav-draw"));
    RegisterBundledFonts();
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--snapshot"));
    if (at >= 0 && at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: vevav-draw [FILE.vev | --snapshot FILE.png]\n");
        return 2;
    }
    TDrawWindow window;
    if (at >= 0)
        return Snapshot(window, args.at(at + 1));
    window.show();
    if (args.size() > 1)
        window.File->OpenFile(args.at(1));
    return app.exec();
}
