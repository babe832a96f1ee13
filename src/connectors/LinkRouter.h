#pragma once
// The orthogonal router of connector lines. It plans an L-shaped chain of horizontal and vertical
// legs from a start point to an end point, leaving and entering attached shapes perpendicular to
// their nearest side, and steps around combined shapes met along the first part of the way. All
// coordinates are screen pixels (document pixels times the zoom). The router keeps no state
// between calls and knows nothing of the component: it is given the obstacles.

#include <cstdint>
#include <vector>

#include "geometry/MyTypes.h"
#include "platform/Types.h"
#include "shapes/ShapeTypes.h"

namespace vevav {

class TMyShape;

// A waypoint: travel in direction Dir until Apoint.
struct TDirAndPoint {
    Tdirections Dir = Tdirections::dNone;
    TMyPoint Apoint;
};
using TArrDirAndPoints = std::vector<TDirAndPoint>;

// The L-shaped waypoints from Src to Dest: horizontal leg first for a guide of dTop, dbottom or
// dNone, vertical first for dLeft or dRight, so a leg never continues in the direction it arrived
// in. Empty when Src equals Dest (exact comparisons).
void GetReferDir(const TMyPoint& SrcPt, const TMyPoint& DestPt, TArrDirAndPoints& ReferDirPoint,
                 Tdirections GuideDirection);

// A shape the route steps around, with its box on the screen.
struct TRouteObstacle {
    const TMyShape* Shape = nullptr;
    TMyRect Box; // real screen box
};

class TLinkRouter {
public:
    // Walking steps and tolerances are screen pixels and do not grow with the zoom.
    static constexpr int32_t StepLength = 15;
    static constexpr int32_t ArriveTolerance = 20;
    static constexpr int32_t ObstacleOffset = 10;
    static constexpr int32_t AroundMargin = 20;
    // Steps of obstacle search per routing: only the first 150 pixels of a route are checked.
    static constexpr int32_t StepBudget = 10;

    // AroundShapes false: a route meeting an obstacle turns where it met it.
    TLinkRouter(bool AroundShapes, std::vector<TRouteObstacle> Obstacles);

    // The route from StartPoint to EndPoint. An attached end (a shape given) is left and entered
    // through the shape's approach point; a split point on a connector is left directly. The list
    // holds repeated points where waypoints meet approach points; painting removes them.
    TArrMyPoint Route(const TMyShape* StartShape, const TMyPoint& StartPoint,
                      const TMyShape* EndShape, const TMyPoint& EndPoint,
                      Tdirections GuideDirection) const;

    // The first obstacle whose rounded box, grown by OffSet, holds P (left and top edges
    // included, right and bottom excluded); nullptr for none.
    const TRouteObstacle* InWhichShape(const TPoint& P, int32_t OffSet) const;
    // The turn that leads around obstacle A, met at c on the way to target in direction LastDir.
    TDirAndPoint AroundAShape(const TRouteObstacle& A, const TMyPoint& c, const TMyPoint& target,
                              Tdirections LastDir) const;

private:
    bool FAroundShapes;
    std::vector<TRouteObstacle> FObstacles;
};

} // namespace vevav
