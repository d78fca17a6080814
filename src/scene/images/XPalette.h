// XPalette: the colour table of an indexed image, its entries one after the other in the
// palette's format (R8G8B8A8: four bytes red, green, blue, alpha per entry).
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/images/ImageFormat.h"
#include "src/scene/images/ImageTransparency.h"

extern const XSubType g_SubType_PaletteFormatEnum;

class XPalette : public XContainer {
    QIM_DECLARE_CONTAINER(XPalette)
public:
    XPalette() = default;

    // A handle the graphics back end may keep for the palette; never written to files.
    uint32_t GetApiHandle() const { return m_uApiHandle; }
    void SetApiHandle(uint32_t handle) { m_uApiHandle = handle; }
    // Bits per index of the images that use the palette.
    uint8_t GetIndexSize() const { return m_uIndexSize; }
    void SetIndexSize(uint8_t bits) { m_uIndexSize = bits; }
    uint8_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint8_t flags) { m_uFlags = flags; }
    PaletteFormat GetFormat() const { return m_Format; }
    void SetFormat(PaletteFormat format) { m_Format = format; }

    // The entries' bytes; writers ask the array for write access.
    const XMFArray<uint8_t>& GetData() const { return m_Data; }
    XMFArray<uint8_t>& GetData() { return m_Data; }

    // The entries as the transparency classification reads them.
    PaletteBytes GetBytes() const { return {m_Format, m_Data.GetData(), m_Data.GetCount()}; }

private:
    uint32_t m_uApiHandle = 0;
    uint8_t m_uIndexSize = 0;
    uint8_t m_uFlags = 0;
    PaletteFormat m_Format = kPaletteFormat_R8G8B8A8;
    XMFArray<uint8_t> m_Data{kBulkData};
};
