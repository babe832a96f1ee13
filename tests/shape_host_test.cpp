// Shape kinds and the host interface: the kind tree agrees with the class tree, and shapes work
// with a small host of their own instead of the component.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "shapes/Curves.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;

namespace {

// A component of the demo's size.
struct Doc {
    // The bounds are set before any shape is made, so every test that builds a Doc starts from the
    // same 465 by 321 component.
    Doc() { doc.SetBounds(0, 0, 465, 321); }
    TVeVAV doc;
};

// An axis-parallel box in document units, corners clockwise from the top-left.
void SetBox(TMyShape& s, float l, float t, float r, float b)
{
    // Points are written straight into ThePoints in document units. AddPoint instead divides
    // screen coordinates by the host's zoom.
    s.ThePoints = {{l, t}, {r, t}, {r, b}, {l, b}};
}

} // namespace

// ---- Kinds -------------------------------------------------------------------------------------

TEST(ShapeKinds, IsAFollowsTheClassTreeAndIsExactlyTheClass)
{
    using TTest = bool (*)(TMyShape*);
    // One check per kind: whether the shape is of that class or derives from it.
    const TTest isClass[] = {
        [](TMyShape* s) { return s != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyRectangle*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyEllipse*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyGroup*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyCombine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyText*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyImage*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyLinkPoint*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyLineLinkLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyPolyLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyFreeLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyPolygon*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyRuleLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyLinkLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyPolyBezier*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyBLine*>(s) != nullptr; },
        [](TMyShape* s) { return dynamic_cast<TMyElliArc*>(s) != nullptr; },
    };
    // The table needs exactly one check per kind, in kind order. Entry 0 is the base class, and
    // its check holds for any shape.
    static_assert(std::size(isClass) == ShapeKindCount);
    Doc d;
    // Kind 0 is skipped because it is the bare base class. That case is checked separately below,
    // without a component.
    for (size_t k = 1; k < ShapeKindCount; ++k) {
        const QString name = QString::fromLatin1(KindClassName(TShapeKind(k)));
        SCOPED_TRACE(name.toStdString());
        // Round trip: each kind's class name must be enough for the component to build a shape
        // whose ClassName gives the same name back.
        std::unique_ptr<TMyShape> s = d.doc.CreateShapeByName(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ClassName(), name);
        EXPECT_TRUE(s->IsExactly(TShapeKind(k)));
        // IsA must agree with dynamic_cast for every kind, including ancestors. For example, a
        // TMyCombine must answer true for the group kind. IsExactly must answer true for its own
        // kind only.
        for (size_t other = 0; other < ShapeKindCount; ++other) {
            EXPECT_EQ(s->IsA(TShapeKind(other)), isClass[other](s.get())) << other;
            EXPECT_EQ(s->IsExactly(TShapeKind(other)), other == k) << other;
        }
    }
    // A shape with no host still knows its class name.
    TMyShape base(nullptr);
    EXPECT_EQ(base.ClassName(), QStringLiteral("TMyShape"));
    // The temporary unique_ptr lives until the end of the full expression, so the pointer ShapeAs
    // returns is still valid when it is compared.
    EXPECT_EQ(ShapeAs<TMyGroup>(d.doc.CreateShapeByName(QStringLiteral("TMyCombine")).get()) !=
                  nullptr,
              true);
    // ShapeAs gives null when the shape is not of the asked class or one derived from it.
    EXPECT_EQ(ShapeAs<TMyLine>(&base), nullptr);
}

// ---- A host of their own -----------------------------------------------------------------------

namespace {

// The least a shape needs around it: settings, a zoom, a list of shapes, a repaint counter.
class TFakeHost : public TShapeHost {
public:
    const TPen& Pen() const override { return pen; }
    const TBrush& Brush() const override { return brush; }
    const TFont& Font() const override { return font; }
    // These values differ from one another and from defaults, so the checks below can tell that
    // each value really comes from the host.
    TPenStyleJoinType PenStyleJoinType() const override { return TPenStyleJoinType::psjtMITER; }
    TPenStyleEndCapType PenStyleEndCapType() const override
    {
        return TPenStyleEndCapType::psectSQUARE;
    }
    bool DragEnable() const override { return false; }
    bool ResizeEnable() const override { return false; }
    bool RotateEnable() const override { return true; }
    int32_t ArrowAngle() const override { return 33; }
    uint8_t ArrowLength() const override { return 44; }
    uint8_t ArrowOffset() const override { return 5; }
    TArrowStyle ArrowStyle() const override { return TArrowStyle::ADouble; }
    TArcMode ArcMode() const override { return TArcMode::amEllipse; }
    TLinkLineDrawStyle LinkLineDrawStyle() const override { return TLinkLineDrawStyle::lldsFree; }
    // Zoom 2 doubles document units on screen. The checks at the rectangle's points use this
    // value.
    double Zoom() const override { return zoom; }
    double Ratio() const override { return 1; }
    TUnits TheUNIT() const override { return TUnits::pixel; }
    TXYMode XYMode() const override { return TXYMode::Mode1; }
    // The client height takes part in the axis conversion. The expected y of 160 equals 200 minus
    // the zoomed 40.
    int32_t ClientWidth() const override { return 300; }
    int32_t ClientHeight() const override { return 200; }
    bool HotShow() const override { return true; }
    uint8_t HotSize() const override { return 4; }
    bool ShowHotLink() const override { return true; }
    TActionTools ActionTool() const override { return TActionTools::dtSelecting; }
    int32_t RotateConstraintDegree() const override { return 0; }
    THotLink& HotLink() override { return hotLink; }
    TCanvas* ControlCanvas() override { return nullptr; }
    bool DocumentLoading() const override { return false; }
    // Negative or too-large numbers, such as the -1 of a shape with no parent, give null rather
    // than an out-of-range index.
    TMyShape* GetShapeByNo(int32_t no) const override
    {
        return no >= 0 && size_t(no) < shapes.size() ? shapes[size_t(no)].get() : nullptr;
    }
    // The walk climbs while the parent number names a shape in the list. A shape without a parent
    // is returned as it is, and null stays null.
    TMyShape* GetRootParentShape(TMyShape* s) const override
    {
        while (s && GetShapeByNo(s->ParentShapeNo))
            s = GetShapeByNo(s->ParentShapeNo);
        return s;
    }
    // Only the shape and its direct children are rotated. Each child number is dereferenced
    // without a check, so it must name a shape in the list.
    void RotateChangeValueforShapes(TMyShape* s, const TMyPoint& c, double a) override
    {
        s->RotateChangeValueByAngle(c, a);
        for (uint32_t no : s->ChildShapesNo)
            GetShapeByNo(int32_t(no))->RotateChangeValueByAngle(c, a);
    }
    // Locking spreads one level down, in the same way as rotation. The group test reads this
    // through the member's Locked().
    void LockUnLockforShapes(TMyShape* s, bool locked) override
    {
        s->SetLockedField(locked);
        for (uint32_t no : s->ChildShapesNo)
            GetShapeByNo(int32_t(no))->SetLockedField(locked);
    }
    void FlipHoriz(TMyShape* s) override { s->FlipHoriz(); }
    void FlipVert(TMyShape* s) override { s->FlipVert(); }
    // Repaint requests are counted, so a test can see that a change asked for a redraw.
    void Invalidate() override { ++repaints; }

