/*
 * Keeps the landscape's pixels in 128 x 128 chunks inside one shared buffer and changes them for
 * loading, drawing, erasing and restoring. NewLandscape comes first: it makes the scene node, the
 * quads, the chunk pointers and the mask, and the pixel methods rely on those pointers. A level
 * goes from LoadLevelImage through LoadLevelPicture, which decodes it, calls NewLandscape and
 * stores the pixels. The three picture-drawing methods share DrawPicture, which also keeps the
 * mask cells in step. Code that changes pixels flags their chunk so that it is uploaded again.
 */
#include "game/world/landscape/iPhoneLandscape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/data/setup/DeviceQueries.h"
#include "game/world/landscape/LevelPicture.h"
#include "game/world/liquids/CustomDraw.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"

iPhoneLandscape* g_pIPhoneLandscape = nullptr;
XGroup* g_pLandscapeGroup = nullptr;
XTransform* g_pLandscapeTransform = nullptr;

uint8_t* iPhoneLandscape::s_pBuffer = nullptr;
// Zero while there is no buffer, which makes NewLandscape refuse every size.
uint32_t iPhoneLandscape::s_uBufferBytes = 0;
uint32_t iPhoneLandscape::s_aTextures[kMaxTextures];
uint32_t iPhoneLandscape::s_uTexturesContext = 0;
bool iPhoneLandscape::s_bTexturesZeroed = false;

namespace {

constexpr uint8_t kFreshPixelByte = 0x10;
// The lowest mask byte that marks a pixel: 64 leaves the landscape alone, 65 changes it.
constexpr int32_t kMarkingMaskByte = 65;
// When drawing behind, a landscape pixel with alpha above this is kept; one with exactly 200 is
// still drawn over.
constexpr uint8_t kSolidAlphaLimit = 200;

// Lives as long as the run: the pixel buffer outlives every landscape.
struct PixelBufferKeeper {
    ~PixelBufferKeeper() { iPhoneLandscape::ResetPixelBuffer(); }
};

// The slot takes over a reference the caller has already added; none is added here. Passing null
// just lets the old object go.
template <class C>
void Replace(C*& slot, C* fresh)
{
    if (slot) slot->Release();
    slot = fresh;
}

}  // namespace

void MakeLandscapeSceneObjects()
{
    XGroup* group = QimNewContainer<XGroup>();
    // The globals are raw pointers, so the reference each one holds is counted by hand and given
    // back later by Replace.
    if (group) group->AddRef();
    Replace(g_pLandscapeGroup, group);
    XTransform* transform = QimNewContainer<XTransform>();
    if (transform) transform->AddRef();
    Replace(g_pLandscapeTransform, transform);
    if (g_pLandscapeGroup) g_pLandscapeGroup->SetCore(g_pLandscapeTransform);
}

HRESULT LandscapeCreateCallback(XCustomDescriptor* pDescriptor)
{
    QimPtr<XInteriorNode> node = QimNewContainer<XInteriorNode>();
    if (pDescriptor) pDescriptor->SetGraph(node);
    return S_OK;
}

HRESULT LandscapeInstanceCallback(XCustomInstance* pInstance)
{
    // Must come before SetGraph, because it replaces the very group that is handed over as the
    // graph.
    MakeLandscapeSceneObjects();
    if (pInstance) pInstance->SetGraph(g_pLandscapeGroup);
    return S_OK;
}

// Stops at the first failure and returns it, so the second name is not tried when the first is
// refused.
HRESULT RegisterLandscapeCallbacks(IXGraphicalResourceManager* pManager)
{
    if (!pManager) return E_POINTER;
    HRESULT hr = pManager->RegisterCallback("LandscapeCreate", reinterpret_cast<XResourceCallback>(&LandscapeCreateCallback));
    if (QIM_FAILED(hr)) return hr;
    return pManager->RegisterCallback("LandscapeInstance", reinterpret_cast<XResourceCallback>(&LandscapeInstanceCallback));
}

uint32_t iPhoneLandscape::GetPixelScale(bool deviceOnly) { return UseHDLandscape(!deviceOnly) ? 2 : 1; }

