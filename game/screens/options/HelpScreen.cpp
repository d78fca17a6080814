/*
 * Builds all 22 pages in Init from the kPages table, so that turning a page later means showing,
 * hiding and moving what already exists. A page's kind follows from its index: 0 is the contents
 * list, the kSectionPages are bare titles, and the rest carry a text. Update reacts when the
 * current page differs from m_nLastPage, while FrameUpdate drives the text, the wind bar and the
 * frame's colour on each call. The PauseGame(true) in Init is paired with the PauseGame(false) in
 * Shutdown, which also releases the models and reports the pages read.
 */
#include "game/screens/options/HelpScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/modes/ModeSprites.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/services/Analytics.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DEFINE_GUID(CLSID_HelpScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1D);

QIM_BEGIN_INTERFACE_MAP(HelpScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HelpScreen, BaseScreen, &CLSID_HelpScreen)

namespace {

struct PageEntry {
    const char* pTitle;
    const char* pBody;     // null: no text
    const char* pPicture;  // null: no picture
};

// The row's index is the page number. kSectionPages, kCreaturePages and the tests for page 20
// refer to rows by index, so inserting or moving a row means changing those as well.
const PageEntry kPages[HelpScreen::kPageCount] = {
    {"FE.Tut.Title.Contents", nullptr, nullptr},
    {"FE.Tut.Cont.IntroRules", nullptr, nullptr},
    {"FE.Tut.Title.Intro", "FE.Tut.Intro1", nullptr},
    {"FE.Tut.Title.Rules2", "FE.Tut.Rules1", nullptr},
    {"FE.Tut.Cont.Movement", nullptr, nullptr},
    {"FE.Tut.Title.Walk", "FE.Tut.Walk", "tutorial_pellummove"},
    {"FE.Tut.Title.Jump", "FE.Tut.Jump", "tutorial_jump"},
    {"FE.Tut.Cont.Camera", nullptr, nullptr},
    {"FE.Tut.Title.CamMove", "FE.Tut.CamMove", "tutorial_cammove"},
    {"FE.Tut.Title.CamZoom", "FE.Tut.CamZoom", "tutorial_pinch"},
    {"FE.Tut.Title.CamCentre", "FE.Tut.Cam.Centre", "tutorial_centre"},
    {"FE.Tut.Cont.Weapons", nullptr, nullptr},
    {"FE.Tut.Title.Weapon2", "FE.Tut.WeapPanel", "tutorial_weapons"},
    {"FE.Tut.Title.Weapon1", "FE.Tut.WeapPanel2", "tutorial_weapons2"},
    {"FE.Tut.Title.Fuse", "FE.Tut.Fuse", "tutorial_fuse"},
    {"FE.Tut.Title.Aim2", "FE.Tut.Aim1", "tutorial_aim"},
    {"FE.Tut.Title.Aim1", "FE.Tut.AimReticle", "tutorial_reticules"},
    {"FE.Tut.Title.Fire", "FE.Tut.Fire", "tutorial_firebutton"},
    {"FE.Tut.Title.AltFire", "FEText.SecondaryFire", "tutorial_alternatefire"},
    {"FE.Tut.Title.GoldenDonkey", "FE.Tut.GoldenDonkey", "GDonkeyFirstUse"},
    {"FE.Tut.Cont.HUD", nullptr, nullptr},
    {"FE.Tut.Title.HUD", "FEText.HUDToggle", nullptr},
};

constexpr uint32_t kSectionPages[] = {1, 4, 7, 11, 20};
// Page 20 is a section without creatures, so from page 10 to the end of the book they stay on page
// 11.
constexpr int32_t kCreaturePages[] = {1, 4, 7, 11};

// The creatures' pose on a section page: hat, idle clip, three show-off clips (indices into
// the creature clips), and the idle plays after a show-off clip from a random number.
struct Pose {
    uint32_t hat;
    uint32_t idle;
    uint32_t showOff[3];
    int32_t (*idlePlays)(uint32_t random);
};
// Row i belongs to kCreaturePages[i], so the two arrays must keep the same length and order. The
// idle counts drawn are 1 to 3, 4 to 6, 0, and 1 or 2. With 0, on page 7, one show-off clip
// follows another directly.
const Pose kPoses[] = {
    {51, 0, {2, 3, 4}, [](uint32_t r) { return static_cast<int32_t>(r % 3 + 1); }},
    {0, 1, {5, 6, 7}, [](uint32_t r) { return static_cast<int32_t>(r % 3 + 4); }},
    {0, 0, {8, 9, 10}, [](uint32_t) { return 0; }},
    {3, 0, {11, 12, 13}, [](uint32_t r) { return static_cast<int32_t>((r & 1) + 1); }},
};

// Null for a page the creatures do not stand on, including the -1 that m_nCreaturePage holds until
// they are first placed.
const Pose* PoseOf(int32_t page)
{
    for (uint32_t i = 0; i < std::size(kCreaturePages); ++i)
        if (kCreaturePages[i] == page) return &kPoses[i];
    return nullptr;
}

// The backdrops the book does not stand on, and how many themes the draw takes from.
const char* const kAvoidedThemes[] = {"Arctic", "London", "Hawaii"};
// Indices 0 to 12 are drawn. At least one of them must give a theme that is not avoided, or the
// loop in SwapBackdrop would not end.
constexpr uint32_t kDrawnThemes = 13;
// The match is exact and case-sensitive, and a null name counts as not avoided.
bool IsAvoided(const char* pTheme)
{
    for (const char* avoided : kAvoidedThemes)
        if (pTheme && std::strcmp(pTheme, avoided) == 0) return true;
    return false;
}

constexpr uint8_t kSceneText = 23;
constexpr uint8_t kScenePicture = 24;
constexpr float kWrapWidth = 415.0f;
constexpr uint32_t kTextColour = 0xFFFAFAFA;
constexpr uint32_t kTextShadow = 0xFF000000;
constexpr XMath::XColor4ub kFrameStart = {0, 174, 87, 190};
constexpr XMath::XColor4ub kFrameEnd = {240, 253, 0, 190};
constexpr float kPi = 3.14159265f;

}  // namespace

