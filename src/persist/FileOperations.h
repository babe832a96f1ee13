#pragma once
// Writing a file so that it replaces an older one only when every byte of the new one is on disk.

#include <QString>
#include <functional>

namespace vevav {

class TStream;

// Writes a file through AWrite into a temporary file beside it, and replaces FileName with it only
// when AWrite returned true and every byte was written and committed. On false the old file is
// left byte for byte and no temporary file stays behind. Raises EFCreateError when the file cannot
// be created at all (a missing folder, a folder that refuses writing).
bool WriteFileReplacing(const QString& FileName, const std::function<bool(TStream&)>& AWrite);

} // namespace vevav
