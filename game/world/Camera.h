// The match camera as the input code sees it, until the camera is built: its current zoom.
#pragma once

class Camera {
public:
    Camera() { s_pInstance = this; }
    ~Camera() { s_pInstance = nullptr; }
    static Camera* GetInstance() { return s_pInstance; }

    float m_fZoom = 1.0f;

private:
    static inline Camera* s_pInstance = nullptr;
};