// At 4 bytes a pixel these are 0x1100000 and 0x880000 bytes, the two buffer sizes of the
// constructor: room for 272 or 136 chunks.
uint32_t iPhoneLandscape::GetMaxPixelCount(bool deviceOnly) { return UseHDLandscape(!deviceOnly) ? 0x440000u : 0x220000u; }

// Takes the shared buffer and overwrites all of it, so a new landscape destroys the pixels of any
// other that still uses it.
iPhoneLandscape::iPhoneLandscape()
{
    // Made by the first construction and destroyed at program exit, when it frees the buffer.
    static PixelBufferKeeper keeper;
    g_pIPhoneLandscape = this;
    if (!s_pBuffer) {
        // Passing false asks about the device alone. The buffer is kept for later matches, so its
        // size must not depend on the kind of match running now.
        s_uBufferBytes = UseHDLandscape(false) ? 0x1100000u : 0x880000u;
        s_pBuffer = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(s_uBufferBytes)));
        if (!s_pBuffer) s_uBufferBytes = 0;
    }
    if (s_pBuffer) std::memset(s_pBuffer, kFreshPixelByte, s_uBufferBytes);
    m_pPixels = s_pBuffer;
}

// The order matters: ClearImage writes through the chunk pointers and may clear the mask, so it
// runs before FreeChunks and ReleaseMask. The pixel buffer itself stays for the next landscape.
iPhoneLandscape::~iPhoneLandscape()
{
    FreeStoredRegions();
    ClearImage();
    FreeChunks();
    ReleaseMask();
    // A newer landscape may have taken the global already; it is then left as it is.
    if (g_pIPhoneLandscape == this) g_pIPhoneLandscape = nullptr;
    m_pDrawShape = nullptr;
    m_pResource = nullptr;
    // The scene objects go with the last landscape; the next one's resource makes them anew.
    Replace(g_pLandscapeGroup, static_cast<XGroup*>(nullptr));
    Replace(g_pLandscapeTransform, static_cast<XTransform*>(nullptr));
}

// Chunk pointers of a living landscape lead into this block and must not be used after this call.
void iPhoneLandscape::ResetPixelBuffer()
{
    QimFree(s_pBuffer);
    s_pBuffer = nullptr;
    s_uBufferBytes = 0;
}

// Forgets the names without any GL call, so it also works when their context no longer exists.
void iPhoneLandscape::ResetTextureTable()
{
    std::memset(s_aTextures, 0, sizeof(s_aTextures));
    s_uTexturesContext = 0;
    s_bTexturesZeroed = false;
}

// Drops the pointers and flags but frees no pixels: the chunks are slices of the shared buffer.
void iPhoneLandscape::FreeChunks()
{
    m_ppChunks.clear();
    m_pChunkDirty.clear();
}

void iPhoneLandscape::ReleaseLandscape()
{
    FreeStoredRegions();
    ClearImage();
    FreeChunks();
    ReleaseMask();
    // Sizes go to -1 and counts to 0, so loops over the chunks do nothing and GetChunkPixels gives
    // null.
    m_nWidth = m_nHeight = m_nBottomRow = -1;
    m_nChunksAcross = m_nChunksDown = m_nChunkCount = 0;
    m_nCellsAcross = m_nCellsDown = m_nCellCount = 0;
}

// Zeroes colour and alpha alike, leaving every pixel fully clear, and flags each chunk for upload.
// It can be called before chunks or mask exist.
void iPhoneLandscape::ClearImage()
{
    if (!m_ppChunks.empty())
        for (uint32_t i = 0; i < m_nChunkCount; ++i) {
            std::memset(m_ppChunks[i], 0, kChunkBytes);
            m_pChunkDirty[i] = 1;
        }
    if (m_pCellStates) ClearMask();
}

// The colour is stored as it lies in memory: on a little-endian processor red is the lowest byte
// and alpha the highest, so 0xFF0000FF is opaque red.
void iPhoneLandscape::FillImage(uint32_t colour)
{
    for (uint32_t i = 0; i < m_nChunkCount && !m_ppChunks.empty(); ++i) {
        uint32_t* p = reinterpret_cast<uint32_t*>(m_ppChunks[i]);
        std::fill(p, p + kChunkSize * kChunkSize, colour);
        m_pChunkDirty[i] = 1;
    }
    if (m_pCellStates) ClearMask();
}

