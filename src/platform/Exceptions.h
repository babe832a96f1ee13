#pragma once
// The errors the component raises, the public operations that raise them, and where they are
// caught. An operation the host calls raises to the host; an operation run from one of the
// control's Qt event handlers raises to the control's event boundary.
//
// - EComponentError: a shape name that is not an identifier (ASCII letters, digits and
//   underscores, not starting with a digit; the empty name is allowed). TMyShape::SetName, and
//   through it TVeVAV::AddShapeByCode, AddShapeByCodeWithoutRepaint, AddShapeByCode2,
//   AddImageShapeByCode and RenameShapeName; no shape is added or renamed then.
// - EStringListError (StringList.h): an index out of range in TStringList::Insert, Delete,
//   Strings, SetStrings and operator[] (a shape's MultiInfo() too). The component indexes its own
//   lists only within Count().
// - EStreamError and its kinds (Stream.h): EReadError for a short or negative read (ReadBuffer,
//   the typed and text reads, CopyFrom, TMemoryStream::LoadFromStream and LoadFromFile);
//   EWriteError for a short write or a stream that cannot grow or be resized; EFOpenError and
//   EFCreateError when TFileStream (and every LoadFromFile and SaveToFile) cannot open or create
//   its file; EStreamError itself for a position before the start or a failed seek.
//   TBitmap::LoadFromStream, LoadFromFile, SaveToStream and SaveToFile pass them on.
// - EInvalidGraphic: a BMP image that is malformed or too large for the format (LoadBmp, SaveBmp,
//   and through them TBitmap's loading and saving; a failed load keeps the bitmap as it was).
// - EOutOfResources: bitmap pixels that cannot be allocated. TBitmap(width, height), SetSize,
//   SetWidth, SetHeight, SetImage, Assign and the loads; through them every copy of a bitmap
//   (TBrush::SetBitmap and Assign, TVeVAV::SetBkBitmap, AddImageShapeByCode, a shape's Assign and
//   so the undo copies made by adding and deleting shapes) and painting (the scene's off-screen
//   bitmap), which raises from Repaint and Update when they paint at once.
// - EPrinter: a print job that cannot begin or end (TPrinter::BeginDoc, EndDoc, and through them
//   TVeVAV::Print and PrintSelectedShapes); the document is left as it was.
// - EConvertError is raised nowhere at present.
// - std::bad_alloc from any operation that allocates, and whatever a host's event handler
//   (OnShapeAdded, OnPaint, OnMouseDown, ...) raises, which passes through the operation that
//   fired the event.
//
// Caught:
// - where data is loaded or imported, turning the error into a false result: TVeVAV::SetMyImage
//   (a bitmap that cannot be copied); DeleteSelectedShapes catches a failure part way (recording
//   its undo step) the same way;
// - everything else that is raised inside the control's Qt event handlers (paint, resize, move,
//   mouse, enter and leave, with the component's handlers and the host events they fire) at the
//   one event boundary of TGraphicControl, which reports it through Services().EventError and
//   leaves the control usable. No exception reaches Qt's event loop.

#include <QString>
#include <stdexcept>

namespace vevav {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

class EStreamError : public Exception { using Exception::Exception; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EInvalidGraphic : public Exception { using Exception::Exception; };
class EConvertError : public Exception { using Exception::Exception; };
class EComponentError : public Exception { using Exception::Exception; };
class EOutOfResources : public Exception { using Exception::Exception; };
class EPrinter : public Exception { using Exception::Exception; };

} // namespace vevav
