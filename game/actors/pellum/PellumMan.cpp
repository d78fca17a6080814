/*
 * Holds the match's creatures in numbered slots and handles what concerns them as a group:
 * creating and placing them, selecting one, searching by distance, and applying damage, healing
 * and other effects to many at once. Init builds the creatures and their helpers, and the first
 * Update finishes the placement. One extra creature, the phantom, stands in for the selected one
 * during trials, and GetCurrentPellum decides which of the two the rest of the code sees. The
 * selection, the countdown and the speech time live in a guarded state block that is saved,
 * checked and loaded as a whole.
 */
#include "game/actors/pellum/PellumMan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/ParserMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TuningArchive.h"
#include "game/match/MatchLink.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimFloatToInt.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_PellumMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x21);

QIM_BEGIN_INTERFACE_MAP(PellumMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PellumMan, BaseManager, &CLSID_PellumMan)

PellumMan* g_pPellumMan = nullptr;

// Load writes the value of key k to the k-th float of the structure, so the order here must be
// that of the fields.
const char* const PellumTweaks::s_apKeys[kKeys] = {
    "Pellum Scale", "Walk Speed", "JumpX", "JumpY", "BackflipX", "BackflipY", "MinFallDamageHeight",
    "MaxFallDamageHeight", "MaxFallDamageAmount", "MaxWalkableSlope", "SlideDeceleration",
    "UphillSlideDeceleration", "MaxSlideableSlope", "PellumRestitution", "PellumJumpingRestitution",
    "SlideBlastedRange", "SlideBlastedSpeedCoef", "SlideSlidingRange", "SlideSlidingSpeedCoef", "SlideFallingRange",
    "SlideFallingSpeedCoef", "SlideHitPellumCoef", "SlideVertAngleImmunity", "BackFlipHorizontalCoef", "GraveMass",
    "GraveRestitution", "FallingBounceCoef", "FallTestX", "FallTestY", "PellumCushionMineCoef",
};
// This catches a key or a field that was added on one side only. Two swapped names would still
// compile.
static_assert(offsetof(PellumTweaks, fPellumCushionMineCoef) == (PellumTweaks::kKeys - 1) * sizeof(float));

// Starts from the defaults and lets the file override single values, so a missing parser or file
// still leaves a usable set. The reset also makes a second Load start from degrees again and not
// from tangents.
void PellumTweaks::Load()
{
    *this = PellumTweaks();
    if (g_pParserMan) {
        float* values = Values();
        for (uint32_t k = 0; k < kKeys; ++k) g_pParserMan->AddFloatKey(s_apKeys[k], values + k, 1);
        const int32_t file = FindTuningFile("Pellum.txt");
        if (file >= 0) g_pParserMan->ParseFile(uint32_t(file));
    }
    // The slopes are given in degrees and kept as their tangents.
    fMaxWalkableSlope = XMath::Tan(fMaxWalkableSlope * 0.017453292f);
    fMaxSlideableSlope = XMath::Tan(fMaxSlideableSlope * 0.017453292f);
    vJump[0] = fJumpX, vJump[1] = fJumpY, vJump[2] = 0;
    vBackflip[0] = fBackflipX, vBackflip[1] = fBackflipY, vBackflip[2] = 0;
}

namespace {

constexpr uint8_t kSkinColours[PellumMan::kSkins][4] = {
    {254, 165, 133, 255}, {254, 195, 53, 255}, {254, 145, 134, 255}, {254, 148, 170, 255},
    {194, 148, 100, 255}, {255, 181, 128, 255}, {254, 162, 55, 255}, {255, 214, 170, 255},
    {253, 150, 147, 255}, {252, 153, 61, 255}, {214, 189, 182, 255},
};
constexpr uint8_t kPoisonedColour[4] = {121, 190, 69, 255};
const char* const kVictoryNames[PellumMan::kVictoryAnims] = {"Win", "Win2", "Win3", "Win4", "Win5", "Win6", "Win7", "Win8"};
constexpr int32_t kUziKind = 8;
constexpr int32_t kInvisInSample = 122;
// The girder cursor's sheet: 8 frames stacked from the top, one a girder shape.
constexpr uint32_t kGirderFrames = 8;
constexpr float kGirderCursorSize = 15.5f;
// Text instances come from the scene layer 17.
constexpr uint8_t kCountdownScene = 17;
constexpr float kCountdownScale = 13.0f;
// RGBA words stored low byte first: 0xFF00FF00 green, 0xFF4040FF light red.
constexpr XMath::XColor4ub kCountdownHigh = {0x00, 0xFF, 0x00, 0xFF}, kCountdownLow = {0xFF, 0x40, 0x40, 0xFF};
// The placement searches give up after this many rounds and fall back to points that are
// always found, so that a landscape without room never stalls the match.
constexpr uint32_t kPlacementRounds = 24;

GameData* Data() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }

