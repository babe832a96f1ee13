// The demo program: a window hosting one drawing component.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VeVAV demo"));
    auto* label = new QLabel(QStringLiteral("The drawing component arrives with the demo window."));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(562, 545);
    window.show();
    return app.exec();
}
