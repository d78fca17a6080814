/*
 * Keeps the in-match HUD: which elements, creature labels and damage numbers are up is held as
 * bits in m_State, and the meshes, texts and sprite records are this device's drawing of those
 * bits. ShowElement and HideElement change a bit and then draw or undraw it, so the bits can stay
 * equal between devices while the pictures differ. Update follows game time; FrameUpdate then
 * places labels, and SyncSprites copies changed records into the sprite sets. Saving writes the
 * state block alone, so a load needs PostRestore to replay the bits into pictures. Init has a
 * fixed order, since later steps read what earlier ones made.
 */
#include "game/hud/HudMan.h"

#include <algorithm>
#include <cstdio>

#include "frontend/framework/windows/LimitedSizeText.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudTransMan.h"
#include "game/hud/WeaponPanel.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/XAudioMan.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_HudMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x24);

QIM_BEGIN_INTERFACE_MAP(HudMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HudMan, BaseManager, &CLSID_HudMan)

namespace {

constexpr uint8_t kSceneHUD = 17, kSceneScreenDarken = 18, kSceneWeaponPanel = 19, kSceneLabels = 21;
constexpr float kWindBarAnchor[3] = {17.0f, 258.0f, 0.0f};
constexpr int32_t kShotgun = 7;
constexpr int32_t kAlignCentre = 0, kJustifyRight = 8;
constexpr float kSlideAway = 1250.0f, kLabelRate = 0.1f;
// Records 0 to 7 are the team bars and live in the bar sprite set; the records from 8 on live in
// the creature sprite set, so record 8 is sprite 0 there.
constexpr uint32_t kBarRecords = 8;
constexpr float kRoundClockScale = 9.1f;
constexpr XMath::XColor4ub kTextColour = {250, 250, 250, 255};
// A loss, a gain and no change.
constexpr XMath::XColor4ub kDamageColours[3] = {{255, 64, 64, 255}, {64, 255, 64, 255}, {0, 0, 0, 0}};

// Without a flow link the game counts as running.
bool IsPaused() { return g_pFlowLink && g_pFlowLink->m_nPauseCount != 0; }


// The elements that only the turn player's device draws, and those the HUD option governs.
constexpr bool IsLocalOnly(uint32_t id) { return id == kHudElementCursor || (id >= 11 && id <= 19); }
constexpr bool IsOptional(uint32_t id)
{
    return id == kHudElementWeaponButton || id == kHudElementFireButton || id == kHudElementRopeDisplay ||
           id == kHudElementJetPackDisplay;
}

// The clip's index on the mesh, or -1 (logged) when it has none.
int32_t FindClip(XMeshInstance* pMesh, const char* pName)
{
    // FindAnimClip reports failure with a negative result, in which case the index is not used.
    uint32_t index = 0;
    if (pMesh->FindAnimClip(pName, &index) >= 0) return static_cast<int32_t>(index);
    WriteDebugOutputF("HudMan: a mesh has no clip \"%s\"\n", pName);
    return -1;
}

void SetClip(XMeshInstance* pMesh, int32_t clip, float time, float weight)
{
    // Taking -1 as "no clip" lets callers pass the result of FindClip straight in, so a mesh that
    // lacks a clip is left as it is.
    if (clip >= 0) pMesh->SetAnimClipState(static_cast<uint32_t>(clip), time, weight);
}

// Texts keep a depth scale: a text is put out of sight by its width and height.
constexpr XMath::XVector3f kNoScale = {0.0f, 0.0f, 1.0f};


}  // namespace

// Makes a centred text that starts hidden, or returns null when the font is not registered, cannot
// be created or is no text. Callers have to test the result before they use it.
QimPtr<XTextInstance> HudMan::MakeText(uint8_t scene, float x, float y, float scale, const char* pText, bool shadows)
{
    QimPtr<IXResourceInstance> made;
    if (!QimHelp::FindResourceDescriptor("Font") ||
        QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), scene)) || !made ||
        made->GetKind() != kResourceText)
        return nullptr;
    QimPtr<XTextInstance> text(static_cast<XTextInstance*>(made.get()));
    text->SetAlignment(kAlignCentre);
    const XMath::XVector3f at = {x, y, 0.0f}, size = {scale, scale, scale};
    text->SetPosition(&at, 0);
    text->SetScale(&size, 0);
    text->SetColour(kTextColour);
    text->SetTextUTF8(pText);
    text->SetVisible(false);
    if (!shadows) text->SetShadowMode(false);
    return text;
}

bool HudMan::IsAimingForward()
{
    // With no current creature the angle counts as 0, which is forward. The limits are exclusive:
    // 94.9 is forward, 95 is not.
    const Pellum* p = PellumMan::GetCurrentPellum();
    const float a = p ? p->GetAimAngle() : 0.0f;
    return a > -95.0f && a < 95.0f;
}

HudMan::HudMan()
{
    // Spare words carry a fixed guard value, which CheckState later compares to recognise a block
    // that does not fit this layout.
    for (uint32_t w = 0; w < std::size(m_State.auWords); ++w) m_State.auWords[w] = IsSpareWord(w) ? kStateGuardWord : 0;
    Word(kSlotPanelKind) = static_cast<uint32_t>(-1);
    // No activity is -1, not 0: CheckState refuses a block with an activity id of 0, so zeroed
    // words would not pass.
    for (uint32_t n = 0; n < kMaxCreatures; ++n) Word(kSlotActivities + n) = static_cast<uint32_t>(-1);
    s_pInstance = this;
}

HudMan::~HudMan()
{
    // An older instance destroyed after a newer one was made must not clear the newer one's
    // pointer.
    if (s_pInstance == this) s_pInstance = nullptr;
}

uint32_t HudMan::CreatureCount()
{
    const PellumMan* pm = PellumMan::GetInstance();
    // The cap keeps slot numbers inside the arrays of kMaxCreatures entries; creatures beyond it
    // get no label. Without a manager the count is 0, so loops over creatures do nothing.
    return pm ? std::min(pm->GetNumPellums(), kMaxCreatures) : 0;
}

Pellum* HudMan::CreatureOfSlot(uint32_t n)
{
    const PellumMan* pm = PellumMan::GetInstance();
    return pm ? pm->GetPellum(n) : nullptr;
}

bool HudMan::IsLocalPlayer()
{
    // Play without a network or asynchronous match counts as local. A turn player replaces that
    // answer with its own flag, and an asynchronous match can then turn it to false but not back
    // to true.
    bool local = true;
    if (const NetworkMan* net = NetworkMan::GetInstance())
        if (const tNetPlayer* player = net->GetTurnPlayer()) local = player->GetFlag(kNetPlayerLocal);
    if (const AsyncMatchMan* async = AsyncMatchMan::GetInstance()) local = local && async->IsCurrentPellumLocal();
    return local;
}

void HudMan::SetBit(uint32_t slot, uint32_t n, bool on)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such an index is dropped.
    if (n >= 32) return;
    if (on)
        Word(slot) |= 1u << n;
    else
        Word(slot) &= ~(1u << n);
}

