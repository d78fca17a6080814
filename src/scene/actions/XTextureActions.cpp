/*
 * Rebuilds mip chains and fits texture images to a target device, through actions that walk a
 * scene graph. Each action has a table of handlers by node class; a handler is static and gets its
 * settings by casting the action it receives. For a texture map the customizing pass sets the
 * stage first, then handles the image, then has a second action make the mip levels. Within an
 * image the order is colour key, resize, format, device layout, and flags on the image record the
 * layout steps already done.
 */
#include "src/scene/actions/XTextureActions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "src/core/object/ComponentRegistry.h"
#include "src/scene/images/ImageScale.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XTextureMap.h"

// Interface and class ids come in pairs that differ only in the byte before last, 0x00 for the
// interface and 0x01 for the class. The last byte tells the actions apart, so a new one needs an
// unused number.
QIM_DEFINE_GUID(IID_IXCalculateMipMapsAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XCalculateMipMapsAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x01, 0x03);
QIM_DEFINE_GUID(IID_IXCustomizeTexturesAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_XCustomizeTexturesAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x01,
                0x04);
QIM_DEFINE_GUID(IID_IXOptimizeTexturesAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x00, 0x05);
QIM_DEFINE_GUID(CLSID_XOptimizeTexturesAction, 0x3D7C41A0, 0x5E2B, 0x4C11, 0x8A, 0x6F, 0x21, 0x9B, 0x4E, 0x70, 0x01,
                0x05);

QIM_BEGIN_INTERFACE_MAP(XCalculateMipMapsAction)
QIM_INTERFACE_ENTRY(IID_IXCalculateMipMapsAction, IXCalculateMipMapsAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XCalculateMipMapsAction, XAction, &CLSID_XCalculateMipMapsAction)

QIM_BEGIN_INTERFACE_MAP(XCustomizeTexturesAction)
QIM_INTERFACE_ENTRY(IID_IXCustomizeTexturesAction, IXCustomizeTexturesAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XCustomizeTexturesAction, XAction, &CLSID_XCustomizeTexturesAction)

QIM_BEGIN_INTERFACE_MAP(XOptimizeTexturesAction)
QIM_INTERFACE_ENTRY(IID_IXOptimizeTexturesAction, IXOptimizeTexturesAction)
QIM_INTERFACE_ENTRY(IID_IXGraphFilterAction, IXGraphFilterAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XOptimizeTexturesAction, XAction, &CLSID_XOptimizeTexturesAction)

namespace {

// The default handlers lead from a shape's shader down to the image, where the work is done. The
// row of nulls ends the table and must stay last.
constinit const XActionHandlerRow s_mipMapMethods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XCalculateMipMapsAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XImage, &XCalculateMipMapsAction::ImageHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XAction::DefaultSimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XTextureMap, &XAction::DefaultTextureMapHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_mipMapRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XCalculateMipMapsAction,
    "XCalculateMipMapsAction_Methods", nullptr, s_mipMapMethods};

constinit const XActionHandlerRow s_customizeMethods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XTextureStage, &XCustomizeTexturesAction::TextureStageHandler, kActionModeInherit, 0},
    {&CLSID_XTextureMap, &XCustomizeTexturesAction::TextureMapHandler, kActionModeInherit, 0},
    {&CLSID_XImage, &XCustomizeTexturesAction::ImageHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_customizeRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XCustomizeTexturesAction,
    "XCustomizeTexturesAction_Methods", nullptr, s_customizeMethods};

constinit const XActionHandlerRow s_optimizeMethods[] = {
    {nullptr, nullptr, 0, 0},
};
constinit ComponentRegistration s_optimizeRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XOptimizeTexturesAction,
    "XOptimizeTexturesAction_Methods", nullptr, s_optimizeMethods};

constexpr uint32_t kNoFormat = 31;