void HelpPage::SetVisible(bool visible)
{
    const uint8_t shown = visible ? 1 : 0;
    if (pList) pList->m_bVisible = shown;
    if (pTitle) pTitle->m_bVisible = shown;
    if (pPicture) pPicture->SetVisible(visible);
    // Without a body key the page's TextLayout was not set up by BuildContentPage, so it is left
    // alone.
    if (bodyKey.IsEmpty()) return;
    text.SetVisible(visible);
    if (visible) {
        XString body = bodyKey;
        text.SetText(body, 0, kWrapWidth);
    }
}

// m_aCreatureClips has no initialiser in the class, so it is filled here. The entries stay kNoAnim
// if the left creature cannot be made.
HelpScreen::HelpScreen()
{
    m_nLayout = -1;
    for (int32_t& clip : m_aCreatureClips) clip = BaseMesh::kNoAnim;
}

// After a Shutdown the model pointers are already null and this second release does nothing.
HelpScreen::~HelpScreen() { ReleaseModels(); }

bool HelpScreen::IsSectionPage(uint32_t page)
{
    return std::find(std::begin(kSectionPages), std::end(kSectionPages), page) != std::end(kSectionPages);
}

// The strict comparison keeps the earlier candidate on a tie: page 9 is two away from both 7 and
// 11 and gives 7, while page 10 gives 11. The page is made signed first, because 4 minus 9 would
// wrap around in unsigned arithmetic.
int32_t HelpScreen::NearestCreaturePage(uint32_t page)
{
    int32_t best = kCreaturePages[0];
    for (int32_t candidate : kCreaturePages)
        if (std::abs(candidate - static_cast<int32_t>(page)) < std::abs(best - static_cast<int32_t>(page))) best = candidate;
    return best;
}

