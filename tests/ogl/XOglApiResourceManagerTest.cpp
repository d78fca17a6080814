/*
 * Pins how the manager lends out GL texture names: a pool slot remembers the size its name was
 * made for, and a record ties a name to the stage that uses it. AcquireTextureName marks a slot in
 * use, AttachTexture makes the record, and the end of that record, by detach, replacement or the
 * stage's own end, frees the slot for the same size. The fixture's GiveName runs these two calls
 * in that order and then stores the name in the stage. GlCallRecorder shows whether a name came
 * from the pool or from GL.
 */
#include <gtest/gtest.h>

#include <set>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTest.h"

QIM_DEFINE_GUID(CLSID_TestTextureStage, 0x5B0E1A02, 0x0517, 0x4C3E, 0x8D, 0x21, 0x60, 0x4F, 0x1A, 0x02, 0x7E, 0x01);

// A texture stage as the draw action treats one: it keeps its GL name in ApiHandle and lets
// the manager clear it.
class TestTextureStage : public QimObject<IXOglApiHandleOwner, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestTextureStage)
public:
    QimObjectBase* GetHandleCarrier() override { return this; }
    // Counts calls of both kinds but zeroes the name for textures only, so a buffer's clear shows
    // up in m_uClears and nowhere else.
    void ClearApiHandle(XOglApiResourceKind kind) override
    {
        ++m_uClears;
        if (kind == kOglApiTexture) m_uApiHandle = 0;
    }
    uint32_t m_uApiHandle = 0;
    uint32_t m_uClears = 0;
};

QIM_BEGIN_INTERFACE_MAP(TestTextureStage)
QIM_INTERFACE_ENTRY(IID_IXOglApiHandleOwner, IXOglApiHandleOwner)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestTextureStage, TestTextureStage, &CLSID_TestTextureStage, kClassKindPlain, nullptr)

