// The load scenarios of the content gate: which bundles the game holds at once, on the device
// types it is checked for (3, a phone that is no hi-fi device; 4 and 7, hi-fi phones). Each
// starts with the pre-load, start-up and language bundles, then the flow's boot bundles in the
// flow's order ("NormalSuper.bdl", "SuperBundle.bdl", and "HiFiIphone4.bdl" on a hi-fi device),
// then the front end's or the match's bundles and the theme bundles of the case:
//   - "boot": nothing more;
//   - "front end <theme>": the front-end bundles and the background's theme;
//   - "campaign <theme>": the front end with the theme bundles of themes 0 to 5 and the current one;
//   - "theme change <a> to <b>": the front end or the match with the previous and the current theme;
//   - "match <theme>": the match bundles and the theme's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LoadScenario {
    std::string name;
    uint32_t uDeviceType = 0;
    bool bMatch = false;                // the match's instances (else the front end's)
    std::vector<std::string> bundles;   // file names in "Bundles/", in load order
};

constexpr uint32_t kThemeCount = 14;
// The theme's name and its bundle's file name.
const char* ThemeName(uint32_t theme);
const char* ThemeBundle(uint32_t theme);

std::vector<LoadScenario> MakeLoadScenarios();
