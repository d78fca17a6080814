// The statistics screen's Dodeda Zaziru page, after a mission skipped with the Dodeda Zaziru:
// the donkey's bray, the drop with its two landing sounds, then up to five stars lit one by one
// for the rating, and only then the way out.
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/screens/match/StatsScreen.h"
#include "game/world/BaseMesh.h"

namespace {

using Action = GenericCallback::ZeroParam<StatsScreen>;

constexpr uint8_t kSceneText = 23, kSceneStars = 24, kSceneDrop = 25;
// These waits are milliseconds of the screen clock, while the two sound offsets below are seconds
// from the start of the drop clip, which is why the elapsed time is divided by 1000 before it is
// compared with them.
constexpr uint32_t kBrayToDropMs = 800, kDropToStarMs = 400, kStarMs = 350, kStarsToExitMs = 800;
constexpr float kGirderAt = 0.3f, kMagnetAt = 1.3f;
// Of the "Misc" bank.
constexpr int32_t kGirderImpactSample = 26, kMagnetDropSample = 104;
constexpr uint32_t kLitStar = 1;

void PlayMisc(int32_t sample) { AppLink::PlaySample(g_pFlowLink ? g_pFlowLink->m_hMiscBank : -1, sample); }

}  // namespace

// Builds all that the animation later reveals. The exit and the drop mesh start hidden, and
// AnimateGoldenDonkey shows each when its state is reached.
void StatsScreen::BuildGoldenDonkeyPage()
{
    MakeStatsWindow(360.0f, 210.0f);
    if (m_pListBox && m_pListBox->m_pMenu) m_pListBox->m_pMenu->AddSpacer("Padding", 210.0f);
    const StaticGraphics::Frame picture = {0.0f, 0.0f, 256.0f, 256.0f};
    m_pDonkeyImage = StaticGraphics::Create("GoldenDonkeyImage", "GDonkeyPostMatch", 256, 256, &picture, 1, 0,
                                            {0.0f, 26.0f, 0.0f}, 140.0f, 140.0f, 0, m_pListBox.get(), kSceneText);
    const StaticGraphics::Frame star[2] = {{0.0f, 0.0f, 64.0f, 64.0f}, {64.0f, 0.0f, 64.0f, 64.0f}};
    // The stars are 44 apart and centred on the box: i = 0 gives x = -88, i = 2 gives 0 and i = 4
    // gives 88. Both frames are halves of one 128 by 64 picture, and frame kLitStar is the half
    // starting at x = 64.
    for (uint32_t i = 0; i < kStars; ++i)
        m_pStars[i] = StaticGraphics::Create("GoldenDonkeyStar", "GDonkeyStar", 128, 64, star, 2, 0,
                                             {44.0f * static_cast<float>(i) - 88.0f, -37.0f, 0.0f}, 35.0f, 35.0f, 0,
                                             m_pListBox.get(), kSceneStars);
    m_pExit = AddStaticText(-1, "Exit", "Text.Exit", {-162.0f, -71.0f, 0.0f}, 0, kTextAlignLeftFlag, kSceneText, 0,
                            25.0f, 0.0f);
    if (m_pExit) {
        m_pExit->SetCrossCallback(Action::Make(this, &StatsScreen::OnQuitGame));
        // All three flags are cleared together and set again together in kShowExit; a flag missed
        // there would leave the exit unseen or unusable after the stars.
        m_pExit->m_bVisible = 0;
        m_pExit->m_bSelectable = 0;
        m_pExit->m_bEnabled = 0;
    }

    QimPtr<TaskObject> made = CreateTaskObject(CLSID_BaseMesh);
    // The class is checked before the cast, so an object of another class leaves m_pDropMesh null,
    // and the animation then passes over the drop.
    if (made && ClassDerivesFrom(made->GetClass(), BaseMesh::GetClassObject())) {
        m_pDropMesh = static_cast<BaseMesh*>(made.get());
        m_pDropMesh->Init();
        if (g_pTaskMan && QIM_SUCCEEDED(g_pTaskMan->AddTask(this, m_pDropMesh.get()))) g_pTaskMan->m_bTreeChanged = 1;
        m_pDropMesh->SetMesh("GDonkeyDrop");
        m_pDropMesh->LoadMesh(kSceneDrop);
        // The clip is looked up by name once the mesh is loaded. An index of -1 stands for no
        // clip, and kDropping tests for it.
        m_nDropClip = m_pDropMesh->FindAnim("Go");
        if (XMeshInstance* instance = m_pDropMesh->GetInstance()) {
            const XMath::XVector3f at = {150.0f, 0.0f, 0.0f}, turn = {0.0f, 0.0f, 0.0f}, scale = {6.0f, 6.0f, 6.0f};
            instance->SetPosition(&at, 0);
            instance->SetRotation(&turn, 0);
            instance->SetScale(&scale, 0);
            instance->SetVisible(false);
            if (IXResourceInstance* node = m_pListBox ? m_pListBox->GetMeshNode() : nullptr)
                node->AttachChild(instance, nullptr);
        }
    }

    m_nDonkeyState = kBray;
    // m_uNextTime has two uses: in the waiting states it is the time at which to go on, in
    // kDropping it is the time at which the clip began.
    m_uStar = m_uNextTime = 0;
    m_bGirderSound = m_bMagnetSound = 0;
    SaveStore* store = SaveStore::GetInstance();
    if (store) store->SetUInt("CurrentDonkeyRating", 0, true);
    m_uRating = store ? store->GetUInt("CurrentDonkeyRating") : 0;
}

