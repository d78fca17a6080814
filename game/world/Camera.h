// The match camera: steers the application's perspective scene camera, which looks along -z
// at the landscape plane from a distance that is the zoom. Every tick it frames what should be
// seen (the entities of running activities, the point the turn logic follows), eases the view
// there, keeps it inside the level, and lets the player drag the view and pinch to zoom.
//
// Only the run from m_vTarget to m_uFollowFlags is match state (the 236-byte snapshot block);
// the pads, the ease factors and the level box are worked out again on every device.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

struct IXCamera;
class BaseSound;

QIM_DECLARE_GUID(CLSID_Camera);

// m_uFollowFlags: the camera also follows m_vTarget.
constexpr uint32_t kCameraFollow = 1u << 0;

enum : uint32_t {
    kCameraModeFree = 0,
    kCameraModeFollow = 1,
    kCameraModeOverview = 2,
};

// The camera's snapshot block, its members in memory order; the reserved words hold the guard
// word and the padding the allocator's fill byte, so every device writes the same bytes.
struct CameraStateBlock {
    XMath::XVector3f m_vTarget;  // the point the turn logic asks the camera to follow
    XMath::XVector2f m_vCentre;  // the wanted centre of the view
    float m_fDistance;           // the wanted distance
    XMath::XVector3f m_vPan;     // the player's offset from the centre
    XMath::XVector3f m_vPanOrigin;  // the pan when the current drag began
    // How far the centre may move from the level centre before the view leaves the level.
    float m_fSlackX, m_fSlackY;
    uint32_t m_uZoomLevel;  // 0 near, 1 middle, 2 far
    uint32_t m_uMode;
    float m_fShake;            // always 0: shakes are not shown
    float m_fTargetDistance;   // the distance the player chose
    float m_fViewDistance;     // the distance used this tick
    uint8_t m_bPinching;
    uint8_t aPad0[3];
    float m_fPinchStartDistance;
    uint32_t auReserved[37];
    uint32_t m_uFollowFlags;
};
static_assert(sizeof(CameraStateBlock) == 236);

class Camera : public BaseEntity, public CameraStateBlock {
    QIM_DECLARE_CLASS(Camera)
public:
    Camera();
    ~Camera();

    // The match's camera (the last one made that still lives), or null.
    static Camera* GetInstance() { return s_pInstance; }

    void SetTarget(const float* pPoint);
    // The player's offset goes, unless the turn is placing a target.
    void ResetPan();
    void SetZoomLevel(uint32_t level);
    void SetMode(uint32_t mode);
    // A request only, as shakes are not shown: the last strength asked for and the number of
    // asks are kept for whoever looks, outside the match state.
    void Shake(float strength)
    {
        m_fShakeRequest = strength;
        ++m_uShakeRequests;
    }
    float m_fShakeRequest = 0;
    uint32_t m_uShakeRequests = 0;
    // The scene camera's eye (x, y, distance); without a scene camera the wanted view.
    XMath::XVector3f GetEyePosition() const;
    // Frames the whole landscape of the landscape manager.
    void ResetToLevel();
    void SetSceneCamera(IXCamera* pCamera);
    IXCamera* GetSceneCamera() const { return m_pSceneCamera.get(); }
    // This tick's pad as the camera read it.
    const PadState& GetPad() const { return m_Pads[0]; }

    uint32_t Update(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    // The second argument is the id of the player whose pad steers the camera (-1: the
    // front-end pads).
    void HandleInput(uint32_t time, uint32_t playerId, uint32_t extra) override;
    void Init() override;
    void Shutdown() override {}
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(CameraStateBlock) + BaseEntity::GetStateSize(); }

    // Set, the next apply takes the wanted view at once and clears it (after a restore).
    uint8_t m_bSnap;
    XMath::XVector2f m_vLevelCentre;
    XMath::XVector2f m_vLevelHalfSize;
    float m_fEase;      // how far the eye moves towards the wanted view per tick
    float m_fZoomEase;  // the same for the distance

private:
    // The width and height of the view at distance 1.
    void GetViewSize(float* pWidth, float* pHeight) const;
    bool IsWideView();
    void Apply();
    void PinchZoom();

    QimPtr<IXCamera> m_pSceneCamera;
    QimPtr<BaseSound> m_pSound;
    // The pad of this tick, then the four front-end pads it may be merged from.
    PadState m_Pads[5];

    static inline Camera* s_pInstance = nullptr;
};
