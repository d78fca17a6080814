// The audio manager's stand-in: made by its class id, it answers the application's
// initialise and update.
#include <gtest/gtest.h>

#include "Qimmo.h"
#include "TestEngine.h"
#include "XAudioMan.h"

namespace {

class XAudioManTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueAudioModuleClasses(); }
};

TEST_F(XAudioManTest, MadeByClassIdAnswersTheApplicationsCalls)
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XAudioMan);
    ASSERT_TRUE(made);
    void* p = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IXAudioManager, &p), S_OK);
    QimPtr<IXAudioManager> audio;
    audio.Attach(static_cast<IXAudioManager*>(p));
    EXPECT_EQ(audio->Init(false, false, true), S_OK);
    EXPECT_EQ(audio->Update(32), S_OK);
    EXPECT_STREQ(audio->GetClass()->GetName(), "XAudioMan");
}

}  // namespace
