#pragma once
// Writing a whole drawing in the newest layout: header, component settings, layers and every shape
// in drawing order, each as its class tag and its record.

namespace vevav {

class TStream;
class TVeVAV;

// Writes at the stream's position. Raises what the stream raises (EWriteError, ...) and
// EInvalidGraphic for a picture the format cannot hold; bytes written before stay in the stream.
void WriteDrawing(TStream& S, TVeVAV& ADrawing);

} // namespace vevav
