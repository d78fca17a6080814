/*
 * Combines, scales, translates, inverts and takes apart matrices whose points are rows, so a "pre"
 * operation acts before the existing transform and a "post" operation after it. Products are built
 * in a local and then copied out, and the inversions finish reading their input before the first
 * write, which is what lets an output be the same object as an input. The affine inversions work
 * in two steps: Invert3 handles the 3 x 3 part, then NegatedTranslation uses that finished inverse
 * for row 3. The general 4 x 4 inversion goes through Det3 cofactors instead and refuses small
 * determinants.
 */
#include "src/core/math/XMathMatrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/core/math/XMath.h"

namespace XMath {

namespace {

float Det3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The 3 x 3 cofactor inverse of rows r[0..2] (three floats each), divided by the determinant.
void Invert3(float (&out)[3][3], const float (&r)[3][3])
{
    // Cofactors of row 0. They serve twice: their products with row 0 sum to the determinant, and
    // they form the first column of the inverse, which holds the cofactors transposed.
    float c00 = r[1][1] * r[2][2] - r[1][2] * r[2][1];
    float c01 = r[1][2] * r[2][0] - r[1][0] * r[2][2];
    float c02 = r[1][0] * r[2][1] - r[1][1] * r[2][0];
    float det = r[0][0] * c00 + r[0][1] * c01 + r[0][2] * c02;
    float inv[3][3] = {
        {c00, r[0][2] * r[2][1] - r[0][1] * r[2][2], r[0][1] * r[1][2] - r[0][2] * r[1][1]},
        {c01, r[0][0] * r[2][2] - r[0][2] * r[2][0], r[0][2] * r[1][0] - r[0][0] * r[1][2]},
        {c02, r[0][1] * r[2][0] - r[0][0] * r[2][1], r[0][0] * r[1][1] - r[0][1] * r[1][0]},
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = inv[i][j] / det;
}

// -(t x inverse) for a translation row t.
void NegatedTranslation(float (&out)[3], const float (&t)[3], const float (&inv)[3][3])
{
    // From p' = p x A + t follows p = p' x inverse - t x inverse, hence the sign. With A scaling
    // by 2 and t = (4, 0, 0), the inverse scales by 0.5 and the new translation is (-2, 0, 0).
    for (int j = 0; j < 3; ++j) out[j] = -(t[0] * inv[0][j] + t[1] * inv[1][j] + t[2] * inv[2][j]);
}

float SquaredLength(float x, float y, float z) { return x * x + y * y + z * z; }

}  // namespace

// ---- XMatrix3f

void XMatrix3f::SetIdentity() { *this = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

void XMatrix3f::Multiply(XMatrix3f& out, const XMatrix3f& a, const XMatrix3f& b)
{
    XMatrix3f r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    out = r;
}

void XMatrix3f::RotateZ(float angle)
{
    float s, c;
    SinCos(angle, s, c);
    for (auto& row : m) {
        // Both old values are needed for both results, so they are saved before row[0] is
        // overwritten. A row (1, 0) turned by a quarter becomes about (0, 1).
        float x = row[0], y = row[1];
        row[0] = x * c - y * s;
        row[1] = x * s + y * c;
    }
}

void XMatrix3f::PostScale(float sx, float sy, float sz)
{
    for (auto& row : m) {
        row[0] *= sx;
        row[1] *= sy;
        row[2] *= sz;
    }
}

void XMatrix3f::PreScale(float sx, float sy, float sz)
{
    const float scale[3] = {sx, sy, sz};
    for (int i = 0; i < 3; ++i)
        for (float& v : m[i]) v *= scale[i];
}

HRESULT XMatrix3f::Invert(XMatrix3f& out, const XMatrix3f& matrix)
{
    Invert3(out.m, matrix.m);
    return S_OK;
}

void XMatrix3f::GetAxisAngle(XVector3f& axis, float& angle) const
{
    // The trace of a rotation is 1 + 2 cos(angle). Rounding can push c slightly outside [-1, 1],
    // where acos gives NaN, so those ends are mapped to pi and 0 directly.
    float c = (m[0][0] + m[1][1] + m[2][2] - 1.0f) * 0.5f;
    angle = c <= -1.0f ? std::numbers::pi_v<float> : c < 1.0f ? std::acos(c) : 0.0f;

    // These differences are 2 sin(angle) times the axis. A quarter turn about z has rows (0, 1,
    // 0), (-1, 0, 0), (0, 0, 1): c is 0, v is (0, 0, 2) and the axis (0, 0, 1).
    XVector3f v = {m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0]};
    float length = std::sqrt(SquaredLength(v.x, v.y, v.z));
    if (length > 1e-6f) {
        axis = {v.x / length, v.y / length, v.z / length};
        return;
    }
    // A vanishing v means a sine near 0, so the angle is near 0 or near pi, and 1 separates the
    // two. Without a turn no axis is preferred and x is returned.
    if (angle <= 1.0f) {
        axis = {1.0f, 0.0f, 0.0f};
        return;
    }
    // A half turn: the axis is the matrix's fixed direction, up to the signs of its parts.
    // Rounding may take a diagonal element just below -1; its part is then 0.
    auto half = [](float d) { return std::sqrt(std::max(0.0f, (d + 1.0f) * 0.5f)); };
    float vx = half(m[0][0]), vy = half(m[1][1]), vz = half(m[2][2]);
    // The square roots lose the signs. Since u and -u describe the same half turn, x can stay
    // positive, leaving four sign patterns; three are tested here and the fourth is the fallback
    // after the loop.
    const XVector3f candidates[3] = {{vx, vy, vz}, {vx, -vy, vz}, {vx, -vy, -vz}};
    for (const XVector3f& u : candidates) {
        float dx = m[0][0] * u.x + m[0][1] * u.y + m[0][2] * u.z - u.x;
        float dy = m[1][0] * u.x + m[1][1] * u.y + m[1][2] * u.z - u.y;
        float dz = m[2][0] * u.x + m[2][1] * u.y + m[2][2] * u.z - u.z;
        if (SquaredLength(dx, dy, dz) < 1e-6f) {
            axis = u;
            return;
        }
    }
    axis = {vx, vy, -vz};
}

// ---- XMatrix43f

void XMatrix43f::Multiply(XMatrix43f& out, const XMatrix43f& a, const XMatrix43f& b)
{
    XMatrix43f r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    // Rows 0-2 of a have an implied fourth element 0 and row 3 an implied 1, so b's translation
    // enters row 3 alone.
    for (int j = 0; j < 3; ++j) r.m[3][j] += b.m[3][j];
    out = r;
}

void XMatrix43f::FromMatrix4f(XMatrix43f& out, const XMatrix4f& matrix)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = matrix.m[i][j];
}

HRESULT XMatrix43f::Invert(XMatrix43f& out, const XMatrix43f& matrix)
{
    XMatrix3f part, inverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) part.m[i][j] = matrix.m[i][j];
    XMatrix3f::Invert(inverse, part);
    float t[3];
    NegatedTranslation(t, matrix.m[3], inverse.m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = inverse.m[i][j];
    for (int j = 0; j < 3; ++j) out.m[3][j] = t[j];
    return S_OK;
}

void XMatrix43f::PostTranslate(float tx, float ty, float tz)
{
    m[3][0] += tx;
    m[3][1] += ty;
    m[3][2] += tz;
}

void XMatrix43f::PreTranslate(float tx, float ty, float tz)
{
    for (int j = 0; j < 3; ++j) m[3][j] += tx * m[0][j] + ty * m[1][j] + tz * m[2][j];
}

void XMatrix43f::PreScale(float sx, float sy, float sz)
{
    const float scale[3] = {sx, sy, sz};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] *= scale[i];
}

