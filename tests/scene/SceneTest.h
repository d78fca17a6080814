// The fixture of scene tests: the engine with the scene unit's classes, the unit and its
// handler table, and the test's own classes.
#pragma once
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/support/TestEngine.h"

class SceneTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueSceneTestClasses();
    }
    virtual void QueueSceneTestClasses() {}

    // The action classes' tables and the state manager's prototype defaults live until the
    // engine stops; they are given back first so that the live-instance counts come out even.
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }
};
