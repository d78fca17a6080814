#include "frontend/framework/KeyboardState.h"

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
    size_t end = limit;
    // The byte after the cut must not continue the character before it.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

void KeyboardState::SetText(std::string_view text, bool changed)
{
    const size_t length = FitLength(text);
    std::memcpy(m_Text, text.data(), length);
    m_Text[length] = '\0';
    m_bTextChanged = changed ? 1 : 0;
}
