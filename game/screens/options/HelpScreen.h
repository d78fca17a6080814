// The how-to-play book: 22 pages side by side that the player swipes through, a contents page
// that links the five sections, section title pages and sixteen content pages of a title, a
// text and mostly a picture. Two creatures stand on the section page (1, 4, 7 or 11) nearest
// the current page and play idle and show-off clips drawn from the presentation generator; a
// wind-bar model turns its fan on the HUD section; the frame behind the pages goes from green
// to yellow through the book; an icon opens what is new. In the front end an "Arctic",
// "London" or "Hawaii" backdrop is swapped for another theme. While it is up it counts as an
// open in-match menu; leaving it reports how many content pages were looked at.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_HelpScreen);

class BaseMesh;

// One page of the book: its list, the list's hidden spacer, its title, its picture, its text and
// the text's key (empty without one).
struct HelpPage {
    QimPtr<ListBox> pList;
    QimPtr<BaseWindow> pSpacer;
    QimPtr<StaticText> pTitle;
    QimPtr<XSpriteSetInstance> pPicture;  // one sprite showing the whole texture
    TextLayout text;
    XString bodyKey;

    // The list, the title and the picture shown or hidden, and the text's lines with them
    // (laid out again when shown).
    void SetVisible(bool visible);
};

class HelpScreen : public BaseScreen {
    QIM_DECLARE_CLASS(HelpScreen)
public:
    static constexpr uint32_t kPageCount = 22;
    static constexpr uint32_t kCreatureClipCount = 14;
    static constexpr const char* kCreatureClips[kCreatureClipCount] = {
        "Breathe", "Walk",       "Bored",      "Sleep", "Sneeze", "Dance", "Win6",
        "Win2",    "LookAround", "LookPlayer", "LookBackUp", "Win7", "Taunt", "InflateHead"};

    HelpScreen();
    ~HelpScreen();
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_HelpScreen, "HelpScreen", show); }
    // The section page of those the creatures stand on (1, 4, 7, 11) nearest the page; a tie
    // goes to the lower one.
    static int32_t NearestCreaturePage(uint32_t page);
    static bool IsSectionPage(uint32_t page);

    // A new page: its read flag, the visible pages and the creatures' page; the creatures' next
    // clip and their step. 20.
    uint32_t Update(uint32_t clock) override;
    // The current page's text, the wind bar's fan and the frame's colour. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The backdrop, the frame, the pages, the models and the icon; the in-match menu level.
    void Init() override;
    // The models go, the menu level closes and the pages read are reported.
    void Shutdown() override;

    void OnBack();
    void OnContentsEntry(int32_t page);
    void OnWhatsNew();
    // The content pages looked at so far.
    uint32_t CountPagesRead() const;
    // The pages beside the current one shown, the others hidden.
    void ShowNearbyPages();

    HelpPage m_aPages[kPageCount];
    uint32_t m_aPageRead[kPageCount] = {};
    QimPtr<BaseMesh> m_pCreatureLeft;
    QimPtr<BaseMesh> m_pCreatureRight;
    QimPtr<BaseMesh> m_pWindBar;
    int32_t m_nCreaturePage = -1;
    int32_t m_aWindBarClips[3] = {-1, -1, -1};
    int32_t m_aCreatureClips[kCreatureClipCount];
    int32_t m_nIdleCount = 0;
    uint32_t m_nLastUpdateTime = 0;
    uint32_t m_nFrameTime = 0;
    QimPtr<ListBox> m_pBackgroundBox;
    uint32_t m_nLastPage = 0;

private:
    void SwapBackdrop();
    void CreatePage(uint32_t page);
    void BuildContentsPage();
    void BuildSectionPage(uint32_t page);
    void BuildContentPage(uint32_t page);
    void CreateModels();
    void PlaceCreatures(int32_t page);
    void PickCreatureAnim();
    void ReleaseModels();
};
