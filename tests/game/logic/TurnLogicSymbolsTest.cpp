// The match logic must give the same results on every device, so it calls no libm function
// whose results may differ between C libraries: the objects of the turn and team logic and of
// the landscape generator, and the framework's tracked-object registry, are scanned for them in
// the built game libraries.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/game/ObjectSymbols.h"

namespace {

TEST(TurnLogicSymbols, NoLibmTranscendentalIsCalled)
{
    const std::regex member(
        R"((TurnLogic|TeamLogic|TrackedObjectRegistry|RandomLandscape|MaskLayouts)[A-Za-z]*\.cpp\.o:)");
    const SymbolScan scan = ScanObjectSymbols(std::string(QIM_GAME_SYSTEMS_LIBRARY) + " " + QIM_GAME_FRAMEWORK_LIBRARY,
                                              member, std::regex(LibmTranscendentalCall(true)));
    EXPECT_GT(scan.lines, 20) << "the logic's objects were not found in " << QIM_GAME_SYSTEMS_LIBRARY << " and "
                              << QIM_GAME_FRAMEWORK_LIBRARY;
    EXPECT_EQ(scan.found, "");
}

}  // namespace