// Builds the whole HUD and leaves it hidden. The shadow choice must be read before the texts are
// made, and the transition manager must exist before SetUpRecords, which stops old slides through
// it.
void HudMan::Init()
{
    BaseManager::Init();
    m_pTransMan = static_cast<HudTransMan*>(CreateTaskObject(CLSID_HudTransMan));
    if (m_pTransMan) {
        m_pTransMan->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pTransMan.get());
    }
    m_pWeaponPanel = static_cast<WeaponPanel*>(CreateTaskObject(CLSID_WeaponPanel));
    if (m_pWeaponPanel) {
        m_pWeaponPanel->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pWeaponPanel.get());
    }
    SaveStore* store = SaveStore::GetInstance();
    // Shadows are on unless the saved low graphics option says otherwise, also when there is no
    // save store.
    m_bShadows = !(store && store->GetBool("bLowGFX"));
    // The HUD is disabled by a stored false alone; an option that was never saved leaves it
    // enabled.
    m_bHudDisabled = store && store->Has("bHudEnabled") && !store->GetBool("bHudEnabled");
    m_Commentary.Init(m_bShadows);
    m_WindBar.Init();
    m_bTicked = false;
    // HideAll returns at once when this flag is up, so it has to be down for the call near the end
    // of Init to take effect.
    m_bHiddenAll = m_bLabelsHidden = false;
    m_bTeamBarsShown = true;
    m_bArrowWanted = m_bWeaponPanelOpen = m_bCursorWanted = false;
    m_fTimerTarget = m_fTimerEased = 0.0f;
    m_nTurnSecondsShown = -1;
    m_nCountdownSecond = 0;
    m_bDonkeyCharged = true;
    m_fNameAlpha = m_fHealthAlpha = 255.0f;
    if (XAudioMan* audio = XAudioMan::GetInstance()) m_pTickSound = audio->CreateSound(SoundBankMan::FindBank("Misc"), "timertick");
    m_fFireClickTime = m_fFuseClickTime = m_fTimerClickTime = m_fWeaponClickTime = m_fDropClickTime = 1.0f;
    Word(kSlotElements) = Word(kSlotLabels) = Word(kSlotDamage) = 0;
    for (uint32_t n = 0; n < kMaxCreatures; ++n) {
        m_aLabels[n] = CreatureLabel();
        if (const Pellum* p = CreatureOfSlot(n)) m_aLabels[n].tickHealth = p->GetHealth();
    }
    m_bFractionsStarted = false;
    m_nHighlightedTeam = 0;
    for (uint32_t n = 0; n < kMaxCreatures; ++n) Word(kSlotActivities + n) = static_cast<uint32_t>(-1);
    const PellumMan* pm = PellumMan::GetInstance();
    if (pm && pm->GetNumPellums() > kMaxCreatures)
        WriteDebugOutputF("HudMan: %u creatures, labels for the first %u\n", pm->GetNumPellums(), kMaxCreatures);
    MakeMeshes();
    MakeArrows();
    MakeTexts();
    MakeSpriteSets();
    // Must come before MakeTeamNames, which places the names from the base positions of the bar
    // records.
    SetUpRecords();
    MakeTeamNames();
    for (uint32_t id = 0; id <= 7; ++id) HideElement(id);
    for (uint32_t n = 0; n < kMaxCreatures; ++n) {
        HideCreatureElement(kHudCreatureLabel, n);
        HideCreatureElement(kHudCreatureDamage, n);
    }
    // From here the HUD stays down until ShowAll. The bits of elements 0 to 6 and the label bits
    // are kept, so ShowAll can bring those back.
    HideAll();
    MakeBanner();
    m_bWeaponPanelOpen = m_bCursorWanted = false;
    m_bTurnPendingBox = m_bTakingTurnBox = m_bGetReadyBox = false;
}

// Most buttons are separate instances of one "HudElements" mesh. The "Base" clip hides the buttons
// in an instance, and the instance's own click clip, held at full weight on top, brings one of
// them into view.
void HudMan::MakeMeshes()
{
    struct Made {
        Mesh mesh;
        const char* pName;
        uint8_t scene;
        // The button's own click clip on the shared button mesh, whose "Base" hides them all.
        const char* pClick;
        XMath::XVector3f anchor;
    };
    static const Made kMade[] = {
        {kMeshFire, "HudElements", kSceneHUD, "HudFireClick", {480.0f, 0.0f, 0.0f}},
        {kMeshFuse, "HudElements", kSceneWeaponPanel, "HudFuseClick", {345.0f, 0.0f, 0.0f}},
        {kMeshMagnet, "HudElements", kSceneHUD, "HudMagnetClick", {345.0f, 0.0f, 0.0f}},
        {kMeshTimer, "HudElements", kSceneHUD, "HudTimerClick", {480.0f, 272.0f, 0.0f}},
        {kMeshWeapon, "HudElements", kSceneWeaponPanel, "HudWeaponClick", {0.0f, 0.0f, 0.0f}},
        {kMeshDrop, "HudElements", kSceneHUD, "HudDropClick", {345.0f, 0.0f, 0.0f}},
        {kMeshRope, "ninjaropehud", kSceneHUD, nullptr, {240.0f, 140.0f, 30.0f}},
        {kMeshJetPack, "jetpackhud", kSceneHUD, nullptr, {240.0f, 140.0f, 30.0f}},
        {kMeshDots, "Dots", kSceneHUD, nullptr, {240.0f, 140.0f, 30.0f}},
        {kMeshGirder, "HudElements", kSceneHUD, "HudGirderClick", {345.0f, 0.0f, 0.0f}},
        {kMeshDonkey, "HudGoldenDonkey", kSceneHUD, nullptr, {457.0f, 205.0f, 0.0f}},
    };
    const XMath::XVector3f buttonScale = {0.528f, 0.4488f, 0.528f}, displayScale = {0.264f, 0.26928f, 0.528f},
                           dotsScale = {10.0f, 10.0f, 10.0f};
    const bool donkey = g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode();
    m_nPauseClip = -1;
    // These start at -1 so that a mesh that could not be made, or has no click clip, is skipped by
    // SetClip.
    for (int32_t& clip : m_aClickClips) clip = -1;
    for (const Made& m : kMade) {
        // The donkey mesh exists in its own mode alone. Showing its element in other modes is
        // harmless, as SetMeshVisible ignores an empty entry.
        m_apMeshes[m.mesh] = m.mesh == kMeshDonkey && !donkey ? nullptr : CreateMeshInstance(m.pName, m.scene);
        XMeshInstance* mesh = m_apMeshes[m.mesh].get();
        if (!mesh) continue;
        mesh->SetVisible(false);
        mesh->SetPosition(&m.anchor, 0);
        const bool display = m.mesh == kMeshRope || m.mesh == kMeshJetPack;
        mesh->SetScale(m.mesh == kMeshDots ? &dotsScale : display ? &displayScale : &buttonScale, 0);
        if (m.pClick) {
            SetClip(mesh, FindClip(mesh, "Base"), 1.0f, 1.0f);
            m_aClickClips[m.mesh] = FindClip(mesh, m.pClick);
            SetClip(mesh, m_aClickClips[m.mesh], 1.0f, 1.0f);
        } else if (m.mesh == kMeshDots) {
            const int32_t clip = FindClip(mesh, "Default");
            int32_t id = kMeshNoAnim;
            if (clip >= 0) mesh->PlayAnim(static_cast<uint32_t>(clip), kMeshPlayLoop, 1.0f, &id);
        }
    }
    if (XMeshInstance* timer = GetMesh(kMeshTimer)) {
        // Both clips are held at weight 0 for now; ShowPauseButton later raises the pause clip
        // through m_nPauseClip.
        SetClip(timer, FindClip(timer, "HudPlay"), 0.0f, 0.0f);
        m_nPauseClip = FindClip(timer, "HudPause");
        SetClip(timer, m_nPauseClip, 0.0f, 0.0f);
    }
}

