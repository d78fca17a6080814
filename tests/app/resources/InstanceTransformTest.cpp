// The instance base's transform model on a recording kind: the lone instance's apply calls, the
// world matrices handed down to children (checked against a row-vector computation of the
// test's own, in double precision), the transform flags, detachment, recycling and the pool's
// per-descriptor count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/resources/XResourceInstance.h"
#include "tests/app/resources/RowMatrices.h"
#include "tests/support/DebugCapture.h"

namespace {

using XMath::XMatrix43f;
using XMath::XVector3f;

// Records every apply call as text and the last matrix it was given.
class RecordingKind : public XResourceInstance {
public:
    uint32_t GetKind() override { return kResourceNull; }
    const char* GetClassName() override { return "RecordingKind"; }
    HRESULT Update(float) override { return S_OK; }
    uint8_t GetSectionId() override { return 0; }
    HRESULT ApplyPosition(const XVector3f* p) override { return Log("position", p); }
    HRESULT ApplyRotation(const XVector3f* p) override { return Log("rotation", p); }
    HRESULT ApplyScale(const XVector3f* p) override { return Log("scale", p); }
    // Attached instances are given a whole matrix, lone ones the separate parts, so the recorded
    // names tell which way a change went.
    HRESULT ApplyMatrix(const XMatrix43f& m) override
    {
        calls.push_back("matrix");
        matrix = m;
        return S_OK;
    }
    HRESULT ApplyVisibility(bool visible) override
    {
        calls.push_back(visible ? "show" : "hide");
        return S_OK;
    }
    HRESULT Recycle() override
    {
        // The base clean-up runs while the slot is still taken; its result is kept so that the
        // slot goes back even when the clean-up fails.
        const HRESULT hr = XResourceInstance::Recycle();
        Pool().Give(GetPoolIndex());
        return hr;
    }
    void FileUnder(uint16_t slot) { m_uDescriptorSlot = slot; }

    static XInstancePool<RecordingKind>& Pool()
    {
        // The tests share one pool, built on first use, so the fixture sizes it before each test
        // and empties it afterwards.
        static XInstancePool<RecordingKind> s_pool;
        return s_pool;
    }

    std::vector<std::string> calls;
    XVector3f last = {};
    XMatrix43f matrix = {};

private:
    HRESULT Log(const char* what, const XVector3f* p)
    {
        calls.push_back(what);
        last = *p;
        return S_OK;
    }
};

class InstanceTransform : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RecordingKind::Pool().Resize(4), S_OK); }
    void TearDown() override { EXPECT_EQ(RecordingKind::Pool().Resize(0), S_OK); }

    // These belong to the fixture, not to the pool, so the tests must not release them: Recycle
    // would give back a slot they never took.
    RecordingKind a, b, c;
};

TEST_F(InstanceTransform, ALoneInstanceAppliesEachPartAndSkipsUnchangedBits)
{
    const XVector3f p = {1, 2, 3};
    EXPECT_EQ(a.SetPosition(&p, 0), S_OK);
    EXPECT_EQ(a.SetPosition(&p, 0), S_OK);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"position"})) << "the same bits a second time: nothing applied";
    EXPECT_EQ(a.SetPosition(&p, kForceApply), S_OK);
    // The two zeros compare equal as floats but differ in the sign bit. Since the bits are
    // compared and the rotation starts at 0.0, -0.0 is applied, 0.0 is applied, and the second 0.0
    // is skipped.
    const XVector3f zero = {0, 0, 0}, minusZero = {-0.0f, 0, 0};
    a.SetRotation(&minusZero, 0);
    a.SetRotation(&zero, 0);
    a.SetRotation(&zero, 0);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"position", "position", "rotation", "rotation"}))
        << "-0.0 over 0.0 and back are changes";
    const XVector3f flat = {2, 3, 0};
    DebugCapture log;
    EXPECT_EQ(a.SetScale(&flat, 0), S_OK);
    EXPECT_EQ(log.Text(), "ERROR: XResourceInstance::SetScale - Z scale must NOT be zero");
    EXPECT_EQ(a.GetScale()->x, 2.0f);
    EXPECT_EQ(a.GetScale()->z, 0.0f) << "kept";
    EXPECT_EQ(a.calls.back(), "scale");
    EXPECT_FALSE(a.IsVisible()) << "until a kind's Initialise shows it";
    EXPECT_EQ(a.SetVisible(false), S_OK);
    // Two positions, two rotations and one scale make 5; showing and hiding then add one call
    // each, hence 7 below.
    EXPECT_EQ(a.calls.size(), 5u) << "no change, no call";
    EXPECT_EQ(a.SetVisible(true), S_OK);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_EQ(a.SetVisible(false), S_OK);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_EQ(a.calls.size(), 7u);
    EXPECT_EQ(a.calls.back(), "hide");
}

