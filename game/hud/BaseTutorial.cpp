/*
 * Runs a lesson tick by tick: Update eases the text panel, clears the camera's follow flag and
 * then calls the current step, which sets the flag again if it wants the camera moved. Steps poll,
 * so WeaponPanelStep, UpdateTargetCursor and DropCrate are called tick after tick until they
 * return 1. HandleInput refreshes the pad copy that these helpers read, while FilterPadState
 * applies the button masks the steps have set.
 */
#include "game/hud/BaseTutorial.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/CameraLevelBox.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/CameraMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_BaseTutorial, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x25);

QIM_BEGIN_INTERFACE_MAP(BaseTutorial)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseTutorial, BaseManager, &CLSID_BaseTutorial)

bool g_bTutorial3Active = false;

namespace {

constexpr char kMessageId[] = "Tut";
constexpr float kTextWrap = 420.0f;
constexpr float kMessageLift = 40.0f;
// The kinds whose target point the tutorial hands over: air, gas and napalm strike, teleport.
constexpr int32_t kTargetedKinds[] = {6, 21, 35, 40};

}  // namespace

BaseTutorial::BaseTutorial() { s_pInstance = this; }

BaseTutorial::~BaseTutorial()
{
    // A newer tutorial may already have put itself in the pointer, and that one must stay
    // reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

Pellum* BaseTutorial::CurrentPellum() { return PellumMan::GetCurrentPellum(); }

Camera* BaseTutorial::GetCamera() { return Camera::GetInstance(); }

uint32_t BaseTutorial::GetClock() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

void BaseTutorial::PlaySound(const char* pBank, int32_t sample) { AppLink::PlaySample(SoundBankMan::FindBank(pBank), sample); }

void BaseTutorial::Init()
{
    m_pMessageScreen = GenericScreen::GetOrCreate();
    m_uForcedButtons = m_uAllowedButtons = m_uAllowedAnalogue = 0;
    if (Camera* camera = GetCamera()) camera->SetMode(kCameraModeFollow);
    if (PellumMan* pellums = PellumMan::GetInstance())
        for (uint32_t i = pellums->GetNumPellums(); i-- > 0;)
            if (Pellum* p = pellums->GetPellum(i)) p->SetSpeechBank("ENGLISH", "");
    m_nSelectedPellum = -1;
    FocusPellum(0, true);
    m_fPanel = kPanelHidden, m_fPanelGoal = kPanelShown;
    m_nShownText = m_nRequestedText = -1;
    m_uRequestTime = 0;
    m_bMessageUp = false;
    m_Layout.Init(240.0f, 260.0f, 18, 0, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 13.0f * g_TextAspect, 2.0f, 250.0f);
    if (g_pTextMan) g_pTextMan->OnTutorialStart();
    m_fTurnTimeLeft = 0.0f, m_fWind = 0.5f, m_fRoundTimeLeft = 0.0f;
    m_bWeaponPanelOpen = m_bTargeting = false;
    m_Target.SetScale(3.0f, 3.0f, 3.0f);
    m_Bombs.SetScale(6.0f, 6.0f, 6.0f);
    // Two effects let one crate's effect play out while the next drop uses the other. A slot whose
    // creation failed is null, and DropCrate then drops the crate without an effect.
    for (QimPtr<BaseParticleEffect>& effect : m_apDropEffects) {
        effect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
        if (!effect) continue;
        effect->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, effect.get());
        effect->SetEffect("DropEffect");
    }
    m_bBombsMarkerUp = false;
    m_uDropState = 0;
}

void BaseTutorial::Shutdown()
{
    if (g_pTextMan) g_pTextMan->OnTutorialEnd();
}

uint32_t BaseTutorial::Update(uint32_t gameTime)
{
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowAll();
    UpdatePanel(gameTime);
    // Cleared before the step runs, so a request to follow from the last tick does not carry over;
    // clearing it afterwards would undo what the step has just asked for.
    if (Camera* camera = GetCamera()) camera->m_uFollowFlags &= ~kCameraFollow;
    (this->*m_pStep)();
    return 20;
}

