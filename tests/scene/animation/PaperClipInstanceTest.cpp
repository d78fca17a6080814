// The cut-out animation instance: the exact vertices, texture coordinates and colours of each
// frame of the two-node fixture, clip timing, node overrides, and libraries it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "src/scene/animation/XPaperClipInstance.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/PaperClipFixture.h"

namespace {

// One expected vertex: the position after the node's transform and the texture coordinates after
// mapping into the node's texture frame. In frame 1 the node coordinate (1, 0) becomes (0.5 + 1 *
// 0.5, 0.5 + 0 * 0.5) = (1, 0.5).
struct Vertex {
    float x, y, z, u, v;
};

// Gives each test a fresh fixture library, an empty group to attach to and an instance on which
// Setup has not been called, so a test may still alter the library first.
class PaperClipInstance : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        library = TwoNodeLibrary();
        parent = QimNewContainer<XGroup>();
        instance = QimNewObject<XPaperClipInstance>();
    }
    void TearDown() override
    {
        // The pointers are cleared before the base class tears down. Left to the members'
        // destructors, the objects would outlive SceneTest::TearDown, because gtest destroys the
        // fixture object only afterwards.
        instance = nullptr;
        parent = nullptr;
        library = nullptr;
        SceneTest::TearDown();
    }

    // Compares the instance's three vertex arrays with the expected list. The colour applies from
    // vertex 3 on, which is the body, while the arm's first three vertices must stay white. The
    // helper reads what the last rebuild left behind, so a test calls Update first when it expects
    // new vertices.
    void ExpectVertices(const std::vector<Vertex>& expected, uint32_t colour = 0xFFFFFFFFu)
    {
        const XMFArray<XMath::XCoord3f>& p = instance->GetPositions()->GetElements();
        const XMFArray<XMath::XCoord2f>& t = instance->GetTexCoords()->GetElements();
        const XMFArray<XMath::XColor4ub>& c = instance->GetColours()->GetElements();
        // A fatal check, since the loop below indexes the arrays up to the expected size.
        ASSERT_EQ(p.GetCount(), expected.size());
        for (uint32_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(p[i].x, expected[i].x, 1e-6f) << i;
            EXPECT_NEAR(p[i].y, expected[i].y, 1e-6f) << i;
            EXPECT_EQ(p[i].z, expected[i].z) << i;
            EXPECT_EQ(t[i].x, expected[i].u) << i;
            EXPECT_EQ(t[i].y, expected[i].v) << i;
            // Packs the channels with alpha on top and red lowest, the order in which the override
            // colours are written: 0x80402010 is alpha 0x80, blue 0x40, green 0x20, red 0x10.
            const uint32_t packed = uint32_t{c[i].a} << 24 | uint32_t{c[i].b} << 16 | uint32_t{c[i].g} << 8 | c[i].r;
            EXPECT_EQ(packed, i < 3 ? 0xFFFFFFFFu : colour) << i;
        }
    }

    QimPtr<XPaperClipLibrary> library;
    QimPtr<XGroup> parent;
    QimPtr<XPaperClipInstance> instance;
};

// The arm's three vertices, then the body's.
const std::vector<Vertex> kFrames[] = {
    {{2, 1, 1, 0, 0}, {3, 1, 1, 0.5f, 0}, {2, 2, 1, 0, 0.5f}, {0, 0, 0, 0, 0}, {2, 0, 0, 0.5f, 0}, {0, 2, 0, 0, 0.5f}},
    {{2, 1, 1, 0.5f, 0.5f},
     {2, 2, 1, 1, 0.5f},
     {1, 1, 1, 0.5f, 1},
     {1, 0, 0, 0.5f, 0.5f},
     {3, 0, 0, 1, 0.5f},
     {1, 2, 0, 0.5f, 1}},
    {{2, 1, 1, 0, 0},
     {1, 1, 1, 0.5f, 0},
     {2, 0, 1, 0, 0.5f},
     {-0.5f, 0.5f, 0, 0, 0},
     {1.5f, 0.5f, 0, 0.5f, 0},
     {-0.5f, 2.5f, 0, 0, 0.5f}},
};

}  // namespace

