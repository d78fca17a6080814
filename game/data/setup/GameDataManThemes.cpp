// The 14 theme records and the theme look-ups.
#include <bit>
#include <cstring>

#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

namespace {

// Words 0 and 1 (colours) and words 3 to 22 (the emitter's float values) of an ambient
// emitter, and its flag bytes; word 2, the scene layer, comes with each entry.
struct EmitterLook {
    uint8_t auColour0[4];
    uint8_t auColour1[4];
    // Twenty values because they fill words 3 to 22 of AmbientEmitterDesc::auWords; the copy loop
    // in MakeEmitter counts on this length.
    float afValues[20];
    uint8_t auFlags[3];
};

// Confetti and snow drifting over the whole background.
const EmitterLook kDrift = {{255, 255, 255, 255},
                            {255, 255, 255, 255},
                            {2, -200, -200, 840, 600, 600, -24, 0.8f, 0.5f, 2, 0, 0, 0, 0, 0, 0, 0, 80, 0, 0},
                            {0, 0, 0}};
// Gusts blowing across the England background.
const EmitterLook kWind = {{255, 255, 255, 255},
                           {255, 55, 255, 255},
                           {2, -200, -200, 840, 1000, 600, -24, 0.8f, 3.6f, 10, 0, -8, 8, 0, 0, 0, 0, 80, 0, 0},
                           {0, 0, 0}};
// Smoke rising from an anchor node (the volcano).
const EmitterLook kSmoke = {{100, 0, 0, 255},
                            {135, 15, 62, 0},
                            {0, 0, -20, 20, 0, 1000, 40, 0, 0.4f, 30, 20, -0.6f, 0.6f, 0, 0, 0.003f, 0.002f, 0, 0, 0},
                            {0, 0, 1}};
// Slow specks floating in space.
const EmitterLook kFloat = {{255, 255, 255, 255},
                            {255, 55, 255, 255},
                            {-200, -400, -200, 840, 600, 600, -24, 0.8f, 0.1f, 5, 0, -8, 8, 0, 0, 1, 1, 80, 0, 0},
                            {0, 1, 0}};

// Both strings go straight into strncpy, so a used entry needs real pointers: an emitter without
// an anchor has "", not null. The entries a row leaves out of its braces hold null pointers.
struct EmitterEntry {
    const char* pSpriteSet;
    const char* pAnchorNode;
    uint32_t uLayer;
    const EmitterLook* pLook;
};

// The two counts take emitters from the front of aEmitters, so neither may exceed the entries
// filled in, nor the array's eight. Order matters where they differ: London shows all six on a
// hi-fi device and only its first three elsewhere.
struct ThemeRow {
    const char* pName;
    uint32_t uHiFiEmitters;
    uint32_t uOtherEmitters;
    uint8_t auColour[3];
    float fBackgroundScale;
    EmitterEntry aEmitters[8];
};

// A row's position becomes its theme index in BuildThemes. Row 0, Manhattan, is the fallback of
// GetMatchTheme, and rows 5 and 13 are the ones ChooseRandomTheme skips, so inserting or moving
// rows means adjusting the constants below.
const ThemeRow kThemes[GameDataMan::kNumThemes] = {
    {"Manhattan", 2, 0, {64, 64, 64}, 1.0f, {{"manhattan01", "", 11, &kDrift}, {"manhattan02", "", 3, &kDrift}}},
    {"Medieval", 2, 0, {64, 64, 64}, 1.0f,
     {{"confetti_Medieval_003", "", 11, &kDrift}, {"confetti_Medieval_002", "", 3, &kDrift}}},
    {"Sport", 2, 0, {64, 64, 64}, 1.0f, {{"confetti_Sport", "", 3, &kDrift}, {"confetti_Sport_002", "", 11, &kDrift}}},
    {"Construction", 2, 0, {64, 64, 64}, 1.0f,
     {{"confetti_Construction_003", "", 11, &kDrift}, {"confetti_Construction_002", "", 3, &kDrift}}},
    {"Cheese", 2, 0, {64, 64, 64}, 1.2f, {{"confetti_Cheese", "", 3, &kDrift}, {"confetti_Cheese_002", "", 11, &kDrift}}},
    {"England", 4, 4, {64, 64, 64}, 1.0f,
     {{"EngWind001", "", 2, &kWind}, {"EngWind002", "", 2, &kWind}, {"EngWind003", "", 11, &kWind},
      {"EngWind004", "", 2, &kWind}}},
    {"Warzone", 2, 0, {64, 64, 64}, 1.0f,
     {{"WPSP_SpriteSet_003", "", 11, &kDrift}, {"WPSP_SpriteSet_003", "", 3, &kDrift}}},
    {"Arctic", 2, 2, {7, 78, 159}, 1.0f, {{"WPSP_SpriteSet_003", "", 11, &kDrift}, {"WPSP_SpriteSet_003", "", 3, &kDrift}}},
    {"London", 6, 3, {64, 64, 64}, 1.0f,
     {{"confetti_london", "", 3, &kDrift}, {"confetti_london002", "", 11, &kDrift}, {"confetti_london003", "", 11, &kDrift},
      {"confetti_london", "", 3, &kDrift}, {"confetti_london002", "", 3, &kDrift}, {"confetti_london003", "", 3, &kDrift}}},
    {"Hawaii", 7, 2, {64, 64, 64}, 1.1f,
     {{"confetti_hawaii", "", 11, &kDrift}, {"confetti_hawaii", "", 3, &kDrift},
      {"WPSP_SpriteSet_016", "LocVolcDarkSmoke", 2, &kSmoke}, {"WPSP_SpriteSet_016", "LocVolcDarkSmoke", 2, &kSmoke},
      {"WPSP_SpriteSetAdditive_003", "LocVolcDarkSmoke", 2, &kSmoke},
      {"WPSP_SpriteSet_003", "LocVolcDarkSmoke", 2, &kSmoke}, {"WPSP_SpriteSet_003", "LocVolcDarkSmoke", 2, &kSmoke}}},
    {"Space", 4, 2, {64, 64, 64}, 1.0f,
     {{"confetti_space", "", 3, &kDrift}, {"confetti_space_002", "", 11, &kDrift}, {"confetti_space_003", "", 3, &kDrift},
      {"confetti_space", "", 3, &kFloat}}},
    {"Hell", 2, 2, {64, 64, 64}, 1.0f, {{"confetti_hell", "", 11, &kDrift}, {"confetti_hell", "", 3, &kDrift}}},
    {"Jungle", 4, 2, {64, 64, 64}, 1.0f,
     {{"confetti_jungle_003", "", 11, &kDrift}, {"confetti_jungle_002", "", 3, &kDrift}, {"confetti_jungle", "", 11, &kDrift},
      {"confetti_jungle", "", 3, &kDrift}}},
    {"Vidar", 2, 2, {64, 64, 64}, 1.0f, {{"confetti_Forts_003", "", 11, &kDrift}, {"confetti_Forts_002", "", 3, &kDrift}}},
};

// The themes a random choice never gives: England and Vidar.
constexpr uint32_t kEnglandTheme = 5;
// Also the size limit in ChooseRandomTheme: with more than 13 themes loaded, both excluded indexes
// exist.
constexpr uint32_t kVidarTheme = 13;

// Red lands in the lowest byte: {100, 0, 0, 255} gives 0xFF000064. The last byte is widened to
// unsigned before its shift, since 255 << 24 does not fit a signed int.
uint32_t ColourWord(const uint8_t (&c)[4]) { return c[0] | c[1] << 8 | c[2] << 16 | static_cast<uint32_t>(c[3]) << 24; }

AmbientEmitterDesc MakeEmitter(const EmitterEntry& entry)
{
    // Zeroing first supplies what the copies leave out: the terminator of both names, as strncpy
    // stops one byte short of the arrays, and the fourth flag byte.
    AmbientEmitterDesc desc{};
    std::strncpy(desc.SpriteSet, entry.pSpriteSet, sizeof(desc.SpriteSet) - 1);
    std::strncpy(desc.AnchorNode, entry.pAnchorNode, sizeof(desc.AnchorNode) - 1);
    desc.auWords[0] = ColourWord(entry.pLook->auColour0);
    desc.auWords[1] = ColourWord(entry.pLook->auColour1);
    desc.auWords[2] = entry.uLayer;
    // Keeps the bit pattern instead of converting the number: 2.0f is stored as 0x40000000, not as
    // 2.
    for (uint32_t i = 0; i < 20; ++i) desc.auWords[3 + i] = std::bit_cast<uint32_t>(entry.pLook->afValues[i]);
    std::memcpy(desc.auFlags, entry.pLook->auFlags, 3);
    return desc;
}

}  // namespace

