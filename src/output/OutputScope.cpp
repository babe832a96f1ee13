/*
 * Saves the document's Processing flag, zoom, pre-zoom and will-draw list when a scope begins, and
 * sets Processing. SetZoom records that the zoom changed, either writing the field or calling the
 * setter. The destructor puts everything back. Also draws shape trees with a depth bound and
 * checks output sizes.
 */
#include "output/OutputScope.h"

#include <cmath>

#include "document/VeVAV.h"
#include "platform/Exceptions.h"

namespace vevav {

TOutputScope::TOutputScope(TVeVAV& ADoc)
    : FDoc(ADoc), FOldProcessing(ADoc.FProcessing), FOldZoom(ADoc.FZoom),
      FOldPreZoom(ADoc.FPreZoom), FOldWillDraw(ADoc.WillDrawShapesNo)
{
    FDoc.FProcessing = true;
}

TOutputScope::~TOutputScope()
{
    if (FZoomChanged) {
        if (FUsedSetter) {
            // The setter can throw, and a destructor must not, so the failure is swallowed here.
            try {
                // Sizes the control back to the page; it nests its own Processing.
                FDoc.SetZoom(FOldZoom);
            } catch (...) {
                // The control keeps the output's size; the zoom itself is restored below.
            }
        }
        // Written directly even after the setter, so the zoom comes back even when the setter
        // threw.
        FDoc.FZoom = FOldZoom;
        FDoc.FPreZoom = FOldPreZoom;
    }
    // Swapping returns the saved list; the output's list goes into FOldWillDraw and dies with the
    // scope.
    FDoc.WillDrawShapesNo.swap(FOldWillDraw);
    FDoc.FProcessing = FOldProcessing;
}

void TOutputScope::SetZoom(double AZoom, TZoomWay AWay)
{
    FZoomChanged = true;
    if (AWay == TZoomWay::Setter) {
        FUsedSetter = true;
        FDoc.SetZoom(AZoom);
    } else {
        FDoc.FZoom = AZoom;
    }
}

void DrawShapeTree(const TVeVAV& ADoc, TMyShape* AShape, TCanvas& ACanvas)
{
    // Depth-limited: a broken parent chain cannot recurse for ever.
    struct TDraw {
        const TVeVAV& Doc;
        TCanvas& Canvas;
        void operator()(TMyShape* s, int depth) const
        {
            // A parent chain with a cycle stops once the depth exceeds the number of shapes.
            if (!s || !s->Visible() || depth > Doc.GetShapesCount())
                return;
            for (uint32_t no : s->ChildShapesNo)
                if (no <= uint32_t(INT32_MAX))
                    (*this)(Doc.GetShapeByNo(int32_t(no)), depth + 1);
            s->Draw(Canvas);
        }
    };
    TDraw{ADoc, ACanvas}(AShape, 0);
}

void CheckScale(double AScale, const char* AName)
{
    // !isfinite catches NaN and infinities; <= 0 catches zero and negative scales.
    if (!std::isfinite(AScale) || AScale <= 0)
        throw EInvalidGraphic(QStringLiteral("Invalid %1: %2").arg(QLatin1String(AName)).arg(AScale));
}

void CheckSize(int64_t ASize, const char* AName)
{
    if (ASize <= 0)
        throw EInvalidGraphic(QStringLiteral("Invalid %1: %2").arg(QLatin1String(AName)).arg(ASize));
}

} // namespace vevav
