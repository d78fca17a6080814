// The match camera as the input and match code see it, until the camera is built: its current
// zoom, its eye and the shakes asked of it.
#pragma once
#include "XMathVectors.h"

class Camera {
public:
    Camera() { s_pInstance = this; }
    ~Camera() { s_pInstance = nullptr; }
    static Camera* GetInstance() { return s_pInstance; }

    float m_fZoom = 1.0f;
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

private:
    static inline Camera* s_pInstance = nullptr;
};
