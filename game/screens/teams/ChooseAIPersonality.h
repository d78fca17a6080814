// The choice of a new computer team's personality, built in code: the five personalities on one
// option row over a scrolling description of the chosen one. Accept stores the Control value
// for the name entry and puts the name entry in place of both choice screens.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/TextLayout.h"

QIM_DECLARE_GUID(CLSID_ChooseAIPersonality);

class OptionMenuItem;

class ChooseAIPersonality : public BaseScreen {
    QIM_DECLARE_CLASS(ChooseAIPersonality)
public:
    static constexpr uint32_t kPersonalities = 5;
    // The name and description keys of the personalities, by a computer team's Control - 1.
    static constexpr const char* kNameKeys[kPersonalities] = {"FEText.CPUPersonality1", "FEText.CPUPersonality2",
                                                              "FEText.CPUPersonality3", "FEText.CPUPersonality4",
                                                              "FEText.CPUPersonality5"};
    static constexpr const char* kDescriptionKeys[kPersonalities] = {
        "FEText.CPUPersonality1Desc", "FEText.CPUPersonality2Desc", "FEText.CPUPersonality3Desc",
        "FEText.CPUPersonality4Desc", "FEText.CPUPersonality5Desc"};
    static constexpr float kWrapWidth = 420.0f;

    ChooseAIPersonality();
    ~ChooseAIPersonality();
    static void ScreenStackPush(bool show = true)
    {
        BaseScreen::ScreenStackPushT(CLSID_ChooseAIPersonality, "ChooseAIPersonality", show);
    }

    // The description follows the finger and scrolls; 20.
    uint32_t Update(uint32_t clock) override;
    // Builds the screen, personality 1 chosen.
    void Init() override;

    void ShowDescription();
    void OnAccept();

    QimPtr<ListBox> m_pListBox;
    QimPtr<ListBox> m_pCreditsBox;
    QimPtr<StaticText> m_pAcceptText;
    QimPtr<StaticText> m_pHeading;
    OptionMenuItem* m_pAiItem = nullptr;  // the tree holds the row
    TextLayout m_Description;
    int32_t m_nSelected = 0;
};
