// The draw action's texture handlers: stages and maps (names, parameters, environment), image
// upload, texture matrices, the screen copy and the mip-colour aid.
#include <algorithm>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XOglTextureStageHandle.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/storage/XEventLog.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/XPrefixStream.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/shading/XTextureGen.h"
#include "src/scene/shading/XTextureMap.h"

namespace {

// How each format goes to GL. The bytes go as they are: the GL type reads them as the format
// lays them out. Alignment 0 leaves GL's unpack alignment alone (compressed data has none).
struct UploadFormat {
    uint8_t alignment;
    uint32_t format;  // also the internal format
    uint32_t type;    // 0: compressed
};

bool FindUploadFormat(uint32_t format, UploadFormat* pOut)
{
    switch (format) {
    case kImageFormat_R8G8B8: *pOut = {1, xgl::RGB, xgl::UNSIGNED_BYTE}; return true;
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8: *pOut = {4, xgl::RGBA, xgl::UNSIGNED_BYTE}; return true;
    case kImageFormat_A1R5G5B5: *pOut = {2, xgl::RGBA, xgl::UNSIGNED_SHORT_5_5_5_1}; return true;
    case kImageFormat_R5G6B5: *pOut = {2, xgl::RGB, xgl::UNSIGNED_SHORT_5_6_5}; return true;
    case kImageFormat_A8: *pOut = {1, xgl::ALPHA, xgl::UNSIGNED_BYTE}; return true;
    case kImageFormat_A4R4G4B4: *pOut = {2, xgl::RGBA, xgl::UNSIGNED_SHORT_4_4_4_4}; return true;
    case kImageFormat_PVRCT_V1_RGBA_4bpp: *pOut = {0, xgl::COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0}; return true;
    case kImageFormat_PVRCT_V1_RGBA_2bpp: *pOut = {0, xgl::COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0}; return true;
    case kImageFormat_PVRCT_V1_RGB_4bpp: *pOut = {0, xgl::COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0}; return true;
    case kImageFormat_PVRCT_V1_RGB_2bpp: *pOut = {0, xgl::COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0}; return true;
    default: return false;
    }
}

int32_t s_iPvrtcForced = -1;
bool s_bPvrtcLogged = false;

bool HasPvrtc()
{
    if (s_iPvrtcForced >= 0) return s_iPvrtcForced != 0;
    static const bool s_bHas = XglHasExtension(kXglPvrtcExtension);
    return s_bHas;
}

// The bytes GL reads for level i: the level's rows at the format's own stride for the plain
// formats, the run up to the next level (or the end of the data) for compressed ones. False
// when that does not lie inside the data or the stored layout disagrees with the format.
bool LevelBytes(const ConstImageChain& chain, const UploadFormat& upload, uint32_t level, uint32_t* pOffset,
                uint32_t* pSize)
{
    ConstImageLevel bounds;
    if (!GetImageChainLevelBounds(chain, level, pOffset, &bounds)) return false;
    if (upload.type == 0) {
        // A level that is not the last ends where the next one starts, which the layout must hold.
        const bool last = level + 1 >= chain.mipLevels;
        if (!last && level + 1 >= chain.levelEntries) return false;
        const uint32_t end = last ? chain.size : chain.pOffsets[level + 1];
        if (end < *pOffset || end > chain.size) return false;
        *pSize = end - *pOffset;
        return true;
    }
    uint64_t stride = 0, size = 0;
    if (ComputeImageLevelLayout(chain.format, bounds.width, bounds.height, &stride, &size) < 0) return false;
    // GL takes rows packed at the unpack alignment, which the format's own stride meets.
    if (bounds.stride != stride || bounds.size < size) return false;
    *pSize = static_cast<uint32_t>(size);
    return true;
}

bool UploadFormatOf(const XImage& image, UploadFormat* pOut)
{
    if (!FindUploadFormat(image.GetFormat(), pOut)) return false;
    if (pOut->type == 0 && !HasPvrtc()) {
        if (!s_bPvrtcLogged) {
            s_bPvrtcLogged = true;
            if (XEventLogStream* log = GetLogContextStream(kLogGroupEngine, kLogWarning))
                *log << "PVRTC textures are not supported by this GL; they are drawn untextured";
        }
        return false;
    }
    return true;
}

// Wrap and filter values of the texture stages.
constexpr uint32_t kWrapModes[] = {0, xgl::REPEAT, 0, xgl::CLAMP_TO_EDGE, 0};
constexpr uint32_t kMagFilters[] = {xgl::NEAREST, xgl::NEAREST, xgl::LINEAR, xgl::LINEAR};
constexpr uint32_t kMinFilters[3][4] = {
    {xgl::NEAREST, xgl::NEAREST, xgl::LINEAR, xgl::LINEAR},
    {xgl::NEAREST_MIPMAP_NEAREST, xgl::NEAREST_MIPMAP_NEAREST, xgl::LINEAR_MIPMAP_NEAREST, xgl::LINEAR_MIPMAP_NEAREST},
    {xgl::NEAREST_MIPMAP_NEAREST, xgl::NEAREST_MIPMAP_LINEAR, xgl::LINEAR_MIPMAP_LINEAR, xgl::LINEAR_MIPMAP_LINEAR},
};

// The colours of the mip levels in mip-colour mode (R, G, B); deeper levels take the last.
constexpr uint8_t kMipColours[][3] = {
    {255, 255, 255}, {128, 128, 128}, {0, 128, 128}, {128, 0, 128}, {128, 128, 0}, {128, 0, 0},
    {0, 128, 0},     {0, 0, 128},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
};
constexpr uint32_t kMipColourCount = sizeof kMipColours / sizeof kMipColours[0];

// The screen copy is one texture for the whole program, as the frame it copies, named in the
// render context of s_uScreenCopyContext.
uint32_t s_uScreenCopyName = 0;
uint32_t s_uScreenCopyContext = 0;
int32_t s_iScreenCopyWidth = 0;
int32_t s_iScreenCopyHeight = 0;

uint32_t FloorLog2(uint32_t v)
{
    uint32_t n = 0;
    while (v >>= 1) ++n;
    return n;
}

}  // namespace

