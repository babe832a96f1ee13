/*
 * Plans orthogonal connector routes by walking each leg in fixed steps and detouring around
 * obstacles it meets. Route seeds a waypoint stack from GetReferDir and pops one leg at a time,
 * stepping with StepOf and testing each step with InWhichShape. A blocking obstacle yields a
 * detour from AroundAShape and a fresh L from there to the end. One step counter limits obstacle
 * checks for the whole call.
 */
#include "connectors/LinkRouter.h"

#include <cmath>
#include <utility>

#include "connectors/LinkShapes.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// dbottom is positive Y because screen Y grows downward; dNone gives no movement.
TMyPoint StepOf(Tdirections d)
{
    constexpr float s = TLinkRouter::StepLength;
    switch (d) {
    case Tdirections::dLeft: return {-s, 0};
    case Tdirections::dbottom: return {0, s};
    case Tdirections::dRight: return {s, 0};
    case Tdirections::dTop: return {0, -s};
    case Tdirections::dNone: break;
    }
    return {0, 0};
}

bool IsHorizontal(Tdirections d)
{
    return d == Tdirections::dLeft || d == Tdirections::dRight;
}

} // namespace

// Example: Src (0,0) and Dest (30,40) with guide dNone give dRight to (30,0), then dbottom to
// (30,40). With guide dLeft they give dbottom to (0,40), then dRight. An axis whose coordinates
// are already equal adds no leg.
void GetReferDir(const TMyPoint& SrcPt, const TMyPoint& DestPt, TArrDirAndPoints& ReferDirPoint,
                 Tdirections GuideDirection)
{
    ReferDirPoint.clear();
    const Tdirections h = DestPt.X > SrcPt.X ? Tdirections::dRight : Tdirections::dLeft;
    const Tdirections v = DestPt.Y > SrcPt.Y ? Tdirections::dbottom : Tdirections::dTop;
    if (IsHorizontal(GuideDirection)) {
        // Arrived horizontally: go vertical first.
        if (DestPt.Y != SrcPt.Y)
            ReferDirPoint.push_back({v, {SrcPt.X, DestPt.Y}});
        if (DestPt.X != SrcPt.X)
            ReferDirPoint.push_back({h, DestPt});
    } else {
        if (DestPt.X != SrcPt.X)
            ReferDirPoint.push_back({h, {DestPt.X, SrcPt.Y}});
        if (DestPt.Y != SrcPt.Y)
            ReferDirPoint.push_back({v, DestPt});
    }
}

TLinkRouter::TLinkRouter(bool AroundShapes, std::vector<TRouteObstacle> Obstacles)
    : FAroundShapes(AroundShapes), FObstacles(std::move(Obstacles))
{
}

const TRouteObstacle* TLinkRouter::InWhichShape(const TPoint& P, int32_t OffSet) const
{
    for (const TRouteObstacle& o : FObstacles) {
        const int64_t l = int64_t(Round(o.Box.Left)) - OffSet;
        const int64_t t = int64_t(Round(o.Box.Top)) - OffSet;
        const int64_t r = int64_t(Round(o.Box.Right)) + OffSet;
        const int64_t b = int64_t(Round(o.Box.Bottom)) + OffSet;
        if (l <= P.X && P.X < r && t <= P.Y && P.Y < b)
            return &o;
    }
    return nullptr;
}

TDirAndPoint TLinkRouter::AroundAShape(const TRouteObstacle& A, const TMyPoint& c,
                                       const TMyPoint& target, Tdirections LastDir) const
{
    // Without detours the turn is at the contact point itself: the next step already lies within
    // ArriveTolerance of c, so Route makes c a corner.
    if (!FAroundShapes)
        return {LastDir, c};
    // Example: a box with top 100 and bottom 200 gives edges 80 and 220. Moving horizontally
    // toward target Y 150, both edges are 70 away, so the tie sends the route down to (c.X, 220).
    const double left = double(A.Box.Left) - AroundMargin;
    const double top = double(A.Box.Top) - AroundMargin;
    const double right = double(A.Box.Right) + AroundMargin;
    const double bottom = double(A.Box.Bottom) + AroundMargin;
    // Ties go to the bottom and the right side.
    if (IsHorizontal(LastDir)) {
        if (std::fabs(target.Y - bottom) <= std::fabs(target.Y - top))
            return {Tdirections::dbottom, {c.X, float(bottom)}};
        return {Tdirections::dTop, {c.X, float(top)}};
    }
    if (std::fabs(target.X - right) <= std::fabs(target.X - left))
        return {Tdirections::dRight, {float(right), c.Y}};
    return {Tdirections::dLeft, {float(left), c.Y}};
}

