// A two-entry game-settings menu: the game styles and the team settings, left out during a
// match (only the box with its title shows then). Nothing of the game pushes it; while it is up
// it counts as an open in-match menu.
#pragma once
#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_SettingsScreen);

class BaseMenuItem;

class SettingsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(SettingsScreen)
public:
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_SettingsScreen, "SettingsScreen", show); }

    // The box and, outside a match, its two entries; the in-match menu level opened.
    void Init() override;
    // The in-match menu level closed.
    void Shutdown() override;

    QimPtr<BaseMenuItem> m_pSchemesItem;
    QimPtr<BaseMenuItem> m_pTeamsItem;
    QimPtr<ListBox> m_pListBox;
};
