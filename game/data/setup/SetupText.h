// Texts of the set-ups' keys: through the text manager, or the key itself while none runs.
#pragma once
#include <cstdio>

#include "game/framework/TextMan.h"
#include "src/core/text/XString.h"

inline XString SetupKeyText(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

inline XString SetupFormat(const char* pFormat, uint32_t a, uint32_t b = 0)
{
    char text[64];
    std::snprintf(text, sizeof(text), pFormat, a, b);
    return XString(text);
}
