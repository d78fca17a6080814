/*
 * Shows the menu's backdrop, logo, fade model, stars and promo logo. Init makes the models with a
 * randomly picked theme, the Show and Hide methods change what is visible, and FrameUpdate moves
 * the promo logo and takes the main logo from its intro clip to its loop. SetTheme replaces only
 * the backdrop and starts no clip, so RestartAnims has to follow it, as in Init. A model that
 * cannot be made stays null, and the small helpers Play, Show and Place skip null models, so the
 * rest carries on.
 */
#include "game/world/background/FrontendBackground.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(CLSID_FrontendBackground, 0x0144B32B, 0xE25F, 0x45B9, 0xA0, 0x76, 0x04, 0xB3, 0x50, 0x69, 0xC7, 0x0A);

QIM_BEGIN_INTERFACE_MAP(FrontendBackground)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FrontendBackground, BaseEntity, &CLSID_FrontendBackground)

FrontendBackground* g_pFrontendBackground = nullptr;

namespace {

constexpr uint8_t kBackdropScene = 1;
constexpr uint8_t kLogoScene = 7;
constexpr uint8_t kFadeScene = 14;
constexpr uint8_t kStarScene = 23;
constexpr uint32_t kLogoLoopClip = 0;
constexpr uint32_t kLogoIntroClip = 1;
constexpr float kNormalSpeed = 1.0f;
// The attribute wins over the attributes of its slot that the shapes drawn later carry.
constexpr uint32_t kAttributeOverrideFlag = 0x02000000u;

// The order counts: IsThemeAvailable goes by these indices, with Warzone (6) to Jungle (12) free
// and the rest behind one lock flag.
const char* const kThemes[FrontendBackground::kThemeCount] = {
    "Manhattan", "Medieval", "Sport",  "Construction", "Cheese", "England", "Warzone",
    "Arctic",    "London",   "Hawaii", "Space",        "Hell",   "Jungle",  "Vidar"};

// A missing model leaves its part out, said once in the log.
QimPtr<XMeshInstance> MakeModel(const char* pName, uint8_t scene)
{
    QimPtr<XMeshInstance> model = CreateMeshInstance(pName, scene);
    if (!model) std::printf("FrontendBackground: no model %s; that part is left out\n", pName);
    return model;
}

void Play(XMeshInstance* pModel, uint32_t clip, bool loop)
{
    int32_t id = kMeshNoAnim;
    if (pModel) pModel->PlayAnim(clip, loop ? kMeshPlayLoop : 0, kNormalSpeed, &id);
}

void Show(XMeshInstance* pModel, bool visible)
{
    if (pModel) pModel->SetVisible(visible);
}

void Place(XMeshInstance* pModel, const XMath::XVector3f& at)
{
    if (pModel) pModel->SetPosition(&at, 0);
}

// Gives the shape its own copy of its shader with a depth test that always passes.
HRESULT DrawOverEverything(XActionBase*, XContainer* pNode)
{
    // The cast relies on the handler being registered for XShape in
    // MakeFadeModelDrawOverEverything.
    XShape* shape = static_cast<XShape*>(pNode);
    XContainer* old = shape->GetShader();
    QimPtr<XSimpleShader> copy = QimNewContainer<XSimpleShader>();
    QimPtr<XDepthTest> depth = QimNewAttribute<XDepthTest>();
    if (!copy || !depth) return E_FAIL;
    // A shader of another class is not copied; the shape then gets a fresh XSimpleShader with just
    // the depth test.
    if (old && ClassDerivesFrom(old->GetClass(), XSimpleShader::GetClassObject()) &&
        QIM_FAILED(XContainer::CopyFrom(copy, old)))
        return E_FAIL;
    depth->SetCompareFunction(kCompareFunctionAlways);
    depth->m_uFlags |= kAttributeOverrideFlag;
    copy->m_Attributes.Append(depth.get());
    shape->SetShader(copy);
    return S_OK;
}

bool IsThemeAvailable(uint32_t n)
{
    // The first six and the last are unlocked together; the others are always there.
    if (n >= 6 && n <= 12) return true;
    // Without game data the locked themes count as unavailable.
    return g_pGameDataMan && g_pGameDataMan->GetLockFlag(0);
}

int CRand() { return g_pGameDataMan ? g_pGameDataMan->CRand() : std::rand(); }

}  // namespace