float Distance2(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// A surface point: a budget of searches with the clearance halved after each failure, then
// any surface point over the whole width, then a point spread along the top. The bounds are
// landscape columns (0 and 0: the whole width).
XMath::XVector3f FindPlace(int32_t first, int32_t last, float clearance, uint32_t slot, const char* pTag)
{
    bool found = false;
    XMath::XVector3f p{-1, -1, 0};
    // Without a landscape the origin is returned, and the caller still gets a usable point.
    if (!g_pLandscapeMan) return {0, 0, 0};
    for (uint32_t round = 0; round < kPlacementRounds && !found; ++round) {
        p = g_pLandscapeMan->FindRandomSurfacePoint(true, 1000, &found, first, last, clearance);
        if (!found) {
            std::printf("didn't place pellum\n");
            // Each failure halves the space asked for: 16, 8, 4 and so on, which makes a crowded
            // landscape easier to fill.
            clearance *= 0.5f;
        }
    }
    // This search ignores the column bounds, so on a full landscape a creature may end up outside
    // the range asked for.
    if (!found) p = g_pLandscapeMan->FindRandomSurfacePoint(false, 1000, &found, 0, 0, 0.0f);
    if (!found) {
        const BaseLandscape* land = g_pLandscapeMan->GetLandscape();
        const float width = land ? land->GetWorldWidth() : 0, top = land ? land->GetWorldHeight() : 0;
        // The slots share the width evenly, each at the middle of its share. With 16 slots and a
        // width of 1600, slot 3 would stand at 350.
        p = {width * (float(slot) + 0.5f) / float(PellumMan::kMaxPellums), top, 0};
        std::printf("%s: pellum %u placed along the top\n", pTag, slot);
    }
    return p;
}

}  // namespace

// Publishes the instance, puts the guard words around the state members and sets the values for an
// empty match. CheckState goes through the same list of members, so a new one has to be added in
// both places.
PellumMan::PellumMan()
{
    s_pInstance = this;
    g_pPellumMan = this;
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    State& s = m_State;
    guard(s.m_nSelected), guard(s.m_nNumPellums), guard(s.m_bPlacePending), guard(s.m_bReserved);
    guard(s.m_bCountdownShown), guard(s.m_nCountdownValue), guard(s.m_vCountdownPos), guard(s.m_nSelectedWeapon);
    guard(s.m_uLastSpeechTime);
    s.m_nSelected.v = -1;
    s.m_nNumPellums.v = 0;
    s.m_bPlacePending.v.v = s.m_bReserved.v.v = s.m_bCountdownShown.v.v = 0;
    s.m_nCountdownValue.v = 0;
    s.m_vCountdownPos.v = {{0, 0, 0}};
    s.m_nSelectedWeapon.v = -1;
    s.m_uLastSpeechTime.v = 0;
    for (int32_t& a : m_anVictoryAnim) a = -1;
}

PellumMan::~PellumMan()
{
    m_pSpeech = nullptr;
    m_pGirderCursor = nullptr;
    m_pCountdownText = nullptr;
    // The shared pointers are cleared only if they still point here, so destroying an old manager
    // does not cut off a newer one.
    if (s_pInstance == this) s_pInstance = nullptr;
    if (g_pPellumMan == this) g_pPellumMan = nullptr;
}

// Builds everything the match needs for its creatures. The tuning comes first. The creatures are
// then created and placed, and the phantom follows after that, so it takes no part in the count or
// the placement.
void PellumMan::Init()
{
    s_Tweaks.Load();
    State& s = m_State;
    m_Pad = PadState{};
    GameData* data = Data();
    uint32_t count = data ? data->GetNumPellums() : 0;
    if (count > kMaxPellums) {
        std::printf("PellumMan::Init %u pellums, only %u kept\n", count, kMaxPellums);
        count = kMaxPellums;
    }
    s.m_nNumPellums.v = count;
    // Placement has a second part that runs in the first Update, for fort games and for given
    // start points.
    s.m_bPlacePending.v.v = 1;
    s.m_bReserved.v.v = 0;
    s.m_nSelectedWeapon.v = -1;
    s.m_nSelected.v = -1;
    for (uint32_t i = 0; i < count; ++i) {
        QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
        // A creature that could not be created leaves its slot empty, which is why the loops over
        // the slots test the pointer.
        if (!p) continue;
        m_apPellums[i] = p;
        p->Init();
        g_pTaskMan->AddTask(this, p.get());
        p->SetPositionXY(true, 0, 0);
        p->SetResting(true);
        char name[24];
        std::snprintf(name, sizeof name, "Pellum %u", i);
        p->m_sName = name;
        p->m_Name = name;
    }
    // Set-ups that would share a seed place their creatures apart.
    const LogicType type = data ? data->GetLogicType() : kLogicTypeTurn;
    if (data && type != kLogicTypeChallenge && type != kLogicTypeWarZone) {
        const uint32_t salt = g_pMatchLink ? g_pMatchLink->GetPlacementSalt() : 0;
        // The number of draws to throw away depends on the current team and the salt and stays
        // below 97. Team 3 with salt 2 gives 3 + 34 = 37.
        const uint32_t n = (data->GetCurrentTeam() + 17 * salt) % 97;
        for (uint32_t k = 0; k < n; ++k) LogicRandomFloat("PlaceOffset");
    }
    PlacePellums();

    // The phantom is kept outside the slots, so searches, damage and selection by number do not
    // find it.
    m_pPhantom = static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum));
    if (m_pPhantom) {
        m_pPhantom->Init();
        g_pTaskMan->AddTask(this, m_pPhantom.get());
        m_pPhantom->SetPhantom(true);
        m_pPhantom->SetPositionXY(true, 0, 0);
        m_pPhantom->SetResting(true);
        // A trial body must not push others or leave bubbles, since what it does is not part of
        // the match.
        m_pPhantom->GetState().flags.v &= ~(kBodyPushes | kBodyBubbles);
        m_pPhantom->SetActive(false);
        m_pPhantom->m_sName = "Phantom pellum(AI)";
        m_pPhantom->m_Name = "Phantom pellum(AI)";
        // It sleeps until a trial begins. GetCurrentPellum takes a suspended phantom as a sign
        // that no trial is running.
        m_pPhantom->Sleep();
        m_pPhantom->FrameUpdate(0);
    }
    CreateRopes();
    CreateGirderCursor();
    CreateCountdownLabel();
    s.m_bCountdownShown.v.v = 0;
    s.m_nCountdownValue.v = 0;
    s.m_vCountdownPos.v = {{0, 0, 0}};
    QimPtr<BaseMesh>* meshes[3] = {&m_pThinkBubble, &m_pThoughts, &m_pDeathPlunger};
    static const char* const kMeshes[3] = {"ThinkBubble", "Thoughts1", "DeathPlunger"};
    for (uint32_t m = 0; m < 3; ++m) {
        *meshes[m] = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
        if (!*meshes[m]) continue;
        (*meshes[m])->Init();
        g_pTaskMan->AddTask(this, meshes[m]->get());
        (*meshes[m])->SetMesh(kMeshes[m]);
    }
    s.m_uLastSpeechTime.v = 0;
    // Each team's skin on its creatures, in table order.
    if (data) {
        uint32_t slot = 0;
        // The slots follow the team table: with teams of 4 and 3 creatures, slots 0 to 3 belong to
        // team 0 and slots 4 to 6 to team 1. The count limit stops the walk when fewer creatures
        // were kept.
        for (uint32_t t = 0; t < data->m_Team.GetCount(); ++t) {
            const TeamData* team = data->m_Team[t];
            for (uint32_t j = 0; j < team->GetNumPellums() && slot < count; ++j, ++slot) {
                m_apPellums[slot]->SetTeam(int32_t(t));
                if (BaseMesh* body = m_apPellums[slot]->GetBodyMesh())
                    g_pGameDataMan->BuildTeamSkin(team->GetHelmet(), team->GetSkin(), t, body, false);
            }
        }
    }
    // This model exists just to turn the dance names into clip numbers, and its instance is
    // released straight away. If it does not load, the numbers are -1.
    QimPtr<BaseMesh> model(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    if (model) {
        model->Init();
        model->SetMesh("frimbo");
        model->LoadMesh();
        for (uint32_t k = 0; k < kVictoryAnims; ++k) m_anVictoryAnim[k] = model->IsLoaded() ? model->FindAnim(kVictoryNames[k]) : -1;
        model->ReleaseInstance();
    }
}