bool iPhoneLandscape::NewLandscape(uint32_t width, uint32_t height, bool clearIfSameSize)
{
    // Stored copies refer to chunks by index in the present landscape. They are dropped even if
    // the new size is then refused.
    FreeStoredRegions();
    // With an unchanged size the node, quads, chunk pointers and mask are all kept; the caller
    // decides whether the old pixels are too.
    if (m_pNode && static_cast<int32_t>(width) == m_nWidth && static_cast<int32_t>(height) == m_nHeight) {
        if (clearIfSameSize) ClearImage();
        return true;
    }
    // Every chunk needs a texture name and its place in the buffer; a size refused leaves the
    // landscape there is.
    if (width == 0 || height == 0 || width % kChunkSize || height % kChunkSize ||
        uint64_t{width / kChunkSize} * (height / kChunkSize) > kMaxTextures ||
        uint64_t{width} * height * 4 > s_uBufferBytes) {
        // For example, 2048 x 1152 is 16 x 9 = 144 chunks or 9,437,184 bytes: too much for the
        // smaller buffer of 8,912,896 but fine for the larger one. 2048 x 2048 is 256 chunks and
        // is refused with either, as there are 201 texture names.
        WriteDebugOutputF("iPhoneLandscape: no landscape of %u x %u pixels\n", width, height);
        return false;
    }
    // Has to run before ComputeGeometry sets new counts, because clearing walks the old chunks by
    // the old count.
    if (m_pNode) ReleaseLandscape();
    // The landscape's resource makes the group and transform it hangs in; without one (no
    // resource manager, or a bundle without the resource) they are made here.
    if (!m_pResource)
        if (XGraphicalResourceManager* manager = GetGraphicalResourceManager())
            if (QIM_FAILED(manager->CreateInstance("NewLandscape", m_pResource.Receive(), 255, 0))) m_pResource = nullptr;
    if (!g_pLandscapeGroup) MakeLandscapeSceneObjects();
    QimPtr<XPCBitmapLandscape> node = QimNewContainer<XPCBitmapLandscape>();
    if (!node) return false;
    node->SetHeight(height);
    node->SetWidth(width);
    // ComputeGeometry takes no arguments, so the node carrying the new size must be in place
    // first. On failure it is taken out again, and the next call cannot mistake it for a finished
    // landscape.
    m_pNode = node;
    if (!ComputeGeometry()) {
        m_pNode = nullptr;
        return false;
    }
    RegisterMainDrawHandler(XPCBitmapLandscape::GetClassObject(), &DrawCallback);
    // Done after the geometry has succeeded, so a failed landscape never enters the scene group.
    if (g_pLandscapeGroup) g_pLandscapeGroup->GetChildren().Append(node);
    // Never culled: the landscape decides itself which chunks it draws.
    node->SetBounds({0.0f, 0.0f, 0.0f, std::sqrt(3.0f) * 1e8f});
    BuildGeometry();
    AllocateChunks();
    AllocateMask();
    return true;
}

// Makes one quad per chunk, row by row from the top left: world y starts at the full height and
// falls, while image rows count downwards. All quads share one set of texture coordinates.
void iPhoneLandscape::BuildGeometry()
{
    QimPtr<XTexCoord2fSet> uv = QimNewContainer<XTexCoord2fSet>();
    if (!uv) return;
    // Paired with the corners in v below. The bottom edge has texture coordinate 1 and the top
    // edge 0, because a chunk's first row in memory is its top row.
    static const XMath::XCoord2f kUv[6] = {{0, 1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 1}};
    std::memcpy(uv->GetElements().MakeWritable(6), kUv, sizeof(kUv));
    float ty = m_fWorldHeight;
    for (uint32_t j = 0; j < m_nChunksDown; ++j, ty -= m_fChunkWorldHeight) {
        float lx = 0;
        for (uint32_t i = 0; i < m_nChunksAcross; ++i, lx += m_fChunkWorldWidth) {
            QimPtr<XCoord3sSet> coords = QimNewContainer<XCoord3sSet>();
            QimPtr<XTriangleStripSet> strip = QimNewContainer<XTriangleStripSet>();
            if (!coords || !strip) return;
            // Positions are cut to 16-bit integers, so the world size must fit in them. A chunk's
            // right edge and its neighbour's left edge come from the same sum and are cut alike,
            // which leaves no gap between quads.
            const int16_t l = static_cast<int16_t>(lx), r = static_cast<int16_t>(lx + m_fChunkWorldWidth);
            const int16_t b = static_cast<int16_t>(ty - m_fChunkWorldHeight), t = static_cast<int16_t>(ty);
            const XMath::XCoord3s v[6] = {{l, b, 0}, {l, b, 0}, {l, t, 0}, {r, b, 0}, {r, t, 0}, {r, t, 0}};
            std::memcpy(coords->GetElements().MakeWritable(6), v, sizeof(v));
            strip->SetCoordSet(coords);
            strip->SetTexCoordSet(uv);
            // One strip of five vertices: the repeated first corner makes a triangle without area,
            // and the next two triangles cover the quad. The sixth vertex lies outside the strip.
            strip->SetPrimitiveCount(1);
            *strip->GetStripLength().MakeWritable(1) = 5;
            m_pNode->GetGeometryChunks().Append(strip);
        }
    }
    if (!m_pDrawShape) m_pDrawShape = QimNewContainer<XShape>();
}

