// The graphical resource manager's frame side and bookkeeping: the cull-and-sort set-up, scene
// bins, the updatable lists on the real and the frame clock, numbered bundles and the name
// index at its limits.
#include <gtest/gtest.h>

#include <string>

#include "src/app/resources/particles/XParticleSetDescriptor.h"
#include "src/core/storage/QimClock.h"
#include "src/scene/actions/XCullSortAction.h"
#include "tests/app/resources/ResourceTest.h"

namespace {

using ManagerState = ResourceTest;

// An updatable instance that records its updates and can take itself off the lists.
class TestInstance : public XGraphBasedInstance {
public:
    explicit TestInstance(bool realClock = false)
    {
        // The last argument picks the clock. An instance made with 1 is fed seconds measured on
        // the clock source, one made with 0 gets the seconds passed to the manager's Update.
        XResourceInstance::Initialise(nullptr, 0, realClock ? 1u : 0u);
    }
    uint32_t GetKind() override { return kResourceNull; }
    const char* GetClassName() override { return "TestInstance"; }
    HRESULT Update(float seconds) override
    {
        // The time is recorded before the removal, so the pass in which the instance leaves still
        // counts as an update.
        updates.push_back(seconds);
        if (removeInUpdate) removeResult = GetGraphicalResourceManager()->RemoveUpdatable(this);
        return S_OK;
    }
    uint8_t GetSectionId() override { return 0; }

