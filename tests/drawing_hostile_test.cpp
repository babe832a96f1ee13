// Damaged and hostile drawing files. Each file in tests/data/hostile/drawing-*.bin breaks one rule
// of the reader and must be refused with the component exactly as it was; each
// drawing-repair-*.bin holds an inconsistency files in circulation have and must load with the
// relation repaired. The files are made by the builders below (the disabled test
// DrawingHostileFiles.DISABLED_Write writes them again); the tests read them from the folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "DocumentFixture.h"
#include "DrawingFileBuilder.h"
#include "DrawingState.h"
#include "EveryClassDrawing.h"
#include "HostileFolder.h"
#include "TestServices.h"
#include "persist/FileLimits.h"
#include "persist/ShapeRecords.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

using TBuild = std::function<QByteArray()>;

// One rectangle of version j with the given changes.
QByteArray OneRect(const std::function<void(TRecordFields&)>& change)
{
    TRecordFields r;
    // The caller's change runs on default fields before the record is built, so each case that
    // uses this differs from a default version-j rectangle in just the one field it names.
    change(r);
    return Drawing('j', {}, {Rect('j', 0, r)});
}

// The drawing-level counterpart of OneRect: only the drawing fields are changed, and a default
// rectangle at number 0 goes along so the file also holds one shape.
QByteArray WithSettings(const std::function<void(TDrawingFields&)>& change)
{
    TDrawingFields f;
    change(f);
    return Drawing('j', f, {Rect('j', 0)});
}

// A rectangle whose record ends in the given extension bytes, under another class tag.
QByteArray WithExtension(const QByteArray& className, const std::function<void(TBytes&)>& ext,
                         TRecordFields r = {})
{
    // The common record is written first and the extension bytes are appended after it. The
    // entry's class name then decides which class's extension the reader expects to find in those
    // trailing bytes.
    TBytes t = CommonRecord('j', r);
    ext(t);
    return Drawing('j', {}, {Entry(className, t)});
}

// Two rectangles (0, 1) and a connector (2) from rectangle 0 to 1 with the given ends and lists.
QByteArray ConnectorCase(int32_t sNo, int32_t sPt, int32_t eNo, int32_t ePt,
                         std::vector<uint32_t> links0, std::vector<uint32_t> links1,
                         uint8_t drawStyle = 0)
{
    // Rectangles 0 and 1 and connector 2. ConnectorCase(0, 0, 1, 0, {2}, {2}) is the consistent
    // form: the connector runs from point 0 of shape 0 to point 0 of shape 1, and both rectangles
    // list shape 2.
    TRecordFields a, b, c;
    a.Links = std::move(links0);
    b.Links = std::move(links1);
    // Each rectangle gets exactly one link point, so point id 0 exists on both and any other point
    // id does not.
    a.LinkPoints = b.LinkPoints = {{1, 1}};
    c.ShapeNo = 2;
    c.ShapeId = 3;
    c.Points = {{0, 0}, {4, 4}};
    TBytes line = CommonRecord('j', c);
    LineExtension(line);
    // The link extension follows the plain line extension in the connector's record, so the line
    // part comes before the ends and the draw style.
    LinkExtension(line, 'j', sNo, sPt, eNo, ePt, drawStyle);
    return Drawing('j', {}, {Rect('j', 0, a), Rect('j', 1, b), Entry("TMyLinkLine", line)});
}

// A group (0) and rectangles (1, 2) with the given relations.
QByteArray GroupCase(std::vector<uint32_t> children, int32_t parent1, int32_t parent2,
                     const char* groupClass = "TMyGroup")
{
    // GroupCase({1, 2}, 0, 0) is the consistent form: group 0 lists both rectangles and each
    // rectangle names 0 as its parent. The refused and repaired cases each change one side of that
    // relation.
    TRecordFields g, a, b;
    g.Children = std::move(children);
    a.Parent = parent1;
    b.Parent = parent2;
    // Id 1 goes to the group; the rectangles take their ids from Rect.
    g.ShapeId = 1;
    TBytes group = CommonRecord('j', g);
    return Drawing('j', {}, {Entry(groupClass, group), Rect('j', 1, a), Rect('j', 2, b)});
}

