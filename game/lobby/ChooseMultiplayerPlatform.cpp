/*
 * Builds a menu screen from two list boxes, a statistics button, six animated models and two
 * icons, then moves the models and icons from the clock handed to Update. Init does all the
 * building: CreateModels looks up the clip numbers that Update later draws from, and CreateIcons
 * takes its places from the same table as the models, so an icon stays above its model. A model or
 * icon set that cannot be made stays null, and Update passes over it. A press on a list item ends
 * in SelectGame of the front end manager, which receives a destination number and this screen.
 */
#include "game/lobby/ChooseMultiplayerPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/FrontendBackground.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/NetworkMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_ChooseMultiplayerPlatform, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xD3);

QIM_BEGIN_INTERFACE_MAP(ChooseMultiplayerPlatform)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ChooseMultiplayerPlatform, BaseScreen, &CLSID_ChooseMultiplayerPlatform)

namespace {

using Action = GenericCallback::ZeroParam<ChooseMultiplayerPlatform>;

// The measuring font and the statistics button are made in the first of these scenes, the models
// and the icons in the second.
constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneModels = 25;
constexpr float kPi = 3.14159265f;
constexpr float kModelScale = 0.5f;
constexpr float kSmallestScale = 0.001f;
constexpr XMath::XColor4ub kFill = {50, 156, 253, 190};
constexpr XMath::XColor4ub kSecond = {20, 224, 100, 255};
constexpr XMath::XColor4ub kBorder = {0, 0, 0, 255};
// The order matters: kFirstClips and the random draw in Update address these names by position, so
// a clip inserted in the middle shifts both. "LookPlayer" stands twice and is therefore drawn
// twice as often as its neighbours.
const char* const kClipNames[ChooseMultiplayerPlatform::kClips] = {
    "Talk", "LookFwdDown", "ScratchHead", "Taunt",     "InflateHead", "Daft", "LookPlayer",
    "LookPlayer", "Moustache", "Sneeze", "Doh", "LookFwdUp", "Wave"};
// The models' first clips by table index (-1: the idle clip), and their places from the screen's
// lower left corner.
constexpr int32_t kFirstClips[ChooseMultiplayerPlatform::kModels] = {-1, 1, 2, 12, 4, 0};
// Entries 4 and 5 are the models that are shown, and CreateIcons reads the same two entries for
// its icons. Changing the order here means changing both places.
constexpr XMath::XVector3f kModelPlaces[ChooseMultiplayerPlatform::kModels] = {
    {45.0f, 183.0f, 0.0f}, {65.0f, 183.0f, 0.0f}, {415.0f, 183.0f, 0.0f},
    {435.0f, 183.0f, 0.0f}, {45.0f, 91.0f, 0.0f}, {435.0f, 91.0f, 0.0f}};
constexpr float kIconLift = 45.0f;
constexpr XMath::XVector3f kScreenCentre = {240.0f, 136.0f, 0.0f};
const StaticGraphics::Frame kStatsFrame = {0.0f, 128.0f, 63.0f, 63.0f};

// Puts the text into the given instance and measures it, so one instance can serve several keys in
// turn. Without a text manager the key itself is measured; without an instance the width is 0.
float TextWidth(XTextInstance* pText, const char* pKey)
{
    if (!pText) return 0.0f;
    const XString text = g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey);
    pText->SetTextUTF8(text.c_str());
    return pText->GetWidth();
}

}  // namespace

ChooseMultiplayerPlatform::ChooseMultiplayerPlatform() = default;

ChooseMultiplayerPlatform::~ChooseMultiplayerPlatform()
{
    // Entries are null where CreateModels could not make a model, hence the check before the mesh
    // instance is released.
    for (QimPtr<BaseMesh>& model : m_pModels)
        if (model) model->ReleaseInstance();
}

void ChooseMultiplayerPlatform::ScreenStackPush()
{
    BaseScreen::ScreenStackPushT(CLSID_ChooseMultiplayerPlatform, "ChooseMultiplayerPlatform", true);
}

// Update uses remainders of this number as table indexes, so a replacement source must not return
// negative values.
int ChooseMultiplayerPlatform::Random() { return s_pfnRandom ? s_pfnRandom() : std::rand(); }

