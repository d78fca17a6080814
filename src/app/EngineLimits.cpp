#include "src/app/EngineLimits.h"

#include "src/core/storage/XEngineSettings.h"

uint32_t ReadEngineLimit(const char* pName, uint32_t defaultValue)
{
    uint32_t value = defaultValue;
    GetEngineSetting(pName, &value);  // a missing key keeps the default
    return value;
}
