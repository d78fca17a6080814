// The button of one item in the gold shop: a box with the item's picture (a frame of a sprite
// sheet, a named picture or a model), the price below it, a "Sold" stamp and a padlock. It
// reports taps through hot spot 0, whose callback the shop sets after creation. For now the
// icon is made, sized and placed in the window tree; its drawing and states come with the shop.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/BaseWindow.h"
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

    uint32_t Update(uint32_t) override { return 20; }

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

private:
    // What every creation does: the window, hot spot 0 (disabled, no callback) of the box's size,
    // the common values, and the window under its parent.
    static QimPtr<ShopIcon> Make(const char* pId, const char* pPrice, const XMath::XVector3f& position, uint8_t flags,
                                 uint8_t layer, float boxWidth, float boxHeight, float pictureY, float priceY);
};
