/*
 * Evaluates a keyframe curve at a time x. EvaluateAnimChannel screens out missing curves and
 * passes the rest to Evaluate, which returns a key's value, holds a step, interpolates between two
 * keys, or hands times outside the keys to EvaluateInfinity. That function extrapolates, or maps
 * the time and comes back through EvaluateMapped. Weighted segments first solve a cubic for the
 * curve parameter with FindPolynomialRoots, which works on normalised coefficients and calls
 * itself on the derivative. The keys must be in ascending time order, and evaluating a weighted
 * segment also updates a bit in the curve's Flags.
 */
#include "src/scene/animation/AnimCurveEvaluation.h"

#include <cmath>

#include "src/scene/animation/HalfFloat.h"

namespace {

// Factor from a key's tangent to its inner Bezier control point: a cubic's end derivative is three
// times the distance to that point.
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
// The largest outgoing handle, as a fraction of the segment, for which the time curve can still be
// monotonic. The incoming handle must then be exactly one third.
constexpr float kFourThirds = 1.3333334f;
constexpr float kVerticalSlope = 5729578.0f;  // stands in for the slope of a vertical tangent
// Highest degree FindPolynomialRoots accepts; its local arrays are sized from it.
constexpr int kMaxDegree = 3;
// Brent's method halves its bracket at worst every third step; more steps than this mean the
// values are not finite.
constexpr int kMaxRefineSteps = 200;

// The single-precision machine epsilon, found as the exporter found it.
float MachineEpsilon()
{
    static const float s_eps = [] {
        // Halving ends at 2^-24, the first power of two that no longer changes 1 when added, so
        // the doubled result is 2^-23, about 1.19e-7. The volatile variable makes each value pass
        // through a stored float.
        volatile float eps = 1.0f;
        while (1.0f + eps != 1.0f) eps = eps * 0.5f;
        return eps * 2.0f;
    }();
    return s_eps;
}

float Time(const XAnimKey& k) { return HalfToFloat(k.Time); }
float Value(const XAnimKey& k) { return HalfToFloat(k.Value); }

float Polynomial(const float* c, int degree, float t)
{
    // Horner's scheme, with coefficients in ascending order of power. For {1, 2, 3} at t = 2 the
    // value goes 3, then 3*2+2 = 8, then 8*2+1 = 17.
    float v = c[degree];
    for (int i = degree - 1; i >= 0; --i) v = v * t + c[i];
    return v;
}

// Zero has no sign here, so callers must test for a root at an end separately. Comparing signs
// also works for tiny values whose product would underflow to zero.
bool OppositeSigns(float a, float b) { return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f); }

// Brent's method on a bracket [a, b] whose ends have opposite signs, with no tolerance of its
// own: it stops when the bracket is within 2 eps |estimate|.
float RefineRoot(const float* c, int degree, float a, float b, float fa, float fb)
{
    const float eps = MachineEpsilon();
    // b is the best estimate, a the one before it and cc the end across the root. Starting with fc
    // equal to fb makes the first pass take the branch below, which sets cc to a and fills in d
    // and e, the last step and the one before it.
    float fc = fb, cc = b, d = 0.0f, e = 0.0f;
    for (int step = 0; step < kMaxRefineSteps; ++step) {
        if ((fb > 0.0f && fc > 0.0f) || (fb < 0.0f && fc < 0.0f)) {
            cc = a;
            fc = fa;
            d = b - a;
            e = d;
        }
        // Keeps the smaller residual at b. After the exchange a equals cc, which selects the
        // two-point formula further down.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = cc;
            cc = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const float tol1 = 2.0f * eps * std::fabs(b);
        const float xm = 0.5f * (cc - b);
        if (std::fabs(xm) <= tol1 || fb == 0.0f) return b;
        // Interpolation is tried only while the steps are still large enough and the last one
        // reduced the residual; otherwise the bracket is halved.
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const float s = fb / fa;
            float p, q;
            // Two distinct points allow only a secant step; three allow inverse quadratic
            // interpolation.
            if (a == cc) {
                p = 2.0f * xm * s;
                q = 1.0f - s;
            } else {
                const float qa = fa / fc, r = fb / fc;
                p = s * (2.0f * xm * qa * (qa - r) - (b - a) * (r - 1.0f));
                q = (qa - 1.0f) * (r - 1.0f) * (s - 1.0f);
            }
            if (p > 0.0f) q = -q;
            p = std::fabs(p);
            const float min1 = 3.0f * xm * q - std::fabs(tol1 * q);
            const float min2 = std::fabs(e * q);
            // The step p / q is taken only if it stays within about three quarters of the way from
            // b to cc and is less than half the step before last. Failing either, bisection keeps
            // the convergence guaranteed.
            if (2.0f * p < (min1 < min2 ? min1 : min2)) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        // Moves by at least tol1, so that a very small interpolated step cannot leave the estimate
        // standing still.
        b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
        fb = Polynomial(c, degree, b);
    }
    return b;
}

