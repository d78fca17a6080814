// The text-entry window: a framed box that draws the text being typed on the platform's own
// keyboard, with a blinking caret and an outline that blinks red while the text cannot be
// taken. While shown it keeps the keyboard asked for in KeyboardState; every tick it reads the
// typed text from there, checks it against the rules of its keyboard type, pushes corrections
// back for the view's text field, and calls its owner's callbacks: the change callback after
// every accepted edit that leaves the text unlike the initial one, the done callback on a
// return with a valid, acceptable text. Optional: a "?" button (the random callback), a title
// and a back arrow (the back callback).
#pragma once
#include <cstdint>

#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/WindowBox.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DECLARE_GUID(CLSID_SWKeyboard2);

class BaseScreen;

class SWKeyboard2 : public WindowBox {
    QIM_DECLARE_CLASS(SWKeyboard2)
public:
    static constexpr uint32_t kTextInstances = 5;
    static constexpr int32_t kTypeCount = 6;
    static constexpr int32_t kDigitsType = 3;
    static constexpr int32_t kPlatformStopType = 4;
    static constexpr int32_t kGameNameType = 5;

    SWKeyboard2();
    ~SWKeyboard2();

    // Made, placed on the screen's overlay root and made the screen's modal window; a type
    // outside 0 to 5 is taken as type 0. Null without a screen.
    static QimPtr<SWKeyboard2> Open(const QimPtr<FrontEndCallback>& pDone, const QimPtr<FrontEndCallback>& pBack,
                                    const QimPtr<FrontEndCallback>& pRandom, const QimPtr<FrontEndCallback>& pChange,
                                    BaseScreen* pScreen, int32_t type, const char* pTitleKey);

    // The initial and the current text.
    void SetText(const char* pText);
    // Asks for the keyboard with the current text and takes the screen's touches.
    void Show() override;
    // Hides the keyboard and withdraws the request.
    void Close();
    // Leaves the window tree.
    void Remove();

    // The typed text checked and taken, the return handled, the text laid out; 20.
    uint32_t Update(uint32_t clock) override;
    // The text follows the window's visibility; the back arrow pulses; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The box, then the five text instances.
    void Init() override;
    // The box's deactivation; the request is withdrawn and the screen lets go of the window.
    void Shutdown() override;

    // A new text from the platform, by the rules of the type.
    void ApplyText(const char* pNewText);
    XTextInstance* GetTextInstance(uint32_t n) const { return n < kTextInstances ? m_pTexts[n].get() : nullptr; }
    XSpriteSetInstance* GetBackdrop() const { return m_pBackdrop.get(); }
    XSpriteSetInstance* GetBackSprites() const { return m_pBackSprites.get(); }
    bool IsClosed() const { return m_bClosed != 0; }

    XString m_CurrentText;
    QimPtr<FrontEndCallback> m_pDoneCallback;
    QimPtr<FrontEndCallback> m_pChangeCallback;
    StaticText* m_pRandomButton = nullptr;  // the window tree holds it
    StaticText* m_pTitle = nullptr;
    int32_t m_iType = 0;
    float m_fMaxWidth = 0.0f;
    uint32_t m_uMaxLength = 0;
    float m_fMaxTextSize = 50.0f;
    uint8_t m_bInvalid = 0;
    uint8_t m_bAcceptable = 1;  // owners write it in their change callbacks
    float m_fCaretWidth = 0.0f;
    int32_t m_iMinLength = 0;
    XString m_InitialText;
    float m_fBoxWidth = 420.0f;

private:
    // Scale, place and colour the five instances; the caret drawn in phase 1.
    void LayoutText(float x, float y, uint32_t caretPhase);
    void SetType(int32_t type, bool titled);
    // Whether every character is one the type takes.
    bool TakesCharacters(const XString& text) const;
    float MeasureText(const char* pText);
    void LetGoOfScreen();

    QimPtr<XTextInstance> m_pTexts[kTextInstances];
    uint8_t m_bRedraw = 1;
    uint8_t m_uCaretPhase = 0;
    QimPtr<XSpriteSetInstance> m_pBackSprites;
    QimPtr<XSpriteSetInstance> m_pBackdrop;
    uint8_t m_bClosed = 1;
    BaseScreen* m_pScreen = nullptr;
};
