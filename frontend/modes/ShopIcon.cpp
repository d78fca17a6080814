/*
 * Shows one item of a shop as a box with a picture, a price, a sold stamp and a padlock. The
 * creators only store what to show and pick one of three picture modes; Init builds the graphics
 * from that. Each FrameUpdate then takes the tap, lets UpdateVisuals derive the scales and the
 * state from the sold and enabled flags, and has Draw copy everything to the instances. SetSold
 * and SetLocked therefore change fields alone, and the screen follows at the next frame.
 */
#include "frontend/modes/ShopIcon.h"

#include <algorithm>
#include <cmath>

#include "frontend/framework/windows/TextLayout.h"
#include "frontend/modes/ModeSprites.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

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
    // Init adds the same id again, then with the callback and with the width multiplied by
    // kWidthFactor.
    icon->AddHotSpot(kTapHotSpot, false, nullptr, 0.0f, 0.0f, boxWidth, boxHeight);
    icon->m_Position = position;
    icon->m_bSelectable = flags;
    icon->m_Id = pId;
    icon->m_uSceneLayer = layer;
    icon->m_fBoxWidth = boxWidth;
    icon->m_fBoxHeight = boxHeight;
    icon->m_fPictureY = pictureY;
    icon->m_PriceText = pPrice ? pPrice : "";
    // Two copies are kept: the shown one is blanked while the icon is locked or sold, and
    // m_PriceText lets an unlock bring the price back.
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
    // With this flag the picture is a sprite set cut from a larger texture, so the frame and
    // texture sizes below are in pixels, and a texture size of zero would be divided by.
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
    // Neither mode flag is set, which makes BuildGraphics load the picture by name as a plain
    // resource.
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
    // BuildGraphics tests this flag before the frame flag, and takes the scale from here instead
    // of a fixed one.
    icon->m_bMeshMode = 1;
    icon->m_MeshName = pMesh ? pMesh : "";
    icon->m_MeshScale = meshScale;
    if (pParent) pParent->AddChild(icon);
    return icon;
}

