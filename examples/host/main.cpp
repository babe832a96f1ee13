// A host program: one drawing component in a main window. It adds a few shapes by code, counts
// them in the status bar as the component announces each one, and can save a picture of itself.
//
//   vevav-host                      opens the window
//   vevav-host --snapshot FILE.png  draws the window, saves it as a PNG picture and exits
//                                   (works without a display: QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>
#include <QStringList>
#include <cstdio>

#include <vevav/VeVAV.h>

using namespace vevav;

class HostWindow : public QMainWindow {
public:
    HostWindow()
    {
        setWindowTitle(QStringLiteral("VeVAV host"));
        resize(640, 480);

        Drawing = new TVeVAV(this);
        setCentralWidget(Drawing);
        Drawing->SetColorOfBackGround(clWhite);
        Drawing->SetTheUNIT(TUnits::mm);

        // The component calls this for every shape it adds, whether by code or drawn by mouse.
        Drawing->OnShapeAdded = [this](TMyShape*& shape, int32_t shapeCount) {
            const QString line = QStringLiteral("Added %1 (%2): %3 shape(s) in the drawing")
                                     .arg(shape->Name(), shape->ClassName())
                                     .arg(shapeCount);
            statusBar()->showMessage(line);
            std::printf("%s\n", qPrintable(line));
        };

        AddShapes();
    }

    TVeVAV* Drawing = nullptr;

private:
    // Points are in the component's pixels; each shape is named and not turned (angle 0).
    void AddShapes()
    {
        const int32_t box = Drawing->AddShapeByCode(
            Drawing, TDrawTool::SpRectangle, QStringLiteral("Box"),
            {{40, 40}, {240, 40}, {240, 160}, {40, 160}}, 0, QString());
        if (TMyShape* shape = Drawing->GetShapeByID(box)) {
            shape->Brush().SetColor(clAqua);
            shape->MultiInfo().Add(QStringLiteral("A box"));
        }

        const int32_t ellipse = Drawing->AddShapeByCode(
            Drawing, TDrawTool::SpEllipse, QStringLiteral("Ellipse"),
            {{320, 60}, {520, 60}, {520, 200}, {320, 200}}, 0, QString());
        if (TMyShape* shape = Drawing->GetShapeByID(ellipse))
            shape->Brush().SetColor(clYellow);

        Drawing->AddShapeByCode(Drawing, TDrawTool::SpLine, QStringLiteral("Line"),
                                {{60, 260}, {500, 340}}, 0, QString());
        Drawing->Invalidate();
    }
};

static int SaveSnapshot(HostWindow& window, const QString& file)
{
    window.show();
    QCoreApplication::processEvents();
    window.Drawing->Update();
    const QPixmap picture = window.grab();
    if (!picture.save(file, "PNG")) {
        std::fprintf(stderr, "vevav-host: cannot save the snapshot to %s\n", qPrintable(file));
        return 1;
    }
    std::printf("Saved %s\n", qPrintable(file));
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--snapshot"));
    if (at >= 0 && at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: vevav-host [--snapshot FILE.png]\n");
        return 2;
    }

    HostWindow window;
    if (at >= 0)
        return SaveSnapshot(window, args.at(at + 1));
    window.show();
    return app.exec();
}
