// XPaperClipInstance: plays the clips of one XPaperClipLibrary. It owns a shape with one
// triangle set whose positions, texture coordinates and colours it rewrites from the library's
// nodes and the clip's frame data whenever it shows a frame. A caller may add a rotation, an
// offset and a colour to up to kPaperOverrideRecords nodes (node indices below
// kPaperOverrideNodes).
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/scene/animation/XPaperClipLibrary.h"

class XColor4ubSet;
class XCoord3fSet;
class XInteriorNode;
class XShape;
class XTexCoord2fSet;
class XTriangleSet;

QIM_DECLARE_GUID(IID_IXPaperClipInstance);
QIM_DECLARE_GUID(CLSID_XPaperClipInstance);

constexpr uint32_t kPaperOverrideRecords = 10;
constexpr uint32_t kPaperOverrideNodes = 64;
// What FindClip returns for a name no clip bears.
constexpr uint32_t kPaperNoClip = 0xFFFFFFFFu;

struct XPaperOverride {
    float fCos, fSin;  // of the rotation
    float fX, fY;      // offset
    uint32_t uColour;  // A << 24 | B << 16 | G << 8 | R
};

struct IXPaperClipInstance : IXTypedObject {
    // Builds the shape for the library and shows frame 0 of clip 0 under the parent. E_FAIL,
    // with nothing built, for a library that is not playable (XPaperClipLibrary::IsPlayable).
    virtual HRESULT Setup(XPaperClipLibrary* pLibrary, XInteriorNode* pParent) = 0;
    // Shows the frame of the clip time as it was before this call, then advances the clip
    // time by the time passed since the last call times the rate (when advancing).
    virtual HRESULT Update(float time) = 0;
    virtual uint32_t FindClip(const char* pName) = 0;
    // E_INVALIDARG for a node past the library's nodes or a pose past the frame data.
    virtual HRESULT GetNodeTransform(uint32_t node, XMath::XMatrix43f* pMatrix) = 0;
    // Does not reset the clip time. E_INVALIDARG for a clip past the library's clips.
    virtual HRESULT Play(uint32_t clip, bool loop) = 0;
    virtual HRESULT SetClipTime(float time) = 0;
    virtual HRESULT SetRate(float rate) = 0;
    virtual HRESULT SetAdvance(bool advance) = 0;
    virtual HRESULT SetLoop(bool loop) = 0;
    virtual HRESULT IsPlaying(uint8_t* pPlaying) = 0;
    // Shows frame 0 from the next rebuild on; the shown vertices stay.
    virtual HRESULT Stop() = 0;
    virtual XCoord3fSet* GetPositions() = 0;
    virtual XTexCoord2fSet* GetTexCoords() = 0;
    virtual XColor4ubSet* GetColours() = 0;
    // A texture generator for the shader's first texture stage. E_INVALIDARG for anything
    // else, or when the shader has no texture stage.
    virtual HRESULT SetTextureAttribute(XContainer* pObject) = 0;
    virtual XSimpleShader* GetShader() = 0;
    virtual HRESULT SetShader(XSimpleShader* pShader) = 0;
    // Fills override record r and gives it to the node. E_INVALIDARG for a record or node past
    // the tables.
    virtual HRESULT SetNodeOverride(uint32_t node, uint32_t record, uint32_t colour, float x, float y,
                                    float angle) = 0;
    // Any out pointer may be null. E_INVALIDARG for a record past the table.
    virtual HRESULT GetNodeOverride(uint32_t record, float* pX, float* pY, float* pAngle, uint32_t* pColour) = 0;
    virtual HRESULT ClearNodeOverrides() = 0;

protected:
    ~IXPaperClipInstance() = default;
};

class XPaperClipInstance : public QimObject<IXPaperClipInstance, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XPaperClipInstance)
public:
    XPaperClipInstance();
    ~XPaperClipInstance();

    HRESULT Setup(XPaperClipLibrary* pLibrary, XInteriorNode* pParent) override;
    HRESULT Update(float time) override;
    uint32_t FindClip(const char* pName) override;
    HRESULT GetNodeTransform(uint32_t node, XMath::XMatrix43f* pMatrix) override;
    HRESULT Play(uint32_t clip, bool loop) override;
    HRESULT SetClipTime(float time) override;
    HRESULT SetRate(float rate) override;
    HRESULT SetAdvance(bool advance) override;
    HRESULT SetLoop(bool loop) override;
    HRESULT IsPlaying(uint8_t* pPlaying) override;
    HRESULT Stop() override;
    XCoord3fSet* GetPositions() override { return m_pPositions; }
    XTexCoord2fSet* GetTexCoords() override { return m_pTexCoords; }
    XColor4ubSet* GetColours() override { return m_pColours; }
    HRESULT SetTextureAttribute(XContainer* pObject) override;
    XSimpleShader* GetShader() override;
    HRESULT SetShader(XSimpleShader* pShader) override;
    HRESULT SetNodeOverride(uint32_t node, uint32_t record, uint32_t colour, float x, float y, float angle) override;
    HRESULT GetNodeOverride(uint32_t record, float* pX, float* pY, float* pAngle, uint32_t* pColour) override;
    HRESULT ClearNodeOverrides() override;

    XShape* GetShape() const { return m_pShape; }
    uint32_t GetClip() const { return m_uClip; }
    uint32_t GetFrame() const { return m_uFrame; }
    float GetClipTime() const { return m_fClipTime; }

private:
    void ReleaseParts();
    const XPaperClip* CurrentClip() const;
    void BuildFrame(uint32_t frame);

    XShape* m_pShape = nullptr;              // counted
    XPaperClipLibrary* m_pLibrary = nullptr;  // counted
    float m_fLastTime = 0.0f;
    float m_fClipTime = 0.0f;
    float m_fRate = 1.0f;
    XPaperOverride m_Overrides[kPaperOverrideRecords] = {};
    XPaperOverride* m_pNodeOverride[kPaperOverrideNodes] = {};
    uint32_t m_uOverrideCount = 0;
    uint32_t m_uClip = 0;
    uint32_t m_uFrame = 0;
    uint8_t m_bPlaying = 0;
    uint8_t m_bLoop = 0;
    uint8_t m_bAdvance = 1;
    uint32_t m_uVertexCount = 0;
    XTriangleSet* m_pFaces = nullptr;       // counted
    XCoord3fSet* m_pPositions = nullptr;    // counted
    XTexCoord2fSet* m_pTexCoords = nullptr;  // counted
    XColor4ubSet* m_pColours = nullptr;     // counted
};