// The ramp falls from 12 to -12 within each 2000 ms, and negating it in every other period joins
// the ends without a jump. At 500 ms the ramp is 6 and the result -6; at 1999 ms it is almost 12;
// at 2500 ms the ramp is 6 again but is returned as it is, on the way back down.
float ChooseMultiplayerPlatform::IconWidth(uint32_t now)
{
    const float ramp = kIconSize * (1.0f - static_cast<float>(now % kSpinMs) / 1000.0f);
    return now % (2 * kSpinMs) < kSpinMs ? -ramp : ramp;
}

// ---- activation

void ChooseMultiplayerPlatform::Init()
{
    BaseScreen::Init();
    if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();

    // The widths are needed before the network menu is filled, so a temporary font instance
    // measures both texts and is let go at the end of the block. If it cannot be made both widths
    // stay 0, which counts as a tie and puts "Create" first.
    float createWidth = 0.0f, joinWidth = 0.0f;
    {
        QimPtr<IXResourceInstance> made;
        if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("Font", made.Receive(), kSceneText, 0)) && made &&
            made->GetKind() == kResourceText) {
            auto* text = static_cast<XTextInstance*>(made.get());
            createWidth = TextWidth(text, "FEText.CreateNetGame");
            joinWidth = TextWidth(text, "FEText.JoinNetGame");
        }
    }
    m_pLocalBox = AddListBox(-1, "ChooseMulti", 0.0f, 73.0f, 0.0f, 500.0f, 65.0f, kFill, kSecond, kBorder, 0, 0);
    if (m_pLocalBox && m_pLocalBox->m_pMenu) {
        ScrolledMenu* menu = m_pLocalBox->m_pMenu;
        menu->AddSpacer("Pad", 6.0f);
        menu->AddTextItemSized("PlayLocal", "FEText.PlayLocal", Action::Make(this, &ChooseMultiplayerPlatform::OnPlayLocal),
                               22.0f, 280.0f);
    }
    m_pNetworkBox = AddListBox(-1, "ChooseMulti", 0.0f, -7.0f, 0.0f, 500.0f, 130.0f, kFill, kSecond, kBorder, 0, 0);
    if (m_pNetworkBox && m_pNetworkBox->m_pMenu) {
        ScrolledMenu* menu = m_pNetworkBox->m_pMenu;
        // The two items are wrapped in lambdas so that their order can be swapped while the
        // spacers of 7, 6 and 4 units stay where they are.
        auto addJoin = [&] {
            menu->AddTextItemSized("Join", "FEText.JoinNetGame", Action::Make(this, &ChooseMultiplayerPlatform::OnJoin), 22.0f,
                                   320.0f);
        };
        auto addCreate = [&] {
            menu->AddTextItemSized("Create", "FEText.CreateNetGame", Action::Make(this, &ChooseMultiplayerPlatform::OnCreate),
                                   22.0f, 320.0f);
        };
        const bool createFirst = CreateFirst(createWidth, joinWidth);
        menu->AddSpacer("Pad", 7.0f);
        createFirst ? addCreate() : addJoin();
        menu->AddSpacer("Pad", 6.0f);
        createFirst ? addJoin() : addCreate();
        menu->AddSpacer("Pad", 4.0f);
    }
    SetDefaultSelection(m_pLocalBox.get());
    SetBackCallback(Action::Make(this, &ChooseMultiplayerPlatform::Back));

    m_pStatsButton = AddGraphic(-1, "OfflineStatsButton", "febuttonsmore", 128, 256, &kStatsFrame, 1, 0,
                                {212.0f, -98.0f, 0.0f}, 38.0f, 38.0f, 0, kSceneText);
    // The choice is made once, as the screen is built: with a human team of the user's the button
    // leads to the statistics, otherwise to the prompt to create a team. A team made while this
    // screen exists does not change the callback.
    if (m_pStatsButton && g_pFrontendMan) {
        using Frontend = GenericCallback::ZeroParam<FrontendMan>;
        m_pStatsButton->SetCrossCallback(
            g_pGameDataMan && g_pGameDataMan->HasUserHumanTeam()
                ? Frontend::Make(g_pFrontendMan, &FrontendMan::GotoOfflineStats)
                : GenericCallback::OneParam<FrontendMan, BaseScreen*>::Make(g_pFrontendMan, this, &FrontendMan::PromptCreateTeam));
    }
    CreateModels();
    if (g_pGameDataMan) g_pGameDataMan->ClearExtraWeaponsFlag();
    CreateIcons();
}

