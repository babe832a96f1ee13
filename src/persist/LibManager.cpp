// The library manager: loading and saving, the walk over the entries, editing them as byte ranges
// of the library image, reading them, and upgrading older layouts to the current one.

#include "persist/LibManager.h"

#include <QFile>
#include <cstring>
#include <limits>
#include <new>

#include "document/VeVAV.h"
#include "persist/FileOperations.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"

namespace vevav {

namespace {

// Offsets and lengths are 32-bit numbers in the library's interface.
constexpr int64_t kMaxLibraryBytes = std::numeric_limits<int32_t>::max();

int32_t Int32At(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

// One entry as the walk sees it, its name still in the image.
struct TEntryView {
    int64_t Offset;
    int64_t PayloadOffset;
    int32_t Size;
    const uint8_t* Name;
    int NameLength;
};

// Visits the entries of a library image from offset 10 while AVisit returns true. Each header is
// checked before it is used: the name and the Size field lie inside the image, Size is at least
// the layout's smallest entry and the entry ends inside the image. Returns true when the walk
// reached exactly the end of the image; false at the first damage, for an image shorter than the
// tag, and when AVisit stopped it.
template <class F>
bool Walk(const uint8_t* AData, int64_t ASize, int32_t AMinEntrySize, F&& AVisit)
{
    if (ASize < kLibTagBytes)
        return false;
    int64_t at = kLibTagBytes;
    while (at < ASize) {
        const int n = AData[at];
        const int64_t sizeField = at + 1 + n;
        if (sizeField + 4 > ASize)
            return false;
        const int32_t size = Int32At(AData + sizeField);
        const int64_t payload = sizeField + 4;
        if (size < AMinEntrySize || payload + size > ASize)
            return false;
        if (!AVisit(TEntryView{at, payload, size, AData + at + 1, n}))
            return false;
        at = payload + size;
    }
    return true;
}

TLibManager::TEntryPlace PlaceOf(const TEntryView& v)
{
    TLibManager::TEntryPlace p;
    p.Offset = v.Offset;
    p.PayloadOffset = v.PayloadOffset;
    p.Size = v.Size;
    p.Name = QByteArray(reinterpret_cast<const char*>(v.Name), v.NameLength);
    return p;
}

bool IntactImage(const QByteArray& ABytes)
{
    const TLibLayout layout = LayoutOfLibTag(ABytes.left(kLibTagBytes));
    return Walk(reinterpret_cast<const uint8_t*>(ABytes.constData()), ABytes.size(),
                layout.MinEntrySize(), [](const TEntryView&) { return true; });
}

} // namespace

bool IsOLDZAVOLibFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(kLibTagBytes) == QByteArray("ZAVOLIB2.1");
}

// ---- Construction and files ---------------------------------------------------------------------

TLibManager::TLibManager() : mcad(std::make_unique<TVeVAV>())
{
    // A page of no size: the zoom a thumbnail sets then sizes the private control to nothing, so
    // no surface is made for it.
    mcad->SetPageWidth(0);
    mcad->SetPageHeight(0);
    Clear();
}

TLibManager::TLibManager(const QString& FileName) : TLibManager()
{
    LoadFromFile(FileName);
}

TLibManager::~TLibManager() = default;

QByteArray TLibManager::LibTag() const
{
    const int64_t n = std::min<int64_t>(FLibStream.Size(), kLibTagBytes);
    return QByteArray(reinterpret_cast<const char*>(FLibStream.Memory()), qsizetype(n));
}

void TLibManager::Clear()
{
    FLibStream.SetBytes(QByteArray(kCurrentLibTag));
}

bool TLibManager::TakeBytes(QByteArray ABytes)
{
    if (ABytes.size() < kLibTagBytes || ABytes.size() > kMaxLibraryBytes)
        return false;
    // Libraries of a known layout must consist of whole entries; the others are kept as they
    // are, and reading them stops wherever their entries stop making sense.
    if (LayoutOfLibTag(ABytes.left(kLibTagBytes)).Known && !IntactImage(ABytes))
        return false;
    FLibStream.SetBytes(ABytes);
    return true;
}

bool TLibManager::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLibraryBytes)
        return false;
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (file.error() != QFileDevice::NoError || !TakeBytes(std::move(bytes)))
        return false;
    FLibFileName = FileName;
    return true;
}

