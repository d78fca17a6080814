// The storage chain the tests, fuzz inputs and benchmarks read through: the plain files, with
// "common" naming one folder (given as the alias target, usually ending in '/').
#pragma once
#include <string>

#include "src/core/object/Qimmo.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"

// The chain, or null when it cannot be made; callers may add further aliases to it.
inline QimPtr<XMultiStorage> NewCommonStorage(const std::string& folder)
{
    QimPtr<XMultiStorage> chain =
        static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    if (!chain || QIM_FAILED(chain->AddStorage(files)) || QIM_FAILED(chain->AddAlias("common", folder.c_str(), nullptr)))
        return nullptr;
    return chain;
}

// Makes that chain the default storage; false when it cannot be made.
inline bool UseCommonStorage(const std::string& folder)
{
    QimPtr<XMultiStorage> chain = NewCommonStorage(folder);
    if (!chain)
        return false;
    SetDefaultStorage(chain);
    return true;
}
