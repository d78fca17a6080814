/*
 * Sets up the match landscape, refreshes its collision mask, lays out the border sprites and runs
 * two random placement searches. Init and Shutdown work on the embedded m_Landscape, while Update,
 * the border and the searches go through m_pLandscape, which may be a caller's landscape instead.
 * The searches report failure while that landscape has no cells. They draw from the logic random
 * and read the water level and, when asked, the entities, so their results depend on the match
 * state at the call.
 */
#include "game/world/LandscapeMan.h"

#include <algorithm>
#include <cmath>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/WaterMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_LandscapeMan, 0xC0591B9C, 0xD94C, 0x4866, 0x95, 0x05, 0xD0, 0x7E, 0x11, 0x6E, 0xEA, 0x62);

QIM_BEGIN_INTERFACE_MAP(LandscapeMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LandscapeMan, BaseManager, &CLSID_LandscapeMan)

LandscapeMan* g_pLandscapeMan = nullptr;

namespace {

// FindDropPosition makes two passes of this many, so it gives up after 1000 attempts at the
// latest.
constexpr uint32_t kAttemptsPerPass = 500;
const XMath::XVector3f kNoDrop = {-1.0f, -1.0f, -1.0f};

// The world height of a pixel row.
float RowToWorldY(const BaseLandscape& land, int32_t row)
{
    // Rows count down from the top while world y counts up from the bottom: with 640 rows of 0.48
    // units, row 0 lies at 306.72 and row 639 at 0.
    return static_cast<float>(land.GetHeightPixels() - 1 - row) * land.GetUnitsPerPixelY();
}

int32_t WorldYToRow(const BaseLandscape& land, float y)
{
    // The cast drops the fraction, so a height turned into a row and back lands on the lower edge
    // of its pixel: with 640 rows of 0.48 units, y = 10 gives 20.83, hence row 619, which
    // RowToWorldY turns into 9.6.
    return land.GetHeightPixels() - 1 - static_cast<int32_t>(y * land.GetPixelsPerUnitY());
}

bool BoxClear(const BaseLandscape& land, float x, float y, float halfWidth, float halfHeight)
{
    float hitX = 0, hitY = 0;
    return land.IsBoxClear(&hitX, &hitY, x, y, halfWidth, halfHeight);
}

}  // namespace

LandscapeMan::LandscapeMan() : m_pLandscape(&m_Landscape) { g_pLandscapeMan = this; }

// The destructor does not delete the given landscape, which must outlive the manager.
LandscapeMan::LandscapeMan(BaseLandscape* pLandscape) : m_pLandscape(pLandscape) { g_pLandscapeMan = this; }

LandscapeMan::~LandscapeMan()
{
    // A manager made later may already have taken the pointer over, and must stay reachable.
    if (g_pLandscapeMan == this) g_pLandscapeMan = nullptr;
}

uint32_t LandscapeMan::Update(uint32_t time)
{
    BaseManager::Update(time);
    if (m_pLandscape && m_pLandscape->GetCellCount() > 0) m_pLandscape->UpdateCollisionMask();
    return 20;
}

uint32_t LandscapeMan::FrameUpdate(uint32_t time)
{
    TaskObject::FrameUpdate(time);
    return 0;
}

void LandscapeMan::Init()
{
    SetLevelBorder(false);
    const uint32_t s = iPhoneLandscape::GetPixelScale(false);
    // The pixel scale cancels out: 1280 * s pixels of 0.48 / s units make 614.4 world units
    // across, and 640 * s make 307.2 up, so world distances mean the same at every scale.
    m_Landscape.SetUnitsPerPixel(0.48f / static_cast<float>(s));
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    if (game && game->GetLevelType() == kLevelTypeImageFile) {
        if (RandomLandscape* generator = RandomLandscape::GetInstance()) generator->Stop();
        if (m_Landscape.LoadLevelImage(game->GetLevelFile().c_str())) return;
        // A match must have a landscape to stand on, even without its picture.
        WriteDebugOutputF("LandscapeMan: the level \"%s\" cannot be loaded; the landscape stays blank\n",
                          game->GetLevelFile().c_str());
        m_Landscape.NewLandscape(1280 * s, 640 * s, true);
        m_Landscape.ClearImage();
        return;
    }
    // Also reached when there is no game data at all.
    m_Landscape.NewLandscape(1280 * s, 640 * s, true);
}