// Creates one rope for the game and one for trials. The trial rope is told its role before Init
// and then suspended, so the game rope is the one in use at first.
void PellumMan::CreateRopes()
{
    m_pRope = static_cast<NinjaRope*>(CreateTaskObject(CLSID_NinjaRope));
    if (m_pRope) {
        m_pRope->Init();
        g_pTaskMan->AddTask(this, m_pRope.get());
    }
    m_pSimRope = static_cast<NinjaRope*>(CreateTaskObject(CLSID_NinjaRope));
    if (m_pSimRope) {
        m_pSimRope->SetSimulation(true);
        m_pSimRope->Init();
        g_pTaskMan->AddTask(this, m_pSimRope.get());
        m_pSimRope->m_bSuspended = 1;
    }
}

// If the sprite set cannot be made, or the resource is of another kind, the cursor pointer stays
// null and the code that uses it has to test for that.
void PellumMan::CreateGirderCursor()
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Girder", made.Receive(), 255)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pGirderCursor = static_cast<XSpriteSetInstance*>(made.get());
    XSpriteSetInstance& cursor = *m_pGirderCursor;
    cursor.SetSpriteCount(1);
    cursor.SetFrameCount(kGirderFrames);
    XMath::XCoord2f* origins = cursor.GetFrameCoordArray();
    // The sheet is measured from the bottom, so frame 0 at the top starts at 0.875 and frame 7 at
    // 0. Each frame is an eighth of the height.
    for (uint32_t k = 0; k < kGirderFrames && origins; ++k) origins[k] = {0.0f, 0.875f - 0.125f * float(k)};
    XMath::XVector2f* sizes = cursor.GetFrameSizeArray();
    for (uint32_t k = 0; k < kGirderFrames && sizes; ++k) sizes[k] = {1.0f, 0.125f};
    // The cursor starts hidden.
    if (uint8_t* enable = cursor.GetEnableArray()) enable[0] = 0;
    if (uint8_t* frame = cursor.GetFrameNumberArray()) frame[0] = 0;
    if (XMath::XVector2f* size = cursor.GetSizeArray()) size[0] = {kGirderCursorSize, kGirderCursorSize};
    if (XMath::XColor4ub* colour = cursor.GetColorArray()) colour[0] = {255, 255, 255, 255};
}

void PellumMan::HideGirderCursor()
{
    if (!m_pGirderCursor) return;
    if (uint8_t* enable = m_pGirderCursor->GetEnableArray()) enable[0] = 0;
}