// Handles whose time curve would turn back are pulled in until it is monotonic.
void ConstrainHandles(float& a, float& b)
{
    const float eps = MachineEpsilon();
    // q is the length of the incoming handle measured back from the end key, which makes the
    // condition symmetric in a and q. Time is monotonic on and inside the ellipse a*a + a*q + q*q
    // - 2a - 2q + 1 = 0, as well as wherever both lengths are at most 1.
    float q = 1.0f - b;
    if (a < 0.0f) a = 0.0f;
    if (q < 0.0f) q = 0.0f;
    if ((a > 1.0f || q > 1.0f) && eps + (a * (a - 2.0f + q) + q * (q - 2.0f) + 1.0f) > 0.0f) {
        if (a + eps < kFourThirds) {
            const float c = a - 2.0f;
            // With a fixed, the ellipse is a quadratic in q, and q is moved between its two roots.
            // For a = 1.2 and q = 1.2, r is about 0.693 and the larger root z about 0.746, so q
            // drops to just under 0.746 and b becomes about 0.254.
            const float r = std::sqrt(c * c - 4.0f * (a - 1.0f) * (a - 1.0f));
            const float z = (r - c) / 2.0f;
            if (eps + q > z) {
                q = z - eps;
            } else {
                const float z2 = eps + (-c - r) / 2.0f;
                if (q < z2) q = z2;
            }
        } else {
            a = kFourThirds - eps;
            q = kThird - eps;
        }
    }
    b = 1.0f - q;
}

float EvaluateHermite(float X0, float Y0, float X1, float Y1, float X2, float Y2, float X3, float Y3, float x)
{
    // Only the direction of each handle counts here, not its length, which is what separates this
    // from the weighted form. The substitute slope avoids dividing by zero.
    const float m0 = X1 == X0 ? kVerticalSlope : (Y1 - Y0) / (X1 - X0);
    const float m1 = X3 == X2 ? kVerticalSlope : (Y3 - Y2) / (X3 - X2);
    const float d = X3 - X0, h = Y3 - Y0;
    // A and B are the cubic and quadratic coefficients in s = x - X0 that meet both end values and
    // slopes. With d = 2, h = 4 and flat ends, A = -1 and B = 3, so s = 1 gives 2, half the rise.
    const float A = (d * m0 + d * m1 - 2.0f * h) / (d * d * d);
    const float B = (3.0f * h - 2.0f * d * m0 - d * m1) / (d * d);
    const float s = x - X0;
    return Y0 + s * (m0 + s * (B + s * A));
}

