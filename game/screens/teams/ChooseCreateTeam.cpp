/*
 * Offers a human or a computer team as two boxes, each with an animated model in it. Init makes
 * the models first, because AddChoiceBox attaches a finished model to its box, and Update keeps
 * both moving by starting a new idle clip whenever one has run out. The human choice leaves this
 * screen at once, while the computer choice opens the personality screen on top of it.
 */
#include "game/screens/teams/ChooseCreateTeam.h"

#include <cstdlib>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/screens/teams/ChooseAIPersonality.h"

QIM_DEFINE_GUID(CLSID_ChooseCreateTeam, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x2C);

QIM_BEGIN_INTERFACE_MAP(ChooseCreateTeam)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ChooseCreateTeam, BaseScreen, &CLSID_ChooseCreateTeam)

namespace {

using Action = GenericCallback::ZeroParam<ChooseCreateTeam>;

constexpr uint8_t kSceneModel = 25;
constexpr float kPi = 3.14159265f;
constexpr float kModelScale = 10.0f;
constexpr uint32_t kHumanHat = 3;
constexpr uint32_t kComputerHat = 35;

}  // namespace

ChooseCreateTeam::ChooseCreateTeam() = default;

ChooseCreateTeam::~ChooseCreateTeam()
{
    m_pComputerModel = nullptr;
    m_pHumanModel = nullptr;
}

void ChooseCreateTeam::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pTitleBox = AddListBox(-1, "TitleListBox", 0.0f, 115.0f, 0.0f, 390.0f, 100.0f, FrontEndPalette[8],
                             FrontEndPalette[10], FrontEndPalette[9], 0, 0);
    if (m_pTitleBox) {
        m_pTitleBox->SetBackgroundVisible(false);
        if (m_pTitleBox->m_pMenu)
            m_pTitleBox->m_pMenu->AddTextItemSized("ChooseCreateTeamTitle", "FEText.CreateTeam", nullptr, 28.0f, 370.0f);
    }
    m_pHumanModel = AddModel(true);
    m_pComputerModel = AddModel(false);
    if (g_pGameDataMan) {
        if (m_pHumanModel) g_pGameDataMan->BuildTeamSkin(kHumanHat, 0, 0, m_pHumanModel.get(), false);
        if (m_pComputerModel) g_pGameDataMan->BuildTeamSkin(kComputerHat, 0, 1, m_pComputerModel.get(), false);
    }
    // The clips are looked up once, on the human model, and the indices serve both models, since
    // AddModel loads the same mesh for each.
    for (uint32_t n = 0; n < kIdleClips; ++n) m_aIdleClips[n] = m_pHumanModel ? m_pHumanModel->FindAnim(kIdleClipNames[n]) : -1;
    // The two opening clips differ; after them both models draw from the shared idle clips in
    // Update.
    if (m_pHumanModel) m_pHumanModel->PlayAnim(m_pHumanModel->FindAnim("Daft"), 0, false, 1.0f, 0.0f);
    if (m_pComputerModel) m_pComputerModel->PlayAnim(m_pComputerModel->FindAnim("Taunt"), 0, false, 1.0f, 0.0f);
    m_pHumanBox = AddChoiceBox(-100.0f, "FEText.Human", Action::Make(this, &ChooseCreateTeam::OnHuman),
                               m_pHumanModel.get(), 8.0f);
    m_pComputerBox = AddChoiceBox(100.0f, "FEText.AI", Action::Make(this, &ChooseCreateTeam::OnComputer),
                                  m_pComputerModel.get(), -8.0f);
    SetBackCallback(Action::Make(this, &ChooseCreateTeam::Back));
}

// Returns null if the object cannot be made or is of another class. A model whose mesh gives no
// instance is still returned, just without its rotation.
QimPtr<BaseMesh> ChooseCreateTeam::AddModel(bool turned)
{
    QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
    // The class is checked first because the static_cast below checks nothing at run time.
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) return nullptr;
    QimPtr<BaseMesh> model(static_cast<BaseMesh*>(made.get()));
    model->Init();
    // The task tree is flagged as changed only when the model was really added to it.
    if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, model.get()))) g_pTaskMan->m_bTreeChanged = 1;
    model->SetMesh("frimbo");
    model->LoadMesh(kSceneModel);
    if (XMeshInstance* instance = model->GetInstance()) {
        // Half a turn about the y axis for the human model, none for the computer's.
        const XMath::XVector3f turn = {0.0f, turned ? kPi : 0.0f, 0.0f};
        instance->SetRotation(&turn, 0);
    }
    return model;
}

QimPtr<ListBox> ChooseCreateTeam::AddChoiceBox(float x, const char* pLabel, const QimPtr<FrontEndCallback>& pChoice,
                                               BaseMesh* pModel, float modelX)
{
    QimPtr<ListBox> box = AddListBox(-1, "PellumButtonBox", x, 10.0f, 0.0f, 132.0f, 120.0f, FrontEndPalette[8],
                                     FrontEndPalette[10], FrontEndPalette[9], 0, 0);
    if (!box) return box;
    box->SetBackgroundVisible(false);
    if (ScrolledMenu* menu = box->m_pMenu) {
        // This blank item, 110 high, carries the callback and makes nearly the whole box the
        // button. The spacer of -45 then pulls the label back up over it, so the three take 110 -
        // 45 + 20 = 85 in height; the label has no callback of its own.
        menu->AddTextItemSized("PellumButtonText", " ", pChoice, 110.0f, 122.0f);
        menu->AddSpacer("Padding", -45.0f);
        menu->AddTextItemSized("PellumButtonText", pLabel, nullptr, 20.0f, 122.0f);
    }
    XMeshInstance* instance = pModel ? pModel->GetInstance() : nullptr;
    // The model becomes a child of the box's node, so its position is relative to the box: the
    // human model stands 8 to the right of the centre of a box at x = -100.
    if (IXResourceInstance* node = box->GetMeshNode(); instance && node) {
        const XMath::XVector3f at = {modelX, -23.0f, 0.0f}, scale = {kModelScale, kModelScale, kModelScale};
        instance->SetPosition(&at, 0);
        instance->SetScale(&scale, 0);
        node->AttachChild(instance, nullptr);
    }
    return box;
}

uint32_t ChooseCreateTeam::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    for (BaseMesh* model : {m_pHumanModel.get(), m_pComputerModel.get()}) {
        // -1 means that no clip is playing, so a running clip is never cut off.
        if (!model || model->GetCurrentAnim() != -1) continue;
        // Two times in three the first clip plays; otherwise a second draw picks among all of
        // them, the first included. A draw of 7 leaves 1 and gives the first clip, while 9 leaves
        // 0 and draws again.
        const int32_t clip = std::rand() % 3 != 0 ? m_aIdleClips[0] : m_aIdleClips[std::rand() % kIdleClips];
        model->PlayAnim(clip, 0, false, 1.0f, 0.0f);
    }
    return 20;
}

void ChooseCreateTeam::OnHuman()
{
    // This screen goes back before the team creation starts, so it does not remain beneath it.
    Back();
    if (g_pFrontendMan) g_pFrontendMan->CreateHumanTeam();
}

// No Back here: this screen stays on the stack under the personality screen, whose OnAccept pops
// both. A Back added here would make that second pop take away another screen.
void ChooseCreateTeam::OnComputer() { ChooseAIPersonality::ScreenStackPush(); }