    // Each new shape is built with this host and numbered by its position. As a result,
    // GetShapeByNo(ShapeNo) finds it again. The cast is sound because the element was just made as
    // a T.
    template <class T>
    T* Add()
    {
        shapes.push_back(std::make_unique<T>(this));
        shapes.back()->ShapeNo = int32_t(shapes.size()) - 1;
        return static_cast<T*>(shapes.back().get());
    }

    TPen pen;
    TBrush brush;
    TFont font;
    double zoom = 2;
    int repaints = 0;
    THotLink hotLink;
    // Owns the shapes. The index into this list is the shape number used by every relation.
    std::vector<std::unique_ptr<TMyShape>> shapes;
};

} // namespace

TEST(ShapeHost, ShapesWorkWithASmallHostOfTheirOwn)
{
    TFakeHost host;
    host.pen.SetColor(clRed);
    host.brush.SetColor(clYellow);
    host.font.SetName(QStringLiteral("Courier"));

    // The rectangle is not in the host's list. Settings are still read through the host pointer
    // alone.
    TMyRectangle r(&host);
    EXPECT_EQ(r.Pen().Color(), clRed);
    EXPECT_EQ(r.Brush().Color(), clYellow);
    EXPECT_EQ(r.Font().Name(), QStringLiteral("Courier"));
    EXPECT_EQ(r.PenStyleJoinType(), TPenStyleJoinType::psjtMITER);
    EXPECT_EQ(r.PenStyleEndCapType(), TPenStyleEndCapType::psectSQUARE);
    EXPECT_FALSE(r.DragEnable());
    EXPECT_FALSE(r.ResizeEnable());
    TMyLine line(&host);
    EXPECT_EQ(line.ArrowAngle(), 33);
    EXPECT_EQ(line.ArrowLength(), 44);
    EXPECT_EQ(line.ArrowOffset(), 5);
    EXPECT_EQ(line.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(TMyElliArc(&host).ArcMode(), TArcMode::amEllipse);
    EXPECT_EQ(TMyLinkLine(&host).LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);

    // Zoom, axis mode and unit come from the host.
    r.AddPoint({20, 40});
    // Screen point (20, 40) at zoom 2 is stored as (10, 20) in document units.
    EXPECT_EQ(r.GetPoint(0), (TMyPoint{10, 20}));
    // Going back to the screen: (10, 20) times 2 gives (20, 40). Mode1 then turns y into 200 minus
    // 40, which is 160.
    EXPECT_EQ(r.GetPointInZoomWithMode(0), (TPoint{20, 160}));
    SetBox(r, 0, 0, 20, 10);
    // A 20 by 10 box has an area of 200. At Ratio 1 and pixel units, the text reports pixel(s)2.
    EXPECT_EQ(r.GetInfo(), QStringLiteral("Area=   200.00pixel(s)2"));

    // Groups in the host's list pass their settings on and lock their members.
    TMyGroup* group = host.Add<TMyGroup>();
    TMyRectangle* member = host.Add<TMyRectangle>();
    // The relation has to be recorded from both sides: the child number on the group and the
    // parent number on the member.
    group->ChildShapesNo = {uint32_t(member->ShapeNo)};
    member->ParentShapeNo = group->ShapeNo;
    // Changing the group's pen shows up in the member's pen, so the member reads its settings from
    // the group.
    group->Pen().SetColor(clBlue);
    EXPECT_EQ(member->Pen().Color(), clBlue);
    // Taking a snapshot first means the check below counts only the repaints caused by SetLocked.
    const int repaints = host.repaints;
    group->SetLocked(true);
    EXPECT_TRUE(member->Locked());
    EXPECT_GT(host.repaints, repaints);
}