void iPhoneLandscape::AllocateChunks()
{
    FreeChunks();
    WriteDebugOutputF("\nnum chunks = %d", static_cast<int32_t>(m_nChunkCount));
    m_ppChunks.resize(m_nChunkCount);
    // All chunks start flagged, so each is uploaded before it is first drawn.
    m_pChunkDirty.assign(m_nChunkCount, 1);
    // Zeroed once, not for each landscape: texture names made for an earlier landscape are used
    // again by the next.
    if (!s_bTexturesZeroed) {
        std::memset(s_aTextures, 0, sizeof(s_aTextures));
        s_bTexturesZeroed = true;
    }
    // Relies on NewLandscape having checked that all the chunks fit in the buffer.
    for (uint32_t i = 0; i < m_nChunkCount; ++i) m_ppChunks[i] = m_pPixels + size_t{i} * kChunkBytes;
}

// Changes alpha alone, so a pixel made clear and then opaque again shows its old colour. The
// position is not checked and must lie in the image; the mask is not touched.
void iPhoneLandscape::SetPixelOpaque(int32_t column, int32_t row)
{
    PixelAt(column, row)[3] = 255;
    FlagChunkOf(column, row);
}

void iPhoneLandscape::SetPixelClear(int32_t column, int32_t row)
{
    PixelAt(column, row)[3] = 0;
    FlagChunkOf(column, row);
}

void iPhoneLandscape::ApplyMaskWord(int32_t left, int32_t row, uint32_t word)
{
    // A cell row never crosses a chunk: 32 divides 128.
    uint8_t* p = PixelAt(left, row) + 3;
    // The lowest bit belongs to the leftmost pixel: the word 5 makes the pixels at left and left +
    // 2 opaque and the other 30 clear. Since p simply runs on through memory, left must be the
    // start of a cell.
    for (int32_t b = 0; b < kCellWidth; ++b, p += 4) *p = (word >> b) & 1u ? 255 : 0;
    FlagChunkOf(left, row);
}

void iPhoneLandscape::WritePixel(int32_t column, int32_t row, uint32_t colour)
{
    // A position outside the image is ignored here, whereas ReadPixel makes no such check.
    if (!InImage(column, row)) return;
    std::memcpy(PixelAt(column, row), &colour, 4);
    FlagChunkOf(column, row);
}

uint32_t iPhoneLandscape::ReadPixel(int32_t column, int32_t row)
{
    uint32_t colour;
    std::memcpy(&colour, PixelAt(column, row), 4);
    return colour;
}

// The offset counts pixels, not bytes. With 16 chunks across, pixel (200, 130) is in chunk 1 x 16
// + 1 = 17 at offset 2 x 128 + 72 = 328.
uint32_t iPhoneLandscape::GetChunkOfPixel(int32_t column, int32_t row, uint32_t* pOffset)
{
    if (pOffset) *pOffset = static_cast<uint32_t>((row % kChunkSize) * kChunkSize + column % kChunkSize);
    return static_cast<uint32_t>(row / kChunkSize) * m_nChunksAcross + static_cast<uint32_t>(column / kChunkSize);
}