// Per source format 0 to 10, the formats that may stand in for it, best first (ends at 0xFF).
constexpr uint8_t kFallbacks[11][13] = {
    {11, 2, 1, 5, 13, 4, 18, 19, 20, 7, 8, 0xFF},
    {11, 12, 4, 18, 19, 20, 7, 8, 0xFF},
    {0, 1, 11, 13, 5, 12, 4, 18, 19, 20, 7, 8, 0xFF},
    {13, 5, 12, 4, 11, 2, 18, 19, 20, 7, 8, 0xFF},
    {12, 11, 1, 18, 19, 20, 7, 8, 0xFF},
    {13, 11, 12, 4, 2, 18, 19, 20, 7, 8, 0xFF},
    {23, 0xFF},
    {23, 22, 19, 18, 20, 8, 11, 1, 13, 12, 4, 0xFF},
    {19, 18, 20, 7, 11, 1, 13, 12, 4, 0xFF},
    {21, 0xFF},
    {0xFF},
};

// Significant bits of the larger side: the level count of a full chain.
uint32_t FullChainLevels(uint32_t width, uint32_t height)
{
    // A 256 x 64 image gives bit_width(256) = 9, for larger sides 256, 128 and so on down to 1. A
    // size of 0 x 0 gives 0 levels.
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

// Rounds one side of an image by the rule in `rounding`; an unknown rule returns v unchanged. The
// results 0 and 0xFFFFFFFF are extremes that rely on the clamp in CustomizeImage to become usable
// sizes.
uint32_t RoundToPowerOfTwo(uint32_t v, uint32_t rounding)
{
    // std::bit_floor(0) is 0, so zero gets the top bit instead. Rounding down then gives
    // 0x80000000, and nearest gives 0 because doubling the top bit wraps.
    const uint32_t down = v ? std::bit_floor(v) : 0x80000000u;
    switch (rounding) {
    case 0: return 0;
    case 1: return down;
    // The halfway point goes down: for 48 the lower power is 32 and 16 > 16 fails, giving 32,
    // while 49 gives 64.
    case 2: return v - down > down / 2 ? down * 2 : down;
    case 3: return v <= 1 ? 1 : std::bit_ceil(v);
    case 4: return 0xFFFFFFFFu;
    default: return v;
    }
}

// Bits 3 and 4 of a palette index exchanged: the entry order of the device's palette memory.
uint32_t SwizzledPaletteIndex(uint32_t i) { return (i & 0xE7) | ((i >> 1) & 0x08) | ((i << 1) & 0x10); }

// Maps 0 to 255 onto 0 to 128: 255 * 129 = 32895, and >> 8 gives 128. A second run would halve
// again, hence kImageFlagAlphaHalved.
uint8_t HalvedAlpha(uint8_t a) { return static_cast<uint8_t>((a * 129) >> 8); }

// Palette entries in the device's order, with red and blue exchanged and alpha halved. The
// entries are built apart and written back at once, so none is overwritten before it moves;
// an entry whose place lies past the end of a short palette (16 entries: indices 8 to 15 would
// go to 16 to 23) stays where it is.
void SwizzlePaletteForLayout3(uint8_t* pEntries, uint32_t count)
{
    std::vector<uint8_t> moved(pEntries, pEntries + 4 * count);
    for (uint32_t i = 0; i < count; ++i) {
        // The exchange is its own inverse, so two entries never aim at one place: 8 goes to 16 and
        // 16 to 8. An entry held back by a short palette has no partner that would move in.
        const uint32_t to = SwizzledPaletteIndex(i) < count ? SwizzledPaletteIndex(i) : i;
        const uint8_t* e = pEntries + 4 * i;
        uint8_t* out = moved.data() + 4 * to;
        out[0] = e[2];
        out[1] = e[1];
        out[2] = e[0];
        out[3] = HalvedAlpha(e[3]);
    }
    std::memcpy(pEntries, moved.data(), moved.size());
}

// Each band of 8 rows of `width` bytes becomes width / 16 tiles of 16 bytes x 8 rows.
void TileForLayout8(uint8_t* pPixels, uint32_t width, uint32_t height)
{
    // One band is copied out first because the tiles are written over the rows they come from.
    std::vector<uint8_t> band(size_t{width} * 8);
    // With width 32, tile 0 takes bytes 0 to 15 of the 8 rows and fills output bytes 0 to 127;
    // tile 1 takes bytes 16 to 31 and fills 128 to 255. The caller must pass a width divisible by
    // 16 and a height divisible by 8.
    for (uint32_t b = 0; b < height / 8; ++b) {
        uint8_t* rows = pPixels + size_t{b} * 8 * width;
        std::memcpy(band.data(), rows, band.size());
        uint8_t* out = rows;
        for (uint32_t j = 0; j < width / 16; ++j)
            for (uint32_t r = 0; r < 8; ++r, out += 16) std::memcpy(out, band.data() + size_t{r} * width + 16 * j, 16);
    }
}

}  // namespace

