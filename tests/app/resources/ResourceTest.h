// The fixture of the graphical resource tests: the engine with the scene and application
// units, a fresh graphical resource manager with a null pool, temporary folders for bundle
// files, and builders of string-table and bundle files written by the engine's own writer.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "src/app/AppModule.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/support/ObjectFileBytes.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

// One null descriptor for Bundle to write. The name is used twice there, as the resource id and as
// the name of the graph in the set.
struct NullSpec {
    const char* name;
    uint8_t section;
};

// Brings the engine up with the classes the resource code needs, makes one manager for the test
// and takes both down again in reverse. A test usually builds string tables or a bundle as bytes
// in memory, hands them to LoadMemory, creates instances through the manager and then looks at the
// scene bin where their groups were hung.
class ResourceTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        // Two casts, because the factory hands out an IUnknown: first to the manager's interface,
        // then to the class that implements it. Nothing checks the type at run time, so the class
        // id above has to match this class.
        grm = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made.get()));
        // A fatal failure in SetUp makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(grm);
        ASSERT_EQ(grm->SetPoolSize(kResourceNull, 8), S_OK);
    }
    void TearDown() override
    {
        // The manager is let go first, while the class tables, the state manager and the engine it
        // was made under still exist.
        grm = nullptr;
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }

    static QimPtr<IXCullSortAction> NewCullSort()
    {
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XCullSortAction);
        void* p = nullptr;
        QimPtr<IXCullSortAction> action;
        // QueryInterface returns a pointer that already carries a reference, so Attach takes it
        // over without adding another. If the object cannot be made or lacks the interface, the
        // result stays null.
        if (made && made->QueryInterface(IID_IXCullSortAction, &p) >= 0) action.Attach(static_cast<IXCullSortAction*>(p));
        return action;
    }
    // The object file of the root, as the binary writer makes it.
    static std::string Bytes(IXSerializable* pRoot)
    {
        return ObjectFileBytes(pRoot);
    }
    static QimPtr<IXGraphSet> NewSet()
    {
        QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
        void* p = nullptr;
        QimPtr<IXGraphSet> set;
        if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
        return set;
    }
    // Appends to what the array already holds; an empty list leaves it as it was.
    static void Fill(XMFArray<XString>& array, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) {
            const uint32_t n = array.GetCount();
            // The array grows by one entry per text, and the pointer is fetched again each time
            // since growing may move the storage. With two texts and an empty array, n is 0 and
            // then 1, so the write goes to the entry just added.
            XString* p = array.MakeWritable(n + 1);
            p[n] = XString(t);
        }
    }
    // "BundleStrings.qim": a graph set holding the string tables.
    static std::string StringTables(std::initializer_list<const char*> scenes, std::initializer_list<const char*> callbacks,
                                    std::initializer_list<const char*> custom)
    {
        QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
        Fill(tables->m_BundleNames, {"GameBundle"});
        Fill(tables->m_SceneNames, scenes);
        Fill(tables->m_CallbackFunctions, callbacks);
        Fill(tables->m_CustomData, custom);
        QimPtr<IXGraphSet> set = NewSet();
        set->AddGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
        return Bytes(set);
    }
    // A bundle of null descriptors (scene byte 0: the first scene name).
    static std::string Bundle(std::initializer_list<NullSpec> specs)
    {
        QimPtr<IXGraphSet> set = NewSet();
        for (const NullSpec& s : specs) {
            QimPtr<XNullDescriptor> d = QimNewObject<XNullDescriptor>();
            d->SetResourceId(s.name);
            d->SetSectionId(s.section);
            set->AddGraph(&GUID_GeometryGraph, d.get(), s.name);
        }
        return Bytes(set);
    }
    // The result is returned unchecked, so that a test can expect a refusal as well as a success.
    HRESULT LoadMemory(const char* pName, const std::string& bytes)
    {
        return grm->LoadBundleEx(pName, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The node of a scene bin, where instances hang their groups.
    XInteriorNode* BinNode(uint8_t bin) { return static_cast<XInteriorNode*>(grm->GetSceneBin(bin)->GetChildren()[0]); }
    // The names come in child order, which is the order the groups were hung. They are copied into
    // strings, so the list stays usable after the instances are gone.
    std::vector<std::string> GroupsIn(uint8_t bin)
    {
        std::vector<std::string> names;
        for (XContainer* c : BinNode(bin)->GetChildren()) names.push_back(static_cast<XNode*>(c)->GetName().c_str());
        return names;
    }

    StorageTestFolders folders;
    // Held as the concrete class, so tests can call more than the interface offers. It is set
    // between SetUp and TearDown.
    QimPtr<XGraphicalResourceManager> grm;
};
