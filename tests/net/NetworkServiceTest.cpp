// The second network service class: a service class whose timed update asks for 40 ms.
#include <gtest/gtest.h>

#include "net/NetworkService.h"
#include "src/app/XTaskClasses.h"

namespace {

TEST(NetworkService, IsAServiceClassAskingForItsUpdateEvery40Ms)
{
    EXPECT_EQ(NetworkService::GetClassObject()->GetKind(), kClassKindService);
    NetworkService service;
    EXPECT_EQ(service.TimedUpdate(0), 40u);
}

}  // namespace
