// Custom resources: callbacks found by name through the bundle string tables, the graph built
// by the init callback shown shared or copied, the instance callback's result, and indices that
// the tables do not hold.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/resources/KindTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// The callbacks are plain functions that get only a descriptor or an instance, so they reach the
// tests through these three statics. The pointers are borrowed and listed in callback order.
std::vector<XCustomInstance*> s_made;
HRESULT s_instanceResult = S_OK;
uint32_t s_inits = 0;

// A graph of a group "Graph" holding a shape with a shader and a group "Hand".
HRESULT CustomDrawCreate(XCustomDescriptor* pDescriptor)
{
    ++s_inits;
    QimPtr<XGroup> graph = QimNewContainer<XGroup>();
    graph->SetName(XString("Graph"));
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetShader(QimPtr<XSimpleShader>(QimNewContainer<XSimpleShader>()));
    // The shape must stay the first child, because shapeOf below casts child 0 to XShape without a
    // check.
    graph->GetChildren().Append(shape.get());
    QimPtr<XGroup> hand = QimNewContainer<XGroup>();
    hand->SetName(XString("Hand"));
    graph->GetChildren().Append(hand.get());
    pDescriptor->SetGraph(graph);
    return S_OK;
}

HRESULT CustomDrawInstance(XCustomInstance* pInstance)
{
    s_made.push_back(pInstance);
    return s_instanceResult;
}

class Customs : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // Statics outlive a test, so they are reset before LoadMemory, whose activation runs the
        // init callback and raises s_inits.
        s_made.clear();
        s_instanceResult = S_OK;
        s_inits = 0;
        // Descriptors name table entries by index from 0: callback 1 is CustomDrawCreate and 2 is
        // CustomDrawInstance, with "Unused" filling 0. Custom data 0 is the text "42", which comes
        // back as a number.
        const std::string tables = StringTables({"kSceneWorld", "kSceneHud"}, {"Unused", "CustomDrawCreate", "CustomDrawInstance"}, {"42"});
        ASSERT_EQ(grm->LoadBundleStringTablesEx("strings", tables.data(), static_cast<uint32_t>(tables.size())), S_OK);
        // Scene name 1 resolves to bin 12 through this registration. It comes before the bundle is
        // loaded, as do the callbacks, since loading resolves the indices.
        ASSERT_EQ(grm->RegisterSceneName("kSceneHud", 12), S_OK);
        ASSERT_EQ(grm->RegisterCallback("CustomDrawCreate", reinterpret_cast<XResourceCallback>(&CustomDrawCreate)), S_OK);
        ASSERT_EQ(grm->RegisterCallback("CustomDrawInstance", reinterpret_cast<XResourceCallback>(&CustomDrawInstance)), S_OK);
        // After the name come the flags, then the init, instance and data indices. Here 0, 1, 2, 0
        // gives no flags, both callbacks and the value 42.
        QimPtr<XCustomDescriptor> shared = NewCustom("shared", 0, 1, 2, 0);
        shared->SetSceneIndex(1);  // "kSceneHud"
        // An index of -1 means no entry: "copied" has only the init callback and "bare" has
        // nothing, so loading all three runs the init callback twice.
        ASSERT_EQ(LoadMemory("customs", KindBundle({shared, NewCustom("copied", kCustomCopyGraph, 1, -1, -1),
                                                    NewCustom("bare", 0, -1, -1, -1)})),
                  S_OK);
    }
    XCustomDescriptor* Find(const char* name) { return static_cast<XCustomDescriptor*>(grm->FindDescriptor(name)); }
    XCustomInstance* Make(const char* name, QimPtr<IXResourceInstance>* pHeld, HRESULT expected = S_OK)
    {
        // Scene 255 leaves the bin to the descriptor: "shared" lands in bin 12 with it. EXPECT is
        // used since ASSERT needs a function returning void.
        EXPECT_EQ(grm->CreateInstance(name, pHeld->Receive(), 255, 0), expected);
        // pHeld owns the reference; the returned pointer is only good while it holds the instance.
        return static_cast<XCustomInstance*>(pHeld->get());
    }
};

