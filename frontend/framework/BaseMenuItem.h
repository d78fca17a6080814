// The base of the rows of a scrolled menu: a window with a row height that tells its menu when
// it is selected and hands the menu's selected index to its enter callback. A row whose hot
// spots have an action takes 1.4 times its height in the menu's layout. A row can carry a "NULL"
// locator that follows it, so that a model hung from it scrolls with the menu.
#pragma once
#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

QIM_DECLARE_GUID(CLSID_BaseMenuItem);

class XTextInstance;

class BaseMenuItem : public BaseWindow {
    QIM_DECLARE_CLASS(BaseMenuItem)
public:
    static constexpr float kActiveRowScale = 1.4f;
    // The scene layers of the rows' drawables.
    static constexpr uint8_t kSceneFrontendCursor = 22;
    static constexpr uint8_t kSceneFrontendText = 23;
    static constexpr uint8_t kSceneFrontendSprites = 24;
    // The text width of a row of width 0.
    static constexpr float kUnlimitedTextWidth = 450.0f;

    BaseMenuItem();
    ~BaseMenuItem();

    // The window's update, then the locator (when there is one) to the display position; 20.
    uint32_t Update(uint32_t clock) override;
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    // Highlights, then makes this row its menu's selected row.
    void Select() override;
    // The enter callback, when there is one, with the id and the menu's selected index; the
    // highlight does not move into children.
    void OnEnter() override;
    // The row's drawn width; 0 here.
    virtual float GetWidth() { return 0.0f; }
    // The height, times 1.4 with an active hot spot.
    float GetRowHeight();
    // The "NULL" locator in the front end's text layer, hung under the row's mesh node when there
    // is one; null (and a debug line) when the resource cannot be made.
    IXResourceInstance* CreateNullLocator();

    BaseWindow* m_pOwner = nullptr;  // the window the row was made in
    float m_fHeight = 10.0f;
    QimPtr<IXResourceInstance> m_pLocator;

protected:
    // The named sprite set in the layer, hung under the parent's mesh node when there is one;
    // null when the resource is missing or no sprite set.
    QimPtr<XSpriteSetInstance> CreateSprites(const char* pName, uint8_t scene);
    // A "Font" text instance in the front end's text layer; null without one.
    static QimPtr<XTextInstance> CreateFontText();
    // Hangs the instance under the parent's mesh node when both exist.
    void AttachUnderParent(IXResourceInstance* pInstance);
    // A text of the row in the front end's text layer at the display position, in the normal
    // colour at the row height: made, activated, a child task of the row and hung under the
    // parent's mesh node; it replaces *ppText, whose task leaves the row.
    void MakeText(QimPtr<LimitedSizeText>* ppText, const XString& text, const XMath::XColor4ub& shadow, float maxWidth);
    // The key's text, or the key itself when it has none.
    static XString LookUp(const char* pKey);
    // The front end's sounds, when a front-end manager runs.
    static void PlayCursorSelect();
    static void PlayHighlight();
    static void PlaySheep();
};
