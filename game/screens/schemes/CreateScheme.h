// The naming of a new scheme: a keyboard whose name may match no stored scheme's (compared as
// stored, built-in schemes by their text keys); a valid name appends a copy of the profile's
// current scheme under it, makes it current and saves the profile. With 16 schemes of the
// player's own already stored, a notice is shown instead and a tap leaves.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_CreateScheme);

class SWKeyboard2;

// Set when a scheme was created; the game-style screen reads and clears it.
inline bool g_bSchemeCreated = false;

class CreateScheme : public BaseScreen {
    QIM_DECLARE_CLASS(CreateScheme)
public:
    static constexpr uint32_t kMaxUserSchemes = 16;
    static constexpr int32_t kNameKeyboardType = 0;

    CreateScheme();
    ~CreateScheme();

    static void ScreenStackPush(bool show = true);
    // The stored schemes that are not read-only.
    static uint32_t CountUserSchemes();

    void Init() override;
    void Shutdown() override;

    void OnEnter();
    void OnCancel();
    void OnNameChanged();

    QimPtr<SWKeyboard2> m_pKeyboard;
};