// Makes the label with a stand-by text. RefreshCountdown sets the real text, place and colour in
// each Update, and hides the label when no countdown is shown.
void PellumMan::CreateCountdownLabel()
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), kCountdownScene)) || !made ||
        made->GetKind() != kResourceText)
        return;
    m_pCountdownText = static_cast<XTextInstance*>(made.get());
    XTextInstance& label = *m_pCountdownText;
    label.SetAlignment(0);
    label.SetTextUTF8("100");
    const XMath::XVector3f origin{0, 0, 0}, scale{kCountdownScale, kCountdownScale, kCountdownScale};
    label.SetPosition(&origin, 0);
    label.SetColour({255, 255, 255, 255});
    label.SetVisible(true);
    label.SetScale(&scale, 0);
}

void PellumMan::SetCountdownPosition(const float* pPoint)
{
    m_State.m_vCountdownPos.v = {{pPoint[0], pPoint[1], pPoint[2]}};
}

// Brings the label in line with the state block, so after a load the next Update shows the right
// countdown without further work.
void PellumMan::RefreshCountdown()
{
    if (!m_pCountdownText) return;
    XTextInstance& label = *m_pCountdownText;
    if (!m_State.m_bCountdownShown.v.v) {
        label.SetVisible(false);
        return;
    }
    float screen[3] = {0, 0, 0};
    // The stored point is in the world and is projected again on each refresh, so the label keeps
    // to its place when the camera moves.
    AppLink::WorldToScreen(m_State.m_vCountdownPos.v.v, screen);
    const XMath::XVector3f at{screen[0], screen[1], 0};
    label.SetPosition(&at, 0);
    label.SetVisible(true);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_State.m_nCountdownValue.v);
    label.SetTextUTF8(text);
    // From 50 up the number is green, from 49 down it is red.
    label.SetColour(m_State.m_nCountdownValue.v > 49 ? kCountdownHigh : kCountdownLow);
}

// Returns the trial rope while it is awake and the game rope otherwise, so callers need not know
// whether a trial is running. The result is null if that rope was not created.
NinjaRope* PellumMan::GetNinjaRope() const
{
    return m_pSimRope && !m_pSimRope->m_bSuspended ? m_pSimRope.get() : m_pRope.get();
}

// Together with UseGameRope this keeps one rope awake at a time. Waking one without suspending the
// other would leave both updating, with GetNinjaRope returning the trial rope.
void PellumMan::UseSimulationRope()
{
    if (m_pRope) m_pRope->m_bSuspended = 1;
    if (m_pSimRope) m_pSimRope->m_bSuspended = 0;
}

void PellumMan::UseGameRope()
{
    if (m_pSimRope) m_pSimRope->m_bSuspended = 1;
    if (m_pRope) m_pRope->m_bSuspended = 0;
}

// Gives each creature a random place on the surface and puts it in play. The order of the slots
// and the number of searches decide how the random numbers are used up.
void PellumMan::PlacePellums()
{
    GameData* data = Data();
    const SchemeData* scheme = data ? data->GetScheme() : nullptr;
    // In this game type the creatures are just made active here. PlaceForForts gives them their
    // places in the first Update.
    if (scheme && scheme->GetGameType() == 1) {
        for (uint32_t i = 0; i < GetNumPellums(); ++i)
            if (m_apPellums[i]) m_apPellums[i]->SetActive(true);
        return;
    }
    const bool survival = data && data->GetLogicType() == kLogicTypeSurvival;
    for (uint32_t i = 0; i < GetNumPellums(); ++i) {
        Pellum* p = m_apPellums[i].get();
        if (!p) continue;
        float clearance = 8.0f;
        bool found = false;
        XMath::XVector3f at{0, 0, 0};
        for (uint32_t round = 0; round < kPlacementRounds && !found && g_pLandscapeMan; ++round) {
            at = g_pLandscapeMan->FindRandomSurfacePoint(true, 1000, &found, 0, 0, clearance);
            // For the first four creatures the clearance is halved after each round. In a survival
            // match a point outside 100 to 500 is turned down and the clearance doubled back, so a
            // search that found room in the wrong place tries again with the same space.
            if (i < 4) {
                clearance *= 0.5f;
                if (survival && found && (at.x < 100.0f || at.x > 500.0f)) {
                    found = false;
                    clearance *= 2.0f;
                }
            } else if (!found) {
                clearance *= 0.5f;
            }
            if (!found) std::printf("didn't place pellum\n");
        }
        // After 24 failed rounds FindPlace takes over with the clearance reached so far. It
        // searches the whole width, so the survival range no longer applies.
        if (!found) at = FindPlace(0, 0, clearance, i, "PellumMan::Init");
        const float point[3] = {at.x, at.y, at.z};
        p->SetPosition(point, true);
        p->SetActive(true);
    }
}

// Places the creatures again, with each allied group on its own side of the landscape.
void PellumMan::PlaceForForts()
{
    GameData* data = Data();
    if (!data || !g_pLandscapeMan) return;
    // The column bounds are written for the normal landscape. The large one has twice the columns,
    // so 64 to 512 becomes 128 to 1024.
    const int32_t w = UseHDLandscape(true) ? 2 : 1;
    bool swapped = g_pRandomLandscape && (g_pRandomLandscape->m_uFlags & RL_FLAG_FORTS_SWAPPED);
    const uint32_t group0 = data->m_Team.GetCount() ? data->m_Team[0]->GetAlliedGroup() : 0;
    for (uint32_t i = 0; i < GetNumPellums(); ++i) {
        Pellum* p = m_apPellums[i].get();
        if (!p) continue;
        const int32_t t = p->GetTeam();
        // Allies of the first team in the table go left and the others right, and swapped forts
        // reverse both. A creature without a valid team is treated as one of the others.
        const bool left = (t >= 0 && uint32_t(t) < data->m_Team.GetCount() &&
                           data->m_Team[uint32_t(t)]->GetAlliedGroup() == group0) != swapped;
        const XMath::XVector3f at = left ? FindPlace(64 * w, 512 * w, 16.0f, i, "PellumMan::Update")
                                         : FindPlace(752 * w, 1201 * w, 16.0f, i, "PellumMan::Update");
        const float point[3] = {at.x, at.y, at.z};
        p->SetPosition(point, true);
    }
}