float EvaluateBezier(XAnimCurve& curve, float X0, float Y0, float X1, float Y1, float X2, float Y2, float X3, float Y3,
                     float x)
{
    const float d = X3 - X0;
    float a = (X1 - X0) / d, b = (X2 - X0) / d;
    // Tested before any clamping, so the bit describes the handles as authored in the keys. At
    // exactly these thirds time runs linearly with the parameter.
    if (b == kTwoThirds && a == kThird)
        curve.Flags |= kAnimCurveUniformHandles;
    else
        curve.Flags &= static_cast<uint16_t>(~kAnimCurveUniformHandles);
    const float a0 = a, b0 = b;
    if (a < 0.0f) a = 0.0f;
    if (b > 1.0f) b = 1.0f;
    if (a > 1.0f || b < -1.0f) ConstrainHandles(a, b);
    // Moved handles keep their direction: the value handle moves along with the time handle.
    if (a != a0 && a0 != 0.0f) Y1 = Y0 + (Y1 - Y0) * a / a0;
    // The incoming handle is scaled from its own end: with b0 = -1 and b = 0 its length falls from
    // 2 to 1, so Y3 - Y2 is halved. A handle of zero length has no direction to keep and would
    // divide by zero.
    if (b != b0 && b0 != 1.0f) Y2 = Y3 - (Y3 - Y2) * (1.0f - b) / (1.0f - b0);

    float s = (x - X0) / (X3 - X0);
    if (x == X0) s = 0.0f;
    if (x == X3) s = 1.0f;
    // Power-basis coefficients of the time curve minus s, so its root in 0..1 is the parameter at
    // which the curve reaches x. For a = 1/3 and b = 2/3 they shrink to about {-s, 1, 0, 0},
    // giving t = s.
    const float time[4] = {-s, 3.0f * a, 3.0f * (b - 2.0f * a), 1.0f + 3.0f * a - 3.0f * b};
    float roots[kMaxDegree + 2];
    // Any result other than exactly one root leaves t at 0, and the segment then yields Y0.
    const float t = FindPolynomialRoots(time, 3, 0.0f, 1.0f, true, true, roots) == 1 ? roots[0] : 0.0f;
    const float value[4] = {Y0, 3.0f * (Y1 - Y0), 3.0f * (Y2 - 2.0f * Y1 + Y0), Y3 - 3.0f * Y2 + 3.0f * Y1 - Y0};
    return Polynomial(value, 3, t);
}

// Declared ahead because the mapping of outside times and the evaluation call each other.
float Evaluate(XAnimCurve& curve, float x);

// Evaluation at a time mapped from outside the keys. Only the default mapping (to the span e
// itself) can land outside the keys again, on a curve whose first key lies above 0; where
// that would map once more in the same way, it stops at the nearer end key.
float EvaluateMapped(XAnimCurve& curve, float t, uint32_t mode)
{
    const XAnimKey& first = curve.Keys.front();
    const XAnimKey& last = curve.Keys.back();
    if (mode >= kInfinityInvalid) {
        if (t < Time(first) && curve.GetPreInfinity() >= kInfinityInvalid) return Value(first);
        if (t > Time(last) && curve.GetPostInfinity() >= kInfinityInvalid) return Value(last);
    }
    return Evaluate(curve, t);
}

