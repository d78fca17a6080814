/*
 * Builds the weapon panel, opens it for a turn, scrolls it under the finger and reports the kind
 * tapped. BuildLayout must run before Open, since it fills m_aButtons from the table. Open leaves
 * the state at kOpening; UpdatePanel carries it to kChoosing and later from kClosing to kClosed,
 * and HandleTouch takes input just in kChoosing and kHelpShown. m_nDeviceLayout is what this
 * device can draw, m_nLayout the layout whose positions count, and clips and texts exist for the
 * device's layout alone. m_bLocal holds back pictures and sounds while state and scrolling still
 * advance.
 */
#include "game/hud/WeaponPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/input/PadState.h"
#include "game/hud/HudMan.h"
#include "game/hud/ScreenDarken.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "src/app/resources/IXGraphicalResourceManager.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_WeaponPanel, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x70);

QIM_BEGIN_INTERFACE_MAP(WeaponPanel)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WeaponPanel, BaseEntity, &CLSID_WeaponPanel)

namespace {

// The table is built with the class.
const bool s_bTableBuilt = (BuildWeaponButtonTable(), true);

// Scene layers.
constexpr uint8_t kScenePanel = 19;   // kSceneWeaponPanel
constexpr uint8_t kSceneOverlay = 20;  // kSceneWeaponPanelOverlay
// Count, delay and help texts share this layer, one above the help box's, which is why ShowHelp
// has to hide the button texts first.
constexpr uint8_t kSceneLabels = 21;   // kSceneWeaponPanelLabels

// BuildLayout adds the same offset to a page's mesh and to the x of its buttons; the two must stay
// equal or touches miss what is drawn.
constexpr float kPageOffsetX[WeaponPanel::kPages] = {0.0f, 410.0f, 820.0f};
constexpr float kTabletPageScaleY = 0.85f;
constexpr float kPhoneZoom = 0.7f, kTabletZoom = 0.392f;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlack = {0, 0, 0, 255};
constexpr XMath::XColor4ub kSliderColour = {180, 180, 180, 255};
constexpr int32_t kTickSample = 91;  // "hotseattick"
// Where a title too wide for its line starts its marquee.
constexpr float kScrollingTitleX = 185.0f;
// The slider's touch band and its half travel.
constexpr float kSliderLeft = 109.0f, kSliderRight = 371.0f, kSliderBottom = 6.0f, kSliderTop = 36.0f;
constexpr float kSliderHalfTravel = 100.0f;
// Used for the scroll ticks: one tick for each 59 units the strip passes.
constexpr float kColumnWidth = 59.0f;
// The pad bits that hold the panel until they are all released: two further gestures and the
// two-finger touch.
constexpr uint32_t kPadHoldBits = kPadZoom | kPadPan | kPadTwoFingers;

using K = WeaponKind;
// What comes from the sky, and so cannot be used in a cavern.
constexpr uint64_t kSkyKinds = K::Set({K::AirStrike, K::ConcreteDonkey, K::BunkerBuster, K::SuperBunkerBuster,
                                      K::GasStrike, K::Vorsheen, K::NapalmStrike, K::LightningStrike});
// What can never be stolen.
constexpr uint64_t kUnstealableKinds = K::Set({K::Totem, K::Steal, K::SkipGo, K::Surrender});

// Kinds outside the sky set pass at once. With no landscape loaded the sky counts as open, so a
// missing manager does not lock these kinds.
bool SkyAllowed(int32_t kind)
{
    if (!K::InSet(kSkyKinds, kind)) return true;
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    return !(land && (land->GetFlags() & LANDSCAPE_CAVERN));
}

// No current pellum, or a team number of 0 or less, gives team 0, so the result can go straight
// into the unsigned team calls.
uint32_t PlayingTeam()
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    return p && p->GetTeam() > 0 ? static_cast<uint32_t>(p->GetTeam()) : 0;
}

// -1 for infinite; without the team rules every kind counts as infinite.
int32_t Ammo(uint32_t team, int32_t kind)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    return teams ? teams->GetAmmo(team, static_cast<uint32_t>(kind)) : -1;
}

uint32_t TurnsTaken(uint32_t team)
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    return teams ? teams->GetTurnsTaken(team) : 0;
}

// A kind outside 0 to kKinds - 1 would index past m_anTurnDelay; it counts as having no delay, as
// does a missing WeaponMan.
uint32_t TurnDelay(int32_t kind)
{
    const WeaponMan* wm = WeaponMan::GetInstance();
    return wm && kind >= 0 && kind < K::kKinds ? wm->m_anTurnDelay[kind] : 0;
}

bool IsPaused() { return g_pFlowLink && g_pFlowLink->m_nPauseCount != 0; }

// The finger's position from the pad's analogue bytes 4 and 5. A byte of -128 would give a
// negative coordinate, whose conversion to unsigned is undefined and could differ between
// devices: it counts as 0.
float FingerCoordinate(int8_t b, float scale)
{
    // With the x scale 1.875, byte 0 gives 127 * 1.875 = 238.125, cut to 238, and byte 127 gives
    // 476. The fraction is dropped on purpose of the cast, so touches fall on whole units.
    const float v = (static_cast<float>(b) + 127.0f) * scale;
    return static_cast<float>(static_cast<uint32_t>(std::max(v, 0.0f)));
}

// Takes null because CreateButtonTexts leaves a text null when its font instance cannot be made.
void SetTextVisible(XTextInstance* pText, bool visible)
{
    if (pText) pText->SetVisible(visible);
}

// The help box's pieces on the 64 x 128 "WindowBox" picture (u, v from its top left, w, h in
// pixels), where they stand about the box's centre and their half extents: nine fill pieces,
// then the eight of the white frame.
struct HelpPiece {
    float u, v, w, h;
    float x, y;
    float halfWidth, halfHeight;
    bool border;
};
// The pieces abut: the middle ones reach 187 across and 77 up, where the corners, at 194 and 84
// with half extents of 7, begin. The whole box is thus 402 x 182. A frame piece reads the picture
// 64 pixels below the matching fill piece. The order matters, since the frame's pieces come after
// the fill they lie on.
constexpr HelpPiece kHelpPieces[WeaponPanel::kHelpBoxPieces] = {
    {0, 48, 14, 14, -194, -84, 7, 7, false},    {14, 48, 36, 14, 0, -84, 187, 7, false},
    {49, 48, 14, 14, 194, -84, 7, 7, false},    {0, 0, 14, 14, -194, 84, 7, 7, false},
    {14, 0, 36, 14, 0, 84, 187, 7, false},      {49, 0, 14, 14, 194, 84, 7, 7, false},
    {0, 14, 14, 34, -194, 0, 7, 77, false},     {49, 14, 14, 34, 194, 0, 7, 77, false},
    {14, 14, 36, 34, 0, 0, 187, 77, false},     {0, 112, 14, 14, -194, -84, 7, 7, true},
    {14, 112, 36, 14, 0, -84, 187, 7, true},    {49, 112, 14, 14, 194, -84, 7, 7, true},
    {0, 64, 14, 14, -194, 84, 7, 7, true},      {14, 64, 36, 14, 0, 84, 187, 7, true},
    {49, 64, 14, 14, 194, 84, 7, 7, true},      {0, 78, 14, 34, -194, 0, 7, 77, true},
    {49, 78, 14, 34, 194, 0, 7, 77, true},
};
constexpr float kHelpTextureWidth = 64.0f, kHelpTextureHeight = 128.0f;
constexpr XMath::XColor4ub kHelpFill = {0, 80, 40, 255};
// (250, 250, 250, 255) and opaque black, red in the low byte.
constexpr uint32_t kHelpTextColour = 0xFFFAFAFA, kHelpTextShadow = 0xFF000000;
// The description's box is placed about the screen's centre, where the text root stands.
constexpr float kTextRootX = 240.0f, kTextRootY = 136.0f;

