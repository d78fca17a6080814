// The texture actions prepare the images of a graph for the target device, reaching them
// through the default traversal (shape, shader, first texture stage, texture map, image).
// XCalculateMipMapsAction rebuilds the mip chain of every image, each level from the one
// before. XCustomizeTexturesAction resizes, converts and re-lays-out images and rewrites the
// filtering of texture stages to a configurable policy. XOptimizeTexturesAction has no
// handlers of its own and changes nothing.
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XGraphFilterAction.h"

class XImage;

QIM_DECLARE_GUID(IID_IXCalculateMipMapsAction);
QIM_DECLARE_GUID(CLSID_XCalculateMipMapsAction);
QIM_DECLARE_GUID(IID_IXCustomizeTexturesAction);
QIM_DECLARE_GUID(CLSID_XCustomizeTexturesAction);
QIM_DECLARE_GUID(IID_IXOptimizeTexturesAction);
QIM_DECLARE_GUID(CLSID_XOptimizeTexturesAction);

// Image Flags bits that record the device steps an image has had, so that a second pass does
// not repeat them.
constexpr uint16_t kImageFlagAlphaHalved = 0x08;   // target layout 3
constexpr uint16_t kImageFlagTiled = 0x10;         // target layout 8
// Kept apart from the tiling bit because an image may have its palette swapped and still be unfit
// for tiling.
constexpr uint16_t kImageFlagPaletteSwapped = 0x40;  // target layout 8

// Entries of the per-format tables: ImageFormat values 0 to 30; 31 stands for no format.
constexpr uint32_t kTextureFormatCount = 31;
constexpr uint32_t kTextureAddressModeCount = 5;
constexpr uint32_t kTextureFilterModeCount = 4;

struct IXCalculateMipMapsAction : IXGraphFilterAction {
    // Non-zero (low byte): images whose level count is already right are rebuilt too.
    virtual HRESULT SetForce(uint32_t force) = 0;
    virtual uint32_t GetForce() = 0;

protected:
    // Protected and not virtual: an object cannot be deleted through the interface pointer, so its
    // lifetime is left to reference counting.
    ~IXCalculateMipMapsAction() = default;
};

// SetForce changes the one setting, which ImageHandler reads for each image the pass reaches.
class XCalculateMipMapsAction : public QimGraphFilterActionImpl<IXCalculateMipMapsAction> {
    QIM_DECLARE_CLASS(XCalculateMipMapsAction)
public:
    XCalculateMipMapsAction() = default;

    HRESULT SetForce(uint32_t force) override;
    uint32_t GetForce() override { return m_uForce; }

    // The shape's shader only.
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    // Leaves an image alone when its level count is already full and force is off.
    static HRESULT ImageHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    uint32_t m_uForce = 0;
};