float EvaluateInfinity(XAnimCurve& curve, bool before, float x)
{
    const XAnimKey& first = curve.Keys.front();
    const XAnimKey& last = curve.Keys.back();
    const float T0 = Time(first), T1 = Time(last), L = T1 - T0;
    // A single key, or keys that all share one time, span nothing to repeat, and L is a divisor
    // below.
    if (L == 0.0f) return Value(first);
    // q counts spans beyond the nearer end. With keys from 0 to 10, x = 23 gives q = 1.3, so e = 3
    // and cycles = 2; x = -3 gives q = -0.3, so e = 3 and cycles = 1.
    const float q = x > T1 ? (x - T1) / L : (x - T0) / L;
    float whole = 0.0f;
    const float f = std::modf(q, &whole);
    const float e = L * std::fabs(f);
    const float cycles = std::fabs(whole) + 1.0f;
    float half = 0.0f;
    // Oscillation mirrors every odd repeat. With keys from 0 to 10, x = 13 is in repeat 1 and
    // reads time 7, while x = 23 is in repeat 2 and reads time 3.
    const bool even = std::modf(cycles / 2.0f, &half) == 0.0f;
    // Each repeat is shifted by the curve's net change, so the relative modes join up without a
    // jump where one repeat meets the next.
    const float rise = cycles * (Value(last) - Value(first));
    if (before) {
        const uint32_t mode = curve.GetPreInfinity();
        switch (mode) {
        case kInfinityCycle: return EvaluateMapped(curve, T1 - e, mode);
        case kInfinityCycleRelative: return EvaluateMapped(curve, T1 - e, mode) - rise;
        case kInfinityLinear: {
            const float inX = HalfToFloat(first.InX);
            return inX == 0.0f ? Value(first) : Value(first) - (T0 - x) * HalfToFloat(first.InY) / inX;
        }
        case kInfinityOscillate: return EvaluateMapped(curve, even ? T1 - e : T0 + e, mode);
        default: return EvaluateMapped(curve, e, mode);
        }
    }
    const uint32_t mode = curve.GetPostInfinity();
    switch (mode) {
    case kInfinityCycle: return EvaluateMapped(curve, T0 + e, mode);
    case kInfinityCycleRelative: return EvaluateMapped(curve, T0 + e, mode) + rise;
    case kInfinityLinear: {
        const float outX = HalfToFloat(last.OutX);
        // Extends the last tangent as a line: value 5, OutX 2 and OutY 4 give 5 + 3*4/2 = 11 at 3
        // past the end. A tangent with no time extent holds the value instead.
        return outX == 0.0f ? Value(last) : Value(last) + (x - T1) * HalfToFloat(last.OutY) / outX;
    }
    case kInfinityOscillate: return EvaluateMapped(curve, even ? T0 + e : T1 - e, mode);
    default: return EvaluateMapped(curve, e, mode);
    }
}

float Evaluate(XAnimCurve& curve, float x)
{
    const std::vector<XAnimKey>& keys = curve.Keys;
    const int n = static_cast<int>(keys.size());
    // The infinity tests come before the static test, so a static curve still extrapolates outside
    // its keys unless that side is constant. keys[0] requires at least one key, which
    // EvaluateAnimChannel ensures.
    if (curve.GetPreInfinity() != kInfinityConstant && x < Time(keys[0])) return EvaluateInfinity(curve, true, x);
    if (curve.GetPostInfinity() != kInfinityConstant && x > Time(keys[n - 1])) return EvaluateInfinity(curve, false, x);
    if (curve.Flags & kAnimCurveStatic) return Value(keys[0]);

    int lo = 0, hi = n - 1, index = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const float t = Time(keys[mid]);
        if (t > x)
            hi = mid - 1;
        else if (t < x)
            lo = mid + 1;
        else {
            index = mid;
            break;
        }
    }
    // An exact hit returns the stored value without interpolation. Otherwise lo is now the first
    // key later than x, so 0 means before all keys and n after all of them, and in between the
    // keys lo - 1 and lo enclose x strictly.
    if (index >= 0) return Value(keys[index]);
    if (lo == 0) return Value(keys[0]);
    if (lo == n) return Value(keys[n - 1]);

    const XAnimKey& r = keys[lo - 1];
    const XAnimKey& q = keys[lo];
    const float outX = HalfToFloat(r.OutX), outY = HalfToFloat(r.OutY);
    // An outgoing tangent of zero in both parts marks a step: the value holds until the next key.
    if (outX == 0.0f && outY == 0.0f) return Value(r);
    const float X0 = Time(r), Y0 = Value(r), X3 = Time(q), Y3 = Value(q);
    const float X1 = X0 + outX * kThird, Y1 = Y0 + outY * kThird;
    const float X2 = X3 - HalfToFloat(q.InX) * kThird, Y2 = Y3 - HalfToFloat(q.InY) * kThird;
    if (curve.Flags & kAnimCurveWeighted) return EvaluateBezier(curve, X0, Y0, X1, Y1, X2, Y2, X3, Y3, x);
    return EvaluateHermite(X0, Y0, X1, Y1, X2, Y2, X3, Y3, x);
}

}  // namespace

