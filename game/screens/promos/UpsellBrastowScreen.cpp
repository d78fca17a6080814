/*
 * Builds the promotion in Init and then only moves its text from frame to frame. The panel comes
 * first because everything after it refers to it: the buttons take it as their parent, and the
 * models, the badge and the text hang under its mesh node. A resource that fails to load is logged
 * and left out, and the rest of the screen still appears. Both button handlers record the choice
 * under one event and go back; the first also opens the configured store address.
 */
#include "game/screens/promos/UpsellBrastowScreen.h"

#include <numbers>
#include <string>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TaskMan.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/OpenURL.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/world/BaseMesh.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_UpsellBrastowScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x19);

QIM_BEGIN_INTERFACE_MAP(UpsellBrastowScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(UpsellBrastowScreen, BaseScreen, &CLSID_UpsellBrastowScreen)

namespace {

// The text block and the buttons share this layer; the badge and the two models load into the
// layers below.
constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneBadge = 24;
constexpr uint8_t kSceneModels = 25;
// Used twice, as the height of the panel and of the spacer inside it, so the two change together.
constexpr float kPanelHeight = 192.0f;
constexpr float kPanelWidth = 354.0f;
constexpr const char* kUpsellEvent = "Upsell";
constexpr const char* kUpsellParameter = "BrastowUpsell";
// RGBA with red in the low byte.
constexpr uint32_t kTextColour = 0xFF22B9D2u;
// With red in the low byte, the text colour 0xFF22B9D2 reads as red 210, green 185, blue 34, alpha
// 255; this one is opaque black.
constexpr uint32_t kTextShadow = 0xFF000000u;

}  // namespace

UpsellBrastowScreen::UpsellBrastowScreen() { m_bScreenButtonsEnabled = 0; }

void UpsellBrastowScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_UpsellBrastowScreen, "UpsellBrastowScreen", show);
}

void UpsellBrastowScreen::Init()
{
    BaseScreen::Init();
    AddPanel();
    AddButtons();
    // A rotation of pi about the y axis turns the creature half round; the logo below keeps its
    // own orientation.
    m_pCreatureMesh = MakeModel("BrastowPellum", {-112.0f, -54.0f, 0.0f}, {0.0f, std::numbers::pi_v<float>, 0.0f}, 8.0f);
    if (m_pCreatureMesh)
        m_pCreatureMesh->PlayAnim(m_pCreatureMesh->FindAnim("Breathe"), BaseMesh::kModeLoop, true, 1.0f, 0.0f);
    AddBadge();
    m_pLogoMesh = MakeModel("BrastowLogo", {0.0f, 108.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 5.5f);
    if (m_pLogoMesh) m_pLogoMesh->PlayAnim(m_pLogoMesh->FindAnim("Loop"), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    AddText();
}

void UpsellBrastowScreen::AddPanel()
{
    m_pPanel = AddListBox(-1, "UpsellBrastow", 0.0f, 12.0f, 0.0f, kPanelWidth, kPanelHeight, FrontEndPalette[13],
                          FrontEndPalette[15], FrontEndPalette[14], 0, 0);
    if (!m_pPanel || !m_pPanel->m_pMenu) return;
    // An empty row of the panel's full height, hidden because it is there only to take up room in
    // the menu.
    m_pSpacer = m_pPanel->m_pMenu->AddSpacer("", kPanelHeight);
    if (m_pSpacer) m_pSpacer->m_bVisible = 0;
}

void UpsellBrastowScreen::AddButtons()
{
    // Without a panel neither button is made and both members stay null.
    if (!m_pPanel) return;
    // One row per button. It holds the address of the member to fill, so the loop can store each
    // new button directly in the screen.
    struct Button {
        QimPtr<StaticText>* pButton;
        const char* pId;
        const char* pKey;
        float x;
        int32_t justification;
        void (UpsellBrastowScreen::*pfnTap)();
    };
    const Button buttons[] = {
        {&m_pActionButton, "ActionButton", "FEText.TakeALook", -160.0f, 4, &UpsellBrastowScreen::OnTakeALook},
        {&m_pExitButton, "ExitButton", "FEText.MaybeLater", 160.0f, 8, &UpsellBrastowScreen::OnMaybeLater},
    };
    for (const Button& b : buttons) {
        *b.pButton = StaticText::CreateSized(b.pId, b.pKey, {b.x, -82.0f, 0.0f}, 1, b.justification, m_pPanel.get(),
                                             kSceneText, 0, kButtonTextSize, 0.0f, kButtonMaxWidth);
        // Borrowed for the calls below; the member keeps the reference.
        StaticText* button = b.pButton->get();
        if (!button) continue;
        button->SetHotSpotCallback(kMainHotSpot, GenericCallback::ZeroParam<UpsellBrastowScreen>::Make(this, b.pfnTap));
        // Fitted to the width with no floor, so that a long translation still fits.
        button->m_bKeepReadable = 0;
        // CreateSized was given the caption before the flag was cleared, so it is set again to be
        // fitted under the new rule.
        button->SetText(b.pKey);
    }
    // Waits until both captions have been fitted on their own, since a later SetText could change
    // a size that was already matched.
    StaticText::MatchTextSizes(m_pActionButton.get(), m_pExitButton.get());
}

// Null means that no entity could be made. An entity whose model is missing is still returned, so
// a caller's null test says nothing about the model itself.
QimPtr<BaseMesh> UpsellBrastowScreen::MakeModel(const char* pModel, const XMath::XVector3f& position,
                                                const XMath::XVector3f& rotation, float scale)
{
    QimPtr<TaskObject> made(CreateTaskObject(CLSID_BaseMesh));
    // The static_cast below checks nothing at run time, so the class is compared first.
    if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) return nullptr;
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(made.get()));
    mesh->Init();
    // The entity joins the task tree under this screen before its model is loaded; without a task
    // manager it is still set up and returned.
    if (g_pTaskMan) g_pTaskMan->AddTask(this, mesh.get());
    mesh->SetMesh(pModel);
    mesh->LoadMesh(kSceneModels);
    XMeshInstance* instance = mesh->GetInstance();
    if (!instance) {
        WriteDebugOutputF("UpsellBrastowScreen: the model %s is missing\n", pModel);
        return mesh;
    }
    // Once attached, the position, rotation and scale below count from the panel's node. Without a
    // panel the model gets the same values but no parent.
    if (IXResourceInstance* node = m_pPanel ? m_pPanel->GetMeshNode() : nullptr) node->AttachChild(instance, nullptr);
    const XMath::XVector3f scales = {scale, scale, scale};
    instance->SetPosition(&position, 0);
    instance->SetRotation(&rotation, 0);
    instance->SetScale(&scales, 0);
    instance->SetVisible(true);
    return mesh;
}

