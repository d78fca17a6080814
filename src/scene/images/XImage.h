// XImage: the pixels of a texture with its whole mip chain in one byte array. Level i starts
// at Offsets[i] in Data and its rows are Strides[i] bytes apart (PVRTC formats: Strides[i] is
// the size of the whole level). The layout follows from Width, Height, MipLevels and Format
// only when UpdateLayout runs (the setters store only); every routine that reads or writes
// pixels checks the stored layout against the data, so an image read from a file with fields
// that do not agree fails the call instead of touching bytes outside its data.
#pragma once
#include "src/core/text/XString.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/images/ImageFormat.h"
#include "src/scene/images/ImageLayout.h"
#include "src/scene/images/XPalette.h"

extern const XSubType g_SubType_ImageFormatEnum;

// Flags: bits 1-2 hold the transparency class (kTransparencyFlagsMask, ImageFormat.h); the
// texture actions keep their own marks in bits 3, 4 and 6; the other bits are stored and copied
// as they are.
class XImage : public XContainer {
    QIM_DECLARE_CONTAINER(XImage)
public:
    XImage() = default;
    ~XImage();

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& name) { m_Name = name; }
    // Size of level 0 in pixels.
    uint16_t GetWidth() const { return m_uWidth; }
    void SetWidth(uint16_t width) { m_uWidth = width; }
    uint16_t GetHeight() const { return m_uHeight; }
    void SetHeight(uint16_t height) { m_uHeight = height; }
    // Number of levels stored.
    uint16_t GetMipLevels() const { return m_uMipLevels; }
    void SetMipLevels(uint16_t levels) { m_uMipLevels = levels; }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    ImageFormat GetFormat() const { return m_Format; }
    void SetFormat(ImageFormat format) { m_Format = format; }
    XPalette* GetPalette() const { return m_pPalette; }
    // Counted: the new palette gains its reference before the old one loses its own.
    void SetPalette(XPalette* pPalette);

    const XMFArray<uint32_t>& GetStrides() const { return m_Strides; }
    const XMFArray<uint32_t>& GetOffsets() const { return m_Offsets; }
    const XMFArray<uint8_t>& GetData() const { return m_Data; }
    // Sole ownership of the data for writing (a shared array is copied); null without memory.
    uint8_t* MakeDataWritable();

    // The object's changed bit (not Flags): whoever changes the pixels sets it, and the
    // rendering back end uploads the image again and clears it.
    bool IsChanged() const { return (QimObjectBase::m_uFlags & kQimChangedFlag) != 0; }
    void MarkChanged() { QimObjectBase::m_uFlags |= kQimChangedFlag; }
    void ClearChanged() { QimObjectBase::m_uFlags &= ~kQimChangedFlag; }

    // The class kept in Flags by the last classification.
    TransparencyClass GetTransparencyClass() const { return TransparencyClassOfFlags(m_uFlags); }
    void SetTransparencyClass(TransparencyClass cls) { m_uFlags = FlagsWithTransparencyClass(m_uFlags, cls); }

    // The mip chain over the image's own arrays. The writable view makes Data writable first;
    // false without memory.
    ConstImageChain GetChain() const;
    bool GetWritableChain(ImageChain* pChain);

    // Recomputes Strides and Offsets (MipLevels entries each) and the size of Data from Width,
    // Height, MipLevels and Format. Data keeps its bytes as far as they fit; bytes it gains are
    // zero. S_FALSE for a format without layout (21, 25, above 30), which keeps everything;
    // E_INVALIDARG for a chain larger than kMaxImageDataBytes, refused before anything changes;
    // E_FAIL without memory.
    HRESULT UpdateLayout();
    // Classifies the pixels of level 0 (the palette's entries for indexed formats), stores the
    // class in Flags and returns it.
    TransparencyClass ClassifyAlpha();
    // Resamples level 0 to the new size and leaves that one level. The failures of UpdateLayout
    // (the image unchanged), and those of ScaleImageLevel (E_NOTIMPL for a format or size it does
    // not scale, E_INVALIDARG when the old level 0 does not lie inside the data): the image then
    // has the new size with the old bytes as far as they fit.
    HRESULT Resize(uint16_t width, uint16_t height);
    // For a one-level R8G8B8 or X8R8G8B8 image holding a pixel of the key colour (each component
    // truncated to a whole number, then times 255): the image becomes A8R8G8B8. From R8G8B8 the
    // key's pixels become (0, 0, 0, 0), the others opaque, and the class cut-out; from X8R8G8B8
    // the fourth bytes become the alpha values and Flags stay. Any other image is left as it is.
    // S_FALSE when nothing changed; the failures of UpdateLayout.
    HRESULT ApplyColorKey(float red, float green, float blue);
    // Converts every level into the target format, in place or into a separate destination
    // (which then gets the size, levels and target format but not Name, Flags or Palette).
    // Converting to the image's own format changes nothing in place and copies the image into a
    // destination. E_NOTIMPL (0x80004001) for a pair that is not converted: in place the image
    // is unchanged, a destination keeps the new size, format and layout. The failures of
    // UpdateLayout and of ConvertImageChain, with the image unchanged.
    HRESULT ConvertFormat(ImageFormat target, XImage* pDestination = nullptr);

private:
    // Data resized to `bytes`, old bytes kept as far as they fit and new ones zero; null without
    // memory.
    uint8_t* ResizeData(uint32_t bytes);

    // Released in the order Palette, Data, Name, Strides, Offsets (members go in reverse).
    XMFArray<uint32_t> m_Offsets;
    XMFArray<uint32_t> m_Strides;
    XString m_Name;
    uint16_t m_uWidth = 0;
    uint16_t m_uHeight = 0;
    uint16_t m_uMipLevels = 1;
    uint16_t m_uFlags = 0;
    ImageFormat m_Format = kImageFormat_R8G8B8;
    XMFArray<uint8_t> m_Data{kBulkData};
    XPalette* m_pPalette = nullptr;
};
