// The demo program: a window hosting one drawing component.
//
//   vevav-demo                      opens the window
//   vevav-demo --snapshot FILE.png  builds the window, presses its button once, saves a picture
//                                   of the window's client area and exits (works offscreen)

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <cstdio>

#include "Form3.h"
#include "document/VeVAV.h"

namespace {

int Snapshot(TForm3& form, const QString& file)
{
    form.show();
    QCoreApplication::processEvents();
    form.BitBtn1->click();
    form.VeVAV1->Update();
    QCoreApplication::processEvents();
    const QPixmap picture = form.grab();
    if (!picture.save(file, "PNG")) {
        std::fprintf(stderr, "vevav-demo: cannot save the snapshot to %s\n",
                     qPrintable(file));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterBundledFonts();

    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--snapshot"));
    if (at >= 0 && at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: vevav-demo [--snapshot FILE.png]\n");
        return 2;
    }

    TForm3 form;
    if (at >= 0)
        return Snapshot(form, args.at(at + 1));
    form.show();
    return app.exec();
}
