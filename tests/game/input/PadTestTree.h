// A game task tree for the pad tests: a root with the player manager, the replay manager and
// the scripted tasks after them, ticked by the task service; on the game fixture, or on another
// fixture built on it.
#pragma once
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "tests/game/GameTestTasks.h"

template <class Base>
class PadTreeTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_root = this->Make("root");
        this->Man().SetRoot(m_root);
        m_players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
        ASSERT_TRUE(m_players);
        m_players->Init();
        this->Man().AddTask(m_root, m_players.get());
        m_replay = static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan));
        ASSERT_TRUE(m_replay);
        m_replay->Init();
        this->Man().AddTask(m_root, m_replay.get());
    }
    void TearDown() override
    {
        this->Man().ClearRoot();
        m_replay = nullptr;
        m_players = nullptr;
        EXPECT_EQ(g_pPlayerMan, nullptr);
        EXPECT_EQ(g_pReplayMan, nullptr);
        Base::TearDown();
    }

    // A scripted task after the managers.
    TestGameTask* AddTask(const std::string& name)
    {
        TestGameTask* t = this->Make(name);
        this->Man().AddTask(m_root, t);
        return t;
    }
    Player* Match(uint32_t i) { return m_players->GetMatchPlayer(i); }
    static RawPadState Pad(uint32_t buttons, uint8_t source, int8_t analogue0 = 0)
    {
        RawPadState p;
        p.uButtons = buttons;
        p.aAnalogue[0] = analogue0;
        p.uSource = source;
        return p;
    }

    TestGameTask* m_root = nullptr;
    QimPtr<PlayerMan> m_players;
    QimPtr<ReplayMan> m_replay;
};

using PadTest = PadTreeTest<GameTest>;
