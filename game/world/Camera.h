// The match camera as the input and match code see it, until the camera is built: its current
// zoom and the shakes asked of it.
#pragma once

class Camera {
public:
    Camera() { s_pInstance = this; }
    ~Camera() { s_pInstance = nullptr; }
    static Camera* GetInstance() { return s_pInstance; }

    float m_fZoom = 1.0f;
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
