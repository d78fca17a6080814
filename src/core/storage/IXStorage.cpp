/*
 * Keeps one process-wide default storage, set up on first request from the existing
 * XDefaultIPhoneStorage or a new one; GetDefaultStorage adds no reference for its caller.
 */
#include "src/core/storage/IXStorage.h"

#include "src/core/storage/XIPhoneStorage.h"

// {5B0E1A25-5302-4A10-9C11-2500000000C1}
QIM_DEFINE_GUID(IID_IXStorage, 0x5B0E1A25, 0x5302, 0x4A10, 0x9C, 0x11, 0x25, 0x00, 0x00, 0x00, 0x00, 0xC1);
// {5B0E1A25-5302-4A10-9C11-2500000000C2}
QIM_DEFINE_GUID(IID_IXMultiStorage, 0x5B0E1A25, 0x5302, 0x4A10, 0x9C, 0x11, 0x25, 0x00, 0x00, 0x00, 0x00, 0xC2);

namespace {

IXStorage* g_pDefaultStorage = nullptr;  // holds one reference

}  // namespace

IXStorage* GetDefaultStorage()
{
    if (!g_pDefaultStorage) {
        XIPhoneStorage* root = XDefaultIPhoneStorage::GetInstance();
        if (!root) root = QimNewObject<XDefaultIPhoneStorage>();
        if (root) SetDefaultStorage(root);
    }
    return g_pDefaultStorage;
}

void SetDefaultStorage(IXStorage* pStorage)
{
    // The new storage is referenced before the old one is released, so setting the current storage
    // again cannot destroy it.
    if (pStorage) pStorage->AddRef();
    IXStorage* old = g_pDefaultStorage;
    g_pDefaultStorage = pStorage;
    if (old) old->Release();
}

HRESULT ReleaseDefaultStorage()
{
    SetDefaultStorage(nullptr);
    return S_OK;
}