// Moves creatures to the start points given in the debug settings. Creature k takes point k, and
// the points beyond the number of creatures are not used.
void PellumMan::PlaceAtStartPoints()
{
    if (!g_pGameDataMan || !g_pLandscapeMan || !g_pLandscapeMan->GetLandscape()) return;
    const DebugParameters& debug = g_pGameDataMan->GetDebug();
    const BaseLandscape* land = g_pLandscapeMan->GetLandscape();
    const uint32_t n = debug.uNumDebugPositions < GetNumPellums() ? debug.uNumDebugPositions : GetNumPellums();
    for (uint32_t k = 0; k < n && k < kMaxPellums; ++k) {
        const XMath::XVector3f& px = debug.avDebugPositions[k];
        // A point that is not a finite number is passed over, and that creature keeps the place it
        // already had.
        if (!m_apPellums[k] || !std::isfinite(px.x) || !std::isfinite(px.y)) continue;
        // The points are pixels counted from the top, while the world counts upwards. On a
        // landscape 600 pixels high, a y of 100 lies 500 pixels above the bottom before scaling to
        // world units.
        const float point[3] = {float(QimFloatToInt<int32_t>(px.x)) * land->GetUnitsPerPixelX(),
                                float(land->GetHeightPixels() - QimFloatToInt<int32_t>(px.y)) * land->GetUnitsPerPixelY(), 0};
        m_apPellums[k]->SetPosition(point, true);
    }
}

uint32_t PellumMan::Update(uint32_t now)
{
    BaseManager::Update(now);
    // This runs once, in the first Update after Init. The start points come last, so they win over
    // both the random places and the fort places.
    if (m_State.m_bPlacePending.v.v) {
        const GameData* data = Data();
        const SchemeData* scheme = data ? data->GetScheme() : nullptr;
        if (scheme && scheme->GetGameType() == 1) PlaceForForts();
        PlaceAtStartPoints();
        m_State.m_bPlacePending.v.v = 0;
    }
    RefreshCountdown();
    return 20;
}

void PellumMan::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    m_uInputFlags = flags;
    ++m_nInputs;
    ReadGamePad(&m_Pad, flags, extra);
    // Input goes to the selected creature itself, even while the phantom counts as the current
    // one.
    if (Pellum* p = GetSelectedPellum()) p->HandleInput(gameTime, flags, extra);
}