    std::vector<float> updates;
    bool removeInUpdate = false;
    // Starts as a failure, so the S_OK a test expects can only come from a removal that was made
    // and worked.
    HRESULT removeResult = E_FAIL;

protected:
    // The instances are locals of a test, with no pool to go back to, so there is nothing to do
    // here.
    HRESULT Recycle() override { return S_OK; }
};

int64_t s_clockMs = 0;
// Splits the milliseconds into whole seconds and nanoseconds: 5250 gives {5, 250000000}. The
// remainder is at most 999, so the product stays below 10^9 and fits 32 bits.
QimClockReading FakeClock() { return {s_clockMs / 1000, static_cast<int32_t>(s_clockMs % 1000) * 1000000}; }

TEST_F(ManagerState, InitialiseSetsUpTheBinsAndTheSceneBinsSortAndRange)
{
    // Both states answer with a failing code, E_FAIL before Initialise and after Shutdown,
    // E_NOTIMPL in between. A caller has to compare the code, as a test for success would never
    // pass.
    EXPECT_EQ(grm->QueryInitialised(), E_FAIL);
    EXPECT_EQ(grm->GetSceneBinCount(), 91u);
    // Each scene bin n owns the render bins 2n and 2n + 1, which makes 91 * 2 = 182; scene bin 17
    // therefore has 34 and 35.
    EXPECT_EQ(grm->GetRenderBinCount(), 182u);
    EXPECT_EQ(grm->GetNumberedBundleCount(), 200u);
    EXPECT_EQ(grm->GetDescriptorTableSize(), 1920u);
    uint8_t first = 0, second = 0;
    ASSERT_EQ(grm->GetSceneBinRenderBins(17, &first, &second), S_OK);
    EXPECT_EQ(first, 34u);
    EXPECT_EQ(second, 35u);
    EXPECT_STREQ(static_cast<XNode*>(grm->GetSceneBin(90)->GetChildren()[0])->GetName().c_str(), "Scene Bin 90");
    EXPECT_EQ(grm->GetSceneBin(91), nullptr);
    EXPECT_EQ(grm->GetSceneBinFlag(4), 1u);

    QimPtr<IXCullSortAction> cull = NewCullSort();
    ASSERT_EQ(grm->Initialise(cull), S_OK);
    EXPECT_EQ(grm->QueryInitialised(), E_NOTIMPL);
    // One bin more than the 182 render bins: the extra one, 182, lies past the pairs and has a
    // sort mode of its own. Within a pair the even bin gets mode 0 and the odd one mode 1.
    EXPECT_EQ(cull->GetBinCount(), 183u);
    for (uint32_t bin : {0u, 1u, 2u, 101u, 180u, 181u}) EXPECT_EQ(cull->GetBinSortMode(bin), static_cast<int32_t>(bin & 1)) << bin;
    EXPECT_EQ(cull->GetBinSortMode(182), 4);
    EXPECT_EQ(cull->GetDefaultBin(0), 0u);
    EXPECT_EQ(cull->GetDefaultBin(1), 1u);
    EXPECT_EQ(grm->SetPoolSize(kResourceNull, 2), E_FAIL) << "after Initialise";

    EXPECT_TRUE(grm->IsSceneBinSorted(5));
    EXPECT_EQ(grm->SetSceneBinSorted(5, false), S_OK);
    EXPECT_FALSE(grm->IsSceneBinSorted(5));
    EXPECT_EQ(cull->GetBinSortMode(10), 3);
    EXPECT_EQ(cull->GetBinSortMode(11), 3);
    ASSERT_EQ(grm->GetSceneBinRenderBins(5, &first, &second), S_OK);
    EXPECT_EQ(first, 10u);
    // An unsorted scene bin reports its first render bin twice, although bin 11 has its mode
    // changed as well. Sorting it again brings back both the modes and the second bin.
    EXPECT_EQ(second, 10u);
    EXPECT_EQ(grm->SetSceneBinSorted(5, true), S_OK);
    EXPECT_EQ(cull->GetBinSortMode(10), 0);
    EXPECT_EQ(cull->GetBinSortMode(11), 1);
    ASSERT_EQ(grm->GetSceneBinRenderBins(5, &first, &second), S_OK);
    EXPECT_EQ(second, 11u);

    // Both ends of the range are inclusive, so with 91 bins the highest valid end is 90.
    EXPECT_EQ(grm->SetSceneBinRange(0, 91), E_FAIL);
    EXPECT_EQ(grm->SetSceneBinRange(0, 90), S_OK);
    EXPECT_EQ(grm->SetSceneBinRange(3, 9), S_OK);
    EXPECT_EQ(grm->GetFirstSceneBin(), 3u);
    EXPECT_EQ(grm->GetLastSceneBin(), 9u);
    EXPECT_EQ(grm->Shutdown(), S_OK);
    EXPECT_EQ(grm->QueryInitialised(), E_FAIL);
}

TEST_F(ManagerState, UpdateRunsTheListsOnTheirClocks)
{
    s_clockMs = 5000;
    // The clock source outlives the test, so the old one is kept and put back at the end;
    // otherwise later tests would run on the fake clock.
    QimClockSource old = SetClockSource(&FakeClock);
    QimPtr<IXCullSortAction> cull = NewCullSort();
    TestInstance normal, real(true), held, leaving;
    EXPECT_EQ(grm->AddUpdatable(&normal), S_OK);
    EXPECT_EQ(grm->AddUpdatable(&real), S_OK);
    // Succeeds without running anything, and the half second is not saved up: the first time the
    // normal instance records is the 0.02 below.
    EXPECT_EQ(grm->Update(0.5f), S_OK);
    EXPECT_TRUE(normal.updates.empty()) << "nothing before Initialise";
    ASSERT_EQ(grm->Initialise(cull), S_OK);

    grm->Update(0.02f);  // the first reading of the clock gives 0 on the real clock
    // The clock moves by other amounts than the frame times, so the recorded values show which
    // clock fed which list: 250 ms against 0.5 s, then 40 ms against 0.25 s.
    s_clockMs += 250;
    grm->Update(0.5f);
    s_clockMs += 40;
    grm->Update(0.25f);
    EXPECT_EQ(normal.updates, (std::vector<float>{0.02f, 0.5f, 0.25f}));
    ASSERT_EQ(real.updates.size(), 3u);
    EXPECT_FLOAT_EQ(real.updates[1], 0.1f) << "capped at 100 ms";
    EXPECT_FLOAT_EQ(real.updates[2], 0.04f);

    // Exclusive mode runs only the instances added while it is on; after it they join the
    // normal list.
    EXPECT_EQ(grm->SetExclusiveUpdates(1), 0u);
    EXPECT_EQ(grm->SetExclusiveUpdates(1), 1u);
    EXPECT_EQ(grm->GetExclusiveUpdates(), 1u);
    EXPECT_EQ(grm->AddUpdatable(&held), S_OK);
    grm->Update(0.125f);
    EXPECT_EQ(held.updates, std::vector<float>{0.125f});
    // The normal instance missed the exclusive pass altogether; its next update brings only that
    // frame's 0.0625, not the time it sat out.
    EXPECT_EQ(normal.updates.size(), 3u);
    // The result is not simply the earlier mode: it is 0 here although the mode was 1 just before.
    EXPECT_EQ(grm->SetExclusiveUpdates(0), 0u);
    grm->Update(0.0625f);
    EXPECT_EQ(held.updates, (std::vector<float>{0.125f, 0.0625f}));
    EXPECT_EQ(normal.updates.back(), 0.0625f);

    // A removal inside the update waits for the end of the pass.
    leaving.removeInUpdate = true;
    grm->AddUpdatable(&leaving);
    grm->Update(1.0f);
    EXPECT_EQ(leaving.removeResult, S_OK);
    EXPECT_EQ(grm->IsUpdating(), 0u);
    grm->Update(1.0f);
    EXPECT_EQ(leaving.updates.size(), 1u);
    EXPECT_EQ(grm->RemoveUpdatable(&leaving), E_FAIL);
    // The instances are about to go out of scope, so they are taken off the lists first. The one
    // named leaving has already gone, which is why the loop passes it over.
    for (TestInstance* t : {&normal, &real, &held}) EXPECT_EQ(grm->RemoveUpdatable(t), S_OK);
    SetClockSource(old);
}

void Progress(uint32_t index, uint32_t count);
// The callback gets no context argument, so its calls are collected here. The test compares the
// whole list and empties it at its end, so that a repeated run starts afresh.
std::vector<std::pair<uint32_t, uint32_t>> s_progress;
void Progress(uint32_t index, uint32_t count) { s_progress.push_back({index, count}); }

TEST_F(ManagerState, NumberedBundlesLoadUnloadAndAutoUnload)
{
    // The bundle number fills the %03d, so number 4 is looked for as Bundl004.qim, the file
    // written below.
    const std::string format = folders.Game() + "/Bundl%03d.qim";
    ASSERT_EQ(grm->SetBundleLocation(nullptr, format.c_str(), 0), S_OK);
    StorageTestFolders::WriteFile(folders.Game() + "/Bundl004.qim", Bundle({{"n1", 4}, {"n2", 4}}));
    QimPtr<IXCullSortAction> cull = NewCullSort();
    ASSERT_EQ(grm->Initialise(cull), S_OK);

    // The flag starts at 9, which is neither answer, so a 1 or 0 read later was written by the
    // call.
    uint8_t number = 4, flag = 9;
    EXPECT_EQ(grm->SetLoadProgressCallback(&Progress), nullptr);
    // The table holds nothing to replace, so every descriptor is dropped: E_FAIL, but the
    // bundle counts as loaded.
    EXPECT_EQ(grm->LoadNumberedBundle(&number), E_FAIL);
    EXPECT_EQ(s_progress, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(grm->SetLoadProgressCallback(nullptr), &Progress);
    ASSERT_EQ(grm->IsBundleLoaded(4, &flag), S_OK);
    EXPECT_EQ(flag, 1u);
    // The same code as for the load whose descriptors were all dropped. Only IsBundleLoaded tells
    // the two apart.
    EXPECT_EQ(grm->LoadNumberedBundle(&number), E_FAIL) << "already loaded";
    EXPECT_EQ(grm->QueueNumberedBundle(4), E_FAIL);
    EXPECT_EQ(grm->QueueNumberedBundle(5), S_OK);
    EXPECT_EQ(grm->GetBundleQueue(), std::vector<uint8_t>{5});
    number = 6;
    EXPECT_LT(grm->LoadNumberedBundle(&number), 0) << "no file";
    // A load that finds no file leaves the bundle unloaded, unlike the one above that found its
    // file and kept nothing from it.
    ASSERT_EQ(grm->IsBundleLoaded(6, &flag), S_OK);
    EXPECT_EQ(flag, 0u);
    number = 200;
    EXPECT_EQ(grm->LoadNumberedBundle(&number), E_INVALIDARG);
    EXPECT_EQ(grm->SetBundleAutoUnload(200, 1), E_INVALIDARG);

    // An instance of a section-4 descriptor keeps bundle 4 from auto-unloading until it goes.
    ASSERT_EQ(LoadMemory("named", Bundle({{"loc", 4}})), S_OK);
    QimPtr<IXResourceInstance> instance;
    ASSERT_EQ(grm->CreateInstance("loc", instance.Receive(), 255, 0), S_OK);
    // The descriptor came from a bundle loaded from memory, yet its instance counts as a use of
    // numbered bundle 4, because the section number makes the link.
    ASSERT_EQ(grm->IsBundleUnused(4, &flag), S_OK);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(grm->SetBundleAutoUnload(4, 1), S_OK);
    ASSERT_EQ(grm->IsBundleLoaded(4, &flag), S_OK);
    EXPECT_EQ(flag, 1u);
    instance = nullptr;
    grm->SetLoadProgressCallback(&Progress);
    EXPECT_EQ(grm->PurgeUnusedBundles(), S_OK);
    ASSERT_EQ(grm->IsBundleLoaded(4, &flag), S_OK);
    EXPECT_EQ(flag, 1u) << "nothing is purged while a load reports progress";
    // The callback has to go before the update: while one is set, the purge does nothing and still
    // returns S_OK.
    grm->SetLoadProgressCallback(nullptr);
    grm->Update(0.0f);
    ASSERT_EQ(grm->IsBundleLoaded(4, &flag), S_OK);
    EXPECT_EQ(flag, 0u) << "purged by the update";
    s_progress.clear();
}

TEST_F(ManagerState, TheNameIndexRefusesWhatItCannotHold)
{
    XNameIndex index;
    // Owns every descriptor, including the refused ones, as make returns bare pointers. Growth may
    // move the smart pointers but not the descriptors, so those pointers stay good.
    std::vector<QimPtr<XNullDescriptor>> held;
    auto make = [&](const std::string& name) {
        held.push_back(QimNewObject<XNullDescriptor>());
        held.back()->SetResourceId(name.c_str());
        return held.back().get();
    };
    EXPECT_EQ(index.Insert(make("alpha")), S_OK);
    EXPECT_EQ(index.Insert(make("ALPHA")), E_FAIL) << "the same name folded";
    EXPECT_EQ(index.Insert(make("al-pha")), E_INVALIDARG);
    EXPECT_EQ(index.Insert(make(std::string(256, 'q'))), E_INVALIDARG);
    EXPECT_EQ(index.Insert(make(std::string(255, 'q'))), S_OK);
    // The result is 1, a success code, so a test for failure alone would miss that nothing was
    // removed. Insert folds case where Remove does not.
    EXPECT_EQ(index.Remove("ALPHA"), 1) << "removal needs the exact bytes";
    EXPECT_EQ(index.Remove("alpha"), S_OK);
    EXPECT_EQ(index.Find("alpha"), nullptr);

    // Names of 20 characters until the nodes run out: every refused insert leaves the index
    // as it was, and every accepted name is still found.
    index.Clear();
    std::vector<std::string> accepted;
    // The loop has no bound of its own and ends at the first refused insert, so it relies on the
    // index having a fixed number of nodes.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "n%03d_abcdefghijklmno", i);
        // An insert that runs out halfway has to give back the nodes it took, which the equal
        // count after a failure shows.
        const uint32_t before = index.GetFreeCount();
        const HRESULT hr = index.Insert(make(name));
        if (hr < 0) {
            EXPECT_EQ(hr, E_FAIL);
            EXPECT_EQ(index.GetFreeCount(), before);
            break;
        }
        accepted.push_back(name);
    }
    EXPECT_GT(accepted.size(), 50u);
    for (const std::string& n : accepted) EXPECT_NE(index.Find(n.c_str()), nullptr) << n;
    // A removal must spare the nodes the name shares with the others, or a later removal in this
    // loop would not find its name.
    for (const std::string& n : accepted) EXPECT_EQ(index.Remove(n.c_str()), S_OK) << n;
    EXPECT_EQ(index.GetFreeCount(), XNameIndex::kNodeCount - 1u) << "every node but the root is back";
}

}  // namespace

