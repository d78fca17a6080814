// The boxes of a turn-based match: the wait for the opponent's recorded turn, this device's get
// ready before its own turn, and the opponent taking theirs. A box is a framed panel in the HUD's
// layer with two or three centred lines, the first in the current creature's team colour; it is
// made with its texts on its first showing and only shown and hidden after that.
#include <algorithm>

#include "frontend/framework/windows/WindowBox.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "game/framework/TaskMan.h"

namespace {

constexpr uint8_t kSceneScreenDarken = 18;
// The frame goes four layers below the front end's window layer: into the HUD's.
constexpr int32_t kLayerOffset = -4;
constexpr float kScaleValue = 20.0f;
constexpr XMath::XColor4ub kFill = {49, 155, 92, 255}, kBorder = {139, 66, 35, 255}, kWhite = {255, 255, 255, 255};
// Lines are 15 units high, narrowed to fit 330 units.
constexpr float kLineScale = 15.0f, kLineWidth = 330.0f;

struct BoxLook {
    float x, y, width, height;
    // The text keys of the lines after the team's name, and each line's height in the box.
    const char* apKeys[HudMan::kTurnBoxLines - 1];
    float afLineY[HudMan::kTurnBoxLines];
};

constexpr BoxLook kLooks[HudMan::kTurnBoxes] = {
    {240.0f, 246.0f, 350.0f, 40.0f, {"FEText.TurnPending", nullptr}, {9.5f, -9.5f, 0.0f}},
    {240.0f, 238.0f, 350.0f, 56.0f, {"FEXText.GetReady", "FEXText.TouchHere"}, {19.0f, 0.0f, -19.0f}},
    {240.0f, 246.0f, 350.0f, 40.0f, {"FEText.TakingTheirTurn", nullptr}, {9.5f, -9.5f, 0.0f}},
};

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

}  // namespace

void HudMan::ShowTurnBox(uint32_t box)
{
    TurnBoxParts& parts = m_aTurnBoxes[box];
    if (parts.pBox) {
        parts.pBox->Show();
        for (const QimPtr<XTextInstance>& line : parts.apLines)
            if (line) line->SetVisible(true);
        return;
    }
    const BoxLook& look = kLooks[box];
    parts.pBox = WindowBox::Create("TurnPendingBox", look.x, look.y, 0.0f, "", look.width, look.height, kFill, kBorder,
                                   kBorder, nullptr, kScaleValue);
    if (!parts.pBox) return;
    parts.pBox->m_iLayerOffset = kLayerOffset;
    parts.pBox->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, parts.pBox.get());
    parts.pBox->Show();

    const Pellum* p = PellumMan::GetCurrentPellum();
    const XString team = g_pGameDataMan && p ? g_pGameDataMan->GetTeamName(static_cast<uint32_t>(p->GetTeam())) : XString();
    IXResourceInstance* node = parts.pBox->GetMeshNode();
    for (uint32_t i = 0; i < kTurnBoxLines; ++i) {
        if (i > 0 && !look.apKeys[i - 1]) break;
        const XString text = i == 0 ? team : Text(look.apKeys[i - 1]);
        QimPtr<XTextInstance> line = MakeText(kSceneScreenDarken, 0.0f, look.afLineY[i], kLineScale, text.c_str(), true);
        if (!line) continue;
        const float width = line->GetWidth();
        if (width > kLineWidth) {
            const float scale = kLineScale * kLineWidth / width;
            const XMath::XVector3f size = {scale, scale, scale};
            line->SetScale(&size, 0);
        }
        line->SetColour(i == 0 ? TeamColour(p) : kWhite);
        if (node) node->AttachChild(line.get(), nullptr);
        line->SetVisible(true);
        parts.apLines[i] = line;
    }
}

void HudMan::HideTurnBox(uint32_t box)
{
    TurnBoxParts& parts = m_aTurnBoxes[box];
    if (parts.pBox) parts.pBox->m_bVisible = 0;
    for (const QimPtr<XTextInstance>& line : parts.apLines)
        if (line) line->SetVisible(false);
}

void HudMan::ShowTurnPendingBox()
{
    m_bTurnPendingBox = true;
    ShowTurnBox(kTurnBoxPending);
}

void HudMan::ShowTakingTurnBox()
{
    m_bTakingTurnBox = true;
    ShowTurnBox(kTurnBoxTaking);
}

void HudMan::HideTakingTurnBox()
{
    m_bTakingTurnBox = false;
    HideTurnBox(kTurnBoxTaking);
}

void HudMan::ShowGetReadyBox()
{
    m_bGetReadyBox = true;
    ShowTurnBox(kTurnBoxGetReady);
}

void HudMan::HideGetReadyBox()
{
    m_bGetReadyBox = false;
    HideTurnBox(kTurnBoxGetReady);
}