// Writes the roots found in the range to pRoots in ascending order and returns their number. A
// degree outside 0..3 gives 0, and a polynomial that is zero within the tolerance gives -1, since
// every point would be a root.
int FindPolynomialRoots(const float* pCoefficients, int degree, float lo, float hi, bool includeLo, bool includeHi,
                        float* pRoots)
{
    if (degree < 0 || degree > kMaxDegree) return 0;
    const float eps = MachineEpsilon();
    float sum = 0.0f;
    for (int i = 0; i <= degree; ++i) sum += std::fabs(pCoefficients[i]);
    const float tol = eps * static_cast<float>(degree + 1) * (std::fabs(lo) + std::fabs(hi));
    // Written as a negation so that a sum that is not a number also returns here. Dividing by the
    // sum below makes the tolerance relative to the size of the coefficients.
    if (!(tol < sum)) return -1;
    float c[kMaxDegree + 1] = {};
    for (int i = 0; i <= degree; ++i) c[i] = pCoefficients[i] / sum;
    while (degree > 0 && std::fabs(c[degree]) < tol) --degree;
    if (degree == 0) return 0;
    if (degree == 1) {
        float r = -c[0] / c[1];
        // An included end is widened by the tolerance and an excluded one narrowed. On 0..1 with
        // both ends included, a root of -1e-7 is accepted and then clamped to 0.
        const float low = includeLo ? lo - tol : lo + tol;
        const float high = includeHi ? hi + tol : hi - tol;
        if (!(r >= low && r <= high)) return 0;
        if (r < lo) r = lo;
        if (r > hi) r = hi;
        pRoots[0] = r;
        return 1;
    }
    // The derivative's roots split the range into pieces on which the polynomial is monotonic.
    float derivative[kMaxDegree] = {};
    for (int i = 0; i < degree; ++i) derivative[i] = static_cast<float>(i + 1) * c[i + 1];
    float ends[kMaxDegree + 1];
    // The ends are excluded so that a turning point at lo or hi does not create an empty piece. A
    // derivative that vanishes gives -1, which is treated as no turning points, leaving one piece
    // up to hi.
    int pieces = FindPolynomialRoots(derivative, degree - 1, lo, hi, false, false, ends);
    if (pieces < 0) pieces = 0;
    ends[pieces++] = hi;

    int count = 0;
    auto add = [&](float root) {
        // A root at the border of two pieces can turn up from both sides, so neighbours closer
        // than the tolerance are averaged into one. Comparing with the last entry alone suffices
        // because roots arrive in ascending order.
        if (count > 0 && std::fabs(root - pRoots[count - 1]) < tol)
            pRoots[count - 1] = (pRoots[count - 1] + root) / 2.0f;
        else
            pRoots[count++] = root;
    };
    float a = lo, fa = Polynomial(c, degree, lo);
    // The loop tests only the right end of each piece, so lo needs its own test.
    if (includeLo && std::fabs(fa) < tol) add(lo);
    for (int i = 0; i < pieces; ++i) {
        const float b = ends[i], fb = Polynomial(c, degree, b);
        // Catches roots where the curve touches zero without crossing it, such as t*t - t + 0.25
        // at its turning point 0.5, where neither neighbouring piece changes sign.
        if (std::fabs(fb) < tol) {
            if (b != hi || includeHi) add(b);
        } else if (OppositeSigns(fa, fb)) {
            add(RefineRoot(c, degree, a, b, fa, fb));
        }
        a = b;
        fa = fb;
    }
    return count;
}

float EvaluateAnimChannel(XAnimCurve* pCurve, float x)
{
    // A missing curve or one without keys evaluates to 0; past this point the key vector can be
    // indexed at both ends.
    if (!pCurve || pCurve->Keys.empty()) return 0.0f;
    return Evaluate(*pCurve, x);
}
