#pragma once
// TLibManager: a shape library held in memory as the exact bytes of its file (a 10-byte tag, then
// the entries back to back), with the entries added, replaced, renamed, moved, deleted, read,
// drawn as thumbnails and upgraded to the current layout, and the whole library loaded and saved.
//
// Nothing trusts the bytes: the walk over the entries checks each header against the stream and
// stops at the first damage; each entry is read inside a view of its own bytes; a failed operation
// changes nothing. Libraries with an older "ZAVOLIBX" tag are upgraded before anything new is
// written into them, so a library never mixes layouts. "ZAVOLIB2.1" libraries and unknown tags
// load as plain bytes and are read with only the fields every layout has; they cannot be upgraded
// or saved.
//
// The manager owns a private component (a control, so a Qt application must exist) that the
// shapes of an entry are made with and drawn at a thumbnail's zoom.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/MyTypes.h"
#include "persist/LibEntry.h"
#include "platform/Color.h"
#include "platform/Stream.h"
#include "shapes/MyShape.h"
#include "shapes/UserData.h"

namespace vevav {

class TVeVAV;
class TBitmap;

// True when the file has at least 10 bytes and they read "ZAVOLIB2.1". Never raises: a file that
// cannot be read gives false.
bool IsOLDZAVOLibFile(const QString& FileName);

class TLibManager {
public:
    // The largest side of a thumbnail, in pixels.
    static constexpr double kMaxThumbnailSquare = 4096;

    // An empty library: only the tag "ZAVOLIBX.j".
    TLibManager();
    // Loads the file as LoadFromFile does; a refused file gives an empty library.
    explicit TLibManager(const QString& FileName);
    ~TLibManager();
    TLibManager(const TLibManager&) = delete;
    TLibManager& operator=(const TLibManager&) = delete;

    // The file last loaded; unchanged by a failed load.
    QString LibFileName() const { return FLibFileName; }
    // A flag for the host; nothing here reads or writes it.
    bool IsOldLib = false;
    // The whole library image, tag and entries.
    const TMemoryStream& LibStream() const { return FLibStream; }
    // The first 10 bytes (fewer only for a stream too short to hold them).
    QByteArray LibTag() const;

    // ---- Files ---------------------------------------------------------------------------------
    // Empties the library down to the tag "ZAVOLIBX.j".
    void Clear();
    // Takes the file's bytes, tag included. Refused (false, nothing changed): a file that cannot be
    // read, is shorter than the tag or larger than 2 GiB, or has a "ZAVOLIBX" tag and entries that
    // do not end exactly at the end of the file. Other tags load as plain bytes. Never raises.
    bool LoadFromFile(const QString& FileName);
    // LoadFromFile, for "ZAVOLIB2.1" files only.
    bool LoadFromOldFile(const QString& FileName);
    // The same rules for the bytes of a stream, read from its start.
    bool LoadFromStream(TStream& AStream);
    // Upgrades an older library first, then writes through a temporary file that replaces FileName
    // only when complete (on false an old file stays whole). Refuses "ZAVOLIB2.1" and unknown tags.
    // Never raises.
    bool SaveToFile(const QString& FileName);
    // Brings the library to the tag "ZAVOLIBX.j" by upgrading it; false (nothing changed) when
    // that fails.
    bool ReplaceoldTagwithNewTag();

    // ---- The entries -----------------------------------------------------------------------------
    int32_t GetcmbShapesCount() const;
    int32_t cmbShapesCount() const { return GetcmbShapesCount(); }
    // The name of entry Id (from 0, file order); empty when there is none.
    QString GetCmbShapesNameByID(int32_t Id) const;
    // The first entry of that exact name: its offset and its whole length.
    bool GetExistShape(const QString& CmbShapeName, int32_t& Position, int32_t& Size) const;

    // ---- Editing -----------------------------------------------------------------------------
    // The shapes are stored in the unit box of their bounding box (link-point shapes left out), with
    // no names and no relations; the caller's shapes do not change. False, and nothing changed, for
    // a name the library cannot store exactly (over 255 bytes, or characters its code page lacks),
    // a library that cannot be upgraded or whose entries are damaged.
    bool AppendNewShape(const QString& CmbShapeName, const TArrMyShape& mMyShapes,
                        const TUserData& mUserDataRecords, int32_t BaseWidth, int32_t BaseHeight);
    // As AppendNewShape, at FromPosition, which must be an entry boundary: 10, the start of an
    // entry or the end of the library.
    bool InsertNewShape(int32_t FromPosition, const QString& CmbShapeName,
                        const TArrMyShape& mMyShapes, const TUserData& mUserDataRecords,
                        int32_t BaseWidth, int32_t BaseHeight);
    // Removes the first entry of that name; false when there is none.
    bool DeleteShape(const QString& CmbShapeName);
    // Writes the entry anew at the place of the first entry of that name; false when there is none.
    bool RepalceExistShape(const QString& CmbShapeName, const TArrMyShape& mMyShapes,
                           const TUserData& mUserDataRecords, int32_t BaseWidth,
                           int32_t BaseHeight);
    // Renames in place; false when OldName is absent, or another entry is called NewName already
    // (a twin could never be reached by name), or NewName cannot be stored exactly.
    bool RenameCmbShapeName(const QString& OldName, const QString& NewName);
    // Moves the entry in front of referCmbShapeName, or to the front when that is empty.
    bool MoveCmbShapeBeforeByName(const QString& thisCmbShapeName,
                                  const QString& referCmbShapeName);

