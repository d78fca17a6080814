// The base of every front-end and in-match menu screen: a child task of the front-end manager
// with two window trees, a fixed overlay root (the screen buttons) and a page root whose pages
// lie side by side, 480 units apart. Each tick it reads the menu pad: it pages by horizontal
// drags and by taps on the page dots, finds the hot spot under the finger (a little above it,
// but for a pop-up) or the nearest within 15 units, and fires that hot spot's callback when the
// finger lifts over it. Every frame it draws the back and forward buttons in the lower corners,
// moves the pages after the finger or back into place, and keeps the dots of the pages. The
// screen's layout text is built into the page root, with the content of page 0.
#pragma once
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>

#include "frontend/framework/FrontEndCallback.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/modes/ShopIcon.h"
#include "frontend/modes/StaticWeaponEdit.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_BaseScreen);

class RootWindow;
struct WindowHotSpot;

class BaseScreen : public BaseEntity {
    QIM_DECLARE_CLASS(BaseScreen)
public:
    static constexpr float kPageWidth = 480.0f;
    // The hit point lies this far above the finger, so the finger does not hide what it taps.
    static constexpr float kHitLift = 15.0f;
    static constexpr float kNearMiss = 15.0f;
    static constexpr float kPagingThreshold = 30.0f;
    static constexpr float kEdgeDrag = 120.0f;
    static constexpr float kPageTurn = 150.0f;
    static constexpr float kReturnSpeed = 1440.0f;  // units per second
    static constexpr float kDotReach = 30.0f;
    // Pad bit 17 is the one finger; its touch position is in analogue bytes 4 and 5.
    static constexpr uint32_t kFingerButton = 1u << 17;

    BaseScreen();
    ~BaseScreen();

    uint32_t Update(uint32_t) override { return 20; }
    // The screen buttons, the paging motion and the page dots.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The touch step (HandleTouch).
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    // The two roots, then the layout (when the screen names one) into the page root.
    void Init() override;
    void Shutdown() override {}
    // Marks the children of the page root on the page or beside it as on the shown page.
    virtual void SetPageVisible(uint32_t page);

    // Pushes the record of a screen made by class id with its name, shown at once when asked.
    static void ScreenStackPushT(const GUID& clsid, const char* pName, bool show);
    // What a record's Create does for a screen made by class id: the current screen goes, the
    // new one is made, named, handed the record's values (prepare), activated and attached
    // under the manager. The screen, or null.
    static BaseScreen* CreateScreen(const GUID& clsid, const XString& name,
                                    const std::function<void(BaseScreen*)>& prepare = {});

    void SetBackCallback(const QimPtr<FrontEndCallback>& p) { m_pBackCallback = p; }
    void SetForwardCallback(const QimPtr<FrontEndCallback>& p)
    {
        m_pForwardCallback = p;
        m_bForwardStyle = 0;
    }
    void SetForwardCallbackHighlighted(const QimPtr<FrontEndCallback>& p)
    {
        m_pForwardCallback = p;
        m_bForwardStyle = 1;
    }
    void OnBackButton();
    void OnForwardButton();
    void SetBackPressed() { m_fBackPressed = 0.25f; }
    // Pops, then rebuilds the new top screen from its record.
    void Back();
    void PopScreen();
    void GotoPage(uint32_t n);
    void SetPageCount(uint32_t n);
    float GetScrollOffset() const;
    void SetTextScrolling(bool scrolling) { m_bTextScrolling = scrolling; }
    void SetDefaultSelection(BaseWindow*) {}
    // Kept only when strictly nearer than the best offer so far; whether it was kept.
    bool OfferNearestHotSpot(WindowHotSpot* pHotSpot, const XString& ownerId, float distance);
    // A horizontal page drag is under way.
    bool IsPaging() const { return m_bPagingEngaged != 0; }