void HelpScreen::Init()
{
    BaseScreen::Init();
    PauseScreen::PauseGame(true);
    // With the book open on page 0 this differs from the current page, so the first Update runs
    // its page-change step for the opening page too.
    m_nLastPage = 2;
    SwapBackdrop();

    m_pBackgroundBox = AddListBox(-1, "HelpBackgroundBox", 20.0f, 30.0f, 0.0f, 530.0f, 202.0f, kFrameStart,
                                  FrontEndPalette[15], FrontEndPalette[17], 0, -1);
    if (m_pBackgroundBox) {
        m_pBackgroundBox->m_bBorderShown = 0;
        if (m_pBackgroundBox->m_pMenu) m_pBackgroundBox->m_pMenu->AddSpacer("Pad", 192.0f);
    }
    // CreatePage has to come first for each page, since the builders read the list it stores.
    for (uint32_t page = 0; page < kPageCount; ++page) {
        CreatePage(page);
        if (page == 0) BuildContentsPage();
        else if (IsSectionPage(page)) BuildSectionPage(page);
        else BuildContentPage(page);
    }
    CreateModels();
    // Needs the models and clip indices from CreateModels; it also starts the first clip.
    PlaceCreatures(1);
    ShowNearbyPages();
    const StaticGraphics::Frame icon = {64.0f, 128.0f, 63.0f, 63.0f};
    if (QimPtr<StaticGraphics> whatsNew = AddGraphic(-1, "WhatsNewIcon", "febuttonsmore", 128, 256, &icon, 1, 0,
                                                     {212.0f, -98.0f, 0.0f}, 38.0f, 38.0f, 0, kSceneText))
        whatsNew->SetHotSpotCallback(kMainHotSpot, GenericCallback::ZeroParam<HelpScreen>::Make(this, &HelpScreen::OnWhatsNew));
    SetBackCallback(GenericCallback::ZeroParam<HelpScreen>::Make(this, &HelpScreen::OnBack));
}

void HelpScreen::SwapBackdrop()
{
    FrontendBackground* backdrop = g_pFrontendBackground;
    if (!g_pFlowLink || g_pFlowLink->m_eState != kGameFlowFrontEnd || !backdrop || !IsAvoided(backdrop->GetTheme().c_str()))
        return;
    const char* theme = nullptr;
    // Draws again until the name is not an avoided one; a random value of 27, for example, gives
    // index 1.
    do theme = FrontendBackground::GetThemeName(static_cast<uint32_t>(std::rand()) % kDrawnThemes);
    while (IsAvoided(theme));
    backdrop->SetTheme(theme, true);
}

// Leaves the page with a list and no content. The empty body key set here is what marks a page as
// having no text until BuildContentPage fills it in. If the list cannot be made the page stays
// without one, and the builders check for that.
void HelpScreen::CreatePage(uint32_t page)
{
    HelpPage& p = m_aPages[page];
    p.pList = nullptr;
    p.pSpacer = nullptr;
    p.pTitle = nullptr;
    p.pPicture = nullptr;
    p.bodyKey = "";
    p.pList = AddListBox(static_cast<int32_t>(page), "Help", 0.0f, 30.0f, 0.0f, 420.0f, 202.0f, FrontEndPalette[13],
                         FrontEndPalette[15], FrontEndPalette[14], 0, -1);
    if (!p.pList) return;
    p.pList->m_bBackgroundShown = 0;
    p.pList->m_bBorderShown = 0;
    if (p.pList->m_pMenu) {
        // The contents page adds rows of its own, so its pad is just 1; on the other pages the pad
        // is the list's single entry.
        p.pSpacer = p.pList->m_pMenu->AddSpacer("Pad", page == 0 ? 1.0f : 192.0f);
        if (p.pSpacer) p.pSpacer->m_bVisible = 0;
    }
}

