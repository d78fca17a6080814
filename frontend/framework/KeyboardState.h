// The game side of the keyboard bridge as the shell sees it, until the on-screen keyboard is
// built: whether a text entry is open (and numeric), the text and whether the game changed
// it, and the return key. The shell reads and writes it under the logic lock.
#pragma once
#include <string>

class KeyboardState {
public:
    KeyboardState() { s_pInstance = this; }
    ~KeyboardState() { s_pInstance = nullptr; }
    static KeyboardState* GetInstance() { return s_pInstance; }

    bool IsOpen() const { return m_bOpen; }
    bool IsNumeric() const { return m_bNumeric; }
    // Whether the shell's hidden text field is taking the keys.
    static bool IsTextFieldActive();
    // True once after the game set new text.
    bool TakeTextChanged()
    {
        const bool changed = m_bTextChanged;
        m_bTextChanged = false;
        return changed;
    }
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text, bool changed)
    {
        m_Text = text;
        m_bTextChanged = changed;
    }
    void SetReturnPressed(bool pressed) { m_bReturnPressed = pressed; }
    bool GetReturnPressed() const { return m_bReturnPressed; }

    bool m_bOpen = false;
    bool m_bNumeric = false;

private:
    std::string m_Text;
    bool m_bTextChanged = false;
    bool m_bReturnPressed = false;
    static inline KeyboardState* s_pInstance = nullptr;
};

// The shell's answer: true when its text field is first responder.
bool IsTextFieldFirstResponder();
inline bool KeyboardState::IsTextFieldActive() { return IsTextFieldFirstResponder(); }