// Clips the picture, then walks the chunks it touches and, in each, the pixels that fall inside.
// The mask decides which pixels change. Without colours a picture can still erase, but otherwise
// leaves the pixels as they are.
void iPhoneLandscape::DrawPicture(DrawKind kind, int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask,
                                  int32_t w, int32_t h, int32_t stride, const LandscapeRect* pClip,
                                  const uint8_t* pMode)
{
    if (m_ppChunks.empty() || !pMask || (!pColours && kind == DrawKind::kPaint)) return;
    // A clip is never larger than the image: the pixels outside it are not there.
    LandscapeRect clip = pClip ? *pClip : LandscapeRect{0, 0, m_nWidth, m_nHeight};
    clip.nLeft = std::max(clip.nLeft, 0), clip.nTop = std::max(clip.nTop, 0);
    clip.nRight = std::min(clip.nRight, m_nWidth), clip.nBottom = std::min(clip.nBottom, m_nHeight);
    // Widened so that x + w and y + h cannot overflow for positions near the integer limits.
    const int64_t x64 = x, y64 = y;
    if (!(x64 < clip.nRight && y64 < clip.nBottom && x64 + w > clip.nLeft && y64 + h > clip.nTop)) return;
    // The part of the picture cut off at the left and top. With x = -10, w = 50 and a clip
    // starting at 0, sx is 10, x0 is 0 and at most 40 columns remain.
    const int32_t sx = clip.nLeft > x ? clip.nLeft - x : 0, sy = clip.nTop > y ? clip.nTop - y : 0;
    const int32_t x0 = std::max(x, clip.nLeft), y0 = std::max(y, clip.nTop);
    const int32_t w2 = std::min(clip.nRight - x0, w - sx), h2 = std::min(clip.nBottom - y0, h - sy);
    if (w2 <= 0 || h2 <= 0) return;
    // Bit 0 of the first mode byte draws behind solid pixels, bit 0 of the second erases. With
    // both set, just the pixels that are not solid are erased.
    const bool behind = pMode && (pMode[0] & 1), erase = pMode && (pMode[1] & 1);
    // Painting never changes alpha, so the mask stays valid. The other kinds mark their cells here
    // and rebuild them after the last pixel is written.
    if (kind != DrawKind::kPaint) MarkCellsDirty(x0, y0, w2, h2);
    // x0 + w2 is one past the last column. At the right edge of a 2048-pixel image it gives 2048 /
    // 128 = 16, which must be held to chunk 15.
    const int32_t lastChunkColumn = std::min<int32_t>((x0 + w2) / kChunkSize, static_cast<int32_t>(m_nChunksAcross) - 1);
    const int32_t lastChunkRow = std::min<int32_t>((y0 + h2) / kChunkSize, static_cast<int32_t>(m_nChunksDown) - 1);
    for (int32_t cr = y0 / kChunkSize; cr <= lastChunkRow; ++cr)
        for (int32_t cc = x0 / kChunkSize; cc <= lastChunkColumn; ++cc) {
            m_pChunkDirty[static_cast<uint32_t>(cr) * m_nChunksAcross + static_cast<uint32_t>(cc)] = 1;
            const int32_t r0 = std::max(y0, cr * kChunkSize), r1 = std::min(y0 + h2, (cr + 1) * kChunkSize);
            const int32_t c0 = std::max(x0, cc * kChunkSize), c1 = std::min(x0 + w2, (cc + 1) * kChunkSize);
            for (int32_t r = r0; r < r1; ++r)
                for (int32_t c = c0; c < c1; ++c) {
                    const int32_t i = c - x0, j = r - y0;
                    // Mirroring counts from the picture's right edge, with the clipped part
                    // included: for w = 50 and sx = 10 the first column drawn is source column 39.
                    const int32_t column = kind == DrawKind::kMirrored ? w - 1 - (sx + i) : sx + i;
                    // Counted in pixels, since stride serves both the mask with 1 byte a pixel and
                    // the colours with 3.
                    const size_t source = size_t(sy + j) * size_t(stride) + size_t(column);
                    if (pMask[source] < kMarkingMaskByte) continue;
                    uint8_t* p = PixelAt(c, r);
                    if (kind == DrawKind::kPaint) {
                        std::memcpy(p, pColours + source * 3, 3);
                        continue;
                    }
                    if (behind && p[3] > kSolidAlphaLimit) continue;
                    if (erase) {
                        // The colour bytes stay beneath the cleared alpha.
                        p[3] = 0;
                    } else if (pColours) {
                        std::memcpy(p, pColours + source * 3, 3);
                        p[3] = 255;
                    }
                }
        }
    if (kind != DrawKind::kPaint) RebuildDirtyCells(false);
}

