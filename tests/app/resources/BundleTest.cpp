// Bundles of the graphical resource manager: the string tables, named bundles bound and
// activated into the name index, instances in their scene bins, unloading, and refused input.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/resources/ResourceTest.h"

namespace {

using Bundles = ResourceTest;

// These two stand in the callback table for their addresses alone, which tell which registration
// took effect.
void ConvertMesh() {}
void LandscapeCreate() {}

TEST_F(Bundles, StringTablesBundleLoadFindCreateAndUnload)
{
    const std::string strings = folders.Game() + "/BundleStrings.qim";
    StorageTestFolders::WriteFile(strings, StringTables({"kSceneA", "kSceneB"}, {"ConvertMesh"}, {"7"}));
    ASSERT_EQ(grm->LoadBundleStringTables(strings.c_str()), S_OK);
    // Registering a name gives its position in the table a scene number: kSceneB is at position 1,
    // so index 1 resolves to 36. A name outside the table, such as kSceneC, is refused.
    ASSERT_EQ(grm->RegisterSceneName("kSceneA", 7), S_OK);
    ASSERT_EQ(grm->RegisterSceneName("kSceneB", 36), S_OK);
    EXPECT_EQ(grm->RegisterSceneName("kSceneC", 1), E_FAIL);
    EXPECT_EQ(grm->ResolveSceneIndex(1), 36u);

    const std::string bundle = folders.Game() + "/GameBundle.bdl";
    StorageTestFolders::WriteFile(bundle, Bundle({{"word", 3}, {"words", 3}, {"Locator One", 3}, {"locator_two", 3},
                                                  {"Big Gun", 3}, {"Big Guns", 3}, {"bad-name", 3}}));
    ASSERT_EQ(grm->LoadBundle(bundle.c_str()), S_OK);
    IXBaseResourceDescriptor* word = grm->FindDescriptor("word");
    ASSERT_TRUE(word);
    EXPECT_TRUE(word->IsBound());
    EXPECT_EQ(word->GetSceneIndex(), 7u) << "scene byte 0 resolved through kSceneA";

    // Folded names find a descriptor whose name is spelled out to its end in the index;
    // a search that stops early accepts only the same bytes.
    struct Case {
        const char* name;
        const char* found;
    };
    const Case cases[] = {
        {"word", "word"},          {"WORD", "word"},       {"Words", "words"},    {"wor", nullptr},
        {"wordsx", nullptr},       {"Locator One", "Locator One"}, {"locator one", nullptr},
        {"locator_two", "locator_two"}, {"Locator.Two", nullptr}, {"big_gun", "Big Gun"},
        {"BIG.GUN", "Big Gun"},    {"big gun", "Big Gun"},  {"Big Guns", "Big Guns"}, {"bad-name", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        IXBaseResourceDescriptor* d = grm->FindDescriptor(c.name);
        // EXPECT_STREQ takes two null pointers as equal and a null against a string as different,
        // so the cases that find nothing need no branch of their own.
        EXPECT_STREQ(d ? d->GetName() : nullptr, c.found) << c.name;
    }

    QimPtr<IXResourceInstance> a, b;
    // Scene 255 means the descriptor's own, here 7, while an explicit 5 overrides it. The bins
    // below show one group in each.
    ASSERT_EQ(grm->CreateInstance("WORD", a.Receive(), 255, 0), S_OK);
    ASSERT_EQ(grm->CreateInstance("Big Gun", b.Receive(), 5, 0), S_OK);
    EXPECT_EQ(GroupsIn(7), std::vector<std::string>{"Instance-word"});
    EXPECT_EQ(GroupsIn(5), std::vector<std::string>{"Instance-Big Gun"});
    EXPECT_STREQ(BinNode(5)->GetName().c_str(), "Scene Bin 5");
    // Set to 1 beforehand so that the 0 must be written by the call. The 3 is the section id given
    // to the descriptors above, not a scene.
    uint8_t unused = 1;
    ASSERT_EQ(grm->IsBundleUnused(3, &unused), S_OK);
    EXPECT_EQ(unused, 0u);
    EXPECT_EQ(word->GetInstanceCount(), 1u);

    // Unloading works with instances still alive. The names vanish from the index at once, but the
    // raw pointer word stays usable because a holds on to its descriptor.
    ASSERT_EQ(grm->UnloadBundle(bundle.c_str()), S_OK);
    EXPECT_EQ(grm->FindDescriptor("word"), nullptr);
    EXPECT_EQ(grm->FindDescriptor("Big Guns"), nullptr);
    QimPtr<IXResourceInstance> none;
    EXPECT_EQ(grm->CreateInstance("word", none.Receive(), 255, 0), E_FAIL);
    EXPECT_EQ(grm->UnloadBundle(bundle.c_str()), E_FAIL);
    // The instances keep their descriptors until they go.
    EXPECT_EQ(a->GetDescriptor(), word);
    EXPECT_FALSE(word->IsBound());
    a = nullptr;
    b = nullptr;
    EXPECT_TRUE(GroupsIn(7).empty());
    EXPECT_TRUE(GroupsIn(5).empty());
    // Once both instances are gone, section 3 counts as unused, although its bundle was unloaded
    // earlier. The live count of 0 shows that nothing else kept a descriptor.
    ASSERT_EQ(grm->IsBundleUnused(3, &unused), S_OK);
    EXPECT_EQ(unused, 1u);
    EXPECT_EQ(XNullDescriptor::GetLiveCount(), 0u);
}

TEST_F(Bundles, CallbackAndCustomDataTables)
{
    const std::string strings = StringTables({}, {"ConvertMesh", "LandscapeCreate"}, {"0", "abc", "12", "-3x"});
    ASSERT_EQ(grm->LoadBundleStringTablesEx("strings", strings.data(), static_cast<uint32_t>(strings.size())), S_OK);
    EXPECT_EQ(grm->RegisterCallback("ConvertMesh", &ConvertMesh), S_OK);
    // The first registration wins: the second fails although it brings another function, and
    // GetCallback(0) below still returns ConvertMesh.
    EXPECT_EQ(grm->RegisterCallback("ConvertMesh", &LandscapeCreate), E_FAIL) << "registered once";
    EXPECT_EQ(grm->RegisterCallback("Create1x1Particle", &ConvertMesh), E_FAIL) << "not in the list";
    XResourceCallback f = nullptr;
    ASSERT_EQ(grm->GetCallback(0, &f), S_OK);
    EXPECT_EQ(f, &ConvertMesh);
    // A listed name without a function succeeds with null, while index 2, past the list, fails.
    // Callers have to check both the result and the pointer.
    ASSERT_EQ(grm->GetCallback(1, &f), S_OK);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(grm->GetCallback(2, &f), E_FAIL);
    EXPECT_EQ(grm->RegisterSceneName("kScenePreBlur", 0), E_FAIL) << "no scene names";
    EXPECT_EQ(grm->ResolveSceneIndex(0), 0u);

    // One 64-bit value carries either a number or a string's address. Text whose leading number is
    // nonzero gives that number, so "-3x" becomes -3; "abc" and "0" both parse to zero and give
    // the address instead.
    int64_t v = 0;
    ASSERT_EQ(grm->GetCustomData(0, &v), S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<intptr_t>(v)), "0") << "zero: the string itself";
    ASSERT_EQ(grm->GetCustomData(1, &v), S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<intptr_t>(v)), "abc");
    ASSERT_EQ(grm->GetCustomData(2, &v), S_OK);
    EXPECT_EQ(v, 12);
    ASSERT_EQ(grm->GetCustomData(3, &v), S_OK);
    EXPECT_EQ(v, -3);
    EXPECT_EQ(grm->GetCustomData(4, &v), E_FAIL);