void LandscapeMan::Shutdown()
{
    SetLevelBorder(false);
    m_Landscape.ReleaseLandscape();
    BaseManager::Shutdown();
}

void LandscapeMan::SetLevelBorder(bool enable)
{
    // Dropping the old border first lets a repeated call start afresh, and leaves no stale
    // instance behind on the early returns below.
    m_pLevelBorder = nullptr;
    m_LevelBorder.clear();
    if (!enable || !m_pLandscape) return;
    const int32_t w = static_cast<int32_t>(m_pLandscape->GetWorldWidth());
    const int32_t h = static_cast<int32_t>(m_pLandscape->GetWorldHeight());
    // Rounded up, so that the 32-unit steps span the whole width: w = 614 gives 645 / 32 = 20
    // sprites.
    const int32_t n = (w + 31) / 32;
    if (n < 1) return;
    m_LevelBorder.resize(static_cast<size_t>(n));
    // Centres the row: for w = 614 the first centre is (614 + 32 - 640) / 2 = 3 and the last 3 +
    // 19 * 32 = 611, each 3 units from its edge.
    int32_t x = (w + 32 - 32 * n) / 2;
    // Filled from the last: the first sprite lies furthest right.
    for (int32_t i = n - 1; i >= 0; --i, x += 32)
        m_LevelBorder[static_cast<size_t>(i)] = {static_cast<float>(x), static_cast<float>(h + 8)};

    QimPtr<IXResourceInstance> instance;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("LevelBorder", instance.Receive(), kLevelBorderScene, 0)) ||
        !instance || instance->GetKind() != kResourceSpriteSet) {
        WriteDebugOutput("LandscapeMan::SetLevelBorder: no sprite set \"LevelBorder\"; the border is not drawn\n");
        return;
    }
    // This cast relies on the kind check above.
    QimPtr<XSpriteSetInstance> border = static_cast<XSpriteSetInstance*>(instance.get());
    if (QIM_FAILED(border->SetFrameCount(1)) || QIM_FAILED(border->SetSpriteCount(static_cast<uint32_t>(n)))) return;
    border->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    border->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    XMath::XCoord3f* positions = border->GetPositionArray();
    XMath::XVector2f* sizes = border->GetSizeArray();
    XMath::XColor4ub* colours = border->GetColorArray();
    float* rotations = border->GetRotationArray();
    uint8_t* shown = border->GetEnableArray();
    uint8_t* frames = border->GetFrameNumberArray();
    if (!positions || !sizes || !colours || !rotations || !shown || !frames) return;
    for (size_t i = 0; i < m_LevelBorder.size(); ++i) {
        positions[i].x = m_LevelBorder[i].x;
        positions[i].y = m_LevelBorder[i].y;
        sizes[i] = {16.0f, 8.0f};
        colours[i] = {255, 255, 255, 255};
        rotations[i] = 0.0f;
        shown[i] = 1;
        frames[i] = 0;
    }
    // Stored only once the arrays are filled, so m_pLevelBorder is either null or a complete
    // border.
    m_pLevelBorder = border;
}

