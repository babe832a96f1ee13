#pragma once
// Output tests: a printer that paints its page into an image with a chosen resolution, paper
// offset, page size and colour mode, and can fail at the n-th drawing call; a rectangle whose
// painting fails at the n-th shape drawn; and a record of what must survive a failed output.

#include <QImage>
#include <memory>
#include <stdexcept>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "platform/Exceptions.h"
#include "platform/Printer.h"
#include "shapes/RectangleFamily.h"

namespace vevav::test {

class TImagePrinter : public TPrinter {
public:
    int32_t XRes = 600, YRes = 600;
    TPoint Offset{0, 0};
    int32_t PW = 1000, PH = 800;
    int32_t Colors = 0;
    // The job fails at this drawing call (0: never); Calls counts the calls of the last job.
    int32_t FailAt = 0;
    int32_t Calls = 0;
    // The zoom the component had at the first drawing call of the job.
    double ZoomSeen = 0;
    std::function<double()> ReadZoom;
    QImage Page;
    bool Delivered = false, Aborted = false;

    int32_t XResolution() const override { return XRes; }
    int32_t YResolution() const override { return YRes; }
    TPoint PhysicalOffset() const override { return Offset; }
    int32_t PageWidth() const override { return PW; }
    int32_t PageHeight() const override { return PH; }
    int32_t NumColors() const override { return Colors; }

protected:
    QPaintDevice* BeginDevice() override
    {
        Page = QImage(PW, PH, QImage::Format_RGB32);
        Page.fill(Qt::white);
        Calls = 0;
        Delivered = Aborted = false;
        Canvas().OnDrawing = [this] {
            if (++Calls == 1 && ReadZoom)
                ZoomSeen = ReadZoom();
            if (Calls == FailAt)
                throw EPrinter(QStringLiteral("paper jam"));
        };
        return &Page;
    }
    void EndDevice() override { Delivered = true; }
    void AbortDevice(bool) override { Aborted = true; }
};

// A rectangle whose painting fails at the FailAt-th shape painted since Reset.
class TFailingShape : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static inline int32_t FailAt = 0;
    static inline int32_t Drawn = 0;
    void Draw(TCanvas& c) override
    {
        if (++Drawn == FailAt)
            throw EOutOfResources(QStringLiteral("no room"));
        TMyRectangle::Draw(c);
    }
};

class OutputTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        Doc->GridOperation().SetGridType(TGridType::gNone);
        auto printer = std::make_unique<TImagePrinter>();
        Printer = printer.get();
        Printer->ReadZoom = [this] { return Doc->Zoom(); };
        Recorder().TestPrinter = std::move(printer);
        TFailingShape::FailAt = 0;
        TFailingShape::Drawn = 0;
    }
    void TearDown() override { Recorder().TestPrinter.reset(); }

    // A filled rectangle in document pixels (zoom 1) of the given colour; its identifier.
    int32_t Box(float x, float y, float w, float h, TColor colour)
    {
        const int32_t id = AddRect(x * float(Doc->Zoom()), y * float(Doc->Zoom()),
                                   w * float(Doc->Zoom()), h * float(Doc->Zoom()));
        TMyShape* s = Doc->GetShapeByID(id);
        s->Brush().SetColor(colour);
        s->Pen().SetColor(colour);
        return id;
    }
    int32_t FailingBox(float x, float y)
    {
        std::unique_ptr<TMyShape> s = std::make_unique<TFailingShape>(Doc.get());
        s->ThePoints = {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x, y + 10}};
        s->ShapeId = Doc->NextShapeId;
        const int32_t id = s->ShapeId;
        EXPECT_TRUE(Doc->AddShape(s, false, false));
        return id;
    }

    // What a failed output must leave as it was.
    struct TState {
        double Zoom;
        int32_t Width, Height;
        bool Processing;
        TMyShapeNo WillDraw;
        std::vector<TShapeSnapshot> Shapes;
        bool operator==(const TState&) const = default;
    };
    TState State() const
    {
        return {Doc->Zoom(), Doc->Width(), Doc->Height(), Doc->Processing(),
                Doc->WillDrawShapesNo, Snapshot(*Doc)};
    }

    TImagePrinter* Printer = nullptr;
};

inline TColor PixelAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

} // namespace vevav::test