void HelpScreen::BuildContentsPage()
{
    ScrolledMenu* menu = m_aPages[0].pList ? m_aPages[0].pList->m_pMenu : nullptr;
    if (!menu) return;
    menu->AddTextItemSized("ContentsSection", kPages[0].pTitle, nullptr, 25.0f, 355.0f);
    menu->AddSpacer("Pad", 4.0f);
    for (uint32_t section : kSectionPages) {
        menu->AddSpacer("Pad", 3.0f);
        // The link skips the section's title page and opens the first content page after it:
        // section 1 leads to page 2, and section 20 to page 21, the last one.
        menu->AddTextItemSized("ContentsSection", kPages[section].pTitle,
                               GenericCallback::OneParam<HelpScreen, int32_t>::Make(
                                   this, static_cast<int32_t>(section + 1), &HelpScreen::OnContentsEntry),
                               21.0f, 355.0f);
    }
}

void HelpScreen::BuildSectionPage(uint32_t page)
{
    // On page 20 the title is moved from 30 to 88 because the wind bar stands there at height 6.
    const XMath::XVector3f at = {0.0f, page == 20 ? 88.0f : 30.0f, 0.0f};
    m_aPages[page].pTitle =
        AddStaticTextSized(static_cast<int32_t>(page), "Title", kPages[page].pTitle, at, 0, 0, kSceneText, 1, 27.0f, 0.0f, 300.0f);
}

void HelpScreen::BuildContentPage(uint32_t page)
{
    HelpPage& p = m_aPages[page];
    const PageEntry& entry = kPages[page];
    p.pTitle = AddStaticTextSized(static_cast<int32_t>(page), "Title", entry.pTitle, {0.0f, 110.0f, 0.0f}, 0, 0,
                                  kSceneText, 1, 25.0f, 370.0f, 410.0f);
    // With a picture the text sits at -63, leaving the middle of the page to the picture at 8;
    // without one it starts at 48 and gets 138 instead of 54 as its last measure.
    if (entry.pBody) {
        if (entry.pPicture)
            p.text.Init(0.0f, -63.0f, kSceneText, 1, 1, kTextColour, kTextShadow, 0, 19.0f, 2.0f, 54.0f);
        else
            p.text.Init(0.0f, 48.0f, kSceneText, 1, 1, kTextColour, kTextShadow, 1, 19.0f, 2.0f, 138.0f);
        p.text.SetOwner(p.pList ? p.pList->GetMeshNode() : nullptr, this);
        p.bodyKey = entry.pBody;
        XString body = p.bodyKey;
        p.text.SetText(body, 0, kWrapWidth);
    }
    if (entry.pPicture && p.pList) {
        p.pPicture = ModeSprites::Make(entry.pPicture, kScenePicture, p.pList->GetMeshNode(), 1,
                                       &ModeSprites::kWholeTexture, 1, {123.0f, 57.0f});
        const XMath::XVector3f at = {0.0f, 8.0f, 0.0f};
        if (p.pPicture) p.pPicture->SetPosition(&at, 0);
    }
}

