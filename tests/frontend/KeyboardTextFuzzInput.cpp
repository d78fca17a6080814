#include "tests/frontend/KeyboardTextFuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frontend/framework/popups/KeyboardState.h"
#include "src/app/resources/text/XTextDescriptor.h"

namespace {

// What the record keeps of a text: a start of it, at most 255 bytes, no character parted, so
// that text the font can decode stays decodable.
void CheckKept(std::string_view given, const char* pKept)
{
    const size_t kept = std::strlen(pKept);
    if (kept > KeyboardState::kMaxTextLength || kept > given.size() || given.substr(0, kept) != pKept) std::abort();
    // Cut only when too long, at most back to the lead byte of the character at the limit; inside
    // a run of continuation bytes only at the limit itself (the run is no character).
    if (kept < given.size()) {
        if (given.size() <= KeyboardState::kMaxTextLength || kept + 3 < KeyboardState::kMaxTextLength ||
            ((static_cast<unsigned char>(given[kept]) & 0xC0) == 0x80 && kept != KeyboardState::kMaxTextLength))
            std::abort();
    }
    const std::string whole(given);
    if (IsDecodableUtf8(whole.c_str()) && !IsDecodableUtf8(pKept)) std::abort();
}

}  // namespace

void RunKeyboardTextFuzzInput(const uint8_t* pData, size_t size)
{
    KeyboardState* state = KeyboardState::GetInstance();
    const std::string_view bytes(reinterpret_cast<const char*>(pData), size);
    std::string field;
    size_t start = 0;
    while (start <= bytes.size()) {
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string_view text = bytes.substr(start, end - start);
        state->SetText(text, true);
        CheckKept(text, state->GetText());
        if (!state->TakeTextChanged() || state->TakeTextChanged()) std::abort();
        // Typed onto the end of the field, which is cut as the record would cut it.
        field.append(text);
        field.resize(KeyboardState::FitLength(field));
        state->SetText(field, false);
        if (field != state->GetText() || state->TakeTextChanged()) std::abort();
        start = end + 1;
    }
    state->SetText("", false);
}
