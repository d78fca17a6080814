// Named integer settings of the engine (limits such as "Core.MaxTasks"), looked up in the
// key/value table that the game supplies. A missing key leaves the caller's built-in default.
#pragma once
#include <cstdint>

#include "src/core/object/QimTypes.h"

struct XEngineSetting {
    const char* pKey;  // null ends the table
    const char* pValue;
};

// The game's table of engine settings.
const XEngineSetting* GetEngineSettingsTable();

// Finds the first key equal to the given one ignoring ASCII case and converts its value like
// atoi (leading white space, optional sign, decimal digits; 0 when none; saturated at the
// 32-bit range). Returns E_FAIL with *pValue untouched for a missing key or a null table.
HRESULT FindEngineSetting(const XEngineSetting* pTable, const char* pKey, uint32_t* pValue);
HRESULT GetEngineSetting(const char* pKey, uint32_t* pValue);