void HelpScreen::CreateModels()
{
    // The static cast is valid only for an entity whose class derives from BaseMesh, so anything
    // else becomes a null pointer, which the users of the models test for.
    auto asMesh = [](const QimPtr<BaseEntity>& entity) {
        return entity && ClassDerivesFrom(entity->GetClass(), BaseMesh::GetClassObject())
                   ? QimPtr<BaseMesh>(static_cast<BaseMesh*>(entity.get()))
                   : QimPtr<BaseMesh>();
    };
    m_pWindBar = asMesh(AddMesh(20, CLSID_BaseMesh, "HudWindBar", kSceneText, {-68.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                                {2.46f, 2.0f, 2.0f}));
    if (m_pWindBar) {
        const char* const clips[3] = {"Base", "Fan", "Right4"};
        for (uint32_t i = 0; i < 3; ++i) m_aWindBarClips[i] = m_pWindBar->FindAnim(clips[i]);
    }
    m_pCreatureLeft = asMesh(
        AddMesh(1, CLSID_BaseMesh, "frimbo", kSceneText, {-177.0f, 20.0f, 0.0f}, {0.0f, kPi, 0.0f}, {5.0f, 5.0f, 5.0f}));
    m_pCreatureRight = asMesh(
        AddMesh(1, CLSID_BaseMesh, "frimbo", kSceneText, {177.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f}));
    // Both creatures are the same "frimbo" mesh, so the indices found on the left one are used for
    // both.
    if (m_pCreatureLeft)
        for (uint32_t i = 0; i < kCreatureClipCount; ++i) m_aCreatureClips[i] = m_pCreatureLeft->FindAnim(kCreatureClips[i]);
}

// Moves the pair to a section page, dresses them in its hat and starts a clip. When a model or the
// game data is absent it returns before storing the page, so Update tries again at the next page
// change.
void HelpScreen::PlaceCreatures(int32_t page)
{
    if (!m_pCreatureLeft || !m_pCreatureRight || !g_pGameDataMan) return;
    m_nCreaturePage = page;
    const float centre = static_cast<float>(page) * kPageWidth;
    const Pose* pose = PoseOf(page);
    const uint32_t hat = pose ? pose->hat : 0;
    BaseMesh* creatures[2] = {m_pCreatureLeft.get(), m_pCreatureRight.get()};
    for (uint32_t i = 0; i < 2; ++i) {
        if (XMeshInstance* instance = creatures[i]->GetInstance()) {
            // Positions count from the start of the book: on page 4 the left creature stands at 4
            // * kPageWidth - 177.
            const XMath::XVector3f at = {centre + (i == 0 ? -177.0f : 177.0f), 20.0f, 0.0f};
            instance->SetPosition(&at, 0);
        }
        g_pGameDataMan->BuildTeamSkin(hat, 0, 0, creatures[i], false);
    }
    PickCreatureAnim();
}

// Plays the page's idle clip while the idle count lasts, then one show-off clip, and draws a new
// count. On page 1 with the count at 0, a draw of 5 picks showOff[2], "Sneeze", and a draw of 7
// then gives two plays of "Breathe". The count is not reset when the creatures move, so idles left
// over from one page are played on the next.
void HelpScreen::PickCreatureAnim()
{
    uint32_t clip = 0;  // "Breathe"
    if (const Pose* pose = PoseOf(m_nCreaturePage)) {
        if (m_nIdleCount > 0) {
            --m_nIdleCount;
            clip = pose->idle;
        } else {
            clip = pose->showOff[LocalRandomU32() % 3];
            m_nIdleCount = pose->idlePlays(LocalRandomU32());
        }
    } else if (m_nIdleCount > 0) {
        --m_nIdleCount;
    }
    // Both get the same clip at the same moment, which lets Update watch the left one alone.
    for (BaseMesh* creature : {m_pCreatureLeft.get(), m_pCreatureRight.get()})
        if (creature) creature->PlayAnim(m_aCreatureClips[clip], 0, false, 1.0f, 0.0f);
}

void HelpScreen::ShowNearbyPages()
{
    // Adding 1 to the page rather than subtracting it from the current one avoids an unsigned wrap
    // at page 0. Page 0 shows 0 and 1; page 5 shows 4, 5 and 6.
    for (uint32_t page = 0; page < kPageCount; ++page)
        m_aPages[page].SetVisible(page + 1 >= m_uCurrentPage && page <= m_uCurrentPage + 1);
}

uint32_t HelpScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_uCurrentPage != m_nLastPage) {
        m_nLastPage = m_uCurrentPage;
        // The flag is set, not counted up, so coming back to a page does not count twice. Contents
        // and section pages are left out.
        if (m_uCurrentPage < kPageCount && m_uCurrentPage != 0 && !IsSectionPage(m_uCurrentPage))
            m_aPageRead[m_uCurrentPage] = 1;
        ShowNearbyPages();
        const int32_t nearest = NearestCreaturePage(m_uCurrentPage);
        // Pages that share the same nearest section leave the creatures where they are, without
        // building their skins again.
        if (nearest != m_nCreaturePage) PlaceCreatures(nearest);
    }
    // No current clip means the last one has ended, so the next is chosen.
    if (m_pCreatureLeft && m_pCreatureLeft->GetCurrentAnim() == BaseMesh::kNoAnim) PickCreatureAnim();
    // If the clock has not moved since the last Update, the creatures are stepped with the clock
    // of the latest FrameUpdate instead.
    const uint32_t step = clock == m_nLastUpdateTime ? m_nFrameTime : clock;
    for (BaseMesh* creature : {m_pCreatureLeft.get(), m_pCreatureRight.get()})
        if (creature) creature->Update(step);
    m_nLastUpdateTime = clock;
    return 20;
}

