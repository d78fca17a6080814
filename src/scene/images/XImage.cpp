/*
 * Keeps an image's pixel bytes, its per-level strides and offsets and its size and format fields
 * in step while the image is resized, colour-keyed or converted. Each of these operations sets the
 * new size or format, runs UpdateLayout, then takes a writable chain and passes old and new pixels
 * to the helper routines. Resize and ApplyColorKey read the old pixels from a held array, while
 * ConvertFormat writes into a clone or a separate destination.
 */
#include "src/scene/images/XImage.h"

#include <algorithm>
#include <cstring>

#include "src/core/object/QimPtr.h"
#include "src/scene/images/ImageColorKey.h"
#include "src/scene/images/ImageConversion.h"
#include "src/scene/images/ImageScale.h"
#include "src/scene/images/ImageTransparency.h"

namespace {

constexpr XSubType kSubTypePalette = {"XPalette", nullptr, nullptr};

// Holds one reference on an array for the length of a call, so its bytes stay as they are
// while the image writes a copy.
class HeldArray {
public:
    // Keeps what Share returns, which can be null, so users test the object before they read
    // through it.
    explicit HeldArray(QimArray* pArray) : m_pArray(pArray->Share(1)) {}
    HeldArray(const HeldArray&) = delete;
    HeldArray& operator=(const HeldArray&) = delete;
    ~HeldArray()
    {
        if (m_pArray) m_pArray->Release();
    }
    explicit operator bool() const { return m_pArray != nullptr; }
    const uint8_t* GetData() const { return static_cast<const uint8_t*>(m_pArray->GetData()); }
    uint32_t GetCount() const { return m_pArray->GetCount(); }

private:
    QimArray* m_pArray;
};

}  // namespace

const XSubType g_SubType_ImageFormatEnum = {"ImageFormat", nullptr, kImageFormatItems};

// The defaults given here for MipLevels and Format equal the member initialisers in the class.
QIM_BEGIN_FIELDS(XImage)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Uint16, Width, m_uWidth)
QIM_FIELD(Uint16, Height, m_uHeight)
QIM_FIELD(Uint16, MipLevels, m_uMipLevels, 1)
QIM_FIELD(Uint16, Flags, m_uFlags)
QIM_ARRAY_FIELD(Uint32, Strides, m_Strides)
QIM_ARRAY_FIELD(Uint32, Offsets, m_Offsets)
QIM_ENUM_FIELD(Format, m_Format, &g_SubType_ImageFormatEnum, kImageFormat_R8G8B8)
QIM_ARRAY_FIELD_EX(Uint8, Data, m_Data, kFieldFlagBulkData, nullptr, nullptr)
QIM_FIELD_EX(Ctr, Palette, m_pPalette, 0, &kSubTypePalette, nullptr)
QIM_END_FIELDS()

XImage::~XImage()
{
    if (m_pPalette) m_pPalette->Release();
}

void XImage::SetPalette(XPalette* pPalette)
{
    XPalette* old = m_pPalette;
    m_pPalette = pPalette;
    // The new reference is taken first because both pointers may be the same palette: releasing
    // its last reference before adding one would destroy it.
    if (pPalette) pPalette->AddRef();
    if (old) old->Release();
}

uint8_t* XImage::MakeDataWritable() { return m_Data.MakeWritable(m_Data.GetCount()); }

uint8_t* XImage::ResizeData(uint32_t bytes)
{
    uint32_t previous = m_Data.GetCount();
    uint8_t* p = m_Data.MakeWritable(bytes);
    // Only the gained bytes are cleared: growing from 12 to 16 bytes zeroes bytes 12 to 15, and
    // shrinking clears nothing.
    if (p && bytes > previous) std::memset(p + previous, 0, bytes - previous);
    return p;
}

ConstImageChain XImage::GetChain() const
{
    // The smaller of the two counts limits the levels that have both values: 5 strides and 3
    // offsets give 3 usable entries.
    return {m_Format,
            m_uWidth,
            m_uHeight,
            m_uMipLevels,
            m_Data.GetData(),
            m_Data.GetCount(),
            m_Strides.GetData(),
            m_Offsets.GetData(),
            std::min(m_Strides.GetCount(), m_Offsets.GetCount())};
}

bool XImage::GetWritableChain(ImageChain* pChain)
{
    // Comes before GetChain because write access may replace the array, and a chain taken earlier
    // would then describe the old one.
    uint8_t* pData = MakeDataWritable();
    if (!pData) return false;
    ConstImageChain c = GetChain();
    *pChain = {c.format, c.width, c.height, c.mipLevels, pData, c.size, c.pStrides, c.pOffsets, c.levelEntries};
    return true;
}

HRESULT XImage::UpdateLayout()
{
    uint32_t bytes = 0;
    // With null tables this pass only computes the size, so a refused chain returns before any
    // array is touched.
    HRESULT hr = ComputeImageLayout(m_Format, m_uWidth, m_uHeight, m_uMipLevels, nullptr, nullptr, &bytes);
    // S_FALSE is a success code, so callers testing with QIM_FAILED carry on with the strides and
    // offsets already stored.
    if (hr == E_NOTIMPL) return S_FALSE;
    if (QIM_FAILED(hr)) return hr;
    uint32_t* pStrides = m_Strides.MakeWritable(m_uMipLevels, kArrayDiscard | kArrayEmptyOnZero);
    // Stays null when the strides could not be had, so the one test below covers both tables.
    uint32_t* pOffsets = pStrides ? m_Offsets.MakeWritable(m_uMipLevels, kArrayDiscard | kArrayEmptyOnZero) : nullptr;
    if (!pOffsets || !ResizeData(bytes)) return E_FAIL;
    return ComputeImageLayout(m_Format, m_uWidth, m_uHeight, m_uMipLevels, pStrides, pOffsets, &bytes);
}