// Writes this class's block first and the base class's after it, and returns the total size.
// LoadState and CheckState read in the same order, so the three must change together.
uint32_t PellumMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t PellumMan::LoadState(const uint8_t* pBuffer)
{
    // The block is copied as it is, without any test here. CheckState is the place where a block
    // is judged.
    std::memcpy(&m_State, pBuffer, sizeof(State));
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// A block of another match (another count), or a selection or weapon out of range, is refused.
bool PellumMan::CheckState(const uint8_t* pBuffer)
{
    // The check works on a copy, so a refused block leaves the running match untouched.
    const State s = ReadStateBlock<State>(pBuffer);
    bool guards = true;
    auto check = [&guards](const auto& m) { guards = guards && m.uGuard == kStateGuardWord && m.uGuardEnd == kStateGuardWord; };
    check(s.m_nSelected), check(s.m_nNumPellums), check(s.m_bPlacePending), check(s.m_bReserved);
    check(s.m_bCountdownShown), check(s.m_nCountdownValue), check(s.m_vCountdownPos), check(s.m_nSelectedWeapon);
    check(s.m_uLastSpeechTime);
    // A guard word that is not intact means the block is shifted or damaged, and then its values
    // cannot be relied on.
    if (!guards || s.m_nNumPellums.v != m_State.m_nNumPellums.v) return false;
    // -1 stands for no selection. Otherwise the number must be below the count, so with 8
    // creatures 0 to 7 are accepted.
    if (s.m_nSelected.v < -1 || s.m_nSelected.v >= int32_t(s.m_nNumPellums.v)) return false;
    if (s.m_nSelectedWeapon.v < -1 || s.m_nSelectedWeapon.v > 48) return false;
    const float* c = s.m_vCountdownPos.v.v;
    // The countdown point is handed to the screen projection, so infinite or undefined coordinates
    // are refused here.
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

// Returns the creature that acts now: the phantom while it is awake and stands for the selected
// creature, otherwise the selected one, or null if none is selected. Rules that ask here work the
// same way in a trial and in the real turn.
Pellum* PellumMan::GetCurrentPellum()
{
    const PellumMan* man = s_pInstance;
    if (!man) return nullptr;
    Pellum* selected = man->GetSelectedPellum();
    if (!selected) return nullptr;
    Pellum* phantom = man->m_pPhantom.get();
    // Both tests are needed. A phantom that is awake but belongs to another creature must not take
    // the place of the one selected since.
    if (phantom && phantom->m_bSuspended == 0 && man->m_pPhantomOriginal == selected) return phantom;
    return selected;
}

bool PellumMan::IsCurrentPellum(const Pellum* p) { return p && p == GetCurrentPellum(); }

bool PellumMan::IsCurrentBody(const CollidableEntity* pBody)
{
    // The cast makes both sides pointers to the same base class before they are compared. A null
    // body is not the current one, even when there is no current creature.
    return pBody && static_cast<const CollidableEntity*>(GetCurrentPellum()) == pBody;
}

// Returns false and leaves pRgba alone for an unknown skin. A poisoned creature has one colour
// whatever its skin, but the skin number must still be valid.
bool PellumMan::GetSkinColour(int32_t skin, bool poisoned, uint8_t* pRgba)
{
    if (skin < 0 || skin >= int32_t(kSkins)) return false;
    std::memcpy(pRgba, poisoned ? kPoisonedColour : kSkinColours[skin], 4);
    return true;
}

uint32_t PellumMan::GetTeamSkin(const Pellum* p) const
{
    const GameData* data = Data();
    // A creature without a valid team gets skin 0.
    if (!p || !data || p->GetTeam() < 0 || uint32_t(p->GetTeam()) >= data->m_Team.GetCount()) return 0;
    return data->m_Team[uint32_t(p->GetTeam())]->GetSkin();
}

Pellum* PellumMan::GetSelectedPellum() const
{
    const int32_t n = m_State.m_nSelected.v;
    return n >= 0 && n < int32_t(kMaxPellums) ? m_apPellums[n].get() : nullptr;
}

// Looks only at the slots that count towards the match, whereas GetSlotIndex goes through all of
// them. Both return -1 for null or for a creature that is not there, such as the phantom.
int32_t PellumMan::GetPellumIndex(const Pellum* p) const
{
    for (uint32_t i = 0; i < GetNumPellums() && i < kMaxPellums; ++i)
        if (p && m_apPellums[i].get() == p) return int32_t(i);
    return -1;
}

int32_t PellumMan::GetSlotIndex(const Pellum* p) const
{
    for (uint32_t i = 0; i < kMaxPellums; ++i)
        if (p && m_apPellums[i].get() == p) return int32_t(i);
    return -1;
}

// Puts the creature in the first slot after the counted ones. A null pointer or a full table is
// ignored without notice.
void PellumMan::AddPellum(Pellum* p)
{
    const uint32_t n = m_State.m_nNumPellums.v;
    if (n >= kMaxPellums || !p) return;
    m_apPellums[n] = p;
    m_State.m_nNumPellums.v = n + 1;
}

// The old creature is told before the new one, so two are not selected at the same time. A number
// out of range selects nobody. Choosing the same creature again switches it off and on.
void PellumMan::SelectPellum(int32_t n)
{
    if (Pellum* p = GetSelectedPellum()) p->SetSelected(false);
    m_State.m_nSelected.v = n >= 0 && n < int32_t(GetNumPellums()) ? n : -1;
    if (Pellum* p = GetSelectedPellum()) p->SetSelected(true);
}

int32_t PellumMan::GetCurrentWeaponKind() const
{
    const Pellum* p = GetCurrentPellum();
    return p ? p->GetWeaponKind() : -1;
}

int32_t PellumMan::GetCurrentUtilityKind() const
{
    const Pellum* p = GetCurrentPellum();
    return p ? p->GetUtilityKind() : -1;
}

int32_t PellumMan::GetCurrentLastWeapon() const
{
    const Pellum* p = GetCurrentPellum();
    return p ? p->GetLastWeapon() : -1;
}

int32_t PellumMan::SelectWeapon()
{
    Pellum* p = GetCurrentPellum();
    const int32_t kind = m_State.m_nSelectedWeapon.v;
    if (!p) return 0;
    // The refused weapons are one bit each, so kind 5 is refused when bit 5 is set. The range test
    // before it also keeps the shift within 64 bits.
    if (kind < 0 || kind >= 64 || (m_uRefusedWeapons >> kind & 1)) return 0;
    p->SetFlags(PF_WEAPON_CHOSEN);
    return p->SelectWeapon(kind);
}

// Compares squared distances, which gives the same order without a root. Creatures out of play are
// passed over, the lower slot wins a tie, and the result is null when nobody is in play.
Pellum* PellumMan::FindNearestPellum(const float* pPoint) const
{
    Pellum* best = nullptr;
    float bestDistance = 0;
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p || !p->IsActive()) continue;
        const float d = Distance2(p->GetPosition(), pPoint);
        if (!best || d < bestDistance) best = p.get(), bestDistance = d;
    }
    return best;
}

// Returns a list held by the manager, in slot order and not by distance, or null with a count of
// 0. The next call overwrites it, so a caller whose loop may lead to another search must copy it
// first.
Pellum** PellumMan::FindPellumsInRange(const float* pPoint, int32_t* pCount, const Pellum* pExcept, float radius)
{
    int32_t n = 0;
    for (const QimPtr<Pellum>& p : m_apPellums)
        if (p && p.get() != pExcept && p->IsActive() && Distance2(p->GetPosition(), pPoint) <= radius * radius)
            m_apQuery[n++] = p.get();
    *pCount = n;
    return n ? m_apQuery : nullptr;
}