uint32_t HelpScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    if (m_uCurrentPage < kPageCount && !m_aPages[m_uCurrentPage].bodyKey.IsEmpty()) {
        TextLayout& text = m_aPages[m_uCurrentPage].text;
        text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
        text.Update(clock, false);
    }
    if (XMeshInstance* bar = m_pWindBar ? m_pWindBar->GetInstance() : nullptr) {
        // The fan runs from 0 to 1 every 1000 units of the clock: at 2350 it is at 0.35. "Base" is
        // held at 1, and a clip with a negative index is skipped.
        const float fan = static_cast<float>(clock % 1000) / 1000.0f;
        const float times[3] = {1.0f, fan, fan};
        for (uint32_t i = 0; i < 3; ++i)
            if (m_aWindBarClips[i] >= 0) bar->SetAnimClipState(static_cast<uint32_t>(m_aWindBarClips[i]), times[i], 1.0f);
    }
    m_nFrameTime = clock;
    if (m_pBackgroundBox) {
        // The offset goes negative as the book scrolls on. At -5040 the fraction is 0.5 and the
        // red part is 120; the clamp keeps a scroll past either end from pushing the colour out of
        // range.
        const float f = std::clamp(GetScrollOffset() / -10080.0f, 0.0f, 1.0f);
        auto mix = [f](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(static_cast<float>(a) + f * (static_cast<float>(b) - static_cast<float>(a)));
        };
        m_pBackgroundBox->SetColour({mix(kFrameStart.r, kFrameEnd.r), mix(kFrameStart.g, kFrameEnd.g),
                                     mix(kFrameStart.b, kFrameEnd.b), mix(kFrameStart.a, kFrameEnd.a)});
    }
    return 0;
}

// The instance is released while the pointer still holds the mesh, and clearing the pointer makes
// a repeated call harmless.
void HelpScreen::ReleaseModels()
{
    for (QimPtr<BaseMesh>* model : {&m_pCreatureLeft, &m_pCreatureRight, &m_pWindBar}) {
        if (*model) (*model)->ReleaseInstance();
        *model = nullptr;
    }
}

// Each flag is 0 or 1, so the sum is at most 16, the number of content pages.
uint32_t HelpScreen::CountPagesRead() const
{
    uint32_t read = 0;
    for (uint32_t flag : m_aPageRead) read += flag;
    return read;
}

void HelpScreen::Shutdown()
{
    BaseScreen::Shutdown();
    ReleaseModels();
    PauseScreen::PauseGame(false);
    char count[16];
    std::snprintf(count, sizeof count, "%d", static_cast<int32_t>(CountPagesRead()));
    TrackEvent("Options", "HelpPagesRead", count);
    if (PellumMan* pellums = PellumMan::GetInstance())
        if (Pellum* first = pellums->GetPellum(0)) first->RebuildSkin();
    Analytics::EndTimedEvent();
}

// Leaving from inside the book takes two steps: the first goes to the contents page, the second
// closes the screen.
void HelpScreen::OnBack()
{
    if (m_uCurrentPage != 0) GotoPage(0);
    else Back();
}

void HelpScreen::OnContentsEntry(int32_t page) { GotoPage(static_cast<uint32_t>(page)); }

void HelpScreen::OnWhatsNew()
{
    PopupConfirmWindow::ShowMessage("ShowWhatsNew", "FEText.WhatsNewTitle", "FEText.WhatsNew", 0, this, nullptr);
}