TArrMyPoint TLinkRouter::Route(const TMyShape* StartShape, const TMyPoint& StartPoint,
                               const TMyShape* EndShape, const TMyPoint& EndPoint,
                               Tdirections GuideDirection) const
{
    TArrMyPoint route{StartPoint, EndPoint};
    TMyPoint S = StartPoint;
    TMyPoint E = EndPoint;
    if (StartShape) {
        // A split point repeats StartPoint where an approach point would go, so the route keeps
        // the same layout for both kinds of shape.
        if (StartShape->IsA(TShapeKind::LineLinkLine)) {
            // A split point on a connector is left directly.
            route.insert(route.begin() + 1, StartPoint);
        } else {
            S = StartShape->GetMagicPoint(StartShape, StartPoint);
            route.insert(route.begin() + 1, S);
        }
    }
    if (EndShape) {
        if (EndShape->IsA(TShapeKind::LineLinkLine)) {
            route.insert(route.end() - 1, EndPoint);
        } else {
            E = EndShape->GetMagicPoint(EndShape, EndPoint);
            route.insert(route.end() - 1, E);
        }
    }
    // New corners go before the route's tail (the end shape's approach point and the end point).
    const size_t tail = EndShape ? 2 : 1;
    // With an end shape, corners go before its approach point and the end point: {Start, S', E',
    // End} plus corner X becomes {Start, S', X, E', End}.
    auto InsertAPoint = [&](const TMyPoint& p) { route.insert(route.end() - tail, p); };

    // The direction stack, used last in, first out.
    TArrDirAndPoints stack;
    TArrDirAndPoints refer;
    auto pushAll = [&](const TArrDirAndPoints& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            stack.push_back(*it);
    };
    auto pop = [&](TDirAndPoint& into) {
        if (stack.empty())
            return false;
        into = stack.back();
        stack.pop_back();
        return true;
    };

    GetReferDir(S, E, refer, GuideDirection);
    pushAll(refer);
    TDirAndPoint W;
    if (!pop(W))
        return route;
    // Shared by the whole call, never reset.
    int32_t ChangeDirCount = 0;
    for (;;) {
        TMyPoint target = W.Apoint;
        TMyPoint c = S;
        TMyPoint p = S;
        // The obstacle holding the target, looked up once per target and only when one is met.
        const TRouteObstacle* B = nullptr;
        bool targetLookedUp = false;
        // StepLength 15 is below ArriveTolerance 20, so a leg ends on the first step within 20
        // pixels on both axes. The exact target, not the walked point, becomes the corner.
        while (std::fabs(p.X - target.X) > ArriveTolerance ||
               std::fabs(p.Y - target.Y) > ArriveTolerance) {
            const TMyPoint step = StepOf(W.Dir);
            p = {c.X + step.X, c.Y + step.Y};
            // After StepBudget steps, each later leg breaks on its first step and its target is
            // inserted without any obstacle check.
            if (++ChangeDirCount > StepBudget)
                break;
            const TRouteObstacle* A = InWhichShape({Round(p.X), Round(p.Y)}, ObstacleOffset);
            if (A && !targetLookedUp) {
                B = InWhichShape({Round(target.X), Round(target.Y)}, ObstacleOffset);
                targetLookedUp = true;
            }
            // No obstacle, or the obstacle holds the target, so it is where the route goes.
            if (!A || A == B) {
                c = p;
                continue;
            }
            // The last free point becomes a corner. The pending waypoint after W is dropped in
            // favour of a new L from the detour point to E, and the walk carries on from c toward
            // the detour point.
            InsertAPoint(c);
            const TDirAndPoint D = AroundAShape(*A, c, target, W.Dir);
            TDirAndPoint discarded;
            pop(discarded);
            GetReferDir(D.Apoint, E, refer, D.Dir);
            pushAll(refer);
            W = D;
            target = D.Apoint;
            targetLookedUp = false;
        }
        InsertAPoint(target);
        if (!pop(W))
            break;
        S = target;
    }
    return route;
}

} // namespace vevav
