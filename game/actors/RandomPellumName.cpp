#include "game/actors/RandomPellumName.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/framework/TextMan.h"

XString GetRandomPellumName()
{
    const XString list = g_pTextMan ? g_pTextMan->FindText("FEText.RandomPellumNames") : XString();
    std::vector<std::string> entries(1);
    for (const char* p = list.c_str(); *p; ++p) {
        if (*p == ',')
            entries.emplace_back();
        else
            entries.back() += *p;
    }
    const std::string& chosen = entries[static_cast<size_t>(std::rand()) % entries.size()];
    return chosen.empty() ? XString("Mr Blank") : XString(chosen.c_str());
}
