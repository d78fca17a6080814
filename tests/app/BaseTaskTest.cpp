#include <gtest/gtest.h>

#include "TestTasks.h"

namespace {

using BaseTaskTest = AppTest;

TEST_F(BaseTaskTest, NewTaskHasNoHandle)
{
    QimPtr<BaseTask> t = CreateTask(CLSID_Entity);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetHandle(), kInvalidTaskHandle);
}

}  // namespace
