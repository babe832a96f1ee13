#pragma once
// Writing an export file so that an existing one is replaced only by a complete new one.

#include <QString>
#include <functional>

class QSaveFile;

namespace vevav {

// Opens a save file for the name, lets `write` fill it and commits it. A file that cannot be
// created raises EFCreateError, a failed write or commit EWriteError; whatever fails (including
// an exception from `write`) leaves an existing file as it was and no temporary file behind.
void WriteFileSafely(const QString& fileName, const std::function<void(QSaveFile&)>& write);

} // namespace vevav
