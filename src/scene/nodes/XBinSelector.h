// The nodes that steer the cull-and-sort pass: bin selectors and bin modifiers choose the render
// bins of the shapes below them (apart from this they traverse as groups), and the platform
// selector shows its children only on the platforms its bit set names.
#pragma once
#include "src/scene/nodes/XNode.h"

class XBinSelector : public XGroup {
    QIM_DECLARE_CONTAINER(XBinSelector)
public:
    XBinSelector() = default;

    uint8_t GetOpaqueBin() const { return m_uOpaqueBin; }
    void SetOpaqueBin(uint8_t bin) { m_uOpaqueBin = bin; }
    uint8_t GetTransparentBin() const { return m_uTransparentBin; }
    void SetTransparentBin(uint8_t bin) { m_uTransparentBin = bin; }

private:
    uint8_t m_uOpaqueBin = 1;
    uint8_t m_uTransparentBin = 2;
};

// The signed modifiers are added to the bins in force within the subtree.
class XBinModifier : public XGroup {
    QIM_DECLARE_CONTAINER(XBinModifier)
public:
    XBinModifier() = default;

    int8_t GetOpaqueModifier() const { return m_iOpaqueModifier; }
    void SetOpaqueModifier(int8_t modifier) { m_iOpaqueModifier = modifier; }
    int8_t GetTransparentModifier() const { return m_iTransparentModifier; }
    void SetTransparentModifier(int8_t modifier) { m_iTransparentModifier = modifier; }

private:
    int8_t m_iOpaqueModifier = 0;
    int8_t m_iTransparentModifier = 0;
};

// A bit set stored as the index of a 32-item list: bit 0 PC, 1 PS2, 2 Xbox, 3 PSP, 4 iPhone.
using PlatformEnum = uint32_t;
constexpr PlatformEnum kPlatformIPhone = 16;
constexpr PlatformEnum kPlatformAll = 31;
extern const XSubType g_SubType_PlatformEnum;

// The children belong to the platforms of Platform and are visited only when it holds the
// iPhone bit.
class XPlatformSelector : public XInteriorNode {
    QIM_DECLARE_CONTAINER(XPlatformSelector)
public:
    XPlatformSelector() = default;

    PlatformEnum GetPlatform() const { return m_Platform; }
    void SetPlatform(PlatformEnum platform) { m_Platform = platform; }

private:
    PlatformEnum m_Platform = kPlatformAll;
};
