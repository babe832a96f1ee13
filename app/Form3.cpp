/*
 * Builds a demo window whose drawing component is set up property by property, and adds a one-inch
 * square and a one-millimetre square sized from the screen's pixels per inch. The constructor
 * creates the label, the button and the component, applies the component's drawing, grid, page and
 * pen settings, and then calls FormCreate to show the resolution in the label. BitBtn1Click reads
 * the resolution again and hands each square to AddSquare. AddSquare adds a rectangle shape by
 * code and writes an info line into it. RegisterBundledFonts is separate: it registers font files
 * with Qt's font database and reports how many were accepted.
 */
#include "Form3.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "document/VeVAV.h"
#include "platform/Color.h"
#include "platform/Services.h"

using namespace vevav;

namespace {

// Sizes are in pixels, so widget text keeps the same pixel height at any screen resolution, unlike
// the squares, whose sizes follow PixelsPerInch.
QFont Tahoma(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A Tahoma font of the component's own kind, height -11, no style.
TFont ComponentTahoma()
{
    TFont f;
    f.SetName(QStringLiteral("Tahoma"));
    f.SetHeight(-11);
    f.SetCharset(DEFAULT_CHARSET);
    f.SetColor(clWindowText);
    f.SetStyle(0);
    return f;
}

// Adds one square of the given side in control pixels, with its left top corner at (left, top),
// and writes the info line into it.
void AddSquare(TVeVAV* doc, const QString& name, double left, double top, double side,
               const QString& info)
{
    // Corners summed in double precision, narrowed once at the store.
    const float l = float(left), t = float(top);
    const float r = float(left + side), b = float(top + side);
    // The corners go clockwise on screen from the left top; for left 0, top 0 and side 96 they are
    // (0,0), (96,0), (96,96), (0,96).
    const int32_t id = doc->AddShapeByCode(doc, TDrawTool::SpRectangle, name,
                                           {{l, t}, {r, t}, {r, b}, {l, b}}, 0, QString());
    if (id == -1)
        return; // not added: there is no shape to write into
    // The shape is looked up again by the returned id to reach its MultiInfo.
    if (TMyShape* shape = doc->GetShapeByID(id))
        shape->MultiInfo().Add(info);
}

} // namespace

// Looks only in the one fixed folder, not in its subfolders; a file Qt cannot load
// (addApplicationFont gives -1) is skipped and not counted.
int RegisterBundledFonts()
{
    const QDir dir(QStringLiteral("/usr/share/wine/fonts"));
    if (!dir.exists())
        return 0;
    int registered = 0;
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files);
    for (const QString& file : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) != -1)
            ++registered;
    }
    return registered;
}

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form3"));
    resize(562, 545);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(Tahoma(11, false));

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setGeometry(152, 8, 40, 14);
    Label1->setFont(Tahoma(12, true));

    BitBtn1 = new QPushButton(QStringLiteral("Draw 1X1 inch and  1X1 MM  Rectangle"), this);
    BitBtn1->setGeometry(104, 432, 337, 73);
    BitBtn1->setFont(Tahoma(15, true));
    // The window is the connection's context, so the handler is dropped when the window is
    // destroyed.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    VeVAV1 = new TVeVAV(this);
    VeVAV1->SetBounds(40, 89, 465, 321);
    VeVAV1->SetCursor(crCross);
    VeVAV1->SetArcMode(TArcMode::amCircle);
    VeVAV1->SetArrowAngle(10);
    VeVAV1->SetArrowLength(30);
    VeVAV1->SetArrowOffset(0);
    VeVAV1->SetArrowStyle(TArrowStyle::ANone);
    VeVAV1->SetBkBitmapMode(TBkBitmapMode::Center);
    VeVAV1->SetColorOfBackGround(clWhite);
    VeVAV1->SetColorOfHot(clLime);
    VeVAV1->SetDragEnable(true);
    VeVAV1->SetDragMode(TDragMode::dgBoth);
    VeVAV1->SetDragTrace(true);
    VeVAV1->SetFont(ComponentTahoma());
    TGridObject& grid = VeVAV1->GridOperation();
    grid.SetGridColor(clSilver);
    grid.SetGridHeight(20);
    grid.SetGridPenSize(1);
    grid.SetGridType(TGridType::gLine);
    grid.SetGridWidth(20);
    VeVAV1->SetLinklineAroundShape(true);
    VeVAV1->SetLockBound(false);
    VeVAV1->SetMergeLineShape(false);
    VeVAV1->SetMouseEffect(true);
    VeVAV1->SetOperateAllLayer(true);
    VeVAV1->SetPageFootAlignment(TAlignment::taRightJustify);
    VeVAV1->SetPageFootFont(ComponentTahoma());
    VeVAV1->SetPageHeadFont(ComponentTahoma());
    VeVAV1->SetPageHeight(85);
    VeVAV1->SetPageOrientation(TPageOrientation::poPortrait);
    VeVAV1->SetPageStyle(TPageStyle::CustomerPage);
    VeVAV1->SetPageWidth(123);
    VeVAV1->SetPenStyleJoinType(TPenStyleJoinType::psjtROUND);
    VeVAV1->SetPenStyleEndCapType(TPenStyleEndCapType::psectROUND);
    VeVAV1->SetPrintABorder(true);
    VeVAV1->SetPrintBackground(false);
    VeVAV1->SetRatio(1);
    VeVAV1->SetResizeEnable(true);
    VeVAV1->SetReturnToSelecting(true);
    VeVAV1->SetRotateConstraintDegree(0);
    VeVAV1->SetRotateEnable(true);
    VeVAV1->SetShapeTool(TDrawTool::SpSelecting);
    VeVAV1->SetSnap(true);
    VeVAV1->SetTheUNIT(TUnits::mm);
    VeVAV1->SetXYMode(TXYMode::Mode0);
    VeVAV1->SetZoom(1);

    // Runs last because it writes into Label1, which must exist by then.
    FormCreate();
}

void TForm3::FormCreate()
{
    // At 96 pixels per inch the label reads "Current  PixelsPerInch: 96".
    Label1->setText(QStringLiteral("Current  PixelsPerInch: ") +
                    QString::number(Screen::PixelsPerInch()));
    // The label sizes itself to its caption, keeping its left top corner.
    Label1->adjustSize();
}

void TForm3::BitBtn1Click()
{
    const int p = Screen::PixelsPerInch();
    // Each square is checked by name on its own. A click after a partial earlier run adds only the
    // missing square, and later clicks add nothing.
    if (!VeVAV1->GetShapeByName(QStringLiteral("RectangleShape_inch")))
        AddSquare(VeVAV1, QStringLiteral("RectangleShape_inch"), 0, 0, p,
                  QStringLiteral("This is 1X1 inch rectangle"));
    if (VeVAV1->GetShapeByName(QStringLiteral("RectangleShape_mm")))
        return;
    // Pixels in one millimetre: a fraction.
    const double s = p / 25.4;
    // For p = 96, s = 96 / 25.4 ≈ 3.78, so the square spans x from 200 to about 203.78 and y from
    // 0 to about 3.78, to the right of the inch square.
    AddSquare(VeVAV1, QStringLiteral("RectangleShape_mm"), 200, 0, s,
              QStringLiteral("This is 1X1 MM rectangle"));
}
