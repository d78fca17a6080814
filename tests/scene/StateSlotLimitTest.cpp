// Attribute classes past the last state slot are refused when they are initialised, and the
// refusal is reported.
#include <string>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/scene/SceneTest.h"

namespace {

// Global because the report callback is a plain function with no context argument through which a
// test could pass its own list.
std::vector<std::string> g_reports;
// Copies the text into a string, so the entry does not depend on the buffer the message came from.
// The result code is not recorded.
void CaptureReport(const char* pMessage, HRESULT) { g_reports.emplace_back(pMessage); }

}  // namespace

// Thirteen attribute classes without fields: with the eighteen of the engine they need slots
// 19 to 31, and slot 31 would make the slot count 32.
#define SLOT_TEST_CLASSES(X) \
    X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13)
// The number is pasted twice: into the class name and, after 0x, into the last byte of the class
// id. It is therefore read as hex there, so X(10) gives 0x10, which is 16. The ids still differ
// from one another. The attribute kind is what makes the class ask for a slot.
#define SLOT_TEST_CLASS(n)                                                                                  \
    class SlotTest##n : public XAttribute {                                                                 \
        QIM_DECLARE_CONTAINER(SlotTest##n)                                                                  \
    };                                                                                                      \
    QIM_DEFINE_GUID(CLSID_SlotTest##n, 0x7E5751A7, 0x0001, 0x4000, 0x80, 0x00, 0, 0, 0, 0, 0, 0x##n);       \
    QIM_BEGIN_FIELDS(SlotTest##n)                                                                           \
    QIM_END_FIELDS()                                                                                        \
    QIM_BEGIN_INTERFACE_MAP(SlotTest##n)                                                                    \
    QIM_CHAIN_ENTRY(XAttribute)                                                                             \
    QIM_END_INTERFACE_MAP()                                                                                 \
    QIM_IMPLEMENT_CLASS_EX(XContainerClass, SlotTest##n, XAttribute, &CLSID_SlotTest##n, kClassKindAttribute, \
                           &QimAttributeInit<SlotTest##n>, &QimCreateAttribute<SlotTest##n>, nullptr, 0)
SLOT_TEST_CLASSES(SLOT_TEST_CLASS)

namespace {

// Queues the extra classes but, unlike a set-up that ends in InitialiseAll, leaves initialising to
// the test. The test can then choose which class asks for the last slot.
class StateSlotLimit : public SceneTest {
protected:
    void QueueSceneTestClasses() override
    {
#define SLOT_TEST_QUEUE(n) QimClass::QueueRegistration(SlotTest##n::GetClassObject());
        SLOT_TEST_CLASSES(SLOT_TEST_QUEUE)
#undef SLOT_TEST_QUEUE
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        // The list is global and would otherwise carry reports over from an earlier test.
        g_reports.clear();
        // Installed after the base set-up, so just reports from the test body are captured. The
        // old callback is kept for TearDown.
        m_previous = SetErrorReportCallback(&CaptureReport);
    }
    void TearDown() override
    {
        // Put back before the base teardown, so reports made there go to the previous callback.
        SetErrorReportCallback(m_previous);
        SceneTest::TearDown();
    }
    QimErrorReportCallback m_previous = nullptr;
};

TEST_F(StateSlotLimit, TheClassThatWouldTakeSlot31FailsLoudly)
{
    const char* const engineClasses[] = {"XMaterial", "XAlphaTest", "XPerPixelAlphaBlend", "XIgnoreVertexAlpha",
                                         "XDrawMask", "XStencilTest", "XZBufferWriteEnable", "XDepthTest",
                                         "XShadeMode", "XCullFace", "XFillMode", "XPointSize", "XLineWidth",
                                         "XLineStipple", "XLightingEnable", "XPolygonOffset", "XBlendModeGL",
                                         "XScissorMode"};
    // These take slots 1 to 18, which leaves 19 as the first slot for the test classes.
    for (const char* name : engineClasses) ASSERT_EQ(QimClass::Initialise(QimClass::FindByName(name, 0)), S_OK) << name;
    QimClass* const tests[] = {
#define SLOT_TEST_OBJECT(n) SlotTest##n::GetClassObject(),
        SLOT_TEST_CLASSES(SLOT_TEST_OBJECT)
#undef SLOT_TEST_OBJECT
    };
    // Twelve of the thirteen fit: SlotTest01 gets slot 19 and SlotTest12 gets slot 30, which
    // brings the slot count to 31.
    for (uint32_t i = 0; i < 12; ++i) {
        ASSERT_EQ(QimClass::Initialise(tests[i]), S_OK) << tests[i]->GetName();
        EXPECT_EQ(XStateManager::GetStateSlot(static_cast<XContainerClass*>(tests[i])->GetIndex()), 19 + i);
    }
    EXPECT_EQ(XStateManager::GetSlotCount(), 31u);
    EXPECT_TRUE(g_reports.empty());

    // The thirteenth class would need slot 31. Initialise fails, the class stays uninitialised and
    // the slot count does not move, so the refusal leaves no half-assigned slot behind.
    EXPECT_EQ(QimClass::Initialise(tests[12]), E_FAIL);
    EXPECT_FALSE(tests[12]->IsInitialised());
    EXPECT_EQ(XStateManager::GetSlotCount(), 31u);
    // ASSERT stops the test here if nothing was reported, because the next line reads the first
    // entry.
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], "XStateManager: no state slot left for SlotTest13\n");
    EXPECT_EQ(tests[12]->CreateInstance(), nullptr) << "the refused class makes no objects";
    // A class that has its slot is initialised again without complaint.
    EXPECT_EQ(QimClass::Initialise(tests[0]), S_OK);
}

}  // namespace
