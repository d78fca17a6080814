// The promotion of the maker's other game: one full-screen picture in the player's language,
// turned a quarter so that the upright picture fills the landscape screen; a tap anywhere
// closes it and remembers that the player has seen it ("SeenFendrillUpsell"). The picture is
// the sprite "FendrillUpsellEng", whose image's pixels the language's file replaces when the
// file holds an image of the same size and format; otherwise the built-in picture stays.
#pragma once
#include <string>

#include "frontend/framework/BaseScreen.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_UpsellFendrillScreen);

class UpsellFendrillScreen : public BaseScreen {
    QIM_DECLARE_CLASS(UpsellFendrillScreen)
public:
    static constexpr const char* kSeenKey = "SeenFendrillUpsell";
    static constexpr const char* kSprite = "FendrillUpsellEng";
    static constexpr uint8_t kSceneLayer = 22;
    static constexpr int32_t kTapHotSpot = 1;

    UpsellFendrillScreen();
    static void ScreenStackPush();

    // By the text manager's language number: 1 "Fre", 2 "Spa", 3 "Ger", 4 "Ita", 6 "Jap",
    // 7 "Ned", any other "Eng".
    static const char* LanguageCode(uint32_t language);
    // The bundle folder, "FendrillUpsellIpad/FendrillUpsell" on a tablet or
    // "FendrillUpsell/FendrillUpsell" on other devices, the code and ".tga".
    static std::string PicturePath(uint32_t language, bool tablet);

    uint32_t Update(uint32_t) override { return 20; }
    void Init() override;
    void Shutdown() override;

    void OnTap();
    // Replaces the sprite image's pixels by those of the file; false (logged) when the file
    // does not load or holds another size or format.
    bool SetPicture(const char* pFilepath);

    QimPtr<XSpriteSetInstance> m_pPicture;

private:
    void CreatePicture(bool tablet);
};