namespace {

// Fractions are cut off and alpha is kept: 156 at 0.8 gives 124. The factor must stay within 0 and
// 1, or a part could leave the byte's range.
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

// A disabled icon swaps its price to dark red instead of dimming it. A sold one dims only the box,
// so the picture stays bright behind the stamp.
ShopIcon::Colours ShopIcon::GetColours(State state)
{
    switch (state) {
    case kPressed: return {Scaled(kBox, 0.8f), Scaled(kPrice, 0.8f), Scaled(kPicture, 0.8f)};
    case kDisabled: return {Scaled(kBox, 0.5f), kDisabledPrice, Scaled(kPicture, 0.5f)};
    case kSold: return {Scaled(kBox, 0.5f), kPrice, kPicture};
    default: return {kBox, kPrice, kPicture};
    }
}

// The cosine over 40 adds at most 0.025 either way, so the scale swings between 1.0 and 1.05, once
// in about 471 ms (75 times two pi).
float ShopIcon::PulseScale(uint32_t now) { return std::cos(static_cast<float>(now) / 75.0f) / 40.0f + 1.025f; }

// Half extents that shrink with narrow boxes but never grow past the full size: a box 49 wide
// gives 17.6 x 16, and one of 98 or more gives 35.2 x 32.
XMath::XVector2f ShopIcon::StampSize(float boxWidth)
{
    const float c = 32.0f * std::min(boxWidth / 98.0f, 1.0f);
    return {1.1f * c, c};
}

void ShopIcon::Init()
{
    BaseWindow::Init();
    AddHotSpot(kTapHotSpot, false, m_pCallbacks[kCrossCallback], 0.0f, 0.0f, m_fBoxWidth * kWidthFactor, m_fBoxHeight);
    BuildGraphics();
}

void ShopIcon::Shutdown()
{
    // Each graphic is hidden before its reference is dropped, because the parent's node it hangs
    // under may still hold it and would go on showing it.
    for (IXResourceInstance* p : {static_cast<IXResourceInstance*>(m_pBox.get()), m_pPicture.get(),
                                  static_cast<IXResourceInstance*>(m_pPrice.get()),
                                  static_cast<IXResourceInstance*>(m_pStamp.get()),
                                  static_cast<IXResourceInstance*>(m_pPadlock.get())})
        if (p) p->SetVisible(false);
    m_pBox = nullptr;
    m_pPicture = nullptr;
    m_pPrice = nullptr;
    m_pStamp = nullptr;
    m_pPadlock = nullptr;
    BaseWindow::Shutdown();
}

void ShopIcon::BuildGraphics()
{
    IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr;
    // Three layers keep the order: the box at the bottom, the picture and price above it, the
    // stamp and padlock on top.
    const uint8_t above = static_cast<uint8_t>(m_uSceneLayer + 1), top = static_cast<uint8_t>(m_uSceneLayer + 2);
    m_pBox = ModeSprites::Make("ShopBox", m_uSceneLayer, node, 1, &ModeSprites::kWholeTexture, 1,
                               {m_fBoxWidth * kWidthFactor * 0.5f, m_fBoxHeight * 0.5f});
    QimPtr<IXResourceInstance> made;
    if (m_bMeshMode) {
        if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance(m_MeshName.c_str(), made.Receive(), above, 0)) && made) {
            m_pPicture = made;
            m_pPicture->SetScale(&m_MeshScale, 0);
        }
    } else if (m_bFrameMode) {
        const ModeSprites::TextureFrame frame = ModeSprites::PixelFrame(m_fFrameX, m_fFrameY, m_fFrameWidth,
                                                                        m_fFrameHeight, m_fTextureWidth, m_fTextureHeight);
        // No node is passed here, since the picture of whichever mode is attached once, after the
        // branches.
        m_pPicture = ModeSprites::Make(m_PictureName.c_str(), above, nullptr, 1, &frame, 1,
                                       {m_fDrawnWidth * 0.5f, m_fDrawnHeight * 0.5f});
    } else if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance(m_PictureName.c_str(), made.Receive(), above, 0)) && made) {
        m_pPicture = made;
        const float k = m_Id == "HatIcon" ? 21.0f : 26.0f;
        const XMath::XVector3f scale = {k, k, 0.0f};
        m_pPicture->SetScale(&scale, 0);
    }
    if (m_pPicture && node) node->AttachChild(m_pPicture.get(), nullptr);
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance("Font", made.Receive(), above, 0)) && made &&
        made->GetKind() == kResourceText) {
        m_pPrice = static_cast<XTextInstance*>(made.get());
        m_pPrice->SetAlignment(0);
        const XMath::XVector3f scale = {20.0f * g_TextAspect, 20.0f, 20.0f};
        m_pPrice->SetScale(&scale, 0);
        if (node) node->AttachChild(m_pPrice.get(), nullptr);
    }
    const XMath::XVector2f stamp = StampSize(m_fBoxWidth);
    m_pStamp = ModeSprites::Make("Sold", top, node, 1, &ModeSprites::kWholeTexture, 1, stamp);
    // The three draws are made whether or not the stamp loaded, so a missing resource does not
    // shift the sequence of random numbers for later callers.
    const float side = (LogicRandomU32() & 1) == 1 ? 1.0f : -1.0f;
    const float r1 = LogicRandomFloat(), r2 = LogicRandomFloat();
    if (m_pStamp) {
        // Places the stamp off centre on a random side and tilts it: with r1 and r2 both 0.5 it
        // lies 6 units to the side, 13 up, turned by 0.05.
        m_pStamp->GetPositionArray()[0] = {side * (0.5f * r1 + 0.5f) * 8.0f, 13.0f, 0.0f};
        m_pStamp->GetRotationArray()[0] = 0.7f * r2 - 0.3f;
    }
    m_pPadlock = ModeSprites::Make("Padlock", top, node, 1, &ModeSprites::kWholeTexture, 1, {19.2f, 16.0f});
}

