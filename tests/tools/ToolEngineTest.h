// The fixture of the tool tests that run on the engine alone: the scene and application units
// (the classes bundles and their descriptors are made of) and a memory stream, with the action
// tables and the state manager those classes start let go of again.
#pragma once
#include "src/app/AppModule.h"
#include "src/core/object/Qimmo.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/support/TestEngine.h"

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