// Cuts red, green and blue to three quarters and keeps alpha: 255 becomes 191.25, stored as 191.
XMath::XColor4ub Dimmed(XMath::XColor4ub c)
{
    const auto dim = [](uint8_t v) { return static_cast<uint8_t>(static_cast<float>(v) * 0.75f); };
    return {dim(c.r), dim(c.g), dim(c.b), c.a};
}

}  // namespace

WeaponPanel::WeaponPanel()
{
    (void)s_bTableBuilt;
    // The panel is left out of the state snapshots.
    m_uGroups = 0;
    // The device's layout is fixed here. m_nLayout starts equal to it, but Open may set the other
    // one, so code that touches clips or meshes has to compare the two.
    m_nDeviceLayout = GameDataMan::IsIPad() ? kWeaponLayoutTablet : kWeaponLayoutPhone;
    m_nLayout = m_nDeviceLayout;
}

void WeaponPanel::Init()
{
    BaseEntity::Init();
    BuildLayout(false);
}

void WeaponPanel::Shutdown()
{
    // A panel that goes away while open would otherwise leave the resource manager drawing from
    // the panel's layer upwards.
    RestoreDrawnScenes();
    BaseEntity::Shutdown();
}

// A missing page or clip gives -1, which SetClip ignores. A lost clip therefore costs one picture
// and a debug line, and the button itself keeps working.
int32_t WeaponPanel::FindPageClip(XMeshInstance* pPage, const char* pName)
{
    if (!pPage) return -1;
    uint32_t index = 0;
    if (pPage->FindAnimClip(pName, &index) >= 0) return static_cast<int32_t>(index);
    WriteDebugOutputF("WeaponPanel: no clip \"%s\" on its page\n", pName);
    return -1;
}

void WeaponPanel::SetClip(XMeshInstance* pPage, int32_t clip, float time, float weight)
{
    if (pPage && clip >= 0) pPage->SetAnimClipState(static_cast<uint32_t>(clip), time, weight);
}

void WeaponPanel::BuildLayout(bool forHelpScreen)
{
    if (forHelpScreen) m_fStripYOffset = -10.0f;
    m_pStripRoot = nullptr;
    m_pTextRoot = nullptr;
    // Two empty parents. The phone's pages and button texts hang on the strip root, so a single
    // SetPosition in StepScroll moves them together; the title and help texts hang on the text
    // root, which stays at the screen's centre.
    QimHelp::CreateResourceInstance("NULL", m_pStripRoot.Receive(), kScenePanel);
    QimHelp::CreateResourceInstance("NULL", m_pTextRoot.Receive(), kScenePanel);
    const bool phoneDevice = m_nDeviceLayout == kWeaponLayoutPhone;
    // All slots are cleared first because the tablet fills slot 0 alone; loops over the pages rely
    // on null for the rest.
    for (QimPtr<XMeshInstance>& page : m_apPages) page = nullptr;
    if (!phoneDevice) {
        m_apPages[0] = CreateMeshInstance("WeaponButtonsIpad", kScenePanel);
        const XMath::XVector3f at = {240.0f, 176.0f, 0.0f};
        if (m_apPages[0]) m_apPages[0]->SetPosition(&at, 0);
    } else {
        const char* const names[kPages] = {"WeaponButtonsA", "WeaponButtonsB", "WeaponButtonsC"};
        for (int32_t n = 0; n < kPages; ++n) {
            m_apPages[n] = CreateMeshInstance(names[n], kScenePanel);
            if (!m_apPages[n]) continue;
            if (m_pStripRoot) m_pStripRoot->AttachChild(m_apPages[n].get(), nullptr);
            const XMath::XVector3f at = {240.0f + kPageOffsetX[n], 136.0f + m_fStripYOffset, 0.0f};
            m_apPages[n]->SetPosition(&at, 0);
        }
        CreateEdgeShadow();
    }
    SetPagesVisible(false);
    if (m_pStripRoot) m_pStripRoot->SetPosition(&m_StripPos, 0);
    const XMath::XVector3f textAt = {240.0f, 136.0f, 0.0f};
    if (m_pTextRoot) m_pTextRoot->SetPosition(&textAt, 0);
    // The index is looked up on the first page and then used on each page, so \"Base\" must have
    // the same index in all three meshes.
    m_nBaseClip = FindPageClip(m_apPages[0].get(), "Base");
    for (QimPtr<XMeshInstance>& page : m_apPages) SetClip(page.get(), m_nBaseClip, 1.0f, 1.0f);

    const bool networkMatch = NetworkMan::IsMatchOpen();
    const bool extras = g_pGameDataMan && g_pGameDataMan->GetLockFlag(GameDataMan::kLockFlagExtraWeapons);
    // The locked extra weapons decide first: without them the basic limit holds even in a network
    // match. The limit is the strip's x at its far end, so it has to fit the number of columns
    // that can be reached.
    m_fStripMin = !extras ? kStripMinBasic : networkMatch ? kStripMinNetwork : kStripMinExtras;
    for (int32_t layout = 0; layout < kWeaponButtonLayouts; ++layout)
        for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) {
            WeaponButton& b = m_aButtons[layout][i];
            // The tablet's records follow the phone's, so tablet button 3 is read from 49 + 3 =
            // 52. Being a copy, the record can be changed below without spoiling the table for a
            // later build.
            b = g_WeaponButtons[layout * kWeaponButtonsPerLayout + i];
            // The order matters: the match makes the network button available, and the lock flag
            // on the next line can still take it away. Without game data no button is available.
            if (networkMatch && b.kind == kNetworkOnlyWeaponKind) b.available = true;
            if (!(g_pGameDataMan && g_pGameDataMan->GetLockFlag(b.unlockBit))) b.available = false;
            b.selectable = b.shown = true;
            // From here on x is relative to the strip: a button at 30 on page B stands at 440.
            // Tablet buttons have page 0 and keep their x. CreateButtonTexts and HitTest both need
            // the offset in place.
            b.x += kPageOffsetX[b.page];
            // The table's number must be saved before the field is reset, because from here the
            // field holds a clip index. -1 stands for no clip and remains for unavailable buttons
            // and for the layout this device does not draw.
            const int32_t number = b.buttonClip;
            b.buttonClip = b.unavailableClip = -1;
            if (!b.available || layout != m_nDeviceLayout) continue;
            XMeshInstance* page = m_apPages[b.page].get();
            char name[24];
            // The precision in \"%.2d\" pads with a zero: number 7 asks for \"Button07\" on the
            // phone and \"Buttons07\" on the tablet.
            std::snprintf(name, sizeof name, phoneDevice ? "Button%.2d" : "Buttons%.2d", static_cast<int>(number));
            b.buttonClip = FindPageClip(page, name);
            std::snprintf(name, sizeof name, "Unavailable%.2d", static_cast<int>(number));
            b.unavailableClip = FindPageClip(page, name);
            CreateButtonTexts(b);
        }
    m_fZoom = kPhoneZoom;
    m_nState = kClosed;
    m_nSelectedKind = -1;
    // The ticks play on the turn owner's device only, so they stay out of the snapshots that
    // every device must compute alike.
    for (QimPtr<BaseSound>& tick : m_apTickSounds)
        if ((tick = BaseSound::CreateAttached(kTickSample, 0, false, this))) tick->m_uGroups = 0;
    CreateTexts();
    if (phoneDevice) CreateSlider();
    m_bLocal = true;
}