// Setters return 0 (E_INVALIDARG for a mode or format outside its table, which changes
// nothing); the operations that are not implemented return E_NOTIMPL.
struct IXCustomizeTexturesAction : IXGraphFilterAction {
    // Two values have an effect: 3 halves alpha and reorders palettes, and 8 swaps palette colours
    // and tiles, the latter only while swizzling is on. Other values leave the layout of the image
    // alone.
    virtual HRESULT SetTargetLayout(uint32_t layout) = 0;
    virtual uint32_t GetTargetLayout() = 0;
    // While this is off, the format map is kept but not applied.
    virtual HRESULT SetConvertFormats(uint8_t on) = 0;
    virtual uint8_t GetConvertFormats() = 0;
    // Only the source is checked, since it is the index; a target of 31 stands for no format.
    virtual HRESULT SetFormatMapping(uint32_t source, uint32_t target) = 0;
    virtual uint32_t GetFormatMapping(uint32_t source) = 0;
    // Maps every format 0 to 10 to itself when allowed, else to its first allowed fallback,
    // else to 31.
    virtual HRESULT SetAllowedFormats(const uint32_t* pFormats, uint32_t count) = 0;
    virtual HRESULT Reserved8() = 0;  // E_NOTIMPL
    virtual HRESULT SetAddressModeMapping(uint32_t mode, uint32_t target) = 0;
    virtual uint32_t GetAddressModeMapping(uint32_t mode) = 0;
    virtual HRESULT Reserved11() = 0;  // E_NOTIMPL
    virtual HRESULT Reserved12() = 0;  // E_NOTIMPL
    // The limits apply after rounding and squaring. When a minimum exceeds its maximum the minimum
    // wins: minimum 64 with maximum 32 gives 64.
    virtual HRESULT SetMinWidth(uint32_t v) = 0;
    virtual uint32_t GetMinWidth() = 0;
    virtual HRESULT SetMaxWidth(uint32_t v) = 0;
    virtual uint32_t GetMaxWidth() = 0;
    virtual HRESULT SetMinHeight(uint32_t v) = 0;
    virtual uint32_t GetMinHeight() = 0;
    virtual HRESULT SetMaxHeight(uint32_t v) = 0;
    virtual uint32_t GetMaxHeight() = 0;
    // Bit 0: square; bit 1: power-of-two sizes.
    virtual HRESULT SetSizeFlags(uint32_t flags) = 0;
    virtual uint32_t GetSizeFlags() = 0;
    // Turning this off stops all size changes, the limits included.
    virtual HRESULT SetResizeEnabled(uint8_t on) = 0;
    virtual uint8_t GetResizeEnabled() = 0;
    // 0: size 0; 1: down; 2: nearest; 3: up; 4: as large as possible (then clamped).
    virtual HRESULT SetPowerOfTwoRounding(uint32_t rounding) = 0;
    virtual uint32_t GetPowerOfTwoRounding() = 0;
    // Takes effect only when a mip-map action is held during the pass, either set by the caller or
    // made in BeginApply.
    virtual HRESULT SetGenerateMipMaps(uint8_t on) = 0;
    virtual uint8_t GetGenerateMipMaps() = 0;
    // Only zero or non-zero matters: zero keeps BeginApply from making an action, but one that is
    // already held is still used.
    virtual HRESULT SetMipMapMode(uint32_t mode) = 0;
    virtual uint32_t GetMipMapMode() = 0;
    // Lets the caller supply an action with its own settings, such as force. After a null, the
    // next pass makes a default one if the mode is not 0.
    virtual HRESULT SetMipMapAction(IXCalculateMipMapsAction* pAction) = 0;
    virtual IXCalculateMipMapsAction* GetMipMapAction() = 0;
    virtual HRESULT SetColorKeyEnabled(uint8_t on) = 0;
    virtual uint8_t GetColorKeyEnabled() = 0;
    // Returns E_POINTER for null and keeps the old key. The colour is copied, and its alpha is not
    // used on the images.
    virtual HRESULT SetColorKey(const XMath::XColor4f* pKey) = 0;
    virtual const XMath::XColor4f* GetColorKey() = 0;
    // The min, mag and mip maps apply only while this is on, and each is looked up on its own.
    virtual HRESULT SetRemapFilters(uint8_t on) = 0;
    virtual uint8_t GetRemapFilters() = 0;
    virtual HRESULT SetMinFilterMapping(uint32_t mode, uint32_t target) = 0;
    virtual uint32_t GetMinFilterMapping(uint32_t mode) = 0;
    virtual HRESULT SetMagFilterMapping(uint32_t mode, uint32_t target) = 0;
    virtual uint32_t GetMagFilterMapping(uint32_t mode) = 0;
    virtual HRESULT SetMipFilterMapping(uint32_t mode, uint32_t target) = 0;
    virtual uint32_t GetMipFilterMapping(uint32_t mode) = 0;
    // While on, each stage visited gets the value from SetAnisotropy, whatever it had before.
    virtual HRESULT SetOverrideAnisotropy(uint8_t on) = 0;
    virtual uint8_t GetOverrideAnisotropy() = 0;
    virtual HRESULT SetAnisotropy(float anisotropy) = 0;
    // Works only together with target layout 8; by itself it changes nothing.
    virtual HRESULT SetSwizzle(uint8_t on) = 0;
    virtual uint8_t GetSwizzle() = 0;

protected:
    ~IXCustomizeTexturesAction() = default;
};

// Holds the policy as plain fields, which the setters change and the handlers read during a pass.
// The handlers are static because the handler table stores their addresses as plain functions, so
// each one casts the action it is given back to this class. Make the settings before the pass
// starts: a later change affects only the nodes visited after it.
class XCustomizeTexturesAction : public QimGraphFilterActionImpl<IXCustomizeTexturesAction> {
    QIM_DECLARE_CLASS(XCustomizeTexturesAction)
public:
    XCustomizeTexturesAction();