// A chain of groups, each the parent of the next, `depth` deep.
QByteArray NestedGroups(int depth)
{
    std::vector<QByteArray> entries;
    for (int i = 0; i < depth; ++i) {
        TRecordFields g;
        g.ShapeNo = i;
        g.ShapeId = i + 1;
        // The first group gets parent -1. Each later group names the one before it, and each group
        // but the last lists the next one as its only child. With depth 3 this gives 0 → 1 → 2,
        // and group 2 has no children.
        g.Parent = i - 1;
        if (i + 1 < depth)
            g.Children = {uint32_t(i + 1)};
        entries.push_back(Entry("TMyGroup", CommonRecord('j', g)));
    }
    return Drawing('j', {}, entries);
}

// The picture is saved through a memory stream, so the returned bytes are what the drawing
// builders put in the background bitmap block.
QByteArray BmpOf(int w, int h)
{
    TBitmap b;
    SmallPicture(b, w, h, 5);
    TMemoryStream s;
    b.SaveToStream(s);
    return s.Bytes();
}

// This is a single-precision NaN; the cases widen it to double before storing it in a point or an
// angle.
float Nan() { return std::numeric_limits<float>::quiet_NaN(); }

// Pairs a file under the hostile folder with the builder that produced it, so the test can check
// that the stored bytes and the builder still agree.
struct TRefusedCase {
    const char* File;
    TBuild Build;
};