XCoord3f XMatrix43f::TransformPoint(const XCoord3f& p) const
{
    float r[3];
    for (int j = 0; j < 3; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    return {r[0], r[1], r[2]};
}

// ---- XMatrix4f

void XMatrix4f::SetIdentity() { *this = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }

void XMatrix4f::Multiply(XMatrix4f& out, const XMatrix4f& a, const XMatrix4f& b)
{
    XMatrix4f r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    out = r;
}

void XMatrix4f::MultiplyAffine(XMatrix4f& out, const XMatrix43f& a, const XMatrix4f& b)
{
    XMatrix4f r;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 3; ++i) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        r.m[3][j] = a.m[3][0] * b.m[0][j] + a.m[3][1] * b.m[1][j] + a.m[3][2] * b.m[2][j] + b.m[3][j];
    }
    out = r;
}

HRESULT XMatrix4f::Invert(XMatrix4f& out, const XMatrix4f& matrix)
{
    const auto& a = matrix.m;
    // cofactor[i][j]: the signed determinant of the matrix without row i and column j.
    float cofactor[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float minor[9];
            int n = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (r != i && c != j) minor[n++] = a[r][c];
            float d = Det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
            cofactor[i][j] = (i + j) % 2 ? -d : d;
        }
    }
    float det = a[0][0] * cofactor[0][0] + a[0][1] * cofactor[0][1] + a[0][2] * cofactor[0][2] +
                a[0][3] * cofactor[0][3];
    // The negated comparison also catches a NaN determinant. The limit is absolute: a uniform
    // scale of 0.02 with m44 = 1 has determinant 0.000008 and is refused here, while InvertAffine
    // accepts it.
    if (!(std::fabs(det) >= 1e-5f)) return E_FAIL;
    // The indices are swapped because the adjugate is the transposed cofactor matrix.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = cofactor[j][i] / det;
    return S_OK;
}

HRESULT XMatrix4f::InvertAffine(XMatrix4f& out, const XMatrix4f& matrix)
{
    const auto& a = matrix.m;
    // Written so that NaN parts fail the test too.
    if (!(std::fabs(a[0][3]) <= 0.001f && std::fabs(a[1][3]) <= 0.001f && std::fabs(a[2][3]) <= 0.001f &&
          std::fabs(a[3][3] - 1.0f) <= 0.001f))
        return E_INVALIDARG;
    float part[3][3], inverse[3][3], t[3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) part[i][j] = a[i][j];
    Invert3(inverse, part);
    const float translation[3] = {a[3][0], a[3][1], a[3][2]};
    NegatedTranslation(t, translation, inverse);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out.m[i][j] = inverse[i][j];
        // The fourth column is written exactly, dropping the deviation of up to 0.001 that the
        // test let through.
        out.m[i][3] = 0.0f;
    }
    for (int j = 0; j < 3; ++j) out.m[3][j] = t[j];
    out.m[3][3] = 1.0f;
    return S_OK;
}

void XMatrix4f::PostTranslate(float tx, float ty, float tz)
{
    // row[3] is not modified, so it weights the three sums alike. In an affine matrix it is 0 for
    // rows 0-2 and 1 for row 3, so the translation alone moves.
    for (auto& row : m) {
        row[0] += row[3] * tx;
        row[1] += row[3] * ty;
        row[2] += row[3] * tz;
    }
}

void XMatrix4f::PreTranslate(float tx, float ty, float tz)
{
    for (int j = 0; j < 4; ++j) m[3][j] += tx * m[0][j] + ty * m[1][j] + tz * m[2][j];
}

void XMatrix4f::PreScale(float sx, float sy, float sz)
{
    const float scale[3] = {sx, sy, sz};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] *= scale[i];
}

}  // namespace XMath
