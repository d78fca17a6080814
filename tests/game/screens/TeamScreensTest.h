// The fixture of the team editor and team creation tests: the in-match menu fixture with the
// flow in its front-end state (so every profile save is counted), the bank service, the texts
// the screens show, a random-name list with a scripted draw, and profiles built in code.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/framework/NewTeamState.h"
#include "game/actors/RandomPellumName.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/screens/teams/EditTeam.h"
#include "game/world/audio/SoundBankMan.h"
#include "tests/game/screens/InMatchMenuTest.h"

struct ProfileTeam {
    const char* pName;
    uint32_t control = 0;
    bool defaultTeam = false;
    const char* pNameId = nullptr;  // the name when null
    const char* pBank = "Dutch";
    uint32_t grave = 0;
};

class TeamScreensTest : public InMatchMenuTest {
protected:
    // Draw n gives entry n modulo six; entry 2 is empty.
    static constexpr const char* kRandomNames = "Ann,Bob,,Cid,Dee,Fay,";

    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        m_flow->m_eState = kGameFlowFrontEnd;
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("festuff").get(), NewSheet("ScreenButtons").get(),
                                                 NewSheet("feSlider").get()})),
                  S_OK);
        const std::pair<const char*, const char*> bank[] = {
            {"Prompt.DiscardChanges", "Throw away?"}, {"FEText.RandomPellumNames", kRandomNames},
            {"FEText.EnterAName", "Enter a name"},    {"FEText.CPUPersonality1Desc", "Calm"},
            {"FEText.CPUPersonality5Desc", "Wild"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        if (!g_pSoundBankMan) m_banks = CreateTask(CLSID_SoundBankMan);
        ASSERT_TRUE(g_pSoundBankMan);
        ForgetRandomPellumNames();
        s_draws.clear();
        SetRandomNameDraw([] {
            if (s_draws.empty()) return 0;
            const int draw = s_draws.front();
            s_draws.pop_front();
            return draw;
        });
        frontend->m_nNewTeamPersonality = 0;
        frontend->m_bNewTeamAccepted = 0;
        g_bCreateTeamFromPrompt = 0;
        g_bNewTeamCreated = false;
        g_bEditTeamDirty = g_bPellumNamesChanged = false;
    }
    void TearDown() override
    {
        SetRandomNameDraw(nullptr);
        ForgetRandomPellumNames();
        if (frontend) {
            frontend->ClearScreenStack();
            frontend->ClearCurrentScreen();
        }
        m_banks = nullptr;
        InMatchMenuTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    GameData& Match() const { return *g_pGameDataMan->GetGameData(); }
    void UseDraws(std::initializer_list<int> draws) { s_draws.assign(draws); }
    // The profile's teams, new ones each with the pellums "Al", "Bo", "Cy" and "Di".
    void UseTeams(const std::vector<ProfileTeam>& teams)
    {
        XMFArray<TeamData*>& list = Profile().m_Team;
        ASSERT_EQ(list.Remove(0, list.GetCount()), S_OK);
        for (const ProfileTeam& t : teams) {
            // A new team's content (its rank records included), then the row's fields.
            QimPtr<TeamData> team = EditTeam::GetProfileTeam(g_pGameDataMan->CreateNewTeam());
            ASSERT_TRUE(team);
            team->SetTeamName(XString(t.pName));
            team->SetTeamNameId(XString(t.pNameId ? t.pNameId : t.pName));
            team->SetControl(t.control);
            team->SetDefaultTeam(t.defaultTeam);
            team->SetsSpeechBank(XString(t.pBank));
            team->SetGraveStone(t.grave);
            XString* names = team->m_PellumNames.MakeWritable(4);
            const char* const pellums[] = {"Al", "Bo", "Cy", "Di"};
            for (uint32_t n = 0; n < 4; ++n) names[n] = pellums[n];
        }
        Profile().SetCurrentTeamIndex(0);
        g_pGameDataMan->ClearTeams();
    }
    std::vector<std::string> MatchTeams() const
    {
        std::vector<std::string> names;
        for (const TeamData* t : Match().m_Team) names.push_back(t->GetTeamName().c_str());
        return names;
    }

    static inline std::deque<int> s_draws;
    QimPtr<BaseTask> m_banks;
};
