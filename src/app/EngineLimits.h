// Fixed capacities of the application frame, read once from the engine settings.
#pragma once
#include <cstdint>

// The engine setting of that name, or the default when the settings do not name it.
uint32_t ReadEngineLimit(const char* pName, uint32_t defaultValue);
