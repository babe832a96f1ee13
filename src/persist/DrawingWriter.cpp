// The drawing file's writer: always the newest layout, every text in Windows-1252.

#include "persist/DrawingWriter.h"

#include <algorithm>

#include "document/VeVAV.h"
#include "persist/FileLimits.h"
#include "persist/ShapeRecords.h"
#include "platform/Round.h"
#include "platform/Stream.h"

namespace vevav {

namespace fl = filelimits;

namespace {

// Takes a side at the current zoom back to zoom 1, and a zoom of 0 or less keeps it as is; e.g.
// 800 at zoom 2 gives 400. The clamp keeps it within the range the reader accepts.
int32_t SizeAtZoomOne(int32_t ASize, double AZoom)
{
    const double size = AZoom > 0 ? ASize / AZoom : double(ASize);
    return std::clamp(Round(size), 0, fl::kMaxControlSide);
}

} // namespace

void WriteDrawing(TStream& S, TVeVAV& D)
{
    // Five fixed-width header fields of 64, 64, 16, 10 and 64 characters; the reader keeps only
    // the version tag.
    S.WriteFixedText(QStringLiteral("Velmorastudioware"), 64);
    S.WriteFixedText(QStringLiteral("Quorvelantimbrasterfolquinadrexilumbo"), 64);
    S.WriteFixedText(QLatin1String(NewestDrawingTag), 16);
    S.WriteFixedText(QStringLiteral("20091209"), 10);
    S.WriteFixedText(QString(), 64);

    S.WriteUInt32(D.ColorOfBackGround());
    S.WriteInt32(SizeAtZoomOne(D.Width(), D.Zoom()));
    S.WriteInt32(SizeAtZoomOne(D.Height(), D.Zoom()));
    S.WriteUInt8(uint8_t(D.TheUNIT()));
    WriteBitmapBlock(S, &D.BkBitmap());
    // The reader keeps only the low byte and accepts 0 to 3.
    S.WriteInt32(int32_t(D.BkBitmapMode()));
    S.WriteDouble(D.Ratio());
    // The newest tag stores the tag and user data, which the reader reads from XPh on.
    S.WriteInt32(D.Tag());
    const auto& records = D.UserData().UserDataRecord();
    S.WriteInt32(int32_t(records.size()));
    for (const TUserDataRecord& r : records) {
        WriteText(S, r.Key);
        WriteText(S, r.Value);
    }

    // The count and the loop stop at the same cap, so the count always matches the layer records
    // written.
    S.WriteInt32(int32_t(std::min<size_t>(D.MyLayers.size(), fl::kMaxLayers)));
    for (size_t i = 0; i < D.MyLayers.size() && i < size_t(fl::kMaxLayers); ++i) {
        const LayerRec& layer = D.MyLayers[i];
        WriteText(S, layer.LayerName);
        S.WriteInt32(layer.LayerId);
        S.WriteInt32(layer.Visible ? 1 : 0);
    }
    // Written even if that layer was cut off by the cap; the reader then makes the first layer
    // current.
    S.WriteInt32(D.CurrentLayerId());

    S.WriteInt32(int32_t(D.MyShapes.size()));
    for (const TMyShape* shape : D.MyShapes) {
        // The reader trims this name and passes it to its shape factory.
        S.WriteFixedText(shape->ClassName(), 16);
        WriteShapeRecord(S, *shape);
    }
}

} // namespace vevav
