// Update hooks: the pool, the chains of the resources, and what a change tells them.
#include <gtest/gtest.h>

#include "tests/app/data/DataTest.h"

namespace {

using DataResourceHooksTest = DataTest;

// The log is shared by the tests in this file and is not cleared by the fixture, so a test clears
// it just before the calls it wants to observe.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Logs "resource:user" and answers the user value's low bits as a negative code when set.
HRESULT LogCall(IXDataResourceDescriptor* r, uint64_t user)
{
    Log().push_back(std::string(r->GetName()) + ":" + std::to_string(user & 0xFF));
    // Bit 0x100 selects failure and the low byte becomes part of the code: 0x103 gives 0x80000003,
    // while 2 gives S_OK.
    return (user & 0x100) ? static_cast<HRESULT>(0x80000000u | static_cast<uint32_t>(user & 0xFF)) : S_OK;
}

TEST_F(DataResourceHooksTest, ThePoolHandsOutTheHighestIndexFirstAndTakesReleasedHooksBack)
{
    // Creating the service is what makes GetDataResourceManager answer below; the local pointer
    // keeps it for the length of the test.
    QimPtr<IUnknown> service = QimCreateInstance(CLSID_XDataResourceManager);
    XDataResourceManager* drm = GetDataResourceManager();
    ASSERT_NE(drm, nullptr);
    ASSERT_EQ(drm->RegisterInt32("watched", 1, 0, 0), S_OK);
    QimPtr<UpdateHookInfo> a, b;
    EXPECT_EQ(drm->AddUpdateHook("missing", &LogCall, 0, a.Receive()), E_FAIL);
    ASSERT_EQ(drm->AddUpdateHook("watched", &LogCall, 1, a.Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("watched", &LogCall, 2, b.Receive()), S_OK);
    EXPECT_EQ(a->uIndex, 127u);  // "DRM.MaxHooks" is 128 in the game's table
    EXPECT_EQ(b->uIndex, 126u);
    // The caller holds the only reference. The chain does not count as one, which is why dropping
    // the pointer is enough to unhook.
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(drm->GetFreeHookCount(), 126u);
    UpdateHookInfo* first = a.get();
    a = nullptr;  // the last reference: off the chain, reset, back in the pool
    // The hook may still be read after its last release because the pool keeps its storage and
    // only resets the fields.
    EXPECT_EQ(first->pfnCallback, nullptr);
    EXPECT_EQ(first->uSlot, kNoDataSlot);
    EXPECT_EQ(first->uUserValue, 0u);
    EXPECT_TRUE(first->IsEnabled());
    EXPECT_EQ(drm->GetFreeHookCount(), 127u);
    Log().clear();
    EXPECT_EQ(drm->RegisterInt32("watched", 2, 0, kDataUpdate), S_OK);
    EXPECT_EQ(Log(), (std::vector<std::string>{"watched:2"}));
    QimPtr<UpdateHookInfo> again;
    ASSERT_EQ(drm->AddUpdateHook("watched", &LogCall, 3, again.Receive()), S_OK);
    // Index 127 came back while 126 was still in use, so the next request gets the same hook
    // object again.
    EXPECT_EQ(again.get(), first);
}

// The pool has three hooks, so the fourth request is refused although the resource exists.
TEST_F(DataResourceHooksTest, AnEmptyPoolRefusesAndChainsRunInOrderWithTheLastFailure)
{
    XDataResourceManager* drm = MakeManager(16, 3);
    ASSERT_EQ(drm->RegisterString("s", "x", 0, 0), S_OK);
    ASSERT_EQ(drm->RegisterString("other", "y", 0, 0), S_OK);
    QimPtr<UpdateHookInfo> h[4];
    ASSERT_EQ(drm->AddUpdateHook("s", &LogCall, 0x101, h[0].Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("s", &LogCall, 2, h[1].Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("s", &LogCall, 0x103, h[2].Receive()), S_OK);
    EXPECT_EQ(drm->AddUpdateHook("s", &LogCall, 4, h[3].Receive()), E_FAIL);
    QimPtr<IXDataResourceDescriptor> s, other;
    ASSERT_EQ(drm->Find("s", s.Receive()), S_OK);
    ASSERT_EQ(drm->Find("other", other.Receive()), S_OK);
    Log().clear();
    // A failing hook does not stop the chain: the results are 0x80000001, S_OK and 0x80000003, and
    // the later failure replaces the earlier one.
    EXPECT_EQ(s->NotifyHooks(), static_cast<HRESULT>(0x80000003u));  // the last negative result
    EXPECT_EQ(Log(), (std::vector<std::string>{"s:1", "s:2", "s:3"}));
    EXPECT_EQ(other->RemoveHook(h[1]), E_FAIL);  // not in that chain
    EXPECT_EQ(s->RemoveHook(h[1]), S_OK);
    // A second removal finds the hook in no chain and fails, leaving it free to be added again.
    EXPECT_EQ(s->RemoveHook(h[1]), E_FAIL);
    EXPECT_EQ(s->AddHook(h[1]), S_OK);  // back, at the end
    Log().clear();
    EXPECT_EQ(drm->RegisterString("s", "z", 0, kDataUpdate), S_OK);  // a change answers 0 whatever the hooks say
    EXPECT_EQ(Log(), (std::vector<std::string>{"s:1", "s:3", "s:2"}));
}

TEST_F(DataResourceHooksTest, HooksFollowARenameAndLeaveTheirChainWhenReleased)
{
    XDataResourceManager* drm = MakeManager(16, 4);
    ASSERT_EQ(drm->RegisterInt32("old", 1, 0, 0), S_OK);
    QimPtr<UpdateHookInfo> a, b;
    ASSERT_EQ(drm->AddUpdateHook("old", &LogCall, 1, a.Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("old", &LogCall, 2, b.Receive()), S_OK);
    // The hooks belong to the resource and not to its name, so they stay attached and the log
    // shows the new name from here on.
    ASSERT_EQ(drm->Rename("old", "new"), S_OK);
    // Releases the first hook of the chain after the rename; the second must still be reached.
    a = nullptr;
    Log().clear();
    EXPECT_EQ(drm->RegisterInt32("new", 5, 0, kDataUpdate), S_OK);
    EXPECT_EQ(Log(), (std::vector<std::string>{"new:2"}));
    // The freed hook serves another resource without touching the first chain.
    ASSERT_EQ(drm->RegisterInt32("third", 1, 0, 0), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("third", &LogCall, 3, a.Receive()), S_OK);
    Log().clear();
    EXPECT_EQ(drm->RegisterInt32("new", 6, 0, kDataUpdate), S_OK);
    EXPECT_EQ(drm->RegisterInt32("third", 2, 0, kDataUpdate), S_OK);
    // The reused hook reports only for "third", which shows that no link from its earlier chain
    // was left in it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"new:2", "third:3"}));
}

// The reset acts by type within group 4: strings become empty, container values are released, and
// integers and string tables keep what they had.
TEST_F(DataResourceHooksTest, ResetGroupEmptiesStringsAndReleasesContainerValues)
{
    XDataResourceManager* drm = MakeManager();
    ASSERT_EQ(drm->RegisterString("s", "text", 4, 0), S_OK);
    ASSERT_EQ(drm->RegisterString("empty", "", 4, 0), S_OK);
    ASSERT_EQ(drm->RegisterString("kept", "other group", 5, 0), S_OK);
    ASSERT_EQ(drm->RegisterInt32("i", 9, 4, 0), S_OK);
    QimPtr<XFloatResourceDetails> object = QimNewContainer<XFloatResourceDetails>();
    ASSERT_EQ(drm->RegisterContainer("c", object, 4, 0), S_OK);
    QimPtr<XStringTable> table = MakeTable({u"a"});
    ASSERT_EQ(drm->RegisterStringTable("t", table, 4, 0), S_OK);
    QimPtr<UpdateHookInfo> hs, he, hc;
    ASSERT_EQ(drm->AddUpdateHook("s", &LogCall, 1, hs.Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("empty", &LogCall, 2, he.Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("c", &LogCall, 3, hc.Receive()), S_OK);
    Log().clear();
    EXPECT_EQ(drm->ResetGroup(4), S_OK);
    // The string "empty" already had no text, so its hook is silent, and the released container
    // value does not call its hook either.
    EXPECT_EQ(Log(), (std::vector<std::string>{"s:1"}));  // only a real change tells the hooks
    const char* text = nullptr;
    EXPECT_EQ(drm->GetString("s", &text), S_OK);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(drm->GetString("kept", &text), S_OK);
    EXPECT_STREQ(text, "other group");
    int32_t i = 0;
    EXPECT_EQ(drm->GetInt32("i", &i), S_OK);
    EXPECT_EQ(i, 9);
    // Starts out non-null, so the null found afterwards must have been written by GetContainer.
    XContainer* c = object.get();
    EXPECT_EQ(drm->GetContainer("c", &c), S_OK);
    EXPECT_EQ(c, nullptr);
    XStringTable* t = nullptr;
    EXPECT_EQ(drm->GetStringTable("t", &t), S_OK);
    EXPECT_NE(t, nullptr);  // string tables are left alone
}

}  // namespace
