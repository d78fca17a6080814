// A two-item multiplayer menu: "PlayGame" opens the game set-up, "MultiPlayer" does nothing;
// the back button. The live one is reachable through GetInstance.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_MultiPlayerScreen);

class MultiPlayerScreen : public BaseScreen {
    QIM_DECLARE_CLASS(MultiPlayerScreen)
public:
    MultiPlayerScreen() { s_pInstance = this; }
    ~MultiPlayerScreen()
    {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    static MultiPlayerScreen* GetInstance() { return s_pInstance; }

    void Init() override;

    QimPtr<ListBox> m_pListBox;

private:
    static inline MultiPlayerScreen* s_pInstance = nullptr;
};