// Makes the clocks, the fuse digit and three texts per creature. They start hidden; ShowElement
// and ShowCreatureElement bring them up.
void HudMan::MakeTexts()
{
    m_pRoundClock = MakeText(kSceneLabels, 457.0f, 259.0f, kRoundClockScale, "0:00", m_bShadows);
    m_pFuseDigit = MakeText(kSceneLabels, 332.0f, 11.0f, 16.25f, "FUSE", m_bShadows);
    m_pTurnClock = MakeText(kSceneLabels, 457.0f, 242.0f, 7.8f, "0", m_bShadows);
    // Without a text manager the key itself is shown in place of the translated text.
    const XString pressStart = g_pTextMan ? g_pTextMan->GetText("FEText.PressStart") : XString("FEText.PressStart");
    m_pPressStart = MakeText(kSceneScreenDarken, 240.0f, 40.0f, 13.0f, pressStart.c_str(), m_bShadows);
    const uint32_t count = CreatureCount();
    for (uint32_t n = 0; n < kMaxCreatures; ++n) {
        CreatureTexts& t = m_aTexts[n];
        // Each slot is emptied before the count is tested, so slots past the last creature hold no
        // texts left from an earlier match.
        t = CreatureTexts();
        if (n >= count) continue;
        t.pName = MakeText(kSceneHUD, 0.0f, 0.0f, 15.0f, "", m_bShadows);
        t.pHealth = MakeText(kSceneHUD, 0.0f, 0.0f, 15.0f, "", m_bShadows);
        t.pDamage = MakeText(kSceneHUD, 0.0f, 0.0f, 15.0f, "", m_bShadows);
        // Needs pName to be made already, because UpdateCreatureName writes into that text.
        UpdateCreatureName(static_cast<int32_t>(n));
        if (const Pellum* p = CreatureOfSlot(n); p && t.pHealth) {
            char health[16];
            std::snprintf(health, sizeof health, "%d", static_cast<int>(p->GetHealth()));
            t.pHealth->SetTextUTF8(health);
        }
    }
}

// The lines hang from the "MenuLocator" of the wipe mesh and so move with it, which is why their
// positions are small offsets such as -12 and 12.
void HudMan::MakeBanner()
{
    struct Line {
        float y, scale;
    };
    static constexpr Line kLines[kBannerLines] = {{-12.0f, 25.0f}, {12.0f, 25.0f}, {-40.0f, 15.0f}};
    m_pBanner = CreateMeshInstance("MenuWipes", BaseMesh::kResourceScene);
    if (m_pBanner) {
        const XMath::XVector3f at = {240.0f, 120.0f, 0.0f};
        m_pBanner->SetPosition(&at, 0);
    }
    for (uint32_t i = 0; i < kBannerLines; ++i) {
        m_apBannerLines[i] = MakeText(kSceneWeaponPanel, 0.0f, kLines[i].y, kLines[i].scale, "", m_bShadows);
        if (m_pBanner && m_apBannerLines[i]) m_pBanner->AttachChild(m_apBannerLines[i].get(), "MenuLocator");
    }
    m_bBannerUp = m_bBannerShown = false;
}

// Outside a network match the name comes from the game data. In one it is the display name of the
// team's player; a team without a player gives an empty name, or a numbered one for a banner line.
XString HudMan::TeamDisplayName(uint32_t team, bool bannerLine)
{
    if (!NetworkMan::IsMatchOpen()) return g_pGameDataMan ? g_pGameDataMan->GetTeamName(team) : XString();
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (const tNetPlayer* player = teams ? teams->GetTeamNetPlayer(team) : nullptr) return XString(player->GetDisplayName());
    if (!bannerLine) return XString();
    char line[24];
    // Numbers shown to players start at 1 and are padded to two places: team 0 gives "Team  1"
    // with two spaces, team 9 gives "Team 10".
    std::snprintf(line, sizeof line, "Team %2u", team + 1);
    return XString(line);
}

// Names are stored by team, but placed by the team's colour, since the bar records are numbered by
// colour. With a base X of 261 the right-justified name is anchored at 232, left of its bar.
void HudMan::MakeTeamNames()
{
    for (QimPtr<LimitedSizeText>& name : m_apTeamNames) name = nullptr;
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return;
    const uint32_t count = std::min(teams->GetNumTeams(), 4u);
    // These texts take a shadow colour instead of a switch, so no shadow means a shadow of alpha
    // 0.
    const XMath::XColor4ub shadow = {0, 0, 0, m_bShadows ? uint8_t(255) : uint8_t(0)};
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(t), 3u);
        const XString name = TeamDisplayName(t, false);
        const XMath::XVector3f at = {m_aRecords[c].baseX - 29.0f, m_aRecords[c].baseY, 0.0f};
        QimPtr<LimitedSizeText> text = LimitedSizeText::Create(name, kSceneScreenDarken, at, kTextColour, shadow, 200.0f, 15.0f);
        if (!text) continue;
        text->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, text.get());
        text->SetJustify(kJustifyRight);
        text->SetPosition(at);
        text->SetVisible(false);
        m_apTeamNames[t] = text;
    }
}

// Returns a set with its sprites switched off, or null when the resource is absent, of another
// kind or cannot hold the counts. SyncSprites copes with null, so a missing sheet costs the
// picture and nothing else.
QimPtr<XSpriteSetInstance> HudMan::MakeSpriteSet(const char* pName, uint8_t scene, uint32_t sprites, uint32_t frames)
{
    QimPtr<IXResourceInstance> made;
    if (!QimHelp::FindResourceDescriptor(pName) ||
        QIM_FAILED(QimHelp::CreateResourceInstance(pName, made.Receive(), scene)) || !made ||
        made->GetKind() != kResourceSpriteSet) {
        WriteDebugOutputF("HudMan: no \"%s\" sprite set\n", pName);
        return nullptr;
    }
    QimPtr<XSpriteSetInstance> set(static_cast<XSpriteSetInstance*>(made.get()));
    // The counts have to be set before the arrays are fetched, because the loop below writes one
    // entry per sprite.
    if (set->SetSpriteCount(sprites) < 0 || set->SetFrameCount(frames) < 0) return nullptr;
    uint8_t* enabled = set->GetEnableArray();
    for (uint32_t i = 0; i < sprites; ++i) enabled[i] = 0;
    return set;
}