// Appends to m_Themes without clearing it, so indexes agree with kThemes only if the list is empty
// beforehand. The device class is asked once and decides the emitter count of each record.
void GameDataMan::BuildThemes()
{
    const bool hiFi = IsHiFiDevice();
    for (const ThemeRow& row : kThemes) {
        ThemeRecord record{};
        std::strncpy(record.Name, row.pName, sizeof(record.Name) - 1);
        std::memcpy(record.LandscapeColour, row.auColour, 3);
        // The table holds only red, green and blue; the fourth byte is set to full here.
        record.LandscapeColour[3] = 255;
        const bool cheese = std::strcmp(row.pName, "Cheese") == 0;
        const bool england = std::strcmp(row.pName, "England") == 0;
        record.bLava = std::strcmp(row.pName, "Space") == 0 || std::strcmp(row.pName, "Hell") == 0;
        record.NumEmitters = hiFi ? row.uHiFiEmitters : row.uOtherEmitters;
        // Emitters past the count stay zeroed from the record's initialisation; their table
        // entries must not be read, as their pointers are null.
        for (uint32_t i = 0; i < record.NumEmitters; ++i) record.Emitters[i] = MakeEmitter(row.aEmitters[i]);
        record.uReserved = 1;
        record.fBackgroundScale = row.fBackgroundScale;
        // Cheese ends up at (300, -90, -280), England at (240, -320, -280) and the other themes at
        // (240, 0, -280).
        record.vBackgroundOffset[0] = cheese ? 300.0f : 240.0f;
        record.vBackgroundOffset[1] = cheese ? -90.0f : england ? -320.0f : 0.0f;
        record.vBackgroundOffset[2] = -280.0f;
        record.LandscapeFolder = -1;
        m_Themes.push_back(record);
    }
}

