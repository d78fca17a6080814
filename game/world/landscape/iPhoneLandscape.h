// The device landscape: the colour pixels of the match landscape in one RGBA buffer cut into
// chunks of 128 x 128 pixels (chunk i at byte i x 65,536), each drawn as one textured quad. A
// chunk is uploaded again only when flagged and about to be drawn. One buffer and one table of
// 201 texture names serve the whole run; the names are those of the render context they were
// made in, and a chunk drawn or uploaded under another context gets a new one. The one instance
// lives in the landscape manager and is g_pIPhoneLandscape while it exists.
#pragma once
#include <vector>

#include "game/world/landscape/BaseLandscape.h"
#include "src/core/object/QimPtr.h"

class XActionBase;
class XContainer;
class XCustomDescriptor;
class XCustomInstance;
class XGroup;
struct IXGraphicalResourceManager;
struct IXResourceInstance;
class XShape;
class XTransform;

class iPhoneLandscape : public BaseLandscape {
public:
    static constexpr uint32_t kMaxTextures = 201;

    iPhoneLandscape();
    ~iPhoneLandscape() override;

    // 2 on high-resolution devices (outside shared matches unless device-only), else 1.
    static uint32_t GetPixelScale(bool deviceOnly);
    static uint32_t GetMaxPixelCount(bool deviceOnly);

