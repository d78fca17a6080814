// The fixture of the liquid tests: the game's classes with one task service, the set-up store
// with its themes, an activity table, and the water manager made by class id. The
// process-wide wave, flow and bubble clocks start from zero in every test.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/world/WaterMan.h"
#include "game/world/liquids/BaseLava.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/BubbleMan.h"
#include "tests/game/GameTestTasks.h"

class LiquidsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        BaseWater::ResetWaves();
        BaseLava::ResetFlow();
        BubbleMan::ResetClock();
        m_store.emplace();
        m_store->Init();
        m_activities = QimPtr<ActivityMan>(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        m_activities->Init();
        // Two teams alive: the match goes on.
        AddTestPellum(*m_pellums, 0);
        AddTestPellum(*m_pellums, 1);
    }
    void TearDown() override
    {
        m_water = nullptr;
        m_activities = nullptr;
        m_store.reset();
        m_pellums.reset();
        GameTest::TearDown();
        BaseWater::ResetWaves();
        BaseLava::ResetFlow();
        BubbleMan::ResetClock();
    }
    // The water manager of a match in the theme, started as the root of the task tree.
    WaterMan& Start(const char* theme)
    {
        m_store->GetGameData()->SetThemeName(XString(theme));
        m_water = QimPtr<WaterMan>(static_cast<WaterMan*>(CreateTaskObject(CLSID_WaterMan)));
        Man().SetRoot(m_water);  // which starts it
        return *m_water;
    }
    // The water manager's children's class names, in order.
    std::string Children() const
    {
        std::string names;
        for (TaskObject* t = m_water->GetFirstChild(); t; t = t->GetNextSibling())
            names += std::string(names.empty() ? "" : " ") + t->GetClass()->GetName();
        return names;
    }

    std::optional<GameDataMan> m_store;
    QimPtr<ActivityMan> m_activities;
    QimPtr<WaterMan> m_water;
    std::optional<PellumMan> m_pellums{std::in_place};
    BaseTutorial m_tutorial;  // its wind is the match's
};
