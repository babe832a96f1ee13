#include "shapes/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/Round.h"

namespace vevav {

namespace {

bool Coincide(const TMyPoint& a, const TMyPoint& b)
{
    return std::fabs(a.X - b.X) < 1e-5f && std::fabs(a.Y - b.Y) < 1e-5f;
}

// Entry 0 and entry n + 1 continue the ends in a straight line.
void SetPhantoms(TArrMyPoint& c)
{
    const size_t n = c.size() - 2;
    c[0] = {2 * c[1].X - c[2].X, 2 * c[1].Y - c[2].Y};
    c[n + 1] = {2 * c[n].X - c[n - 1].X, 2 * c[n].Y - c[n - 1].Y};
}

} // namespace

int32_t SplineSteps(std::size_t VertexCount)
{
    return std::max(600, 6 * (int32_t(VertexCount) - 1));
}

TArrMyPoint SplineControlPoints(const TArrMyPoint& Vertices)
{
    const size_t n = Vertices.size();
    if (n < 2)
        return Vertices;
    // Entries 1 ... n hold the vertices and become the control points.
    TArrMyPoint c(n + 2);
    for (size_t i = 0; i < n; ++i)
        c[i + 1] = Vertices[i];

    // The system is tridiagonal: row r (for vertex r + 1) has lower[r], diag[r], upper[r]. The end
    // rows are identity rows so the curve starts and ends on the end vertices.
    std::vector<float> lower(n, 0.0f), diag(n, 1.0f), upper(n, 0.0f);
    for (size_t r = 1; r + 1 < n; ++r) {
        lower[r] = 1.0f / 6;
        diag[r] = 2.0f / 3;
        upper[r] = 1.0f / 6;
    }
    // Three coincident vertices: the curve runs through them as plain control points (a corner).
    for (size_t i = 2; i + 1 <= n; ++i) {
        if (!Coincide(c[i - 1], c[i]) || !Coincide(c[i], c[i + 1]))
            continue;
        for (size_t r = i - 2; r <= i; ++r) {
            lower[r] = 0;
            diag[r] = 1;
            upper[r] = 0;
        }
    }
    for (size_t r = 0; r < n; ++r)
        if (std::fabs(diag[r]) < 1e-6f) {
            // Singular: draw through the vertices used as control points.
            SetPhantoms(c);
            return c;
        }

    // Forward elimination: only the row below each pivot has an entry in the pivot's column.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float f = lower[i + 1] / diag[i];
        lower[i + 1] -= f * diag[i];
        diag[i + 1] -= f * upper[i];
        c[i + 2].X -= f * c[i + 1].X;
        c[i + 2].Y -= f * c[i + 1].Y;
    }
    // Back substitution.
    c[n].X = c[n].X / diag[n - 1];
    c[n].Y = c[n].Y / diag[n - 1];
    for (size_t i = n - 1; i >= 1; --i) {
        c[i].X = (c[i].X - upper[i - 1] * c[i + 1].X) / diag[i - 1];
        c[i].Y = (c[i].Y - upper[i - 1] * c[i + 1].Y) / diag[i - 1];
    }
    SetPhantoms(c);
    return c;
}

TMyPoint SplinePoint(const TArrMyPoint& Controls, float t)
{
    const int32_t last = int32_t(Controls.size()) - 1; // n + 1
    const int32_t n = last - 1;
    if (n < 2)
        return {};
    const float u = t * float(n - 1);
    const int32_t c = int32_t(u);
    float x = 0, y = 0;
    for (int32_t k = std::max(c - 2, 0); k <= c + 3 && k <= last; ++k) {
        // Control point k sits at parameter k - 1.
        const float d = std::fabs(u - float(k - 1));
        float w;
        if (d < 1)
            w = 2.0f / 3 - d * d + d * d * d / 2;
        else if (d < 2)
            w = (2 - d) * (2 - d) * (2 - d) / 6;
        else
            continue;
        x += w * Controls[size_t(k)].X;
        y += w * Controls[size_t(k)].Y;
    }
    return {x, y};
}

TArrPoint SplineSamples(const TArrMyPoint& Controls, int32_t dx, int32_t dy)
{
    TArrPoint out;
    if (Controls.size() < 4)
        return out;
    const int32_t steps = SplineSteps(Controls.size() - 2);
    out.reserve(size_t(steps) + 1);
    for (int32_t i = 0; i <= steps; ++i) {
        const TMyPoint p = SplinePoint(Controls, float(i) / float(steps));
        out.push_back({Round(p.X) + dx, Round(p.Y) + dy});
    }
    return out;
}

TArrPoint SplinePolyline(const TArrMyPoint& Vertices, int32_t dx, int32_t dy)
{
    if (Vertices.size() < 2)
        return {};
    return SplineSamples(SplineControlPoints(Vertices), dx, dy);
}

} // namespace vevav