// Works in two passes because the clip numbers come from model 0, which must have its mesh loaded
// before FindAnim is asked. The other models use the same numbers, as all six load the same mesh.
void ChooseMultiplayerPlatform::CreateModels()
{
    for (uint32_t i = 0; i < kModels; ++i) {
        QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
        // A model that fails here leaves its entry null and the loop goes on, so the indexes of
        // the others still match the tables.
        if (!made || !ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) continue;
        m_pModels[i] = static_cast<BaseMesh*>(made.get());
        BaseMesh* model = m_pModels[i].get();
        model->Init();
        if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, model))) g_pTaskMan->m_bTreeChanged = 1;
        model->SetMesh("frimbo");
        model->LoadMesh(kSceneModels);
        XMeshInstance* instance = model->GetInstance();
        if (!instance) continue;
        // Models with an even index are turned half a circle about the y axis, so the shown pair,
        // 4 on the left and 5 on the right, face opposite ways.
        const XMath::XVector3f turn = {0.0f, i % 2 == 0 ? kPi : 0.0f, 0.0f}, scale = {kModelScale, kModelScale, kModelScale};
        instance->SetRotation(&turn, 0);
        instance->SetVisible(true);
        instance->SetScale(&scale, 0);
    }
    if (m_pModels[0]) {
        m_nIdleAnim = m_pModels[0]->FindAnim("Breathe");
        for (uint32_t n = 0; n < kClips; ++n) m_aAnims[n] = m_pModels[0]->FindAnim(kClipNames[n]);
    }
    for (uint32_t i = 0; i < kModels; ++i) {
        BaseMesh* model = m_pModels[i].get();
        if (!model) continue;
        model->PlayAnim(kFirstClips[i] < 0 ? m_nIdleAnim : m_aAnims[kFirstClips[i]], 0, false, 1.0f, 0.0f);
        XMeshInstance* instance = model->GetInstance();
        if (!instance) continue;
        // The table counts from the lower left corner, the page from its centre: model 4 at (45,
        // 91) becomes (-195, -45).
        XMath::XVector3f at = {kModelPlaces[i].x - kScreenCentre.x, kModelPlaces[i].y - kScreenCentre.y, 0.0f};
        if (BaseWindow* root = PlaceOnPage(-1, &at); root && root->GetMeshNode()) root->GetMeshNode()->AttachChild(instance, nullptr);
        instance->SetPosition(&at, 0);
        // Overrides the visibility set in the first pass: models 0 to 3 are hidden, yet they still
        // play clips and are scaled in Update.
        instance->SetVisible(i >= 4);
    }
}

void ChooseMultiplayerPlatform::CreateIcons()
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("NetworkIcons", made.Receive(), kSceneModels, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return;
    m_pIcons = static_cast<XSpriteSetInstance*>(made.get());
    // The arrays filled below are indexed by these counts, so if either is refused the whole set
    // is dropped and Update finds no icons.
    if (QIM_FAILED(m_pIcons->SetSpriteCount(kIcons)) || QIM_FAILED(m_pIcons->SetFrameCount(2))) {
        m_pIcons = nullptr;
        return;
    }
    // The picture holds the two symbols side by side, in texture coordinates from 0 to 1. The
    // first frame is 0.48 wide rather than 0.5 and so ends short of the second.
    if (XMath::XCoord2f* origins = m_pIcons->GetFrameCoordArray()) {
        origins[0] = {0.0f, 0.0f};
        origins[1] = {0.5f, 0.0f};
    }
    if (XMath::XVector2f* sizes = m_pIcons->GetFrameSizeArray()) {
        sizes[0] = {0.48f, 1.0f};
        sizes[1] = {0.5f, 1.0f};
    }
    XMath::XCoord3f* positions = m_pIcons->GetPositionArray();
    for (uint32_t i = 0; positions && i < kIcons; ++i) {
        const XMath::XVector3f& model = kModelPlaces[4 + i];
        // With the lift of 45 the height is 91 + 45 - 136 = 0, so the icons sit at (-195, 0) and
        // (195, 0).
        positions[i] = {model.x - kScreenCentre.x, model.y + kIconLift - kScreenCentre.y, 0.0f};
    }
    if (XMath::XVector2f* sizes = m_pIcons->GetSizeArray())
        for (uint32_t i = 0; i < kIcons; ++i) sizes[i] = {kIconSize, kIconSize};
    if (XMath::XColor4ub* colours = m_pIcons->GetColorArray())
        for (uint32_t i = 0; i < kIcons; ++i) colours[i] = {255, 255, 255, 255};
    if (uint8_t* enable = m_pIcons->GetEnableArray())
        for (uint32_t i = 0; i < kIcons; ++i) enable[i] = 1;
    if (float* rotations = m_pIcons->GetRotationArray())
        for (uint32_t i = 0; i < kIcons; ++i) rotations[i] = 0.0f;
    if (uint8_t* frames = m_pIcons->GetFrameNumberArray())
        for (uint32_t i = 0; i < kIcons; ++i) frames[i] = static_cast<uint8_t>(i);
    if (m_pOverlayRoot && m_pOverlayRoot->GetMeshNode()) m_pOverlayRoot->GetMeshNode()->AttachChild(m_pIcons.get(), nullptr);
    m_pIcons->SetVisible(true);
}

