#pragma once
// The demo's main window: one drawing component, a label with the screen's pixels per inch and a
// button that adds a square of one inch and a square of one millimetre, so a person can see that
// lengths come out right at the screen's resolution.

#include <QWidget>

class QLabel;
class QPushButton;

namespace vevav {
class TVeVAV;
}

// Registers the Tahoma-compatible fonts Debian's fonts-wine ships (fontconfig does not see that
// folder), so the window's Tahoma is found; without the folder Qt's substitute is used. Returns the
// number of font files registered.
int RegisterBundledFonts();

class TForm3 : public QWidget {
public:
    explicit TForm3(QWidget* parent = nullptr);

    // Children, owned by the window.
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    vevav::TVeVAV* VeVAV1 = nullptr;

    // Adds the inch square and the millimetre square unless a shape of that name exists.
    void BitBtn1Click();

private:
    void FormCreate();
};