// One damaged file per rule; each must be refused.
const std::vector<TRefusedCase>& RefusedCases()
{
    namespace fl = filelimits;
    // Built once on first use. Several builders overwrite bytes at fixed offsets of a valid record
    // or drawing head. Those offsets only stay right while CommonRecord and DrawingStart keep
    // their layout; if that layout changes, the stored files no longer match their builders.
    static const std::vector<TRefusedCase> cases = {
        // Counts.
        {"drawing-point-count-negative.bin",
         [] { TBytes t = CommonRecord('j', {}); t.b.replace(29, 4, TBytes().I32(-1).b);
              // The patched record is wrapped with Entry directly, because Rect would build a
              // fresh record and lose the patch.
              return Drawing('j', {}, {Entry("TMyRectangle", t)}); }},
        {"drawing-point-count-huge.bin",
         [] { TBytes t = CommonRecord('j', {}); t.b.replace(29, 4, TBytes().I32(0x10000000).b);
              // 0x10000000 is 268,435,456; it is written where the negative case puts -1.
              return Drawing('j', {}, {Entry("TMyRectangle", t)}); }},
        {"drawing-count-only-points-huge.bin",
         [] { TBytes t = CommonRecord('2', {}); t.b.replace(29, 4, TBytes().I32(0x7FFFFFFF).b);
              // Same patch on a version-2 record, this time with the largest positive int32.
              return Drawing('2', {}, {Entry("TMyRectangle", t)}); }},
        {"drawing-child-count-negative.bin",
         [] { TBytes t = CommonRecord('j', {}); t.b.replace(21, 4, TBytes().I32(-5).b);
              // Same technique at offset 21 of a group record, with -5.
              return Drawing('j', {}, {Entry("TMyGroup", t)}); }},
        {"drawing-link-count-huge.bin",
         [] { TBytes t = CommonRecord('j', {}); t.b.replace(25, 4, TBytes().I32(1 << 30).b);
              // 1 << 30 is 1,073,741,824.
              return Drawing('j', {}, {Entry("TMyRectangle", t)}); }},
        {"drawing-user-data-count-huge.bin",
         [] { TDrawingFields f; TBytes t = DrawingStart('j', f, 0);
              // With a shape count of 0, DrawingStart returns only the drawing head; four bytes at
              // 218 + 37 are overwritten with 1 << 28.
              t.b.replace(218 + 37, 4, TBytes().I32(1 << 28).b); return t.b; }},
        {"drawing-info-lines-count-negative.bin",
         [] { return OneRect([](TRecordFields& r) { r.MultiInfo = {"a"}; })
                  .replace(QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00" "a", 9),
                           QByteArray("\xFF\xFF\xFF\xFF\x01\x00\x00\x00" "a", 9)); }},
        {"drawing-text-lines-count-huge.bin",
         [] { return WithExtension("TMyText", [](TBytes& t) {
                  // The text extension claims 100,000 lines but holds only the one text "a" before
                  // its closing bytes.
                  t.U8(0).U8(1).I32(100000).Text("a").U8(0).U8(0).U8(0); }); }},
        {"drawing-layer-count-256.bin",
         [] { TDrawingFields f; f.Layers.clear();
              // The 256 layer ids (0 to 255) are all distinct, so the count itself is the only
              // thing that differs from an accepted drawing.
              for (int i = 0; i < 256; ++i) f.Layers.push_back({"L", i, 1});
              return Drawing('j', f, {}); }},
        {"drawing-layer-count-negative.bin",
         [] { TDrawingFields f; TBytes t = DrawingStart('j', f, 0);
              // The four bytes at 218 + 41, four past the previous case's offset, are overwritten
              // with -1.
              t.b.replace(218 + 41, 4, TBytes().I32(-1).b); return t.b; }},
        {"drawing-shape-count-huge.bin",
         [] { TBytes t = DrawingStart('j', {}, 0x7FFFFFFF); return t.b; }},
        {"drawing-shape-count-negative.bin",
         [] { TBytes t = DrawingStart('j', {}, -1); return t.b; }},
        // Bitmap blocks.
        {"drawing-bitmap-length-negative.bin",
         [] { TDrawingFields f; f.BkBitmap = BmpOf(2, 2); TBytes t = DrawingStart('j', f, 0);
              // Eight bytes at offset 231 are overwritten with the signed 64-bit value -8, in a
              // head that carries a 2 by 2 background picture.
              t.b.replace(231, 8, TBytes().I64(-8).b); return t.b; }},
        {"drawing-bitmap-length-past-end.bin",
         [] { TDrawingFields f; f.BkBitmap = BmpOf(2, 2); TBytes t = DrawingStart('j', f, 0);
              // 1 << 20 is 1,048,576, far more than the bytes that follow in the file, so the
              // block runs past the end.
              t.b.replace(231, 8, TBytes().I64(1 << 20).b); return t.b; }},
        {"drawing-bitmap-damaged.bin",
         [] { TDrawingFields f; f.BkBitmap = QByteArray(20, 'Z'); return Drawing('j', f, {}); }},  // no signature
        {"drawing-bitmap-cut-inside-block.bin",
         [] { TDrawingFields f; f.BkBitmap = BmpOf(4, 4).left(70); return Drawing('j', f, {}); }},
        // Ordinals and booleans.
        {"drawing-unit-6.bin", [] { return WithSettings([](TDrawingFields& f) { f.Unit = 6; }); }},
        {"drawing-background-mode-4.bin",
         [] { return WithSettings([](TDrawingFields& f) { f.BkMode = 4; }); }},
        {"drawing-brush-style-8.bin", [] { return OneRect([](TRecordFields& r) { r.BrushStyle = 8; }); }},
        {"drawing-font-pitch-3.bin", [] { return OneRect([](TRecordFields& r) { r.Pitch = 3; }); }},
        {"drawing-font-style-16.bin", [] { return OneRect([](TRecordFields& r) { r.FontStyle = 16; }); }},
        {"drawing-gradient-24.bin", [] { return OneRect([](TRecordFields& r) { r.Gradient = 24; }); }},
        {"drawing-pen-mode-16.bin", [] { return OneRect([](TRecordFields& r) { r.PenMode = 16; }); }},
        {"drawing-pen-style-9.bin", [] { return OneRect([](TRecordFields& r) { r.PenStyle = 9; }); }},
        {"drawing-info-alignment-3.bin",
         [] { return OneRect([](TRecordFields& r) { r.MultiInfoAlignment = 3; }); }},
        {"drawing-end-cap-4.bin", [] { return OneRect([](TRecordFields& r) { r.EndCap = 4; }); }},
        {"drawing-join-4.bin", [] { return OneRect([](TRecordFields& r) { r.Join = 4; }); }},
        {"drawing-boolean-2.bin", [] { return OneRect([](TRecordFields& r) { r.Visible = 2; }); }},
        {"drawing-arrow-style-4.bin",
         [] { return WithExtension("TMyLine", [](TBytes& t) { LineExtension(t, 4); }); }},
        {"drawing-draw-style-2.bin", [] { return ConnectorCase(0, 0, 1, 0, {2}, {2}, 2); }},
        {"drawing-tick-style-2.bin",
         [] { return WithExtension("TMyRuleLine", [](TBytes& t) {
                  // The extension values are chained one after another, so each value's place in
                  // the record is fixed by the order of the calls alone.
                  LineExtension(t).U8(1).U8(2).Text("u"); }); }},
        {"drawing-text-alignment-3.bin",
         [] { return WithExtension("TMyText", [](TBytes& t) {
                  // Here the line count is 0, and the value 3 follows directly after it.
                  t.U8(0).U8(1).I32(0).U8(3).U8(0).U8(0); }); }},
        {"drawing-arc-mode-2.bin",
         [] { return WithExtension("TMyElliArc", [](TBytes& t) { t.U8(2).U8(0); }); }},
        {"drawing-arc-style-3.bin",
         [] { return WithExtension("TMyElliArc", [](TBytes& t) { t.U8(0).U8(3); }); }},
        {"drawing-transparent-mode-2.bin",
         [] { return WithExtension("TMyImage", [](TBytes& t) {
                  // All of the image extension's fields are written by hand here, rather than
                  // through a helper.
                  t.I64(0).I32(0).I32(0).U8(0).U8(0).U8(0).U32(0).U8(2).U8(0).U8(0).U8(0); }); }},
        // Numbers.
        {"drawing-point-nan.bin",
         [] { return OneRect([](TRecordFields& r) { r.Points[1].X = double(Nan()); }); }},
        {"drawing-point-infinite.bin",
         [] { return OneRect([](TRecordFields& r) { r.Points[2].Y = -HUGE_VAL; }); }},
        {"drawing-point-beyond-bound.bin",
         [] { return OneRect([](TRecordFields& r) { r.Points[0].X = 2 * fl::kMaxCoordinate; }); }},
        {"drawing-angle-nan.bin", [] { return OneRect([](TRecordFields& r) { r.Angle = double(Nan()); }); }},
        {"drawing-extended-beyond-single.bin",
         [] { TRecordFields r; r.Points = {{1e300, 0}}; return Drawing('4', {}, {Rect('4', 0, r)}); }},
        {"drawing-extended-infinite.bin",
         [] { TBytes t = CommonRecord('3', {}); t.b.replace(33, 10, TBytes().Ext(0x8000000000000000ull, 0x7FFF).b);
              // Ten bytes at offset 33 of a version-3 record become an 80-bit extended value whose
              // exponent is all ones (0x7FFF) and whose mantissa has only the top bit set. In the
              // x87 extended format that pattern is infinity.
              return Drawing('3', {}, {Entry("TMyRectangle", t)}); }},
        {"drawing-ratio-zero.bin", [] { return WithSettings([](TDrawingFields& f) { f.Ratio = 0; }); }},
        {"drawing-ratio-nan.bin",
         [] { return WithSettings([](TDrawingFields& f) { f.Ratio = std::nan(""); }); }},
        {"drawing-width-negative.bin", [] { return WithSettings([](TDrawingFields& f) { f.Width = -1; }); }},
        {"drawing-height-huge.bin",
         [] { return WithSettings([](TDrawingFields& f) { f.Height = fl::kMaxControlSide + 1; }); }},
        {"drawing-pen-width-huge.bin",
         [] { return OneRect([](TRecordFields& r) { r.PenWidth = fl::kMaxPenWidth + 1; }); }},
        {"drawing-pen-width-negative.bin", [] { return OneRect([](TRecordFields& r) { r.PenWidth = -1; }); }},
        {"drawing-font-height-huge.bin",
         [] { return OneRect([](TRecordFields& r) { r.FontHeight = INT32_MIN; }); }},
        {"drawing-font-size-huge.bin",
         [] { return OneRect([](TRecordFields& r) { r.FontSize = fl::kMaxFontHeight + 1; }); }},
        {"drawing-brightness-out-of-range.bin",
         [] { return WithExtension("TMyImage", [](TBytes& t) {
                  // Cases built from filelimits constants change their bytes whenever a limit
                  // changes, so after editing FileLimits the stored files must be written again
                  // with the disabled Write test.
                  t.I64(0).I32(256).I32(0).U8(0).U8(0).U8(0).U32(0).U32(0); }); }},
        // Identity.
        {"drawing-shape-id-negative.bin", [] { return OneRect([](TRecordFields& r) { r.ShapeId = -2; }); }},
        {"drawing-shape-id-largest.bin",
         [] { return OneRect([](TRecordFields& r) { r.ShapeId = INT32_MAX; }); }},
        {"drawing-shape-id-repeated.bin",
         [] { TRecordFields a, b; a.ShapeId = b.ShapeId = 7;
              // The two rectangles have different shape numbers (0 and 1) but the same id 7, so
              // only the repeated id breaks the rule.
              return Drawing('j', {}, {Rect('j', 0, a), Rect('j', 1, b)}); }},
        {"drawing-shape-number-out-of-place.bin",
         [] { TRecordFields r; r.ShapeNo = 1; return Drawing('j', {}, {Entry("TMyRectangle", CommonRecord('j', r))}); }},
        {"drawing-layer-id-negative.bin",
         [] { TDrawingFields f; f.Layers = {{"A", -1, 1}}; f.CurrentLayerId = -1; return Drawing('j', f, {}); }},
        {"drawing-layer-id-repeated.bin",
         [] { TDrawingFields f; f.Layers = {{"A", 3, 1}, {"B", 3, 1}}; return Drawing('j', f, {}); }},
        // Relations.
        {"drawing-parent-out-of-range.bin", [] { return GroupCase({1, 2}, 0, 9); }},
        {"drawing-parent-not-a-group.bin",
         [] { TRecordFields a, b; b.Parent = 0;
              // Shape 1 names shape 0 as its parent, but shape 0 is a rectangle, not a group.
              return Drawing('j', {}, {Rect('j', 0, a), Rect('j', 1, b)}); }},
        {"drawing-children-of-a-rectangle.bin", [] { return GroupCase({1, 2}, 0, 0, "TMyRectangle"); }},
        {"drawing-child-out-of-range.bin", [] { return GroupCase({1, 5}, 0, 0); }},
        {"drawing-parent-cycle.bin",
         [] { TRecordFields a, b; a.Parent = 1; a.Children = {1}; b.Parent = 0; b.Children = {0};
              // The group and the combine each list the other as both parent and child, making the
              // cycle 0 → 1 → 0. Both sides agree, so the cycle is the only fault.
              b.ShapeNo = 1; b.ShapeId = 2;
              return Drawing('j', {}, {Entry("TMyGroup", CommonRecord('j', a)),
                                       Entry("TMyCombine", CommonRecord('j', b))}); }},
        {"drawing-groups-nested-too-deep.bin", [] { return NestedGroups(filelimits::kMaxNesting + 2); }},
        {"drawing-linked-shape-not-a-connector.bin", [] { return ConnectorCase(0, 0, 1, 0, {1}, {2}); }},
        {"drawing-linked-shape-out-of-range.bin", [] { return ConnectorCase(0, 0, 1, 0, {2, 8}, {2}); }},
        {"drawing-connector-end-out-of-range.bin", [] { return ConnectorCase(0, 0, 3, 0, {2}, {}); }},
        {"drawing-connector-end-on-itself.bin", [] { return ConnectorCase(2, 0, 1, 0, {}, {2}); }},
        {"drawing-connector-end-below-minus-one.bin", [] { return ConnectorCase(-2, 0, 1, 0, {}, {2}); }},
        // Classes, versions, layers.
        {"drawing-unknown-class.bin",
         [] { return Drawing('j', {}, {Entry("TMyCircle", CommonRecord('j', {}))}); }},
        {"drawing-unknown-version.bin",
         [] { QByteArray b = Drawing('j', {}, {Rect('j', 0)}); b[131] = 'k'; return b; }},
        {"drawing-shapes-without-layers.bin",
         [] { TDrawingFields f; f.Layers.clear(); f.CurrentLayerId = 0;
              // With no layers and a current layer id of 0, the drawing still holds one shape.
              return Drawing('j', f, {Rect('j', 0)}); }},
        {"drawing-invalid-name.bin", [] { return OneRect([](TRecordFields& r) { r.Name = "two words"; }); }},
    };
    return cases;
}

