// The choice of who plays a new team, built in code: two boxes, each with an idling creature
// model and its label, one for a person and one for the computer. A person goes straight on to
// the name entry; the computer first to the choice of its personality.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ListBox.h"
#include "game/world/BaseMesh.h"

QIM_DECLARE_GUID(CLSID_ChooseCreateTeam);

class ChooseCreateTeam : public BaseScreen {
    QIM_DECLARE_CLASS(ChooseCreateTeam)
public:
    static constexpr uint32_t kIdleClips = 14;
    // The idle clips, one drawn at random once the model stands still; "LookPlayer" twice.
    static constexpr const char* kIdleClipNames[kIdleClips] = {
        "Breathe", "Talk",      "LookFwdDown", "ScratchHead", "Taunt", "InflateHead", "Daft",
        "LookPlayer", "LookPlayer", "Moustache", "Sneeze",      "Doh",   "LookFwdUp",   "Wave"};

    ChooseCreateTeam();
    ~ChooseCreateTeam();
    static void ScreenStackPush(bool show = true)
    {
        BaseScreen::ScreenStackPushT(CLSID_ChooseCreateTeam, "ChooseCreateTeam", show);
    }

    // A model that stands still starts another idle clip; 20.
    uint32_t Update(uint32_t clock) override;
    // Builds the screen.
    void Init() override;

    void OnHuman();
    void OnComputer();

    QimPtr<BaseMesh> m_pHumanModel;
    QimPtr<BaseMesh> m_pComputerModel;
    QimPtr<ListBox> m_pTitleBox;
    QimPtr<ListBox> m_pHumanBox;
    QimPtr<ListBox> m_pComputerBox;
    int32_t m_aIdleClips[kIdleClips] = {};

private:
    QimPtr<BaseMesh> AddModel(bool turned);
    QimPtr<ListBox> AddChoiceBox(float x, const char* pLabel, const QimPtr<FrontEndCallback>& pChoice, BaseMesh* pModel,
                                 float modelX);
};