void ShopIcon::Draw()
{
    const bool visible = IsVisible();
    const XMath::XVector3f at = GetDisplayPosition();
    const Colours colours = GetColours(m_eState);
    const XMath::XVector3f picture = {at.x, at.y + m_fPictureY, at.z};
    const XMath::XVector3f price = {at.x, at.y + m_fPriceY, at.z};
    if (m_pBox) {
        m_pBox->SetPosition(&at, 0);
        m_pBox->SetVisible(visible);
        m_pBox->GetSizeArray()[0] = {m_fBoxWidth * kWidthFactor * 0.5f * m_fBoxScale, m_fBoxHeight * 0.5f * m_fBoxScale};
        m_pBox->GetColorArray()[0] = colours.box;
    }
    if (m_pPicture) {
        m_pPicture->SetPosition(&picture, 0);
        m_pPicture->SetVisible(visible);
        // Only in frame mode is the picture known to be a sprite set, which makes the cast valid.
        // Pictures of the other modes get no state colour.
        if (m_bFrameMode) static_cast<XSpriteSetInstance*>(m_pPicture.get())->GetColorArray()[0] = colours.picture;
    }
    if (m_pPrice) {
        m_pPrice->SetTextUTF8(m_ShownPrice.c_str());
        m_pPrice->SetPosition(&price, 0);
        m_pPrice->SetVisible(visible);
        m_pPrice->SetColour(colours.price);
    }
    if (m_pStamp) {
        // Only the set as a whole moves here; the random shift and tilt stay in its sprite as
        // BuildGraphics left them.
        const XMath::XVector3f stamp = {at.x, at.y + m_fPriceY + 2.0f, at.z};
        const XMath::XVector2f size = StampSize(m_fBoxWidth);
        m_pStamp->SetPosition(&stamp, 0);
        m_pStamp->SetVisible(visible && m_bSold);
        m_pStamp->GetSizeArray()[0] = {size.x * m_fStampScale, size.y * m_fStampScale};
    }
    if (m_pPadlock) {
        const XMath::XVector3f lock = {at.x, at.y + m_fPriceY + 3.0f, at.z};
        m_pPadlock->SetPosition(&lock, 0);
        m_pPadlock->SetVisible(visible && m_bLocked);
    }
}

uint32_t ShopIcon::FrameUpdate(uint32_t clock)
{
    const uint32_t next = BaseWindow::FrameUpdate(clock);
    // The tap is taken before the visuals, so the pressed scale and colours appear in the very
    // frame that reports it.
    const bool pressed = TakeHotSpotTap(kTapHotSpot, false);
    UpdateVisuals(pressed, clock);
    Draw();
    // The hot spot follows the flags at the end of each frame, so a change by SetSold or SetLocked
    // reaches it with the next update.
    EnableHotSpot(kTapHotSpot, IsVisible() && m_bEnabled);
    return next;
}

void ShopIcon::UpdateVisuals(bool pressed, uint32_t now)
{
    // A clock that stands still or runs back gives a step of 0, where the unsigned difference
    // would be huge. The cap below turns a 5 second pause into 0.2, so the stamp does not jump to
    // its end.
    float dt = now > m_uPreviousVisual ? static_cast<float>(now - m_uPreviousVisual) / 1000.0f : 0.0f;
    dt = std::min(dt, 0.2f);
    m_uPreviousVisual = now;
    m_fBoxScale = 1.0f;
    if (IsHotSpotActive(kTapHotSpot)) {
        if (pressed) m_fBoxScale = kPressedScale;
        else if (m_bEnabled) m_fBoxScale = PulseScale(now);
    }
    // The stamp shrinks at a steady rate and stops at its normal size, 1.
    if (m_bSold) m_fStampScale = std::max(1.0f, m_fStampScale - kStampShrink * dt);
    // Sold outranks disabled, which outranks pressed; SetSold clears the enabled flag too, so the
    // order matters.
    m_eState = m_bSold ? kSold : m_bEnabled ? (pressed ? kPressed : kNormal) : kDisabled;
}

// Animated, the stamp starts at kStampStart and UpdateVisuals shrinks it; otherwise it stands at
// normal size at once.
void ShopIcon::SetSold(bool animated)
{
    m_bSold = 1;
    m_bEnabled = 0;
    m_ShownPrice = "";
    m_fStampScale = animated ? kStampStart : 1.0f;
    m_eState = kSold;
}

// Sets the enabled flag to the opposite of the lock; the colours follow when UpdateVisuals next
// derives the state.
void ShopIcon::SetLocked(bool locked)
{
    m_bLocked = locked ? 1 : 0;
    m_bEnabled = locked ? 0 : 1;
    m_ShownPrice = locked ? XString() : m_PriceText;
}

// Works only for a picture made by CreateB, after Init has loaded it as a bitmap; in other cases,
// and for a null or empty name, it returns false and changes nothing.
bool ShopIcon::SetPictureTexture(const char* pFile)
{
    if (m_bFrameMode || m_bMeshMode || !pFile || !*pFile || !m_pPicture || m_pPicture->GetKind() != kResourceBitmap)
        return false;
    // The image is set on the descriptor behind the instance, not on the instance itself.
    auto* bitmap = static_cast<XBitmapDescriptor*>(m_pPicture->GetDescriptor());
    return bitmap && QIM_SUCCEEDED(bitmap->SetTextureImage(pFile));
}
