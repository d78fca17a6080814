// The booted game in a match, as `pellums --headless --fake-clock 32` plays it on the built game
// folder: four teams of four creatures on the "Island" level of the "Sport" theme, no barrels
// and no crates, played up to the first turn. Benchmarks of the match frame and of its parts
// share this boot.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "src/app/input/XTouchQueue.h"
#include "tests/frames/GameRun.h"

struct BusyMatch {
    static constexpr uint32_t kFrameLimit = 4000;

    // Boots the game and plays up to the first turn of the match; `run` is null when it cannot.
    BusyMatch()
    {
        run = std::make_unique<GameRun>();
        std::string why;
        if (!run->Boot(QIM_GAME_DATA_DIR, &why) || !run->RunToState(kGameFlowFrontEnd, 600)) {
            Fail(why);
            return;
        }
        if (!run->StartIslandMatch(4, 0, 0)) {
            Fail("the match did not start");
            return;
        }
        PlayToTurn();
        if (!IsPlaying()) Fail("no turn began");
    }

    void Fail(const std::string& why)
    {
        std::fprintf(stderr, "no busy match: %s\n", why.c_str());
        run.reset();
    }

    // A turn is being played: no message or hot seat waits for a tap.
    bool IsPlaying()
    {
        bool playing = false;
        run->WithGame([&] {
            const TurnLogic* turn = TurnLogic::GetInstance();
            playing = g_pGameLogic && g_pGameLogic->GetState() == kGameLogicRunning && turn &&
                      turn->GetState() != kTurnHotSeat && turn->GetState() != kTurnNone;
        });
        return playing;
    }

    // One frame, with a tap in the middle of the screen first, as a player answers a message.
    void Answer()
    {
        QueueTouchBegan(1, GameRun::kWidth / 2, GameRun::kHeight / 2);
        run->RunFrame();
        QueueTouchEnded(1);
        run->RunFrame();
    }

    // Answers the messages and the hot seat until a turn is being played (within the limit).
    void PlayToTurn()
    {
        for (uint32_t i = 0; i < kFrameLimit && !IsPlaying(); ++i) Answer();
    }

    std::unique_ptr<GameRun> run;
};
