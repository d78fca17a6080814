/*
 * Builds the personality screen and keeps its description in step with the option row. The row
 * works directly on m_nSelected and calls ShowDescription, which loads the matching text into
 * m_Description; Update then feeds that layout the touch state and the clock. OnAccept hands the
 * choice to the front-end manager and replaces the screens.
 */
#include "game/screens/teams/ChooseAIPersonality.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/screens/teams/CreateTeam.h"

QIM_DEFINE_GUID(CLSID_ChooseAIPersonality, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x2D);

QIM_BEGIN_INTERFACE_MAP(ChooseAIPersonality)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ChooseAIPersonality, BaseScreen, &CLSID_ChooseAIPersonality)

namespace {

using Action = GenericCallback::ZeroParam<ChooseAIPersonality>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr uint32_t kTextColour = 0xFFFAFAFA;
constexpr uint32_t kShadowColour = 0xFF000000;

}  // namespace

ChooseAIPersonality::ChooseAIPersonality() = default;
ChooseAIPersonality::~ChooseAIPersonality() = default;

void ChooseAIPersonality::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "TheListBox", 0.0f, 80.0f, 0.0f, 440.0f, 180.0f, FrontEndPalette[8], FrontEndPalette[10],
                            FrontEndPalette[9], 0, 0);
    // Set before the row is given the address of m_nSelected, so the row and the first description
    // both start at personality 1.
    m_nSelected = 0;
    if (m_pListBox) {
        m_pListBox->SetBackgroundVisible(false);
        if (m_pListBox->m_pMenu)
            m_pAiItem = m_pListBox->m_pMenu->AddOptionItem("Ai", "", kNameKeys, kPersonalities, &m_nSelected, nullptr,
                                                           Action::Make(this, &ChooseAIPersonality::ShowDescription),
                                                           340.0f, 28.0f, 0.001f, 0.99f, 0.8f, 0);
    }
    SetDefaultSelection(m_pListBox.get());
    m_pCreditsBox = AddListBox(-1, "Credits", 0.0f, -10.0f, 0.0f, 440.0f, 110.0f, FrontEndPalette[13],
                               FrontEndPalette[15], FrontEndPalette[14], 0, 0);
    // The menu holds just an empty spacer; the text itself is drawn by m_Description, which hangs
    // on this box's mesh node.
    if (m_pCreditsBox && m_pCreditsBox->m_pMenu) m_pCreditsBox->m_pMenu->AddSpacer("", 100.0f);
    m_Description.Init(0.0f, 40.0f, kSceneFrontendText, 1, 1, kTextColour, kShadowColour, 1, 20.0f, 0.0f, 100.0f);
    m_Description.SetOwner(m_pCreditsBox ? m_pCreditsBox->GetMeshNode() : nullptr, this);
    if (m_pCreditsBox) m_pCreditsBox->SetSize(440.0f, 110.0f);
    // The accept text and the heading are children of the list box, so without it neither is made.
    if (m_pListBox) {
        m_pAcceptText = StaticText::Create("CreateTeam", "FEText.Accept", {215.0f, -180.0f, 0.0f}, 1, 8,
                                           m_pListBox.get(), kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pAcceptText) m_pAcceptText->SetCrossCallback(Action::Make(this, &ChooseAIPersonality::OnAccept));
        m_pHeading = StaticText::CreateSized("Personality", "FEText.SelectPersonality", {0.0f, 45.0f, 0.0f}, 0, 0,
                                             m_pListBox.get(), kSceneFrontendText, 1, 20.0f, 0.0f, 400.0f);
        if (m_pHeading) m_pHeading->FitText();
    }
    // Fills in the first text by hand, before any change on the row; m_Description must have been
    // initialised by then.
    ShowDescription();
    SetBackCallback(Action::Make(this, &ChooseAIPersonality::Back));
}

void ChooseAIPersonality::ShowDescription()
{
    // The sign is tested before the cast, as -1 would become a huge index. A value outside 0 to 4
    // shows the first description.
    const uint32_t at = m_nSelected >= 0 && static_cast<uint32_t>(m_nSelected) < kPersonalities
                            ? static_cast<uint32_t>(m_nSelected)
                            : 0;
    XString text(kDescriptionKeys[at]);
    m_Description.SetText(text, m_uLastFrameClock, kWrapWidth);
}

uint32_t ChooseAIPersonality::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    m_Description.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Description.Update(clock, false);
    return 20;
}

void ChooseAIPersonality::OnAccept()
{
    // The row counts from 0 and the stored value from 1, so the third personality, index 2, is
    // stored as 3. The member is read before the pops, and nothing after them touches this object.
    if (g_pFrontendMan) g_pFrontendMan->m_nNewTeamPersonality = m_nSelected + 1;
    // This screen's record and the human-or-computer choice's go, unseen.
    PopScreen();
    PopScreen();
    CreateTeam::ScreenStackPush();
}