    // A set without the tables leaves the kept ones; a root that is no set is refused.
    QimPtr<IXGraphSet> other = NewSet();
    QimPtr<XGroup> node = QimNewContainer<XGroup>();
    other->AddGraph(&GUID_GeometryGraph, node.get(), "node");
    const std::string empty = Bytes(other);
    EXPECT_EQ(grm->LoadBundleStringTablesEx("x", empty.data(), static_cast<uint32_t>(empty.size())), S_OK);
    // Index 0 can still be read, which shows that the load without tables replaced nothing.
    EXPECT_EQ(grm->GetCallback(0, &f), S_OK);
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    const std::string notASet = Bytes(group);
    EXPECT_EQ(grm->LoadBundleStringTablesEx("x", notASet.data(), static_cast<uint32_t>(notASet.size())), E_NOINTERFACE);
    EXPECT_LT(grm->LoadBundleStringTables((folders.Game() + "/missing.qim").c_str()), 0);
}

TEST_F(Bundles, RefusedBundlesAndNames)
{
    const std::string missing = folders.Game() + "/Missing.bdl";
    // The message goes to standard output, so the capture has to enclose exactly the failing load.
    testing::internal::CaptureStdout();
    EXPECT_EQ(grm->LoadBundle(missing.c_str()), E_FAIL);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR! Failed to load bundle " + missing + "\n"), std::string::npos) << out;
    // Even a failed load occupies its name, so a retry is refused until the bundle has been
    // unloaded.
    EXPECT_EQ(grm->LoadBundle(missing.c_str()), E_FAIL) << "the record is kept";
    EXPECT_EQ(grm->UnloadBundle(missing.c_str()), S_OK);
    EXPECT_EQ(grm->UnloadBundle("never"), E_FAIL);

    // "a" and "A" hash apart; the same name twice is refused; "aaB" and "aba" share a hash
    // and are still two bundles, each unloaded by its own name.
    EXPECT_EQ(LoadMemory("a", Bundle({{"one", 0}})), S_OK);
    EXPECT_EQ(LoadMemory("A", Bundle({{"two", 0}})), S_OK);
    EXPECT_EQ(LoadMemory("a", Bundle({{"three", 0}})), E_FAIL);
    // Establishes the collision that the next steps rely on. Unloading "aba" must then remove
    // "five" and leave "four", which a lookup by hash alone could get wrong.
    EXPECT_EQ(XGraphicalResourceManager::HashName("aaB"), XGraphicalResourceManager::HashName("aba"));
    EXPECT_EQ(LoadMemory("aaB", Bundle({{"four", 0}})), S_OK);
    EXPECT_EQ(LoadMemory("aba", Bundle({{"five", 0}})), S_OK);
    EXPECT_EQ(grm->UnloadBundle("aba"), S_OK);
    EXPECT_TRUE(grm->FindDescriptor("four"));
    EXPECT_FALSE(grm->FindDescriptor("five"));
    // The refused second "a" must not have added its descriptor to the index.
    EXPECT_EQ(grm->FindDescriptor("three"), nullptr);

    // A root that is no graph set: the interface failure. Entries that are no descriptors
    // are skipped.
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    EXPECT_EQ(LoadMemory("group", Bytes(group)), E_NOINTERFACE);
    QimPtr<IXGraphSet> mixed = NewSet();
    // This entry comes ahead of the real descriptor, so finding "six" afterwards shows that the
    // skipped entry did not end the loop.
    mixed->AddGraph(&GUID_GeometryGraph, group.get(), "group");
    QimPtr<XNullDescriptor> d = QimNewObject<XNullDescriptor>();
    d->SetResourceId("six");
    mixed->AddGraph(&GUID_GeometryGraph, d.get(), "six");
    // A bare descriptor of the base class makes no instance, and says so.
    QimPtr<XBaseResourceDescriptor> bare = QimNewObject<XBaseResourceDescriptor>();
    bare->SetResourceId("bare");
    mixed->AddGraph(&GUID_GeometryGraph, bare.get(), "bare");
    EXPECT_EQ(LoadMemory("mixed", Bytes(mixed)), S_OK);
    EXPECT_TRUE(grm->FindDescriptor("six"));
    QimPtr<IXResourceInstance> none;
    EXPECT_EQ(grm->CreateInstance("bare", none.Receive(), 255, 0), E_FAIL);
    EXPECT_FALSE(none);
    // A failed creation must not leave the instance count raised, or the descriptor would look in
    // use for ever.
    EXPECT_EQ(grm->FindDescriptor("bare")->GetInstanceCount(), 0u);

    // An unknown name, a scene past the bins and a name past 255 bytes.
    QimPtr<IXResourceInstance> instance;
    EXPECT_EQ(grm->CreateInstance("nothing", instance.Receive(), 255, 0), E_FAIL);
    // The last valid scene is 90. The first one past it gives E_INVALIDARG, which sets a bad scene
    // apart from an unknown name with E_FAIL.
    EXPECT_EQ(grm->CreateInstance("six", instance.Receive(), 91, 0), E_INVALIDARG);
    EXPECT_EQ(grm->CreateInstance("six", instance.Receive(), 90, 0), S_OK);
    const std::string longName(256, 'x');
    // The load itself accepts a name of 256 bytes; it is the lookup that finds nothing.
    EXPECT_EQ(LoadMemory("long", Bundle({{longName.c_str(), 0}})), S_OK);
    EXPECT_EQ(grm->FindDescriptor(longName.c_str()), nullptr);
}

