// The record the keyboard window shares with the shell's view: whether the game asks for the
// platform's keyboard (and its number pad), the text typed so far (NUL-terminated UTF-8 of at
// most 255 bytes), whether the game put new text in for the view's text field to take, and the
// return key since the view's last frame. One instance, made on first use and never freed. The
// logic thread (the keyboard window) and the main thread (the view's frame step) both use it,
// each only under the logic lock: the view's step is one critical section, and the game's tick
// runs under the lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class KeyboardState {
public:
    static constexpr size_t kTextBytes = 256;
    static constexpr size_t kMaxTextLength = kTextBytes - 1;

    static KeyboardState* GetInstance();

    // Asks for the keyboard (the number pad when numeric).
    void Open(bool numeric)
    {
        m_bOpen = 1;
        m_bNumeric = numeric ? 1 : 0;
    }
    void Close() { m_bOpen = 0, m_bNumeric = 0; }
    bool IsOpen() const { return m_bOpen != 0; }
    bool IsNumeric() const { return m_bNumeric != 0; }
    const char* GetText() const { return m_Text; }
    // Copies the text, cut to 255 bytes at a character boundary, and sets the changed flag.
    void SetText(std::string_view text, bool changed);
    // True once after the game set new text.
    bool TakeTextChanged()
    {
        const bool changed = m_bTextChanged != 0;
        m_bTextChanged = 0;
        return changed;
    }
    bool IsReturnPressed() const { return m_bReturnPressed != 0; }
    void SetReturnPressed(bool pressed) { m_bReturnPressed = pressed ? 1 : 0; }
    // Whether the view's hidden text field is taking the keys; false without a view.
    static bool IsTextFieldActive() { return s_pfnIsTextFieldActive && s_pfnIsTextFieldActive(); }

    // The longest start of the text, at most the limit in bytes, that ends at a UTF-8
    // character boundary (a lead byte and its continuation bytes are never parted); a run of
    // more than three continuation bytes is no character and is cut at the limit.
    static size_t FitLength(std::string_view text, size_t limit = kMaxTextLength);

    // The view answers whether its text field is first responder.
    static inline bool (*s_pfnIsTextFieldActive)() = nullptr;

private:
    KeyboardState() = default;

    uint8_t m_bOpen = 0;
    uint8_t m_bTextChanged = 0;
    uint8_t m_bNumeric = 0;
    uint8_t m_bReturnPressed = 0;
    char m_Text[kTextBytes] = {};
};
