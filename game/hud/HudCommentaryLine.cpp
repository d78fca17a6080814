/*
 * Queues texts and shows them one at a time on a sliding line. The push methods fill a ring of
 * four; Update takes the oldest once the record is invisible, has Display fill in names and fit
 * the scale, and starts a Slide. The transition manager gets the record and m_uMoved, and Update
 * copies the record to the text object when m_uMoved is set. Without a font the text object is
 * null and the queue still runs.
 */
#include "game/hud/HudCommentaryLine.h"

#include <algorithm>
#include <cstdio>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "game/hud/HudTransMan.h"
#include "src/app/AppRandom.h"
#include "src/qimhelp/ResourceShortcuts.h"

namespace {

constexpr uint8_t kSceneScreenDarken = 18;
constexpr int32_t kAlignCentre = 0;
constexpr uint32_t kTeamBarsElement = 3;

}  // namespace

// Indexed by commentary kind, so the order matters. A number from 1 completes the key: kind 15
// with a draw of 2 gives Com.CrateDrop.3.
const char* const HudCommentaryLine::kPrefixes[kKinds] = {
    "Com.LandDeath.",   "Com.TeamDeath.",   "Com.GameDrawn.",    "Com.WaterDeath.",    "Com.SuddenDeath.",
    "Com.PellumKill1.", "Com.PellumKill2.", "Com.PellumKill3.",  "Com.PellumKill4.",   "Com.PellumKill5.",
    "Com.PellumKill6.", "Com.PellumKill7.", "Com.PellumKill8.",  "Com.PellumKill9.",   "Com.3MinsLeft.",
    "Com.CrateDrop.",   "Com.HealthDrop.",  "Com.ReplayComments.", "Com.DelayOver.",   "Com.TurnStart.",
    "Com.TeamWin.",
};

void HudCommentaryLine::Init(bool shadows)
{
    m_uCount = m_uRead = m_uWrite = 0;
    m_Record.visible = 0;
    m_Record.offsetY = 0.0f;
    m_uMoved = 0;
    m_uHideDeadline = 0;
    m_fSlideStart = 1.0f;
    // Equal to the shared offset, so the first text queued comes at once.
    m_fRestingOffset = s_fRowOffset;
    m_pText = nullptr;
    QimPtr<IXResourceInstance> made;
    if (!QimHelp::FindResourceDescriptor("Font") ||
        QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), kSceneScreenDarken)) || !made ||
        made->GetKind() != kResourceText)
        return;
    m_pText = static_cast<XTextInstance*>(made.get());
    m_pText->SetAlignment(kAlignCentre);
    const XMath::XVector3f at = {kX, kY, 0.0f}, scale = {kScale, kScale, kScale};
    m_pText->SetPosition(&at, 0);
    m_pText->SetColour({255, 255, 255, 255});
    m_pText->SetScale(&scale, 0);
    m_pText->SetTextUTF8("");
    m_pText->SetVisible(false);
    if (!shadows) m_pText->SetShadowMode(false);
}

// The highest team colour index counts as well as the number of teams: two teams with indexes 0
// and 3 make 4 rows and give -20, while 0 and 1 make 2 rows and give -10.
float HudCommentaryLine::RestingOffset()
{
    const HudMan* pHud = HudMan::GetInstance();
    if (pHud && pHud->IsShown(kTeamBarsElement)) {
        const TeamLogic* pTeams = TeamLogic::GetInstance();
        uint32_t rows = 0;
        if (pTeams) {
            rows = pTeams->GetNumTeams();
            for (uint32_t n = 0; n < pTeams->GetNumTeams(); ++n) rows = std::max(rows, pTeams->GetTeamColourIndex(n) + 1);
        }
        s_fRowOffset = rows < 3 ? -10.0f : -20.0f;
    }
    return s_fRowOffset;
}

void HudCommentaryLine::Slide(float endY, uint8_t endVisible, float rate)
{
    if (g_pHudTransMan) {
        g_pHudTransMan->Start(&m_Record, endVisible, &m_uMoved, 0.0f, m_fSlideStart, 0.0f, endY, rate);
    } else {
        // Without the transition manager a text goes straight to its place.
        m_Record.offsetY = endY;
        m_Record.visible = endVisible;
        m_uMoved = 1;
    }
    m_fSlideStart = endY;
}