struct TRepairCase {
    const char* File;
    TBuild Build;
    std::function<void(TVeVAV&)> Check;
};

// Assumes the connector sits at number 2, as ConnectorCase puts it, and dereferences the cast
// result without checking it.
const TMyLinkLine& Line2(TVeVAV& d) { return *ShapeAs<TMyLinkLine>(d.MyShapes[2]); }

// Inconsistencies files in circulation have: each loads, repaired.
const std::vector<TRepairCase>& RepairCases()
{
    static const std::vector<TRepairCase> cases = {
        {"drawing-repair-parent-not-listing-child.bin", [] { return GroupCase({1}, 0, 0); },
         [](TVeVAV& d) {
             // Rectangle 2 names group 0 as its parent, but the group lists only 1. The expected
             // result keeps the group's list and detaches 2, setting its parent to -1.
             EXPECT_EQ(d.MyShapes[1]->ParentShapeNo, 0);
             EXPECT_EQ(d.MyShapes[2]->ParentShapeNo, -1);
         }},
        {"drawing-repair-child-naming-another-parent.bin", [] { return GroupCase({1, 2}, 0, -1); },
         [](TVeVAV& d) { EXPECT_EQ(d.MyShapes[0]->ChildShapesNo, (TMyShapeNo{1})); }},
        {"drawing-repair-repeated-child.bin", [] { return GroupCase({1, 2, 1, 2}, 0, 0); },
         [](TVeVAV& d) { EXPECT_EQ(d.MyShapes[0]->ChildShapesNo, (TMyShapeNo{1, 2})); }},
        {"drawing-repair-link-lists.bin", [] { return ConnectorCase(0, 0, 1, 0, {2, 2}, {}); },
         [](TVeVAV& d) {
             EXPECT_EQ(d.MyShapes[0]->LinkShapesNo, (TMyShapeNo{2}));
             EXPECT_EQ(d.MyShapes[1]->LinkShapesNo, (TMyShapeNo{2}));
         }},
        {"drawing-repair-listed-but-detached.bin", [] { return ConnectorCase(-1, 0, 1, -1, {2}, {2}); },
         [](TVeVAV& d) {
             EXPECT_EQ(Line2(d).StartSpNo(), -1);
             EXPECT_EQ(Line2(d).StartSpPtId(), -1);
             EXPECT_EQ(Line2(d).EndSpNo(), -1);
             EXPECT_EQ(Line2(d).EndSpPtId(), -1);
             EXPECT_TRUE(d.MyShapes[0]->LinkShapesNo.empty());
             EXPECT_TRUE(d.MyShapes[1]->LinkShapesNo.empty());
         }},
        {"drawing-repair-current-layer-unknown.bin",
         [] { TDrawingFields f; f.Layers = {{"A", 4, 1}, {"B", 2, 1}}; f.CurrentLayerId = 9;
              return Drawing('j', f, {}); },
         [](TVeVAV& d) {
             EXPECT_EQ(d.CurrentLayerId(), 4);
             EXPECT_EQ(d.NextLayerId, 5);
         }},
        {"drawing-repair-shape-on-unknown-layer.bin",
         [] { return OneRect([](TRecordFields& r) { r.LayerId = -1; }); },
         [](TVeVAV& d) { EXPECT_EQ(d.MyShapes[0]->LayerId, -1); }},
        {"drawing-repair-bytes-after-last-shape.bin",
         [] { return Drawing('j', {}, {Rect('j', 0)}) + QByteArray(100, '\xEE'); },
         [](TVeVAV& d) { EXPECT_EQ(d.GetShapesCount(), 1); }},
        {"drawing-repair-negative-text-length.bin",
         [] { TBytes t; t.Text(-253, "abc");  // low byte 3
              // mid(5) drops the first five bytes of a default record, and the text built above
              // takes their place. The expected name "abc" and id 1 show that the rest of the
              // record is still read at the right place.
              return Drawing('j', {}, {Entry("TMyRectangle", t.Raw(CommonRecord('j', {}).b.mid(5)))}); },
         [](TVeVAV& d) {
             EXPECT_EQ(d.MyShapes[0]->Name(), QStringLiteral("abc"));
             EXPECT_EQ(d.MyShapes[0]->ShapeId, 1);
         }},
        {"drawing-repair-background-mode-upper-bytes.bin",
         [] { return WithSettings([](TDrawingFields& f) { f.BkMode = 0x7F00 | 3; }); },
         [](TVeVAV& d) { EXPECT_EQ(d.BkBitmapMode(), TBkBitmapMode::LeftTop); }},
        {"drawing-repair-bitmap-block-longer-than-picture.bin",
         [] { TDrawingFields f; f.BkBitmap = BmpOf(3, 2) + QByteArray(17, 'p');
              return Drawing('j', f, {Rect('j', 0)}); },
         [](TVeVAV& d) {
             EXPECT_EQ(d.BkBitmap().Width(), 3);
             EXPECT_EQ(d.GetShapesCount(), 1);
         }},
        {"drawing-repair-deepest-nesting.bin", [] { return NestedGroups(filelimits::kMaxNesting + 1); },
         [](TVeVAV& d) { EXPECT_EQ(d.GetShapesCount(), filelimits::kMaxNesting + 1); }},
    };
    return cases;
}

