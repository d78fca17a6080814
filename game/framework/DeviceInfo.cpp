/*
 * Finds facts about the host system once and answers the device queries from a cache. The getters
 * for the device, the bundle and the battery go through UpdateDeviceInfo, which fills the cache on
 * its first run and after that rereads only the battery. ResetDeviceInfo empties the cache, so the
 * next of these calls fills it anew. The framebuffer size, the resource prefix and the battery and
 * clock sources live outside the cache and outlast a reset.
 */
#include "game/framework/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "src/core/storage/XFileFolders.h"

namespace {

constexpr size_t kNameLimit = 63;

struct DeviceCache {
    bool bFound = false;
    std::string model = kLinuxDeviceModel;
    std::string osBuild;
    std::string deviceName;
    std::string uniqueHostName;
    std::string givenName;
    bool bPhone = false;
    // Below 0 until the model has been looked up.
    int32_t iType = -1;
};

DeviceCache s_cache;
float (*s_pfnBattery)() = nullptr;
float s_fBattery = 1.0f;
std::time_t (*s_pfnLocalClock)() = nullptr;
uint32_t s_uWidth = 0;
uint32_t s_uHeight = 0;
std::string s_resourcePrefix;
// Kept apart from the string because an empty prefix is a valid setting.
bool s_bResourcePrefixSet = false;

std::tm LocalNow()
{
    std::time_t now = s_pfnLocalClock ? s_pfnLocalClock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

struct ModelRow {
    const char* pModel;
    int32_t iType;
};
constexpr ModelRow kExactModels[] = {
    {"iPhone1,1", 0}, {"iPod1,1", 1}, {"iPhone1,2", 2}, {"iPod2,1", 3},   {"iPhone2,1", 4},  {"iPod3,1", 5},
    {"iPad1,1", 6},   {"iPhone3,1", 7}, {"iPod4,1", 8}, {"iPhone3,3", 9}, {"iPhone5,2", 10},
};
// Checked in order; the first substring found decides.
struct FallbackRow {
    const char* pPart;
    int32_t iType;
    const char* pLine;
};
// The numbered parts must stay ahead of the bare "Phone" and "Pod": iPhone5,1 stops at "Phone5"
// with 10, while iPhone4,1 falls through to "Phone" with 11.
constexpr FallbackRow kFallbacks[] = {
    {"Phone5", 10, "\nMake Device iphone5"}, {"Pod5", 10, "\nMake Device ipod5"},
    {"Phone6", 10, "\nMake Device iphone6"}, {"Phone3", 7, "\nMake Device iphone4"},
    {"Phone", 11, "\nMake Device iphone"},   {"Pad", 6, "\nMake Device ipad"},
    {"Pod", 8, "\nMake Device ipod"},
};

std::string Cut(std::string text) { return text.size() > kNameLimit ? text.substr(0, kNameLimit) : text; }

}  // namespace

int32_t DeviceTypeForModel(const char* pModel)
{
    // A null model is looked up as an empty string, which matches no row and ends at 5.
    const char* model = pModel ? pModel : "";
    for (const ModelRow& row : kExactModels)
        if (std::strcmp(model, row.pModel) == 0) return row.iType;
    std::printf("\nNot found device");
    for (const FallbackRow& row : kFallbacks) {
        if (std::strstr(model, row.pPart)) {
            std::printf("%s", row.pLine);
            return row.iType;
        }
    }
    std::printf("\nMake Device default");
    return 5;
}

void UpdateDeviceInfo()
{
    // Read ahead of the early return, so that each call refreshes it.
    s_fBattery = s_pfnBattery ? s_pfnBattery() : 1.0f;
    if (s_cache.bFound) return;
    s_cache.bFound = true;
    utsname system{};
    if (uname(&system) == 0) s_cache.osBuild = system.release;
    char host[256] = {};
    // The last byte is held back and stays 0, so a name that fills the buffer is still terminated;
    // a failure gives an empty name.
    if (gethostname(host, sizeof(host) - 1) != 0) host[0] = 0;
    s_cache.deviceName = Cut(s_cache.givenName.empty() ? std::string(host) : s_cache.givenName);
    char seconds[64];
    std::snprintf(seconds, sizeof(seconds), "%f", GetSecondsSince1970());
    s_cache.uniqueHostName = Cut(seconds);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    s_cache.bPhone = s_cache.model.rfind("iPhone", 0) == 0;
    if (s_cache.iType < 0) s_cache.iType = DeviceTypeForModel(s_cache.model.c_str());
    std::printf("Host Name: %s\nUnique Host Name: %s\nDevice Type: %s\n", s_cache.deviceName.c_str(),
                s_cache.uniqueHostName.c_str(), s_cache.model.c_str());
}

uint32_t GetDeviceType()
{
    UpdateDeviceInfo();
    return static_cast<uint32_t>(s_cache.iType);
}

void SetDeviceType(uint32_t type)
{
    // The search runs first, so the cache counts as found and the class set here holds until
    // ResetDeviceInfo.
    UpdateDeviceInfo();
    s_cache.iType = static_cast<int32_t>(type);
}

// Both arguments are read after the cache is replaced, so they must not be pointers got from
// GetDeviceModel or GetDeviceName.
void ResetDeviceInfo(const char* pModel, const char* pName)
{
    s_cache = DeviceCache{};
    s_cache.model = pModel ? pModel : "";
    s_cache.givenName = pName ? pName : "";
}

const char* GetDeviceModel()
{
    UpdateDeviceInfo();
    return s_cache.model.c_str();
}

bool IsIPhone()
{
    UpdateDeviceInfo();
    return s_cache.bPhone;
}

const char* GetDeviceName()
{
    UpdateDeviceInfo();
    return s_cache.deviceName.c_str();
}

const char* GetUniqueHostName()
{
    UpdateDeviceInfo();
    return s_cache.uniqueHostName.c_str();
}

const char* GetOSBuild()
{
    UpdateDeviceInfo();
    return s_cache.osBuild.c_str();
}

const char* GetBundleVersion()
{
    UpdateDeviceInfo();
    return "1.0";
}

const char* GetBundleAppName()
{
    UpdateDeviceInfo();
    return "Pellums.app";
}

float GetBatteryLevel()
{
    UpdateDeviceInfo();
    return s_fBattery;
}

void SetBatteryLevelSource(float (*pfnLevel)()) { s_pfnBattery = pfnLevel; }

void SetLocalClockSource(std::time_t (*pfnNow)()) { s_pfnLocalClock = pfnNow; }

double GetSecondsSince1970()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

float GetBuildVersion() { return 65573.0f; }

void GetFramebufferSize(uint32_t* pWidth, uint32_t* pHeight)
{
    *pWidth = s_uWidth;
    *pHeight = s_uHeight;
}

void SetFramebufferSize(uint32_t width, uint32_t height)
{
    s_uWidth = width;
    s_uHeight = height;
}

// The pointer holds until SetResourceFolderPrefix changes the string.
const char* GetResourceFolderPrefix()
{
    if (!s_bResourcePrefixSet) {
        s_resourcePrefix = GetGameFolder() + "/";
        s_bResourcePrefixSet = true;
    }
    return s_resourcePrefix.c_str();
}

void SetResourceFolderPrefix(const char* pPrefix)
{
    // Null gives an empty prefix that still counts as set, so the game folder is not put back.
    s_resourcePrefix = pPrefix ? pPrefix : "";
    s_bResourcePrefixSet = true;
}

std::string GetLocalDateString()
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm local = LocalNow();
    char text[32];
    // Months count from 0 and years from 1900: 11, 27 and 126 print as "Dec 27, 2026".
    std::snprintf(text, sizeof(text), "%s %d, %d", kMonths[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900);
    return text;
}

std::string GetLocalTimeString()
{
    const std::tm local = LocalNow();
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 21 shows as 9.
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof(text), "%d:%02d:%02d %s", hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}
