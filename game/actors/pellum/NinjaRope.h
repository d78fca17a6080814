// The rope of the Rope utility: a hook shot in a straight line that catches on the first solid
// landscape, then a pendulum about the hook (or the newest corner it wrapped round) whose end
// the creature follows. The creature feeds it its position and stick each tick; the rope moves
// nothing itself. Drawn as a row of small sprites with a hook model at the end; the computer
// player's simulation rope has no graphics. Its block is the raw run of its fields.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/core/object/QimPtr.h"

struct IXResourceInstance;
class XSpriteSetInstance;

QIM_DECLARE_GUID(CLSID_NinjaRope);

// The rope's states.
constexpr int32_t NINJAROPE_IDLE = 0;
constexpr int32_t NINJAROPE_FLYING = 1;
constexpr int32_t NINJAROPE_ATTACHED = 2;

// The stick controls of a tick.
constexpr int32_t NINJAROPE_KICK_LEFT = 0;
constexpr int32_t NINJAROPE_KICK_RIGHT = 1;
constexpr int32_t NINJAROPE_EXTEND = 2;
constexpr int32_t NINJAROPE_SHORTEN = 3;
constexpr int32_t NINJAROPE_NO_CONTROL = 4;

class NinjaRope : public BaseEntity {
    QIM_DECLARE_CLASS(NinjaRope)
public:
    static constexpr int32_t kPoints = 64;
    static constexpr int32_t kHook = kPoints - 1;
    static constexpr uint32_t kSprites = 220;
    struct Point {
        float x, y;
    };
    // The saved block: the fields in declaration order, padding as the compiler lays them.
    struct Block {
        int32_t m_nState;
        // m_aPoints[m_nHookIndex] is the hook; above m_nEndIndex up to the hook lie the wrapped
        // corners, the newest first; m_aPoints[m_nEndIndex] is the creature's end.
        int32_t m_nHookIndex, m_nEndIndex;
        // The whole rope along its corners, and the free segment from the pivot to the end.
        float m_fLength, m_fRadius;
        // This tick's climb change of the radius, taken back on a contact.
        float m_fPendingChange;
        // How far the end moved in the last swing step, the climb not counted.
        float m_vEndShift[3];
        Point m_aPoints[kPoints];
        // The side a corner was wrapped on (1 or 2), 0 for the hook, the end and below.
        uint8_t m_aWrapSide[kPoints];
        float m_vSwingVel[2];
        // From the pivot to the end (the shot angle while flying), radians.
        float m_fAngle;
        uint8_t m_bKicked;
        float m_fRefireAngle;
        uint32_t m_uClock;
        uint8_t m_bSimulation;
        int32_t m_nControl;
    };
    static_assert(sizeof(Block) == 644);
    static constexpr uint32_t kSavedSize = sizeof(Block) + 1;

    NinjaRope();
    ~NinjaRope();

    uint32_t Update(uint32_t now) override;
    void Init() override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    // Refuses a state above 2, a hook index but -1 or 63, an end index outside -1..62, a wrap
    // side above 2 and floats that are not finite.
    bool CheckState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return kSavedSize; }

    // The creature's side.
    void Fire(float x, float y, float angle);
    void SetEndPoint(float x, float y, bool contact);
    void Swing();
    void UpdateWrap();
    void Control(int32_t kind);
    void Detach();
    // Up within the re-fire half-width of vertical, to the side the end hung from its pivot.
    static float GetRefireAngle(float angle);
    void ClearKicked() { m_Block.m_bKicked = 0; }
    float GetRecordedRefireAngle() const { return m_Block.m_fRefireAngle; }

    // The computer player's and the creature's reading.
    void GetSwingPoint(float* pX, float* pY) const;
    void GetLastPoint(float* pX, float* pY) const;
    void GetSwingState(float* pVx, float* pVy) const;
    static float GetMaxLength() { return 200.0f; }
    int32_t GetRopeState() const { return m_Block.m_nState; }
    // The direction from the pivot to the creature's end, in radians.
    float GetAngle() const { return m_Block.m_fAngle; }
    bool IsSimulation() const { return m_Block.m_bSimulation != 0; }
    // Set before Init on the rope the computer player swings in its trials.
    void SetSimulation(bool simulation) { m_Block.m_bSimulation = simulation ? 1 : 0; }

    // The computer player's trial swings run on the rope's own clock.
    void ResetForSimulation();
    void StepSimulation();

    XSpriteSetInstance* GetSections() const { return m_pSections.get(); }
    IXResourceInstance* GetHook() const { return m_pHook.get(); }

    Block m_Block;

private:
    // Adds the corners between the end at index i and its pivot, given where the first ray
    // met the landscape; returns the new end index.
    int32_t WrapCorner(float hitX, float hitY, const float* pShift, int32_t i);
    // Hook hidden, every sprite off, and the rope's HUD elements gone; nothing of it for the
    // simulation rope.
    void HideGraphics();
    void Draw();

    QimPtr<IXResourceInstance> m_pHook;
    QimPtr<XSpriteSetInstance> m_pSections;
};
