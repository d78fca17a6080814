/*
 * Keeps each streak's place and speed in plain arrays and copies the places into the sprites of
 * one "Laser" instance when there is one. Init fills the arrays and sets up the sprites, then runs
 * one Update so that they have positions at once. Update moves each streak by its own speed per
 * call, whatever time has passed, and reads the landscape width and water level afresh.
 */
#include "game/world/liquids/LaserLightFantastic.h"

#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_LaserLightFantastic, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x3A);

QIM_BEGIN_INTERFACE_MAP(LaserLightFantastic)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LaserLightFantastic, BaseEntity, &CLSID_LaserLightFantastic)

namespace {

constexpr uint8_t kScene = 255;
constexpr float kThickness = 1.0f;
constexpr XMath::XColor4ub kColour{96, 64, 64, 255};

float LandscapeWidth()
{
    // Width 0 without a landscape: Init then starts the streaks at x 0 and Update wraps them once
    // they pass 60.
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    return land ? land->GetWorldWidth() : 0.0f;
}

}  // namespace

LaserLightFantastic::LaserLightFantastic() = default;
LaserLightFantastic::~LaserLightFantastic() = default;

void LaserLightFantastic::Init()
{
    m_uGroups = 0;
    m_pStreaks = nullptr;
    QimPtr<IXResourceInstance> made;
    if (QimHelp::FindResourceDescriptor("Laser") &&
        QIM_SUCCEEDED(QimHelp::CreateResourceInstance("Laser", made.Receive(), kScene)) && made &&
        made->GetKind() == kResourceSpriteSet) {
        QimPtr<XSpriteSetInstance> sprites = static_cast<XSpriteSetInstance*>(made.get());
        // Kept only once the count is set, because the loops below and in Update write kStreaks
        // entries into the sprite arrays.
        if (QIM_SUCCEEDED(sprites->SetSpriteCount(kStreaks))) m_pStreaks = sprites;
    }
    // The local generator: the streaks only change the picture.
    const float width = LandscapeWidth();
    for (uint32_t i = 0; i < kStreaks; ++i) {
        m_afX[i] = LocalRandomFloat() * width;
        m_afSpeed[i] = LocalRandomFloat() * kSpeedSpread + kMinSpeed;
    }
    if (m_pStreaks) {
        XMath::XVector2f* sizes = m_pStreaks->GetSizeArray();
        XMath::XColor4ub* colours = m_pStreaks->GetColorArray();
        uint8_t* shown = m_pStreaks->GetEnableArray();
        if (sizes && colours && shown)
            for (uint32_t i = 0; i < kStreaks; ++i) {
                shown[i] = 1;
                sizes[i] = {kLength, kThickness};
                colours[i] = kColour;
            }
    }
    Update(0);
}

uint32_t LaserLightFantastic::Update(uint32_t)
{
    const float width = LandscapeWidth(), water = WaterMan::GetLevel();
    XMath::XCoord3f* positions = m_pStreaks ? m_pStreaks->GetPositionArray() : nullptr;
    for (uint32_t i = 0; i < kStreaks; ++i) {
        float x = m_afX[i] + m_afSpeed[i];
        // Restarts one step beyond its own length, so the next update brings it to -kLength. With
        // width 1000 and speed 50, x 1030 becomes 1080, which is past 1060, and restarts at -110.
        if (x > width + kLength) x = -(m_afSpeed[i] + kLength);
        m_afX[i] = x;
        if (positions) positions[i] = {x, water, 0.0f};
    }
    return 20;
}

uint32_t LaserLightFantastic::SaveState(uint8_t* pBuffer)
{
    // One byte ahead of the base's data; LoadState reads the same order and GetStateSize counts
    // the same 1.
    pBuffer[0] = m_bSaved;
    return 1 + BaseEntity::SaveState(pBuffer + 1);
}

uint32_t LaserLightFantastic::LoadState(const uint8_t* pBuffer)
{
    m_bSaved = pBuffer[0];
    return 1 + BaseEntity::LoadState(pBuffer + 1);
}
