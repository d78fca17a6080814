/*
 * Looks up settings by name in a table of text pairs and converts the match to a number at each
 * call, with nothing cached. GetEngineSetting hands the game's table to FindEngineSetting, which
 * compares keys one by one until it meets the null key, so a table without that last entry would
 * be read past its end. The value passes through ParseInteger as a signed number and is then
 * stored as unsigned, so "-1" arrives as 4294967295.
 */
#include "src/core/storage/XEngineSettings.h"

#include <cstdint>

namespace {

const XEngineSetting s_gameSettings[] = {
    {"DRM.MaxInstances", "2200"},
    {"DRM.MaxHooks", "128"},
    {"MRS.MaxMessages", "128"},
    {"MRS.MaxInterests", "128"},
    {"GRM.MaxBitmaps", "256"},
    {"GRM.MaxMeshes", "128"},
    {"GRM.MaxCustom", "320"},
    {"GRM.MaxSpriteSets", "256"},
    {"GRM.MaxText", "512"},
    {"GRM.MaxNulls", "32"},
    {"Core.MaxTasks", "768"},
    {"Core.MessageBufferSize", "16384"},
    {"Core.MaxLogicTasks", "128"},
    {"Core.MaxServiceTasks", "64"},
    {"QIM.QimClass.InstanceIdTag", "0"},
    {"QIM.QimClass.StacktraceTag", "0"},
    {"QIM.LogFile", "0"},
    {"QIM.FileBuffering", "0"},
    {nullptr, nullptr},
};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
    // At least one text has ended here, and they are equal only if both have: "Core" does not
    // match "Core.MaxTasks".
    return *a == *b;
}

// atoi's reading of a number, saturated instead of overflowing.
int32_t ParseInteger(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648 keeps the 64-bit product from overflowing however many
        // digits follow. The limit is one above INT32_MAX so that "-2147483648" still converts
        // exactly.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

const XEngineSetting* GetEngineSettingsTable() { return s_gameSettings; }

HRESULT FindEngineSetting(const XEngineSetting* pTable, const char* pKey, uint32_t* pValue)
{
    if (!pKey || !pValue) return E_POINTER;
    if (!pTable) return E_FAIL;
    for (const XEngineSetting* s = pTable; s->pKey; ++s) {
        if (!EqualIgnoringCase(s->pKey, pKey)) continue;
        *pValue = static_cast<uint32_t>(ParseInteger(s->pValue ? s->pValue : ""));
        return S_OK;
    }
    return E_FAIL;
}

HRESULT GetEngineSetting(const char* pKey, uint32_t* pValue)
{
    return FindEngineSetting(GetEngineSettingsTable(), pKey, pValue);
}