// A component with things a refused load must leave alone.
void Prepare(TVeVAV& d)
{
    // Besides the shapes, the component gets bounds, a zoom, a selected extra ellipse, a memory
    // shape, a file version string and the changed flag. These give the before/after comparison
    // non-default values in those places as well.
    d.SetBounds(3, 4, 300, 200);
    BuildEveryClassDrawing(d);
    d.SetZoom(1.5);
    const int32_t id = d.AddShapeByCode(&d, TDrawTool::SpEllipse, QStringLiteral("Extra"),
                                        {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
    d.SelectShapeByCode(id, true);
    d.MemShapes.push_back(d.CreateShapeByName(QStringLiteral("TMyRectangle")));
    d.SetDiskFileVersion(QStringLiteral("XP.e"));
    d.Global_Changed = true;
}

bool LoadBytes(TVeVAV& d, const QByteArray& bytes)
{
    // The bytes are read from memory, so the load sees exactly the built or stored file and
    // nothing else.
    TMemoryStream s(bytes);
    return d.LoadFromStream(s);
}

// A small drawing of several classes, made by our writer.
QByteArray SmallMultiClassFile()
{
    TVeVAV d;
    d.SetBounds(0, 0, 200, 100);
    TMyShape* r = d.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    r->ThePoints = {{1, 1}, {20, 1}, {20, 10}, {1, 10}};
    // One link point, so the connector's start point id 0 below refers to a point that exists.
    r->LinkPoints = {{1, 1}};
    r->UserData().AddKeyandValue(QStringLiteral("k"), QStringLiteral("v"));
    TMyShape* t = d.CreateAddShapeByName(QStringLiteral("TMyText"));
    t->ThePoints = r->ThePoints;
    static_cast<TMyText*>(t)->Lines().Add(QStringLiteral("hello"));
    auto* image = static_cast<TMyImage*>(d.CreateAddShapeByName(QStringLiteral("TMyImage")));
    TBitmap picture;
    SmallPicture(picture, 2, 2, 9);
    image->SetPictureFields(&picture, clDefault, TTransparentMode::tmAuto);
    auto* line = static_cast<TMyLinkLine*>(d.CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
    line->ThePoints = {{1, 1}, {30, 30}};
    // The link is recorded on both sides: the connector's start names the rectangle, and
    // AddLinklineShape lists the connector on the rectangle.
    line->SetStartSpNo(r->ShapeNo);
    line->SetStartSpPtId(0);
    AddLinklineShape(*r, line->ShapeNo);
    TMyShape* g = d.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    // The text's parent is set together with the group's child list, so the relation agrees in
    // both directions.
    t->ParentShapeNo = g->ShapeNo;
    g->ChildShapesNo = {uint32_t(t->ShapeNo)};
    // The drawing must pass the integrity check before it is saved, so any truncated copy that is
    // refused fails only because it was cut.
    EXPECT_EQ(d.CheckIntegrity(), QString());
    TMemoryStream s;
    EXPECT_TRUE(d.SaveToStream(s));
    return s.Bytes();
}

} // namespace

TEST(DrawingHostileFiles, EachBrokenRuleIsRefusedAndTheDrawingStaysAsItWas)
{
    // One component serves every case. Any change left behind by one refused load therefore also
    // shows up in the comparisons of all the later cases.
    TVeVAV d;
    Prepare(d);
    const TDrawingState before = StateOf(d);
    for (const TRefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.File);
        // The recorder is reset for each case, so the message and terminate checks below count
        // only this load.
        ResetRecorder();
        const QByteArray bytes = ReadHostile(QString::fromLatin1(c.File));
        // An empty read means the file is missing; the assertion stops the test instead of
        // comparing against empty bytes.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, c.Build()) << "the file differs from its builder; write them again";
        EXPECT_FALSE(LoadBytes(d, bytes));
        EXPECT_TRUE(StateOf(d) == before) << Differences(Snapshot(d), before.Shapes);
        EXPECT_FALSE(d.IsLoading);
        // A refusal must be silent: no messages are recorded and no terminate is requested.
        EXPECT_TRUE(Recorder().Messages.isEmpty());
        EXPECT_EQ(Recorder().TerminateRequests, 0);
    }
}

TEST(DrawingHostileFiles, InconsistenciesOfCirculatingFilesAreRepaired)
{
    for (const TRepairCase& c : RepairCases()) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = ReadHostile(QString::fromLatin1(c.File));
        EXPECT_EQ(bytes, c.Build()) << "the file differs from its builder; write them again";
        // Each repair case loads into a fresh component, so the checks see only what that one file
        // produced.
        TVeVAV d;
        ASSERT_TRUE(LoadBytes(d, bytes));
        c.Check(d);
        // After the checks of each case, the integrity check must also come back empty.
        EXPECT_EQ(d.CheckIntegrity(), QString());
    }
}

