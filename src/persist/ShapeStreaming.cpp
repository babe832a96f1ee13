// A shape writes and reads its own record. The record layouts live with the drawing file, which
// knows every family, so these members of the shape are defined here and hand the shape to it.
// Reading raises EReadError on a short or damaged record, which leaves the shape half filled.

#include "persist/ShapeRecords.h"
#include "platform/Stream.h"
#include "shapes/MyShape.h"

namespace vevav {

void TMyShape::SaveToStream(TStream& AStream)
{
    WriteShapeRecord(AStream, *this);
}

void TMyShape::LoadFromStream(TStream& AStream)
{
    // Without a reading context the record is taken in the layout the writer produces; the
    // drawing reader, block import and libraries pass the version of their own stream instead.
    TRecordContext context =
        TRecordContext::ForStream(TRecordVersion::XPj, AStream.Size() - AStream.Position());
    ReadShapeRecord(AStream, *this, context);
}

} // namespace vevav
