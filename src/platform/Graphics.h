#pragma once
// Pen, brush and font: plain settings objects. Each setter that changes a value calls OnChange, so an
// owner (a canvas, a shape) can react; Assign copies every setting and calls OnChange once.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Color.h"

class QImage;

namespace vevav {

class TBitmap;

// Ordinals are stored in drawing files: keep the order.
enum class TPenMode : uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
constexpr int PenModeCount = 16;

enum class TPenStyle : uint8_t {
    psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle,
    psAlternate
};
constexpr int PenStyleCount = 9;

enum class TBrushStyle : uint8_t {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
constexpr int BrushStyleCount = 8;

// Font style bits as the drawing file stores them.
using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
constexpr int FontPitchCount = 3;

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

using TNotifyEvent = std::function<void()>;

class TGraphicsObject {
public:
    TNotifyEvent OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t w); // values below 1 become 1, as a pen is never thinner than a pixel
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle s);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode m);

    void Assign(const TPen& source);

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
    TPenMode FMode = TPenMode::pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    TBrush();
    ~TBrush();
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor c); // a hollow brush becomes solid, as on the old toolkit
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle s);
    // Pattern bitmap: when set, the brush paints with the pattern instead of its colour and style.
    // The brush keeps its own copy; nullptr removes it.
    const TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(const TBitmap* bitmap);

    void Assign(const TBrush& source);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    std::unique_ptr<TBitmap> FBitmap;
};

class TFont : public TGraphicsObject {
public:
    TFont(); // pixels per inch of the screen
    QString Name() const { return FName; }
    void SetName(const QString& name);
    // Negative heights are character heights in pixels; positive ones cell heights.
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t h);
    // Size in points at the font's pixels per inch; setting it sets Height = -size * ppi / 72.
    int32_t Size() const;
    void SetSize(int32_t points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles s);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset c);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch p);
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t ppi);

    void Assign(const TFont& source);

private:
    QString FName = QStringLiteral("Tahoma");
    int32_t FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = TFontPitch::fpDefault;
    int32_t FPixelsPerInch = 96;
};

// Integer multiply-then-divide with rounding to nearest (halves away from zero, as the old platform's
// MulDiv); returns -1 when the divisor is zero or the result overflows.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

} // namespace vevav
