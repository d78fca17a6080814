/*
 * Offers a small box with a Load and a Save row. Both handlers take the same path: run the profile
 * access through the game data manager, read back a status, then either stop with a debug message
 * or hide the page and call ProfileAccessHook. A failed save also raises a prompt, which
 * CloseErrorPrompt takes down again.
 */
#include "game/screens/options/SaveLoadScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_SaveLoadScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x27);

QIM_BEGIN_INTERFACE_MAP(SaveLoadScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SaveLoadScreen, BaseScreen, &CLSID_SaveLoadScreen)

namespace {

using Action = GenericCallback::ZeroParam<SaveLoadScreen>;

}  // namespace

void SaveLoadScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "LoadSave", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 0, -1);
    if (ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr) {
        menu->AddTextItem("Load", "FEText.Load", Action::Make(this, &SaveLoadScreen::OnLoad), 20.0f);
        menu->AddTextItem("Save", "FEText.Save", Action::Make(this, &SaveLoadScreen::OnSave), 20.0f);
    }
    if (FrontendMan* frontend = FrontendMan::GetInstance())
        SetBackCallback(GenericCallback::ZeroParam<FrontendMan>::Make(frontend, &FrontendMan::GotoOptions));
}

// Makes the page invisible and drops its highlights, but does not pop the screen. Without a page
// root there is nothing to do.
void SaveLoadScreen::HidePage()
{
    if (!m_pPageRoot) return;
    m_pPageRoot->m_bVisible = 0;
    m_pPageRoot->UnhighlightAll();
}

void SaveLoadScreen::OnLoad()
{
    if (!g_pGameDataMan) return;
    g_pGameDataMan->LoadSaveGame(false);
    // The load call's own result is not used; its outcome is read from the status, so this test
    // must directly follow the call.
    if (g_pGameDataMan->GetLastLoadStatus() != SaveData::kStatusOk) {
        WriteDebugOutput("SaveLoadScreen::OnLoad the profile did not load: the one in memory stays\n");
        return;
    }
    HidePage();
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->ProfileAccessHook();
}

void SaveLoadScreen::OnSave()
{
    if (!g_pGameDataMan) return;
    g_pGameDataMan->BuildProfileSummaryText(false);
    // This status decides whether the call above counts as a save that worked.
    if (SaveData::GetStatus() != SaveData::kStatusOk) {
        WriteDebugOutput("SaveLoadScreen::OnSave the profile was not saved\n");
        // Shown and closed under the same kPromptId and owner; a change to one side has to be made
        // in CloseErrorPrompt too.
        PopupWindow::Show(kPromptId, SaveGameUI::kAccessErrorKey, this, Action::Make(this, &SaveLoadScreen::CloseErrorPrompt),
                          nullptr, false);
        return;
    }
    HidePage();
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->ProfileAccessHook();
}

void SaveLoadScreen::CloseErrorPrompt() { PopupWindow::Close(kPromptId, this); }
