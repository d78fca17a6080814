// A file written under a temporary name beside its final one and moved into place only once
// all of it is written and on disk, so that a failed or interrupted save never destroys the
// file it replaces. Files of the file-system storage only.
#pragma once
#include "src/core/storage/XIPhoneStream.h"

class XReplacingFile {
public:
    // The suffix of the temporary name, unless the owner of the file names another.
    static constexpr const char* kSuffix = ".saving";
    // Other temporary names ("<suffix>-1" and on) tried past a leftover that cannot be removed.
    static constexpr int kOtherNames = 4;
    // Runs after the data is on disk and before it replaces the old file; a failure it returns
    // ends the commit as any other. For tests of the failure path.
    using CommitHook = HRESULT (*)(const char* pTemporaryPath);

    XReplacingFile() = default;
    XReplacingFile(const XReplacingFile&) = delete;
    XReplacingFile& operator=(const XReplacingFile&) = delete;
    ~XReplacingFile() { Abandon(); }

    // Opens the temporary file for writing through the default storage. A leftover temporary
    // file that is no plain file is removed (a link itself, not what it leads to) or passed by
    // under another temporary name. The storage's code, or E_NOTIMPL when the storage does not
    // give a file-system file.
    HRESULT Open(const char* pName, const char* pSuffix = kSuffix);
    IXStream* GetStream() const { return m_pStream; }
    // Closes the temporary file (flushing it), syncs it and renames it over the final name.
    // On any failure the temporary file is removed and the old file is left untouched.
    HRESULT Commit();
    // Closes and removes the temporary file, if one is open.
    void Abandon();

    static void SetCommitHook(CommitHook pfnHook) { s_pfnCommitHook = pfnHook; }

private:
    QimPtr<XIPhoneStream> m_pStream;
    XString m_temporaryPath;
    XString m_finalPath;
    static inline CommitHook s_pfnCommitHook = nullptr;
};