namespace {

using Calls = std::vector<std::string>;

class XOglApiResourceManagerTest : public GlTest {
protected:
    void QueueTestClasses() override
    {
        GlTest::QueueTestClasses();
        QimClass::QueueRegistration(TestTextureStage::GetClassObject());
    }
    void SetUp() override
    {
        GlTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be checked here before the manager is created.
        if (HasFatalFailure()) return;
        m_manager = static_cast<XOglApiResourceManager*>(QimCreateInstance(CLSID_XOglApiResourceManager));
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override
    {
        m_manager = nullptr;
        GlTest::TearDown();
    }
    static QimPtr<TestTextureStage> MakeStage()
    {
        return static_cast<TestTextureStage*>(QimCreateInstance(CLSID_TestTextureStage));
    }
    // What the draw action does for a stage without a name.
    uint32_t GiveName(TestTextureStage* stage, uint32_t width, uint32_t height)
    {
        uint32_t name = m_manager->AcquireTextureName(width, height);
        EXPECT_NE(name, 0u);
        EXPECT_EQ(m_manager->AttachTexture(stage, name), S_OK);
        stage->m_uApiHandle = name;
        return name;
    }

    QimPtr<XOglApiResourceManager> m_manager;
};

TEST_F(XOglApiResourceManagerTest, IsOneServiceWithTheHandleField)
{
    EXPECT_EQ(QimCreateInstance(CLSID_XOglApiResourceManager), static_cast<IUnknown*>(m_manager.get()));
    EXPECT_EQ(Qimmo::GetInstance()->FindService(CLSID_XOglApiResourceManager), static_cast<IUnknown*>(m_manager.get()));
    auto* fields = static_cast<IXDxFieldManager*>(Qimmo::GetInstance()->GetService(CLSID_XDxFieldManager));
    ASSERT_NE(fields, nullptr);
    // The lower-case query finds a field stored as OpenGLHandle, so the lookup ignores case.
    IXDxFieldDescriptor* field = fields->FindField("openglhandle");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetName(), "OpenGLHandle");
}

TEST_F(XOglApiResourceManagerTest, NamesReturnToThePoolWhenTheirStageEnds)
{
    auto a = MakeStage(), b = MakeStage();
    GlCallRecorder recorder;
    uint32_t na = GiveName(a, 64, 32);
    uint32_t nb = GiveName(b, 64, 32);
    EXPECT_EQ(recorder.Take(), (Calls{"GenTextures(1, *)", "GenTextures(1, *)"}));
    EXPECT_NE(na, nb) << "two live stages of one size hold two names";
    EXPECT_EQ(m_manager->GetHandle(a), na);
    EXPECT_EQ(m_manager->GetHandle(b), nb);
    EXPECT_EQ(m_manager->GetRecordCount(), 2u);

    a = nullptr;  // the stage ends: its record goes, the name is free again
    EXPECT_EQ(m_manager->GetRecordCount(), 1u);
    auto c = MakeStage();
    EXPECT_EQ(GiveName(c, 64, 32), na);
    EXPECT_EQ(recorder.Take(), Calls{}) << "a pooled name needs no GL call";
    // The temporary stage lives until the end of this statement: the name is attached and then
    // freed again, which leaves the records of b and c.
    uint32_t other = GiveName(MakeStage(), 32, 64);
    EXPECT_EQ(recorder.Take(), Calls{"GenTextures(1, *)"});
    EXPECT_NE(other, na);
    EXPECT_NE(other, nb);
    EXPECT_EQ(m_manager->GetRecordCount(), 2u) << "the stage made for the other size has ended";
}

TEST_F(XOglApiResourceManagerTest, GetHandleWithoutARecordIsZero)
{
    auto stage = MakeStage();
    EXPECT_EQ(m_manager->GetHandle(stage), 0u);
    EXPECT_EQ(m_manager->GetHandle(nullptr), 0u);
    EXPECT_EQ(m_manager->AttachTexture(nullptr, 5), E_POINTER);
}

TEST_F(XOglApiResourceManagerTest, DetachClearsTheHandleAndFreesTheName)
{
    auto stage = MakeStage(), stranger = MakeStage();
    uint32_t name = GiveName(stage, 16, 16);
    EXPECT_EQ(m_manager->DetachTexture(stranger), E_FAIL);
    EXPECT_EQ(m_manager->DetachBuffer(stage), E_FAIL) << "the stage has a texture record, not a buffer record";
    EXPECT_EQ(m_manager->DetachTexture(nullptr), E_FAIL);
    EXPECT_EQ(stage->m_uApiHandle, name);

    EXPECT_EQ(m_manager->DetachTexture(stage), S_OK);
    EXPECT_EQ(stage->m_uApiHandle, 0u);
    EXPECT_EQ(m_manager->GetHandle(stage), 0u);
    EXPECT_EQ(m_manager->GetRecordCount(), 0u);
    EXPECT_EQ(m_manager->DetachTexture(stage), E_FAIL);
    EXPECT_EQ(m_manager->AcquireTextureName(16, 16), name);
}

TEST_F(XOglApiResourceManagerTest, AttachingAgainReplacesTheRecord)
{
    auto stage = MakeStage();
    uint32_t first = GiveName(stage, 8, 8);
    // GiveName acquires before it attaches, so the first name is still in use when the second is
    // chosen; AttachTexture then swaps the record and frees the first.
    uint32_t second = GiveName(stage, 8, 8);
    EXPECT_NE(first, second) << "the first name was still in use";
    EXPECT_EQ(m_manager->GetRecordCount(), 1u);
    EXPECT_EQ(m_manager->GetHandle(stage), second);
    EXPECT_EQ(m_manager->AcquireTextureName(8, 8), first) << "the replaced record gave its name back";
}

TEST_F(XOglApiResourceManagerTest, DetachAllClearsEveryOwner)
{
    QimPtr<TestTextureStage> stages[3] = {MakeStage(), MakeStage(), MakeStage()};
    uint32_t names[3];
    // Heights 4, 8 and 16 give each stage a size of its own, so the last loop can expect names[i]
    // back whatever order the slots were freed in.
    for (int i = 0; i < 3; ++i) names[i] = GiveName(stages[i], 4, 4 << i);
    auto buffer = MakeStage();
    // 77 never came from the pool: the manager keeps a buffer name as the caller gives it.
    EXPECT_EQ(m_manager->AttachBuffer(buffer, 77), S_OK);
    EXPECT_EQ(m_manager->GetHandle(buffer), 77u);
    EXPECT_EQ(m_manager->GetRecordCount(), 4u);

    EXPECT_EQ(m_manager->DetachAll(), S_OK);
    EXPECT_EQ(m_manager->GetRecordCount(), 0u);
    for (auto& s : stages) {
        EXPECT_EQ(s->m_uApiHandle, 0u);
        EXPECT_EQ(m_manager->GetHandle(s), 0u);
    }
    // Its m_uApiHandle was 0 from the start, so the clear count is what proves the call.
    EXPECT_EQ(buffer->m_uClears, 1u);
    EXPECT_EQ(m_manager->GetHandle(buffer), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_manager->AcquireTextureName(4, 4 << i), names[i]);
}

TEST_F(XOglApiResourceManagerTest, AnOwnerThatEndsIsNotCalled)
{
    auto stage = MakeStage();
    GiveName(stage, 2, 2);
    auto buffer = MakeStage();
    EXPECT_EQ(m_manager->AttachBuffer(buffer, 9), S_OK);
    stage = nullptr;
    buffer = nullptr;  // a buffer record leaves the list too: nothing is left to point at the ended owner
    EXPECT_EQ(m_manager->GetRecordCount(), 0u);
    // Would call ClearApiHandle on the ended owners if a record had stayed behind.
    EXPECT_EQ(m_manager->DetachAll(), S_OK);
}

TEST_F(XOglApiResourceManagerTest, RecordsKeepTheManager)
{
    auto stage = MakeStage();
    GiveName(stage, 2, 2);
    // A plain pointer that holds no reference. It stays valid through the first
    // ReleaseUnusedServices because the stage's record keeps the manager alive, and must not be
    // used after the second.
    XOglApiResourceManager* manager = m_manager.get();
    m_manager = nullptr;
    Qimmo::GetInstance()->ReleaseUnusedServices();
    EXPECT_EQ(manager->GetHandle(stage), stage->m_uApiHandle) << "the record still holds the manager";
    EXPECT_EQ(XOglApiResourceManager::GetClassObject()->GetLiveCount(), 1u);
    stage = nullptr;  // the last record ends: now only the root object uses the manager
    Qimmo::GetInstance()->ReleaseUnusedServices();
    EXPECT_EQ(XOglApiResourceManager::GetClassObject()->GetLiveCount(), 0u);
}

TEST_F(XOglApiResourceManagerTest, AFullPoolGivesZero)
{
    // Every slot takes a name of its own size.
    std::set<uint32_t> names;
    // Slot i gets size (i + 1) x 1. No stage is attached, so no record exists whose end could free
    // a slot, and the pool stays full.
    for (uint32_t i = 0; i < XOglApiResourceManager::kPoolSize; ++i) names.insert(m_manager->AcquireTextureName(i + 1, 1));
    EXPECT_EQ(names.size(), XOglApiResourceManager::kPoolSize);
    EXPECT_EQ(names.count(0), 0u);
    GlCallRecorder recorder;
    EXPECT_EQ(m_manager->AcquireTextureName(1, 1), 0u) << "the name of size 1 x 1 is in use";
    // Here no slot has the size, and none is empty to take it; both refusals come without a GL
    // call.
    EXPECT_EQ(m_manager->AcquireTextureName(1, 2), 0u);
    EXPECT_EQ(recorder.Take(), Calls{});
    // A slot that becomes free serves its own size again.
    auto stage = MakeStage();
    // Slot 41 was filled with i = 41, hence size 42 x 1. Attaching its name gives the slot an
    // owner, whose end frees it.
    uint32_t name = m_manager->GetPool()[41].uName;
    ASSERT_EQ(m_manager->AttachTexture(stage, name), S_OK);
    stage = nullptr;
    EXPECT_EQ(m_manager->GetPool()[41].bInUse, 0);
    EXPECT_EQ(m_manager->AcquireTextureName(42, 1), name);
}

TEST_F(XOglApiResourceManagerTest, WithoutAGlContextNoNameIsMade)
{
    // With no current context GL makes no name; the caller then gets 0, the same answer as for a
    // full pool.
    m_pSurface->ReleaseCurrent();
    EXPECT_EQ(m_manager->AcquireTextureName(4, 4), 0u);
    EXPECT_EQ(m_manager->GetPool()[0].uName, 0u) << "the slot stays empty";
}

}  // namespace
