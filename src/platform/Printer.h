#pragma once
// The printer: one page of a print job painted through a canvas like a bitmap. It reports what the
// component needs to place the drawing on the paper: the resolution along x and y, where the
// printable area starts on the paper, the printable size in pixels, the orientation and whether it
// prints colour. A job begins, ends or is aborted; a job that cannot begin or end raises EPrinter.
//
// The system printer is reached through Qt's QPrinter. Without a printer queue the default is a
// PDF printer that writes the page, at 600 dpi, on the drawing's own paper size, to a file.

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Types.h"

class QPaintDevice;
class QPrinter;

namespace vevav {

enum class TPrinterOrientation : uint8_t { poPortrait, poLandscape };

class TPrinter {
public:
    TPrinter();
    virtual ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Pixels per inch along x and along y.
    virtual int32_t XResolution() const = 0;
    virtual int32_t YResolution() const = 0;
    // Where the printable area begins on the paper, in printer pixels.
    virtual TPoint PhysicalOffset() const = 0;
    // The printable area in printer pixels; canvas point (0, 0) is its top-left corner.
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;
    // 2 for a printer that prints black and white (grey) only, 0 for full colour.
    virtual int32_t NumColors() const = 0;

    TPrinterOrientation Orientation() const { return FOrientation; }
    virtual void SetOrientation(TPrinterOrientation value) { FOrientation = value; }
    // The job is set to print in grey, whatever the printer can do.
    bool GrayScale() const { return FGrayScale; }
    void SetGrayScale(bool value) { FGrayScale = value; }
    // The drawing's paper in millimetres (in its orientation), told before a job begins. Printers
    // that make their paper to fit the drawing (the PDF printer) take it; others keep their own.
    virtual void SetDrawingPage(double widthMm, double heightMm);
    // The file a printer that writes files writes to; empty for the printer's own choice.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }

    // The canvas of the page being printed (IsPrinter is true on it).
    TCanvas& Canvas() { return FCanvas; }
    bool Printing() const { return FPrinting; }
    // Starts a job; raises EPrinter when the printer refuses, and no job is under way then.
    void BeginDoc();
    // Hands the page to the printer. Raises EPrinter when that fails; the job is over either way
    // and a printer writing a file leaves no partial file behind.
    void EndDoc();
    // Ends the job without printing; never raises.
    void Abort();

protected:
    // The device of a new job; nullptr (or an exception) when it cannot begin.
    virtual QPaintDevice* BeginDevice() = 0;
    // After the canvas has finished painting: deliver the job (raise EPrinter on failure).
    virtual void EndDevice() = 0;
    // Throw the job away: called while the canvas still paints on the device (painting true),
    // and again after it let the device go.
    virtual void AbortDevice(bool painting) = 0;

private:
    TCanvas FCanvas;
    TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
    bool FGrayScale = false;
    bool FPrinting = false;
    QString FFileName;
};

// A printer over QPrinter: the system's printer, or (pdf true) a PDF file at 600 dpi on the
// drawing's paper without margins, written to FileName() through a temporary file renamed when the
// job ends (default: VeVAV.pdf in the user's documents folder).
class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(bool pdf);
    ~TQtPrinter() override;

    int32_t XResolution() const override;
    int32_t YResolution() const override;
    TPoint PhysicalOffset() const override;
    int32_t PageWidth() const override;
    int32_t PageHeight() const override;
    int32_t NumColors() const override;
    void SetOrientation(TPrinterOrientation value) override;
    void SetDrawingPage(double widthMm, double heightMm) override;
    bool IsPdf() const { return FPdf; }

protected:
    QPaintDevice* BeginDevice() override;
    void EndDevice() override;
    void AbortDevice(bool painting) override;

private:
    void RemoveTemporary();
    std::unique_ptr<QPrinter> FPrinter;
    bool FPdf;
    QString FTemporary;
    QString FTarget;
};

// The default printer: the system's default printer when there is a printer queue, else the PDF
// printer.
std::unique_ptr<TPrinter> MakeDefaultPrinter();

} // namespace vevav