void XOglDrawAction::ForcePvrtcSupport(int32_t support)
{
    s_iPvrtcForced = support;
    s_bPvrtcLogged = false;
}

bool XOglDrawAction::IsImageUploadable(const XImage& image)
{
    UploadFormat upload;
    if (!UploadFormatOf(image, &upload)) return false;
    const ConstImageChain chain = image.GetChain();
    for (uint32_t i = 0; i < chain.mipLevels; ++i) {
        uint32_t offset = 0, size = 0;
        if (!LevelBytes(chain, upload, i, &offset, &size)) return false;
    }
    return true;
}

// The texture is bound. An image that cannot go to GL as it is gets no call at all.
HRESULT XOglDrawAction::ImageHandler(XActionBase*, XContainer* pNode)
{
    auto* image = static_cast<XImage*>(pNode);
    UploadFormat upload;
    if (!IsImageUploadable(*image) || !UploadFormatOf(*image, &upload)) return S_OK;
    const ConstImageChain chain = image->GetChain();
    if (upload.alignment) g_gl.PixelStorei(xgl::UNPACK_ALIGNMENT, upload.alignment);
    g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::GENERATE_MIPMAP, 0);
    for (uint32_t i = 0; i < chain.mipLevels; ++i) {
        uint32_t offset = 0, size = 0;
        LevelBytes(chain, upload, i, &offset, &size);
        const auto w = static_cast<int32_t>(MipLevelDimension(chain.width, i));
        const auto h = static_cast<int32_t>(MipLevelDimension(chain.height, i));
        const uint8_t* data = chain.pData + offset;
        if (upload.type == 0)
            g_gl.CompressedTexImage2D(xgl::TEXTURE_2D, static_cast<int32_t>(i), upload.format, w, h, 0,
                                      static_cast<int32_t>(size), data);
        else
            g_gl.TexImage2D(xgl::TEXTURE_2D, static_cast<int32_t>(i), static_cast<int32_t>(upload.format), w, h, 0,
                            upload.format, upload.type, data);
    }
    return S_OK;
}

HRESULT XOglDrawAction::ApplyTextureGen(XTextureStage* pStage)
{
    if (XTextureGen* gen = pStage->GetTextureGen()) return Traverse(gen);
    XglES::ResetTextureMatrix();
    return S_OK;
}

HRESULT XOglDrawAction::ApplyTextureStage(XTextureStage* pStage)
{
    if (!(m_uFlags & kOglDrawMultiTextureStage)) XglES::SetTextureUnitsInUse(1);
    if (pStage->GetEnable()) {
        XglES::EnableTexture(xgl::TEXTURE_2D);
        const uint32_t s = pStage->GetAddressModeS(), t = pStage->GetAddressModeT();
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_S, static_cast<int32_t>(s < 5 ? kWrapModes[s] : 0));
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_T, static_cast<int32_t>(t < 5 ? kWrapModes[t] : 0));
        const uint32_t mag = pStage->GetMagFilter(), min = pStage->GetMinFilter(), mip = pStage->GetMipFilter();
        if (mag < 4) g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MAG_FILTER, static_cast<int32_t>(kMagFilters[mag]));
        if (mip < 4 && min < 4)
            g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MIN_FILTER,
                               static_cast<int32_t>(kMinFilters[std::min(mip, 2u)][min]));
        // Anisotropic filtering is never enabled in this back end: MaxAnisotropy is not sent.
    } else {
        XglES::DisableTexture();
    }
    return ApplyTextureGen(pStage);
}

