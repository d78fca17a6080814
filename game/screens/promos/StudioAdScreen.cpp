/*
 * Shows one advert in a box, as a picture, a text or both, with one or two buttons below. Init
 * fetches the advert, ChooseLayout picks a layout from the fields that are filled, and the
 * matching LayoutValues supply sizes and places to AddPicture, AddText and AddButtons.
 * ChooseLayout never returns kNone, so that value stands for an Init that found no advert, and
 * Update then goes back. Both buttons end in OnButton, which logs the tap, opens a link if there
 * is one and leaves. Shutdown drops the windows and has the client forget the advert.
 */
#include "game/screens/promos/StudioAdScreen.h"

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/OpenURL.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_StudioAdScreen, 0x7A41C2D3, 0x58E0, 0x4B9F, 0x8D, 0x17, 0x3E, 0x62, 0xA5, 0x0C, 0x91, 0x4F);

QIM_BEGIN_INTERFACE_MAP(StudioAdScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StudioAdScreen, BaseScreen, &CLSID_StudioAdScreen)

namespace {

constexpr const char* kAdsEvent = "Ads";
constexpr const char* kBlankPicture = "common:/FrontEnd/AdBlank.tga";
// RGBA with red in the low byte.
constexpr uint32_t kTextColour = 0xFFFAFAFAu;
constexpr uint32_t kTextShadow = 0xFF000000u;

// One row for each layout, in the order GetLayoutValues indexes by hand: picture and text, picture
// only, text only. Zero sizes belong to the part that the layout leaves out, which Init never
// builds.
const StudioAdScreen::LayoutValues kLayouts[] = {
    {185.0f, {0.0f, 47.0f, 0.0f}, 90.0f, 45.0f, {0.0f, -12.0f, 0.0f}, 16.0f, 48.0f, -80.0f},
    {185.0f, {0.0f, 23.0f, 0.0f}, 128.0f, 64.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, -73.0f},
    {130.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {0.0f, 48.0f, 0.0f}, 18.0f, 80.0f, -49.0f},
};

}  // namespace

const StudioAdScreen::LayoutValues& StudioAdScreen::GetLayoutValues(Layout layout)
{
    switch (layout) {
    case Layout::kPictureAndText: return kLayouts[0];
    case Layout::kPictureOnly: return kLayouts[1];
    // Takes kTextOnly and also any value without a case of its own, so the reference returned is
    // valid for every input.
    default: return kLayouts[2];
    }
}

StudioAdScreen::Layout StudioAdScreen::ChooseLayout(const sADPGetAdvertAckSuccess& advert)
{
    // The picture is tested first: without an image address the layout is text only, even when the
    // body is empty as well.
    if (!advert.HasText(sADPGetAdvertAckSuccess::kImageUrl)) return Layout::kTextOnly;
    return advert.HasText(sADPGetAdvertAckSuccess::kTextBody) ? Layout::kPictureAndText : Layout::kPictureOnly;
}

// A factor for the picture's height alone; the width is not corrected. With b at 1 it is 0.86,
// which turns a height of 45 into 38.7.
float StudioAdScreen::GetPictureScale()
{
    float a = 1.0f, b = 1.0f;
    GetAspectScale(&a, &b);
    return b * 0.86f;
}

StudioAdScreen::StudioAdScreen() { m_bScreenButtonsEnabled = 0; }

void StudioAdScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_StudioAdScreen, "StudioAdScreen", true); }

void StudioAdScreen::Init()
{
    BaseScreen::Init();
    // On this early return nothing is built and the advert is not marked as shown; the next Update
    // leaves the screen.
    if (!StudioAdServerClient::GetInstance()->GetLatestAdvert(&m_Advert)) {
        WriteDebugOutputF("StudioAdScreen: no advert is ready\n");
        return;
    }
    m_pBox = AddListBox(-1, "StudioAdBox", 0.0f, 16.0f, 0.0f, 338.0f, 10.0f, {0, 80, 40, 255}, {20, 224, 100, 255},
                        {255, 255, 255, 255}, 0, 0);
    m_eLayout = ChooseLayout(m_Advert.advert);
    const LayoutValues& values = GetLayoutValues(m_eLayout);
    if (m_pBox && m_pBox->m_pMenu) {
        // Neither picture nor text is a menu row, so this empty spacer holds the room for them
        // inside the box. It is made unselectable because there is nothing on it to choose.
        m_pSpacer = m_pBox->m_pMenu->AddSpacer("", values.spacerHeight);
        if (m_pSpacer) m_pSpacer->m_bSelectable = 0;
    }
    if (m_eLayout != Layout::kTextOnly) AddPicture(values);
    if (m_eLayout != Layout::kPictureOnly) AddText(values);
    AddButtons(values.buttonY);
    // Reached only after an advert was fetched and its parts were set up.
    StudioAdServerClient::GetInstance()->MarkAdvertShown();
}