void BaseTutorial::UpdatePanel(uint32_t gameTime)
{
    // A new text is not swapped in while the panel is in view: the panel first heads for 330, and
    // the slot changes once it is within 1 of that. From rest at 244 the gap of 86 shrinks by a
    // fifth each tick, to about 0.99 after 20 ticks, so the next tick makes the swap.
    if (m_nRequestedText != m_nShownText) {
        m_fPanelGoal = kPanelHidden;
        if (std::fabs(m_fPanel - kPanelHidden) <= 1.0f) {
            m_nShownText = m_nRequestedText;
            // The count itself is let through and picks an empty slot, so the panel returns with
            // nothing in it. Slot -1 fails the test and leaves the panel hidden.
            if (m_nRequestedText >= 0 && m_nRequestedText <= m_nTextCount) {
                XString text = m_aTexts[static_cast<uint32_t>(m_nRequestedText)];
                m_Layout.SetText(text, gameTime, kTextWrap);
                m_fPanelGoal = kPanelShown;
            }
        }
    }
    m_fPanel = 0.8f * m_fPanel + 0.2f * m_fPanelGoal;
    // The panel slides with its value: down from above the screen's top when a text comes,
    // back up when it goes.
    m_Layout.SetPosition(240.0f, 260.0f + (m_fPanel - kPanelShown));
    m_Layout.Update(gameTime, false);
}

void BaseTutorial::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    // Read ahead of the early return because WeaponPanelStep needs fresh pad edges to close the
    // panel or pick from it while it is open.
    ReadGamePad(&m_Pad, flags, extra);
    if (m_bWeaponPanelOpen) return;
    if (PellumMan* pellums = PellumMan::GetInstance(); pellums && !m_bTargeting) pellums->HandleInput(gameTime, flags, extra);
    if (g_pCameraMan) g_pCameraMan->HandleInput(gameTime, flags, extra);
}

void BaseTutorial::FilterPadState(PadState* pPad) const
{
    pPad->uHeld = (pPad->uHeld & m_uAllowedButtons) | m_uForcedButtons;
    pPad->uReleased &= m_uAllowedButtons;
    // A forced button adds a press only where the previous held mask lacks its bit; the released
    // mask gets no forced bits at all.
    pPad->uPressed = (pPad->uPressed & m_uAllowedButtons) | (m_uForcedButtons & ~pPad->uPrevHeld);
    pPad->uLatch &= m_uAllowedButtons | m_uForcedButtons;
    for (uint32_t i = 0; i < kPadAnalogueCount; ++i)
        if (!(m_uAllowedAnalogue >> i & 1)) pPad->aAnalogue[i] = 0;
}

void BaseTutorial::LoadTexts(int32_t tutorial)
{
    m_nTextCount = 0;
    for (XString& text : m_aTexts) text = XString();
    // The last slot stays empty: a request for slot "count" lays out nothing visible.
    for (uint32_t i = 0; i + 1 < kTextSlots && g_pTextMan; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "TUTText.%d.%u", static_cast<int>(tutorial), i);
        XString text = g_pTextMan->FindText(key);
        // Loading stops at the first missing or empty text, so a tutorial's keys must run from 0
        // without gaps. With texts for TUTText.1.0 to TUTText.1.4 the count is 5 and slot 5 is
        // empty.
        if (text.IsEmpty()) break;
        m_aTexts[i] = text;
        m_nTextCount = static_cast<int32_t>(i) + 1;
    }
}

void BaseTutorial::ShowText(int32_t slot)
{
    m_nRequestedText = slot;
    // The time is that of the request, so GetTimeSinceText also counts the ticks the old text
    // needs to leave.
    m_uRequestTime = GetClock();
}