// Each attempt takes a column, settles the height to search down from, finds the ground there and
// then tests water, creatures, flames and colliding entities in that order. newX asks the next
// attempt for a fresh column.
XMath::XVector3f LandscapeMan::FindDropPosition(bool checkOccupants, bool avoidCreatures, bool avoidFlames,
                                                float radius, float heightLimit)
{
    const BaseLandscape* land = m_pLandscape;
    if (!land || land->GetCellCount() == 0) return kNoDrop;
    const float worldWidth = land->GetWorldWidth(), worldHeight = land->GetWorldHeight();
    const bool cavern = (land->GetFlags() & LANDSCAPE_CAVERN) != 0;
    const float g = heightLimit < 0 || heightLimit > worldHeight ? worldHeight : heightLimit;
    const float water = WaterMan::GetLevel();
    float d = LogicRandomFloat();
    uint32_t attempts = 0, pass = 0;
    bool newX = true;
    float x = 0, y = 0;
    while (true) {
        if (attempts == kAttemptsPerPass) {
            attempts = 0;
            if (++pass >= 2) return kNoDrop;
        }
        ++attempts;
        if (newX) {
            // The running sum wraps at 1, and x keeps 16 units from both sides: 0.7 + 0.6 becomes
            // 0.3, which in a world 614.4 wide gives x = 190.72.
            d += LogicRandomFloat();
            if (d > 1) d -= 1;
            x = d * (worldWidth - 32) + 16;
        }
        newX = false;
        if (!cavern) {
            y = g;
        } else {
            const int32_t startRow = WorldYToRow(*land, g);
            const int32_t half = land->GetHeightPixels() / 2;
            // Ceilings are looked for in the upper half only. A height limit in the lower half
            // leaves no rows to scan, so the attempts run out and the result is kNoDrop.
            if (startRow >= half) {
                newX = true;
                continue;
            }
            const int32_t column = static_cast<int32_t>(x * land->GetPixelsPerUnitX());
            bool found = false;
            for (int32_t row = startRow; row < half; ++row) {
                if (!land->IsPixelSolid(column, row)) continue;
                const float wy = RowToWorldY(*land, row);
                // The box is 24 units square and centred 32 below the ceiling pixel, so the space
                // from 20 to 44 units under it must be open.
                if (BoxClear(*land, x, wy - 32, 12, 12)) {
                    y = wy - 32;
                    found = true;
                    break;
                }
            }
            if (!found) {
                newX = true;
                continue;
            }
        }
        // Measured near both edges and the higher ground taken, so that neither side starts inside
        // a slope: for radius 10, ground of 40 at x - 9 and 52 at x + 9 gives 52.
        const float h = std::max(land->FindGroundBelow(x - 0.9f * radius, y, worldHeight),
                                 land->FindGroundBelow(x + 0.9f * radius, y, worldHeight));
        // With water at 20 and radius 10, ground at 30 or lower is refused. In the second pass
        // this ends the search at once.
        if (h <= water + radius) {
            if (pass > 0) return kNoDrop;
            newX = true;
            continue;
        }
        const XMath::XVector3f candidate = {x, h, y};
        // Without checkOccupants the creature and flame options have no effect.
        if (!checkOccupants) return candidate;
        // The second pass skips these distance tests, so a crowded level can still yield a place.
        if (pass == 0) {
            bool rejected = false;
            if (avoidCreatures)
                if (PellumMan* pellums = PellumMan::GetInstance())
                    for (uint32_t i = 0; i < pellums->GetNumPellums() && !rejected; ++i) {
                        const Pellum* p = pellums->GetPellum(i);
                        // Only the horizontal distance counts: for radius 10, an active creature
                        // less than 20 units to either side rules the column out, whatever its
                        // height.
                        rejected = p && p->IsActive() && std::fabs(p->GetPosition()[0] - x) < 2 * radius;
                    }
            if (avoidFlames)
                if (WeaponMan* weapons = WeaponMan::GetInstance())
                    for (uint32_t n = 0; n < WeaponMan::kMaxFlames && !rejected; ++n) {
                        const Flame* f = weapons->GetFlame(n);
                        rejected = f && f->IsInPlay() && std::fabs(f->GetPosition()[0] - x) < 2 * radius;
                    }
            if (rejected) {
                newX = true;
                continue;
            }
        }
        if (!g_pCollisionMan) return candidate;
        const float centre[3] = {x, h, 0};
        int32_t count = 0;
        CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(centre, nullptr, &count, 0, radius);
        if (count == 0) return candidate;
        if (pass >= 1 && std::fabs(found[0]->GetPosition()[0] - x) > radius) x = found[0]->GetPosition()[0];
    }
}