void UpsellBrastowScreen::AddBadge()
{
    QimPtr<IXResourceInstance> instance;
    // Success alone is not enough: the resource must also be a sprite set, because the cast below
    // relies on that kind.
    if (QIM_FAILED(QimHelp::CreateResourceInstance("GDonkeyPostPurchase", instance.Receive(), kSceneBadge, 0)) ||
        !instance || instance->GetKind() != kResourceSpriteSet) {
        WriteDebugOutputF("UpsellBrastowScreen: the badge GDonkeyPostPurchase is missing\n");
        return;
    }
    m_pBadge = static_cast<XSpriteSetInstance*>(instance.get());
    // The counts are set before the arrays are touched, as each line below writes element 0 of an
    // array.
    m_pBadge->SetSpriteCount(1);
    m_pBadge->SetFrameCount(1);
    // Start (0, 0) and size (1, 1) make the single frame cover the whole texture.
    m_pBadge->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    m_pBadge->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    m_pBadge->GetEnableArray()[0] = 1;
    m_pBadge->GetPositionArray()[0] = {48.0f, -33.0f, 0.0f};
    m_pBadge->GetSizeArray()[0] = {105.0f, 30.0f};
    m_pBadge->GetColorArray()[0] = {255, 255, 255, 255};
    m_pBadge->GetFrameNumberArray()[0] = 0;
    m_pBadge->GetRotationArray()[0] = 0.0f;
    if (IXResourceInstance* node = m_pPanel ? m_pPanel->GetMeshNode() : nullptr) node->AttachChild(m_pBadge.get(), nullptr);
}

void UpsellBrastowScreen::AddText()
{
    m_Text.Init(0.0f, 74.0f, kSceneText, 1, 1, kTextColour, kTextShadow, 1, 14.0f, 2.0f, 70.0f);
    // The owner node is null when there is no panel; the text is set up all the same.
    m_Text.SetOwner(m_pPanel ? m_pPanel->GetMeshNode() : nullptr, this);
    XString text("FEText.BrastowUpsell");
    m_Text.SetText(text, m_uLastFrameClock, kTextWrapWidth);
}

uint32_t UpsellBrastowScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    // The touch is passed on before the text's update, so a drag counts in the same frame.
    m_Text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Text.Update(clock, false);
    return 0;
}

void UpsellBrastowScreen::Shutdown()
{
    // The screen's own references go first, while the base screen is still up.
    m_pPanel = nullptr;
    m_pSpacer = nullptr;
    m_pCreatureMesh = nullptr;
    m_pLogoMesh = nullptr;
    m_pBadge = nullptr;
    m_pExitButton = nullptr;
    m_pActionButton = nullptr;
    BaseScreen::Shutdown();
}

void UpsellBrastowScreen::OnTakeALook()
{
    Analytics::LogEventWithParameter(kUpsellEvent, kUpsellParameter, "ActionButton", false);
    const std::string url = GetRemoteConfigString(kBrastowAppStoreURL, "");
    // The address falls back to an empty string when none is configured; then nothing opens, but
    // the tap is still logged and the screen still closes.
    if (!url.empty()) OpenURL(url.c_str());
    Back();
}

void UpsellBrastowScreen::OnMaybeLater()
{
    // Same event and parameter as the other button; only the value tells the two choices apart.
    Analytics::LogEventWithParameter(kUpsellEvent, kUpsellParameter, "ExitButton", false);
    Back();
}
