/*
 * Shows a single picture in a box with a tick button and holds the game paused meanwhile. Init
 * pauses, creates the box, has BuildPicture hang the sprite on the box's mesh node and then adds
 * the tick. The tick calls the frontend manager, which closes the screen, and Shutdown lifts the
 * pause.
 */
#include "game/screens/modes/GoldenDonkeyUseScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_GoldenDonkeyUseScreen, 0x3C4A7E15, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x05);

QIM_BEGIN_INTERFACE_MAP(GoldenDonkeyUseScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GoldenDonkeyUseScreen, BaseScreen, &CLSID_GoldenDonkeyUseScreen)

namespace {

constexpr StaticGraphics::Frame kTickFrame = {3.0f, 52.0f, 43.0f, 39.0f};

}  // namespace

GoldenDonkeyUseScreen::GoldenDonkeyUseScreen() { m_nLayout = -1; }

GoldenDonkeyUseScreen::~GoldenDonkeyUseScreen()
{
    m_pTickButton = nullptr;
    m_pPicture = nullptr;
    m_pPictureRow = nullptr;
}

void GoldenDonkeyUseScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_GoldenDonkeyUseScreen, "GoldenDonkeyUseScreen", show);
}

uint32_t GoldenDonkeyUseScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    return 20;
}

void GoldenDonkeyUseScreen::Init()
{
    BaseScreen::Init();
    // Paired with PauseGame(false) in Shutdown; a path that left out either call would upset the
    // pause state.
    PauseScreen::PauseGame(true);
    m_pBox = AddListBox(-1, "UseInfoBox", 0.0f, 35.0f, 0.0f, kBoxWidth, kBoxHeight, {0, 80, 40, 255}, {20, 224, 100, 255},
                        {255, 255, 255, 255}, 0, 0);
    if (m_pBox && m_pBox->m_pMenu) {
        // An invisible row as high as the box is the menu's only content and keeps the space that
        // the picture covers.
        m_pPictureRow = m_pBox->m_pMenu->AddSpacer("", kBoxHeight);
        if (m_pPictureRow) m_pPictureRow->m_bVisible = 0;
    }
    BuildPicture();
    m_pTickButton = AddGraphic(-1, "TickButton", "ScreenButtons", 128, 128, &kTickFrame, 1, 0, {202.0f, -92.0f, 0.0f},
                               45.0f, 45.0f, 0, kButtonLayer);
    // The callback is bound to the manager and not to this screen, so without a manager the tick
    // is drawn but gets no action.
    if (m_pTickButton && g_pFrontendMan)
        m_pTickButton->SetCrossCallback(
            GenericCallback::ZeroParam<FrontendMan>::Make(g_pFrontendMan, &FrontendMan::CloseGoldenDonkeyUseScreen));
}

void GoldenDonkeyUseScreen::BuildPicture()
{
    QimPtr<IXResourceInstance> instance;
    // The kind is checked last, once the instance is known to exist, and it must be checked
    // because the static_cast below does no test of its own. On failure Init carries on, so the
    // screen still opens with its tick.
    if (QIM_FAILED(QimHelp::CreateResourceInstance(kSprite, instance.Receive(), kPictureLayer, 0)) || !instance ||
        instance->GetKind() != kResourceSpriteSet) {
        WriteDebugOutputF("GoldenDonkeyUseScreen: the picture %s is missing\n", kSprite);
        return;
    }
    m_pPicture = static_cast<XSpriteSetInstance*>(instance.get());
    // The counts are set before the arrays are written, since each array is then filled at index 0
    // for the one sprite and its one frame.
    m_pPicture->SetSpriteCount(1);
    m_pPicture->SetFrameCount(1);
    m_pPicture->GetEnableArray()[0] = 1;
    m_pPicture->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    m_pPicture->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    m_pPicture->GetPositionArray()[0] = {0.0f, 0.0f, 0.0f};
    m_pPicture->GetSizeArray()[0] = {kPictureWidth, kPictureHeight};
    m_pPicture->GetColorArray()[0] = {255, 255, 255, 255};
    m_pPicture->GetFrameNumberArray()[0] = 0;
    m_pPicture->GetRotationArray()[0] = 0.0f;
    if (m_pBox)
        if (IXResourceInstance* node = m_pBox->GetMeshNode()) node->AttachChild(m_pPicture.get(), nullptr);
}

void GoldenDonkeyUseScreen::Shutdown()
{
    BaseScreen::Shutdown();
    PauseScreen::PauseGame(false);
}