// Each try throws a random point into the landscape, moves it vertically to a surface and then
// tests the room around it. A failed try is simply used up.
XMath::XVector3f LandscapeMan::FindRandomSurfacePoint(bool checkEntities, uint32_t maxTries, bool* pFound,
                                                      int32_t firstColumn, int32_t lastColumn, float radius)
{
    XMath::XVector3f result = {-1.0f, -1.0f, 0.0f};
    if (pFound) *pFound = true;
    const BaseLandscape* land = m_pLandscape;
    if (!land || land->GetCellCount() == 0) {
        if (pFound) *pFound = false;
        return result;
    }
    const float worldWidth = land->GetWorldWidth(), worldHeight = land->GetWorldHeight();
    const float upx = land->GetUnitsPerPixelX();
    const bool cavern = (land->GetFlags() & LANDSCAPE_CAVERN) != 0;
    const int32_t height = land->GetHeightPixels();
    const float water = WaterMan::GetLevel();
    // The 64-bit counter lets the loop end even for the largest maxTries, where a 32-bit one would
    // wrap and stay within the limit.
    for (uint64_t tries = 0; tries <= maxTries; ++tries) {
        float x;
        // Columns are pixels and x is in world units: columns 100 to 300 at 0.48 give 48 + 96 *
        // random. Two zeros mean the whole width, less 16 units at each side.
        if (firstColumn != 0 || lastColumn != 0)
            x = static_cast<float>(firstColumn) * upx +
                static_cast<float>(lastColumn - firstColumn) * upx * LogicRandomFloat();
        else
            x = LogicRandomFloat() * (worldWidth - 32) + 16;
        float y = LogicRandomFloat() * worldHeight;
        const bool solid = land->IsSolid(x, y);
        const int32_t column = static_cast<int32_t>(x * land->GetPixelsPerUnitX());
        int32_t row = WorldYToRow(*land, y);
        bool ok = true;
        // A point inside the ground climbs to the first open pixel. In the upper half of a cavern
        // the solid is ceiling, so the point goes down instead, and an open point falls until it
        // meets ground.
        if (solid && !(cavern && y > worldHeight / 2)) {
            while (row > 0 && land->IsPixelSolid(column, row)) --row;
            if (row == 0 || land->IsPixelSolid(column, row)) ok = false;
            else y = RowToWorldY(*land, row);
        } else if (solid) {
            while (row < height && land->IsPixelSolid(column, row)) ++row;
            if (row >= height) ok = false;
            else y = RowToWorldY(*land, row);
        } else {
            while (row < height && !land->IsPixelSolid(column, row)) ++row;
            // The last open row above the ground, or 0 where the column has no ground left below.
            y = row < height ? RowToWorldY(*land, row - 1) : 0.0f;
        }
        if (!ok) continue;
        // The box starts half a radius above the surface, so the ground itself does not fail it:
        // for radius 10 it spans y + 5 to y + 15 and x - 5 to x + 5.
        bool accept = BoxClear(*land, x, y + radius, radius / 2, radius / 2) && y > water + radius;
        if (accept && checkEntities && g_pCollisionMan) {
            const float centre[3] = {x, y, 0};
            int32_t count = 0;
            g_pCollisionMan->FindEntitiesInSphere(centre, nullptr, &count, 0, radius);
            accept = count == 0 && !g_pCollisionMan->IsObjectBelow(centre, nullptr, 0, radius);
        }
        if (accept) {
            result = {x, y, 0.0f};
            // The last try's point is kept but reported as not found, as the callers expect.
            if (tries == maxTries && pFound) *pFound = false;
            return result;
        }
    }
    if (pFound) *pFound = false;
    return result;
}