void BaseTutorial::ShowMessage(const char* pKey)
{
    if (m_pMessageScreen) m_pMessageScreen->AddMessage(kMessageId, pKey, {0.0f, 0.0f, 0.0f}, false);
    m_bMessageUp = true;
}

int32_t BaseTutorial::TakeMessageResult()
{
    if (!m_bMessageUp || !m_pMessageScreen) return 0;
    return m_pMessageScreen->TakeResult(kMessageId);
}

void BaseTutorial::RemoveMessage()
{
    if (m_pMessageScreen) m_pMessageScreen->RemoveMessage(kMessageId);
    m_bMessageUp = false;
}

void BaseTutorial::SetForcedButton(uint32_t bit, bool on)
{
    if (bit >= 32) return;
    if (on)
        m_uForcedButtons |= 1u << bit;
    else
        m_uForcedButtons &= ~(1u << bit);
}

void BaseTutorial::FocusPellum(int32_t n, bool force)
{
    PellumMan* pellums = PellumMan::GetInstance();
    // Selection happens only when n changes, so a step can call this each tick to keep the camera
    // on the creature without selecting it afresh. Without a PellumMan the index is not stored,
    // and a later call tries again.
    if (pellums && n != m_nSelectedPellum) {
        pellums->SelectPellum(n);
        m_nSelectedPellum = n;
    }
    const Pellum* p = CurrentPellum();
    Camera* camera = GetCamera();
    if (!p || !camera) return;
    float target[3] = {p->GetPosition()[0], p->GetPosition()[1], p->GetPosition()[2]};
    if (m_pMessageScreen && m_pMessageScreen->IsShowingMessage()) target[1] += kMessageLift;
    camera->SetTarget(target);
    if (force || !(p->GetStateWord() & PELLUM_STATE_IDLE)) camera->m_uFollowFlags |= kCameraFollow;
}

// True needs an empty activity list, no held weapon outside its applying state, and a creature
// that is idle, teleporting or absent. A missing manager does not hold the step up.
bool BaseTutorial::IsSettled() const
{
    if (g_pActivityMan && g_pActivityMan->GetActivityCount() != 0) return false;
    // Without a held weapon nothing of one is applying.
    const WeaponMan* weapons = WeaponMan::GetInstance();
    if (weapons && weapons->m_pWeapon && !(weapons->GetFireState() & kWeaponFireApplying)) return false;
    // No current creature (drowned): nothing of it is moving.
    const Pellum* p = CurrentPellum();
    return !p || (p->GetStateWord() & (PELLUM_STATE_IDLE | PELLUM_STATE_TELEPORTING)) != 0;
}

void BaseTutorial::SelectWeapon(int32_t kind)
{
    PellumMan* pellums = PellumMan::GetInstance();
    if (!pellums) return;
    pellums->SetSelectedWeapon(kind);
    pellums->SelectWeapon();
}

// Returns 1 in the tick in which the wanted kind is picked; opening, closing or touching another
// kind gives 0. HandleInput reads m_bWeaponPanelOpen, so while the panel is open it passes input
// to neither the creatures nor the camera.
int32_t BaseTutorial::WeaponPanelStep(int32_t kind)
{
    HudMan* hud = HudMan::GetInstance();
    if (m_Pad.uReleased & kPadO) {
        if (hud) {
            if (m_bWeaponPanelOpen)
                hud->DismissWeaponPanel();
            else
                hud->ShowWeaponPanel(0);
        }
        m_bWeaponPanelOpen = !m_bWeaponPanelOpen;
        PlaySound("Misc", kSampleSelect);
        return 0;
    }
    if (!m_bWeaponPanelOpen || !hud || hud->WeaponPanelTouch(&m_Pad, kind) != kind) return 0;
    SelectWeapon(kind);
    hud->DismissWeaponPanel();
    m_bWeaponPanelOpen = false;
    return 1;
}