// Setup alone must already show frame 0, before any clip is played. After that the clip time is
// placed on each frame in turn and the whole vertex list compared.
TEST_F(PaperClipInstance, BuildsEveryFrameOfTheFixture)
{
    ASSERT_EQ(instance->Setup(library, parent), S_OK);
    ASSERT_EQ(parent->GetChildren().GetCount(), 1u);
    XShape* shape = instance->GetShape();
    EXPECT_EQ(parent->GetChildren()[0], shape);
    // The radius is far larger than the triangles, which reach only a few units, so it does not
    // follow from the vertices.
    EXPECT_EQ(shape->GetBounds().Radius, 50000.0f);
    XTriangleSet* faces = static_cast<XTriangleSet*>(shape->GetGeometry());
    EXPECT_EQ(faces->GetPrimitiveCount(), 2u);
    EXPECT_EQ(faces->GetCoordSet(), instance->GetPositions());
    ExpectVertices(kFrames[0]);
    ASSERT_EQ(instance->Play(instance->FindClip("Wave"), false), S_OK);
    for (uint32_t f = 0; f < 3; ++f) {
        instance->SetClipTime(static_cast<float>(f));
        // An elapsed time of 0 rebuilds the vertices without moving the clip time. With frames of
        // length 1, clip time f selects frame f.
        instance->Update(0);
        EXPECT_EQ(instance->GetFrame(), f);
        // Worked for the arm's second vertex in frame 1: (1, 0) turned by (0 -1 1 0) is (0, 1),
        // and the base translation (2, 1) makes it (2, 2).
        ExpectVertices(kFrames[f]);
    }
    XMath::XMatrix43f m;
    ASSERT_EQ(instance->GetNodeTransform(1, &m), S_OK);
    // The arm in frame 2, the last one shown. Rows 0 to 2 hold the half turn from the frame data;
    // row 3 holds the translation (2, 1, 0), which comes from the base pose because active bits 6
    // leave translation out of the arm's frame data.
    const float expected[4][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {2, 1, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r][c], expected[r][c]) << r << c;
    // The library has nodes 0 and 1 and the single clip 0, so node 2 and clip 1 are the first
    // numbers out of range.
    EXPECT_EQ(instance->GetNodeTransform(2, &m), E_INVALIDARG);
    EXPECT_EQ(instance->FindClip("Run"), kPaperNoClip);
    EXPECT_EQ(instance->Play(1, false), E_INVALIDARG);
}

