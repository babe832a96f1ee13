#pragma once
// One entry of a shape library: its name, then Size, then Width, Height, the user data (in the
// layouts that carry it), the shape count and the shapes, each as a class tag and a shape record
// of the drawing file. Shape points are kept in the unit box of the entry and scaled by Width and
// Height when read.
//
// Readers work inside a bounded view of exactly the entry's bytes: nothing is read past its end,
// and every byte of it must be used. Damage raises EReadError (or a kind of it), EInvalidGraphic or
// EComponentError; whatever was read is then thrown away by the caller.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/MyTypes.h"
#include "persist/ShapeRecords.h"
#include "shapes/MyShape.h"
#include "shapes/UserData.h"

namespace vevav {

class TVeVAV;

// Shapes handed over to the caller, who owns them.
using TOwnedShapes = std::vector<std::unique_ptr<TMyShape>>;

// The bytes of a library's tag.
inline constexpr int kLibTagBytes = 10;
// The tag of libraries written now.
inline constexpr const char* kCurrentLibTag = "ZAVOLIBX.j";

// What a library's tag says about its entries.
struct TLibLayout {
    // The record layout of its shapes; Empty for "ZAVOLIB2.1" and tags nobody knows.
    TRecordVersion Version = TRecordVersion::Empty;
    // True for the "ZAVOLIBX" tags: entries of a known layout, which can be upgraded.
    bool Known = false;
    // True for the tag written now.
    bool Current = false;

    // Entries of these layouts carry a user-data block.
    bool HasUserData() const { return int(Version) >= int(TRecordVersion::XP8); }
    // The smallest Size field: Width, Height, the shape count and the user-data count if any.
    int32_t MinEntrySize() const { return HasUserData() ? 16 : 12; }
};

TLibLayout LayoutOfLibTag(const QByteArray& ATag);

// The name in the code page the library stores; false for a name that would not read back the
// same (longer than 255 bytes, or with characters the code page lacks).
bool EncodeEntryName(const QString& AName, QByteArray& ABytes);

// What one entry holds.
struct TLibEntryContent {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<TUserDataRecord> UserData;
    TOwnedShapes Shapes;
};

// Reads the bytes after an entry's Size field (exactly Size bytes) in the given layout. The shapes
// are made with AOwner as their owner, with no name, no relations and free connector ends; with
// AScale their points and info anchors are multiplied by Width and Height (beyond the drawing
// file's coordinate bound is damage), else they stay in the unit box.
void ReadEntryPayload(const QByteArray& APayload, const TLibLayout& ALayout, TVeVAV& AOwner,
                      bool AScale, TLibEntryContent& AContent);

// A whole entry in the current layout: name, Size, Width, Height, user data, shapes. With
// ANormalise the points are brought into the unit box of the shapes' bounding box (link-point
// shapes left out of the box); without it they are stored as they are (shapes already in the unit
// box). The caller's shapes are not changed: the stored values are worked out on copies made with
// AScratch as their owner. Raises EDrawingFormatError when the entry would not fit its Size field.
QByteArray EncodeEntry(const QByteArray& AName, int32_t AWidth, int32_t AHeight,
                       const std::vector<TUserDataRecord>& AUserData, const TArrMyShape& AShapes,
                       TVeVAV& AScratch, bool ANormalise);

} // namespace vevav