    // Makes the mip-map action when none is set and the mip-map mode is not 0.
    HRESULT BeginApply(XContainer* pNode) override;

    HRESULT SetTargetLayout(uint32_t layout) override { return Store(m_uTargetLayout, layout); }
    uint32_t GetTargetLayout() override { return m_uTargetLayout; }
    HRESULT SetConvertFormats(uint8_t on) override { return Store(m_bConvertFormats, on); }
    uint8_t GetConvertFormats() override { return m_bConvertFormats; }
    HRESULT SetFormatMapping(uint32_t source, uint32_t target) override;
    uint32_t GetFormatMapping(uint32_t source) override;
    HRESULT SetAllowedFormats(const uint32_t* pFormats, uint32_t count) override;
    HRESULT Reserved8() override { return E_NOTIMPL; }
    HRESULT SetAddressModeMapping(uint32_t mode, uint32_t target) override;
    uint32_t GetAddressModeMapping(uint32_t mode) override;
    HRESULT Reserved11() override { return E_NOTIMPL; }
    HRESULT Reserved12() override { return E_NOTIMPL; }
    HRESULT SetMinWidth(uint32_t v) override { return Store(m_uMinWidth, v); }
    uint32_t GetMinWidth() override { return m_uMinWidth; }
    HRESULT SetMaxWidth(uint32_t v) override { return Store(m_uMaxWidth, v); }
    uint32_t GetMaxWidth() override { return m_uMaxWidth; }
    HRESULT SetMinHeight(uint32_t v) override { return Store(m_uMinHeight, v); }
    uint32_t GetMinHeight() override { return m_uMinHeight; }
    HRESULT SetMaxHeight(uint32_t v) override { return Store(m_uMaxHeight, v); }
    uint32_t GetMaxHeight() override { return m_uMaxHeight; }
    HRESULT SetSizeFlags(uint32_t flags) override { return Store(m_uSizeFlags, flags); }
    uint32_t GetSizeFlags() override { return m_uSizeFlags; }
    HRESULT SetResizeEnabled(uint8_t on) override { return Store(m_bResizeEnabled, on); }
    uint8_t GetResizeEnabled() override { return m_bResizeEnabled; }
    HRESULT SetPowerOfTwoRounding(uint32_t rounding) override { return Store(m_uRounding, rounding); }
    uint32_t GetPowerOfTwoRounding() override { return m_uRounding; }
    HRESULT SetGenerateMipMaps(uint8_t on) override { return Store(m_bGenerateMipMaps, on); }
    uint8_t GetGenerateMipMaps() override { return m_bGenerateMipMaps; }
    HRESULT SetMipMapMode(uint32_t mode) override { return Store(m_uMipMapMode, mode); }
    uint32_t GetMipMapMode() override { return m_uMipMapMode; }
    HRESULT SetMipMapAction(IXCalculateMipMapsAction* pAction) override;
    // May be null, as no action is made before the first BeginApply.
    IXCalculateMipMapsAction* GetMipMapAction() override { return m_pMipMapAction; }
    HRESULT SetColorKeyEnabled(uint8_t on) override { return Store(m_bColorKeyEnabled, on); }
    uint8_t GetColorKeyEnabled() override { return m_bColorKeyEnabled; }
    HRESULT SetColorKey(const XMath::XColor4f* pKey) override;
    // Points into this object, so it shows later changes of the key and is valid only as long as
    // the action.
    const XMath::XColor4f* GetColorKey() override { return &m_colorKey; }
    HRESULT SetRemapFilters(uint8_t on) override { return Store(m_bRemapFilters, on); }
    uint8_t GetRemapFilters() override { return m_bRemapFilters; }
    HRESULT SetMinFilterMapping(uint32_t mode, uint32_t target) override { return SetFilter(m_minMap, mode, target); }
    uint32_t GetMinFilterMapping(uint32_t mode) override { return GetFilter(m_minMap, mode); }
    HRESULT SetMagFilterMapping(uint32_t mode, uint32_t target) override { return SetFilter(m_magMap, mode, target); }
    uint32_t GetMagFilterMapping(uint32_t mode) override { return GetFilter(m_magMap, mode); }
    HRESULT SetMipFilterMapping(uint32_t mode, uint32_t target) override { return SetFilter(m_mipMap, mode, target); }
    uint32_t GetMipFilterMapping(uint32_t mode) override { return GetFilter(m_mipMap, mode); }
    HRESULT SetOverrideAnisotropy(uint8_t on) override { return Store(m_bOverrideAnisotropy, on); }
    uint8_t GetOverrideAnisotropy() override { return m_bOverrideAnisotropy; }
    HRESULT SetAnisotropy(float anisotropy) override { return Store(m_fAnisotropy, anisotropy); }
    HRESULT SetSwizzle(uint8_t on) override { return Store(m_bSwizzle, on); }
    uint8_t GetSwizzle() override { return m_bSwizzle; }

