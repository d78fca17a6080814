// The zip manager: a singleton service that opens archives by path or from a stream and
// keeps the list of live archives (not counted; each archive takes itself off when it ends).
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XDynArray.h"

class XZipArchive;

QIM_DECLARE_GUID(CLSID_XZipManager);
QIM_DECLARE_GUID(IID_IXZipManager);

struct IXZipManager : IUnknown {
    // Opens the file through the default storage (read) and the archive on its stream; out =
    // the archive (one reference for the caller) or null. The open's or the archive's code.
    virtual HRESULT OpenArchive(const char* pPath, XZipArchive** ppOut) = 0;
    virtual HRESULT OpenArchiveFromStream(IXStream* pStream, XZipArchive** ppOut) = 0;

protected:
    ~IXZipManager() = default;
};

class XZipManager : public QimObject<IXZipManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XZipManager)
public:
    XZipManager() = default;

    // The service (no reference added); null when it cannot be made.
    static XZipManager* Get();

    HRESULT OpenArchive(const char* pPath, XZipArchive** ppOut) override;
    HRESULT OpenArchiveFromStream(IXStream* pStream, XZipArchive** ppOut) override;

    uint32_t GetArchiveCount() const { return m_archives.GetCount(); }
    XZipArchive* GetArchive(uint32_t index) const { return index < GetArchiveCount() ? m_archives[index] : nullptr; }

    bool AddArchive(XZipArchive* pArchive) { return m_archives.PushBack(pArchive); }
    void RemoveArchive(XZipArchive* pArchive);

private:
    XDynArray<XZipArchive*> m_archives;
};
