/*
 * Loads arbitrary bytes as a data bank into a small, partly filled manager and aborts when a rule
 * of the table is broken. RunDataBankFuzzInput counts the live objects, loads, walks the table,
 * exports the group, loads that export into a second manager and resets the group. After both
 * managers are gone it breaks leftover reference cycles and compares the live count with the first
 * one. The classes must have been queued by QueueDataBankFuzzClasses and be registered before an
 * input is run.
 */
#include "tests/app/data/DataBankFuzzInput.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "src/app/AppModule.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XContainerClass.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"

namespace {

// Aborts in builds with NDEBUG too, where assert would vanish together with the calls made inside
// its condition.
void Require(bool condition)
{
    if (!condition) std::abort();
}

QimPtr<XDataResourceManager> NewManager()
{
    QimPtr<XDataResourceManager> drm;
    // Attach takes over the reference that the creation returns, without adding one; an extra
    // reference would keep the manager alive and fail the final live count.
    drm.Attach(XDataResourceManager::CreateWithLimits(48, 4));
    Require(drm);
    return drm;
}

// Every slot's resource answers its name, type and value the way a look-up by name does.
uint32_t CheckTable(XDataResourceManager* pManager, uint8_t group)
{
    uint32_t position = 0, seen = 0, inGroup = 0;
    IXDataResourceDescriptor* r = nullptr;
    // GetNext hands out a counted reference, so r is released and cleared on each pass. The
    // position is the only state carried from one step to the next.
    while (pManager->GetNext(&position, &r)) {
        ++seen;
        uint32_t type = kDataUndefined;
        // Starting type at kDataUndefined means a look-up that answers S_OK without writing the
        // type still fails the check.
        Require(pManager->GetType(r->GetName(), &type) == S_OK && type == r->GetType() && type < kDataUndefined);
        if (type == kDataString) {
            const char* text = nullptr;
            Require(pManager->GetString(r->GetName(), &text) == S_OK && text);
        }
        if (r->GetGroup() == group) ++inGroup;
        r->Release();
        r = nullptr;
    }
    // The walk must meet exactly as many resources as the manager counts, which catches both
    // skipped and repeated slots.
    Require(seen == pManager->GetCount() && seen <= pManager->GetCapacity());
    return inGroup;
}

std::string ExportGroup(XDataResourceManager* pManager, uint8_t group)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    Require(stream && writer && writer->SetStream(stream) == S_OK);
    Require(pManager->ExportGroup(writer, group) == S_OK);
    writer->SetStream(nullptr);
    XStreamStat stat{};
    XStreamBuffer buffer{};
    Require(stream->Stat(&stat) == S_OK && stream->GetBuffer(&buffer) == S_OK);
    // Copies the bytes with an explicit length, because a bank may contain zero bytes and the
    // stream is released on return.
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

// Objects of the classes a bank is made of, and managers.
uint32_t LiveObjects()
{
    QimClass* const classes[] = {XDataBank::GetClassObject(),
                                 XResourceDetails::GetClassObject(),
                                 XIntResourceDetails::GetClassObject(),
                                 XUintResourceDetails::GetClassObject(),
                                 XStringResourceDetails::GetClassObject(),
                                 XFloatResourceDetails::GetClassObject(),
                                 XVectorResourceDetails::GetClassObject(),
                                 XContainerResourceDetails::GetClassObject(),
                                 XColorResourceDetails::GetClassObject(),
                                 XDataResourceManager::GetClassObject()};
    uint32_t n = 0;
    for (QimClass* c : classes) n += c->GetLiveCount();
    return n;
}

// The details objects still alive let go of each other, as the reader makes a failed load's
// objects do.
void BreakDetailCycles()
{
    std::vector<IXSerializable*> alive;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered()) {
        // The cast below is valid only for container classes, so instances of other classes are
        // passed over.
        if (!XContainerClass::IsContainerClass(c)) continue;
        for (QimObjectBase* p = QimClass::GetFirstInstance(c); p; p = QimClass::GetNextInstance(c, p)) {
            auto* object = static_cast<XContainer*>(static_cast<QIM::OnHeapWithID*>(p));
            // Each object is held before references are cut. Otherwise cutting one object's
            // references could destroy another whose pointer is still in the list.
            object->AddRef();
            alive.push_back(object);
        }
    }
    XBinaryObjectIn::ReleaseReferences(alive.data(), static_cast<uint32_t>(alive.size()));
    for (IXSerializable* object : alive) object->Release();
}

}  // namespace

void QueueDataBankFuzzClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
}

void RunDataBankFuzzInput(const uint8_t* pData, size_t size)
{
    constexpr uint8_t kGroup = 1;
    // Taken before the first manager exists, so objects left from elsewhere do not count against
    // this input.
    const uint32_t live = LiveObjects();
    {
        QimPtr<XDataResourceManager> drm = NewManager();
        // Names a bank may well collide with, in this group and in another.
        Require(drm->RegisterInt32("Int", 1, kGroup, 0) == S_OK);
        Require(drm->RegisterString("Text", "before", 2, 0) == S_OK);
        const uint32_t before = drm->GetCount();
        HRESULT hr = drm->LoadBankFromMemory(pData, static_cast<uint32_t>(size), kGroup, 0x21);
        if (QIM_FAILED(hr)) {
            // A failed load must leave an error level of at least 1 and must not change the number
            // of resources.
            Require(drm->GetErrorLevel() >= 1 && drm->GetCount() == before);
        } else {
            Require(hr == S_OK && drm->GetLoadFailureCount() <= drm->GetCount() + 64u * 1024u);
        }
        uint32_t inGroup = CheckTable(drm, kGroup);

        const std::string bank = ExportGroup(drm, kGroup);
        QimPtr<XDataResourceManager> copy = NewManager();
        Require(copy->LoadBankFromMemory(bank.data(), static_cast<uint32_t>(bank.size()), kGroup, 0x21) == S_OK);
        // What the manager exports must be accepted in full by an empty one: no refusals, and the
        // same number of resources in the group as CheckTable found in the source.
        Require(copy->GetLoadFailureCount() == 0 && CheckTable(copy, kGroup) == inGroup);

        Require(drm->ResetGroup(kGroup) == S_OK);
        // Only the table's consistency matters after the reset, so the count is not used.
        CheckTable(drm, kGroup);
    }
    // A bank whose objects hold each other is a counted cycle that outlives the load (as any
    // such graph would); it is undone here, so only objects nothing holds count as leaks.
    BreakDetailCycles();
    Require(LiveObjects() == live);
}
