/*
 * Opens arbitrary bytes as a zip archive and checks what must hold whether or not they are valid.
 * RunZipFuzzInput walks the entries and uses ReadMember to drain each one that opens, then rewinds
 * and drains it again. LiveObjects is sampled before and after, so a leaked reference shows as a
 * changed count. QueueZipFuzzClasses has to queue the classes before the first run.
 */
#include "tests/zip/ZipFuzzInput.h"

#include <cstdlib>
#include <string>

#include "src/core/text/XMemoryStream.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"
#include "src/zip/XZipModule.h"
#include "src/zip/XZipStream.h"

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes.
void Require(bool condition)
{
    if (!condition) std::abort();
}

uint32_t LiveObjects()
{
    return XZipArchive::GetClassObject()->GetLiveCount() + XZipStream::GetClassObject()->GetLiveCount() +
           XZipStorageEnum::GetClassObject()->GetLiveCount();
}

// The member's bytes up to its end (true) or its first failure (false).
bool ReadMember(IXStream* pStream, std::string* pBytes)
{
    char buffer[4096];
    for (;;) {
        uint32_t got = 0;
        HRESULT hr = pStream->Read(buffer, sizeof buffer, &got);
        if (hr == kStreamEndOfData) return true;
        if (QIM_FAILED(hr)) return false;
        // A successful read must deliver bytes; success with zero would keep this loop running
        // forever.
        Require(got > 0);
        pBytes->append(buffer, got);
    }
}

}  // namespace

void QueueZipFuzzClasses() { QueueZipModuleClasses(); }

void RunZipFuzzInput(const uint8_t* pData, size_t size)
{
    uint32_t before = LiveObjects();
    {
        // This scope releases the stream, archive and members before the objects are counted
        // again.
        QimPtr<XMemoryStream> file = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
        QimPtr<XZipArchive> archive;
        Require(file && XZipManager::Get());
        HRESULT hr = XZipManager::Get()->OpenArchiveFromStream(file, archive.Receive());
        // Success and a non-null archive must go together; a refused input is a normal result and
        // skips the loop.
        Require(QIM_SUCCEEDED(hr) == static_cast<bool>(archive));
        for (uint32_t i = 0; archive && i < archive->GetEntryCount(); ++i) {
            QimPtr<IXStream> member;
            // An entry that cannot be opened is allowed, so it is passed over.
            if (QIM_FAILED(archive->OpenStream(archive->GetEntry(i)->szName, kStorageRead, member.Receive()))) continue;
            std::string first, second;
            bool whole = ReadMember(member, &first);
            XStreamStat stat = {};
            Require(member->Stat(&stat) == S_OK);
            if (whole) Require(first.size() == stat.uSize);
            if (!whole) continue;  // a failed member keeps failing; nothing more to compare
            Require(member->Seek(0, kSeekSet, nullptr) == S_OK);
            Require(ReadMember(member, &second) && second == first);
        }
    }
    Require(LiveObjects() == before);
}