// Positions here are relative to the text root at (240, 136), so the phone's title line at y 110
// stands at 246 on the screen. Each line becomes a child task of the panel; a line that cannot be
// made stays null, and its users test for that.
void WeaponPanel::CreateTexts()
{
    CreateHelpBox();
    m_HelpText.Init(0.0f, 25.0f, kSceneLabels, 1, 1, kHelpTextColour, kHelpTextShadow, 0, 20.0f, 2.0f, 106.0f);
    m_HelpText.SetOwner(m_pTextRoot.get(), nullptr);
    XString empty;
    m_HelpText.SetText(empty, 0, kHelpWrapWidth);
    const auto line = [this](const XMath::XVector3f& at, float maxWidth, float size) {
        QimPtr<LimitedSizeText> made = LimitedSizeText::Create(XString(), kSceneLabels, at, kWhite, kBlack, maxWidth, size);
        if (!made) return made;
        made->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, made.get());
        made->AttachTo(m_pTextRoot.get());
        return made;
    };
    m_pHelpTitle = line({0.0f, 62.0f, 0.0f}, 364.0f, 29.0f);
    const bool phoneDevice = m_nDeviceLayout == kWeaponLayoutPhone;
    m_pTitleLine = line({0.0f, phoneDevice ? 110.0f : 115.0f, 0.0f}, 372.0f, phoneDevice ? 25.0f : 21.0f);
}

// Keeps an existing box when the layout is built again. m_pHelpBox is assigned as the very last
// step, so a failure on the way leaves it null, and the help functions can take a non-null box as
// having all its pieces.
void WeaponPanel::CreateHelpBox()
{
    if (m_pHelpBox) return;
    QimPtr<IXResourceInstance> made;
    if (QimHelp::CreateResourceInstance("WindowBox", made.Receive(), kSceneOverlay) < 0 || !made ||
        made->GetKind() != kResourceSpriteSet) {
        WriteDebugOutput("WeaponPanel: no \"WindowBox\" for the help box; the help shows nothing\n");
        return;
    }
    QimPtr<XSpriteSetInstance> box(static_cast<XSpriteSetInstance*>(made.get()));
    if (box->SetSpriteCount(kHelpBoxPieces) < 0 || box->SetFrameCount(kHelpBoxPieces) < 0) {
        WriteDebugOutput("WeaponPanel: the help box's pieces cannot be had; the help shows nothing\n");
        return;
    }
    const XMath::XVector3f at = {240.0f, 141.0f, 0.0f};
    box->SetPosition(&at, 0);
    XMath::XCoord2f* origins = box->GetFrameCoordArray();
    XMath::XVector2f* uvSizes = box->GetFrameSizeArray();
    XMath::XCoord3f* positions = box->GetPositionArray();
    XMath::XVector2f* sizes = box->GetSizeArray();
    XMath::XColor4ub* colours = box->GetColorArray();
    float* rotations = box->GetRotationArray();
    uint8_t* frames = box->GetFrameNumberArray();
    uint8_t* enabled = box->GetEnableArray();
    for (int32_t i = 0; i < kHelpBoxPieces; ++i) {
        const HelpPiece& p = kHelpPieces[i];
        // The table counts v from the picture's top while the frame origin counts from the bottom,
        // hence the flip. The first piece has v 48 and h 14, which gives (128 - 48 - 14) / 128 =
        // 0.515625.
        origins[i] = {p.u / kHelpTextureWidth, (kHelpTextureHeight - p.v - p.h) / kHelpTextureHeight};
        uvSizes[i] = {p.w / kHelpTextureWidth, p.h / kHelpTextureHeight};
        positions[i] = {p.x, p.y, 0.0f};
        sizes[i] = {p.halfWidth, p.halfHeight};
        colours[i] = p.border ? kWhite : kHelpFill;
        rotations[i] = 0.0f;
        frames[i] = static_cast<uint8_t>(i);
        // The pieces start disabled and the box stays unseen until ShowHelp enables them.
        enabled[i] = 0;
    }
    m_pHelpBox = box;
}

// The box is shown and hidden through the enable byte of each piece; the instance's own visibility
// is not touched.
void WeaponPanel::SetHelpBoxEnabled(bool enabled)
{
    if (!m_pHelpBox) return;
    uint8_t* pieces = m_pHelpBox->GetEnableArray();
    for (int32_t i = 0; i < kHelpBoxPieces; ++i) pieces[i] = enabled ? 1 : 0;
}

// Makes the count at the lower right of the button and the delay at its upper left, both hidden
// until ShowCounts. b.x must already include the page offset. A text that cannot be made is left
// null, and each later use checks for it.
void WeaponPanel::CreateButtonTexts(WeaponButton& b)
{
    const bool phone = m_nDeviceLayout == kWeaponLayoutPhone;
    const auto make = [&](float dx, float dy, int32_t alignment) {
        QimPtr<IXResourceInstance> made;
        if (QimHelp::CreateResourceInstance("Font", made.Receive(), kSceneLabels) < 0 || !made ||
            made->GetKind() != kResourceText)
            return QimPtr<XTextInstance>();
        QimPtr<XTextInstance> text(static_cast<XTextInstance*>(made.get()));
        text->SetColour(kCountColour);
        text->SetAlignment(alignment);
        const float s = phone ? 17.0f : 8.0f;
        const XMath::XVector3f scale = {s, s, s}, at = {b.x + dx, b.y + dy, 0.0f};
        text->SetScale(&scale, 0);
        // On the phone the text becomes a child of the strip root and scrolls with its button. The
        // tablet's page does not scroll, so its texts stand at plain screen positions.
        if (phone && m_pStripRoot) m_pStripRoot->AttachChild(text.get(), nullptr);
        text->SetPosition(&at, 0);
        text->SetVisible(false);
        return text;
    };
    b.countText = phone ? make(22.0f, -25.0f, 10) : make(13.0f, -12.0f, 10);
    b.delayText = phone ? make(-22.0f, 22.0f, 5) : make(-13.0f, 11.0f, 5);
}