FrontendBackground::FrontendBackground() { g_pFrontendBackground = this; }

FrontendBackground::~FrontendBackground()
{
    if (g_pFrontendBackground == this) g_pFrontendBackground = nullptr;
}

const char* FrontendBackground::GetThemeName(uint32_t n) { return n < kThemeCount ? kThemes[n] : nullptr; }

const char* FrontendBackground::PickTheme() const
{
    for (;;) {
        // The cast comes before the remainder so that the index cannot be negative. A draw of 31
        // gives 3, Construction, and is drawn again while that is locked. The loop can end because
        // seven of the fourteen themes are always free.
        const uint32_t n = static_cast<uint32_t>(CRand()) % kThemeCount;
        if (IsThemeAvailable(n)) return kThemes[n];
    }
}

void FrontendBackground::Init()
{
    m_pLogo = MakeModel("Logo", kLogoScene);
    Show(m_pLogo, false);
    m_bLogoStarted = m_bLogoLooping = false;
    m_uLogoStartTime = 0;
    m_pFadeModel = MakeModel("MenuToBlack", kFadeScene);
    SetTheme(PickTheme(), true);
    MakeFadeModelDrawOverEverything();
    for (QimPtr<XMeshInstance>& star : m_apStars) {
        star = MakeModel("Star", kStarScene);
        Show(star, false);
    }
    RestartAnims();
}

void FrontendBackground::MakeFadeModelDrawOverEverything()
{
    XNode* graph = m_pFadeModel ? m_pFadeModel->GetGraph() : nullptr;
    if (!graph) return;
    QimPtr<XAction> action = QimNewObject<XAction>();
    IXActionDispatchTable* table = action ? action->GetDispatchTable() : nullptr;
    // The handler must be in the table before Apply walks the graph, as Apply is what reaches the
    // shapes.
    if (!table || table->AddHandler(XShape::GetClassObject(), &DrawOverEverything, kActionModeInherit) < 0 ||
        action->Apply(graph) < 0)
        std::printf("FrontendBackground: the fade model keeps its depth test\n");
}

void FrontendBackground::SetTheme(const char* pTheme, bool unloadPrevious)
{
    // A null name changes nothing, so the current backdrop stays.
    if (!pTheme) return;
    // The new bundle is loaded before its model is made, and the previous one is unloaded only at
    // the end, after the old backdrop has been released.
    if (g_pFlowLink) g_pFlowLink->LoadThemeBundle(pTheme);
    m_pBackdrop = nullptr;
    const std::string theme = pTheme;
    m_vBackdropPosition = {70.0f, theme == "Cheese" ? -225.0f : theme == "England" ? -450.0f : -200.0f, -480.0f};
    const bool hiFi = UseHDLandscape(false) || (IsHiFiDevice() && SaveStore::GetInstance()->GetBool("bLowGFX"));
    // The joined name is a temporary, but it lives until this whole statement ends, so the pointer
    // holds for the call.
    m_pBackdrop = MakeModel(hiFi ? (theme + "HiFi").c_str() : pTheme, kBackdropScene);
    Place(m_pBackdrop, m_vBackdropPosition);
    if (m_pBackdrop) {
        const XMath::XVector3f scale = IsWidescreenIPhone() ? XMath::XVector3f{1.16f, 1.16f, 1.0f} : XMath::XVector3f{1, 1, 1};
        m_pBackdrop->SetScale(&scale, 0);
    }
    m_Theme = pTheme;
    if (unloadPrevious && g_pFlowLink) g_pFlowLink->UnloadPreviousThemeBundle();
}

void FrontendBackground::RestartAnims()
{
    Play(m_pBackdrop, 0, true);
    Play(m_pFadeModel, 0, false);
}

