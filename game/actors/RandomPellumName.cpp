/*
 * Draws a display name from one comma-separated text. The text and its comma count share a single
 * cache, which the first request fills and later ones reuse; PickPellumName works from its
 * arguments alone, so it needs no cache.
 */
#include "game/actors/RandomPellumName.h"

#include <cstdlib>

#include "game/framework/TextMan.h"

namespace {

struct NameCache {
    XString text;
    uint32_t uCommas = 0;
};

NameCache& Cache()
{
    // Built at the first call, so other static initialisers cannot meet it unconstructed.
    static NameCache s_cache;
    return s_cache;
}

RandomNameDraw s_pfnDraw = nullptr;
RandomNameSeedClock s_pfnSeedClock = nullptr;

}  // namespace

void LoadRandomPellumNames()
{
    NameCache& cache = Cache();
    cache.uCommas = 0;
    // A missing text is no list: the names are then all "Mr Blank".
    cache.text = g_pTextMan ? g_pTextMan->FindText("FEText.RandomPellumNames") : XString();
    for (const char* p = cache.text.c_str(); *p; ++p)
        if (*p == ',') ++cache.uCommas;
    if (s_pfnSeedClock) std::srand(s_pfnSeedClock());
}

XString GetRandomPellumName()
{
    NameCache& cache = Cache();
    if (cache.text.IsEmpty()) LoadRandomPellumNames();
    return PickPellumName(cache.text.c_str(), cache.uCommas, static_cast<uint32_t>(s_pfnDraw ? s_pfnDraw() : std::rand()));
}

XString PickPellumName(const char* pText, uint32_t commas, uint32_t draw)
{
    // Without a comma the whole text is the one name.
    const uint32_t n = commas ? draw % commas : 0;
    const char* p = pText;
    // For "A,B,C" there are 2 commas, so draw 5 gives n = 1: the scan passes one comma and stops
    // at B.
    for (uint32_t passed = 0; *p && passed < n; ++p)
        if (*p == ',') ++passed;
    const char* end = p;
    while (*end && *end != ',') ++end;
    if (end == p) return XString("Mr Blank");
    return XString(p, static_cast<int>(end - p));
}

void SetRandomNameDraw(RandomNameDraw pfnDraw) { s_pfnDraw = pfnDraw; }

void SetRandomNameSeedClock(RandomNameSeedClock pfnClock) { s_pfnSeedClock = pfnClock; }

// The draw and clock hooks stay set.
void ForgetRandomPellumNames() { Cache() = NameCache(); }