void HudMan::MakeSpriteSets()
{
    // The bar background and the four colour strips, in pixels of the 128 x 128 sheet.
    static constexpr float kBarFrames[5][4] = {
        {1, 96, 61, 32}, {65, 100, 56, 22}, {65, 71, 56, 22}, {65, 10, 56, 22}, {65, 41, 56, 22}};
    m_pBarSprites = MakeSpriteSet("HUD2", kSceneHUD, kBarRecords, 5);
    if (m_pBarSprites) {
        XMath::XCoord2f* origins = m_pBarSprites->GetFrameCoordArray();
        // Sheet coordinates are fractions: the second frame, at pixel 65, 100 and 56 by 22 in
        // size, starts at about 0.508, 0.781 and measures 0.4375 by 0.172.
        for (uint32_t f = 0; f < 5; ++f) origins[f] = {kBarFrames[f][0] / 128.0f, kBarFrames[f][1] / 128.0f};
        XMath::XVector2f* sizes = m_pBarSprites->GetFrameSizeArray();
        for (uint32_t f = 0; f < 5; ++f) sizes[f] = {kBarFrames[f][2] / 128.0f, kBarFrames[f][3] / 128.0f};
    }
    m_pPowerDots = MakeSpriteSet("power_icon", kSceneHUD, kPowerDots, 1);
    m_pIconSprites = MakeSpriteSet("HudElements_A2", kSceneScreenDarken, 3, 51);
    SetUpIconSprites();
    m_pCreatureSprites = MakeSpriteSet("HUD3D", kSceneHUD, kRecords - kBarRecords, 1);
    if (m_pCreatureSprites) {
        // The frame is centred in its sheet: 0.09375 is left free at both sides and 0.109375 at
        // top and bottom.
        m_pCreatureSprites->GetFrameCoordArray()[0] = {0.09375f, 0.109375f};
        m_pCreatureSprites->GetFrameSizeArray()[0] = {0.8125f, 0.78125f};
    }
}

// Resets the records to their starting layout. Record c is the background and record c + 4 the
// fill of the bar for colour c, a pairing that LayoutTeamBars relies on.
void HudMan::SetUpRecords()
{
    // Backgrounds 0-3 and the fills 4-7 of the team bars: anchor, size and frame.
    for (uint32_t i = 0; i < kRecords; ++i) {
        HudSpriteRecord& r = m_aRecords[i];
        // A running slide holds a pointer to its record and would go on writing into the fresh
        // one, so it is stopped before the reset.
        if (m_pTransMan) m_pTransMan->Stop(&r);
        r = HudSpriteRecord();
        // Marks the record for SyncSprites, so that the sprite is brought in line even if the
        // record stays hidden.
        m_auChanged[i] = 1;
    }
    const TeamLogic* teams = TeamLogic::GetInstance();
    for (uint32_t c = 0; c < 4; ++c) {
        HudSpriteRecord& back = m_aRecords[c];
        back.baseX = 261.0f;
        back.baseY = 8.0f;
        back.width = 21.0f;
        back.height = 6.4f;
        HudSpriteRecord& fill = m_aRecords[4 + c];
        fill.baseX = 262.0f;
        fill.baseY = 7.5f;
        fill.width = 14.0f;
        fill.height = 4.4f;
        const uint32_t allied = teams ? teams->GetAlliedGroup(c) : 0;
        // An allied group from 1 to 4 picks the strip directly, so allied teams share a colour.
        // Otherwise the strip follows the colour: colour 2 uses frame 3, frame 0 being the
        // background.
        fill.frame = static_cast<uint8_t>(allied != 0 && allied <= 4 ? allied : c + 1);
    }
    HudSpriteRecord& cursor = m_aRecords[kCursorRecord];
    cursor.width = 26.0f;
    cursor.height = 25.0f;
    ShowElement(kHudElementWindBarAgain);
    ShowElement(kHudElementClocks);
}

void HudMan::Shutdown()
{
    m_Commentary.Shutdown();
    m_pBarSprites = nullptr;
    m_pCreatureSprites = nullptr;
    m_pPowerDots = nullptr;
    m_pIconSprites = nullptr;
    m_pTickSound = nullptr;
    for (QimPtr<LimitedSizeText>& name : m_apTeamNames) name = nullptr;
    for (TurnBoxParts& box : m_aTurnBoxes) box = TurnBoxParts();
    m_pWeaponPanel = nullptr;
    m_pTransMan = nullptr;
    BaseManager::Shutdown();
}

uint32_t HudMan::Update(uint32_t gameTime)
{
    // Kept in the saved state because FrameUpdate places the labels by this time, and PostRestore
    // starts damage numbers from it.
    Word(kSlotUpdateTime) = gameTime;
    // Comes first so that a change of turn player or pause state is drawn before the steps below
    // work on the elements.
    RedrawForThisDevice();
    if (m_pWeaponPanel) m_pWeaponPanel->UpdatePanel(gameTime);
    // The first tick after Init has no earlier time to subtract, so it counts as zero time passed.
    const float dt = m_bTicked ? static_cast<float>(gameTime - m_uPreviousTick) : 0.0f;
    UpdatePowerBar();
    m_WindBar.Update(dt);
    m_WindBar.SetPosition(kWindBarAnchor[0], kWindBarAnchor[1], kWindBarAnchor[2]);
    UpdateTeamBars(gameTime);
    UpdateDamageLabels(gameTime);
    UpdateGetReadyBanner();
    UpdateClocks(gameTime);
    UpdateFuseDigit();
    UpdateClickClocks(dt);
    UpdateGoldenDonkey();
    m_Commentary.Update(gameTime);
    m_uPreviousTick = gameTime;
    m_bTicked = true;
    TakeDownTeamBarsForResults();
    HideForOtherPlayer();
    BaseManager::Update(gameTime);
    return 20;
}

// Runs on drawn frames, but places the labels by the time of the last Update and not by frameTime.
uint32_t HudMan::FrameUpdate(uint32_t frameTime)
{
    BaseManager::FrameUpdate(frameTime);
    PlaceCreatureLabels(Word(kSlotUpdateTime));
    UpdateOffscreenPointer();
    // Has to follow the placing of labels and pointer, so that record changes they make reach the
    // sprites in the same frame.
    SyncSprites();
    UpdateArrows();
    return 0;
}