void HudCommentaryLine::Update(uint32_t now)
{
    // Each move at or below offset 0 pushes the deadline on, so the rest counts from the last one:
    // a move at 5000 sets 7000, and the line leaves on the first tick after 7000.
    if (m_uMoved && m_Record.offsetY <= 0.0f) {
        m_uHideDeadline = now + kRestMs;
    } else {
        const float resting = RestingOffset();
        if (resting != m_fRestingOffset) {
            m_fRestingOffset = resting;
            // Only a text on show moves to the new row; a hidden or leaving line stays put.
            if (m_Record.visible && m_fSlideStart != kOutOffset) Slide(resting, 1, kSlideRate);
        }
    }
    if (m_uHideDeadline && now > m_uHideDeadline) {
        Slide(kOutOffset, 0, kSlideRate);
        m_uHideDeadline = 0;
    }
    if (!m_Record.visible && m_uCount) {
        const XString text = m_aQueue[m_uRead];
        m_uRead = (m_uRead + 1) % kQueueSize;
        --m_uCount;
        Display(text.c_str());
        // Stored before the slide so that the next Update does not take the row for changed and
        // start a second slide.
        m_fRestingOffset = RestingOffset();
        Slide(m_fRestingOffset, 1, kSlideRate);
    }
    if (m_uMoved) {
        m_uMoved = 0;
        SetVisible(m_Record.visible != 0);
        const XMath::XVector3f at = {kX, kY + m_Record.offsetY, 0.0f};
        if (m_pText) m_pText->SetPosition(&at, 0);
    }
}

float HudCommentaryLine::FitScale(float width)
{
    // A width of 550 gives 440 / 550 * 20 = 16. From 880 on the scale stays at 10, so a still
    // wider text runs past 440.
    return width > kMaxWidth ? std::max(kMaxWidth / width * kScale, kMinScale) : kScale;
}

void HudCommentaryLine::Display(const char* pText)
{
    XString text(pText ? pText : "");
    if (const Pellum* pPellum = PellumMan::GetCurrentPellum()) {
        // Names are filled in when the text comes up, not when it is queued, so they belong to the
        // creature current at that moment.
        text = TextMan::ReplaceParam(text.c_str(), "PellumName", pPellum->m_sName.c_str());
        const XString team = g_pGameDataMan ? g_pGameDataMan->GetTeamName(static_cast<uint32_t>(pPellum->GetTeam()))
                                            : XString();
        text = TextMan::ReplaceParam(text.c_str(), "TeamName", team.c_str());
    }
    m_Shown = text;
    if (!m_pText) return;
    m_pText->SetTextUTF8(text.c_str());
    // The scale goes back to 20 before measuring, because FitScale expects a width at that scale
    // and the last text may have left a smaller one.
    const XMath::XVector3f scale = {kScale, kScale, kScale};
    m_pText->SetScale(&scale, 0);
    const float fitted = FitScale(m_pText->GetWidth());
    const XMath::XVector3f fit = {fitted, fitted, fitted};
    m_pText->SetScale(&fit, 0);
}

void HudCommentaryLine::SetVisible(bool visible)
{
    if (m_pText) m_pText->SetVisible(visible);
}

void HudCommentaryLine::Push(const XString& text)
{
    // In a full ring the read and write indexes meet, so the oldest slot is given up first and the
    // new text then takes it.
    if (m_uCount == kQueueSize) {
        m_uRead = (m_uRead + 1) % kQueueSize;
        --m_uCount;
    }
    m_aQueue[m_uWrite] = text;
    m_uWrite = (m_uWrite + 1) % kQueueSize;
    ++m_uCount;
}

void HudCommentaryLine::Flush()
{
    Slide(kOutOffset, 0, kFlushRate);
    m_uRead = m_uWrite;
    m_uCount = 0;
    m_uHideDeadline = 0;
}

void HudCommentaryLine::PushKey(const char* pKey)
{
    Push(g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey));
}

void HudCommentaryLine::PushCommentary(int32_t kind, bool flush, bool allowed)
{
    const uint32_t variant = LogicRandomBelow(kVariants);
    if (!allowed || kind < 0 || kind >= static_cast<int32_t>(kKinds)) return;
    char key[40];
    std::snprintf(key, sizeof key, "%s%u", kPrefixes[kind], variant + 1);
    // Flushing has to come before the push; the other way round it would drop the new text too.
    if (flush) Flush();
    PushKey(key);
}

void HudCommentaryLine::PushWaterDeath(const char* pName, bool allowed)
{
    const uint32_t variant = LogicRandomBelow(kWaterDeathTexts);
    if (!allowed) return;
    char key[40];
    std::snprintf(key, sizeof key, "%s%u", kPrefixes[3], variant + 1);
    const XString text = g_pTextMan ? g_pTextMan->GetText(key) : XString(key);
    // The name goes in before queueing, so the text keeps the name passed in, whichever creature
    // is current when it is shown.
    Push(TextMan::ReplaceParam(text.c_str(), "PellumName", pName ? pName : ""));
}

void HudCommentaryLine::PushText(const char* pKey, bool flush)
{
    if (flush) Flush();
    const XString text = g_pTextMan ? g_pTextMan->FindText(pKey ? pKey : "") : XString();
    Push(text.IsEmpty() ? XString(pKey ? pKey : "") : text);
}
