// Sprite sets: geometries that draw many small textured rectangles from parallel per-sprite
// arrays. Sprite i is FrameNumber[i] (a frame of the shader's frame table), centred at
// Position[i], turned by Rotation[i] radians, Size[i] wide and high, tinted Color[i] and drawn
// only when Enable[i] is non-zero. The sprite count is the length of FrameNumber; Rotation,
// Size and Color may be empty, and then the sprites have no such value of their own (see
// SpriteDrawRange for what a reader may draw when the lengths disagree).
//
// Every sprite set keeps a run-time changed flag, 1 when new and never stored: whoever writes
// the sprite arrays sets it, and the rendering back end rebuilds its vertex data when it is set.
#pragma once
#include "src/scene/geometry/XGeometry.h"

class XImage;

class XSpriteSet : public XGeometry {
    QIM_DECLARE_CONTAINER(XSpriteSet)
public:
    XSpriteSet() = default;

    XMFArray<uint8_t>& GetFrameNumber() { return m_FrameNumber; }
    XMFArray<XMath::XCoord3f>& GetPosition() { return m_Position; }
    XMFArray<float>& GetRotation() { return m_Rotation; }
    XMFArray<XMath::XVector2f>& GetSize() { return m_Size; }
    XMFArray<XMath::XColor4ub>& GetColor() { return m_Color; }
    XMFArray<uint8_t>& GetEnable() { return m_Enable; }

    // The back end's bookkeeping of its buffers, never stored; the setters leave the changed
    // flag alone.
    uint32_t GetCurrentVBStride() const { return m_uCurrentVBStride; }
    void SetCurrentVBStride(uint32_t stride) { m_uCurrentVBStride = stride; }
    uint32_t GetIndexAPIHandle() const { return m_uIndexAPIHandle; }
    void SetIndexAPIHandle(uint32_t handle) { m_uIndexAPIHandle = handle; }
    uint32_t GetCurrentMaxSpriteCount() const { return m_uCurrentMaxSpriteCount; }
    void SetCurrentMaxSpriteCount(uint32_t count) { m_uCurrentMaxSpriteCount = count; }
    uint8_t GetRenderHints() const { return m_uRenderHints; }
    void SetRenderHints(uint8_t hints) { m_uRenderHints = hints; }

    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

private:
    // Released in field order (members go in reverse).
    XMFArray<uint8_t> m_Enable;
    XMFArray<XMath::XColor4ub> m_Color;
    XMFArray<XMath::XVector2f> m_Size;
    XMFArray<float> m_Rotation;
    XMFArray<XMath::XCoord3f> m_Position;
    XMFArray<uint8_t> m_FrameNumber;
    uint32_t m_uCurrentVBStride = 0;
    uint32_t m_uIndexAPIHandle = 0;
    uint32_t m_uCurrentMaxSpriteCount = 0;
    uint8_t m_uRenderHints = 0;
    bool m_bChanged = true;
};

// A sprite set drawn as billboards.
class XBillboardSpriteSet : public XSpriteSet {
    QIM_DECLARE_CONTAINER(XBillboardSpriteSet)
public:
    XBillboardSpriteSet() = default;
};

// Sprites lying in the plane of two axes instead of facing the viewer. The axes are set at run
// time by the owner and never stored: a set read from a file has both at zero.
class XPlaneAlignedSpriteSet : public XSpriteSet {
    QIM_DECLARE_CONTAINER(XPlaneAlignedSpriteSet)
public:
    XPlaneAlignedSpriteSet() = default;

    const XMath::XVector3f& GetPlaneXAxis() const { return m_PlaneXAxis; }
    void SetPlaneXAxis(const XMath::XVector3f& axis) { m_PlaneXAxis = axis; }
    const XMath::XVector3f& GetPlaneYAxis() const { return m_PlaneYAxis; }
    void SetPlaneYAxis(const XMath::XVector3f& axis) { m_PlaneYAxis = axis; }

private:
    XMath::XVector3f m_PlaneXAxis{};
    XMath::XVector3f m_PlaneYAxis{};
};

// As XSpriteSet with three-component sizes and a depth image (data only: nothing draws it).
class XDepthSpriteSet : public XGeometry {
    QIM_DECLARE_CONTAINER(XDepthSpriteSet)
public:
    XDepthSpriteSet() = default;
    ~XDepthSpriteSet();

    XMFArray<uint8_t>& GetFrameNumber() { return m_FrameNumber; }
    XImage* GetDepthImage() const { return m_pDepthImage; }
    // Counted assignment.
    void SetDepthImage(XImage* pImage);
    XMFArray<XMath::XCoord3f>& GetPosition() { return m_Position; }
    XMFArray<float>& GetRotation() { return m_Rotation; }
    XMFArray<XMath::XVector3f>& GetSize() { return m_Size; }
    XMFArray<XMath::XColor4ub>& GetColor() { return m_Color; }
    XMFArray<uint8_t>& GetEnable() { return m_Enable; }