// An override names a node and the slot that stores it; GetNodeOverride reads it back by slot.
// Here slot 3 acts on node 0, the body, so the arm's vertices must not change.
TEST_F(PaperClipInstance, OverridesTurnMoveAndColourANode)
{
    ASSERT_EQ(instance->Setup(library, parent), S_OK);
    const float quarter = 1.57079632679f;
    // A quarter turn has c = 0 and s = 1. Body vertex (2, 0) becomes (0, -2) and, with the offset
    // (10, 20), lands on (10, 18); vertex (0, 2) becomes (2, 0) and lands on (12, 20).
    ASSERT_EQ(instance->SetNodeOverride(0, 3, 0x80402010u, 10, 20, quarter), S_OK);
    instance->Play(0, false);
    instance->Update(0);
    // (x, y) becomes (x c + y s, y c - x s), then the offset.
    ExpectVertices({kFrames[0][0], kFrames[0][1], kFrames[0][2], {10, 20, 0, 0, 0}, {10, 18, 0, 0.5f, 0},
                    {12, 20, 0, 0, 0.5f}},
                   0x80402010u);
    float x = 0, y = 0, angle = 0;
    uint32_t colour = 0;
    ASSERT_EQ(instance->GetNodeOverride(3, &x, &y, &angle, &colour), S_OK);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    // Offset and colour come back exactly, the angle only to within a thousandth.
    EXPECT_NEAR(angle, quarter, 1e-3f);
    EXPECT_EQ(colour, 0x80402010u);
    // An angle this close to zero reads back as exactly 0. The getter accepts null for the values
    // the caller does not want.
    ASSERT_EQ(instance->SetNodeOverride(1, 4, 0, 0, 0, 0.000005f), S_OK);
    ASSERT_EQ(instance->GetNodeOverride(4, nullptr, nullptr, &angle, nullptr), S_OK);
    EXPECT_EQ(angle, 0.0f);
    // Node 64 and slot 10 are both refused.
    EXPECT_EQ(instance->SetNodeOverride(64, 0, 0, 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(instance->SetNodeOverride(0, 10, 0, 0, 0, 0), E_INVALIDARG);
    instance->ClearNodeOverrides();
    // Clearing the slots is followed by an Update, which rebuilds the vertices from the clip's own
    // pose.
    instance->Update(0);
    ExpectVertices(kFrames[0]);
}

TEST_F(PaperClipInstance, ClipTimePastTheEndLoopsOrStops)
{
    // One node whose translation x is the frame number, over four frames of length 1.
    XPaperClip* clip = library->GetPaperClips()[0];
    clip->SetNumFrames(4);
    // Three values per frame, the translation alone. The data is two base poses of 8 values and
    // three later frames of 3, so 16 + 9 = 25 values; x is 128, 256 and 384, which at 128 to the
    // unit is 1, 2 and 3.
    clip->SetFrameNodeSize(3);
    FillArray<uint32_t>(clip->GetActiveNodeElements(), {1, 0});
    FillArray<uint32_t>(clip->GetNodeOffsets(), {0, 0});
    // Node 1 is left out of the draw order, so the body's vertices are the first in the arrays.
    FillArray<uint8_t>(clip->GetNodeOrder(), {0});
    FillArray<int16_t>(clip->GetFrameData(), {128, 0, 0, 128, 0, 0, 0, 0, 128, 0, 0, 128, 0, 0, 0, 0, 128, 0, 0,
                                              256, 0, 0, 384, 0, 0});
    ASSERT_EQ(instance->Setup(library, parent), S_OK);
    // The body's first vertex lies at the origin, so its x is the translation itself and tells
    // which frame was built.
    auto shownX = [&] { return instance->GetPositions()->GetElements()[0].x; };
    const struct {
        bool loop;
        float clipTime;
        uint32_t frame;
        float clipTimeAfter;
        uint8_t playing;
    } cases[] = {
        {true, 5.5f, 1, 0.0f, 1},   // past the end once: frame f - 4, clip time back to 0
        {false, 5.5f, 3, 5.5f, 0},  // the last frame, stopped
        {true, 9.5f, 1, 0.0f, 1},   // past it twice in one update: taken modulo the frames
        {true, 2.5f, 2, 2.5f, 1},
    };
    for (const auto& c : cases) {
        // Play is called again for each case, since the case that does not loop leaves the
        // instance stopped.
        instance->Play(0, c.loop);
        instance->SetClipTime(c.clipTime);
        instance->Update(0);
        EXPECT_EQ(instance->GetFrame(), c.frame) << c.clipTime;
        EXPECT_EQ(shownX(), static_cast<float>(c.frame)) << c.clipTime;
        EXPECT_EQ(instance->GetClipTime(), c.clipTimeAfter) << c.clipTime;
        // Starts at a value that is neither 0 nor 1, so a call that wrote nothing would fail the
        // check.
        uint8_t playing = 9;
        instance->IsPlaying(&playing);
        EXPECT_EQ(playing, c.playing) << c.clipTime;
    }
}

// Update builds the frame for the current clip time and then adds elapsed time times rate, so the
// result of an advance appears one update later.
TEST_F(PaperClipInstance, TheFrameShownIsTheOneBeforeTheAdvance)
{
    ASSERT_EQ(instance->Setup(library, parent), S_OK);
    instance->Play(0, true);
    instance->SetRate(2.0f);
    instance->SetClipTime(0);
    instance->Update(0.75f);  // shows frame 0, then clip time 1.5
    EXPECT_EQ(instance->GetFrame(), 0u);
    EXPECT_EQ(instance->GetClipTime(), 1.5f);
    // Builds frame 1 from clip time 1.5; the further 1.5 it adds is not shown, because the clip
    // time is set again before the next update.
    instance->Update(0.75f);
    EXPECT_EQ(instance->GetFrame(), 1u);
    // With advancing off, five units of elapsed time leave the clip time at 2, yet the frame for
    // it is still built.
    instance->SetAdvance(false);
    instance->SetClipTime(2.0f);
    instance->Update(5.0f);
    EXPECT_EQ(instance->GetClipTime(), 2.0f);
    ExpectVertices(kFrames[2]);
    // Stop puts the frame number back to 0 but leaves the vertex arrays as the last Update filled
    // them.
    instance->Stop();
    EXPECT_EQ(instance->GetFrame(), 0u);
    ExpectVertices(kFrames[2]);  // not rebuilt
}

TEST_F(PaperClipInstance, LibrariesWhoseTablesDisagreeAreRefused)
{
    // Looks the clip up at each call, because the loop replaces the library before it applies a
    // fault.
    auto clip = [&] { return library->GetPaperClips()[0]; };
    // Each entry breaks one rule of a valid library. Frame data needs 2 * 8 + 2 * 9 = 34 values,
    // so 33 is one short. Offset 5 plus the arm's 5 values runs past the frame size of 9. Value 24
    // is the arm's texture frame in frame 1 and value 7 the body's in the base pose; both must be
    // 0 or 1.
    const std::vector<std::function<void()>> faults = {
        [&] { library->SetStatus(kPaperLib_NodesComplete); },
        [&] { library->SetFrameTimeLength(0); },
        [&] { library->SetFrameTimeLength(-1); },
        [&] { library->SetNumNodes(3); },
        [&] { library->SetNumTexFrames(3); },
        [&] { library->SetNumPaperClips(0); },
        [&] { library->SetNumPaperClips(2); },
        [&] { library->GetPaperNodes()[1]->GetUVs().MakeWritable(4); },
        [&] { clip()->SetNumFrames(0); },
        [&] { clip()->SetNumFrames(0xFFFFFFFFu); },
        [&] { clip()->GetFrameData().MakeWritable(33); },
        [&] { clip()->GetActiveNodeElements().MakeWritable(1); },
        [&] { clip()->GetNodeOffsets().MakeWritable(1); },
        [&] { clip()->GetNodeOffsets().MakeWritable(2)[1] = 5; },
        [&] { clip()->GetNodeOrder().MakeWritable(2)[1] = 2; },
        [&] { FillArray<uint8_t>(clip()->GetNodeOrder(), {1, 0, 0}); },
        [&] { clip()->GetFrameData().MakeWritable(34)[24] = 2; },
        [&] { clip()->GetFrameData().MakeWritable(34)[7] = -1; },
    };
    // The untouched fixture is accepted, so each refusal below is due to the fault applied.
    EXPECT_TRUE(library->IsPlayable());
    for (size_t i = 0; i < faults.size(); ++i) {
        library = TwoNodeLibrary();
        faults[i]();
        EXPECT_FALSE(library->IsPlayable()) << i;
        QimPtr<XPaperClipInstance> refused(QimNewObject<XPaperClipInstance>());
        EXPECT_EQ(refused->Setup(library, parent), E_FAIL) << i;
        // A refused Setup leaves no shape behind, and a later Update reports failure instead of
        // working on absent arrays.
        EXPECT_EQ(refused->GetShape(), nullptr) << i;
        EXPECT_EQ(refused->Update(1), E_FAIL) << i;
    }
    EXPECT_EQ(parent->GetChildren().GetCount(), 0u);
}

// Setup checks the library once, but the library stays shared and can change afterwards. Update
// must then skip what no longer fits and still return S_OK.
TEST_F(PaperClipInstance, ALibraryChangedAfterSetupIsReadOnlyInsideItsTables)
{
    ASSERT_EQ(instance->Setup(library, parent), S_OK);
    instance->Play(0, true);
    // The arm grows a vertex the shape has no room for and loses its texture coordinates;
    // the body's texture frame table shrinks.
    library->GetPaperNodes()[1]->GetPositions().MakeWritable(4);
    // Four floats are one texture frame, so texture frame 1, which the body uses in clip frame 1,
    // no longer exists.
    library->GetFrameUVs().MakeWritable(4);
    instance->SetClipTime(1);
    EXPECT_EQ(instance->Update(0), S_OK);
    // The body, drawn second, now starts at vertex 0; its frame-1 texture frame is gone, so it
    // is left out and the arm's old vertices stay.
    ExpectVertices(kFrames[0]);
    // The clip being played is removed altogether. Update still succeeds, although the name can no
    // longer be found.
    library->GetPaperClips().Remove(0, 1);
    EXPECT_EQ(instance->Update(0), S_OK);
    EXPECT_EQ(instance->FindClip("Wave"), kPaperNoClip);
}
