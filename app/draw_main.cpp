// vevav-draw: a window with the drawing component and a tool bar, to draw and edit by hand.
//
//   vevav-draw                      opens the window
//   vevav-draw --snapshot FILE.png  draws a few shapes with the mouse handlers, drags one, saves
//                                   a picture of the window and exits (works offscreen)

#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

#include "DrawWindow.h"
#include "Form3.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

void Click(TVeVAV& d, int x, int y, TShiftState shift = 0)
{
    d.MouseMove(shift, x, y);
    d.MouseDown(TMouseButton::mbLeft, shift, x, y);
    d.MouseUp(TMouseButton::mbLeft, shift, x, y);
}

int Snapshot(TDrawWindow& window, const QString& file)
{
    window.show();
    QCoreApplication::processEvents();
    TVeVAV& d = *window.Drawing;
    d.SetShapeTool(TDrawTool::SpRectangle);
    Click(d, 60, 60);
    Click(d, 220, 160);
    d.SetShapeTool(TDrawTool::SpEllipse);
    Click(d, 260, 80);
    Click(d, 380, 200, ssShift);
    d.SetShapeTool(TDrawTool::SpPolyLine);
    for (auto [x, y] : {std::pair{80, 260}, {200, 320}, {320, 260}, {440, 320}})
        Click(d, x, y);
    Click(d, 440, 320);
    // Drag the rectangle a little to the right.
    d.MouseMove(0, 140, 100);
    d.MouseDown(TMouseButton::mbLeft, 0, 140, 100);
    d.MouseMove(ssLeft, 160, 100);
    d.MouseMove(ssLeft, 180, 100);
    d.MouseUp(TMouseButton::mbLeft, 0, 180, 100);
    d.Update();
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
        std::fprintf(stderr, "usage: vevav-draw [--snapshot FILE.png]\n");
        return 2;
    }
    TDrawWindow window;
    if (at >= 0)
        return Snapshot(window, args.at(at + 1));
    window.show();
    return app.exec();
}