// The marker sits in screen space while the target is a world point, so it has to be placed anew
// whenever the camera or the point moves.
void BaseTutorial::PlaceMarker(TargetMarker& marker, float dy)
{
    float screen[3];
    AppLink::WorldToScreen(m_vTargetPoint, screen);
    screen[1] += dy;
    marker.Place(screen);
}

// Turning it on starts the cursor at the current creature; without one the point keeps its last
// value. Turning it off takes the bombs marker down too but leaves m_vTargetPoint, so ApplyTarget
// can still use it afterwards.
void BaseTutorial::SetTargeting(bool on)
{
    if (on == m_bTargeting) return;
    m_bTargeting = on;
    if (!on) {
        m_Target.Release();
        SetBombsMarker(false);
        return;
    }
    m_Target.Load();
    m_Target.SetScale(3.0f, 3.0f, 3.0f);
    m_Target.Show(true);
    if (const Pellum* p = CurrentPellum()) std::memcpy(m_vTargetPoint, p->GetPosition(), sizeof m_vTargetPoint);
    PlaceMarker(m_Target, 0.0f);
    if (Camera* camera = GetCamera()) camera->ResetPan();
}

void BaseTutorial::EndTargeting()
{
    SetBombsMarker(false);
    SetTargeting(false);
}

// Returns 1 in the tick kPadX is released, which wins if kPadO is released in the same tick. A
// cancel returns 0 like an ordinary tick, so a caller tells it apart through IsTargeting.
int32_t BaseTutorial::UpdateTargetCursor(bool circleCancels)
{
    if (!m_bTargeting) return 0;
    if (m_Pad.uReleased & kPadX) {
        EndTargeting();
        return 1;
    }
    if ((m_Pad.uReleased & kPadO) && circleCancels) {
        EndTargeting();
        return 0;
    }
    Camera* camera = GetCamera();
    LevelBox box{};
    const bool bounded = GetLevelBox(camera, &box);
    // Moves by 2.5 for each tick the button is held. The limit is applied after each move, so a
    // step past the edge ends on it; without a level box the point moves freely.
    const auto move = [&](uint32_t button, int axis, float by) {
        if (!(m_Pad.uHeld & button)) return;
        m_vTargetPoint[axis] += by;
        if (bounded) m_vTargetPoint[axis] = box.Clamp(axis, m_vTargetPoint[axis]);
    };
    move(kPadMenuLeft, 0, -kCursorStep);
    move(kPadMenuRight, 0, kCursorStep);
    move(kPadUp, 1, kCursorStep);
    move(kPadDown, 1, -kCursorStep);
    PlaceMarker(m_Target, 0.0f);
    if (camera) {
        camera->SetTarget(m_vTargetPoint);
        camera->m_uFollowFlags |= kCameraFollow;
    }
    return 0;
}

void BaseTutorial::SetBombsMarker(bool on)
{
    if (on == m_bBombsMarkerUp) return;
    m_bBombsMarkerUp = on;
    if (!on) {
        m_Bombs.Release();
        return;
    }
    m_Bombs.Load();
    m_Bombs.SetScale(6.0f, 6.0f, 6.0f);
    PlaceMarker(m_Bombs, 20.0f);
    m_Bombs.Show(true);
    const WeaponMan* weapons = WeaponMan::GetInstance();
    PlayBombsClip(weapons && weapons->m_State.m_bStrikeDirection ? "BombsLeft" : "BombsRight");
}

void BaseTutorial::PlayBombsClip(const char* pClip)
{
    m_Bombs.PlayClip(pClip, 1.0f, true);
    // A model without the clip shows still, and the lesson goes on.
    uint32_t clip = 0;
    XMeshInstance* model = m_Bombs.GetInstance();
    if ((!model || model->FindAnimClip(pClip, &clip) < 0) && !m_bBombsClipMissing) {
        m_bBombsClipMissing = true;
        WriteDebugOutputF("BaseTutorial: the bombs marker has no clip \"%s\"; it shows still\n", pClip);
    }
}