    // The picture "Levels/<name>.png": refused (false, a log line, nothing changed) for a name
    // that is empty or holds "/", "\" or "..", a file that is missing or not a PNG, sides that
    // are not multiples of 128, more than 201 chunks or more pixels than the buffer holds.
    bool LoadLevelImage(const char* pName) override;
    // The same from PNG bytes (the decoding step of LoadLevelImage).
    bool LoadLevelPicture(const uint8_t* pBytes, size_t size, const char* pName);
    void ReleaseLandscape() override;
    void ClearImage() override;
    void FillImage(uint32_t colour) override;
    // Refused (false) for sides that are not multiples of 128, more than 201 chunks or more
    // pixels than the buffer holds.
    bool NewLandscape(uint32_t width, uint32_t height, bool clearIfSameSize) override;
    void StoreRegions(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetChunkPixels(uint32_t chunkColumn, uint32_t chunkRow, const uint32_t* pPixels) override;
    void DrawImage(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width, int32_t height,
                   int32_t stride, const LandscapeRect* pClip, const uint8_t* pMode) override;
    void PaintImageColour(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width,
                          int32_t height, int32_t stride, const LandscapeRect* pClip) override;
    void DrawImageMirrored(int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask, int32_t width,
                           int32_t height, int32_t stride, const LandscapeRect* pClip, const uint8_t* pMode) override;
    void ClearImageRect(const LandscapeRect& rect) override;
    void FinishDrawing() override {}
    void AllocateChunks() override;
    uint8_t GetPixelAlpha(int32_t column, int32_t row) override { return PixelAt(column, row)[3]; }
    void SetPixelOpaque(int32_t column, int32_t row) override;
    void SetPixelClear(int32_t column, int32_t row) override;
    void WritePixel(int32_t column, int32_t row, uint32_t colour) override;
    uint32_t ReadPixel(int32_t column, int32_t row) override;
    void RestoreRegions() override;
    uint32_t GetChunkOfPixel(int32_t column, int32_t row, uint32_t* pOffset) override;
    uint8_t GetPixelAlphaAt(int32_t column, int32_t row) override { return GetPixelAlpha(column, row); }

    // Draws, with the matrices GL has, the chunks that the matrix (column-major, from the
    // landscape's own coordinates to clip space) shows and that lie near the eye, uploading the
    // flagged ones first. Needs a current GL context with its state-cache record.
    void Draw(const float* pLocalToClip, const XMath::XVector3f& eye);
    // The handler of the landscape node for the draw action: draws g_pIPhoneLandscape with the
    // matrices the action has loaded, near the camera's eye.
    static HRESULT DrawCallback(XActionBase* pAction, XContainer* pNode);
    // Uploads a chunk as its texture (made on first use in the current render context) and
    // clears its flag.
    void UploadChunk(uint32_t index);

    bool IsChunkFlagged(uint32_t index) const { return index < m_nChunkCount && m_pChunkDirty[index] != 0; }
    uint8_t* GetChunkPixels(uint32_t index) const { return index < m_nChunkCount ? m_ppChunks[index] : nullptr; }
    static uint32_t GetTextureName(uint32_t index) { return index < kMaxTextures ? s_aTextures[index] : 0; }
    int32_t GetDrawPending() const { return m_nDrawPending; }
    XShape* GetDrawShape() const { return m_pDrawShape; }

    // Tests: forget the run's pixel buffer (the next construction allocates it again for the
    // device type of then) and the texture table (names of a GL context that is gone).
    static void ResetPixelBuffer();
    static void ResetTextureTable();

protected:
    void ApplyMaskWord(int32_t left, int32_t row, uint32_t word) override;

private:
    uint8_t* PixelAt(int32_t column, int32_t row) const
    {
        return m_ppChunks[static_cast<uint32_t>(row / kChunkSize) * m_nChunksAcross +
                          static_cast<uint32_t>(column / kChunkSize)] +
               ((row % kChunkSize) * kChunkSize + column % kChunkSize) * 4;
    }
    void FlagChunkOf(int32_t column, int32_t row)
    {
        m_pChunkDirty[static_cast<uint32_t>(row / kChunkSize) * m_nChunksAcross +
                      static_cast<uint32_t>(column / kChunkSize)] = 1;
    }
    void FreeChunks();
    void BuildGeometry();
    // Empties the texture table when its names were made under another render context than
    // the current one (nothing without a current one).
    static void ForgetTexturesOfOtherContexts();
    // The shared walk of DrawImage, DrawImageMirrored and PaintImageColour.
    enum class DrawKind { kDraw, kMirrored, kPaint };
    void DrawPicture(DrawKind kind, int32_t x, int32_t y, const uint8_t* pColours, const uint8_t* pMask,
                     int32_t width, int32_t height, int32_t stride, const LandscapeRect* pClip, const uint8_t* pMode);

    int32_t m_nDrawPending = -1;
    // The instance of the "NewLandscape" resource that made the scene objects (null without a
    // resource manager or that resource).
    QimPtr<IXResourceInstance> m_pResource;
    std::vector<uint8_t*> m_ppChunks;
    std::vector<uint8_t> m_pChunkDirty;
    uint8_t* m_pPixels = nullptr;
    QimPtr<XShape> m_pDrawShape;
    bool m_bDrawEnabled = true;

    static uint8_t* s_pBuffer;
    static uint32_t s_uBufferBytes;
    static uint32_t s_aTextures[kMaxTextures];
    // The render context the table's names belong to (XglES::CurrentContext); 0 for none yet.
    static uint32_t s_uTexturesContext;
    static bool s_bTexturesZeroed;
};

extern iPhoneLandscape* g_pIPhoneLandscape;
// The scene objects every landscape hangs in: the group of landscape nodes and the transform
// it is drawn through (made by the landscape's resource; null until then).
extern XGroup* g_pLandscapeGroup;
extern XTransform* g_pLandscapeTransform;
// What the landscape's instance callback does: a fresh group and transform, the transform set
// as the group's, each replacing (and releasing) the one before.
void MakeLandscapeSceneObjects();
// The callbacks of the "NewLandscape" custom resource, registered with the graphical resource
// manager as "LandscapeCreate" and "LandscapeInstance": an interior node as the descriptor's
// graph, and the landscape's group (with its transform) as each instance's graph. Both give 0.
// Registration needs bundle string tables that name the callbacks (the manager's failure
// otherwise).
HRESULT LandscapeCreateCallback(XCustomDescriptor* pDescriptor);
HRESULT LandscapeInstanceCallback(XCustomInstance* pInstance);
HRESULT RegisterLandscapeCallbacks(IXGraphicalResourceManager* pManager);
