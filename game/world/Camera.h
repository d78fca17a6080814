// The match camera as the input and match code see it, until the camera is built: its current
// zoom, its eye, the shakes asked of it, its mode, the point it follows and its follow bit.
#pragma once
#include <cstdint>

#include "XMathVectors.h"

constexpr uint32_t kCameraFollow = 1u << 0;

class Camera {
public:
    Camera() { s_pInstance = this; }
    ~Camera() { s_pInstance = nullptr; }
    static Camera* GetInstance() { return s_pInstance; }

    float m_fZoom = 1.0f;
    // Set: the next update takes the wanted view at once.
    bool m_bSnap = false;
    // The eye in world units; the landscape draws the chunks near it.
    XMath::XVector3f GetEyePosition() const { return m_vEye; }
    XMath::XVector3f m_vEye = {0.0f, 0.0f, 340.0f};
    // The strength of the last shake asked for (explosions), and how many were asked.
    void Shake(float strength)
    {
        m_fLastShake = strength;
        ++m_nShakes;
    }
    float m_fLastShake = 0.0f;
    uint32_t m_nShakes = 0;

    void SetMode(int32_t mode) { m_nMode = mode; }
    void ResetPan() { ++m_nPanResets; }
    void SetTarget(const float* p)
    {
        for (int i = 0; i < 3; ++i) m_vTarget[i] = p[i];
    }
    int32_t m_nMode = 0;
    int32_t m_nPanResets = 0;
    float m_vTarget[3] = {};
    uint32_t m_uFollowFlags = 0;

private:
    static inline Camera* s_pInstance = nullptr;
};
