// Device information: the device class of every model of the table and of the fall-backs,
// the model this platform reports, the names and the constant getters.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game/framework/DeviceInfo.h"

namespace {

class DeviceInfoTest : public ::testing::Test {
protected:
    void TearDown() override { ResetDeviceInfo(); }
};

TEST_F(DeviceInfoTest, DeviceClassOfEveryModel)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"iPhone1,1", 0}, {"iPod1,1", 1},   {"iPhone1,2", 2}, {"iPod2,1", 3},  {"iPhone2,1", 4}, {"iPod3,1", 5},
        {"iPad1,1", 6},   {"iPhone3,1", 7}, {"iPod4,1", 8},   {"iPhone3,3", 9}, {"iPhone5,2", 10},
        // The fall-backs, in their order.
        {"iPhone4,1", 11}, {"iPhone5,1", 10}, {"iPad2,5", 6}, {"iPod5,1", 10}, {"iPhone6,2", 10},
        {"iPhone3,2", 7},  {"x86_64", 5},     {"", 5},        {"iPod9,9", 8},  {"iPad3,1", 6},
    };
    for (auto [model, type] : cases) EXPECT_EQ(DeviceTypeForModel(model), type) << model;
    EXPECT_EQ(DeviceTypeForModel(nullptr), 5);
}

TEST_F(DeviceInfoTest, ThisPlatformReportsATableModelOnce)
{
    ResetDeviceInfo();
    EXPECT_STREQ(GetDeviceModel(), "iPod3,1");
    EXPECT_EQ(GetDeviceType(), 5u);
    EXPECT_FALSE(IsIPhone());
    // Decided once: later calls keep the class even if asked again.
    EXPECT_EQ(GetDeviceType(), 5u);
    ResetDeviceInfo("iPhone3,1");
    EXPECT_EQ(GetDeviceType(), 7u);
    EXPECT_TRUE(IsIPhone());
    SetDeviceType(6);
    EXPECT_EQ(GetDeviceType(), 6u);
}

TEST_F(DeviceInfoTest, NamesAreCutTo63Characters)
{
    const std::string eighty(80, 'n');
    ResetDeviceInfo("iPod3,1", eighty.c_str());
    EXPECT_EQ(std::string(GetDeviceName()), eighty.substr(0, 63));
    // The unique host name: the seconds since 1970 with "%f".
    EXPECT_TRUE(std::regex_match(GetUniqueHostName(), std::regex("[0-9]+\\.[0-9]{6}")));
    const double now = GetSecondsSince1970();
    EXPECT_NEAR(std::stod(GetUniqueHostName()), now, 60.0);
    EXPECT_STREQ(GetBundleAppName(), "Pellums.app");
}

TEST_F(DeviceInfoTest, BuildVersionBatteryDateAndTime)
{
    EXPECT_EQ(GetBuildVersion(), 65573.0f);
    char line[32];
    std::snprintf(line, sizeof(line), "ver %0.3f", static_cast<double>(GetBuildVersion()));
    EXPECT_STREQ(line, "ver 65573.000");
    EXPECT_EQ(GetBatteryLevel(), 1.0f);  // no source: full
    SetBatteryLevelSource([] { return 0.25f; });
    EXPECT_EQ(GetBatteryLevel(), 0.25f);  // read at every call
    SetBatteryLevelSource(nullptr);
    EXPECT_EQ(GetBatteryLevel(), 1.0f);
    EXPECT_TRUE(std::regex_match(GetLocalDateString(), std::regex("[A-Z][a-z]{2} [0-9]{1,2}, [0-9]{4}")));
    EXPECT_TRUE(std::regex_match(GetLocalTimeString(), std::regex("[0-9]{1,2}:[0-9]{2}:[0-9]{2} (AM|PM)")));
}

}  // namespace