void iPhoneLandscape::DrawImage(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width,
                                int32_t height, int32_t stride, const LandscapeRect* pClip, const uint8_t* pMode)
{
    DrawPicture(DrawKind::kDraw, x, y, pColours, pMask, width, height, stride, pClip, pMode);
}

void iPhoneLandscape::DrawImageMirrored(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask,
                                        int32_t width, int32_t height, int32_t stride, const LandscapeRect* pClip,
                                        const uint8_t* pMode)
{
    DrawPicture(DrawKind::kMirrored, x, y, pColours, pMask, width, height, stride, pClip, pMode);
}

void iPhoneLandscape::PaintImageColour(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask,
                                       int32_t width, int32_t height, int32_t stride, const LandscapeRect* pClip)
{
    DrawPicture(DrawKind::kPaint, x, y, pColours, pMask, width, height, stride, pClip, nullptr);
}

// Makes the rectangle fully clear, colour included. It marks the mask cells it touches but does
// not rebuild them itself.
void iPhoneLandscape::ClearImageRect(const LandscapeRect& rect)
{
    if (m_ppChunks.empty()) return;
    // Edges outside the image are pulled to its border, so a rectangle wholly outside, or one with
    // swapped edges, ends up empty and returns below.
    const int32_t l = std::clamp(rect.nLeft, 0, m_nWidth), r = std::clamp(rect.nRight, 0, m_nWidth);
    const int32_t t = std::clamp(rect.nTop, 0, m_nHeight), b = std::clamp(rect.nBottom, 0, m_nHeight);
    if (r - l < 1 || b - t < 1) return;
    MarkCellsDirty(l, t, r - l, b - t);
    for (int32_t row = t; row < b; ++row)
        for (int32_t c = l; c < r; ++c) {
            std::memset(PixelAt(c, row), 0, 4);
            FlagChunkOf(c, row);
        }
}

// Expects a whole chunk of 128 x 128 pixels, 65,536 bytes, at pPixels.
void iPhoneLandscape::SetChunkPixels(uint32_t chunkColumn, uint32_t chunkRow, const uint32_t* pPixels)
{
    if (!pPixels || chunkColumn >= m_nChunksAcross || chunkRow >= m_nChunksDown || m_ppChunks.empty()) return;
    const uint32_t index = chunkRow * m_nChunksAcross + chunkColumn;
    std::memcpy(m_ppChunks[index], pPixels, kChunkBytes);
    m_pChunkDirty[index] = 1;
    constexpr uint32_t kCellsAcrossChunk = kChunkSize / kCellWidth, kCellsDownChunk = kChunkSize / kCellHeight;
    // Cells are numbered across the whole landscape, not per chunk. With 4 cells across a chunk,
    // chunk column 2 starts at cell column 8. All of them must be marked before
    // UpdateCollisionMask runs.
    for (uint32_t j = 0; j < kCellsDownChunk; ++j)
        for (uint32_t i = 0; i < kCellsAcrossChunk; ++i)
            SetCellState((chunkRow * kCellsDownChunk + j) * m_nCellsAcross + chunkColumn * kCellsAcrossChunk + i,
                         CELL_DIRTY, true);
    m_bMaskDirty = true;
    UpdateCollisionMask();
}

