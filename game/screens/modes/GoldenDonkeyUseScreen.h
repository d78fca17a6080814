// The one explanation of the Dodeda Zaziru, shown over the paused match the first time the
// weapon is chosen: a picture in a box and a tick button that hands back to the front-end
// manager, which closes the screen. The match stays paused from activation to deactivation.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_GoldenDonkeyUseScreen);

class BaseMenuItem;

class GoldenDonkeyUseScreen : public BaseScreen {
    QIM_DECLARE_CLASS(GoldenDonkeyUseScreen)
public:
    static constexpr const char* kSprite = "GDonkeyFirstUse";
    static constexpr uint8_t kPictureLayer = 24;
    static constexpr uint8_t kButtonLayer = 23;
    static constexpr float kBoxWidth = 338.0f, kBoxHeight = 158.0f;
    static constexpr float kPictureWidth = 154.0f, kPictureHeight = 72.0f;

    GoldenDonkeyUseScreen();
    ~GoldenDonkeyUseScreen();

    static void ScreenStackPush(bool show = true);

    uint32_t Update(uint32_t clock) override;
    // Pauses the match, then the box with the picture and the tick button.
    void Init() override;
    // Lets the match go again.
    void Shutdown() override;

    QimPtr<ListBox> m_pBox;
    QimPtr<BaseMenuItem> m_pPictureRow;
    QimPtr<XSpriteSetInstance> m_pPicture;
    QimPtr<StaticGraphics> m_pTickButton;

private:
    void BuildPicture();
};
