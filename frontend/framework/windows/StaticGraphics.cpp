/*
 * Shows a still picture in a window, either one frame cut from a sprite set, with an optional
 * shadow, or a whole unframed resource. Create stores the request and Init loads the drawable.
 * Setters only mark the layout dirty; FrameUpdate then runs Layout, which resolves size, alignment
 * and texture coordinates, before Look, which uses that size to apply visibility, colour, press
 * and pulse on each frame. The main hot spot follows the size and alignment even when no drawable
 * could be loaded.
 */
#include "frontend/framework/windows/StaticGraphics.h"

#include <cmath>

#include "game/framework/TaskMan.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_StaticGraphics, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x31);

QIM_BEGIN_INTERFACE_MAP(StaticGraphics)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StaticGraphics, BaseWindow, &CLSID_StaticGraphics)

namespace {

constexpr uint32_t kShadowSprite = 0;
constexpr uint32_t kPictureSprite = 1;
constexpr XMath::XColor4ub kShadowColour = {0, 0, 0, 80};

}  // namespace

QimPtr<StaticGraphics> StaticGraphics::Create(const char* pId, const char* pResource, uint32_t textureWidth,
                                              uint32_t textureHeight, const Frame* pFrames, uint32_t frameCount,
                                              uint32_t startFrame, const XMath::XVector3f& position, float width,
                                              float height, uint32_t alignment, BaseWindow* pParent, int32_t sceneLayer)
{
    QimPtr<StaticGraphics> picture = static_cast<StaticGraphics*>(CreateTaskObject(CLSID_StaticGraphics));
    if (!picture) return nullptr;
    picture->AddHotSpot(kMainHotSpot, false, nullptr, 0.0f, 0.0f, std::fabs(width), std::fabs(height));
    picture->m_Resource = pResource ? pResource : "";
    picture->m_Position = position;
    picture->m_uAlignment = alignment;
    picture->m_iSceneLayer = sceneLayer;
    picture->m_Id = pId;
    // The flag must be set before SetFrames, which ignores an unframed picture. The start frame
    // follows, and an index outside the list becomes 0.
    picture->m_bFramed = pFrames && frameCount != 0;
    picture->SetFrames(pFrames, frameCount);
    picture->m_uCurrentFrame = startFrame < frameCount ? startFrame : 0;
    picture->m_fWidth = picture->m_fRequestedWidth = width;
    picture->m_fHeight = picture->m_fRequestedHeight = height;
    picture->m_uTextureWidth = textureWidth;
    picture->m_uTextureHeight = textureHeight;
    picture->m_bLayoutDirty = 1;
    if (pParent) pParent->AddChild(picture);
    return picture;
}

void StaticGraphics::SetFrames(const Frame* pFrames, uint32_t count)
{
    if (!m_bFramed || !pFrames || count == 0) return;
    m_Frames.assign(pFrames, pFrames + count);
    // A shorter list moves the index to its last frame: index 5 with 3 new frames becomes 2.
    // SetFrame instead sends an index past the end to 0.
    if (m_uCurrentFrame > count - 1) m_uCurrentFrame = count - 1;
    m_bLayoutDirty = 1;
}

void StaticGraphics::SetFrame(uint32_t n)
{
    if (!m_bFramed || n == m_uCurrentFrame) return;
    m_uCurrentFrame = n < m_Frames.size() ? n : 0;
    m_bLayoutDirty = 1;
}

void StaticGraphics::SetTexture(const char* pImage)
{
    if (m_bFramed || !pImage || !*pImage || !m_pInstance || m_pInstance->GetKind() != kResourceBitmap) return;
    if (auto* bitmap = static_cast<XBitmapDescriptor*>(m_pInstance->GetDescriptor())) bitmap->SetTextureImage(pImage);
    m_bLayoutDirty = 1;
}

void StaticGraphics::Init()
{
    BaseWindow::Init();
    Load();
    // ResolveSize starts from the request each time, so a side requested as 0 is worked out again
    // for each new frame rather than keeping an earlier frame's size.
    m_fRequestedWidth = m_fWidth;
    m_fRequestedHeight = m_fHeight;
    ResolveSize();
    m_bLayoutDirty = 1;
}

