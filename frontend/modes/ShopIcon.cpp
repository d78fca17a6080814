#include "frontend/modes/ShopIcon.h"

QIM_DEFINE_GUID(CLSID_ShopIcon, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0D, 0x01);

QIM_BEGIN_INTERFACE_MAP(ShopIcon)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ShopIcon, BaseWindow, &CLSID_ShopIcon)

QimPtr<ShopIcon> ShopIcon::Make(const char* pId, const char* pPrice, const XMath::XVector3f& position, uint8_t flags,
                                uint8_t layer, float boxWidth, float boxHeight, float pictureY, float priceY)
{
    QimPtr<ShopIcon> icon = static_cast<ShopIcon*>(CreateTaskObject(CLSID_ShopIcon));
    if (!icon) return nullptr;
    icon->AddHotSpot(kTapHotSpot, false, nullptr, 0.0f, 0.0f, boxWidth, boxHeight);
    icon->m_Position = position;
    icon->m_bSelectable = flags;
    icon->m_Id = pId;
    icon->m_uSceneLayer = layer;
    icon->m_fBoxWidth = boxWidth;
    icon->m_fBoxHeight = boxHeight;
    icon->m_fPictureY = pictureY;
    icon->m_PriceText = pPrice ? pPrice : "";
    icon->m_fPriceY = priceY;
    return icon;
}

QimPtr<ShopIcon> ShopIcon::Create(const char* pId, const char* pImage, const char* pPrice,
                                  const XMath::XVector3f& position, uint8_t flags, BaseWindow* pParent, uint8_t layer,
                                  float frameX, float frameY, float frameWidth, float frameHeight, float textureWidth,
                                  float textureHeight, float drawnWidth, float drawnHeight, float boxWidth,
                                  float boxHeight, float pictureY, float priceY)
{
    QimPtr<ShopIcon> icon = Make(pId, pPrice, position, flags, layer, boxWidth, boxHeight, pictureY, priceY);
    if (!icon) return nullptr;
    icon->m_bFrameMode = 1;
    icon->m_PictureName = pImage ? pImage : "";
    icon->m_fFrameX = frameX;
    icon->m_fFrameY = frameY;
    icon->m_fFrameWidth = frameWidth;
    icon->m_fFrameHeight = frameHeight;
    icon->m_fTextureWidth = textureWidth;
    icon->m_fTextureHeight = textureHeight;
    icon->m_fDrawnWidth = drawnWidth;
    icon->m_fDrawnHeight = drawnHeight;
    if (pParent) pParent->AddChild(icon);
    return icon;
}

QimPtr<ShopIcon> ShopIcon::CreateB(const char* pId, const char* pImage, const char* pPrice,
                                   const XMath::XVector3f& position, uint8_t flags, BaseWindow* pParent, uint8_t layer,
                                   float boxWidth, float boxHeight, float pictureY, float priceY)
{
    QimPtr<ShopIcon> icon = Make(pId, pPrice, position, flags, layer, boxWidth, boxHeight, pictureY, priceY);
    if (!icon) return nullptr;
    icon->m_PictureName = pImage ? pImage : "";
    if (pParent) pParent->AddChild(icon);
    return icon;
}

QimPtr<ShopIcon> ShopIcon::CreateC(const char* pId, const char* pMesh, const char* pPrice,
                                   const XMath::XVector3f& meshScale, const XMath::XVector3f& position, uint8_t flags,
                                   BaseWindow* pParent, uint8_t layer, float boxWidth, float boxHeight, float pictureY,
                                   float priceY)
{
    QimPtr<ShopIcon> icon = Make(pId, pPrice, position, flags, layer, boxWidth, boxHeight, pictureY, priceY);
    if (!icon) return nullptr;
    icon->m_bMeshMode = 1;
    icon->m_MeshName = pMesh ? pMesh : "";
    icon->m_MeshScale = meshScale;
    if (pParent) pParent->AddChild(icon);
    return icon;
}