namespace {

// Within the radius of the body's collision record plus the given one.
bool RecordNear(CollidableEntity& body, const float* pPoint, float radius)
{
    const CollisionRecord* r = body.GetCollisionRecord();
    if (!r) return false;
    // The body's own size counts: with a record radius of 5 and a given radius of 10, a centre 15
    // units away is still near.
    const float reach = r->fRadius + radius;
    return Distance2(r->vCentre, pPoint) <= reach * reach;
}

}  // namespace

// Lets resting creatures near a point move again, for instance after the ground there has changed.
// Both the given creature and, on request, the current one can be left out.
void PellumMan::WakePellumsNear(const float* pPoint, const CollidableEntity* pExcept, bool skipCurrent, float radius)
{
    const Pellum* current = skipCurrent ? GetCurrentPellum() : nullptr;
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p || p.get() == pExcept || (current && p.get() == current) || !p->IsActive() || !p->IsResting()) continue;
        // A creature that is falling or blasted is already moving by its own rules and is not
        // touched.
        if (p->GetStateWord() & (PELLUM_STATE_FALLING | PELLUM_STATE_BLASTED)) continue;
        if (RecordNear(*p, pPoint, radius)) p->SetResting(false);
    }
}

void PellumMan::WakeGravestonesNear(const float* pPoint, float radius)
{
    for (const QimPtr<Pellum>& p : m_apPellums) {
        // The grave is reached through its owner, with no test of whether the owner is active,
        // because a creature with a grave may be out of play.
        Gravestone* g = p ? p->GetGravestone() : nullptr;
        if (g && g->IsPlaced() && g->IsResting() && RecordNear(*g, pPoint, radius)) g->SetResting(false);
    }
}

void PellumMan::ApplyPendingDamage()
{
    for (uint32_t i = 0; i < GetNumPellums(); ++i)
        if (m_apPellums[i]) m_apPellums[i]->ApplyPendingDamage();
}

// Returns the lowest slot whose creature is in play with health 0 and has not begun to die or
// drown, or -1. Once that creature's death has started, the next call finds the one after it.
int32_t PellumMan::FindNextToDie() const
{
    for (uint32_t i = 0; i < GetNumPellums(); ++i) {
        const Pellum* p = m_apPellums[i].get();
        if (p && p->IsActive() && p->GetHealth() == 0 && !(p->GetStateWord() & (PELLUM_STATE_DYING | PELLUM_STATE_DROWNING)))
            return int32_t(i);
    }
    return -1;
}

// Packs the end of the turn into one number. 1 means the creature is out of play or spoiled its
// turn, 2 is added if it had also committed to surrender, and 4 if girders were used. A spoiled
// turn with both gives 7, a clean one with girders 4. The phantom gives 0, and having no current
// creature gives 1.
uint32_t PellumMan::GetTurnEndState() const
{
    const Pellum* p = GetCurrentPellum();
    if (!p) return 1;
    if (p->IsPhantom()) return 0;
    const uint32_t f = p->GetFlags();
    uint32_t code = (f & PF_ACTIVE) && !(f & PF_TURN_SPOILED) ? 0 : 1;
    if (code && (f & PF_SURRENDER_COMMITTED)) code += 2;
    if (f & PF_GIRDERS_USED) code += 4;
    return code;
}

void PellumMan::ApplySuddenDeathHealth()
{
    // Creatures with health 0 are left out, otherwise one that is about to die would be brought
    // back to 1.
    for (const QimPtr<Pellum>& p : m_apPellums)
        if (p && p->IsActive() && p->GetHealth() > 0) p->SetHealth(1);
}

void PellumMan::AdvanceMarkedForDeath()
{
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p) continue;
        // A call moves a creature by one step at most: 3 goes to 0 and 1 goes to 2. The else
        // matters when stages are added, since a second plain test could move the same creature
        // twice. Stages 0 and 2 stay.
        if (p->GetMarkedStage() == 3)
            p->SetMarkedStage(0);
        else if (p->GetMarkedStage() == 1)
            p->SetMarkedStage(2);
    }
}

void PellumMan::ApplyPoisonDamage()
{
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p || !(p->GetFlags2() & PF2_POISONED)) continue;
        // Poison does not kill: it takes up to 5 but leaves 1 health after the damage already
        // waiting. With 20 health and 17 waiting the room is 2, so 2 is added. With 18 waiting it
        // is 1, and with 19 nothing happens.
        const int32_t room = p->GetHealth() - p->GetPendingDamage() - 1;
        if (room >= 1) p->AddDamage(room < 5 ? room : 5, 0);
    }
}

// A totem heals its own team and drains the others. With one totem of team 1, team 1 gains and
// teams 0, 2 and 3 lose. With totems of teams 1 and 2 both owners are healed and drained at once,
// which cancels out, and only the rest lose.
void PellumMan::ApplyTotemEffects()
{
    WeaponMan* weapons = WeaponMan::GetInstance();
    if (!weapons) return;
    bool healed[4] = {}, drained[4] = {};
    for (uint32_t t = 0; t < 4; ++t) {
        if (!weapons->IsTotemInPlay(t)) continue;
        healed[t] = true;
        for (uint32_t o = 0; o < 4; ++o)
            if (o != t) drained[o] = true;
    }
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p || p->GetTeam() < 0 || p->GetTeam() >= 4) continue;
        const uint32_t t = uint32_t(p->GetTeam());
        if (drained[t] && !healed[t]) {
            // The drain follows the same rule as the poison and leaves at least 1 health.
            const int32_t room = p->GetHealth() - p->GetPendingDamage() - 1;
            if (room >= 1) p->AddDamage(room < 5 ? room : 5, 1);
        } else if (healed[t] && !drained[t] && p->GetHealth() > 0 && 250 - p->GetHealth() >= 1) {
            // Healing is damage with a minus sign. It stops at 250, so a creature with 248 gains 2
            // and one already at or above 250 gains nothing. Those with no health left are not
            // revived.
            const int32_t gain = 250 - p->GetHealth();
            p->AddDamage(-(gain < 5 ? gain : 5), 0);
        }
    }
}