// Copies to the sprite sets just the records whose changed flag is up. Code that edits a record
// must raise its flag, or the edit stays unseen.
void HudMan::SyncSprites()
{
    SyncWeaponIcons();
    for (uint32_t i = 0; i < kRecords; ++i) {
        if (!m_auChanged[i]) continue;
        // The flag goes down even when the set is missing or the record hidden, so a missing sheet
        // is not tried again each frame.
        m_auChanged[i] = 0;
        XSpriteSetInstance* set = i < kBarRecords ? m_pBarSprites.get() : m_pCreatureSprites.get();
        const uint32_t sprite = i < kBarRecords ? i : i - kBarRecords;
        if (!set || sprite >= set->GetSpriteCount()) continue;
        const HudSpriteRecord& r = m_aRecords[i];
        set->GetEnableArray()[sprite] = r.visible ? 1 : 0;
        // A hidden record passes on no position or size. Making it visible again must therefore
        // raise the flag, so that the values changed meanwhile are copied.
        if (!r.visible) continue;
        // Sizes outside the bars are halved on the way: the cursor's 26 by 25 becomes 13 by 12.5,
        // while a bar's 21 by 6.4 is passed unchanged.
        const float half = i < kBarRecords ? 1.0f : 0.5f;
        set->GetPositionArray()[sprite] = {r.baseX + r.offsetX, r.baseY + r.offsetY, 0.0f};
        set->GetSizeArray()[sprite] = {r.width * half, r.height * half};
        set->GetColorArray()[sprite] = {r.colour[0], r.colour[1], r.colour[2], r.colour[3]};
        set->GetRotationArray()[sprite] = r.rotation;
        set->GetFrameNumberArray()[sprite] = i < kBarRecords ? r.frame : 0;
    }
}

// The HUD's block comes first and the base class's data follows it. LoadState and CheckState step
// over the buffer in the same order, so the three must change together.
uint32_t HudMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t HudMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// Tests a block before it is loaded. It works on a copy, so a refused block leaves the live state
// untouched.
bool HudMan::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    for (uint32_t w = 0; w < std::size(s.auWords); ++w)
        if (IsSpareWord(w) && s.auWords[w] != kStateGuardWord) return false;
    const PellumMan* pm = PellumMan::GetInstance();
    // Without a creature manager the real count is unknown, so bits for any of the kMaxCreatures
    // slots are accepted.
    const uint32_t count = pm ? std::min(pm->GetNumPellums(), kMaxCreatures) : kMaxCreatures;
    // Mask of the slots with no creature: for 6 creatures it is 0xFFFFFFC0. A count of 32 is
    // handled apart, as a shift by 32 is undefined.
    const uint32_t past = count >= 32 ? 0 : ~((1u << count) - 1);
    if ((s.auWords[WordOfSlot(kSlotLabels)] & past) || (s.auWords[WordOfSlot(kSlotDamage)] & past)) return false;
    const int32_t kind = static_cast<int32_t>(s.auWords[WordOfSlot(kSlotPanelKind)]);
    if (kind < -1 || kind >= kKinds) return false;
    // Activity ids count up from 1; -1 is none.
    for (uint32_t n = 0; n < kMaxCreatures; ++n) {
        const int32_t id = static_cast<int32_t>(s.auWords[WordOfSlot(kSlotActivities + n)]);
        if (id < -1 || id == 0) return false;
    }
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

// Redraws everything from the bits after a load. ShowAll uses it too, since hiding all keeps bits
// in the same way.
void HudMan::PostRestore()
{
    BaseManager::PostRestore();
    for (uint32_t i = 0; i < kRecords; ++i) {
        m_aRecords[i].visible = 0;
        m_auChanged[i] = 1;
    }
    m_Commentary.SetVisible(false);
    if (m_pTurnClock) m_pTurnClock->SetScale(&kNoScale, 0);
    m_nTurnSecondsShown = -1;
    const uint32_t elements = Word(kSlotElements);
    // ShowElement does nothing for an element whose bit is already set, so the bits are copied
    // out, cleared and then set again one by one. The label bits below are handled the same way.
    Word(kSlotElements) = 0;
    for (uint32_t id = 0; id <= kHudElementWindBarAgain; ++id)
        if (elements & (1u << id)) ShowElement(id);
    const uint32_t labels = Word(kSlotLabels);
    Word(kSlotLabels) = 0;
    const uint32_t count = CreatureCount();
    for (uint32_t n = 0; n < count; ++n) {
        CreatureLabel& l = m_aLabels[n];
        // The label takes the restored creature's health in place of the value it showed before
        // the load.
        if (const Pellum* p = CreatureOfSlot(n)) l.displayedHealth = static_cast<float>(p->GetHealth());
        if (labels & (1u << n)) ShowCreatureElement(kHudCreatureLabel, n);
        // A damage number whose activity came with the block but that does not run on this
        // device runs its course from the restore, so the activity ends.
        if (GetActivity(n) != -1 && l.start == 0) {
            l.damage = std::max(l.damage, 1);
            // A start of 0 means that no number is running, so a restore at time 0 uses 1 instead.
            l.start = std::max(Word(kSlotUpdateTime), 1u);
        }
    }
}

void HudMan::SetMeshVisible(Mesh m, bool on)
{
    if (XMeshInstance* mesh = GetMesh(m)) mesh->SetVisible(on);
}

void HudMan::SetFuseDigitVisible(bool on)
{
    if (m_pFuseDigit) m_pFuseDigit->SetVisible(on);
}

void HudMan::HideRecordNow(uint32_t i)
{
    // A slide still running would go on changing the record after it was hidden, so it ends first.
    if (m_pTransMan) m_pTransMan->Stop(&m_aRecords[i]);
    m_aRecords[i].visible = 0;
    m_auChanged[i] = 1;
}

void HudMan::ShowCursorRecord(bool on)
{
    if (m_pTransMan) m_pTransMan->Stop(&m_aRecords[kCursorRecord]);
    m_aRecords[kCursorRecord].visible = on ? 1 : 0;
    m_auChanged[kCursorRecord] = 1;
}

// Moves a record's vertical offset from startY to endY and leaves it with the visibility
// endVisible. The transition manager is handed pointers to the record and its changed flag, so
// both must stay in place while the slide runs.
void HudMan::Slide(uint32_t record, float startY, float endY, float rate, uint8_t endVisible)
{
    HudSpriteRecord& r = m_aRecords[record];
    if (m_pTransMan) {
        m_pTransMan->Start(&r, endVisible, &m_auChanged[record], 0.0f, startY, 0.0f, endY, rate);
        return;
    }
    // Without the transition manager a record goes straight to its place.
    r.offsetX = 0.0f;
    r.offsetY = endY;
    r.visible = endVisible;
    m_auChanged[record] = 1;
}

// Sets the bit first and draws second. While the whole HUD is hidden just the bit is set, and
// ShowAll draws the element later.
void HudMan::ShowElement(uint32_t id)
{
    // The drop button passes although it is already shown, because its visibility depends on how
    // the current creature moves and has to be judged anew on each call.
    if (id >= 32 || (IsShown(id) && id != kHudElementDropButton)) return;
    SetBit(kSlotElements, id, true);
    if (m_bHiddenAll) return;
    // Brings m_bDrawnLocal up to date, which the next line uses to decide what to draw.
    RedrawForThisDevice();
    DrawElement(id, m_bDrawnLocal);
}