TEST_F(InstanceTransform, AttachedInstancesApplyWorldMatricesThroughTheChain)
{
    // Different values on each axis make a swapped axis or a wrong order of turns show up in the
    // result.
    const XVector3f pa = {3, -1, 2}, ra = {0.3f, -0.7f, 1.1f}, sa = {2, 0.5f, 1.5f};
    const XVector3f pb = {0.5f, 4, -2}, rb = {-0.2f, 0.4f, 0.9f}, sb = {1, 3, 0.25f};
    const XVector3f pc = {1, 1, 1};
    a.SetPosition(&pa, 0);
    a.SetRotation(&ra, 0);
    a.SetScale(&sa, 0);
    b.SetPosition(&pb, 0);
    b.SetRotation(&rb, 0);
    b.SetScale(&sb, 0);
    a.calls.clear();
    b.calls.clear();
    ASSERT_EQ(a.AttachChild(&b, "ignored by the base"), S_OK);
    EXPECT_EQ(b.GetParent(), &a);
    EXPECT_EQ(a.GetChildCount(), 1u);
    // b's own transform comes first, then a's, as row vectors are multiplied from the left.
    const M43 wa = Local(pa, ra, sa), wb = Then(Local(pb, rb, sb), wa);
    // With a child, a goes over to whole matrices itself, although nothing in its own transform
    // has changed.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"matrix"}));
    ExpectMatrix(a.matrix, wa, "a");
    EXPECT_EQ(b.calls, (std::vector<std::string>{"matrix"})) << "the child's position re-run";
    ExpectMatrix(b.GetParentMatrix(), wa, "b's parent matrix");
    ExpectMatrix(b.matrix, wb, "b");

    ASSERT_EQ(b.AttachChild(&c, nullptr), S_OK);
    c.SetPosition(&pc, 0);
    ExpectMatrix(c.matrix, Then(Local(pc, {0, 0, 0}, {1, 1, 1}), wb), "c under b under a");
    a.calls.clear();
    c.calls.clear();
    // A rotation of the top reaches every descendant through its own setter.
    const XVector3f ra2 = {0, 0, 0.5f};
    a.SetRotation(&ra2, 0);
    const M43 wa2 = Local(pa, ra2, sa);
    ExpectMatrix(a.matrix, wa2, "a rotated");
    ExpectMatrix(c.matrix, Then(Local(pc, {0, 0, 0}, {1, 1, 1}), Then(Local(pb, rb, sb), wa2)), "c after a's rotation");
    EXPECT_EQ(c.calls, (std::vector<std::string>{"matrix"}));
    XMatrix43f world;
    EXPECT_EQ(b.GetWorldMatrix(&world), S_OK);
    ExpectMatrix(world, Then(Local(pb, rb, sb), wa2), "GetWorldMatrix");
}

TEST_F(InstanceTransform, TransformFlagsFilterWhatTheChildrenInherit)
{
    const XVector3f pa = {3, -1, 2}, ra = {0.3f, -0.7f, 1.1f}, sa = {2, 0.5f, 1.5f};
    const XVector3f pb = {0.5f, 4, -2};
    a.SetPosition(&pa, 0);
    a.SetRotation(&ra, 0);
    a.SetScale(&sa, 0);
    ASSERT_EQ(a.AttachChild(&b, nullptr), S_OK);
    b.SetPosition(&pb, 0);
    // Bit 1 keeps the position, 2 the rotation and 4 the scale, and what is left out is replaced
    // by its neutral value. So 6 hands down turn and scale at the origin, and 0 the identity.
    const struct {
        uint8_t flags;
        M43 handed;
    } cases[] = {
        {1, Local(pa, {0, 0, 0}, {1, 1, 1})},
        {2, Local({0, 0, 0}, ra, {1, 1, 1})},
        {4, Local({0, 0, 0}, {0, 0, 0}, sa)},
        {6, Local({0, 0, 0}, ra, sa)},
        {0, kIdentity43},
        {7, Local(pa, ra, sa)},
    };
    for (const auto& k : cases) {
        // Setting the flags must itself push the new matrix to the children, since no setter of a
        // is called between the rows.
        ASSERT_EQ(a.SetTransformFlags(k.flags), S_OK);
        ExpectMatrix(b.GetParentMatrix(), k.handed, "flags " + std::to_string(k.flags));
        ExpectMatrix(b.matrix, Then(Local(pb, {0, 0, 0}, {1, 1, 1}), k.handed), "child world");
    }
    // With flags 0 an attached parent hands down its own parent matrix.
    ASSERT_EQ(c.AttachChild(&a, nullptr), S_OK);
    const XVector3f pc = {-4, 2, 1}, rc = {0, 0, 0.25f};
    c.SetRotation(&rc, 0);
    c.SetPosition(&pc, 0);
    // With a's own parts left out, b gets c's world as if it hung under c directly; a's flags were
    // still 7 from the last row.
    ASSERT_EQ(a.SetTransformFlags(0), S_OK);
    ExpectMatrix(b.GetParentMatrix(), Local(pc, rc, {1, 1, 1}), "flags 0 under a parent");
}