    uint32_t GetCurrentVBStride() const { return m_uCurrentVBStride; }
    void SetCurrentVBStride(uint32_t stride) { m_uCurrentVBStride = stride; }
    uint32_t GetIndexAPIHandle() const { return m_uIndexAPIHandle; }
    void SetIndexAPIHandle(uint32_t handle) { m_uIndexAPIHandle = handle; }
    uint32_t GetCurrentMaxSpriteCount() const { return m_uCurrentMaxSpriteCount; }
    void SetCurrentMaxSpriteCount(uint32_t count) { m_uCurrentMaxSpriteCount = count; }
    uint8_t GetRenderHints() const { return m_uRenderHints; }
    void SetRenderHints(uint8_t hints) { m_uRenderHints = hints; }

    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

private:
    // The DepthImage is released first (by the destructor), then the arrays in field order.
    XMFArray<uint8_t> m_Enable;
    XMFArray<XMath::XColor4ub> m_Color;
    XMFArray<XMath::XVector3f> m_Size;
    XMFArray<float> m_Rotation;
    XMFArray<XMath::XCoord3f> m_Position;
    XMFArray<uint8_t> m_FrameNumber;
    XImage* m_pDepthImage = nullptr;
    uint32_t m_uCurrentVBStride = 0;
    uint32_t m_uIndexAPIHandle = 0;
    uint32_t m_uCurrentMaxSpriteCount = 0;
    uint8_t m_uRenderHints = 0;
    bool m_bChanged = true;
};

enum GradientFlags : uint32_t { kGradientNone, kGradientTop, kGradientBottom, kGradientBoth };
extern const XSubType g_SubType_GradientFlags;

// Text-like runs of sprites whose frames span several image pages: the high byte of a 16-bit
// frame id selects the page, the low byte the frame within it. Sprites from index
// FirstGradientCharacter on take a vertical colour gradient: TopColor at their top edge
// (kGradientTop, kGradientBoth) and BottomColor at their bottom edge (kGradientBottom,
// kGradientBoth); the sprites before it keep their own colour.
class XMultiPageSpriteSet : public XGeometry {
    QIM_DECLARE_CONTAINER(XMultiPageSpriteSet)
public:
    XMultiPageSpriteSet() = default;

    static uint8_t PageOfFrame(uint16_t frame) { return static_cast<uint8_t>(frame >> 8); }
    static uint8_t FrameInPage(uint16_t frame) { return static_cast<uint8_t>(frame & 0xFF); }

    XMFArray<uint16_t>& GetFrameNumber() { return m_FrameNumber; }
    XMFArray<XMath::XCoord3f>& GetPosition() { return m_Position; }
    XMFArray<float>& GetRotation() { return m_Rotation; }
    XMFArray<XMath::XVector2f>& GetSize() { return m_Size; }
    XMFArray<XMath::XColor4ub>& GetColor() { return m_Color; }
    XMFArray<uint8_t>& GetEnable() { return m_Enable; }

    // Stored in files, unlike a sprite set's hints; the setter leaves the changed flag alone.
    uint8_t GetRenderHints() const { return m_uRenderHints; }
    void SetRenderHints(uint8_t hints) { m_uRenderHints = hints; }
    // These six setters store their value and set the changed flag.
    GradientFlags GetGradientSettings() const { return m_GradientSettings; }
    void SetGradientSettings(GradientFlags settings) { m_GradientSettings = settings, m_bChanged = true; }
    const XMath::XColor4ub& GetTopColor() const { return m_TopColor; }
    void SetTopColor(const XMath::XColor4ub& color) { m_TopColor = color, m_bChanged = true; }
    const XMath::XColor4ub& GetBottomColor() const { return m_BottomColor; }
    void SetBottomColor(const XMath::XColor4ub& color) { m_BottomColor = color, m_bChanged = true; }
    uint32_t GetFirstGradientCharacter() const { return m_uFirstGradientCharacter; }
    void SetFirstGradientCharacter(uint32_t first) { m_uFirstGradientCharacter = first, m_bChanged = true; }
    float GetWidthCutOff() const { return m_fWidthCutOff; }
    void SetWidthCutOff(float cutOff) { m_fWidthCutOff = cutOff, m_bChanged = true; }
    float GetHeightCutOff() const { return m_fHeightCutOff; }
    void SetHeightCutOff(float cutOff) { m_fHeightCutOff = cutOff, m_bChanged = true; }

    // The colours of sprite i's top and bottom edges under the gradient settings.
    void GetEdgeColors(uint32_t sprite, XMath::XColor4ub own, XMath::XColor4ub* pTop, XMath::XColor4ub* pBottom) const;

    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool changed) { m_bChanged = changed; }

private:
    XMFArray<uint8_t> m_Enable;
    XMFArray<XMath::XColor4ub> m_Color;
    XMFArray<XMath::XVector2f> m_Size;
    XMFArray<float> m_Rotation;
    XMFArray<XMath::XCoord3f> m_Position;
    XMFArray<uint16_t> m_FrameNumber;
    uint8_t m_uRenderHints = 0;
    GradientFlags m_GradientSettings = kGradientNone;
    XMath::XColor4ub m_TopColor{};
    XMath::XColor4ub m_BottomColor{};
    uint32_t m_uFirstGradientCharacter = 0;
    float m_fWidthCutOff = 0.0f;
    float m_fHeightCutOff = 0.0f;
    bool m_bChanged = true;
};
