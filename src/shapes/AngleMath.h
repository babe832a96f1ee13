#pragma once
// Keeping accumulated rotation angles in range.

#include <cmath>
#include <numbers>

namespace vevav {

// Brings an angle (radians) into [-2π, 2π]: whole turns are taken off while it is above 2π and added
// while it is below -2π. Angles already in range, the bounds included, are left as they are. The
// bounds are compared at single precision so that a stored 2π stays 2π; the turns themselves are
// taken off in double so the result keeps its precision.
inline void RecaclinRad(float& RadAngle)
{
    constexpr double TwoPi = 2 * std::numbers::pi;
    constexpr float TwoPiF = float(TwoPi);
    if (!std::isfinite(RadAngle))
        return;
    double a = RadAngle;
    if (a > TwoPiF || a < -TwoPiF) {
        // A huge angle would take millions of steps; whole turns come off at once, leaving the
        // same last step as the stepwise loop.
        if (std::fabs(a) > 1e4)
            a = std::fmod(a, TwoPi);
        while (a > TwoPiF)
            a -= TwoPi;
        while (a < -TwoPiF)
            a += TwoPi;
        RadAngle = float(a);
    }
}

} // namespace vevav
