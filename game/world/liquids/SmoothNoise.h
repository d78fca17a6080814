// One-dimensional value noise with cosine interpolation, in 32-bit wrapping integer and
// single-precision arithmetic, shared by the water, the lava and the bubbles.
#pragma once
#include <cstdint>

// The lattice value of an integer, in (-1, 1].
float NoiseLattice(int32_t j);
// For v >= 0.
float SmoothNoise(float v);
