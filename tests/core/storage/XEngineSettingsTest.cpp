/*
 * Checks the built-in table of engine settings and the look-ups by key. GetEngineSetting searches
 * the built-in table and FindEngineSetting a table passed in; both ignore case and turn the value
 * text into a 32-bit number. A missing key is a failure that leaves the output alone, so a caller
 * can preload a default.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/core/storage/XEngineSettings.h"

namespace {

TEST(XEngineSettingsTest, TheGameTableHoldsItsEighteenPairsInOrder)
{
    static const char* const expected[][2] = {
        {"DRM.MaxInstances", "2200"},  {"DRM.MaxHooks", "128"},           {"MRS.MaxMessages", "128"},
        {"MRS.MaxInterests", "128"},   {"GRM.MaxBitmaps", "256"},         {"GRM.MaxMeshes", "128"},
        {"GRM.MaxCustom", "320"},      {"GRM.MaxSpriteSets", "256"},      {"GRM.MaxText", "512"},
        {"GRM.MaxNulls", "32"},        {"Core.MaxTasks", "768"},          {"Core.MessageBufferSize", "16384"},
        {"Core.MaxLogicTasks", "128"}, {"Core.MaxServiceTasks", "64"},    {"QIM.QimClass.InstanceIdTag", "0"},
        {"QIM.QimClass.StacktraceTag", "0"}, {"QIM.LogFile", "0"},       {"QIM.FileBuffering", "0"},
    };
    const XEngineSetting* table = GetEngineSettingsTable();
    ASSERT_NE(table, nullptr);
    size_t i = 0;
    // The table ends at a null key. ASSERT_LT stops a table that is too long before expected is
    // read past its end, and the count after the loop catches one that is too short.
    for (; table[i].pKey; ++i) {
        ASSERT_LT(i, std::size(expected));
        EXPECT_STREQ(table[i].pKey, expected[i][0]);
        EXPECT_STREQ(table[i].pValue, expected[i][1]);
    }
    EXPECT_EQ(i, 18u);
}

TEST(XEngineSettingsTest, GameSettingsFoundIgnoringCase)
{
    static const struct {
        const char* key;
        uint32_t value;
    } cases[] = {
        {"Core.MaxTasks", 768},   {"core.maxtasks", 768},         {"CORE.MESSAGEBUFFERSIZE", 16384},
        {"drm.MaxInstances", 2200}, {"QIM.FileBuffering", 0},      {"grm.maxnulls", 32},
    };
    for (const auto& c : cases) {
        uint32_t value = 12345;
        EXPECT_EQ(GetEngineSetting(c.key, &value), S_OK) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST(XEngineSettingsTest, MissingKeyLeavesTheDefault)
{
    // Only whole keys match: Core.MaxTask is one letter short of a real key and Core.MaxTasksX one
    // letter too long.
    static const char* const missing[] = {"QIM.EventLog.Enable", "Core.MaxTask", "Core.MaxTasksX", "", "Core"};
    for (const char* key : missing) {
        uint32_t value = 0xFFFFFFFFu;
        EXPECT_EQ(GetEngineSetting(key, &value), E_FAIL) << key;
        EXPECT_EQ(value, 0xFFFFFFFFu) << key;
    }
    uint32_t value = 77;
    EXPECT_EQ(FindEngineSetting(nullptr, "Core.MaxTasks", &value), E_FAIL) << "a null table makes every look-up fail";
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(GetEngineSetting(nullptr, &value), E_POINTER);
    EXPECT_EQ(GetEngineSetting("Core.MaxTasks", nullptr), E_POINTER);
}

TEST(XEngineSettingsTest, ValuesReadLikeAtoiWithoutOverflow)
{
    // Numbers are clamped to the signed 32-bit range and stored as unsigned, so -1 gives
    // 0xFFFFFFFF and 2147483648 gives 0x7FFFFFFF. Text that does not start with a number gives 0
    // with S_OK, so a caller cannot tell it from a real 0.
    static const struct {
        const char* text;
        uint32_t value;
    } cases[] = {
        {"42", 42},
        {"  \t\n+17", 17},
        {"-1", 0xFFFFFFFFu},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", 0x7FFFFFFFu},
        {"2147483648", 0x7FFFFFFFu},
        {"99999999999999999999", 0x7FFFFFFFu},
        {"-2147483648", 0x80000000u},
        {"-99999999999999999999", 0x80000000u},
    };
    for (const auto& c : cases) {
        const XEngineSetting table[] = {{"First", "1"}, {"Key", c.text}, {"key", "999"}, {nullptr, nullptr}};
        uint32_t value = 5;
        EXPECT_EQ(FindEngineSetting(table, "KEY", &value), S_OK) << c.text;
        EXPECT_EQ(value, c.value) << "'" << c.text << "' (the first matching key wins)";
    }
}

}  // namespace