ComponentRegistration* XCalculateMipMapsAction::GetMethodsRegistration() { return &s_mipMapRegistration; }
ComponentRegistration* XCustomizeTexturesAction::GetMethodsRegistration() { return &s_customizeRegistration; }
ComponentRegistration* XOptimizeTexturesAction::GetMethodsRegistration() { return &s_optimizeRegistration; }

HRESULT XCalculateMipMapsAction::SetForce(uint32_t force)
{
    m_uForce = force;
    return S_OK;
}

HRESULT XCalculateMipMapsAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    pAction->Traverse(static_cast<XShape*>(pNode)->GetShader());
    return S_OK;
}

// Gives the image a full chain and fills it. The new level count is set before the layout is
// updated and the chain fetched, so that both are made for that count.
HRESULT XCalculateMipMapsAction::ImageHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* self = static_cast<XCalculateMipMapsAction*>(pAction);
    auto* image = static_cast<XImage*>(pNode);
    const uint32_t levels = FullChainLevels(image->GetWidth(), image->GetHeight());
    // Only the low byte of the force value counts, so 0x100 is the same as 0. Without force, a
    // matching level count is enough to skip the image, even if its pixels have changed.
    if (!(self->m_uForce & 0xFF) && image->GetMipLevels() == levels) return S_OK;
    image->SetMipLevels(static_cast<uint16_t>(levels));
    ImageChain chain;
    if (image->UpdateLayout() != S_OK || !image->GetWritableChain(&chain)) return S_OK;
    GenerateMipLevels(chain, image->ClassifyAlpha());
    return S_OK;
}

// The format map starts as the identity, so converting with an untouched map asks for the format
// the image already has.
XCustomizeTexturesAction::XCustomizeTexturesAction()
{
    for (uint32_t i = 0; i < kTextureFormatCount; ++i) m_formatMap[i] = i;
}

HRESULT XCustomizeTexturesAction::BeginApply(XContainer*)
{
    // An action set by the caller is kept, and one made here stays for later passes.
    if (!m_pMipMapAction && m_uMipMapMode != 0) m_pMipMapAction = QimNewObject<XCalculateMipMapsAction>();
    return S_OK;
}

HRESULT XCustomizeTexturesAction::SetFormatMapping(uint32_t source, uint32_t target)
{
    if (source >= kTextureFormatCount) return E_INVALIDARG;
    m_formatMap[source] = target;
    return S_OK;
}

uint32_t XCustomizeTexturesAction::GetFormatMapping(uint32_t source)
{
    return source < kTextureFormatCount ? m_formatMap[source] : kNoFormat;
}

// Rewrites entries 0 to 10 and leaves 11 to 30 as they were. The order of pFormats does not
// matter, as the preference comes from kFallbacks: with only 4 and 12 allowed, source 1 tries 11,
// then takes 12.
HRESULT XCustomizeTexturesAction::SetAllowedFormats(const uint32_t* pFormats, uint32_t count)
{
    // A null list allows nothing, so sources 0 to 10 then map to 31.
    auto allowed = [&](uint32_t format) { return pFormats && std::find(pFormats, pFormats + count, format) != pFormats + count; };
    for (uint32_t source = 0; source < 11; ++source) {
        uint32_t target = kNoFormat;
        if (allowed(source)) {
            target = source;
        } else {
            for (const uint8_t* c = kFallbacks[source]; *c != 0xFF; ++c)
                if (allowed(*c)) {
                    target = *c;
                    break;
                }
        }
        m_formatMap[source] = target;
    }
    return S_OK;
}

HRESULT XCustomizeTexturesAction::SetAddressModeMapping(uint32_t mode, uint32_t target)
{
    if (mode >= kTextureAddressModeCount) return E_INVALIDARG;
    m_addressModeMap[mode] = target;
    return S_OK;
}