    // ---- Reading -------------------------------------------------------------------------------
    // Reads the first entry of that name in the layout of the library's tag, the user-data block
    // whenever that layout carries one. The shapes come back scaled by the entry's width and
    // height, with no names and no relations, owned by the caller (their owner is this manager's
    // private component: use them while the manager lives). With IsconverttoLink, "TMyLinkPoint"
    // shapes become the centres of their boxes in mLinkPoints instead. False for an absent or
    // damaged entry: mMyShapes and mLinkPoints are then empty and the rest is untouched.
    bool GetCmbShape(const QString& CmbShapeName, TArrMyPoint& mLinkPoints,
                     TUserData& mUserDataRecords, TOwnedShapes& mMyShapes, int32_t& mWidth,
                     int32_t& mHeight, bool IsconverttoLink);
    // The same reading under the names older callers use.
    bool GetCmbShapeforX8(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }
    bool GetCmbShapeforX9(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }
    bool GetCmbShapeforXA(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }
    bool GetCmbShapeforXE(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }
    bool GetCmbShapeforXH(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }
    bool GetCmbShapeforXI(const QString& N, TArrMyPoint& L, TUserData& U, TOwnedShapes& S,
                          int32_t& W, int32_t& H, bool C) { return GetCmbShape(N, L, U, S, W, H, C); }

    // A Round(Square) x Round(Square) picture of the entry on BackColor, fitted with a margin of
    // one pixel; link points are not drawn. False, ABitmap untouched, for an absent or damaged
    // entry or a Square that is not finite or not in (2, kMaxThumbnailSquare].
    bool GetCmbShapeImage(const QString& CmbShapeName, double Square, TBitmap& ABitmap,
                          TColor BackColor);

    // ---- Upgrades ------------------------------------------------------------------------------
    // Each rewrites every entry, from whatever "ZAVOLIBX" layout the library has, in the current
    // one and stamps "ZAVOLIBX.j". True, or false with nothing changed (an unknown layout, damaged
    // entries). FileName is not used.
    bool Upgradefromx6tox8(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromx8tox9(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromx9toxa(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromxatoxe(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromxetoxh(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromxhtoxi(const QString& FileName) { return Upgrade(FileName); }
    bool Upgradefromxitoxj(const QString& FileName) { return Upgrade(FileName); }

    // One entry found by the walk.
    struct TEntryPlace {
        int64_t Offset = 0;       // its first byte (the name length)
        int64_t PayloadOffset = 0; // the first byte after its Size field
        int32_t Size = 0;         // its Size field
        QByteArray Name;          // the stored bytes
        int64_t End() const { return PayloadOffset + Size; }
        int64_t Length() const { return End() - Offset; }
    };
    // Every entry up to the first damage; AIntact tells whether the walk ended exactly at the end.
    std::vector<TEntryPlace> WalkEntries(bool* AIntact = nullptr) const;

private:
    TLibLayout Layout() const { return LayoutOfLibTag(LibTag()); }
    // The first entry whose stored name is ABytes.
    bool FindEntry(const QString& AName, TEntryPlace& APlace) const;
    // Reads the entry at APlace in the library's layout.
    bool ReadEntry(const TEntryPlace& APlace, bool AScale, TLibEntryContent& AContent);
    // Takes the bytes when the rules for a loaded library hold.
    bool TakeBytes(QByteArray ABytes);
    // Upgrades a library that is not of the current layout; false when that is impossible.
    bool MakeCurrent();
    bool Upgrade(const QString& FileName);
    // The edits' common ground: a current, intact library and an encoded entry.
    bool PrepareWrite(const QString& AName, const TArrMyShape& AShapes, const TUserData& AData,
                      int32_t AWidth, int32_t AHeight, QByteArray& AEntry);
    // Replaces the bytes [AFrom, ATo) by AInsert.
    void Splice(int64_t AFrom, int64_t ATo, const QByteArray& AInsert);

    QString FLibFileName;
    // Mutable only because the stream's size is asked through a non-const call.
    mutable TMemoryStream FLibStream;
    // Owns nothing of the library: it is the owner the shapes of an entry are made with.
    std::unique_ptr<TVeVAV> mcad;
};

} // namespace vevav
