#include "frontend/framework/popups/KeyboardState.h"

#include <cstring>

KeyboardState* KeyboardState::GetInstance()
{
    // Never freed: the view may ask for it while the game's statics go.
    static KeyboardState* const s_pInstance = new KeyboardState();
    return s_pInstance;
}

size_t KeyboardState::FitLength(std::string_view text, size_t limit)
{
    if (text.size() <= limit) return text.size();
    // The byte after the cut must not continue the character before it. A character has at
    // most three continuation bytes, so a longer run is no character and is cut at the limit.
    const auto continues = [&text](size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    const size_t floor = limit > 3 ? limit - 3 : 0;
    size_t end = limit;
    while (end > floor && continues(end)) --end;
    return continues(end) ? limit : end;
}

void KeyboardState::SetText(std::string_view text, bool changed)
{
    const size_t length = FitLength(text);
    std::memcpy(m_Text, text.data(), length);
    m_Text[length] = '\0';
    m_bTextChanged = changed ? 1 : 0;
}
