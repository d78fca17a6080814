// The scheme manager, built in code: one row shows a stored scheme at a time (built-in names
// translated, the player's own as typed), stepped round by its arrows; a tap on it opens the
// scheme editor for that scheme, and a second row opens scheme creation. It opens on the
// profile's current scheme, or on the pushed scheme index while that is 0.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_ManageScheme);

class OptionMenuItem;

class ManageScheme : public BaseScreen {
    QIM_DECLARE_CLASS(ManageScheme)
public:
    static constexpr float kRowWidth = 350.0f;
    static constexpr float kRowHeight = 15.0f;

    ManageScheme();
    ~ManageScheme();

    // The layout is kept in the record and replaced by -1 on activation; the scheme index is
    // shown when the profile's current index is 0 (an index past the schemes shows the last).
    static void ScreenStackPush(uint32_t layout, uint32_t schemeIndex);

    void Init() override;
    void Shutdown() override;

    void OnEditScheme();
    void OnSchemeChanged() {}
    void OnNewScheme();
    void OnBack();
    // The display names of every stored scheme, in array order; the row gets them when it exists.
    void BuildNameList();

    int32_t m_nSelected = 0;
    QimPtr<ListBox> m_pSchemeWindow;
    std::unique_ptr<StringList> m_pNames;
    OptionMenuItem* m_pSchemeItem = nullptr;  // the tree holds it
};
