// The button of one item in the gold shop: a box with the item's picture (a frame of a sprite
// sheet, a named picture or a model), the price below it, a "Sold" stamp and a padlock. It
// reports taps through hot spot 0, whose callback the shop sets after creation, while it is
// visible and enabled. Its state (normal, pressed, disabled, sold) picks its colours; an
// enabled icon pulses, a sold one shows its stamp, which lands from four times its size.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/BaseWindow.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_ShopIcon);

class ShopIcon : public BaseWindow {
    QIM_DECLARE_CLASS(ShopIcon)
public:
    static constexpr int32_t kTapHotSpot = 0;

    // A sprite-frame icon: the picture is one frame of the sprite set named by the image name.
    static QimPtr<ShopIcon> Create(const char* pId, const char* pImage, const char* pPrice,
                                   const XMath::XVector3f& position, uint8_t flags, BaseWindow* pParent, uint8_t layer,
                                   float frameX, float frameY, float frameWidth, float frameHeight,
                                   float textureWidth, float textureHeight, float drawnWidth, float drawnHeight,
                                   float boxWidth, float boxHeight, float pictureY, float priceY);
    // A picture icon: the picture is the resource named by the image name.
    static QimPtr<ShopIcon> CreateB(const char* pId, const char* pImage, const char* pPrice,
                                    const XMath::XVector3f& position, uint8_t flags, BaseWindow* pParent,
                                    uint8_t layer, float boxWidth, float boxHeight, float pictureY, float priceY);
    // A model icon.
    static QimPtr<ShopIcon> CreateC(const char* pId, const char* pMesh, const char* pPrice,
                                    const XMath::XVector3f& meshScale, const XMath::XVector3f& position, uint8_t flags,
                                    BaseWindow* pParent, uint8_t layer, float boxWidth, float boxHeight,
                                    float pictureY, float priceY);

    static constexpr float kWidthFactor = 1.2f;
    static constexpr float kPressedScale = 0.985f;
    static constexpr float kStampStart = 4.0f;
    static constexpr float kStampShrink = 16.0f;  // per second
    enum State : uint32_t { kNormal, kPressed, kDisabled, kSold, kStateCount };
    struct Colours {
        XMath::XColor4ub box, price, picture;
    };
    // The colours of a state: pressed 0.8 and disabled 0.5 of the normal ones (the disabled
    // price red), sold the disabled box with the normal price and picture.
    static Colours GetColours(State state);
    // The pulse of an enabled icon at the tick clock.
    static float PulseScale(uint32_t now);
    // The stamp's size for a box of that width: 35.2 x 32 from 98 wide, in proportion below.
    static XMath::XVector2f StampSize(float boxWidth);

    uint32_t Update(uint32_t) override { return 20; }
    // Hot spot 0 as wide as the box times 1.2.
    void Init() override;
    // The tap, the visual state at the tick clock, and hot spot 0 live exactly while the icon is
    // visible and enabled.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The state and scales at the clock (ms): pressed this frame or not.
    void UpdateVisuals(bool pressed, uint32_t now);

    void Shutdown() override;
    // Sold for good: no input, no price, the stamp at four times its size when animated.
    void SetSold(bool animated);
    // A locked icon takes no input and shows the padlock instead of its price.
    void SetLocked(bool locked);
    // A picture icon's picture takes the texture file instead of its own; other icons and an
    // empty name change nothing. Whether the texture was replaced.
    bool SetPictureTexture(const char* pFile);
    State GetState() const { return m_eState; }

    uint8_t m_uSceneLayer = 0;  // the box; picture and price one above, stamp and padlock two
    uint8_t m_bFrameMode = 0;   // Create
    uint8_t m_bMeshMode = 0;    // CreateC
    float m_fBoxWidth = 0.0f, m_fBoxHeight = 0.0f;
    XString m_PictureName;
    float m_fFrameX = 0.0f, m_fFrameY = 0.0f, m_fFrameWidth = 0.0f, m_fFrameHeight = 0.0f;
    float m_fTextureWidth = 0.0f, m_fTextureHeight = 0.0f, m_fDrawnWidth = 0.0f, m_fDrawnHeight = 0.0f;
    float m_fPictureY = 0.0f;
    XString m_MeshName;
    XMath::XVector3f m_MeshScale = {1.0f, 1.0f, 1.0f};
    XString m_PriceText;
    float m_fPriceY = 0.0f;
    XString m_ShownPrice;  // empty while sold or locked
    uint8_t m_bSold = 0;
    uint8_t m_bLocked = 0;
    float m_fStampScale = 1.0f;
    float m_fBoxScale = 1.0f;
    uint32_t m_uPreviousVisual = 0;
    State m_eState = kNormal;
    // What it draws; any of them may be missing.
    QimPtr<XSpriteSetInstance> m_pBox;
    QimPtr<IXResourceInstance> m_pPicture;
    QimPtr<XTextInstance> m_pPrice;
    QimPtr<XSpriteSetInstance> m_pStamp;
    QimPtr<XSpriteSetInstance> m_pPadlock;

private:
    void BuildGraphics();
    // Places, sizes, colours and shows what it draws.
    void Draw();
    // What every creation does: the window, hot spot 0 (disabled, no callback) of the box's size,
    // the common values, and the window under its parent.
    static QimPtr<ShopIcon> Make(const char* pId, const char* pPrice, const XMath::XVector3f& position, uint8_t flags,
                                 uint8_t layer, float boxWidth, float boxHeight, float pictureY, float priceY);
};
