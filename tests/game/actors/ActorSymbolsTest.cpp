// The actors and the computer player run inside the match logic, so they call no libm function
// whose results may differ between C libraries (their trigonometry is XMath's; sqrt is exact
// and may stay), and they read only the task manager's game clock, never the engine's timer
// or millisecond clock. Their objects in the built game library are scanned for such calls.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "tests/game/ObjectSymbols.h"

namespace {

TEST(ActorSymbols, NoLibmTranscendentalAndNoEngineClockIsCalled)
{
    std::ifstream list(QIM_GAME_SYSTEMS_OBJECTS);
    ASSERT_TRUE(list) << QIM_GAME_SYSTEMS_OBJECTS;
    std::string files, path;
    while (std::getline(list, path))
        if (!path.empty()) files += path + " ";
    const std::regex actorObject(R"(/(actors|ai)/[^:]*\.cpp\.o:)");
    const std::regex calls(LibmTranscendentalCall(false) + R"(| U (TimerService::GetTime|GetMilliseconds|GetMillisecondsUnsigned)\(\)$)");
    const SymbolScan scan = ScanObjectSymbols(files, actorObject, calls);
    EXPECT_GE(scan.objects, 4) << "the actors' objects were not found in " << QIM_GAME_SYSTEMS_OBJECTS;
    EXPECT_EQ(scan.found, "");
}

}  // namespace