void StaticGraphics::Shutdown()
{
    BaseWindow::Shutdown();
    m_Frames.clear();
}

void StaticGraphics::Load()
{
    if (m_Resource.IsEmpty()) return;
    // The old drawable and its ready flag go first, so a failure further down leaves the picture
    // without a drawable and Look is not called.
    m_pInstance = nullptr;
    m_bInstanceReady = 0;
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(m_Resource.c_str(), made.Receive(), static_cast<uint8_t>(m_iSceneLayer), 0)) ||
        !made)
        return;
    // A framed picture needs a sprite set; anything else cannot show its frames.
    if (m_bFramed && made->GetKind() != kResourceSpriteSet) return;
    m_pInstance = made;
    if (IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr)
        node->AttachChild(m_pInstance.get(), nullptr);
    const XMath::XVector3f at = GetDisplayPosition();
    m_pInstance->SetPosition(&at, 0);
    if (m_bFramed) {
        auto* sprites = static_cast<XSpriteSetInstance*>(m_pInstance.get());
        if (QIM_FAILED(sprites->SetSpriteCount(2)) || QIM_FAILED(sprites->SetFrameCount(1))) {
            m_pInstance = nullptr;
            return;
        }
        // Both sprites use frame entry 0, so the shadow has the picture's outline and Layout has
        // one entry to rewrite. They stay disabled until Look sets their real size and visibility.
        for (uint32_t s = 0; s < 2; ++s) {
            sprites->GetPositionArray()[s] = {0.0f, 0.0f, 0.0f};
            sprites->GetSizeArray()[s] = {20.0f, 20.0f};
            sprites->GetFrameNumberArray()[s] = 0;
            sprites->GetRotationArray()[s] = 0.0f;
            sprites->GetEnableArray()[s] = 0;
        }
        sprites->GetColorArray()[kShadowSprite] = kShadowColour;
        sprites->GetColorArray()[kPictureSprite] = m_NormalColour;
        sprites->GetFrameCoordArray()[0] = {0.0f, 0.0f};
        sprites->GetFrameSizeArray()[0] = {0.0f, 0.0f};
    }
    m_bInstanceReady = 1;
    m_bLayoutDirty = 1;
}

// A side of 0 comes from the frame's proportions. With a 64 by 32 frame, a request of 0 by 100
// gives 200 by 100, 100 by 0 gives 100 by 50, and 0 by 0 gives 64 by 32. An unframed picture keeps
// its zeros.
void StaticGraphics::ResolveSize()
{
    m_fWidth = m_fRequestedWidth;
    m_fHeight = m_fRequestedHeight;
    if (!m_bFramed || m_uCurrentFrame >= m_Frames.size() || (m_fWidth != 0.0f && m_fHeight != 0.0f)) return;
    const Frame& f = m_Frames[m_uCurrentFrame];
    if (m_fWidth == 0.0f && m_fHeight == 0.0f) {
        m_fWidth = f.width, m_fHeight = f.height;
        return;
    }
    // A frame without area gives its side nothing rather than a division by zero.
    const float aspect = f.height != 0.0f ? std::fabs(f.width) / std::fabs(f.height) : 0.0f;
    if (m_fWidth == 0.0f) m_fWidth = m_fHeight * aspect;
    else m_fHeight = aspect != 0.0f ? m_fWidth / aspect : 0.0f;
}

// The offset is for the picture's centre: right alignment moves it half a width towards negative
// x, so the right edge meets the position. The right bit wins if both are set.
float StaticGraphics::AlignX() const
{
    const float hw = m_fWidth * 0.5f;
    if (m_uAlignment & kAlignRight) return -hw * kWidthFactor;
    if (m_uAlignment & kAlignLeft) return hw * kWidthFactor;
    return 0.0f;
}

float StaticGraphics::AlignY() const
{
    const float hh = m_fHeight * 0.5f;
    if (m_uAlignment & kAlignTop) return -hh;
    if (m_uAlignment & kAlignBottom) return hh;
    return 0.0f;
}

