// The manager task that owns the match landscape: it makes the landscape when the match
// starts (a level picture, or a blank landscape the generator fills), brings its mask up to
// date every tick, keeps the row of border sprites above cavern landscapes and answers the
// placement searches for crate drops and random surface points. Other code reaches the
// landscape through g_pLandscapeMan.
#pragma once
#include <cstdint>
#include <vector>

#include "game/framework/BaseManager.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_LandscapeMan);

class LandscapeMan final : public BaseManager {
    QIM_DECLARE_CLASS(LandscapeMan)
public:
    // One border sprite: its centre in world units.
    struct BorderSprite {
        float x, y;
    };

    // The manager of a match: the embedded device landscape.
    LandscapeMan();
    // A manager over another landscape, which the caller keeps (tests and tools).
    explicit LandscapeMan(BaseLandscape* pLandscape);
    ~LandscapeMan();

    uint32_t Update(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t time) override;
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    // Makes the match landscape from the current set-up: the level picture of a picture
    // level, otherwise a blank 1280 x 640 landscape (times the pixel scale). A picture that
    // cannot be had leaves the blank landscape, cleared.
    void Init() override;
    void Shutdown() override;

    BaseLandscape* GetLandscape() const { return m_pLandscape; }
    iPhoneLandscape& GetDeviceLandscape() { return m_Landscape; }
    uint32_t GetCellCount() const { return m_pLandscape ? m_pLandscape->GetCellCount() : 0; }

    // Shows (true) or removes the border sprites: one per 32 world units, centred across the
    // landscape, 8 units above its top, as one instance of the sprite set "LevelBorder" in
    // scene layer 6. Without that set the positions are still laid out (and logged once),
    // but nothing is drawn. A new landscape, Shutdown and the release remove the border too.
    void SetLevelBorder(bool enable);
    const std::vector<BorderSprite>& GetLevelBorder() const { return m_LevelBorder; }
    // The border's instance, or null.
    XSpriteSetInstance* GetLevelBorderInstance() const { return m_pLevelBorder; }
    static constexpr uint8_t kLevelBorderScene = 6;

    // Where a crate may drop: (x, ground height, search height), or (-1, -1, -1) after two
    // passes of 500 attempts. A negative height limit searches from the top.
    XMath::XVector3f FindDropPosition(bool checkOccupants, bool avoidCreatures, bool avoidFlames, float radius,
                                      float heightLimit);
    // A random point on the surface, clear of landscape and (with check) of entities: at most
    // n + 1 tries; columns c0 .. c1 when either is non-zero. The result starts as (-1, -1, 0);
    // a given found flag ends false when the tries run out.
    XMath::XVector3f FindRandomSurfacePoint(bool checkEntities, uint32_t maxTries, bool* pFound, int32_t firstColumn,
                                            int32_t lastColumn, float radius);

    // Restitution and friction of landscape contacts.
    float m_fBounce = 1.0f;
    float m_fFriction = 0.0f;

private:
    QimPtr<XSpriteSetInstance> m_pLevelBorder;
    iPhoneLandscape m_Landscape;
    BaseLandscape* m_pLandscape;
    std::vector<BorderSprite> m_LevelBorder;
};

// The match's landscape manager (null outside a match).
extern LandscapeMan* g_pLandscapeMan;