TEST_F(InstanceTransform, DetachingRefusesStrangersAndKeepsTheOrder)
{
    ASSERT_EQ(a.AttachChild(&b, nullptr), S_OK);
    ASSERT_EQ(a.AttachChild(&c, nullptr), S_OK);
    RecordingKind stranger;
    EXPECT_EQ(a.DetachChild(&stranger), E_FAIL);
    EXPECT_EQ(a.GetChildCount(), 2u);
    EXPECT_EQ(a.DetachChild(&b), S_OK);
    EXPECT_FALSE(b.HasParent());
    ASSERT_EQ(a.GetChildCount(), 1u);
    // c moves up from index 1 to 0 as b leaves, so a child's index may not survive a detach.
    EXPECT_EQ(a.GetChild(0), &c);
    EXPECT_EQ(a.DetachChild(&b), E_FAIL);
    // With a child left a change still goes through the matrix; without one, to its slot.
    a.calls.clear();
    const XVector3f p = {1, 0, 0};
    a.SetPosition(&p, 0);
    EXPECT_EQ(a.calls.back(), "matrix");
    EXPECT_EQ(a.DetachChild(&c), S_OK);
    // a already holds p, so the force flag is needed to get a call at all.
    a.SetPosition(&p, kForceApply);
    EXPECT_EQ(a.calls.back(), "position");
}

TEST_F(InstanceTransform, TheLastReleaseDetachesResetsAndReturnsToThePoolLastInFirstOut)
{
    XInstancePool<RecordingKind>& pool = RecordingKind::Pool();
    // Take hands out slots from the top of the four, 3 and then 2, and adds no reference, so the
    // AddRef calls below are the first ones.
    RecordingKind* parent = pool.Take();
    RecordingKind* child = pool.Take();
    ASSERT_EQ(parent->GetPoolIndex(), 3u);
    ASSERT_EQ(child->GetPoolIndex(), 2u);
    child->AddRef();
    parent->AddRef();
    const XVector3f p = {5, 6, 7}, s = {2, 2, 2};
    child->SetPosition(&p, 0);
    child->SetRotation(&p, 0);
    child->SetScale(&s, 0);
    child->SetTransformFlags(3);
    ASSERT_EQ(parent->AttachChild(child, nullptr), S_OK);
    // The last reference runs Recycle, which takes the child off its parent and resets its parts.
    // The slot's memory stays with the pool, so child can still be read here.
    EXPECT_EQ(child->Release(), 0u);
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_FALSE(child->HasParent());
    EXPECT_EQ(child->GetPosition()->x, 0.0f);
    EXPECT_EQ(child->GetRotation()->z, 0.0f);
    EXPECT_EQ(child->GetScale()->y, 1.0f);
    EXPECT_EQ(child->GetTransformFlags(), 3u) << "kept";
    EXPECT_EQ(pool.GetUsed(), 1u);
    EXPECT_EQ(pool.Take(), child) << "last in, first out";
    // Given back by index because Take added no reference that Release could drop.
    pool.Give(child->GetPoolIndex());
    EXPECT_EQ(parent->Release(), 0u);
    EXPECT_EQ(pool.GetUsed(), 0u);
}

TEST_F(InstanceTransform, ThePerDescriptorCountSkipsUnfiledInstances)
{
    XInstancePool<RecordingKind>& pool = RecordingKind::Pool();
    RecordingKind* k[4];
    for (RecordingKind*& p : k) {
        p = pool.Take();
        p->AddRef();
    }
    k[0]->FileUnder(5);
    k[1]->FileUnder(5);
    // The table has slots 0 to 1919, so 1920 is the first one past it; counting it would write
    // outside the vector.
    k[2]->FileUnder(1920);  // past the table
    // k[3] was never filed: kNoIndex.
    std::vector<uint32_t> counts(1920, 0);
    pool.CountInstancesPerDescriptor(counts.data(), 1920);
    EXPECT_EQ(counts[5], 2u);
    // The sum over the whole table shows that the two instances without a valid slot were not
    // counted under some other one.
    uint32_t total = 0;
    for (uint32_t n : counts) total += n;
    EXPECT_EQ(total, 2u);
    k[1]->Release();
    counts.assign(1920, 0);
    pool.CountInstancesPerDescriptor(counts.data(), 1920);
    EXPECT_EQ(counts[5], 1u) << "instances not in use are not counted";
    // k[1] is left out because it was released above; the rest go back before TearDown shrinks the
    // pool to 0.
    for (RecordingKind* p : {k[0], k[2], k[3]}) p->Release();
}

}  // namespace