void StudioAdScreen::AddPicture(const LayoutValues& values)
{
    QimPtr<IXResourceInstance> instance;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("AdPlaceHolder", instance.Receive(), kSceneLayer, 0)) || !instance) {
        WriteDebugOutputF("StudioAdScreen: the picture AdPlaceHolder is missing\n");
        return;
    }
    // The member keeps the picture alive after the local pointer goes; Shutdown lets it go again.
    m_pPicture = instance;
    // The kind is checked before the descriptor is cast, since a static_cast would not notice
    // another kind of resource.
    if (instance->GetKind() == kResourceBitmap)
        if (auto* bitmap = static_cast<XBitmapDescriptor*>(instance->GetDescriptor())) {
            // The blank stays when the advert's file cannot be loaded.
            bitmap->SetTextureImage(kBlankPicture);
            if (m_Advert.picturePath[0]) bitmap->SetTextureImage(m_Advert.picturePath);
        }
    if (IXResourceInstance* node = m_pBox ? m_pBox->GetMeshNode() : nullptr) node->AttachChild(instance.get(), nullptr);
    // The instance refuses a depth scale of 0: the flat picture keeps 1.
    const XMath::XVector3f scale = {values.pictureWidth, values.pictureHeight * GetPictureScale(), 1.0f};
    instance->SetScale(&scale, 0);
    instance->SetPosition(&values.picturePosition, 0);
    instance->SetVisible(true);
}

void StudioAdScreen::AddText(const LayoutValues& values)
{
    m_Text.Init(values.textPosition.x, values.textPosition.y, kSceneLayer, 1, 1, kTextColour, kTextShadow, 1,
                values.lineHeight, 2.0f, values.visibleHeight);
    // The text hangs on the box's node; without a box it gets a null node and only this screen as
    // its owner.
    m_Text.SetOwner(m_pBox ? m_pBox->GetMeshNode() : nullptr, this);
    XString text(m_Advert.advert.GetText(sADPGetAdvertAckSuccess::kTextBody));
    m_Text.SetText(text, m_uLastFrameClock, kTextWrapWidth);
    // Set last, so that FrameUpdate does not touch m_Text before it has been initialised and
    // filled.
    m_bTextActive = 1;
}

// A label for the second button decides between a pair and one wide button in the middle. Without
// a box there are no buttons.
void StudioAdScreen::AddButtons(float y)
{
    if (!m_pBox) return;
    const sADPGetAdvertAckSuccess& advert = m_Advert.advert;
    const bool pair = advert.HasText(sADPGetAdvertAckSuccess::kButton2);
    struct Button {
        // Points at the member that receives the new button, so the loop can fill m_pButton1 and
        // m_pButton2 with the same code.
        QimPtr<StaticText>* pButton;
        const char* pId;
        sADPGetAdvertAckSuccess::TextField label;
        float x, width;
        int32_t justification;
        void (StudioAdScreen::*pfnTap)();
    };
    const Button pairButtons[] = {
        {&m_pButton1, "Button1", sADPGetAdvertAckSuccess::kButton1, -kPairButtonX, kPairButtonWidth, 4, &StudioAdScreen::OnButton1},
        {&m_pButton2, "Button2", sADPGetAdvertAckSuccess::kButton2, kPairButtonX, kPairButtonWidth, 8, &StudioAdScreen::OnButton2},
    };
    const Button single = {&m_pButton1, "Button1", sADPGetAdvertAckSuccess::kButton1, 0.0f, kSingleButtonWidth, 0,
                           &StudioAdScreen::OnButton1};
    // One loop serves both cases: a lone object counts as an array of one, so &single + 1 is a
    // valid end that is compared but never read.
    for (const Button* b = pair ? pairButtons : &single, *end = pair ? pairButtons + 2 : &single + 1; b != end; ++b) {
        const char* pLabel = advert.GetText(b->label);
        *b->pButton = StaticText::CreateSized(b->pId, pLabel, {b->x, y, 0.0f}, 1, b->justification, m_pBox.get(),
                                              kSceneLayer, 0, kButtonTextSize, 0.0f, b->width);
        if (StaticText* button = b->pButton->get()) {
            button->SetCrossCallback(GenericCallback::ZeroParam<StudioAdScreen>::Make(this, b->pfnTap));
            button->SetText(pLabel);
        }
    }
    // Waits until the loop is over, because it compares the two buttons with each other.
    if (pair) StaticText::MatchTextSizes(m_pButton1.get(), m_pButton2.get());
}

uint32_t StudioAdScreen::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    // Checked after the base's tick, as Back may take this screen away.
    if (m_eLayout == Layout::kNone) Back();
    return 20;
}

uint32_t StudioAdScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    if (m_bTextActive) {
        // The touch goes in before the text's own update, so that update can already work with
        // this frame's touch. The flag test skips both calls for a picture-only advert.
        m_Text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
        m_Text.Update(clock, false);
    }
    return 0;
}

void StudioAdScreen::Shutdown()
{
    m_pBox = nullptr;
    m_pSpacer = nullptr;
    m_pPicture = nullptr;
    m_pButton1 = nullptr;
    m_pButton2 = nullptr;
    // Stops FrameUpdate from using the text, whose node came from the box released above.
    m_bTextActive = 0;
    BaseScreen::Shutdown();
    StudioAdServerClient::GetInstance()->ForgetAdvert();
}

// The advert's id is logged as the parameter and the button's name as its value. A button without
// a link simply closes the screen. Back comes last, since the advert's fields are still read
// before it.
void StudioAdScreen::OnButton(const char* pValue, sADPGetAdvertAckSuccess::TextField link)
{
    Analytics::LogEventWithParameter(kAdsEvent, m_Advert.advert.GetText(sADPGetAdvertAckSuccess::kUniqueAdvertID), pValue,
                                     false);
    if (m_Advert.advert.HasText(link)) OpenURL(m_Advert.advert.GetText(link));
    Back();
}

void StudioAdScreen::OnButton1() { OnButton("Button1", sADPGetAdvertAckSuccess::kButton1Url); }

void StudioAdScreen::OnButton2() { OnButton("Button2", sADPGetAdvertAckSuccess::kButton2Url); }
