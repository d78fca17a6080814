/*
 * Checks where the callback publisher stands in the list of registered classes and how it passes
 * calls on. Record serves as the callback: it stores both arguments in the two globals and returns
 * their sum, so the arguments and the result can be checked separately. The fixture adds nothing
 * of its own to EngineTest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XCallbackPublisher.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XBufferedStream.h"
#include "tests/support/TestEngine.h"

namespace {

class XCallbackPublisherTest : public EngineTest {};

uintptr_t g_lastA, g_lastB;

HRESULT Record(uintptr_t a, uintptr_t b)
{
    g_lastA = a;
    g_lastB = b;
    return static_cast<HRESULT>(a + b);
}

TEST_F(XCallbackPublisherTest, IsQueuedWithTheBaseClassesBetweenTheMultiStorageAndTheBufferedStream)
{
    // The registered list holds the classes of one queueing in reverse order.
    std::vector<QimClass*> list;
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered()) list.push_back(c);
    auto it = std::find(list.begin(), list.end(), XCallbackPublisher::GetClassObject());
    ASSERT_NE(it, list.end());
    // Both neighbours must exist, since it - 1 and it + 1 are dereferenced below.
    ASSERT_TRUE(it != list.begin() && it + 1 != list.end());
    EXPECT_EQ(*(it - 1), XBufferedStream::GetClassObject());
    EXPECT_EQ(*(it + 1), XMultiStorage::GetClassObject());
    EXPECT_STREQ(XCallbackPublisher::GetClassObject()->GetName(), "XCallbackPublisher");
}

TEST_F(XCallbackPublisherTest, ForwardsToItsCallback)
{
    QimPtr<IXCallbackPublisher> pub;
    IUnknown* made = QimCreateInstance(CLSID_XCallbackPublisher);
    ASSERT_NE(made, nullptr);
    void* out = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IXCallbackPublisher, &out), S_OK);
    pub.Attach(static_cast<IXCallbackPublisher*>(out));
    ASSERT_EQ(made->QueryInterface(IID_IXPublisher, &out), S_OK);
    EXPECT_EQ(out, static_cast<IXPublisher*>(pub.get()));
    // The second QueryInterface added a reference of its own to the same object; it is given back
    // here while pub keeps the first.
    static_cast<IXPublisher*>(out)->Release();

    const GUID* idBeforeUse = pub->GetPublisherId();
    EXPECT_EQ(pub->Publish(1, 2), E_FAIL) << "no callback yet";
    EXPECT_EQ(pub->SetCallback(&Record), S_OK);
    // 40 + 2 comes back as 42, so the callback's result reaches the caller unchanged and is not
    // reduced to S_OK.
    EXPECT_EQ(pub->Publish(40, 2), 42);
    EXPECT_EQ(g_lastA, 40u);
    EXPECT_EQ(g_lastB, 2u);
    EXPECT_EQ(pub->SetCallback(nullptr), S_OK);
    EXPECT_EQ(pub->Publish(1, 2), E_FAIL);

    const uint8_t expected[16] = {1};
    ASSERT_NE(pub->GetPublisherId(), nullptr);
    EXPECT_EQ(std::memcmp(pub->GetPublisherId(), expected, 16), 0);
    EXPECT_EQ(pub->GetPublisherId(), idBeforeUse) << "one constant record, whatever the callback";
}

}  // namespace
