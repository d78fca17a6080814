// The fixture of the tests that load the custom resource "CustomDraw" and sprite sets into a
// graphical resource manager of their own.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/world/liquids/CustomDraw.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/ObjectFileBytes.h"

// Builds resource bundles as object-file bytes in memory and loads them into a graphical resource
// manager, with no bundle read from disk. Both loads go the same way: objects are added to a graph
// set, the set is written to a string, and the string is handed to the manager. SetUp loads the
// string tables, registers the callbacks and creates the entity. LoadCustomDraw is left to the
// test, so one that does not call it sees the case of a missing resource.
inline std::string CustomDrawBundleBytes(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

inline QimPtr<IXGraphSet> NewCustomDrawGraphSet()
{
    // QueryInterface hands over a reference already counted, which Attach takes on. The result is
    // null if the class cannot be created or lacks the interface.
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

inline void FillStrings(XMFArray<XString>& array, std::initializer_list<const char*> texts)
{
    for (const char* t : texts) {
        const uint32_t n = array.GetCount();
        // Appends one text per turn: with one string held, n is 1, the array grows to 2 and the
        // text goes to index 1. The count is read first because MakeWritable changes it.
        array.MakeWritable(n + 1)[n] = XString(t);
    }
}

class CustomDrawResource : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        GameTest::SetUp();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        m_grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        ASSERT_TRUE(m_grm);
        QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
        FillStrings(tables->m_BundleNames, {"GameBundle"});
        FillStrings(tables->m_SceneNames, {"kScenePreBlur"});
        // The order matters: LoadCustomDraw refers to these callbacks by position, 0 for
        // CustomDrawCreate and 1 for CustomDrawInstance, while its -1 names none.
        FillStrings(tables->m_CallbackFunctions, {"CustomDrawCreate", "CustomDrawInstance"});
        QimPtr<IXGraphSet> strings = NewCustomDrawGraphSet();
        strings->AddGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
        const std::string stringBytes = CustomDrawBundleBytes(strings);
        ASSERT_EQ(m_grm->LoadBundleStringTablesEx("strings", stringBytes.data(), uint32_t(stringBytes.size())), S_OK);
        ASSERT_EQ(RegisterCustomDrawCallbacks(m_grm.get()), S_OK);
        m_entity = QimPtr<CustomDraw>(static_cast<CustomDraw*>(CreateTaskObject(CLSID_CustomDraw)));
    }
    // The custom resource, and sprite sets of one frame over the whole texture: by default
    // the bubble sprites of the fallback theme (there is no set-up store here).
    void LoadCustomDraw(std::initializer_list<const char*> spriteSets = {"Arctic_Bubble"})
    {
        QimPtr<XCustomDescriptor> d = QimNewObject<XCustomDescriptor>();
        d->SetResourceId(XString("CustomDraw"));
        d->SetCallbackIndices(0, 1, -1);
        QimPtr<IXGraphSet> set = NewCustomDrawGraphSet();
        set->AddGraph(&GUID_GeometryGraph, d.get(), d->GetName());
        for (const char* name : spriteSets) {
            QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
            font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
            font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
            QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
            map->SetEnable(true);
            font->m_TextureStages.Append(map.get());
            QimPtr<XShape> shape = QimNewContainer<XShape>();
            shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
            shape->SetShader(font);
            QimPtr<XGroup> group = QimNewContainer<XGroup>();
            // One shape is shared: it hangs under the group and is also set on the descriptor
            // below, next to that group.
            group->GetChildren().Append(shape.get());
            QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
            sprites->SetResourceId(XString(name));
            sprites->SetShape(shape);
            sprites->SetGroup(group);
            sprites->SetLayout({{}, 1, 1, 1, 1, 1});
            set->AddGraph(&GUID_GeometryGraph, sprites.get(), sprites->GetName());
        }
        const std::string bytes = CustomDrawBundleBytes(set);
        // A failed ASSERT returns from LoadCustomDraw only. A test that calls it goes on, so it
        // still has to check the node or sprites it gets.
        ASSERT_EQ(m_grm->LoadBundleEx("customs", bytes.data(), uint32_t(bytes.size())), S_OK);
    }
    void TearDown() override
    {
        // The entity goes before the manager, and both before the static scene tables and the
        // base. A derived fixture drops its own task objects first and then calls this.
        m_entity = nullptr;
        m_grm = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }

    // Emptied in TearDown, as is the entity, because the fixture's destructor would run only after
    // GameTest::TearDown.
    QimPtr<XGraphicalResourceManager> m_grm;
    QimPtr<CustomDraw> m_entity;
};