TEST_F(Customs, TheCallbacksAreFoundByNameAndTheInitCallbackBuildsTheGraph)
{
    XCustomDescriptor* shared = Find("shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetInitCallback(), &CustomDrawCreate);
    EXPECT_EQ(shared->GetInstanceCallback(), &CustomDrawInstance);
    EXPECT_EQ(shared->GetCustomData(), 42);
    EXPECT_EQ(shared->GetSceneIndex(), 12u) << "kSceneHud";
    EXPECT_EQ(s_inits, 2u) << "shared and copied were activated";
    ASSERT_TRUE(shared->GetGraph());
    EXPECT_EQ(Find("bare")->GetGraph(), nullptr) << "no init callback: no graph";
    EXPECT_EQ(Find("bare")->Bind(), S_OK) << "again";
}

TEST_F(Customs, InstancesShareTheGraphOrCopyAllButTheShaders)
{
    QimPtr<IXResourceInstance> s1, s2, c1, c2, b1;
    XCustomInstance* a = Make("shared", &s1);
    XCustomInstance* b = Make("shared", &s2);
    XNode* graph = Find("shared")->GetGraph();
    EXPECT_EQ(a->GetGraph(), graph);
    EXPECT_EQ(b->GetGraph(), graph);
    EXPECT_FALSE(a->OwnsCopy());
    EXPECT_STREQ(a->GetRoot()->GetName().c_str(), "Instance-shared");
    EXPECT_EQ(GroupsIn(12), (std::vector<std::string>{"Instance-shared", "Instance-shared"}));
    EXPECT_EQ(s_made, (std::vector<XCustomInstance*>{a, b})) << "each new instance passes the instance callback";

    XCustomInstance* x = Make("copied", &c1);
    XCustomInstance* y = Make("copied", &c2);
    XNode* original = Find("copied")->GetGraph();
    ASSERT_TRUE(x->GetGraph());
    EXPECT_TRUE(x->OwnsCopy());
    EXPECT_NE(x->GetGraph(), original);
    EXPECT_NE(x->GetGraph(), y->GetGraph());
    auto shapeOf = [](XNode* g) { return static_cast<XShape*>(static_cast<XGroup*>(g)->GetChildren()[0]); };
    EXPECT_NE(shapeOf(x->GetGraph()), shapeOf(original));
    EXPECT_EQ(shapeOf(x->GetGraph())->GetShader(), shapeOf(original)->GetShader()) << "shaders shared";
    static_cast<XGroup*>(x->GetGraph())->SetName(XString("Changed"));
    EXPECT_STREQ(static_cast<XGroup*>(y->GetGraph())->GetName().c_str(), "Graph");
    EXPECT_STREQ(static_cast<XGroup*>(original)->GetName().c_str(), "Graph");
    EXPECT_EQ(x->FindNode("Hand") == nullptr, false) << "the copy has its own named nodes";

    XCustomInstance* e = Make("bare", &b1);
    EXPECT_EQ(e->GetGraph(), nullptr) << "an empty root";
    EXPECT_EQ(a->SetGraph(nullptr), S_OK);
    EXPECT_EQ(a->GetGraph(), nullptr);
    EXPECT_EQ(b->GetGraph(), graph) << "one instance's content only";
    // The same graph can hang under several roots at once: b still shows it while e, whose
    // descriptor has none, takes it.
    EXPECT_EQ(e->SetGraph(graph), S_OK);
    EXPECT_EQ(e->GetGraph(), graph);
}

TEST_F(Customs, AFailingInstanceCallbacksResultIsReturnedAndTheInstanceStays)
{
    // This is the value of E_FAIL, set before Make because the callback runs inside
    // CreateInstance.
    s_instanceResult = static_cast<HRESULT>(0x80004005u);
    QimPtr<IXResourceInstance> held;
    // The caller's pointer is filled in despite the failure code, so the caller still has a
    // reference to drop.
    XCustomInstance* a = Make("shared", &held, E_FAIL);
    ASSERT_TRUE(a);
    EXPECT_EQ(Find("shared")->GetInstanceCount(), 1u);
    EXPECT_EQ(XCustomInstance::GetPoolUsed(), 1u);
    // The last reference goes here, which returns the slot: used falls from 1 to 0 while the pool
    // keeps its size.
    held = nullptr;
    EXPECT_EQ(XCustomInstance::GetPoolUsed(), 0u);
    EXPECT_EQ(XCustomInstance::GetPoolSize(), 320u) << "GRM.MaxCustom";
}

TEST_F(Customs, IndicesTheTablesDoNotHoldLeaveTheValuesNull)
{
    XResourceCallback f = nullptr;
    // A start value other than 0 shows that a failed lookup leaves the output alone.
    int64_t value = 7;
    // As unsigned, -2 becomes 4294967294, far past the three callbacks; 3 is the first index past
    // them, as 1 is for the single data entry.
    EXPECT_EQ(grm->GetCallback(static_cast<uint32_t>(-2), &f), E_FAIL);
    EXPECT_EQ(grm->GetCallback(3, &f), E_FAIL);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(grm->GetCustomData(static_cast<uint32_t>(-2), &value), E_FAIL);
    EXPECT_EQ(grm->GetCustomData(1, &value), E_FAIL);
    EXPECT_EQ(value, 7);
    const struct {
        int32_t init, instance, data;
    } cases[] = {{-2, -2, -2}, {3, 3, 1}, {-100000, 0x7FFFFFFF, -3}};
    for (const auto& c : cases) {
        QimPtr<XCustomDescriptor> d = NewCustom("odd", 0, c.init, c.instance, c.data);
        EXPECT_EQ(d->Bind(), S_OK);
        EXPECT_EQ(d->GetInitCallback(), nullptr) << c.init;
        EXPECT_EQ(d->GetInstanceCallback(), nullptr) << c.instance;
        EXPECT_EQ(d->GetCustomData(), 0) << c.data;
        EXPECT_EQ(d->Activate(), S_OK);
    }
    QimPtr<XCustomDescriptor> unbound = NewCustom("unbound", 0, 1, -1, -1);
    // Index 1 is valid here, but without Bind it was never resolved, so Activate refuses; s_inits
    // is still the 2 from SetUp.
    EXPECT_EQ(unbound->Activate(), E_FAIL);
    EXPECT_EQ(s_inits, 2u) << "no callback run";
}

TEST_F(Customs, CopyFromTakesTheCallbacksAndKeepsTheResolvedScene)
{
    QimPtr<XCustomDescriptor> fresh = NewCustom("shared", 0, -1, -1, -1);
    fresh->SetSceneIndex(0);
    ASSERT_EQ(fresh->CopyFrom(Find("shared")), S_OK);
    EXPECT_TRUE(fresh->IsBound());
    EXPECT_EQ(fresh->GetInitCallback(), &CustomDrawCreate);
    EXPECT_EQ(fresh->GetInstanceCallback(), &CustomDrawInstance);
    EXPECT_EQ(fresh->GetCustomData(), 42);
    EXPECT_EQ(fresh->GetSceneIndex(), 12u) << "bin 12, not resolved again as a scene-name index";
    EXPECT_EQ(fresh->CopyFrom(NewBitmap("other")), E_INVALIDARG);
}

TEST_F(Customs, TheStoredFieldsInOrder)
{
    QimPtr<XCustomDescriptor> d = NewCustom("stored", 3, 1, -1, 2);
    d->SetSceneIndex(4);
    RecordingObjectOutputStream out;
    ASSERT_EQ(d->Write(&out), S_OK);
    const std::vector<std::string> written = {
        "WriteString ResourceId \"stored\"", "WriteUint8 SectionId 0",        "WriteUint16 Flags 3",
        "WriteUint8 SceneIndex 4",           "WriteInt32 InitCallbackIndex 1", "WriteInt32 InitInstCallbackIndex -1",
        "WriteInt32 CustomDataIndex 2",
    };
    EXPECT_EQ(out.Calls(), written);
    RecordingObjectInputStream in;
    // The values must follow the order and the widths of the writes above: id, section, flags,
    // scene, then the three indices.
    in.Push(std::string("read"), uint8_t{1}, uint16_t{1}, uint8_t{0}, int32_t{2}, int32_t{-1}, int32_t{0});
    QimPtr<XCustomDescriptor> r = QimNewObject<XCustomDescriptor>();
    ASSERT_EQ(r->Read(&in), S_OK);
    EXPECT_EQ(r->GetFlags(), 1u);
    EXPECT_EQ(r->Bind(), S_OK);
    // Callbacks share one table and a name may fill either role, so the instance callback turns up
    // here, cast to the init type.
    EXPECT_EQ(r->GetInitCallback(), reinterpret_cast<XCustomInitCallback>(&CustomDrawInstance)) << "index 2";
    EXPECT_EQ(r->GetCustomData(), 42);
}

}  // namespace