namespace {

// A creature of the team that is in play and has health.
bool IsLivingMember(const Pellum* p, int32_t team) { return p && p->GetTeam() == team && p->IsActive() && p->GetHealth() > 0; }

}  // namespace

// Sends the team's living members to random surface points, each with its own search. The target
// is set before the teleport starts, because the start takes no point of its own.
void PellumMan::EmergencyTeleportTeam(int32_t team)
{
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!IsLivingMember(p.get(), team) || !g_pLandscapeMan) continue;
        bool found = false;
        const XMath::XVector3f at = g_pLandscapeMan->FindRandomSurfacePoint(true, 100, &found, 0, 0, 4.0f);
        // If the search finds no place, that creature stays where it is and the others still go.
        if (!found) continue;
        const float target[3] = {at.x, at.y, at.z};
        p->SetTeleportTarget(target);
        p->StartEmergencyTeleport();
    }
}

void PellumMan::MakeTeamInvisible(int32_t team)
{
    // The sound belongs to the team's change as a whole, so it is played once here and not for
    // each creature.
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kInvisInSample);
    for (const QimPtr<Pellum>& p : m_apPellums)
        if (IsLivingMember(p.get(), team)) p->StartInvisibility();
}

void PellumMan::StartAlliesLeaving()
{
    const Pellum* current = GetCurrentPellum();
    if (!current) return;
    const TeamLogic* teams = TeamLogic::GetInstance();
    for (const QimPtr<Pellum>& p : m_apPellums) {
        if (!p || !p->IsActive() || p->GetHealth() <= 0) continue;
        // Without the team logic only the current creature's own team are its allies.
        const bool enemy = teams ? teams->AreEnemies(current, p.get()) : p->GetTeam() != current->GetTeam();
        // The current creature is named separately, so it leaves whatever the team logic says
        // about it.
        if (p.get() == current || !enemy) p->StartLeaving();
    }
}

// Also true when nobody started to leave, so it makes sense only after StartAlliesLeaving.
bool PellumMan::AllLeavingDone() const
{
    for (const QimPtr<Pellum>& p : m_apPellums)
        if (p && p->IsLeaving()) return false;
    return true;
}

// Starts a spoken line unless the last one began too recently. The gap is 400 ms, and force skips
// it. While the weapon of kind kUziKind is out, the gap is 1000 ms and force has no effect, so
// rapid hits do not fill the sound with speech.
void PellumMan::PlaySpeech(int32_t bank, int32_t sample, bool force)
{
    const uint32_t now = g_pTaskMan ? g_pTaskMan->m_uGameTime : 0;
    uint32_t gap = 400;
    const WeaponMan* weapons = WeaponMan::GetInstance();
    if (weapons && weapons->m_pWeapon && weapons->m_pWeapon->m_nKind == kUziKind) {
        gap = 1000;
        force = false;
    }
    uint32_t& last = m_State.m_uLastSpeechTime.v;
    // The limit itself is still refused: after a line at 5000 the next may start at 5401, not at
    // 5400.
    if (!force && now <= last + gap) return;
    // A forced line also restarts the gap, so an ordinary one right after it is held back.
    last = now;
    m_pSpeech.Attach(AppLink::StartSample(bank, sample));
}

void PellumMan::StopSpeech()
{
    if (m_pSpeech && m_pSpeech->IsPlaying()) m_pSpeech->Stop();
    // Clearing the time lets the next line start without waiting for the gap of the one that was
    // cut off.
    m_State.m_uLastSpeechTime.v = 0;
}

bool PellumMan::IsSpeechPlaying() const { return m_pSpeech && m_pSpeech->IsPlaying(); }

// Places the shared death mesh on the creature at one and a half times its size. There is one such
// mesh, so showing it for another creature moves it away from the first.
void PellumMan::ShowDeathMesh(const Pellum* p)
{
    if (!m_pDeathPlunger || !p) return;
    // The mesh is loaded when it is needed and given back by ReleaseDeathMesh. If loading yields
    // no instance, nothing is shown.
    m_pDeathPlunger->LoadMesh();
    if (XMeshInstance* instance = m_pDeathPlunger->GetInstance()) {
        const float* at = p->GetPosition();
        const float s = 1.5f * p->GetSize();
        const XMath::XVector3f pos{at[0], at[1], at[2]}, scale{s, s, s};
        instance->SetPosition(&pos, 0);
        instance->SetScale(&scale, 0);
        instance->SetVisible(true);
    }
}

void PellumMan::ReleaseDeathMesh()
{
    if (m_pDeathPlunger && m_pDeathPlunger->IsLoaded()) m_pDeathPlunger->ReleaseInstance();
}
