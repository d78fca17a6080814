/*
 * Lists the network manager's player results in one list box, then leaves on the first tick. Init
 * sets up the box and the back callback before it looks for the network manager, so the screen is
 * complete even when there is nothing to list. Update does not depend on the list having been
 * filled.
 */
#include "game/screens/match/PlayerReview.h"

#include <algorithm>
#include <string>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/MultiTextMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/TextMan.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_PlayerReview, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x24);

QIM_BEGIN_INTERFACE_MAP(PlayerReview)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PlayerReview, BaseScreen, &CLSID_PlayerReview)

namespace {

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

}  // namespace

void PlayerReview::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "PlayerReview", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 0, -1);
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    const NetworkMan* net = NetworkMan::GetInstance();
    if (!menu || !net) return;
    // Caps the reported count so that the index handed to GetPlayerResult stays below kMaxResults.
    const uint32_t count = std::min(net->GetNumPlayerResults(), NetworkMan::kMaxResults);
    const XString killed = Text("Text.PellumsKilled"), lost = Text("Text.PellumsLost");
    for (uint32_t i = 0; i < count; ++i) {
        const NetworkMan::PlayerResult& result = net->GetPlayerResult(i);
        const std::string id = "Player" + std::to_string(i + 1);
        // Kills and losses share one right-aligned string: 7 and 3 give the killed label, 7, the
        // lost label, 3.
        const std::string tally = std::string(killed.c_str()) + " " + std::to_string(result.uKills) + " " +
                                  lost.c_str() + " " + std::to_string(result.uLosses);
        // The lines point into tally and result without owning the text, so both must outlive the
        // AddMultiTextItem call.
        const MultiTextLine lines[2] = {{result.name, kTextAlignLeftFlag}, {tally.c_str(), kTextAlignRightFlag}};
        MultiTextMenuItem* item = menu->AddMultiTextItem(id.c_str(), lines, 2, nullptr, nullptr, kRowWidth, kRowHeight);
        if (!item) continue;
        // The name as the player typed it: never looked up as a text key.
        if (item->m_pTexts[0]) item->m_pTexts[0]->SetText(result.name);
        // The rows are for reading only, so they are kept out of selection.
        item->m_bSelectable = 0;
    }
    menu->SelectItem(1);
}

uint32_t PlayerReview::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    // Back takes this screen down: the hold keeps it alive to the end of its own tick.
    QimPtr<PlayerReview> hold(this);
    Back();
    return 20;
}