uint32_t XCustomizeTexturesAction::GetAddressModeMapping(uint32_t mode)
{
    // An unknown mode reads as 0 here, while GetFilter hands the mode back and GetFormatMapping
    // gives 31.
    return mode < kTextureAddressModeCount ? m_addressModeMap[mode] : 0;
}

HRESULT XCustomizeTexturesAction::SetFilter(uint32_t (&map)[kTextureFilterModeCount], uint32_t mode, uint32_t target)
{
    if (mode >= kTextureFilterModeCount) return E_INVALIDARG;
    map[mode] = target;
    return S_OK;
}

uint32_t XCustomizeTexturesAction::GetFilter(const uint32_t (&map)[kTextureFilterModeCount], uint32_t mode)
{
    return mode < kTextureFilterModeCount ? map[mode] : mode;
}

HRESULT XCustomizeTexturesAction::SetMipMapAction(IXCalculateMipMapsAction* pAction)
{
    m_pMipMapAction = pAction;
    return S_OK;
}

HRESULT XCustomizeTexturesAction::SetColorKey(const XMath::XColor4f* pKey)
{
    if (!pKey) return E_POINTER;
    m_colorKey = *pKey;
    return S_OK;
}

// Filter modes outside the maps (from a file) are left as they are.
HRESULT XCustomizeTexturesAction::TextureStageHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* self = static_cast<XCustomizeTexturesAction*>(pAction);
    auto* stage = static_cast<XTextureStage*>(pNode);
    if (self->m_bRemapFilters) {
        if (stage->GetMagFilter() < kTextureFilterModeCount)
            stage->SetMagFilter(static_cast<FilterMode>(self->m_magMap[stage->GetMagFilter()]));
        if (stage->GetMinFilter() < kTextureFilterModeCount)
            stage->SetMinFilter(static_cast<FilterMode>(self->m_minMap[stage->GetMinFilter()]));
        if (stage->GetMipFilter() < kTextureFilterModeCount)
            stage->SetMipFilter(static_cast<FilterMode>(self->m_mipMap[stage->GetMipFilter()]));
    }
    if (self->m_bOverrideAnisotropy) stage->SetMaxAnisotropy(self->m_fAnisotropy);
    return S_OK;
}

// The image is visited before the mip levels are made because CustomizeImage may resize it, and
// the full level count is worked out from the final size. The mip-map action runs as a separate
// pass that starts at this map, with its own handler table and settings.
HRESULT XCustomizeTexturesAction::TextureMapHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* self = static_cast<XCustomizeTexturesAction*>(pAction);
    auto* map = static_cast<XTextureMap*>(pNode);
    TextureStageHandler(pAction, pNode);
    self->Traverse(map->GetTexture());
    if (self->m_bGenerateMipMaps && self->m_pMipMapAction) self->m_pMipMapAction->Apply(map);
    return S_OK;
}

HRESULT XCustomizeTexturesAction::ImageHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XCustomizeTexturesAction*>(pAction)->CustomizeImage(static_cast<XImage*>(pNode));
    return S_OK;
}