// Copies every chunk the rectangle reaches, whole, for RestoreRegions. It stops without notice
// when the list is full or memory runs out, and a chunk stored by an earlier call is stored again.
void iPhoneLandscape::StoreRegions(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_ppChunks.empty()) return;
    // One more than the 272 or 136 chunks that the buffer sizes allow.
    const int32_t limit = UseHDLandscape(true) ? 273 : 137;
    const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int64_t lastRow = std::min<int64_t>((int64_t{y0} + height) / kChunkSize, int64_t{m_nChunksDown} - 1);
    const int64_t lastColumn = std::min<int64_t>((int64_t{x0} + width) / kChunkSize, int64_t{m_nChunksAcross} - 1);
    for (int64_t cr = y0 / kChunkSize; cr <= lastRow; ++cr)
        for (int64_t cc = x0 / kChunkSize; cc <= lastColumn; ++cc) {
            if (m_nStoredRegions >= limit || static_cast<uint32_t>(m_nStoredRegions) >= m_nStoredRegionSlots) return;
            uint8_t* copy = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(kChunkBytes)));
            if (!copy) return;
            const uint32_t index = static_cast<uint32_t>(cr) * m_nChunksAcross + static_cast<uint32_t>(cc);
            std::memcpy(copy, m_ppChunks[index], kChunkBytes);
            m_pStoredRegions[m_nStoredRegions++] = {static_cast<int32_t>(index), copy};
        }
}

void iPhoneLandscape::RestoreRegions()
{
    // Goes from newest to oldest, so when a chunk was stored twice the oldest copy is written last
    // and the chunk returns to its earliest stored state.
    for (int32_t i = m_nStoredRegions - 1; i >= 0; --i) {
        const StoredRegion& region = m_pStoredRegions[i];
        if (region.pPixels && region.nChunk >= 0 && static_cast<uint32_t>(region.nChunk) < m_nChunkCount)
            std::memcpy(m_ppChunks[static_cast<uint32_t>(region.nChunk)], region.pPixels, kChunkBytes);
    }
    FreeStoredRegions();
}

bool iPhoneLandscape::LoadLevelImage(const char* pName)
{
    // A null name becomes the empty one and is refused with it.
    const std::string name = pName ? pName : "";
    if (name.empty() || !IsPlainFileName(name.c_str())) {
        WriteDebugOutputF("iPhoneLandscape: \"%s\" is no level name\n", name.c_str());
        return false;
    }
    const std::string path = "common:/Levels/" + name + ".png";
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(path.c_str(), kStorageRead)) || QIM_FAILED(file.Stat(&stat))) {
        WriteDebugOutputF("iPhoneLandscape: no level picture \"%s\"\n", path.c_str());
        return false;
    }
    // No picture the buffer can hold compresses worse than its raw pixels plus a margin.
    if (stat.uSize > s_uBufferBytes + (1u << 20)) {
        WriteDebugOutputF("iPhoneLandscape: the level picture \"%s\" is too large\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes(stat.uSize);
    uint32_t read = 0;
    // An empty file and a read that ends early both count as failures, so no partial picture
    // reaches the decoder.
    const bool ok = stat.uSize > 0 && QIM_SUCCEEDED(file.Read(bytes.data(), stat.uSize, &read)) && read == stat.uSize;
    file.Close();
    if (!ok) {
        WriteDebugOutputF("iPhoneLandscape: cannot read the level picture \"%s\"\n", path.c_str());
        return false;
    }
    return LoadLevelPicture(bytes.data(), bytes.size(), path.c_str());
}

bool iPhoneLandscape::LoadLevelPicture(const uint8_t* pBytes, size_t size, const char* pName)
{
    LevelPicture picture;
    // Whichever limit is smaller counts: 201 chunks are 3,293,184 pixels, below the larger
    // buffer's 4,456,448 but above the smaller one's 2,228,224. A picture over it is refused
    // before the present landscape is touched.
    const uint32_t maxPixels = std::min<uint32_t>(s_uBufferBytes / 4, kMaxTextures * kChunkSize * kChunkSize);
    if (!picture.Decode(pBytes, size, maxPixels)) {
        WriteDebugOutputF("iPhoneLandscape: the level picture \"%s\" is refused: %s\n", pName, picture.GetError());
        return false;
    }
    WriteDebugOutputF("Image is: %s width: %d height %d\n", pName, static_cast<int32_t>(picture.GetWidth()),
                      static_cast<int32_t>(picture.GetHeight()));
    if (!NewLandscape(picture.GetWidth(), picture.GetHeight(), true)) return false;
    // Each pixel is packed with red lowest and alpha highest: the bytes 10 20 30 FF (hexadecimal)
    // become 0xFF302010.
    const uint8_t* p = picture.GetPixels();
    for (int32_t r = 0; r < m_nHeight; ++r)
        for (int32_t c = 0; c < m_nWidth; ++c, p += 4)
            SetPixelColour(c, r, uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    return true;
}