// A state machine that does at most one step a frame. Waits are deadlines taken from the current
// clock: a bray at 10000 lets the drop begin with the first frame at or after 10800.
void StatsScreen::AnimateGoldenDonkey(uint32_t clock)
{
    XMeshInstance* drop = m_pDropMesh ? m_pDropMesh->GetInstance() : nullptr;
    switch (m_nDonkeyState) {
    case kBray:
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayDonkeyBraySound();
        m_uNextTime = clock + kBrayToDropMs;
        m_nDonkeyState = kDrop;
        return;
    case kDrop:
        if (clock < m_uNextTime) return;
        if (drop) drop->SetVisible(true);
        if (m_pDropMesh) m_pDropMesh->PlayAnim(m_nDropClip, 0, false, 1.0f, 0.0f);
        m_uNextTime = clock;
        m_nDonkeyState = kDropping;
        return;
    case kDropping: {
        // The state lasts as long as the clip is the mesh's current one. Without a mesh or clip it
        // ends on its first frame, with neither landing sound played. Each sound has its own flag,
        // since its time test stays true on all later frames.
        if (m_pDropMesh && m_nDropClip != -1 && m_pDropMesh->GetCurrentAnim() == m_nDropClip) {
            const float s = static_cast<float>(clock - m_uNextTime) / 1000.0f;
            if (s >= kGirderAt && !m_bGirderSound) m_bGirderSound = 1, PlayMisc(kGirderImpactSample);
            if (s >= kMagnetAt && !m_bMagnetSound) m_bMagnetSound = 1, PlayMisc(kMagnetDropSample);
            return;
        }
        if (drop) drop->SetVisible(false);
        m_uNextTime = clock + kDropToStarMs;
        m_nDonkeyState = kLighting;
        return;
    }
    case kLighting:
        // Both limits matter: the rating decides how many stars light, and kStars keeps the index
        // inside m_pStars if the stored rating is larger. With a rating of 3 the stars light about
        // 400, 750 and 1100 ms after the drop ends.
        if (m_uStar < kStars && m_uStar < m_uRating) {
            if (clock < m_uNextTime) return;
            if (m_pStars[m_uStar]) m_pStars[m_uStar]->SetFrame(kLitStar);
            PlayMisc(kGirderImpactSample);
            ++m_uStar;
            m_uNextTime = clock + kStarMs;
            return;
        }
        // This replaces the deadline still pending, so the exit's 800 ms run from the frame after
        // the last star, or with a rating of 0 from the frame after the drop ended.
        m_uNextTime = clock + kStarsToExitMs;
        m_nDonkeyState = kShowExit;
        return;
    case kShowExit:
        if (clock < m_uNextTime) return;
        if (m_pExit) {
            m_pExit->m_bVisible = 1;
            m_pExit->m_bSelectable = 1;
            m_pExit->m_bEnabled = 1;
            m_pExit->Highlight();
        }
        m_nDonkeyState = kDone;
        return;
    default:
        return;
    }
}
