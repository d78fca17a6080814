#include "DeviceInfo.h"

#include <cstdio>
#include <ctime>

#include "XFileFolders.h"

namespace {

// An unknown model reads as device type 5.
uint32_t s_uDeviceType = 5;
uint32_t s_uWidth = 0;
uint32_t s_uHeight = 0;
std::string s_resourcePrefix;
bool s_bResourcePrefixSet = false;

}  // namespace

uint32_t GetDeviceType() { return s_uDeviceType; }

void SetDeviceType(uint32_t type) { s_uDeviceType = type; }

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
    s_resourcePrefix = pPrefix ? pPrefix : "";
    s_bResourcePrefixSet = true;
}

std::string GetLocalDateString()
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof(text), "%s %d, %d", kMonths[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900);
    return text;
}