// Applies the enabled steps in a fixed order. Format conversion comes before the layout steps
// because those choose their work by the format the image has by then. A layout step that cannot
// get at its data is skipped without an error.
void XCustomizeTexturesAction::CustomizeImage(XImage* pImage)
{
    if (m_bColorKeyEnabled) pImage->ApplyColorKey(m_colorKey.r, m_colorKey.g, m_colorKey.b);

    if (m_bResizeEnabled) {
        const uint32_t w = pImage->GetWidth(), h = pImage->GetHeight();
        uint32_t newW = w, newH = h;
        if (m_uSizeFlags & 2) {
            newW = RoundToPowerOfTwo(newW, m_uRounding);
            newH = RoundToPowerOfTwo(newH, m_uRounding);
        }
        // The square side is the larger of the rounded sides: 200 x 60 rounds to 256 x 64 under
        // nearest and becomes 256 x 256. The clamp follows, so limits that differ for width and
        // height can still make the sides unequal.
        if (m_uSizeFlags & 1) newW = newH = std::max(newW, newH);
        newW = std::max(std::min(newW, m_uMaxWidth), m_uMinWidth);
        newH = std::max(std::min(newH, m_uMaxHeight), m_uMinHeight);
        // A size an image cannot hold (limits set above 65,535) leaves the image as it is.
        if ((newW != w || newH != h) && newW <= kMaxImageDimension && newH <= kMaxImageDimension)
            pImage->Resize(static_cast<uint16_t>(newW), static_cast<uint16_t>(newH));
    }

    // A format outside the map (from a file) is not converted.
    if (m_bConvertFormats && pImage->GetFormat() < kTextureFormatCount)
        pImage->ConvertFormat(static_cast<ImageFormat>(m_formatMap[pImage->GetFormat()]));

    // The pixel case and the palette case share one flag. It is set only once the data has been
    // changed, so an image whose data could not be written is tried again on the next pass.
    if (m_uTargetLayout == 3 && !(pImage->GetFlags() & kImageFlagAlphaHalved)) {
        if (pImage->GetFormat() == kImageFormat_A8R8G8B8) {
            ImageChain chain;
            ImageLevel level;
            // The cover check makes sure that the level holds all rows of width * 4 bytes before
            // the loop writes to them.
            if (pImage->GetWritableChain(&chain) && GetImageChainLevel(chain, 0, &level) &&
                ImageLevelCovers(level, uint64_t{level.width} * 4, level.height)) {
                for (uint32_t y = 0; y < level.height; ++y) {
                    uint8_t* row = level.pPixels + size_t{y} * level.stride;
                    for (uint32_t x = 0; x < level.width; ++x) row[4 * x + 3] = HalvedAlpha(row[4 * x + 3]);
                }
                pImage->SetFlags(pImage->GetFlags() | kImageFlagAlphaHalved);
            }
        } else if (pImage->GetFormat() == kImageFormat_P8 || pImage->GetFormat() == kImageFormat_P4) {
            if (XPalette* palette = pImage->GetPalette()) {
                XMFArray<uint8_t>& data = palette->GetData();
                // At most 256 entries, because SwizzledPaletteIndex works on 8 bits: entry 256
                // would land on place 0.
                const uint32_t count = std::min(data.GetCount() / 4, 256u);
                uint8_t* entries = data.MakeWritable(data.GetCount());
                if (entries) {
                    SwizzlePaletteForLayout3(entries, count);
                    pImage->SetFlags(pImage->GetFlags() | kImageFlagAlphaHalved);
                }
            }
        }
    }

    // Palette swap and tiling are separate steps with a flag each, so one can be done and
    // remembered when the other is not possible.
    if (m_uTargetLayout == 8 && m_bSwizzle) {
        if (pImage->GetFormat() == kImageFormat_P8 && !(pImage->GetFlags() & kImageFlagPaletteSwapped)) {
            if (XPalette* palette = pImage->GetPalette()) {
                XMFArray<uint8_t>& data = palette->GetData();
                const uint32_t count = data.GetCount() / 4;
                if (uint8_t* e = data.MakeWritable(data.GetCount())) {
                    for (uint32_t i = 0; i < count; ++i) std::swap(e[4 * i], e[4 * i + 2]);
                    pImage->SetFlags(pImage->GetFlags() | kImageFlagPaletteSwapped);
                }
            }
        }
        // Rows of W bytes in bands of 8 rows: images too small for that or of another size
        // are left untiled.
        const uint32_t w = pImage->GetWidth(), h = pImage->GetHeight();
        // The offset count is tested before entry 0 is read, and the sum is done in 64 bits so
        // that a large offset cannot wrap and pass the test.
        if (!(pImage->GetFlags() & kImageFlagTiled) && w % 16 == 0 && h % 8 == 0 && pImage->GetOffsets().GetCount() &&
            uint64_t{pImage->GetOffsets()[0]} + uint64_t{w} * h <= pImage->GetData().GetCount()) {
            const uint32_t offset = pImage->GetOffsets()[0];
            if (uint8_t* data = pImage->MakeDataWritable()) {
                TileForLayout8(data + offset, w, h);
                pImage->SetFlags(pImage->GetFlags() | kImageFlagTiled);
            }
        }
    }
}
