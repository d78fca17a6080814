// XGeometry: the base of everything a shape draws (geo sets, particles, screen text, sprite
// sets). Besides its fields every geometry keeps a draw-cache handle for the rendering back
// end, 0 when new and never stored: while it is non-zero the back end replays its recording of
// the geometry instead of drawing it again.
#pragma once
#include "src/core/math/XMathBounds.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/nodes/XNode.h"

class XTexFont;

constexpr float kLargestFloat = 3.4028235e38f;
constexpr XMath::XBoundBox kEmptyBoundBox = {kLargestFloat,  kLargestFloat,  kLargestFloat,
                                             -kLargestFloat, -kLargestFloat, -kLargestFloat};

class XGeometry : public XContainer {
    QIM_DECLARE_CONTAINER(XGeometry)
public:
    XGeometry() = default;

    // An empty box (every minimum above every maximum) when new.
    const XMath::XBoundBox& GetBoundBox() const { return m_BoundBox; }
    void SetBoundBox(const XMath::XBoundBox& box) { m_BoundBox = box; }
    UpdateMode GetBoundMode() const { return m_BoundMode; }
    void SetBoundMode(UpdateMode mode) { m_BoundMode = mode; }
    uint32_t GetDrawCacheHandle() const { return m_uDrawCacheHandle; }
    void SetDrawCacheHandle(uint32_t handle) { m_uDrawCacheHandle = handle; }

    // The transparency class (0-3) the transparency actions gave the geometry: 0 for every
    // geometry but the geo sets.
    virtual uint32_t GetTransparencyClass() const { return 0; }

private:
    XMath::XBoundBox m_BoundBox = kEmptyBoundBox;
    UpdateMode m_BoundMode = kUpdateModeDynamic;
    uint32_t m_uDrawCacheHandle = 0;
};

// One entry per particle in each of five parallel arrays, written by the particle system every
// frame. The particle count is the length of PositionSize (centre x, y, z and half extent w);
// Alpha, Color, Frame (image frame) and Rotation (radians about the view axis) may be empty,
// and then the particles have no such value of their own.
class XParticleSet : public XGeometry {
    QIM_DECLARE_CONTAINER(XParticleSet)
public:
    XParticleSet() = default;

    XMFArray<XMath::XCoord4f>& GetPositionSize() { return m_PositionSize; }
    XMFArray<float>& GetAlpha() { return m_Alpha; }
    XMFArray<XMath::XColor4f>& GetColor() { return m_Color; }
    XMFArray<float>& GetFrame() { return m_Frame; }
    XMFArray<float>& GetRotation() { return m_Rotation; }

private:
    // Released in the order PositionSize, Alpha, Color, Frame, Rotation (members go in reverse).
    XMFArray<float> m_Rotation;
    XMFArray<float> m_Frame;
    XMFArray<XMath::XColor4f> m_Color;
    XMFArray<float> m_Alpha;
    XMFArray<XMath::XCoord4f> m_PositionSize;
};

// Lines of text in screen space: entry i of Text, Color, FontSize and Position describe line
// i; positions are viewport pixels from the top left.
class XScreenText : public XGeometry {
    QIM_DECLARE_CONTAINER(XScreenText)
public:
    XScreenText() = default;
    ~XScreenText();

    XTexFont* GetFont() const { return m_pFont; }
    // Counted assignment.
    void SetFont(XTexFont* pFont);
    XMFArray<XString>& GetText() { return m_Text; }
    XMFArray<XMath::XColor4f>& GetColor() { return m_Color; }
    XMFArray<uint16_t>& GetFontSize() { return m_FontSize; }
    XMFArray<XMath::XCoord2f>& GetPosition() { return m_Position; }

    // Appends one line to the four arrays (each made private first when shared), which all
    // then hold one more line than Text held, and returns the number of lines of Text before
    // the call; without memory nothing is added.
    uint32_t AddLine(const XString& text, const XMath::XCoord2f* pPosition, uint16_t size, const XMath::XColor4f* pColour);
    // Empties the four arrays.
    void ClearLines();

private:
    // The Font is released first (by the destructor), then Text, Color, FontSize, Position.
    XMFArray<XMath::XCoord2f> m_Position;
    XMFArray<uint16_t> m_FontSize;
    XMFArray<XMath::XColor4f> m_Color;
    XMFArray<XString> m_Text;
    XTexFont* m_pFont = nullptr;
};
