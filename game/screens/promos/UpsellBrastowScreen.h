// The promotion of the sibling product, over the main menu when the remote configuration asks
// for it: a panel with the product's breathing creature, its logo, a badge and a rolling
// promotional text, and two buttons, one to the product's store page (its address from the
// remote configuration), one back.
#pragma once
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/world/BaseMesh.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_UpsellBrastowScreen);

class BaseMenuItem;

class UpsellBrastowScreen : public BaseScreen {
    QIM_DECLARE_CLASS(UpsellBrastowScreen)
public:
    static constexpr float kButtonTextSize = 25.0f;
    static constexpr float kButtonMaxWidth = 142.0f;
    static constexpr float kTextWrapWidth = 346.0f;

    UpsellBrastowScreen();
    static void ScreenStackPush(bool show = true);

    // The screen's frame, then the text's drag and roll; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    void Init() override;
    // Lets go of everything it holds.
    void Shutdown() override;

    void OnTakeALook();
    void OnMaybeLater();

    QimPtr<ListBox> m_pPanel;
    QimPtr<BaseMenuItem> m_pSpacer;
    QimPtr<BaseMesh> m_pCreatureMesh;
    QimPtr<BaseMesh> m_pLogoMesh;
    QimPtr<XSpriteSetInstance> m_pBadge;
    TextLayout m_Text;
    QimPtr<StaticText> m_pExitButton;
    QimPtr<StaticText> m_pActionButton;

private:
    void AddPanel();
    void AddButtons();
    // The model's entity, a child task of the screen, its model hung under the panel.
    QimPtr<BaseMesh> MakeModel(const char* pModel, const XMath::XVector3f& position, const XMath::XVector3f& rotation,
                               float scale);
    void AddBadge();
    void AddText();
};
