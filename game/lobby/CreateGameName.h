// The name entry before hosting a network game: the on-screen keyboard alone, offering the name
// hosted last. A name can be confirmed only while it is not empty; confirming stores it as the
// name of the game to host and as the one offered next time, and replaces this screen's record
// by the hosting screen's, so that back from there skips the name entry.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_CreateGameName);

class SWKeyboard2;

class CreateGameName : public BaseScreen {
    QIM_DECLARE_CLASS(CreateGameName)
public:
    static constexpr const char* kOfferedKey = "WiFiGameNameHost";
    static constexpr const char* kGameNameKey = "WiFiGameName";

    CreateGameName();
    ~CreateGameName();

    // The screen's record ("CreateGameName"), shown at once.
    static void ScreenStackPush();

    uint32_t Update(uint32_t gameTime) override;
    // No screen buttons; the keyboard opened on the offered name, which must not be empty to be
    // confirmed.
    void Init() override;

    void OnConfirm();
    void OnCancel();
    void OnTextChanged();

    QimPtr<SWKeyboard2> m_pKeyboard;
};