void HudMan::DrawElement(uint32_t id, bool local)
{
    // The bits and the panel's flag change alike on every device; this device's test decides
    // only what it draws.
    if (IsLocalOnly(id) && id != kHudElementCursor && !local) return;
    if (IsOptional(id) && m_bHudDisabled) return;
    const Pellum* current = PellumMan::GetCurrentPellum();
    switch (id) {
    case kHudElementWeaponPanel:
        if (m_pWeaponPanel)
            m_pWeaponPanel->Open(current ? current->GetWeaponKind() : -1, m_nLayout);
        // Fire and fuse lose their bits here, so closing the panel does not bring them back.
        // Girder and magnet below lose just their meshes; their bits stay, and HideElement shows
        // them again when the panel closes.
        if (IsShown(kHudElementFireButton)) {
            SetBit(kSlotElements, kHudElementFireButton, false);
            SetMeshVisible(kMeshFire, false);
        }
        if (IsShown(kHudElementFuseButton)) {
            SetBit(kSlotElements, kHudElementFuseButton, false);
            SetMeshVisible(kMeshFuse, false);
            SetFuseDigitVisible(false);
        }
        if (IsShown(kHudElementGirderButton)) SetMeshVisible(kMeshGirder, false);
        if (IsShown(kHudElementMagnetButton)) SetMeshVisible(kMeshMagnet, false);
        ShowElement(kHudElementWeaponButton);
        m_bWeaponPanelOpen = true;
        return;
    case kHudElementWindBar:
    case kHudElementWindBarAgain:
        m_WindBar.Show();
        return;
    case kHudElementClocks:
        SetMeshVisible(kMeshTimer, true);
        m_fTimerTarget = 1.0f;
        if (m_pRoundClock) {
            // HideElement shrinks this clock to no size, so showing it must set the scale again as
            // well as the visibility.
            const XMath::XVector3f scale = {kRoundClockScale, kRoundClockScale, kRoundClockScale};
            m_pRoundClock->SetScale(&scale, 0);
            m_pRoundClock->SetVisible(true);
        }
        if (m_pTurnClock) m_pTurnClock->SetVisible(true);
        return;
    case kHudElementTeamBars:
        LayoutTeamBars();
        return;
    case kHudElementArrow:
        m_bArrowWanted = true;
        return;
    case kHudElementCursor:
        m_bCursorWanted = true;
        if (!m_bWeaponPanelOpen) {
            if (local && !IsPaused()) ShowCursorRecord(true);
            ShowElement(kHudElementWeaponButton);
            ShowElement(kHudElementGoldenDonkey);
        } else {
            // With the panel open the cursor is remembered by m_bCursorWanted alone. Its bit has
            // to be cleared, or the ShowElement call made on closing the panel would return early.
            SetBit(kSlotElements, kHudElementCursor, false);
        }
        if (local && current && current->GetWeaponKind() == kShotgun) SetMeshVisible(kMeshDots, true);
        return;
    case kHudElementWeaponButton: SetMeshVisible(kMeshWeapon, true); return;
    case kHudElementFireButton: SetMeshVisible(kMeshFire, true); return;
    case kHudElementRopeDisplay: SetMeshVisible(kMeshRope, true); return;
    case kHudElementJetPackDisplay: SetMeshVisible(kMeshJetPack, true); return;
    case kHudElementFuseButton:
        SetMeshVisible(kMeshFuse, true);
        SetFuseDigitVisible(true);
        return;
    case kHudElementMagnetButton: SetMeshVisible(kMeshMagnet, true); return;
    case kHudElementGirderButton: SetMeshVisible(kMeshGirder, true); return;
    case kHudElementGoldenDonkey: SetMeshVisible(kMeshDonkey, true); return;
    case kHudElementDropButton: EvaluateDropButton(); return;
    default: return;
    }
}

// The drop button stands while the current creature moves on a utility it can leave.
void HudMan::EvaluateDropButton()
{
    const Pellum* current = PellumMan::GetCurrentPellum();
    SetMeshVisible(kMeshDrop, current && current->IsInUtilityMotionState());
}

void HudMan::HideElement(uint32_t id)
{
    if (!IsShown(id)) return;
    // The bit is cleared before anything is undrawn, so code called from the cases below already
    // sees the element as hidden.
    SetBit(kSlotElements, id, false);
    switch (id) {
    case kHudElementWeaponPanel:
        if (m_pWeaponPanel) m_pWeaponPanel->Close();
        // Must precede the ShowElement call for the cursor, which would otherwise take the panel
        // as open and drop the cursor's bit again.
        m_bWeaponPanelOpen = false;
        if (m_bCursorWanted) ShowElement(kHudElementCursor);
        if (IsShown(kHudElementGirderButton)) SetMeshVisible(kMeshGirder, true);
        if (IsShown(kHudElementMagnetButton)) SetMeshVisible(kMeshMagnet, true);
        return;
    case kHudElementWindBar:
    case kHudElementWindBarAgain:
        m_WindBar.Hide();
        return;
    case kHudElementClocks:
        m_fTimerTarget = 0.0f;
        SetMeshVisible(kMeshTimer, false);
        if (m_pRoundClock) {
            m_pRoundClock->SetVisible(false);
            m_pRoundClock->SetScale(&kNoScale, 0);
        }
        if (m_pTurnClock) m_pTurnClock->SetVisible(false);
        return;
    case kHudElementTeamBars:
        // Bars slide out from wherever they stand, even in mid-slide, and become invisible at the
        // end: a base Y of 8 with the offset -40 ends at -32.
        for (uint32_t i = 0; i < kBarRecords; ++i) Slide(i, m_aRecords[i].offsetY, -40.0f, 0.2f, 0);
        m_bTeamBarsShown = false;
        return;
    case kHudElementArrow:
        m_bArrowWanted = false;
        return;
    case kHudElementCursor:
        // Aimed backwards the cursor stays where it is drawn.
        if (!IsAimingForward()) return;
        m_bCursorWanted = false;
        ShowCursorRecord(false);
        SetMeshVisible(kMeshDots, false);
        return;
    default: UndrawButton(id); return;
    }
}

// Takes down the pictures of a button and leaves its bit alone. RedrawForThisDevice depends on
// this to draw the button again once the turn is local.
void HudMan::UndrawButton(uint32_t id)
{
    switch (id) {
    case kHudElementWeaponButton: SetMeshVisible(kMeshWeapon, false); return;
    case kHudElementFireButton: SetMeshVisible(kMeshFire, false); return;
    case kHudElementFuseButton:
        SetMeshVisible(kMeshFuse, false);
        SetFuseDigitVisible(false);
        return;
    case kHudElementMagnetButton: SetMeshVisible(kMeshMagnet, false); return;
    case kHudElementDropButton: SetMeshVisible(kMeshDrop, false); return;
    case kHudElementGirderButton: SetMeshVisible(kMeshGirder, false); return;
    case kHudElementRopeDisplay: SetMeshVisible(kMeshRope, false); return;
    case kHudElementJetPackDisplay: SetMeshVisible(kMeshJetPack, false); return;
    case kHudElementGoldenDonkey: SetMeshVisible(kMeshDonkey, false); return;
    default: return;
    }
}