void ChooseMultiplayerPlatform::Shutdown()
{
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseScreen::Shutdown();
}

// ---- per tick

uint32_t ChooseMultiplayerPlatform::Update(uint32_t now)
{
    BaseScreen::Update(now);
    for (uint32_t i = 0; i < kModels; ++i) {
        BaseMesh* model = m_pModels[i].get();
        // A new clip is picked only once the model reports none playing, so a running clip is
        // never cut short here.
        if (!model || model->GetCurrentAnim() != BaseMesh::kNoAnim) continue;
        if (Random() % 5 != 0) {
            model->PlayAnim(m_nIdleAnim, 0, false, 1.0f, 0.0f);
            continue;
        }
        // Hidden models draw clips 0 to 9 and the shown ones 2 to 11, so the sum stays below
        // kClips. The last clip, 12, is never drawn here and appears only as the first clip of
        // model 3.
        const int32_t r = Random() % 10 + (i >= 4 ? 2 : 0);
        model->PlayAnim(m_aAnims[r], 0, false, 1.0f, 0.0f);
    }
    if (m_pIcons) {
        NetiPhoneInternet* online = NetiPhoneInternet::GetInstance();
        // The left icon keeps frame 0; the right one is set again on each update, so it follows
        // the server's state while the screen is open and falls back to frame 0 when there is no
        // online object.
        if (uint8_t* frames = m_pIcons->GetFrameNumberArray()) frames[1] = online && online->IsServerReachable() ? 1 : 0;
        if (XMath::XVector2f* sizes = m_pIcons->GetSizeArray())
            for (uint32_t i = 0; i < kIcons; ++i) sizes[i] = {IconWidth(now), kIconSize};
    }
    if (m_bIntro) {
        // The intro counts from the first update rather than from Init, so time spent loading does
        // not eat into it. A start of 0 means not yet set.
        if (m_uIntroStart == 0) m_uIntroStart = now;
        // Growth is linear: 125 ms after the start the scale is 5.5 x 125 / 250 = 2.75. The intro
        // ends only when the value passes 5.5, and that update still applies the clamped scale, so
        // the models finish at exactly full size.
        float f = kFullScale * static_cast<float>(now - m_uIntroStart) / static_cast<float>(kIntroMs);
        if (f > kFullScale) {
            f = kFullScale;
            m_bIntro = 0;
        }
        // The engine refuses a z scale of 0: the first update draws the smallest it takes.
        const float z = std::max(f, kSmallestScale);
        const XMath::XVector3f scale = {f, f, z};
        for (QimPtr<BaseMesh>& model : m_pModels)
            if (model && model->GetInstance()) model->GetInstance()->SetScale(&scale, 0);
    }
    return 20;
}

// ---- callbacks

void ChooseMultiplayerPlatform::OnPlayLocal()
{
    // Without a front end manager the press does nothing, here and in the two callbacks below.
    if (g_pFrontendMan) g_pFrontendMan->SelectGame(kPlayLocal, this);
}

void ChooseMultiplayerPlatform::OnCreate()
{
    if (g_pFrontendMan) g_pFrontendMan->SelectGame(kCreate, this);
}

void ChooseMultiplayerPlatform::OnJoin()
{
    if (g_pFrontendMan) g_pFrontendMan->SelectGame(kJoin, this);
}