TEST_F(Bundles, PoolsHandOutTheHighestFreeIndexFirst)
{
    ASSERT_EQ(LoadMemory("pool", Bundle({{"null", 0}})), S_OK);
    EXPECT_EQ(grm->SetPoolSize(kResourceNull, 3), S_OK);
    EXPECT_EQ(grm->SetPoolSize(7, 3), E_FAIL);
    EXPECT_EQ(grm->GetFreeInstances(kResourceNull), 3u);
    QimPtr<IXResourceInstance> got[4];
    // Three slots are handed out as 2, 1, 0, which empties the pool, so a fourth request fails and
    // leaves its pointer null.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(grm->CreateInstance("null", got[i].Receive(), 0, 0), S_OK);
    EXPECT_EQ(got[0]->GetPoolIndex(), 2u);
    EXPECT_EQ(got[1]->GetPoolIndex(), 1u);
    EXPECT_EQ(got[2]->GetPoolIndex(), 0u);
    EXPECT_EQ(grm->CreateInstance("null", got[3].Receive(), 0, 0), E_FAIL);
    EXPECT_EQ(got[3], nullptr);
    EXPECT_EQ(grm->SetPoolSize(kResourceNull, 5), E_FAIL) << "instances in use";
    IXBaseResourceDescriptor* d = grm->FindDescriptor("null");
    // The walk goes up by pool index, the reverse of the order in which the instances were made,
    // and ends when NextInstance returns null.
    int32_t position = d->FindFirstInstance();
    std::vector<uint16_t> walked;
    while (IXResourceInstance* p = d->NextInstance(&position)) walked.push_back(p->GetPoolIndex());
    EXPECT_EQ(walked, (std::vector<uint16_t>{0, 1, 2}));
    // Slot 1 is now the only free one, so the next instance must get it.
    got[1] = nullptr;
    ASSERT_EQ(grm->CreateInstance("null", got[3].Receive(), 0, 0), S_OK);
    EXPECT_EQ(got[3]->GetPoolIndex(), 1u);
    // Every instance has to go first, because a pool in use refuses a new size, as seen above.
    for (auto& g : got) g = nullptr;
    EXPECT_EQ(grm->SetPoolSize(kResourceNull, 3), S_OK) << "the same size";
    EXPECT_EQ(grm->GetDescriptorClass(kResourceNull), XNullDescriptor::GetClassObject());
    // Kind 7 names no pool: the class lookup answers null where SetPoolSize answered E_FAIL.
    EXPECT_EQ(grm->GetDescriptorClass(7), nullptr);
}

}  // namespace
