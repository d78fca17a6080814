// The match logic must give the same results on every device, so it calls no libm function
// whose results may differ between C libraries: the objects of the turn and team logic and of
// the landscape generator, and the framework's tracked-object registry, are scanned for them in
// the built game libraries.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace {

TEST(TurnLogicSymbols, NoLibmTranscendentalIsCalled)
{
    const std::string command = std::string("nm -A ") + QIM_GAME_SYSTEMS_LIBRARY + " " + QIM_GAME_FRAMEWORK_LIBRARY + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const std::regex member(
        R"((TurnLogic|TeamLogic|TrackedObjectRegistry|RandomLandscape|MaskLayouts)[A-Za-z]*\.cpp\.o:)");
    const std::regex libm(
        R"( U (sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|sqrt|sincos)[fl]?$)");
    char line[1024];
    int members = 0;
    std::string found;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (!std::regex_search(text, member)) continue;
        ++members;
        if (std::regex_search(text, libm)) found += text + "\n";
    }
    pclose(pipe);
    EXPECT_GT(members, 20) << "the logic's objects were not found in " << QIM_GAME_SYSTEMS_LIBRARY << " and "
                          << QIM_GAME_FRAMEWORK_LIBRARY;
    EXPECT_EQ(found, "");
}

}  // namespace