TransparencyClass XImage::ClassifyAlpha()
{
    PaletteBytes palette;
    if (m_pPalette) palette = m_pPalette->GetBytes();
    // An image without a palette passes null instead of an empty table.
    TransparencyClass cls = ClassifyImageTransparency(m_Format, m_uWidth, m_uHeight, m_Data.GetData(),
                                                      m_Data.GetCount(), m_pPalette ? &palette : nullptr);
    SetTransparencyClass(cls);
    return cls;
}

HRESULT XImage::Resize(uint16_t width, uint16_t height)
{
    uint32_t oldOffset = 0;
    ConstImageLevel old;
    // The old level's place and stride must be read before UpdateLayout rewrites the tables. A
    // failure here is reported only after the new layout stands.
    bool hasOld = GetImageChainLevelBounds(GetChain(), 0, &oldOffset, &old);
    HeldArray oldData(m_Data.GetArray());
    if (!oldData) return E_FAIL;
    old.pPixels = oldData.GetData() + oldOffset;

    const uint16_t oldWidth = m_uWidth, oldHeight = m_uHeight, oldLevels = m_uMipLevels;
    m_uWidth = width;
    m_uHeight = height;
    m_uMipLevels = 1;
    HRESULT hr = UpdateLayout();
    ImageChain chain;
    if (QIM_FAILED(hr) || !GetWritableChain(&chain)) {
        // A chain refused for its size has left the arrays alone, so putting these three fields
        // back restores the image.
        m_uWidth = oldWidth;
        m_uHeight = oldHeight;
        m_uMipLevels = oldLevels;
        return QIM_FAILED(hr) ? hr : E_FAIL;
    }
    TransparencyClass cls = ClassifyAlpha();  // the old bytes in the new geometry
    ImageLevel level;
    if (!hasOld || !GetImageChainLevel(chain, 0, &level)) return E_INVALIDARG;
    return ScaleImageLevel(old, level, m_Format, cls);
}

HRESULT XImage::ApplyColorKey(float red, float green, float blue)
{
    const ImageFormat format = m_Format;
    if (m_uMipLevels != 1 || (format != kImageFormat_R8G8B8 && format != kImageFormat_X8R8G8B8)) return S_FALSE;
    ColorKey key = MakeColorKey(red, green, blue);
    uint32_t oldOffset = 0;
    ConstImageLevel old;
    if (!GetImageChainLevelBounds(GetChain(), 0, &oldOffset, &old)) return S_FALSE;
    old.pPixels = m_Data.GetData() + oldOffset;
    // The search runs on the current bytes before anything is changed, so an image without the key
    // colour keeps its format and its array.
    if (!FindColorKey(old, format, key)) return S_FALSE;

    // The old pixels stay in the held array while the new layout is written.
    HeldArray oldData(m_Data.GetArray());
    if (!oldData) return E_FAIL;
    // Reading and writing in one buffer would destroy source pixels: the first 4-byte result
    // covers bytes 0 to 3, but the second 3-byte source pixel starts at byte 3.
    old.pPixels = oldData.GetData() + oldOffset;
    m_Format = kImageFormat_A8R8G8B8;
    HRESULT hr = UpdateLayout();
    ImageChain chain;
    ImageLevel level;
    if (QIM_FAILED(hr) || !GetWritableChain(&chain) || !GetImageChainLevel(chain, 0, &level)) {
        // UpdateLayout reads m_Format, so the new format had to be set before the call and is
        // taken back here on failure.
        m_Format = format;
        return QIM_FAILED(hr) ? hr : E_FAIL;
    }
    if (format == kImageFormat_X8R8G8B8) return S_OK;  // the fourth bytes are the alpha values now
    hr = ApplyColorKeyToR8G8B8(old, level, key);
    if (QIM_SUCCEEDED(hr)) SetTransparencyClass(kTransparencyCutOut);
    return hr;
}

HRESULT XImage::ConvertFormat(ImageFormat target, XImage* pDestination)
{
    // Naming the image itself as destination means in place; without this the source layout would
    // be overwritten before it is read.
    if (pDestination == this) pDestination = nullptr;
    if (!pDestination && target == m_Format) return S_OK;
    if (pDestination && target == m_Format) return XContainer::CopyFrom(pDestination, this);

    // In place the conversion is written into a clone, which replaces the image's fields only
    // when it succeeded.
    QimPtr<XImage> clone;
    if (!pDestination) {
        clone = static_cast<XImage*>(XContainer::Clone(this));
        if (!clone) return E_FAIL;
        pDestination = clone;
    }
    pDestination->m_uWidth = m_uWidth;
    pDestination->m_uHeight = m_uHeight;
    pDestination->m_uMipLevels = m_uMipLevels;
    pDestination->m_Format = target;
    // On failure from here on, an in-place call just drops the clone, whereas a separate
    // destination keeps what was already set.
    HRESULT hr = pDestination->UpdateLayout();
    if (QIM_FAILED(hr)) return hr;
    ImageChain chain;
    if (!pDestination->GetWritableChain(&chain)) return E_FAIL;
    // Reads this image's chain, whose fields and bytes are still the old ones, and writes every
    // level into the new layout.
    hr = ConvertImageChain(GetChain(), chain);
    if (QIM_SUCCEEDED(hr) && clone) hr = XContainer::CopyFrom(this, clone);
    return hr;
}
