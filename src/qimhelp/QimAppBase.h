// The base of every engine application: its name and its storages. Applications are built
// directly (never by class id) and live as long as their owner keeps them; they are not
// counted.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XString.h"
#include "src/qimhelp/IXApplication.h"

namespace QimHelp {

class QimAppBase : public QimObject<IXApplication, QIM::OnStackNoRefCnt> {
    QIM_DECLARE_CLASS(QimAppBase)
public:
    QimAppBase();
    virtual ~QimAppBase();

    // The application constructed last (null once it is gone).
    static QimAppBase* GetInstance();

    // Names the host, makes a storage chain the default storage with the root of the previous
    // default storage mounted in it (and its write storage), then runs Startup (mode).
    HRESULT Init(const char* pName, uint32_t mode);

    // A path ending in ".zip" (any case) is opened by the zip manager, any other as a
    // sub-storage of the previous default storage; the open's failure is returned. The
    // storage goes in front of those mounted before.
    HRESULT MountArchive(const char* pPath) override;
    HRESULT AddStorage(IXStorage* pStorage, bool atEnd) override;
    uint32_t HandleEvent(const XAppEvent*) override { return 0; }

    virtual void Run() {}
    virtual HRESULT Startup(uint32_t) { return S_OK; }
    virtual HRESULT Shutdown() { return S_OK; }

    const XString& GetName() const { return m_strName; }
    IXMultiStorage* GetStorage() const { return m_pStorage; }

protected:
    // A new object of the class as the interface (one reference), or null.
    template <class I>
    static QimPtr<I> CreateAs(const GUID& clsid, const GUID& iid)
    {
        QimPtr<I> result;
        QimPtr<IUnknown> object = QimCreateInstance(clsid);
        void* p = nullptr;
        if (object && object->QueryInterface(iid, &p) >= 0) result.Attach(static_cast<I*>(p));
        return result;
    }

    XString m_strName;
    QimPtr<IXMultiStorage> m_pStorage;
    QimPtr<IXStorage> m_pPrevStorage;
};

}  // namespace QimHelp