void BaseTutorial::UpdateBombsMarker()
{
    if (!m_bBombsMarkerUp) return;
    if (m_Pad.uReleased & kPadTriangle) {
        if (WeaponMan* weapons = WeaponMan::GetInstance()) {
            const bool wasSet = weapons->m_State.m_bStrikeDirection != 0;
            weapons->m_State.m_bStrikeDirection = wasSet ? 0 : 1;
            PlayBombsClip(wasSet ? "BombsRight" : "BombsLeft");
        }
    }
    PlaceMarker(m_Bombs, 20.0f);
}

void BaseTutorial::ApplyTarget()
{
    const PellumMan* pellums = PellumMan::GetInstance();
    WeaponMan* weapons = WeaponMan::GetInstance();
    if (!pellums || !weapons) return;
    const int32_t kind = pellums->GetCurrentWeaponKind();
    for (int32_t k : kTargetedKinds)
        if (k == kind) weapons->SetTarget(m_vTargetPoint);
}

// Moves on by at most one state a call, so call it every tick with the same kind and place until
// it returns 1. The follow flag is set in each call because Update clears it each tick. All drops
// share the state, so finish one before starting the next.
int32_t BaseTutorial::DropCrate(int32_t kind, float x, float y)
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const float ground = land ? land->FindGroundBelow(x, y + 10.0f, y + 10.0f) : y;
    const float drop[3] = {x, ground + 10.0f, 0.0f};
    Camera* camera = GetCamera();
    if (camera) {
        camera->SetTarget(drop);
        camera->m_uFollowFlags |= kCameraFollow;
        camera->m_vPan = {0.0f, 0.0f, 0.0f};
    }
    const uint32_t now = GetClock();
    switch (m_uDropState) {
    case 0:
        // The zoom is saved once here and given back in state 4; a drop left unfinished keeps the
        // camera at level 0.
        m_uSavedZoom = camera ? camera->m_uZoomLevel : 0;
        if (camera) camera->SetZoomLevel(0);
        m_uDropDeadline = now + kDropWait;
        m_uDropState = 1;
        return 0;
    case 1: {
        m_uForcedButtons = 0;
        const Pellum* p = CurrentPellum();
        const bool inTheWay = p && std::fabs(p->GetPosition()[0] - x) < kDropClearance &&
                              std::fabs(p->GetPosition()[1] - y) < kDropClearance;
        // The signed difference keeps the order right when the clock wraps: a start at 0xFFFFFF00
        // gives the deadline 0x2E8, and the difference begins at -1000. The wait ends early once
        // the creature is 10 or more away on either axis.
        if (static_cast<int32_t>(now - m_uDropDeadline) < 0 && inTheWay) return 0;
        m_uDropState = 2;
        return 0;
    }
    case 2: {
        BaseParticleEffect* effect = m_apDropEffects[m_uDropEffect].get();
        if (effect && effect->IsAlive()) return 0;
        if (CrateMan* crates = CrateMan::GetInstance()) crates->DropCrates(kind, 1, false, x, ground + 10.0f, -1.0f);
        if (effect) {
            effect->Start(0);
            effect->SetPosition(drop[0], drop[1], drop[2]);
        }
        m_uDropEffect ^= 1;
        m_uDropState = 3;
        return 0;
    }
    case 3:
        m_uDropDeadline = now + kDropSettle;
        m_uDropState = 4;
        return 0;
    case 4:
        if (static_cast<int32_t>(now - m_uDropDeadline) < 0) return 0;
        if (camera) {
            camera->SetZoomLevel(m_uSavedZoom);
            camera->m_uFollowFlags &= ~kCameraFollow;
        }
        m_uDropState = 0;
        return 1;
    default: m_uDropState = 0; return 1;
    }
}
