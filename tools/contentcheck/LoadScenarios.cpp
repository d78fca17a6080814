/*
 * Builds the bundle lists of the load scenarios from a fixed theme table and three device types,
 * in nested loops over device, theme and second theme. Each scenario starts from its own copy of
 * the device's boot list, and the bundles of the case are appended, so the order of the appends is
 * the load order. A device gives 1 boot case and, for each of 14 themes, 3 single cases and 13 x 2
 * changes: 1 + 14 x 29 = 407, or 1221 in all.
 */
#include "tools/contentcheck/LoadScenarios.h"

namespace {

// The row number is the theme number. Name and file need not agree: theme 13 is "Vidar" but loads
// "FortsTheme.bdl". A missing row would still compile and leave null pointers, so kThemeCount must
// change with the table.
const char* const kThemes[kThemeCount][2] = {
    {"Manhattan", "ManhattanTheme.bdl"}, {"Medieval", "MedievalTheme.bdl"}, {"Sport", "SportTheme.bdl"},
    {"Construction", "ConstructionTheme.bdl"}, {"Cheese", "CheeseTheme.bdl"}, {"England", "EnglandTheme.bdl"},
    {"Warzone", "WarzoneTheme.bdl"}, {"Arctic", "ArcticTheme.bdl"}, {"London", "LondonTheme.bdl"},
    {"Hawaii", "HawaiiTheme.bdl"}, {"Space", "SpaceTheme.bdl"}, {"Hell", "HellTheme.bdl"},
    {"Jungle", "JungleTheme.bdl"}, {"Vidar", "FortsTheme.bdl"},
};
constexpr uint32_t kDeviceTypes[] = {3, 4, 7};
// Themes 0 to 5 are those the campaign screen loads together.
constexpr uint32_t kCampaignThemes = 6;

std::vector<std::string> BootBundles(uint32_t device)
{
    std::vector<std::string> b = {"NormalPreLoad.bdl", "PreLoad.bdl", "Startup.bdl", "Lang_EU.bdl", "NormalSuper.bdl",
                                  "SuperBundle.bdl"};
    // Of the device types checked, 4 and 7 get this bundle and 3 does not.
    if (device > 3) b.push_back("HiFiIphone4.bdl");
    return b;
}

void Add(std::vector<std::string>* pBundles, const std::vector<std::string>& more)
{
    pBundles->insert(pBundles->end(), more.begin(), more.end());
}

}  // namespace

// A number past the table gives an empty string, not null, so the result can go straight into a
// std::string.
const char* ThemeName(uint32_t theme) { return theme < kThemeCount ? kThemes[theme][0] : ""; }
const char* ThemeBundle(uint32_t theme) { return theme < kThemeCount ? kThemes[theme][1] : ""; }

std::vector<LoadScenario> MakeLoadScenarios()
{
    const std::vector<std::string> frontEnd = {"NormalFrontend.bdl", "FrontEndBundle.bdl"};
    const std::vector<std::string> match = {"NormalGame.bdl", "GameBundle.bdl"};
    std::vector<LoadScenario> scenarios;
    for (uint32_t device : kDeviceTypes) {
        const std::string on = " (device type " + std::to_string(device) + ")";
        const std::vector<std::string> boot = BootBundles(device);
        scenarios.push_back({"boot" + on, device, false, boot});
        for (uint32_t t = 0; t < kThemeCount; ++t) {
            LoadScenario s{"front end " + std::string(ThemeName(t)) + on, device, false, boot};
            Add(&s.bundles, frontEnd);
            s.bundles.push_back(ThemeBundle(t));
            scenarios.push_back(s);

            LoadScenario c{"campaign " + std::string(ThemeName(t)) + on, device, false, boot};
            Add(&c.bundles, frontEnd);
            c.bundles.push_back(ThemeBundle(t));
            // The current theme is already in the list, so it is left out here: theme 2 gives 2,
            // 0, 1, 3, 4, 5 (six bundles), theme 9 gives 9 and then 0 to 5 (seven).
            for (uint32_t k = 0; k < kCampaignThemes; ++k)
                if (k != t) c.bundles.push_back(ThemeBundle(k));
            scenarios.push_back(c);

            LoadScenario m{"match " + std::string(ThemeName(t)) + on, device, true, boot};
            Add(&m.bundles, match);
            m.bundles.push_back(ThemeBundle(t));
            scenarios.push_back(m);

            for (uint32_t u = 0; u < kThemeCount; ++u) {
                if (u == t) continue;
                for (bool inMatch : {false, true}) {
                    LoadScenario x{"theme change " + std::string(ThemeName(t)) + " to " + ThemeName(u) +
                                       (inMatch ? " in a match" : " in the front end") + on,
                                   device, inMatch, boot};
                    Add(&x.bundles, inMatch ? match : frontEnd);
                    // The previous theme goes in before the new one; both count as held while the
                    // change is under way.
                    x.bundles.push_back(ThemeBundle(t));
                    x.bundles.push_back(ThemeBundle(u));
                    scenarios.push_back(x);
                }
            }
        }
    }
    return scenarios;
}