// The comparison is exact, including case. A null name skips the loop and gives kNoTheme, like an
// unknown one.
uint32_t GameDataMan::GetThemeIndex(const char* pName) const
{
    for (uint32_t i = 0; pName && i < m_Themes.size(); ++i)
        if (std::strcmp(m_Themes[i].Name, pName) == 0) return i;
    return kNoTheme;
}

// Counts on kNoTheme lying past the end of the list, where GetTheme's range check turns it into
// null.
const ThemeRecord* GameDataMan::FindTheme(const char* pName) const { return GetTheme(GetThemeIndex(pName)); }

// The pointer leads into the vector's own storage, so adding themes later can invalidate it.
const ThemeRecord* GameDataMan::GetTheme(uint32_t index) const { return index < m_Themes.size() ? &m_Themes[index] : nullptr; }

// Falls back to the first theme when the match names none or an unknown one; the result is null
// only while no themes are loaded. pReader serves just the debug message.
const ThemeRecord* GameDataMan::GetMatchTheme(const char* pReader) const
{
    const char* name = m_pGameData ? m_pGameData->GetThemeName().c_str() : nullptr;
    if (const ThemeRecord* theme = FindTheme(name)) return theme;
    const ThemeRecord* first = GetTheme(0);
    WriteDebugOutputF("GameDataMan: %s found no theme \"%s\"; it uses \"%s\"\n", pReader ? pReader : "a reader",
                      name ? name : "", first ? first->Name : "");
    return first;
}

// Needs no loaded themes, as it compares with a fixed list; a null name is not classic.
bool GameDataMan::IsClassicTheme(const char* pName)
{
    for (const char* classic : {"Arctic", "Hawaii", "Hell", "Jungle", "London", "Space"})
        if (pName && std::strcmp(pName, classic) == 0) return true;
    return false;
}

void GameDataMan::ChooseRandomTheme()
{
    const uint32_t n = static_cast<uint32_t>(m_Themes.size());
    // Beyond keeping both excluded indexes in range, this guarantees other themes to pick from,
    // without which the loop below could not end.
    if (n <= kVidarTheme || !m_pGameData) return;
    uint32_t r;
    // An excluded index is drawn again, so one call may take several numbers from the logic
    // generator. With 14 themes a draw of 19 gives 5, England, and is repeated; 21 gives 7,
    // Arctic.
    do {
        r = LogicRandomU32() % n;
    } while (r == kEnglandTheme || r == kVidarTheme);
    // The choice is kept as a name, which GetMatchTheme later looks up again.
    m_pGameData->SetThemeName(XString(m_Themes[r].Name));
}
