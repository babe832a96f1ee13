/*
 * Opens a QSaveFile, lets the caller's writer fill it and commits it. An exception from the
 * writer, a failed flush or a stream error cancels the save before the error goes on, so the old
 * file is replaced only by a commit.
 */
#include "output/SaveFile.h"

#include <QSaveFile>

#include "platform/Exceptions.h"

namespace vevav {

void WriteFileSafely(const QString& fileName, const std::function<void(QSaveFile&)>& write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(fileName, file.errorString()));
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // A failed buffered write does not stop commit() from replacing the old file.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        // Read before cancelWriting, so the message describes the failed write.
        const QString why = file.errorString();
        file.cancelWriting();
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, why));
    }
    if (!file.commit())
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                              .arg(fileName, file.errorString()));
}

} // namespace vevav