bool TLibManager::LoadFromOldFile(const QString& FileName)
{
    return IsOLDZAVOLibFile(FileName) && LoadFromFile(FileName);
}

bool TLibManager::LoadFromStream(TStream& AStream)
{
    try {
        if (AStream.Size() > kMaxLibraryBytes)
            return false;
        TMemoryStream copy;
        copy.LoadFromStream(AStream);
        return TakeBytes(copy.Bytes());
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TLibManager::SaveToFile(const QString& FileName)
{
    if (!MakeCurrent())
        return false;
    try {
        return WriteFileReplacing(FileName, [this](TStream& S) {
            S.WriteBuffer(FLibStream.Memory(), FLibStream.Size());
            return true;
        });
    } catch (const Exception&) {
        return false;
    }
}

bool TLibManager::ReplaceoldTagwithNewTag()
{
    return MakeCurrent();
}

// ---- The walk ----------------------------------------------------------------------------------

std::vector<TLibManager::TEntryPlace> TLibManager::WalkEntries(bool* AIntact) const
{
    std::vector<TEntryPlace> places;
    const bool intact = Walk(FLibStream.Memory(), FLibStream.Size(), Layout().MinEntrySize(),
                             [&](const TEntryView& v) {
                                 places.push_back(PlaceOf(v));
                                 return true;
                             });
    if (AIntact)
        *AIntact = intact;
    return places;
}

bool TLibManager::FindEntry(const QString& AName, TEntryPlace& APlace) const
{
    QByteArray name;
    if (!EncodeEntryName(AName, name))
        return false;  // no stored name reads back as this one
    bool found = false;
    Walk(FLibStream.Memory(), FLibStream.Size(), Layout().MinEntrySize(), [&](const TEntryView& v) {
        if (v.NameLength == name.size() && std::memcmp(v.Name, name.constData(), v.NameLength) == 0) {
            APlace = PlaceOf(v);
            found = true;
        }
        return !found;
    });
    return found;
}

int32_t TLibManager::GetcmbShapesCount() const
{
    int32_t count = 0;
    Walk(FLibStream.Memory(), FLibStream.Size(), Layout().MinEntrySize(), [&](const TEntryView&) {
        ++count;
        return true;
    });
    return count;
}

QString TLibManager::GetCmbShapesNameByID(int32_t Id) const
{
    QString name;
    int32_t index = 0;
    Walk(FLibStream.Memory(), FLibStream.Size(), Layout().MinEntrySize(), [&](const TEntryView& v) {
        if (index++ != Id)
            return true;
        name = FromCp1252(reinterpret_cast<const char*>(v.Name), v.NameLength);
        return false;
    });
    return name;
}

bool TLibManager::GetExistShape(const QString& CmbShapeName, int32_t& Position, int32_t& Size) const
{
    TEntryPlace place;
    if (!FindEntry(CmbShapeName, place))
        return false;
    Position = int32_t(place.Offset);
    Size = int32_t(place.Length());
    return true;
}

// ---- Editing -----------------------------------------------------------------------------------

void TLibManager::Splice(int64_t AFrom, int64_t ATo, const QByteArray& AInsert)
{
    const int64_t oldSize = FLibStream.Size();
    const int64_t tail = oldSize - ATo;
    const int64_t newSize = AFrom + AInsert.size() + tail;
    if (newSize > oldSize)
        FLibStream.SetSize(newSize);
    uint8_t* m = FLibStream.Memory();
    std::memmove(m + AFrom + AInsert.size(), m + ATo, size_t(tail));
    if (!AInsert.isEmpty())
        std::memcpy(m + AFrom, AInsert.constData(), size_t(AInsert.size()));
    if (newSize < oldSize)
        FLibStream.SetSize(newSize);
    FLibStream.SetPosition(0);
}

bool TLibManager::PrepareWrite(const QString& AName, const TArrMyShape& AShapes,
                               const TUserData& AData, int32_t AWidth, int32_t AHeight,
                               QByteArray& AEntry)
{
    QByteArray name;
    if (!EncodeEntryName(AName, name) || !MakeCurrent())
        return false;
    try {
        AEntry = EncodeEntry(name, AWidth, AHeight, AData.UserDataRecord(), AShapes, *mcad, true);
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return FLibStream.Size() + AEntry.size() <= kMaxLibraryBytes;
}

bool TLibManager::AppendNewShape(const QString& CmbShapeName, const TArrMyShape& mMyShapes,
                                 const TUserData& mUserDataRecords, int32_t BaseWidth,
                                 int32_t BaseHeight)
{
    QByteArray entry;
    if (!PrepareWrite(CmbShapeName, mMyShapes, mUserDataRecords, BaseWidth, BaseHeight, entry))
        return false;
    const int64_t end = FLibStream.Size();
    Splice(end, end, entry);
    return true;
}

bool TLibManager::InsertNewShape(int32_t FromPosition, const QString& CmbShapeName,
                                 const TArrMyShape& mMyShapes, const TUserData& mUserDataRecords,
                                 int32_t BaseWidth, int32_t BaseHeight)
{
    // The boundary as an entry index, so that it still names the same place after an upgrade.
    bool intact = false;
    const std::vector<TEntryPlace> before = WalkEntries(&intact);
    if (!intact)
        return false;
    size_t index = before.size();
    if (FromPosition != FLibStream.Size()) {
        index = 0;
        while (index < before.size() && before[index].Offset != FromPosition)
            ++index;
        if (index == before.size() && FromPosition != kLibTagBytes)
            return false;
    }
    QByteArray entry;
    if (!PrepareWrite(CmbShapeName, mMyShapes, mUserDataRecords, BaseWidth, BaseHeight, entry))
        return false;
    const std::vector<TEntryPlace> after = WalkEntries();
    const int64_t at = index < after.size() ? after[index].Offset : FLibStream.Size();
    Splice(at, at, entry);
    return true;
}

bool TLibManager::DeleteShape(const QString& CmbShapeName)
{
    TEntryPlace place;
    if (!FindEntry(CmbShapeName, place))
        return false;
    Splice(place.Offset, place.End(), QByteArray());
    return true;
}

bool TLibManager::RepalceExistShape(const QString& CmbShapeName, const TArrMyShape& mMyShapes,
                                    const TUserData& mUserDataRecords, int32_t BaseWidth,
                                    int32_t BaseHeight)
{
    TEntryPlace place;
    if (!FindEntry(CmbShapeName, place))
        return false;
    QByteArray entry;
    if (!PrepareWrite(CmbShapeName, mMyShapes, mUserDataRecords, BaseWidth, BaseHeight, entry))
        return false;
    FindEntry(CmbShapeName, place);  // offsets change with an upgrade
    if (FLibStream.Size() - place.Length() + entry.size() > kMaxLibraryBytes)
        return false;
    Splice(place.Offset, place.End(), entry);
    return true;
}

bool TLibManager::RenameCmbShapeName(const QString& OldName, const QString& NewName)
{
    QByteArray name;
    TEntryPlace place, other;
    if (!EncodeEntryName(NewName, name) || !FindEntry(OldName, place))
        return false;
    if (FindEntry(NewName, other))
        return other.Offset == place.Offset;  // the same entry: nothing to do
    if (!MakeCurrent())
        return false;
    FindEntry(OldName, place);
    // The entry's bytes after the name stay as they are: nothing is decoded and encoded again.
    QByteArray header;
    header += char(uint8_t(name.size()));
    header += name;
    Splice(place.Offset, place.PayloadOffset - 4, header);
    return true;
}

bool TLibManager::MoveCmbShapeBeforeByName(const QString& thisCmbShapeName,
                                           const QString& referCmbShapeName)
{
    TEntryPlace moved, refer;
    const bool withRefer = !referCmbShapeName.isEmpty();
    if (!FindEntry(thisCmbShapeName, moved) || (withRefer && !FindEntry(referCmbShapeName, refer)))
        return false;
    if (!MakeCurrent())
        return false;
    FindEntry(thisCmbShapeName, moved);
    int64_t at = kLibTagBytes;
    if (withRefer) {
        FindEntry(referCmbShapeName, refer);
        at = refer.Offset - (moved.Offset < refer.Offset ? moved.Length() : 0);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(FLibStream.Memory() + moved.Offset),
                           qsizetype(moved.Length()));
    Splice(moved.Offset, moved.End(), QByteArray());
    Splice(at, at, bytes);
    return true;
}

// ---- Reading -------------------------------------------------------------------------------------

bool TLibManager::ReadEntry(const TEntryPlace& APlace, bool AScale, TLibEntryContent& AContent)
{
    try {
        const QByteArray payload(
            reinterpret_cast<const char*>(FLibStream.Memory() + APlace.PayloadOffset),
            qsizetype(APlace.Size));
        ReadEntryPayload(payload, Layout(), *mcad, AScale, AContent);
        return true;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    AContent = TLibEntryContent();
    return false;
}

bool TLibManager::GetCmbShape(const QString& CmbShapeName, TArrMyPoint& mLinkPoints,
                              TUserData& mUserDataRecords, TOwnedShapes& mMyShapes,
                              int32_t& mWidth, int32_t& mHeight, bool IsconverttoLink)
{
    mMyShapes.clear();
    mLinkPoints.clear();
    TEntryPlace place;
    TLibEntryContent content;
    if (!FindEntry(CmbShapeName, place) || !ReadEntry(place, true, content))
        return false;
    for (std::unique_ptr<TMyShape>& s : content.Shapes) {
        if (IsconverttoLink && s->IsExactly(TShapeKind::LinkPoint)) {
            const TMyPoint c = s->ComputeCenterPoint(4);
            mLinkPoints.push_back(c);
            continue;  // the point is all that is kept of it
        }
        mMyShapes.push_back(std::move(s));
    }
    mWidth = content.Width;
    mHeight = content.Height;
    mUserDataRecords.SetUserDataRecord(content.UserData);
    return true;
}

// ---- Upgrades ----------------------------------------------------------------------------------

bool TLibManager::Upgrade(const QString&)
{
    const TLibLayout layout = Layout();
    bool intact = false;
    const std::vector<TEntryPlace> places = WalkEntries(&intact);
    if (!layout.Known || !intact)
        return false;
    // Every entry once, by its place (twins included), into a new image that replaces the old
    // one only when all of them were read. The points stay in the unit box as stored.
    QByteArray image(kCurrentLibTag);
    for (const TEntryPlace& place : places) {
        TLibEntryContent content;
        if (!ReadEntry(place, false, content))
            return false;
        TArrMyShape shapes;
        shapes.reserve(content.Shapes.size());
        for (const auto& s : content.Shapes)
            shapes.push_back(s.get());
        try {
            image += EncodeEntry(place.Name, content.Width, content.Height, content.UserData,
                                 shapes, *mcad, false);
        } catch (const Exception&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (image.size() > kMaxLibraryBytes)
            return false;
    }
    FLibStream.SetBytes(image);
    return true;
}

bool TLibManager::MakeCurrent()
{
    const TLibLayout layout = Layout();
    if (!layout.Known)
        return false;
    if (!layout.Current)
        return Upgrade(QString());
    return Walk(FLibStream.Memory(), FLibStream.Size(), layout.MinEntrySize(),
                [](const TEntryView&) { return true; });
}

} // namespace vevav
