// The resource tests' own matrix arithmetic, in double precision, for checking what the
// instances compute: row vectors (p' = p x M), translation in the fourth row. Only the sines
// and cosines are the engine's, whose bits are defined by its math unit.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/core/math/XMath.h"
#include "src/core/math/XMathMatrix.h"

struct M43 {
    double m[4][3];
};

inline const M43 kIdentity43 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

// a first, then b.
inline M43 Then(const M43& a, const M43& b)
{
    M43 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    for (int j = 0; j < 3; ++j) out.m[3][j] = a.m[3][0] * b.m[0][j] + a.m[3][1] * b.m[1][j] + a.m[3][2] * b.m[2][j] + b.m[3][j];
    return out;
}

// Scale, then rotations about x, y and z, then the translation.
inline M43 Local(XMath::XVector3f t, XMath::XVector3f r, XMath::XVector3f s)
{
    float fsx, fcx, fsy, fcy, fsz, fcz;
    XMath::SinCos(r.x, fsx, fcx);
    XMath::SinCos(r.y, fsy, fcy);
    XMath::SinCos(r.z, fsz, fcz);
    const double cx = fcx, sx = fsx, cy = fcy, sy = fsy, cz = fcz, sz = fsz;
    const M43 rx = {{{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}, {0, 0, 0}}};
    const M43 ry = {{{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}, {0, 0, 0}}};
    const M43 rz = {{{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}, {0, 0, 0}}};
    M43 out = Then(Then(rx, ry), rz);
    const double scale[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i)
        for (double& e : out.m[i]) e *= scale[i];
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

// Each row of the 3 x 3 part at length 1.
inline M43 RowsNormalised(M43 m)
{
    for (int i = 0; i < 3; ++i) {
        const double length = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        for (double& e : m.m[i]) e /= length;
    }
    return m;
}

inline void ExpectMatrix(const XMath::XMatrix43f& got, const M43& want, const std::string& what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got.m[i][j], want.m[i][j], 1e-5) << what << " m[" << i << "][" << j << "]";
}
