// The promotion the advertising-server client has ready: a box with the advert's picture, its
// body text or both, and one or two buttons with the advert's labels and links. A button logs
// its tap, opens its link and goes back; opening the screen records the showing, closing it
// makes the client forget the advert. Without a ready advert the screen goes back at its
// first tick and records nothing.
#pragma once
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/services/StudioAdvert.h"

QIM_DECLARE_GUID(CLSID_StudioAdScreen);

class BaseMenuItem;

class StudioAdScreen : public BaseScreen {
    QIM_DECLARE_CLASS(StudioAdScreen)
public:
    enum class Layout { kNone, kPictureAndText, kPictureOnly, kTextOnly };
    // The spacer's height, the picture's place and scale (its height times s), the text
    // block's place and line and visible heights, and the button row, in the 480 x 272 space.
    struct LayoutValues {
        float spacerHeight;
        XMath::XVector3f picturePosition;
        float pictureWidth, pictureHeight;
        XMath::XVector3f textPosition;
        float lineHeight, visibleHeight;
        float buttonY;
    };
    static constexpr float kButtonTextSize = 25.0f;
    static constexpr float kPairButtonWidth = 134.0f;
    static constexpr float kPairButtonX = 152.0f;
    static constexpr float kSingleButtonWidth = 288.0f;
    static constexpr float kTextWrapWidth = 326.0f;
    static constexpr uint8_t kSceneLayer = 23;

    static const LayoutValues& GetLayoutValues(Layout layout);
    // By the advert's content: no picture URL, text only; else picture and text, or picture
    // only without a body text.
    static Layout ChooseLayout(const sADPGetAdvertAckSuccess& advert);
    // 0.86 times the second aspect correction.
    static float GetPictureScale();

    StudioAdScreen();
    static void ScreenStackPush();

    // Without an advert, back at once; 20.
    uint32_t Update(uint32_t gameTime) override;
    // The screen's frame, then the text's drag and roll; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    void Init() override;
    // Lets go of everything it holds and makes the client forget the advert.
    void Shutdown() override;

    void OnButton1();
    void OnButton2();

    StudioAdvertRecord m_Advert;
    Layout m_eLayout = Layout::kNone;
    QimPtr<ListBox> m_pBox;
    QimPtr<BaseMenuItem> m_pSpacer;
    QimPtr<IXResourceInstance> m_pPicture;
    TextLayout m_Text;
    uint8_t m_bTextActive = 0;
    QimPtr<StaticText> m_pButton1;
    QimPtr<StaticText> m_pButton2;

private:
    void AddPicture(const LayoutValues& values);
    void AddText(const LayoutValues& values);
    void AddButtons(float y);
    void OnButton(const char* pValue, sADPGetAdvertAckSuccess::TextField link);
};
