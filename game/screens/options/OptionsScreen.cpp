/*
 * Builds the options page as two lists of navigation rows, an optional credits icon and two
 * animated models, then keeps the models moving. Init does all the building. The team row calls
 * back to OnManageTeams, which branches on a flag Init stored, while the other rows and the icon
 * call straight into FrontendMan. The models hang on the mesh node of the upper list's menu, and
 * the clip numbers Init looks up are the ones PlayClip uses later. Update polls both models and
 * starts a new clip on one that has run out; the destructor releases their instances.
 */
#include "game/screens/options/OptionsScreen.h"

#include <cstdlib>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DEFINE_GUID(CLSID_OptionsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x23);

QIM_BEGIN_INTERFACE_MAP(OptionsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(OptionsScreen, BaseScreen, &CLSID_OptionsScreen)

namespace {

using Go = GenericCallback::ZeroParam<FrontendMan>;

// The upper list's rows take both sizes; the lower list's rows take only the height.
constexpr float kItemWidth = 280.0f;
constexpr float kItemHeight = 22.0f;
constexpr uint8_t kSceneModel = 25;
constexpr int32_t kSceneFrontendText = 23;
constexpr float kModelScale = 5.5f;
constexpr float kPi = 3.14159265f;

// Returns null when the object cannot be created or is not a BaseMesh. The class is checked first
// because CreateTaskObject hands back a plain TaskObject, and the static_cast would accept
// anything.
BaseMesh* MakeModel(TaskObject* pOwner)
{
    QimPtr<TaskObject> made(CreateTaskObject(CLSID_BaseMesh));
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) return nullptr;
    auto* model = static_cast<BaseMesh*>(made.get());
    model->Init();
    // The change flag goes up only after AddTask succeeded, so a missing task manager or a refused
    // add signals nothing.
    if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(pOwner, model))) g_pTaskMan->m_bTreeChanged = 1;
    return model;
}

}  // namespace

OptionsScreen::OptionsScreen()
{
    m_nLayout = kLayout;
    // Gives each slot a defined number even if Init never reaches FindAnim, for instance when the
    // first model could not be made.
    for (int32_t& clip : m_aAnimClip) clip = BaseMesh::kNoAnim;
}

OptionsScreen::~OptionsScreen()
{
    for (QimPtr<BaseMesh>& model : m_apModel) {
        // The instance is released through the model, so this has to come before the pointer is
        // cleared.
        if (model) model->ReleaseInstance();
        model = nullptr;
    }
}