void StaticGraphics::Layout()
{
    ResolveSize();
    const float x = AlignX(), y = AlignY();
    SetHotSpotWidth(kMainHotSpot, std::fabs(m_fWidth) * m_fWidthFactor);
    SetHotSpotHeight(kMainHotSpot, std::fabs(m_fHeight));
    SetHotSpotOffset(kMainHotSpot, x, y);
    // Leaving here keeps the layout dirty, so it runs again each frame until a drawable is ready.
    if (!m_bInstanceReady) return;
    if (m_bFramed) {
        auto* sprites = static_cast<XSpriteSetInstance*>(m_pInstance.get());
        if (m_uCurrentFrame < m_Frames.size() && m_uTextureWidth && m_uTextureHeight) {
            const Frame& f = m_Frames[m_uCurrentFrame];
            const float tw = static_cast<float>(m_uTextureWidth), th = static_cast<float>(m_uTextureHeight);
            // Frame y counts from the texture's top but the coordinate from its bottom. In a
            // texture 256 high, a frame at y 64 with height 32 gives 192/256 - 32/256 = 0.625, its
            // lower edge.
            sprites->GetFrameCoordArray()[0] = {f.x / tw, (th - f.y) / th - f.height / th};
            sprites->GetFrameSizeArray()[0] = {f.width / tw, f.height / th};
        }
        sprites->GetPositionArray()[kPictureSprite] = {x, y, 0.0f};
        sprites->GetPositionArray()[kShadowSprite] = {x + m_ShadowOffset.x, y + m_ShadowOffset.y, m_ShadowOffset.z};
    } else {
        const XMath::XVector3f display = GetDisplayPosition();
        const XMath::XVector3f at = {display.x + x, display.y + y, display.z};
        m_pInstance->SetPosition(&at, 0);
    }
    m_bLayoutDirty = 0;
}

void StaticGraphics::Look()
{
    const bool pressed = TakeHotSpotTap(kMainHotSpot, false);
    const bool visible = IsVisible();
    const bool takesInput = m_bEnabled != 0;
    // Disabled wins over pressed, and pressed over normal.
    const XMath::XColor4ub colour = !takesInput ? m_DisabledColour : pressed ? m_PressedColour : m_NormalColour;
    float hw = m_fWidth * 0.5f, hh = m_fHeight * 0.5f;
    if (IsHotSpotActive(kMainHotSpot)) {
        if (pressed) {
            hw -= 2.0f, hh -= 1.0f;
        } else if (takesInput) {
            // The half size swings by the amplitude across and half of it in height, one cycle
            // taking about 942 units of the tick time (2π × 150). Without a task manager the
            // cosine stays at 1.
            const float c = std::cos(static_cast<float>(g_pTaskMan ? g_pTaskMan->m_uTickTime : 0) / 150.0f);
            hw += m_fPulseAmplitude * c;
            hh += m_fPulseAmplitude * 0.5f * c;
        }
    }
    if (m_bFramed) {
        auto* sprites = static_cast<XSpriteSetInstance*>(m_pInstance.get());
        sprites->GetEnableArray()[kPictureSprite] = visible;
        sprites->GetEnableArray()[kShadowSprite] = visible && m_bShadowOn;
        sprites->GetColorArray()[kPictureSprite] = colour;
        sprites->GetSizeArray()[kPictureSprite] = {hw * kWidthFactor, hh};
        sprites->GetSizeArray()[kShadowSprite] = {hw * kWidthFactor, hh};
    } else {
        m_pInstance->SetVisible(visible);
        // The cast holds only for a bitmap; other kinds get visibility and scale but no colour.
        if (m_pInstance->GetKind() == kResourceBitmap) static_cast<XBitmapInstance*>(m_pInstance.get())->SetColour(colour);
        const XMath::XVector3f scale = {hw * kWidthFactor, hh, 1.0f};
        m_pInstance->SetScale(&scale, 0);
    }
}

uint32_t StaticGraphics::FrameUpdate(uint32_t clock)
{
    BaseWindow::FrameUpdate(clock);
    if (m_bLayoutDirty) Layout();
    if (m_bInstanceReady) Look();
    // This follows Look, so a change of enabled or visible state affects the press and pulse from
    // the next frame on. It also runs without a drawable.
    EnableHotSpot(kMainHotSpot, m_bEnabled && IsVisible());
    return 0;
}
