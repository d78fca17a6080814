// GL object names of engine objects. An engine object that gets a GL name carries a small
// counted record in its dynamic field "OpenGLHandle"; when the object ends, its dynamic fields
// release the record, and the record gives its texture name back to a pool instead of
// deleting it (GL must not be called at whatever moment an object happens to end). Texture
// names are never deleted: a later texture of the same width and height reuses a pooled name.
// The manager is a singleton service found by its class id.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/object/XDxFieldManager.h"

class XOglApiResourceManager;

QIM_DECLARE_GUID(IID_IXOglApiResourceManager);
QIM_DECLARE_GUID(IID_IXOglApiHandleOwner);
QIM_DECLARE_GUID(CLSID_XOglApiResourceManager);

enum XOglApiResourceKind : uint32_t {
    kOglApiTexture = 0,
    kOglApiBuffer = 1,
};

// What an engine object that owns a GL name (a texture stage, a geometry's buffer) offers the
// manager: the object whose dynamic field carries the record, and its own copy of the name.
struct IXOglApiHandleOwner : IUnknown {
    virtual QimObjectBase* GetHandleCarrier() = 0;
    // Sets the owner's handle of that kind (its texture stage's ApiHandle, its buffer handle) to 0.
    virtual void ClearApiHandle(XOglApiResourceKind kind) = 0;
    // True for a stand-in that speaks for a carrier of another kind (a scene object that knows
    // nothing of GL): the record then holds the stand-in's only lasting reference, so the
    // stand-in lives exactly as long as the carrier's record.
    virtual bool IsHeldByRecord() { return false; }

protected:
    ~IXOglApiHandleOwner() = default;
};

// One GL name of one owner. It lives in the owner's "OpenGLHandle" field, which holds its
// only reference; the final release gives a texture name back to the pool and takes the
// record off the manager's list. It never calls the owner: the owner may be ending.
class XOglApiResource : public QimObject<IUnknown, QIM::OnStack> {
    QIM_DECLARE_CLASS(XOglApiResource)
public:
    XOglApiResource(XOglApiResourceKind kind, uint32_t name, IXOglApiHandleOwner* pOwner, XOglApiResourceManager* pManager);
    void FinalRelease();

    XOglApiResourceKind m_eKind;
    uint32_t m_uName;
    IXOglApiHandleOwner* m_pOwner;          // not counted: the owner holds the record
    QimPtr<IXOglApiHandleOwner> m_pStandIn;  // the owner, when it is a stand-in held here
    QimPtr<XOglApiResourceManager> m_pManager;  // the manager lives while any record does
    XOglApiResource* m_pPrev = nullptr;     // the manager's list, newest last
    XOglApiResource* m_pNext = nullptr;
};

struct IXOglApiResourceManager : IUnknown {
    // Gives the owner a record of that name (E_POINTER without an owner; the field's failure
    // when the record cannot be stored). A record the owner already had is released.
    virtual HRESULT AttachTexture(IXOglApiHandleOwner* pOwner, uint32_t name) = 0;
    // Clears the owner's handle and releases its record; E_FAIL when it has no record of the kind.
    virtual HRESULT DetachTexture(IXOglApiHandleOwner* pOwner) = 0;
    virtual HRESULT AttachBuffer(IXOglApiHandleOwner* pOwner, uint32_t name) = 0;
    virtual HRESULT DetachBuffer(IXOglApiHandleOwner* pOwner) = 0;
    // Detaches every listed record.
    virtual HRESULT DetachAll() = 0;
    // The GL name in the owner's record, or 0 when it has none.
    virtual uint32_t GetHandle(IXOglApiHandleOwner* pOwner) = 0;
    virtual QimClass* GetClass() = 0;
    // A pooled texture name for an image of that size (an unused pooled name of the same size,
    // else a new one from glGenTextures); 0 when the pool is full, and the caller makes an
    // unpooled name itself.
    virtual uint32_t AcquireTextureName(uint32_t width, uint32_t height) = 0;

protected:
    ~IXOglApiResourceManager() = default;
};

class XOglApiResourceManager : public QimObject<IXOglApiResourceManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglApiResourceManager)
public:
    static constexpr uint32_t kPoolSize = 10000;
    static constexpr const char* kHandleFieldName = "OpenGLHandle";

    struct PoolSlot {
        uint32_t uName;  // 0: empty
        uint8_t bInUse;
        uint32_t uWidth;
        uint32_t uHeight;
    };

    XOglApiResourceManager();
    ~XOglApiResourceManager();

    HRESULT AttachTexture(IXOglApiHandleOwner* pOwner, uint32_t name) override { return Attach(kOglApiTexture, pOwner, name); }
    HRESULT DetachTexture(IXOglApiHandleOwner* pOwner) override { return Detach(kOglApiTexture, pOwner); }
    HRESULT AttachBuffer(IXOglApiHandleOwner* pOwner, uint32_t name) override { return Attach(kOglApiBuffer, pOwner, name); }
    HRESULT DetachBuffer(IXOglApiHandleOwner* pOwner) override { return Detach(kOglApiBuffer, pOwner); }
    HRESULT DetachAll() override;
    uint32_t GetHandle(IXOglApiHandleOwner* pOwner) override;
    uint32_t AcquireTextureName(uint32_t width, uint32_t height) override;

    uint32_t GetRecordCount() const;
    // The pool's slots (null when the pool could not be allocated: every acquisition then gives 0).
    const PoolSlot* GetPool() const { return m_pPool; }

    // From a record's final release: its pooled name becomes free; the record leaves the list
    // and its memory is given back.
    void OnRecordReleased(XOglApiResource* pRecord);

private:
    HRESULT Attach(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner, uint32_t name);
    HRESULT Detach(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner);
    XOglApiResource* FindRecord(XOglApiResourceKind kind, IXOglApiHandleOwner* pOwner) const;
    // Clears the owner's handle, then its field, which releases the record.
    void Release(XOglApiResource* pRecord);
    // Takes the record off the list and gives its memory back.
    void Remove(XOglApiResource* pRecord);

    QimPtr<IXDxRefDescriptor> m_pHandleField;
    XOglApiResource* m_pFirst = nullptr;
    XOglApiResource* m_pLast = nullptr;
    QimPtr<IXDxFieldManager> m_pFieldManager;
    PoolSlot* m_pPool;  // kPoolSize slots
};