void OptionsScreen::Init()
{
    BaseScreen::Init();
    QimPtr<ListBox> teams = AddListBox(-1, "ManageStylesTeam", 0.0f, 85.0f, 0.0f, 500.0f, 130.0f, FrontEndPalette[3],
                                       FrontEndPalette[15], FrontEndPalette[4], 0, -1);
    QimPtr<ListBox> help = AddListBox(-1, "OptionsHowTo", 0.0f, -8.0f, 0.0f, 500.0f, 130.0f, FrontEndPalette[3],
                                      FrontEndPalette[15], FrontEndPalette[4], 0, -1);
    FrontendMan* frontend = FrontendMan::GetInstance();
    // A list that could not be made yields a null menu: its rows are skipped and the rest of the
    // page is still built.
    if (ScrolledMenu* menu = teams ? teams->m_pMenu : nullptr) {
        menu->AddSpacer("Pad", 5.0f);
        // Without a game data manager the flag is 0, and the team row then leads to the
        // create-team prompt. OnManageTeams reads this stored answer and does not ask again.
        m_bHasUserTeam = g_pGameDataMan && g_pGameDataMan->HasUserTeam() ? 1 : 0;
        TextMenuItem* manage =
            menu->AddTextItemSized("ManageTeams", "FE.Text.TSettingsTitle",
                                   GenericCallback::ZeroParam<OptionsScreen>::Make(this, &OptionsScreen::OnManageTeams),
                                   kItemHeight, kItemWidth);
        if (manage && g_pFrontendBackground && !GameDataMan::HasSeenAllBonusHats()) {
            manage->CreateNullLocator();
            // The badge's request at (-(width / 2 + 13), 4, 0) of the row: nothing is shown for it.
            g_pFrontendBackground->ShowLogos();
        }
        menu->AddSpacer("Pad", 4.0f);
        // Without a FrontendMan the row is still added, with an empty callback, so the list keeps
        // its shape.
        menu->AddTextItemSized("ManageStyles", "FE.Text.Style",
                               frontend ? Go::Make(frontend, &FrontendMan::GotoGameStyle) : QimPtr<FrontEndCallback>(),
                               kItemHeight, kItemWidth);
        SetDefaultSelection(teams.get());
        menu->SelectItem(0);
    }
    if (ScrolledMenu* menu = help ? help->m_pMenu : nullptr) {
        menu->AddSpacer("Pad", 5.0f);
        menu->AddTextItem("Settings", "Text.Options",
                          frontend ? Go::Make(frontend, &FrontendMan::GotoGameOptions) : QimPtr<FrontEndCallback>(),
                          kItemHeight);
        menu->AddSpacer("Pad", 4.0f);
        menu->AddTextItem("Help", "FEXText.HowToPlay",
                          frontend ? Go::Make(frontend, &FrontendMan::GotoHowToPlay) : QimPtr<FrontEndCallback>(),
                          kItemHeight);
    }
    // A missing flow link counts as being outside a match, so the icon appears then too.
    if (!g_pFlowLink || g_pFlowLink->m_eState != kGameFlowMatch) {
        float aspectA = 1.0f, aspectB = 1.0f;
        GetAspectScale(&aspectA, &aspectB);
        const StaticGraphics::Frame cell = {0.0f, 0.0f, 64.0f, 64.0f};
        // Only the height follows the aspect factor: with aspectB at 1.5 the icon would be 39 wide
        // and 58.5 high.
        QimPtr<StaticGraphics> credits = AddGraphic(0, "CreditsButton", "CreditsIcon", 64, 64, &cell, 1, 0,
                                                    {213.0f, -99.0f, 0.0f}, 39.0f, 39.0f * aspectB, 0, kSceneFrontendText);
        if (credits && frontend) credits->SetHotSpotCallback(kMainHotSpot, Go::Make(frontend, &FrontendMan::GotoCredits));
    }
    // With no node to attach to, no models are made; both slots stay empty and Update passes over
    // them.
    IXResourceInstance* node = teams && teams->m_pMenu ? teams->m_pMenu->GetMeshNode() : nullptr;
    if (node) {
        for (uint32_t i = 0; i < 2; ++i) {
            BaseMesh* model = MakeModel(this);
            if (!model) continue;
            m_apModel[i] = model;
            model->SetMesh("frimbo");
            model->LoadMesh(kSceneModel);
            if (XMeshInstance* instance = model->GetInstance()) {
                // The model at x = -180 is turned by pi, half a turn about the y axis, and the one
                // at x = 180 keeps its angle.
                const XMath::XVector3f turn = {0.0f, i == 0 ? kPi : 0.0f, 0.0f};
                const XMath::XVector3f scale = {kModelScale, kModelScale, kModelScale};
                const XMath::XVector3f at = {i == 0 ? -180.0f : 180.0f, -16.0f, 0.0f};
                instance->SetRotation(&turn, 0);
                instance->SetScale(&scale, 0);
                instance->SetVisible(true);
                node->AttachChild(instance, nullptr);
                instance->SetPosition(&at, 0);
            }
            if (g_pGameDataMan) g_pGameDataMan->BuildTeamSkin(3, 0, 0, model, false);
        }
        // Looked up on the first model but used for both, which works because both are given the
        // same mesh.
        if (m_apModel[0])
            for (uint32_t i = 0; i < kClipCount; ++i) m_aAnimClip[i] = m_apModel[0]->FindAnim(kClipNames[i]);
        // This first draw is even over the 14 slots, without the lean towards index 0 that Update
        // has.
        for (QimPtr<BaseMesh>& model : m_apModel)
            if (model) PlayClip(model.get(), static_cast<uint32_t>(std::rand()) % kClipCount);
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}

void OptionsScreen::Shutdown()
{
    BaseScreen::Shutdown();
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
}

uint32_t OptionsScreen::Update(uint32_t clock)
{
    for (QimPtr<BaseMesh>& model : m_apModel) {
        // kNoAnim as the current clip means that nothing is playing any more; a model still in a
        // clip is left alone.
        if (!model || model->GetCurrentAnim() != BaseMesh::kNoAnim) continue;
        // Results 1 and 2 pick index 0. Result 0 draws from all 14 slots, index 0 included, so
        // that clip's share is about 2/3 + 1/3 * 1/14, or 69 percent.
        if (std::rand() % 3 != 0) PlayClip(model.get(), 0);
        else PlayClip(model.get(), static_cast<uint32_t>(std::rand()) % kClipCount);
    }
    BaseScreen::Update(clock);
    return 20;
}

// Expects a model that is not null and an index below kClipCount, and checks neither: the callers
// test the pointer and take the index modulo kClipCount.
void OptionsScreen::PlayClip(BaseMesh* pModel, uint32_t index)
{
    pModel->PlayAnim(m_aAnimClip[index], 0, false, 1.0f, 0.0f);
}

void OptionsScreen::OnManageTeams()
{
    FrontendMan* frontend = FrontendMan::GetInstance();
    if (!frontend) return;
    if (m_bHasUserTeam) frontend->GotoTeamSettings();
    else frontend->PromptCreateTeam(this);
}