// Corrects the drawing when the turn passes to or from this device, or the pause state changes.
// The bits say what should be up, so nothing has to be shown or hidden again by the callers.
void HudMan::RedrawForThisDevice()
{
    const bool local = IsLocalPlayer(), paused = IsPaused();
    if (local == m_bDrawnLocal && paused == m_bDrawnPaused) return;
    // The new values are stored before any drawing, which stops the recursion, and before the
    // hidden test, so they are right when ShowAll comes.
    m_bDrawnLocal = local;
    m_bDrawnPaused = paused;
    if (m_bHiddenAll) return;
    if (IsShown(kHudElementWindBar) || IsShown(kHudElementWindBarAgain)) {
        if (local)
            m_WindBar.Show();
        else if (IsOtherAsyncTurn())
            m_WindBar.Hide();
    }
    // What follows draws through DrawElement, which comes back here and finds the test unchanged.
    if (IsShown(kHudElementCursor)) {
        ShowCursorRecord(local && !paused);
        if (!local) SetMeshVisible(kMeshDots, false);
    }
    for (uint32_t id = kHudElementWeaponButton; id <= kHudElementGoldenDonkey; ++id) {
        if (!IsShown(id)) continue;
        if (local)
            DrawElement(id, true);
        else
            UndrawButton(id);
    }
}

void HudMan::HideAll()
{
    if (m_bHiddenAll) return;
    // Raised before the hiding starts: ShowElement calls made by HideElement then change bits
    // without drawing, and labels vanish at once instead of sliding out.
    m_bHiddenAll = true;
    // The bits stay, so that showing all again brings the elements back.
    const uint32_t elements = Word(kSlotElements);
    for (uint32_t id = 0; id <= kHudElementWindBarAgain; ++id) HideElement(id);
    // Bits 0 to 6 return to their earlier values, while higher bits keep what the loop left. If
    // the loop cleared all bits, 0x85 becomes 0x05, without bit 7.
    Word(kSlotElements) = (Word(kSlotElements) & ~0x7Fu) | (elements & 0x7Fu);
    const uint32_t labels = Word(kSlotLabels), damage = Word(kSlotDamage);
    const uint32_t count = CreatureCount();
    for (uint32_t n = 0; n < count; ++n) {
        HideCreatureElement(kHudCreatureLabel, n);
        HideCreatureElement(kHudCreatureDamage, n);
    }
    // Hiding cleared these bits as well, so the copies taken before the loop are written back.
    Word(kSlotLabels) = labels;
    Word(kSlotDamage) = damage;
}

void HudMan::ShowAll()
{
    // A demo match keeps its HUD hidden once HideAll has run.
    if ((g_pGameDataMan && g_pGameDataMan->m_bDemoMatch) || !m_bHiddenAll) return;
    // Must be down before PostRestore, or the elements would get their bits and not be drawn.
    m_bHiddenAll = false;
    PostRestore();
}

// Remembers the bits and hides the elements with ids below 20. Pair each call with
// RestoreElements: a second call in between would overwrite the mask with what is left on screen.
void HudMan::HideElementsForMenu()
{
    m_uMenuMask = Word(kSlotElements);
    for (uint32_t id = 0; id < 20; ++id)
        if (m_uMenuMask & (1u << id)) HideElement(id);
}

void HudMan::RestoreElements()
{
    for (uint32_t id = 0; id < 20; ++id)
        if (m_uMenuMask & (1u << id)) ShowElement(id);
}

void HudMan::SetHudDisabled(bool disable)
{
    static constexpr uint32_t kGoverned[] = {kHudElementWeaponButton, kHudElementFireButton, kHudElementRopeDisplay,
                                             kHudElementJetPackDisplay, kHudElementDropButton};
    if (disable && !m_bHudDisabled) {
        for (uint32_t id : kGoverned)
            if (IsShown(id)) HideElement(id);
    } else if (!disable && m_bHudDisabled && !IsPaused()) {
        m_bHudDisabled = false;
        for (uint32_t id : kGoverned)
            if (IsShown(id)) ShowElement(id);
    }
    m_bHudDisabled = disable;
}

void HudMan::SetLabelTextsVisible(uint32_t n, bool on)
{
    CreatureTexts& t = m_aTexts[n];
    if (t.pName) t.pName->SetVisible(on);
    if (t.pHealth) t.pHealth->SetVisible(on);
}

// Slots past the creature count are ignored. Texts follow the creature's m_bShownHere, and a slot
// without a creature counts as shown.
void HudMan::ShowCreatureElement(uint32_t kind, uint32_t n)
{
    if (n >= CreatureCount()) return;
    const Pellum* p = CreatureOfSlot(n);
    const bool visible = !p || p->m_bShownHere != 0;
    if (kind == kHudCreatureLabel) {
        if (GetLabelMask() & (1u << n)) return;
        SetBit(kSlotLabels, n, true);
        if (m_bHiddenAll) return;
        // The three sprites of a label slide in from 1250 to their place, while the texts are
        // switched on at once.
        for (uint32_t i = 0; i < 3; ++i) Slide(LabelRecord(n, i), kSlideAway, 0.0f, kLabelRate, 1);
        SetLabelTextsVisible(n, visible);
    } else if (kind == kHudCreatureDamage) {
        if (GetDamageMask() & (1u << n)) return;
        SetBit(kSlotDamage, n, true);
        if (!m_bHiddenAll && m_aTexts[n].pDamage) m_aTexts[n].pDamage->SetVisible(true);
    } else if (kind == kHudCreatureName) {
        if (m_aTexts[n].pName) m_aTexts[n].pName->SetVisible(visible);
    }
}

void HudMan::HideCreatureElement(uint32_t kind, uint32_t n)
{
    if (n >= CreatureCount()) return;
    if (kind == kHudCreatureLabel) {
        if (!(GetLabelMask() & (1u << n))) return;
        SetBit(kSlotLabels, n, false);
        for (uint32_t i = 0; i < 3; ++i) {
            // A slide would keep the sprites in view until its end, so when the whole HUD goes
            // down they are removed at once.
            if (m_bHiddenAll)
                HideRecordNow(LabelRecord(n, i));
            else
                Slide(LabelRecord(n, i), 0.0f, kSlideAway, kLabelRate, 0);
        }
        SetLabelTextsVisible(n, false);
    } else if (kind == kHudCreatureDamage) {
        if (GetDamageMask() & (1u << n)) {
            SetBit(kSlotDamage, n, false);
            for (uint32_t i = 0; i < 3; ++i) HideRecordNow(DamageRecord(n, i));
        }
        // Done even when the damage bit is clear, so that Init can use this call to put fresh
        // texts out of sight.
        if (m_aTexts[n].pDamage) m_aTexts[n].pDamage->SetVisible(false);
    } else if (kind == kHudCreatureName) {
        if (m_aTexts[n].pName) m_aTexts[n].pName->SetVisible(false);
    }
}

// Switches between hiding the labels and showing them again. On the way back the current creature
// and inactive ones get none.
void HudMan::ToggleCreatureLabels()
{
    const uint32_t count = CreatureCount();
    if (!m_bLabelsHidden) {
        for (uint32_t n = 0; n < count; ++n) HideCreatureElement(kHudCreatureLabel, n);
        m_bLabelsHidden = true;
        return;
    }
    const Pellum* current = PellumMan::GetCurrentPellum();
    for (uint32_t n = 0; n < count; ++n) {
        const Pellum* p = CreatureOfSlot(n);
        if (p && p != current && p->IsActive()) ShowCreatureElement(kHudCreatureLabel, n);
    }
    m_bLabelsHidden = false;
}

