#include "EngineLimits.h"

uint32_t ReadEngineLimit(const char*, uint32_t defaultValue) { return defaultValue; }
