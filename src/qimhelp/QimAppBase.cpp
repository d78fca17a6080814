/*
 * Builds the application's storage chain and keeps the pointer to the application constructed
 * last. Init makes a new chain the process default and remembers the storage it replaced;
 * MountArchive opens folder paths through that remembered storage, and the destructor puts it
 * back. Init has to run before anything is mounted: until then there is no chain, and the mount
 * calls return E_POINTER.
 */
#include "src/qimhelp/QimAppBase.h"

#include <cctype>
#include <cstring>

#include "src/core/object/Qimmo.h"
#include "src/qimhelp/QimHelpModule.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"

QIM_DEFINE_GUID(IID_IXApplication, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x08, 0x01);

namespace QimHelp {

namespace {

QimAppBase* s_pInstance = nullptr;

bool EndsWithZip(const char* pPath)
{
    const size_t n = std::strlen(pPath);
    // A shorter path would put the tail pointer in front of the string. For "a.ZIP" the length is
    // 5 and the tail is ".ZIP", which matches.
    if (n < 4) return false;
    const char* tail = pPath + n - 4;
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'z' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'i' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'p';
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(QimAppBase)
QIM_INTERFACE_ENTRY(IID_IXApplication, IXApplication)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(QimAppBase, QimAppBase, &CLSID_QimAppBase, kClassKindPlain, nullptr)

QimAppBase::QimAppBase() { s_pInstance = this; }

QimAppBase::~QimAppBase()
{
    // The storage chain dies with the application: the storage it replaced comes back.
    if (m_pStorage && GetDefaultStorage() == m_pStorage.get()) SetDefaultStorage(m_pPrevStorage);
    // An older application destroyed after a newer one was built must leave the newer one's
    // pointer alone.
    if (s_pInstance == this) s_pInstance = nullptr;
}

QimAppBase* QimAppBase::GetInstance() { return s_pInstance; }

HRESULT QimAppBase::Init(const char* pName, uint32_t mode)
{
    m_strName = pName ? pName : "";
    Qimmo::GetInstance()->SetHostName(m_strName);
    QimPtr<XMultiStorage> chain = QimNewObject<XMultiStorage>();
    if (!chain) return E_FAIL;
    m_pStorage = chain.get();
    // Taken before the swap: afterwards the default is the chain itself, and folder paths would be
    // looked up in the chain being filled.
    m_pPrevStorage = GetDefaultStorage();
    SetDefaultStorage(m_pStorage);
    MountArchive("");
    // Index 0 is the root only at this point, as later mounts go in front of it.
    m_pStorage->SetWriteStorage(m_pStorage->GetStorage(0));
    return Startup(mode);
}

HRESULT QimAppBase::MountArchive(const char* pPath)
{
    if (!pPath || !m_pStorage) return E_POINTER;
    QimPtr<IXStorage> storage;
    if (EndsWithZip(pPath)) {
        XZipManager* zips = XZipManager::Get();
        if (!zips) return E_FAIL;
        QimPtr<XZipArchive> archive;
        HRESULT hr = zips->OpenArchive(pPath, archive.Receive());
        if (QIM_FAILED(hr)) return hr;
        storage = archive.get();
    } else {
        if (!m_pPrevStorage) return E_FAIL;
        HRESULT hr = m_pPrevStorage->OpenStorage(pPath, kStorageRead, storage.Receive());
        if (QIM_FAILED(hr)) return hr;
    }
    m_pStorage->InsertStorage(storage);
    return S_OK;
}

HRESULT QimAppBase::AddStorage(IXStorage* pStorage, bool atEnd)
{
    if (!m_pStorage) return E_POINTER;
    if (atEnd) m_pStorage->AddStorage(pStorage);
    else m_pStorage->InsertStorage(pStorage);
    return S_OK;
}

}  // namespace QimHelp
