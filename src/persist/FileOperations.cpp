// Saving a drawing to a named file, recognising a drawing file, and loading one.

#include "persist/FileOperations.h"

#include <QFile>
#include <QSaveFile>
#include <new>

#include "document/VeVAV.h"
#include "persist/DrawingReader.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vevav {

namespace {

// The maker text a drawing file begins with, in a field of this many bytes.
constexpr int kMakerFieldBytes = 64;
const char* const kMaker = "Velmorastudioware";

// A write-only stream over a QSaveFile. A short write raises EWriteError through WriteBuffer.
class TSaveFileStream : public TStream {
public:
    explicit TSaveFileStream(QSaveFile& AFile) : FFile(AFile) {}
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override
    {
        if (count <= 0)
            return 0;
        const qint64 n = FFile.write(static_cast<const char*>(buffer), count);
        return n < 0 ? 0 : n;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        int64_t target = offset;
        if (origin == TSeekOrigin::soCurrent)
            target += FFile.pos();
        else if (origin == TSeekOrigin::soEnd)
            target += FFile.size();
        if (target < 0)
            throw EStreamError(QStringLiteral("Stream seek before the start"));
        if (target != FFile.pos() && !FFile.seek(target))
            throw EStreamError(QStringLiteral("Stream seek failed"));
        return target;
    }
    int64_t Size() override { return FFile.size(); }
    void SetSize(int64_t newSize) override
    {
        if (!FFile.resize(newSize))
            throw EWriteError(QStringLiteral("Stream write error"));
    }

private:
    QSaveFile& FFile;
};

} // namespace

bool WriteFileReplacing(const QString& FileName, const std::function<bool(TStream&)>& AWrite)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(FileName, file.errorString()));
    bool written = false;
    try {
        TSaveFileStream stream(file);
        written = AWrite(stream);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // A buffered write that failed does not stop commit() from replacing the old file: the
    // buffer is flushed and the error looked at first.
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TVeVAV::SaveToFileold(const QString& FileName)
{
    return WriteFileReplacing(FileName, [this](TStream& S) { return SaveToStream(S); });
}

bool TVeVAV::SaveToFile(const QString& FileName)
{
    // Only a drawing that reached the disk counts as saved: a host asking before it quits must
    // still see the unsaved work after a failed save.
    const bool saved = SaveToFileold(FileName);
    if (saved)
        Global_Changed = false;
    return saved;
}

bool TVeVAV::IsZAVOFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kMakerFieldBytes);
    if (head.size() < kMakerFieldBytes)
        return false;
    try {
        TMemoryStream bytes(head);
        return TrimTag(bytes.ReadFixedText(kMakerFieldBytes)) == QLatin1String(kMaker);
    } catch (const Exception&) {
        return false;
    }
}

bool TVeVAV::LoadFromFile(const QString& FileName)
{
    if (!IsZAVOFile(FileName))
        return false;
    bool loaded = false;
    try {
        TFileStream file(FileName, TFileMode::fmOpenRead);
        // The staged load changes nothing unless the whole file was read and checked.
        loaded = LoadFromStream(file);
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (loaded)
        Global_Changed = false;  // the document now equals the file
    return loaded;
}

} // namespace vevav