// One picture serves both edges. The two sprites are 40 wide and 280 high, enough to cover the
// screen's 272. If the counts cannot be set the instance remains with fewer than two sprites,
// which PlaceEdgeShadow tests before it writes.
void WeaponPanel::CreateEdgeShadow()
{
    QimPtr<IXResourceInstance> made;
    if (QimHelp::CreateResourceInstance("EdgeShadow", made.Receive(), kSceneLabels) < 0 || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pEdgeShadow = static_cast<XSpriteSetInstance*>(made.get());
    XSpriteSetInstance* s = m_pEdgeShadow.get();
    s->SetVisible(false);
    if (s->SetSpriteCount(2) < 0 || s->SetFrameCount(2) < 0) return;
    XMath::XCoord2f* origins = s->GetFrameCoordArray();
    XMath::XVector2f* uvSizes = s->GetFrameSizeArray();
    origins[0] = {0.0f, 0.0f};
    uvSizes[0] = {1.0f, 1.0f};
    // Starting at u = 1 with a width of -1 reads the picture from right to left, which mirrors it
    // for the right edge.
    origins[1] = {1.0f, 0.0f};
    uvSizes[1] = {-1.0f, 1.0f};
    XMath::XCoord3f* positions = s->GetPositionArray();
    positions[0] = {20.0f, 136.0f, 0.0f};
    positions[1] = {460.0f, 136.0f, 0.0f};
    uint8_t* frames = s->GetFrameNumberArray();
    XMath::XVector2f* sizes = s->GetSizeArray();
    XMath::XColor4ub* colours = s->GetColorArray();
    float* rotations = s->GetRotationArray();
    uint8_t* enabled = s->GetEnableArray();
    for (int i = 0; i < 2; ++i) {
        frames[i] = static_cast<uint8_t>(i);
        sizes[i] = {20.0f, 140.0f};
        colours[i] = kWhite;
        rotations[i] = 0.0f;
        enabled[i] = 1;
    }
}

// Slides each shadow in as the strip leaves that end. With the strip at 0 the left one stands at
// -50, off the screen, and from -70 on it rests at 20. With the strip at its far limit the right
// one stands at 500, also off the screen, and 40 units away it rests at 460.
void WeaponPanel::PlaceEdgeShadow()
{
    if (!m_pEdgeShadow || m_pEdgeShadow->GetSpriteCount() < 2) return;
    XMath::XCoord3f* positions = m_pEdgeShadow->GetPositionArray();
    positions[0] = {std::min(std::fabs(m_StripPos.x) - 50.0f, 20.0f), 136.0f, 0.0f};
    positions[1] = {500.0f - std::min(std::fabs(m_fStripMin - m_StripPos.x), 40.0f), 136.0f, 0.0f};
}

void WeaponPanel::CreateSlider()
{
    QimPtr<IXResourceInstance> made;
    if (QimHelp::CreateResourceInstance("feSlider", made.Receive(), kScenePanel) < 0 || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pSlider = static_cast<XSpriteSetInstance*>(made.get());
    XSpriteSetInstance* s = m_pSlider.get();
    const XMath::XVector3f at = {240.0f, 21.0f, 0.0f};
    s->SetPosition(&at, 0);
    s->SetVisible(false);
    // On failure the instance stays, but with fewer than four sprites; UpdateSlider and
    // SetSliderColour check the count before they index the arrays.
    if (s->SetSpriteCount(4) < 0 || s->SetFrameCount(4) < 0) return;
    // Left cap, track, right cap and knob.
    const XMath::XCoord3f positions[4] = {{-107.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {107.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const XMath::XVector2f sizes[4] = {{7.0f, 6.3f}, {100.0f, 6.3f}, {7.0f, 6.3f}, {7.0f, 6.3f}};
    // The left cap is the right cap mirrored: it starts at 0.515625 + 0.4375 = 0.953125 and has a
    // negative width. The knob must remain the fourth entry, since UpdateSlider moves index 3.
    const XMath::XCoord2f origins[4] = {{0.953125f, 0.15625f}, {0.484375f, 0.15625f}, {0.515625f, 0.15625f}, {0.0f, 0.15625f}};
    const XMath::XVector2f uvSizes[4] = {{-0.4375f, 0.84375f}, {0.046875f, 0.84375f}, {0.4375f, 0.84375f}, {0.4375f, 0.84375f}};
    XMath::XCoord2f* frameOrigins = s->GetFrameCoordArray();
    XMath::XVector2f* frameSizes = s->GetFrameSizeArray();
    XMath::XCoord3f* spritePositions = s->GetPositionArray();
    XMath::XVector2f* spriteSizes = s->GetSizeArray();
    XMath::XColor4ub* colours = s->GetColorArray();
    float* rotations = s->GetRotationArray();
    uint8_t* frames = s->GetFrameNumberArray();
    uint8_t* enabled = s->GetEnableArray();
    for (int i = 0; i < 4; ++i) {
        frameOrigins[i] = origins[i];
        frameSizes[i] = uvSizes[i];
        spritePositions[i] = positions[i];
        spriteSizes[i] = sizes[i];
        colours[i] = kSliderColour;
        rotations[i] = 0.0f;
        frames[i] = static_cast<uint8_t>(i);
        enabled[i] = 1;
    }
    UpdateSlider();
}

void WeaponPanel::UpdateSlider()
{
    if (!m_pSlider || m_pSlider->GetSpriteCount() < 4) return;
    // Maps the strip's range to -93 to 93: at m_fStripMax the knob is at -93, halfway at 0 and at
    // m_fStripMin at 93. With its half width of 7 the knob ends flush with the track, which
    // reaches 100 each way.
    const float knob = (m_StripPos.x - m_fStripMax) / (m_fStripMin - m_fStripMax) * 186.0f - 93.0f;
    m_pSlider->GetPositionArray()[3] = {knob, 0.0f, 0.0f};
}

// White stands for an ordinary choice; while stealing, the title and slider take the victim team's
// colour.
XMath::XColor4ub WeaponPanel::StealTeamColour() const
{
    return m_bSteal && g_pGameDataMan ? g_pGameDataMan->GetTeamColour(m_uVictim) : kWhite;
}

// Held shows the full colour, released three quarters of it. It recolours all four sprites, so the
// whole slider answers the finger and not the knob alone.
void WeaponPanel::SetSliderColour(bool held)
{
    if (!m_pSlider || m_nDeviceLayout != kWeaponLayoutPhone || m_pSlider->GetSpriteCount() < 4) return;
    const XMath::XColor4ub colour = held ? StealTeamColour() : Dimmed(StealTeamColour());
    XMath::XColor4ub* colours = m_pSlider->GetColorArray();
    for (int i = 0; i < 4; ++i) colours[i] = colour;
}

void WeaponPanel::SetPagesScale(float x, float y)
{
    const XMath::XVector3f scale = {x, y, 1.0f};
    for (QimPtr<XMeshInstance>& page : m_apPages)
        if (page) page->SetScale(&scale, 0);
}

void WeaponPanel::SetPagesVisible(bool visible)
{
    for (QimPtr<XMeshInstance>& page : m_apPages)
        if (page) page->SetVisible(visible);
}

WeaponButton* WeaponPanel::ButtonOfKind(int32_t layout, int32_t kind)
{
    for (WeaponButton& b : m_aButtons[layout])
        if (b.kind == kind) return &b;
    return nullptr;
}

// The search goes by kind within the layout in use and can return a button that is not available;
// callers must test that as well as null.
const WeaponButton* WeaponPanel::FindButton(int32_t kind) const
{
    for (const WeaponButton& b : m_aButtons[m_nLayout])
        if (b.kind == kind) return &b;
    return nullptr;
}

// Refreshes selectable and shown for the layout in use, and the \"Unavailable\" clips when this
// device draws that layout. It runs once from Open and then on each update while the panel is in
// use, so a change in ammunition or turns shows without reopening.
void WeaponPanel::EvaluateButtons(bool opening)
{
    const uint32_t team = PlayingTeam();
    const uint32_t turns = TurnsTaken(team);
    const WeaponMan* wm = WeaponMan::GetInstance();
    for (WeaponButton& b : m_aButtons[m_nLayout]) {
        if (!b.available) continue;
        const bool sky = SkyAllowed(b.kind);
        const int32_t ammo = Ammo(team, b.kind);
        // The comparison is strict: a delay of 2 is over once the team's count reaches 3, and a
        // delay of 0 needs a count of at least 1.
        const bool delayOver = turns > TurnDelay(b.kind);
        if (m_bSteal)
            b.selectable = sky && !K::InSet(kUnstealableKinds, b.kind) && ammo != -1 && Ammo(m_uVictim, b.kind) != 0 &&
                           delayOver;
        else
            b.selectable = sky && (!wm || wm->CanUseWeapon(b.kind)) && ammo != 0 && delayOver;
        // Shown governs the count and delay texts, not the button's picture. While opening for an
        // ordinary choice, a kind with no ammunition is left out.
        b.shown = sky && !(opening && !m_bSteal && ammo == 0);
        if (m_nLayout != m_nDeviceLayout) continue;
        XMeshInstance* page = m_apPages[b.page].get();
        SetClip(page, b.unavailableClip, b.selectable ? 0.0f : 1.0f, b.selectable ? 0.0f : 1.0f);
    }
}

// Any layout value other than the tablet's counts as the phone's. The work is done for that layout
// on each device, whether or not it can draw it, so that button states and the strip's position
// exist everywhere; m_bLocal then decides what is seen.
void WeaponPanel::Open(int32_t kindToShow, int32_t layout)
{
    m_nLayout = layout == kWeaponLayoutTablet ? kWeaponLayoutTablet : kWeaponLayoutPhone;
    m_bLocal = true;
    if (const NetworkMan* net = NetworkMan::GetInstance())
        if (const tNetPlayer* player = net->GetTurnPlayer()) m_bLocal = player->GetFlag(kNetPlayerLocal);
    // An active asynchronous match has the last word and overrides what the network player's flag
    // gave. With neither, the panel is local.
    if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) m_bLocal = async->IsCurrentPellumLocal();
    const uint32_t victim = TurnLogic::GetPanelTeam();
    const TeamLogic* teams = TeamLogic::GetInstance();
    m_bSteal = false;
    if (victim != kPanelOwnTeam) {
        // The victim is checked against the number of teams because m_uVictim later goes into the
        // ammunition, name and colour lookups. An invalid one falls back to an ordinary choice.
        if (teams && victim < teams->GetNumTeams()) {
            m_bSteal = true;
            m_uVictim = victim;
        } else {
            WriteDebugOutputF("WeaponPanel: team %u to steal from is no team of the match; choosing normally\n", victim);
        }
    }
    if (m_bLocal && !IsPaused()) ScreenDarken::Get().Darken();
    for (QimPtr<XMeshInstance>& page : m_apPages) {
        if (!page || m_nBaseClip < 0) continue;
        int32_t id = kMeshNoAnim;
        if (page->PlayAnim(static_cast<uint32_t>(m_nBaseClip), 0, 1.0f, &id) >= 0) page->StopAnim(id);
        SetClip(page.get(), m_nBaseClip, 1.0f, 1.0f);
    }
    if (m_nLayout == m_nDeviceLayout)
        for (WeaponButton& b : m_aButtons[m_nLayout])
            if (b.available) SetClip(m_apPages[b.page].get(), b.buttonClip, 1.0f, 1.0f);
    EvaluateButtons(true);
    // When stealing, the caller's kind is replaced by the bazooka as soon as one button is
    // available, so the strip starts from the same place for each theft.
    if (m_bSteal)
        for (const WeaponButton& b : m_aButtons[m_nLayout])
            if (b.available) {
                kindToShow = K::Bazooka;
                break;
            }
    SetPagesVisible(m_bLocal);
    if (m_nLayout == kWeaponLayoutPhone && m_pSlider) m_pSlider->SetVisible(m_bLocal);
    if (m_nDeviceLayout == kWeaponLayoutPhone && m_pEdgeShadow) {
        PlaceEdgeShadow();
        m_pEdgeShadow->SetVisible(m_bLocal);
    }
    if (kindToShow != -1) {
        const WeaponButton* b = FindButton(kindToShow);
        if (b && b->available) {
            // Brings the button's centre to the middle of the screen: a button at 440 asks for 240
            // - 440 = -200, held within the strip's limits. StepScroll then snaps to a column and
            // jumps there without easing.
            m_StripPos.x = m_StripTarget.x = std::clamp(240.0f - b->x, m_fStripMin, m_fStripMax);
            StepScroll(true, true);
        }
    }
    m_nState = kOpening;
    // At scale 0 nothing of the pages is seen until the next UpdatePanel sets the real zoom.
    SetPagesScale(0.0f, 0.0f);
}

void WeaponPanel::UpdatePanel(uint32_t timeMs)
{
    // The clock is stored before anything else because HandleTouch measures its holds against it
    // and has no time of its own.
    m_uClock = timeMs;
    switch (m_nState) {
    case kOpening:
        m_fZoom = m_nLayout == kWeaponLayoutTablet ? kTabletZoom : kPhoneZoom;
        ShowContents();
        // ShowContents has just set the same scale both ways; this must follow it to flatten the
        // tablet's page, to 0.392 * 0.85 = 0.3332 in y.
        SetPagesScale(m_fZoom, m_fZoom * (m_nLayout == kWeaponLayoutTablet ? kTabletPageScaleY : 1.0f));
        break;
    case kChoosing: RefreshAvailability(); break;
    case kHelpShown:
        RefreshAvailability();
        // The text expects positions about its root: a finger at (300, 100) is passed as (60,
        // -36). While m_bWaitRelease is set the text sees no touch, so the finger whose hold
        // opened the help does not scroll it.
        m_HelpText.HandleTouch(m_bTouchDown && !m_bWaitRelease, m_LastTouch.x - kTextRootX, m_LastTouch.y - kTextRootY);
        m_HelpText.Update(m_uClock, false);
        break;
    // Closing takes effect here, one update after BeginClose asked for it.
    case kClosing:
        m_fZoom = 0.0f;
        SetPagesScale(0.0f, 0.0f);
        FinishClose();
        break;
    default: break;
    }
}

void WeaponPanel::RefreshAvailability()
{
    if (m_nLayout == kWeaponLayoutPhone) UpdateSlider();
    EvaluateButtons(false);
}

void WeaponPanel::ShowContents()
{
    SetPagesScale(m_fZoom, m_fZoom);
    // A theft shows no counts, as the numbers would be the playing team's own and not the
    // victim's.
    if (!m_bSteal) ShowCounts(m_nLayout, true);
    m_nState = kChoosing;
    LimitDrawnScenes();
    SetTitle(true);
    SetSliderColour(false);
}

// With refill the strings are written anew; without it the texts filled earlier are just shown
// again, as HideHelp needs. Infinite ammunition (-1) and none (0) get no count.
void WeaponPanel::ShowCounts(int32_t layout, bool refill)
{
    const uint32_t team = PlayingTeam();
    const uint32_t turns = TurnsTaken(team);
    for (WeaponButton& b : m_aButtons[layout]) {
        if (!b.available) continue;
        const int32_t ammo = Ammo(team, b.kind);
        XMath::XColor4ub colour = b.selectable ? kCountColour : kDimmedCountColour;
        char text[16];
        if (ammo >= 1 && b.countText) {
            if (refill) {
                std::snprintf(text, sizeof text, "x%d", static_cast<int>(ammo));
                b.countText->SetTextUTF8(text);
            }
            b.countText->SetVisible(m_bLocal && b.shown);
        }
        // Signed 64-bit arithmetic keeps the difference from wrapping once the delay is over. With
        // a delay of 3 and 1 turn taken, left is 2 and the text \"(3)\": after three more turns
        // the count is 4 and EvaluateButtons finds the delay over. At 4 turns left is -1 and
        // nothing is shown.
        const int64_t left = static_cast<int64_t>(TurnDelay(b.kind)) - turns;
        if (left >= 0 && turns != 0) {
            if (b.delayText) {
                if (refill) {
                    std::snprintf(text, sizeof text, "(%d)", static_cast<int>(left + 1));
                    b.delayText->SetTextUTF8(text);
                }
                b.delayText->SetVisible(m_bLocal && b.shown);
            }
            colour = kDimmedCountColour;
        }
        if (b.countText) b.countText->SetColour(colour);
        if (b.delayText) b.delayText->SetColour(colour);
    }
}

void WeaponPanel::LimitDrawnScenes()
{
    IXGraphicalResourceManager* grm = QimHelp::GetResourceManager();
    if (!grm) return;
    // A non-zero saved pair means the range is already known. Reading it again while it is limited
    // would save the panel's own first layer as the one to restore.
    if (m_uSavedFirstScene || m_uSavedLastScene) {
        if (m_bLocal) grm->SetSceneBinRange(kScenePanel, m_uSavedLastScene);
        return;
    }
    m_uSavedFirstScene = grm->GetFirstSceneBin();
    m_uSavedLastScene = grm->GetLastSceneBin();
    if (m_bLocal) grm->SetSceneBinRange(kScenePanel, m_uSavedLastScene);
}

// Does nothing if no range was saved, so both BeginClose and Shutdown can call it, whichever comes
// first.
void WeaponPanel::RestoreDrawnScenes()
{
    if (!m_uSavedFirstScene && !m_uSavedLastScene) return;
    if (IXGraphicalResourceManager* grm = QimHelp::GetResourceManager())
        grm->SetSceneBinRange(m_uSavedFirstScene, m_uSavedLastScene);
}

// Call this after setting the text, because the width test depends on it. A line that fits is
// centred on the text root; one that is too wide starts at 185, which is 425 on the screen, and
// runs from there.
void WeaponPanel::PlaceTitle(LimitedSizeText* pLine)
{
    XMath::XVector3f at = pLine->m_Position;
    at.x = pLine->IsTooWide() ? kScrollingTitleX : 0.0f;
    pLine->SetPosition(at);
}

void WeaponPanel::SetTitle(bool setVisibility)
{
    if (!m_pTitleLine) return;
    XString text;
    if (!m_bSteal) {
        text = TextMan::FindTextOrKey("FEText.WeaponHoldHelp");
    } else {
        const char* const key = "FEText.ChooseWeaponToSteal";
        const XString found = g_pTextMan ? g_pTextMan->FindText(key) : XString();
        // If the sentence is not found its key is shown as it stands, since there would be no
        // parameter in it to replace.
        if (found.IsEmpty()) {
            text = XString(key);
        } else {
            XString name;
            if (g_pGameDataMan)
                name = NetworkMan::IsMatchOpen() ? g_pGameDataMan->GetTeamNameId(m_uVictim)
                                                 : g_pGameDataMan->GetTeamName(m_uVictim);
            text = TextMan::ReplaceParam(found.c_str(), "TeamName", name.c_str());
        }
    }
    m_pTitleLine->SetText(text);
    PlaceTitle(m_pTitleLine.get());
    if (setVisibility) m_pTitleLine->SetVisible(m_bLocal);
    m_pTitleLine->SetColour(StealTeamColour());
}

// Lightens the screen and starts the closing. The panel still counts as closing until the next
// UpdatePanel.
void WeaponPanel::Close()
{
    if (!IsPaused()) ScreenDarken::Get().Lighten(false);
    BeginClose();
}

void WeaponPanel::BeginClose()
{
    // This has to come first: HideHelp sets the state to kChoosing and can bring back the title
    // and the counts, which the lines below then clear, hide and replace with kClosing.
    HideHelp();
    if (m_pTitleLine) m_pTitleLine->SetText(XString());
    m_bSliderGrabbed = false;
    SetSliderColour(false);
    m_bTouchDown = false;
    // The chosen button keeps its texts for the moment; FinishClose hides them and puts back the
    // clip that is switched off below.
    for (WeaponButton& b : m_aButtons[m_nLayout])
        if (b.available && b.kind != m_nSelectedKind) {
            SetTextVisible(b.countText.get(), false);
            SetTextVisible(b.delayText.get(), false);
        }
    if (m_nSelectedKind >= 0 && m_nSelectedKind < K::kKinds && m_nLayout == m_nDeviceLayout) {
        const WeaponButton* b = ButtonOfKind(m_nLayout, m_nSelectedKind);
        if (b && b->available) SetClip(m_apPages[b->page].get(), b->buttonClip, 0.0f, 0.0f);
    }
    RestoreDrawnScenes();
    if (m_nLayout == kWeaponLayoutPhone && m_pEdgeShadow) m_pEdgeShadow->SetVisible(false);
    m_nState = kClosing;
}

void WeaponPanel::FinishClose()
{
    m_nState = kClosed;
    SetPagesVisible(false);
    if (m_nLayout == kWeaponLayoutPhone) {
        if (m_pSlider) m_pSlider->SetVisible(false);
        if (m_nDeviceLayout == kWeaponLayoutPhone && m_pEdgeShadow) {
            PlaceEdgeShadow();
            m_pEdgeShadow->SetVisible(false);
        }
    }
    // With nothing chosen there is no button to restore and no name to announce.
    if (m_nSelectedKind < 0 || m_nSelectedKind >= K::kKinds) return;
    if (WeaponButton* b = ButtonOfKind(m_nLayout, m_nSelectedKind); b && b->available) {
        SetTextVisible(b->countText.get(), false);
        SetTextVisible(b->delayText.get(), false);
        if (m_nLayout == m_nDeviceLayout) SetClip(m_apPages[b->page].get(), b->buttonClip, 1.0f, 1.0f);
    }
    if (m_bSteal) return;
    if (HudMan* hud = HudMan::GetInstance()) {
        const char* key = K::GetTextKey(m_nSelectedKind);
        const XString name = g_pTextMan ? g_pTextMan->GetText(key) : XString(key);
        hud->ShowMessage(name.c_str(), 1);
    }
}

// Moves the strip one step towards its target. Snap first shifts the target to the nearest column;
// jump skips the easing. Position and target both stay within the strip's limits, and the step is
// per call, not per unit of time.
void WeaponPanel::StepScroll(bool snap, bool jump)
{
    const float oldX = m_StripPos.x;
    if (snap) {
        // This is the place on the strip that the target would bring to kSettleX. The button
        // nearest to it wins: with want at 420 and buttons at 400 and 459, the distances are 20
        // and 39, and 400 is taken. On equal distances the earlier record stays.
        const float want = kSettleX - m_StripTarget.x;
        float best = 10000.0f, bestX = want;
        for (const WeaponButton& b : m_aButtons[m_nLayout])
            if (std::fabs(b.x - want) < best) {
                best = std::fabs(b.x - want);
                bestX = b.x;
            }
        m_StripTarget.x = std::clamp(kSettleX - bestX, m_fStripMin, m_fStripMax);
    }
    if (jump) m_StripPos = m_StripTarget;
    if (m_StripPos.x != m_StripTarget.x || m_StripPos.y != m_StripTarget.y || m_StripPos.z != m_StripTarget.z) {
        // Each call covers a tenth of what is left: 100 away moves 10, then 9. That alone would
        // never arrive, so the last stretch under 3 is taken at once.
        if (std::fabs(m_StripPos.x - m_StripTarget.x) < 3.0f)
            m_StripPos = m_StripTarget;
        else
            m_StripPos.x += (m_StripTarget.x - m_StripPos.x) / 10.0f;
    }
    m_StripPos.x = std::clamp(m_StripPos.x, m_fStripMin, m_fStripMax);
    PlayTick(oldX, m_StripPos.x);
    if (m_pStripRoot) m_pStripRoot->SetPosition(&m_StripPos, 0);
    if (m_nDeviceLayout == kWeaponLayoutPhone && m_pEdgeShadow) {
        PlaceEdgeShadow();
        m_pEdgeShadow->SetVisible(m_bLocal);
    }
}

void WeaponPanel::PlayTick(float oldX, float newX)
{
    if (!m_bLocal || m_nDeviceLayout != kWeaponLayoutPhone || m_nState != kChoosing) return;
    // Ticks when the strip enters another column: -200 gives 170 / 59, cut to 2, and -210 gives
    // 180 / 59, cut to 3, so that move ticks. A move across several columns in one call still
    // gives a single tick.
    const auto column = [](float x) { return static_cast<int32_t>(std::fabs((x + 30.0f) / kColumnWidth)); };
    if (column(oldX) == column(newX)) return;
    // Takes the first sound that is not playing, so quick ticks may overlap; if all are busy the
    // tick is dropped.
    for (QimPtr<BaseSound>& tick : m_apTickSounds)
        if (tick && !tick->IsPlaying()) {
            tick->Play();
            return;
        }
}

// Returns an index into the layout's buttons, not a kind, or -1. On the phone the strip's position
// is added: with the strip at -200 a button at 440 is centred at 240 and is hit from 215 to 265.
// The first match in table order wins.
int32_t WeaponPanel::HitTest(float x, float y) const
{
    for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) {
        const WeaponButton& b = m_aButtons[m_nLayout][i];
        const bool hit = m_nLayout == kWeaponLayoutPhone
                             ? std::fabs(x - (m_StripPos.x + b.x)) <= 25.0f && std::fabs(y - (m_StripPos.y + b.y)) <= 25.0f
                             : std::fabs(x - b.x) <= 14.0f && std::fabs(y - b.y) <= 12.0f;
        if (hit) return i;
    }
    return -1;
}

// Moves the start of the touch to the finger each time, so a call adds just the movement since the
// last one: from 300 to 290 the target shifts by -10. After this m_TouchStart no longer tells
// where the finger landed.
void WeaponPanel::ApplyDrag(float x, float y)
{
    m_StripTarget.x = std::clamp(m_StripTarget.x + x - m_TouchStart.x, m_fStripMin, m_fStripMax);
    m_TouchStart = {x, y, 0.0f};
    StepScroll(false, false);
}

// Call once per step with the pad and the kind now selected. Returns the kind chosen by a finished
// tap, otherwise -1. The checks run in order of priority: a pending release, the other gestures, a
// finger that is down, the end of a drag, and last a tap. A hold deadline of 0 means no hold is
// being timed.
int32_t WeaponPanel::HandleTouch(const PadState& pad, int32_t kind)
{
    if (m_nState != kChoosing && m_nState != kHelpShown) {
        m_uHoldDeadline = 0;
        m_bSliderGrabbed = false;
        return -1;
    }
    m_nSelectedKind = kind;
    if (m_bWaitRelease) {
        StepScroll(true, false);
        // The wait ends when the tap and the gesture bits are all up. Clearing m_bTouchDown here
        // keeps that release from being read as a tap.
        if (!(pad.uHeld & (kPadTap | kPadHoldBits))) {
            m_bWaitRelease = false;
            m_bTouchDown = false;
            m_uHoldDeadline = 0;
        }
        return -1;
    }
    if (pad.uHeld & kPadHoldBits) {
        m_bWaitRelease = true;
        StepScroll(true, false);
        return -1;
    }
    if (pad.uHeld & kPadTap) {
        const XMath::XVector2f finger = FingerPosition(pad);
        const float x = finger.x, y = finger.y;
        m_LastTouch = {x, y};
        if (!m_bTouchDown) {
            m_TouchStart = {x, y, 0.0f};
            m_bTouchDown = true;
            m_uHoldDeadline = m_uClock + kHoldMs;
            // The slider can be grabbed just by a touch that begins in its band; a finger that
            // slides in later scrolls the strip. The deadline is cleared so that resting on the
            // slider does not open the help.
            if (m_nState == kChoosing && m_nLayout == kWeaponLayoutPhone && x > kSliderLeft && x < kSliderRight &&
                y > kSliderBottom && y < kSliderTop) {
                m_bSliderGrabbed = true;
                SetSliderColour(true);
                m_uHoldDeadline = 0;
            }
        }
        if (m_bSliderGrabbed && m_nLayout != kWeaponLayoutTablet) {
            const float r = x - 240.0f;
            // The finger's travel of 100 each way about x 240 covers the strip's whole range. At x
            // 290, r is 50 and the strip goes to (50 + 100) / 200 = 0.75 of the way from
            // m_fStripMax to m_fStripMin; beyond either end it stays at the limit.
            const float newX = r < -kSliderHalfTravel  ? m_fStripMax
                               : r > kSliderHalfTravel ? m_fStripMin
                                                       : m_fStripMax + (r + kSliderHalfTravel) / (2.0f * kSliderHalfTravel) *
                                                                           (m_fStripMin - m_fStripMax);
            // The tick must be played before the position is set. Position and target are made
            // equal next, so the later StepScroll sees no movement and would stay silent.
            PlayTick(m_StripPos.x, newX);
            m_StripPos.x = m_StripTarget.x = newX;
        }
        if (m_bDragging) {
            ApplyDrag(x, y);
            return -1;
        }
        if (m_nState == kChoosing) {
            // Up to kDragDistance the touch still counts as a tap or hold, which lets a finger
            // tremble a little. Past it the touch is a drag until released.
            if (std::hypot(x - m_TouchStart.x, y - m_TouchStart.y) > kDragDistance && !m_bSliderGrabbed) {
                m_bDragging = true;
                ApplyDrag(x, y);
                return -1;
            }
            if (m_uHoldDeadline != 0 && m_uClock > m_uHoldDeadline) {
                // Tests where the finger landed, not where it is now. Once the help is open,
                // m_bWaitRelease makes this finger's release neither close it nor choose a weapon.
                const int32_t hit = HitTest(m_TouchStart.x, m_TouchStart.y);
                if (hit >= 0) {
                    ShowHelp(hit);
                    m_uHoldDeadline = 0;
                    m_bWaitRelease = true;
                }
            }
        }
        StepScroll(false, false);
        return -1;
    }
    // Lifting the finger after a drag or from the slider ends the gesture and returns, so the
    // button under it is not chosen.
    if (m_bDragging || m_bSliderGrabbed) {
        m_bDragging = m_bTouchDown = m_bSliderGrabbed = false;
        SetSliderColour(false);
        StepScroll(false, false);
        return -1;
    }
    // With no touch to finish, the strip settles on the nearest column, a step on each call.
    if (!m_bTouchDown) {
        StepScroll(true, false);
        return -1;
    }
    m_bTouchDown = false;
    if (m_nState == kHelpShown) {
        // A quick tap closes the help; a touch that moved as far as a drag goes scrolled the
        // description, however quick.
        const float moved = std::hypot(m_LastTouch.x - m_TouchStart.x, m_LastTouch.y - m_TouchStart.y);
        if (m_uClock < m_uHoldDeadline && moved <= kDragDistance) HideHelp();
        m_uHoldDeadline = 0;
        return -1;
    }
    StepScroll(false, false);
    const int32_t hit = HitTest(m_TouchStart.x, m_TouchStart.y);
    if (hit < 0) return -1;
    const int32_t chosen = m_aButtons[m_nLayout][hit].kind;
    m_nSelectedKind = chosen;
    if (!m_bSteal) return chosen;
    const uint32_t team = PlayingTeam();
    // The same ammunition and delay terms as in EvaluateButtons: an own count of -1 leaves nothing
    // to gain and a victim's count of 0 nothing to take, while a victim's infinite -1 passes.
    const bool stealable = !K::InSet(kUnstealableKinds, chosen) && Ammo(team, chosen) != -1 &&
                           Ammo(m_uVictim, chosen) != 0 && TurnsTaken(team) > TurnDelay(chosen);
    return stealable ? chosen : -1;
}

// The two scales spread bytes from -127 to 127 over 0 to 476 in x and 0 to 269 in y, the 480 x 272
// space of the buttons. Bytes 0 and 0 give (238, 134).
XMath::XVector2f WeaponPanel::FingerPosition(const PadState& pad)
{
    return {FingerCoordinate(pad.aAnalogue[4], 1.875f), FingerCoordinate(pad.aAnalogue[5], 1.0625f)};
}

void WeaponPanel::ShowHelp(int32_t button)
{
    // The state is set before the early return, so devices that show nothing still follow the same
    // states as the one that does.
    m_nState = kHelpShown;
    if (!m_bLocal || !m_pHelpBox || button < 0 || button >= kWeaponButtonsPerLayout) return;
    // The texts lie in the layer above the help box and would show through it.
    for (WeaponButton& b : m_aButtons[m_nDeviceLayout])
        if (b.available) {
            SetTextVisible(b.countText.get(), false);
            SetTextVisible(b.delayText.get(), false);
        }
    SetHelpBoxEnabled(true);
    // Both layouts list the same kinds in the same order.
    const WeaponButton& b = m_aButtons[m_nDeviceLayout][button];
    XString description = b.helpTextKey;
    m_HelpText.SetText(description, 0, kHelpWrapWidth);
    if (m_pHelpTitle) {
        m_pHelpTitle->SetText(TextMan::FindTextOrKey(b.helpTitleKey));
        PlaceTitle(m_pHelpTitle.get());
    }
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kHelpOpenSample);
    if (m_pTitleLine) {
        m_pTitleLine->SetText(TextMan::FindTextOrKey("FEText.BeginGame"));
        PlaceTitle(m_pTitleLine.get());
        m_pTitleLine->SetColour(StealTeamColour());
    }
}

void WeaponPanel::HideHelp()
{
    // The state follows on every device, whether this one could make the box or not.
    m_nState = kChoosing;
    if (!m_pHelpBox) return;
    SetHelpBoxEnabled(false);
    if (m_pHelpTitle) m_pHelpTitle->SetText(XString());
    XString empty;
    m_HelpText.SetText(empty, 0, kHelpWrapWidth);
    // What follows is heard or seen on the turn owner's device alone.
    if (!m_bLocal) return;
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kHelpCloseSample);
    m_HelpText.HandleTouch(false, 0.0f, 0.0f);
    SetTitle(false);
    // The strings are still those ShowContents filled in, so showing them again is enough. A theft
    // had none to bring back.
    if (!m_bSteal) ShowCounts(m_nDeviceLayout, false);
}
