// Evaluation of one animation curve at a time: key search, stepped, Hermite and weighted
// Bezier segments, and the behaviour before the first and after the last key. Keys are decoded
// from their halves on every call. A weighted segment records in the curve's flag bit 3
// whether its time handles sit at exactly one and two thirds, so evaluation writes the curve.
#pragma once
#include "src/scene/animation/XAnimClipLibrary.h"

// 0 for a null curve or one without keys.
float EvaluateAnimChannel(XAnimCurve* pCurve, float x);

// The real roots of the polynomial c[0] + c[1] t + ... + c[degree] t^degree in [lo, hi], each
// end included or not, in increasing order into pRoots (room for degree + 1); degrees up to 3.
// -1 when the polynomial is zero within its tolerance.
int FindPolynomialRoots(const float* pCoefficients, int degree, float lo, float hi, bool includeLo, bool includeHi,
                        float* pRoots);