// Applies a changed m_bShownHere to the health text of a label that is up. The label's bit and
// sprites stay as they are.
void HudMan::RefreshCreatureLabel(int32_t slot)
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= CreatureCount()) return;
    const uint32_t n = static_cast<uint32_t>(slot);
    if (!(GetLabelMask() & (1u << n)) || !m_aTexts[n].pHealth) return;
    const Pellum* p = CreatureOfSlot(n);
    m_aTexts[n].pHealth->SetVisible(!p || p->m_bShownHere != 0);
}

bool HudMan::UpdateCreatureName(int32_t slot)
{
    const uint32_t n = static_cast<uint32_t>(slot);
    if (slot < 0 || n >= kMaxCreatures || n >= CreatureCount()) return false;
    const Pellum* p = CreatureOfSlot(n);
    XTextInstance* text = m_aTexts[n].pName.get();
    if (!p || !text) return false;
    return text->SetTextUTF8(p->m_sName.c_str()) >= 0;
}

// A positive amount is a loss, a negative one a gain. So 30 shows "30" in red, -15 shows "15" in
// green, and 0 picks a colour of alpha 0 that cannot be seen.
void HudMan::ShowDamageAmount(int32_t slot, int32_t amount)
{
    // Counts calls, including those that draw nothing because the HUD is hidden or the slot is out
    // of range.
    ++m_uDamageShown;
    if (m_bHiddenAll || slot < 0 || static_cast<uint32_t>(slot) >= CreatureCount()) return;
    const uint32_t n = static_cast<uint32_t>(slot);
    CreatureLabel& l = m_aLabels[n];
    l.damage = amount < 0 ? -amount : amount;
    l.style = amount < 0 ? 1 : amount == 0 ? 2 : 0;
    ShowCreatureElement(kHudCreatureDamage, n);
    // Runs also when the damage element was already up, so a new amount replaces the number still
    // on screen.
    if (XTextInstance* text = m_aTexts[n].pDamage.get()) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(l.damage));
        text->SetTextUTF8(digits);
        text->SetColour(kDamageColours[l.style]);
        text->SetVisible(true);
    }
}

// Stacks the bars with the lowest health first, 15 units apart. Healths of 100, 40 and 0, the last
// with an empty fraction, put the 40 at offset 0 and the 100 at 15, as the empty bar takes no row.
void HudMan::LayoutTeamBars()
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (m_bHiddenAll || !teams) {
        m_bTeamBarsShown = true;
        return;
    }
    // The fractions must exist before the loop below, which hides a bar by its fraction and not by
    // its health.
    if (!m_bFractionsStarted) StartTeamFractions();
    struct Entry {
        uint32_t health, team;
    };
    Entry entries[4] = {};
    const uint32_t count = std::min(teams->GetNumTeams(), 4u);
    for (uint32_t t = 0; t < count; ++t) entries[t] = {teams->GetTeamHealth(t), t};
    // Ascending health; equal healths keep the order this exchange leaves them in.
    for (int32_t p = static_cast<int32_t>(count) - 1; p >= 1; --p)
        for (int32_t i = 0; i <= p; ++i)
            if (entries[p].health < entries[i].health) std::swap(entries[p], entries[i]);
    float y = 0.0f;
    for (uint32_t e = 0; e < count; ++e) {
        const uint32_t c = std::min(teams->GetTeamColourIndex(entries[e].team), 3u);
        if (m_afTeamFraction[entries[e].team] <= 0.0f) {
            HideRecordNow(c);
            HideRecordNow(c + 4);
            continue;
        }
        Slide(c, m_aRecords[c].offsetY, y, 0.1f, 1);
        // The fill starts from the background's offset, not its own, so that the two move as one.
        Slide(c + 4, m_aRecords[c].offsetY, y, 0.1f, 1);
        y += 15.0f;
    }
    m_bTeamBarsShown = true;
}

// Raises or drops the pause clip on the timer mesh. The turn clock is hidden while the pause
// button is up. The wish is stored even if the mesh does not exist.
void HudMan::ShowPauseButton(bool on)
{
    m_bPauseButton = on;
    XMeshInstance* timer = GetMesh(kMeshTimer);
    if (!timer) return;
    SetClip(timer, m_nPauseClip, on ? 1.0f : 0.0f, on ? 1.0f : 0.0f);
    if (m_pTurnClock) m_pTurnClock->SetVisible(!on);
}

void HudMan::ShowWeaponPanel(int32_t layout)
{
    // Stored first, because ShowElement hands this layout to the panel when it opens it.
    m_nLayout = layout;
    ShowElement(kHudElementWeaponPanel);
    ShowElement(kHudElementWindBar);
    ShowElement(kHudElementTeamBars);
}

void HudMan::DismissWeaponPanel()
{
    if (m_bWeaponPanelOpen) HideElement(kHudElementWeaponPanel);
}

// Returns the touched weapon kind, or -1. A touch waiting in m_nPanelTouch is used once and goes
// before the pad.
int32_t HudMan::WeaponPanelTouch(const PadState* pPad, int32_t wanted)
{
    int32_t kind = m_nPanelTouch;
    m_nPanelTouch = -1;
    if (kind == -1 && m_pWeaponPanel && pPad) kind = m_pWeaponPanel->HandleTouch(*pPad, wanted);
    if (kind < -1 || kind >= kKinds) kind = -1;
    // The state records the touched kind before it is compared with wanted. A valid kind 5 is
    // stored even if 7 was wanted and the result is -1; with -1 wanted the result is 5.
    Word(kSlotPanelKind) = static_cast<uint32_t>(kind);
    return kind == wanted || wanted == -1 ? kind : -1;
}

// Closes the panel without clearing its element bit or bringing back the cursor and buttons,
// unlike HideElement, so ReopenWeaponPanel can simply open it again.
void HudMan::CloseWeaponPanelForPause()
{
    if (m_pWeaponPanel) m_pWeaponPanel->Close();
    m_bWeaponPanelOpen = false;
}

void HudMan::ReopenWeaponPanel()
{
    // Opens with no weapon selected and with the layout of the last ShowWeaponPanel call.
    if (m_pWeaponPanel) m_pWeaponPanel->Open(-1, m_nLayout);
    m_bWeaponPanelOpen = true;
}

void HudMan::UpdateWeaponPanel(uint32_t gameTime)
{
    if (m_pWeaponPanel) m_pWeaponPanel->UpdatePanel(gameTime);
}

// With a flag the team bars and names go out of sight at once, without a slide. The bar bits are
// not changed.
void HudMan::PrepareForPause(int32_t flag)
{
    if (flag) {
        for (uint32_t i = 0; i < kBarRecords; ++i) {
            m_aRecords[i].visible = 0;
            m_auChanged[i] = 1;
        }
        for (const QimPtr<LimitedSizeText>& name : m_apTeamNames)
            if (name) name->SetVisible(false);
    }
    // Pushes the changes to the sprites here instead of leaving them for the next FrameUpdate.
    // This also happens with a flag of 0.
    SyncSprites();
}
