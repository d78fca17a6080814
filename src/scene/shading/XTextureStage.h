// Texture stages: how one texture is sampled while a shader's geometry is drawn; a
// multi-texture stage is a list of stages. A stage that is not enabled draws untextured.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/shading/XTextureGen.h"

enum AddressMode : uint32_t {
    kAddressModeInvalid,
    kAddressModeRepeat,
    kAddressModeMirror,
    kAddressModeClamp,
    kAddressModeBorder,
};
enum FilterMode : uint32_t {
    kFilterModeNone,  // as the mip filter: sampled without mip levels
    kFilterModeNearest,
    kFilterModeLinear,
    kFilterModeAnisotropic,
    kFilterMode_Count,
};

extern const XSubType g_SubType_AddressMode;
extern const XSubType g_SubType_FilterMode;

class XTextureStage : public XContainer {
    QIM_DECLARE_CONTAINER(XTextureStage)
public:
    XTextureStage() = default;
    ~XTextureStage();

    // The back end's handle of the stage's texture (run-time only).
    unsigned int GetApiHandle() const { return m_uApiHandle; }
    void SetApiHandle(unsigned int handle) { m_uApiHandle = handle; }
    float GetMaxAnisotropy() const { return m_fMaxAnisotropy; }
    void SetMaxAnisotropy(float v) { m_fMaxAnisotropy = v; }
    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool v) { m_bEnable = v; }
    // The texture-coordinate set of the geometry that feeds the stage.
    unsigned char GetTexCoordIndex() const { return m_uTexCoordIndex; }
    void SetTexCoordIndex(unsigned char v) { m_uTexCoordIndex = v; }
    AddressMode GetAddressModeS() const { return m_addressModeS; }
    void SetAddressModeS(AddressMode v) { m_addressModeS = v; }
    AddressMode GetAddressModeT() const { return m_addressModeT; }
    void SetAddressModeT(AddressMode v) { m_addressModeT = v; }
    FilterMode GetMagFilter() const { return m_magFilter; }
    void SetMagFilter(FilterMode v) { m_magFilter = v; }
    FilterMode GetMinFilter() const { return m_minFilter; }
    void SetMinFilter(FilterMode v) { m_minFilter = v; }
    FilterMode GetMipFilter() const { return m_mipFilter; }
    void SetMipFilter(FilterMode v) { m_mipFilter = v; }
    // Counted; may be null.
    XTextureGen* GetTextureGen() const { return m_pTextureGen; }
    void SetTextureGen(XTextureGen* p);

private:
    uint32_t m_uApiHandle = 0;
    float m_fMaxAnisotropy = 1.0f;
    bool m_bEnable = false;
    uint8_t m_uTexCoordIndex = 0;
    AddressMode m_addressModeS = kAddressModeRepeat;
    AddressMode m_addressModeT = kAddressModeRepeat;
    FilterMode m_magFilter = kFilterModeLinear;
    FilterMode m_minFilter = kFilterModeLinear;
    FilterMode m_mipFilter = kFilterModeNone;
    XTextureGen* m_pTextureGen = nullptr;
};

class XMultiTextureStage : public XContainer {
    QIM_DECLARE_CONTAINER(XMultiTextureStage)
public:
    XMultiTextureStage() = default;
    XMFArray<XTextureStage*> m_TextureStages;
};
