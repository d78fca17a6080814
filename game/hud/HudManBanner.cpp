// The hot seat's get-ready banner: a wipe that carries three lines (the call to get ready, or a
// computer team's own line, the team's name and, for a human on this device, the tap that
// starts the turn) in while the turn waits for its player and out when the turn starts.
#include <cstdio>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "net/async/AsyncMatchMan.h"
#include "src/app/AppRandom.h"

namespace {

// The wipe clips of the "MenuWipes" model, as the boxes play them.
constexpr uint32_t kFirstWipeClip = 5, kWipeClips = 3;
constexpr uint32_t kComputerLines = 6;

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

}  // namespace

void HudMan::PlayBannerWipe(float duration)
{
    const uint32_t clip = kFirstWipeClip + (LocalRandomU32() >> 4) % kWipeClips;
    if (m_pBanner) m_pBanner->PlayAnim(clip, 0, duration, nullptr);
}

void HudMan::UpdateGetReadyBanner()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!turn || AsyncMatchMan::GetActive()) return;
    if (turn->GetState() == kTurnHotSeat) {
        if (m_bBannerShown) return;
        const Pellum* p = PellumMan::GetCurrentPellum();
        const bool computer = p && p->IsAIControlled();
        XString first;
        if (computer) {
            char key[32];
            std::snprintf(key, sizeof key, "Text.AIGetReady%u", static_cast<unsigned>(LogicRandomU32() % kComputerLines + 1));
            first = Text(key);
        } else {
            first = Text("FEXText.GetReady");
        }
        const XString team = p ? TeamDisplayName(static_cast<uint32_t>(p->GetTeam()), true) : XString();
        const XString touch = Text("FEText.TouchScreen");
        const XString* lines[kBannerLines] = {&first, &team, &touch};
        const XMath::XColor4ub colour = TeamColour(p);
        for (uint32_t i = 0; i < kBannerLines; ++i) {
            XTextInstance* line = m_apBannerLines[i].get();
            if (!line) continue;
            line->SetTextUTF8(lines[i]->c_str());
            line->SetColour(colour);
            if (!m_bShadows) line->SetShadowMode(false);
            line->SetVisible(i < 2 || (IsLocalPlayer() && !computer));
        }
        PlayBannerWipe(1.0f);
        m_bBannerShown = m_bBannerUp = true;
        return;
    }
    if (!m_bBannerShown) return;
    if (m_bBannerUp) {
        m_bBannerUp = false;
        PlayBannerWipe(-1.0f);
        return;
    }
    if (m_apBannerLines[0] && !m_apBannerLines[0]->IsAnimFinished()) return;
    for (const QimPtr<XTextInstance>& line : m_apBannerLines)
        if (line) line->SetVisible(false);
    m_bBannerShown = false;
}