void FrontendBackground::ShowModels()
{
    Show(m_pFadeModel, true);
    Show(m_pBackdrop, true);
    Show(m_pLogo, false);
}

void FrontendBackground::HideModels()
{
    // The promo logo is released here, not just hidden, so the next ShowPromoLogo makes a new one
    // that starts from kPromoAway.
    m_pPromoLogo = nullptr;
    Show(m_pFadeModel, false);
    Show(m_pBackdrop, false);
    Show(m_pLogo, false);
}

void FrontendBackground::ShowModelsWithFade()
{
    m_pPromoLogo = nullptr;
    Show(m_pFadeModel, true);
    Show(m_pBackdrop, true);
    Show(m_pLogo, true);
    // The loading phase is pushed here and popped at the end, so an early return in between would
    // leave it pushed.
    PushLoadingPhase();
    // Clearing these makes the next FrameUpdate stamp the intro's start time.
    m_bLogoStarted = m_bLogoLooping = false;
    m_uLogoStartTime = 0;
    Play(m_pLogo, kLogoIntroClip, false);
    if (m_pLogo) {
        float a = 1.0f, b = 1.0f;
        GetAspectScale(&a, &b);
        // Only the width follows the aspect: an a of 1.25 gives 4 across and leaves 5 for the
        // other two.
        const XMath::XVector3f scale = {5.0f / a, 5.0f, 5.0f};
        m_pLogo->SetScale(&scale, 0);
    }
    PopLoadingPhase();
}

void FrontendBackground::ShowPromoLogo()
{
    if (!m_pPromoLogo) {
        m_pPromoLogo = MakeModel("PromoLogo", kLogoScene);
        if (m_pPromoLogo) {
            Place(m_pPromoLogo, {130.0f, 240.0f, 0.0f});
            const XMath::XVector3f scale = {9.0f, 9.0f, 9.0f};
            m_pPromoLogo->SetScale(&scale, 0);
            Play(m_pPromoLogo, 0, true);
            // Only a new logo starts from kPromoAway; one still sliding out turns back from where
            // it is.
            m_fPromoY = kPromoAway;
        }
    }
    m_fPromoTarget = kPromoShown;
    Show(m_pPromoLogo, true);
}

void FrontendBackground::HideLogos()
{
    // Only the stars are hidden; the main and promo logos are left as they are.
    for (QimPtr<XMeshInstance>& star : m_apStars) Show(star, false);
}

uint32_t FrontendBackground::FrameUpdate(uint32_t now)
{
    if (m_pPromoLogo) Place(m_pPromoLogo, {GameDataMan::IsIPad() ? -18.0f : -22.0f, m_fPromoY, 0.0f});
    // Each frame covers a tenth of the remaining way: from 100 towards 0 it goes 90, 81, 72.9. The
    // speed therefore follows the frame rate.
    m_fPromoY = m_fPromoY * 0.9f + m_fPromoTarget * 0.1f;
    // The easing approaches its target ever more slowly, so the logo is released by its distance
    // from kPromoShown, not on arrival. The target test spares a logo that is still far off
    // because it is coming in.
    if (m_pPromoLogo && std::fabs(m_fPromoY - kPromoShown) >= kPromoReleaseDistance && m_fPromoTarget == kPromoAway)
        m_pPromoLogo = nullptr;

    // The first frame only records the time. With a start at 5000 and an intro of 2 seconds, the
    // loop begins on the first frame after 7000.
    if (!m_bLogoStarted) {
        m_bLogoStarted = true;
        m_uLogoStartTime = now;
    } else if (!m_bLogoLooping && m_pLogo &&
               float(m_uLogoStartTime) + m_pLogo->GetAnimLength(kLogoIntroClip) * 1000.0f < float(now)) {
        m_bLogoLooping = true;
        Play(m_pLogo, kLogoLoopClip, true);
    }
    Place(m_pBackdrop, m_vBackdropPosition);
    return 0;
}