HRESULT XOglDrawAction::TextureStageHandler(XActionBase* pAction, XContainer* pNode)
{
    return Self(pAction)->ApplyTextureStage(static_cast<XTextureStage*>(pNode));
}

// A map gets a name on first use (pooled by size when the pool has room), then its image and
// parameters when it is new or the image changed; otherwise only its binding and generation.
// A map whose image cannot go to GL draws untextured.
HRESULT XOglDrawAction::TextureMapHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* map = static_cast<XTextureMap*>(pNode);
    XImage* image = map->GetTexture();
    if (!image) {
        XglES::DisableTexture();
        return S_OK;
    }
    bool created = false;
    uint32_t name = map->GetApiHandle();
    if (name == 0) {
        if (self->m_pResourceManager) name = self->m_pResourceManager->AcquireTextureName(image->GetWidth(), image->GetHeight());
        if (name == 0) g_gl.GenTextures(1, &name);
        if (self->m_pResourceManager)
            if (QimPtr<XOglTextureStageHandle> owner = XOglTextureStageHandle::Create(map))
                self->m_pResourceManager->AttachTexture(owner.get(), name);
        map->SetApiHandle(name);
        created = true;
    }
    g_gl.BindTexture(xgl::TEXTURE_2D, name);
    if (image->IsChanged()) {
        image->ClearChanged();
        created = true;
    }
    if (created) {
        self->ApplyTextureStage(map);
        self->Traverse(image);
    } else {
        self->ApplyTextureGen(map);
    }
    if (map->GetEnable() && IsImageUploadable(*image))
        XglES::EnableTexture(xgl::TEXTURE_2D);
    else
        XglES::DisableTexture();
    return S_OK;
}

HRESULT XOglDrawAction::OglTextureMapHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* map = static_cast<XOglTextureMap*>(pNode);
    if (!(self->m_uFlags & kOglDrawMultiTextureStage)) XglES::SetTextureUnitsInUse(1);
    TextureMapHandler(pAction, pNode);
    if (!map->GetTexture()) return S_OK;
    uint32_t mode = xgl::REPLACE;
    switch (map->GetBlend()) {
    case kOglBlendModulate: mode = xgl::MODULATE; break;
    case kOglBlendDecal: mode = xgl::DECAL; break;
    case kOglBlendAdd: mode = xgl::ADD; break;
    case kOglBlendBlend:
        g_gl.TexEnvfv(xgl::TEXTURE_ENV, xgl::TEXTURE_ENV_COLOR, &map->GetBlendColor()->r);
        mode = xgl::BLEND;
        break;
    default: break;
    }
    g_gl.TexEnvi(xgl::TEXTURE_ENV, xgl::TEXTURE_ENV_MODE, static_cast<int32_t>(mode));
    return S_OK;
}

HRESULT XOglDrawAction::MultiTextureStageHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* stages = static_cast<XMultiTextureStage*>(pNode);
    const uint32_t count = std::min(stages->m_TextureStages.GetCount(), kXglMaxTextureUnits);
    self->m_uFlags |= kOglDrawMultiTextureStage;
    XglES::SetTextureUnitsInUse(count);
    for (uint32_t i = 0; i < count; ++i) {
        XglES::ActiveTexture(i);
        if (XTextureStage* stage = stages->m_TextureStages[i]) self->Traverse(stage);
        XglES::FlushTextureUnit(i);
    }
    XglES::ActiveTexture(0);
    self->m_uFlags &= ~kOglDrawMultiTextureStage;
    return S_OK;
}

HRESULT XOglDrawAction::TextureMatrixHandler(XActionBase*, XContainer* pNode)
{
    g_gl.MatrixMode(xgl::TEXTURE);
    g_gl.LoadMatrixf(&static_cast<XTextureMatrix*>(pNode)->GetMatrix()->m[0][0]);
    g_gl.MatrixMode(xgl::MODELVIEW);
    return S_OK;
}

HRESULT XOglDrawAction::TexturePlacement2DHandler(XActionBase* pAction, XContainer* pNode)
{
    static_cast<XTexturePlacement2D*>(pNode)->UpdateMatrix();
    return TextureMatrixHandler(pAction, pNode);
}

