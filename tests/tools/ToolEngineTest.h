// The fixture of the tool tests that run on the engine alone: the scene and application units
// (the classes bundles and their descriptors are made of) and a memory stream, with the action
// tables and the state manager those classes start let go of again.
#pragma once
#include "AppModule.h"
#include "Qimmo.h"
#include "SceneModule.h"
#include "TestEngine.h"
#include "XActionClass.h"
#include "XMemoryStream.h"
#include "XStateManager.h"

class ToolEngineTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }
};
