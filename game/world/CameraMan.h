// The manager task that owns the match's one camera: it makes the camera as its child, hands
// it the application's scene camera and passes the tick's input on to it.
#pragma once
#include "game/framework/BaseManager.h"
#include "game/world/Camera.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_CameraMan);

class CameraMan : public BaseManager {
    QIM_DECLARE_CLASS(CameraMan)
public:
    CameraMan();
    ~CameraMan();

    static CameraMan* GetInstance();
    Camera* GetCamera() const { return m_pCamera.get(); }
    void SetSceneCamera(IXCamera* pCamera);

    uint32_t Update(uint32_t time) override;
    void HandleInput(uint32_t time, uint32_t playerId, uint32_t extra) override;
    // Makes a new camera, initialises it and adds it under the manager.
    void Init() override;
    void Shutdown() override {}

private:
    QimPtr<Camera> m_pCamera;
};

// The match's camera manager (null outside a match).
extern CameraMan* g_pCameraMan;
