// The process-wide default storage slot.
#include "IXStorage.h"
#include "XIPhoneStorage.h"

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
    // The caller gets no reference of its own; the slot keeps the one it holds.
    return g_pDefaultStorage;
}

void SetDefaultStorage(IXStorage* pStorage)
{
    // The new storage gains its reference before the old one loses its own, so setting the current
    // storage again cannot drop the last reference.
    if (pStorage) pStorage->AddRef();
    IXStorage* old = g_pDefaultStorage;
    g_pDefaultStorage = pStorage;
    if (old) old->Release();
}
