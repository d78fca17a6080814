// Settings of the build: the keys and identifiers the platform services are started with,
// and where the rating prompt sends the player. This build's services are local stand-ins
// that need no keys, so none is compiled in; a build for real services gives its own.
#pragma once
#include <cstdint>

namespace ShellSettings {

inline constexpr const char* kAnalyticsApiKey = "";
inline constexpr const char* kEngagementGameKey = "";
inline constexpr const char* kAdvertAppId = "";
inline constexpr const char* kAdvertAppSignature = "";
inline constexpr const char* kStoreHost = "itunes.apple.com";
inline constexpr uint64_t kAppStoreId = 0;
inline constexpr const char* kNetworkTestAddress = "https://www.example.com/";
// The maker's advertising server, which also answers the Dodeda Zaziru's recharge lookup over
// HTTP; empty: the advert client asks nothing, there is no lookup and the recharge takes an hour.
inline constexpr const char* kAdvertServerHost = "";
inline constexpr uint16_t kAdvertServerHttpPort = 80;

}  // namespace ShellSettings