    static HRESULT TextureStageHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT TextureMapHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ImageHandler(XActionBase* pAction, XContainer* pNode);
    static ComponentRegistration* GetMethodsRegistration();

private:
    template <class T, class V>
    static HRESULT Store(T& field, V value)
    {
        // There is no range check here, so a setter whose argument indexes a table must not rely
        // on this alone.
        field = static_cast<T>(value);
        return S_OK;
    }
    // Serves the three filter maps. Taking the array by reference keeps its length in the type, so
    // a map of another size does not compile.
    static HRESULT SetFilter(uint32_t (&map)[kTextureFilterModeCount], uint32_t mode, uint32_t target);
    // A mode outside the map comes back unchanged, just as an identity map would give it.
    static uint32_t GetFilter(const uint32_t (&map)[kTextureFilterModeCount], uint32_t mode);
    // May run more than once for an image, in a later pass or when texture maps share it. The
    // layout flags then prevent a second halving or tiling, and the resize is skipped when the
    // size already fits.
    void CustomizeImage(XImage* pImage);

    QimPtr<IXCalculateMipMapsAction> m_pMipMapAction;
    // The value 10 selects neither of the two layouts that CustomizeImage handles.
    uint32_t m_uTargetLayout = 10;
    uint32_t m_uMinWidth = 8;
    uint32_t m_uMaxWidth = 256;
    uint32_t m_uMinHeight = 8;
    uint32_t m_uMaxHeight = 256;
    // By default sides go to a power of two and need not be equal: 300 x 100 becomes 256 x 128.
    uint32_t m_uSizeFlags = 2;
    uint8_t m_bResizeEnabled = 1;
    uint32_t m_uRounding = 2;
    uint8_t m_bGenerateMipMaps = 0;
    uint32_t m_uMipMapMode = 2;
    uint8_t m_bRemapFilters = 0;
    uint8_t m_bSwizzle = 0;
    uint8_t m_bColorKeyEnabled = 0;
    XMath::XColor4f m_colorKey = {};
    uint8_t m_bOverrideAnisotropy = 0;
    float m_fAnisotropy = 1.0f;
    uint8_t m_bConvertFormats = 0;
    // Has no initializer here; the constructor fills it with the identity.
    uint32_t m_formatMap[kTextureFormatCount];
    // Starts with every mode mapped to 0, not to itself as in the other maps.
    uint32_t m_addressModeMap[kTextureAddressModeCount] = {};
    // The filter maps start as identities, so turning the remapping on changes nothing until an
    // entry is set.
    uint32_t m_minMap[kTextureFilterModeCount] = {0, 1, 2, 3};
    uint32_t m_magMap[kTextureFilterModeCount] = {0, 1, 2, 3};
    uint32_t m_mipMap[kTextureFilterModeCount] = {0, 1, 2, 3};
};

struct IXOptimizeTexturesAction : IXGraphFilterAction {
    virtual HRESULT Optimize() = 0;  // E_NOTIMPL

protected:
    ~IXOptimizeTexturesAction() = default;
};

class XOptimizeTexturesAction : public QimGraphFilterActionImpl<IXOptimizeTexturesAction> {
    QIM_DECLARE_CLASS(XOptimizeTexturesAction)
public:
    XOptimizeTexturesAction() = default;
    HRESULT Optimize() override { return E_NOTIMPL; }
    static ComponentRegistration* GetMethodsRegistration();
};