TEST(DrawingHostileFiles, EveryTruncationIsRefusedAndTheDrawingStaysAsItWas)
{
    const QByteArray file = SmallMultiClassFile();
    TVeVAV d;
    Prepare(d);
    const TDrawingState before = StateOf(d);
    // Every prefix is tried, from 0 bytes up to one short of the full size; the first prefix that
    // loads fails the test and ends it.
    for (qsizetype n = 0; n < file.size(); ++n) {
        if (!LoadBytes(d, file.left(n)))
            continue;
        ADD_FAILURE() << "a file cut to " << n << " of " << file.size() << " bytes loaded";
        return;
    }
    EXPECT_TRUE(StateOf(d) == before);
    // The full file still loads, which shows that the prefixes were refused only because they were
    // cut.
    EXPECT_TRUE(LoadBytes(d, file));
}

TEST(DrawingHostileFiles, PicturesOfOneLoadShareAPixelBudget)
{
    TMemoryStream s;
    TBitmap b;
    SmallPicture(b, 4, 4, 1);
    WriteBitmapBlock(s, &b);
    WriteBitmapBlock(s, &b);
    s.SetPosition(0);
    // One context is shared by both reads, so the pixel budget is spent across the whole load
    // rather than per picture.
    TRecordContext c = TRecordContext::ForStream(TRecordVersion::XPj, s.Size());
    c.PixelBudget = 20;
    // The first 4 by 4 picture uses 16 of the 20 pixels. The second would bring the total to 32,
    // over the budget, so it throws.
    EXPECT_NE(ReadBitmapBlock(s, c), nullptr);
    EXPECT_THROW(ReadBitmapBlock(s, c), EDrawingFormatError);
}

// Writes the files of both tables into tests/data/hostile (run by hand after changing a builder).
TEST(DrawingHostileFiles, DISABLED_Write)
{
    // Every file in both tables is rewritten from its builder; the two tests above then compare
    // the stored files against those same builders.
    for (const TRefusedCase& c : RefusedCases())
        WriteHostile(c.File, c.Build());
    for (const TRepairCase& c : RepairCases())
        WriteHostile(c.File, c.Build());
}