// The render manager drew the frame so far into the copy's viewport: that region becomes the
// texture, and the full viewport comes back cleared.
HRESULT XOglDrawAction::ScreenCopyHandler(XActionBase*, XContainer*)
{
    // A name of another context is none of this one's: copying into it would overwrite
    // whatever texture now has that number.
    if (s_uScreenCopyName == 0 || s_uScreenCopyContext != XglES::CurrentContext()) {
        s_uScreenCopyContext = XglES::CurrentContext();
        g_gl.GenTextures(1, &s_uScreenCopyName);
        g_gl.BindTexture(xgl::TEXTURE_2D, s_uScreenCopyName);
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_S, static_cast<int32_t>(xgl::CLAMP_TO_EDGE));
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_WRAP_T, static_cast<int32_t>(xgl::CLAMP_TO_EDGE));
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MAG_FILTER, static_cast<int32_t>(xgl::LINEAR));
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MIN_FILTER, static_cast<int32_t>(xgl::LINEAR));
    } else {
        g_gl.BindTexture(xgl::TEXTURE_2D, s_uScreenCopyName);
    }
    g_gl.CopyTexImage2D(xgl::TEXTURE_2D, 0, xgl::RGB, 0, 0, 512, s_iScreenCopyWidth < 481 ? 256 : 512, 0);
    XglES::EnableTexture(xgl::TEXTURE_2D);
    g_gl.Viewport(0, 0, s_iScreenCopyWidth, s_iScreenCopyHeight);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
    return S_OK;
}

HRESULT XOglDrawAction::SetScreenCopySize(int32_t width, int32_t height)
{
    s_iScreenCopyWidth = width;
    s_iScreenCopyHeight = height;
    return S_OK;
}

uint32_t XOglDrawAction::GetScreenCopyTexture()
{
    return s_uScreenCopyContext == XglES::CurrentContext() ? s_uScreenCopyName : 0;
}

// Mip-colour mode

HRESULT XOglDrawAction::SetMipColourMode(uint8_t on)
{
    if (!on == !m_uMipColourMode) return S_OK;
    m_uMipColourMode = on;
    IXActionDispatchTable* table = GetDispatchTable();
    if (on)
        table->AddHandler(XOglTextureMap::GetClassObject(), &MipColourTextureMapHandler, kActionModeInherit);
    else
        table->RemoveHandler(XOglTextureMap::GetClassObject(), &MipColourTextureMapHandler);
    return S_OK;
}

// The stand-in of the map's size, made on first use of the size: a copy of the map without a
// name over an A8R8G8B8 copy of its image whose level i is all colour i. Null for sizes the
// slots do not cover (above 512, or 0) and without memory.
XOglTextureMap* XOglDrawAction::MipColourStandIn(XOglTextureMap* pMap)
{
    XImage* image = pMap->GetTexture();
    if (!image || image->GetWidth() == 0 || image->GetHeight() == 0) return nullptr;
    const uint32_t lw = FloorLog2(image->GetWidth()), lh = FloorLog2(image->GetHeight());
    if (lw > 9 || lh > 9) return nullptr;
    const uint32_t slot = 10 * lw + lh;
    if (m_mipColourMaps[slot]) return m_mipColourMaps[slot].get();
    QimPtr<XOglTextureMap> map = static_cast<XOglTextureMap*>(XContainer::Clone(pMap));
    QimPtr<XImage> colours = static_cast<XImage*>(XContainer::Clone(image));
    if (!map || !colours) return nullptr;
    map->SetApiHandle(0);
    colours->SetFormat(kImageFormat_A8R8G8B8);
    if (colours->UpdateLayout() < 0) return nullptr;
    ImageChain chain;
    if (!colours->GetWritableChain(&chain)) return nullptr;
    for (uint32_t i = 0; i < chain.mipLevels; ++i) {
        ImageLevel level;
        if (!GetImageChainLevel(chain, i, &level)) return nullptr;
        const uint8_t* rgb = kMipColours[std::min(i, kMipColourCount - 1)];
        for (uint32_t p = 0; p + 4 <= level.size; p += 4) {
            level.pPixels[p] = rgb[0];
            level.pPixels[p + 1] = rgb[1];
            level.pPixels[p + 2] = rgb[2];
            level.pPixels[p + 3] = 255;
        }
    }
    colours->MarkChanged();
    map->SetTexture(colours.get());
    m_mipColourMaps[slot] = map;
    return map.get();
}

HRESULT XOglDrawAction::MipColourTextureMapHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglTextureMap* standIn = Self(pAction)->MipColourStandIn(static_cast<XOglTextureMap*>(pNode));
    return OglTextureMapHandler(pAction, standIn ? standIn : pNode);
}