    // Page -1 is the overlay root; page n the page root, at x + 480 n, which makes page n exist.
    QimPtr<StaticGraphics> AddGraphic(int32_t page, const char* pId, const char* pResource, uint32_t textureWidth,
                                      uint32_t textureHeight, const StaticGraphics::Frame* pFrames, uint32_t frameCount,
                                      uint32_t startFrame, const XMath::XVector3f& position, float width, float height,
                                      uint32_t alignment, int32_t sceneLayer);
    // Always titled "Title", with item style 0.
    QimPtr<ListBox> AddListBox(int32_t page, const char* pId, float x, float y, float z, float width, float height,
                               const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                               const XMath::XColor4ub& border, uint8_t fixedHeight, int32_t wipeChoice);
    QimPtr<StaticText> AddStaticText(int32_t page, const char* pId, const char* pTextKey,
                                     const XMath::XVector3f& position, uint8_t selectable, int32_t justification,
                                     uint8_t sceneLayer, uint8_t backdropStyle, float textSize, float minWidth);
    QimPtr<StaticText> AddStaticTextSized(int32_t page, const char* pId, const char* pTextKey,
                                          const XMath::XVector3f& position, uint8_t selectable, int32_t justification,
                                          uint8_t sceneLayer, uint8_t backdropStyle, float textSize, float minWidth,
                                          float maxWidth);
    // The gold shop's icons and the style weapon editor: the create operation's arguments but the
    // parent, the position moved onto the page.
    QimPtr<ShopIcon> AddShopIcon(int32_t page, const char* pId, const char* pImage, const char* pPrice,
                                 const XMath::XVector3f& position, uint8_t flags, uint8_t layer, float frameX,
                                 float frameY, float frameWidth, float frameHeight, float textureWidth,
                                 float textureHeight, float drawnWidth, float drawnHeight, float boxWidth,
                                 float boxHeight, float pictureY, float priceY);
    QimPtr<ShopIcon> AddShopIconB(int32_t page, const char* pId, const char* pImage, const char* pPrice,
                                  const XMath::XVector3f& position, uint8_t flags, uint8_t layer, float boxWidth,
                                  float boxHeight, float pictureY, float priceY);
    QimPtr<ShopIcon> AddShopIconC(int32_t page, const char* pId, const char* pMesh, const char* pPrice,
                                  const XMath::XVector3f& meshScale, const XMath::XVector3f& position, uint8_t flags,
                                  uint8_t layer, float boxWidth, float boxHeight, float pictureY, float priceY);
    QimPtr<StaticWeaponEdit> AddStaticWeaponEdit(int32_t page, const char* pId, int32_t weapon, int32_t* pAmmo,
                                                 int32_t* pDelay, int32_t ammoLimit, const XMath::XVector3f& position,
                                                 int32_t padlockFlag, const QimPtr<FrontEndCallback>& pOnChange,
                                                 uint8_t layer);
    // A mesh entity made by class id with its model loaded in the scene layer, its drawable placed,
    // turned, scaled, shown and hung under the page's mesh node; the caller keeps the entity.
    // Null when the class makes no mesh entity; an entity without its model when that is missing.
    QimPtr<BaseEntity> AddMesh(int32_t page, const GUID& clsid, const char* pModel, uint8_t scene,
                               const XMath::XVector3f& position, const XMath::XVector3f& rotation,
                               const XMath::XVector3f& scale);
    // The root of the page (-1 the overlay root) with the position moved onto it; counts the page.
    BaseWindow* PlaceOnPage(int32_t page, XMath::XVector3f* pPosition);

    XString m_Name;  // of the record that made it
    QimPtr<FrontEndCallback> m_pBackCallback;
    QimPtr<FrontEndCallback> m_pForwardCallback;
    uint8_t m_bBackStyle = 0;
    uint8_t m_bForwardStyle = 0;
    uint8_t m_bTouchFree = 0;
    float m_fTouchX = 0.0f, m_fTouchY = 0.0f;
    uint8_t m_bReleasePending = 0;
    uint8_t m_bTextScrolling = 0;
    BaseWindow* m_pKeyboardWindow = nullptr;
    QimPtr<RootWindow> m_pOverlayRoot;
    QimPtr<RootWindow> m_pPageRoot;
    BaseWindow* m_pModalWindow = nullptr;
    uint8_t m_bScreenButtonsEnabled = 1;
    float m_fBackPressed = 0.0f;
    PadState m_MenuPad = {};
    // The pressed hot spot, as its window (held) and its id: the window's hot spots may move or
    // go, and the window may leave the tree, before the finger lifts.
    QimPtr<BaseWindow> m_pPressedWindow;
    int32_t m_nPressedHotSpot = -1;
    XString m_PressedId;
    uint8_t m_bDotTapPending = 0;
    int32_t m_nPendingDot = -1;
    uint32_t m_uPageCount = 1;
    uint32_t m_uReachablePages = 1;
    uint32_t m_uCurrentPage = 0;
    float m_fDragAnchor = 0.0f;
    float m_fDragOffset = 0.0f;
    uint8_t m_bPageChanged = 1;
    QimPtr<IXResourceInstance> m_pPageSlider;  // a sprite set
    uint8_t m_bPagingEngaged = 0;
    uint8_t m_bDragTracking = 0;
    int32_t m_nLayout = -1;
    WindowHotSpot* m_pNearestHotSpot = nullptr;  // of the current hit test only
    float m_fNearestDistance = FLT_MAX;
    XString m_NearestId;
    uint32_t m_nOffers = 0;  // every offer, kept or not
    uint8_t m_bInputLocked = 0;
    QimPtr<StaticGraphics> m_pBackButton;
    QimPtr<StaticGraphics> m_pForwardButton;
    uint32_t m_uLastFrameClock = 0;

private:
    // The touch step of one tick.
    void HandleTouch(uint32_t serial);
    // The hot spot under the point, or the nearest near miss; its window id in *pId.
    WindowHotSpot* HitTest(float x, float y, XString* pId);
    // The dot nearest the touch within reach, or -1.
    int32_t FindDot(float touchX, float hitY) const;
    WindowHotSpot* PressedHotSpot() const;
    void ReleasePressed();
    void Drag(float raw);
    void UpdatePaging(uint32_t dt);
    void UpdateScreenButtons();
    // Makes or refreshes one screen button; the button, or null while it is not needed.
    void UpdateButton(QimPtr<StaticGraphics>* pButton, bool back);
    void UpdatePageSlider();
    void ShowPage(uint32_t page);
};
