#include "frontend/modes/ShopIcon.h"

#include <algorithm>
#include <cmath>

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
    icon->m_ShownPrice = icon->m_PriceText;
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

namespace {

XMath::XColor4ub Scaled(const XMath::XColor4ub& c, float k)
{
    auto part = [k](uint8_t v) { return static_cast<uint8_t>(static_cast<float>(v) * k); };
    return {part(c.r), part(c.g), part(c.b), c.a};
}

constexpr XMath::XColor4ub kBox = {50, 156, 253, 255};
constexpr XMath::XColor4ub kPrice = {255, 255, 0, 255};
constexpr XMath::XColor4ub kPicture = {255, 255, 255, 255};
constexpr XMath::XColor4ub kDisabledPrice = {128, 0, 0, 255};

}  // namespace

ShopIcon::Colours ShopIcon::GetColours(State state)
{
    switch (state) {
    case kPressed: return {Scaled(kBox, 0.8f), Scaled(kPrice, 0.8f), Scaled(kPicture, 0.8f)};
    case kDisabled: return {Scaled(kBox, 0.5f), kDisabledPrice, Scaled(kPicture, 0.5f)};
    case kSold: return {Scaled(kBox, 0.5f), kPrice, kPicture};
    default: return {kBox, kPrice, kPicture};
    }
}

float ShopIcon::PulseScale(uint32_t now) { return std::cos(static_cast<float>(now) / 75.0f) / 40.0f + 1.025f; }

XMath::XVector2f ShopIcon::StampSize(float boxWidth)
{
    const float c = 32.0f * std::min(boxWidth / 98.0f, 1.0f);
    return {1.1f * c, c};
}

void ShopIcon::Init()
{
    BaseWindow::Init();
    AddHotSpot(kTapHotSpot, false, m_pCallbacks[kCrossCallback], 0.0f, 0.0f, m_fBoxWidth * kWidthFactor, m_fBoxHeight);
}

uint32_t ShopIcon::FrameUpdate(uint32_t clock)
{
    const uint32_t next = BaseWindow::FrameUpdate(clock);
    const bool pressed = TakeHotSpotTap(kTapHotSpot, false);
    UpdateVisuals(pressed, clock);
    EnableHotSpot(kTapHotSpot, IsVisible() && m_bEnabled);
    return next;
}

void ShopIcon::UpdateVisuals(bool pressed, uint32_t now)
{
    float dt = now > m_uPreviousVisual ? static_cast<float>(now - m_uPreviousVisual) / 1000.0f : 0.0f;
    dt = std::min(dt, 0.2f);
    m_uPreviousVisual = now;
    m_fBoxScale = 1.0f;
    if (IsHotSpotActive(kTapHotSpot)) {
        if (pressed) m_fBoxScale = kPressedScale;
        else if (m_bEnabled) m_fBoxScale = PulseScale(now);
    }
    if (m_bSold) m_fStampScale = std::max(1.0f, m_fStampScale - kStampShrink * dt);
    m_eState = m_bSold ? kSold : m_bEnabled ? (pressed ? kPressed : kNormal) : kDisabled;
}

void ShopIcon::SetSold(bool animated)
{
    m_bSold = 1;
    m_bEnabled = 0;
    m_ShownPrice = "";
    m_fStampScale = animated ? kStampStart : 1.0f;
    m_eState = kSold;
}

void ShopIcon::SetLocked(bool locked)
{
    m_bLocked = locked ? 1 : 0;
    m_bEnabled = locked ? 0 : 1;
    m_ShownPrice = locked ? XString() : m_PriceText;
}