namespace {

TEST_F(ManagerState, TheEngineSettingsSizeThePoolsAndShutdownEmptiesThem)
{
    // The fixture's reference goes first, as the manager can be released as unused only when
    // nobody holds it.
    grm = nullptr;
    Qimmo::GetInstance()->ReleaseUnusedServices();
    EXPECT_EQ(XNullInstance::Pool().GetCapacity(), 0u) << "emptied when the manager went";
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
    grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
    EXPECT_EQ(grm->GetFreeInstances(kResourceNull), 32u) << "GRM.MaxNulls";
    EXPECT_EQ(grm->GetFreeInstances(kResourceBitmap), 256u) << "GRM.MaxBitmaps";
    EXPECT_EQ(grm->GetFreeInstances(kResourceMesh), 128u) << "GRM.MaxMeshes";
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 0u) << "GRM.MaxParticleSets is not set";
    EXPECT_EQ(grm->SetPoolSize(kResourceParticleSet, 4), S_OK);
    EXPECT_EQ(grm->GetFreeInstances(kResourceParticleSet), 4u);
    ASSERT_EQ(LoadMemory("n", Bundle({{"n", 0}})), S_OK);
    QimPtr<IXResourceInstance> held;
    ASSERT_EQ(grm->CreateInstance("n", held.Receive(), 0, 0), S_OK);
    EXPECT_EQ(grm->Shutdown(), S_OK);
    // A live instance keeps its whole pool of 32 through Shutdown. Once it is released, a second
    // Shutdown is needed to empty the pool.
    EXPECT_EQ(XNullInstance::Pool().GetCapacity(), 32u) << "a pool in use keeps its size";
    held = nullptr;
    EXPECT_EQ(grm->Shutdown(), S_OK);
    EXPECT_EQ(XNullInstance::Pool().GetCapacity(), 0u);
    EXPECT_EQ(XParticleSetInstance::Pool().GetCapacity(), 0u);
}

}  // namespace
