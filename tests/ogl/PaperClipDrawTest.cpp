// A cut-out animation drawn by the GL draw action on the test pbuffer: its shape shows the
// frame the instance built, in the override's colour.
#include "src/scene/animation/XPaperClipInstance.h"
#include "tests/ogl/DrawActionTest.h"
#include "tests/scene/animation/PaperClipFixture.h"

namespace {

// One triangle (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5) over two frames; frame 1 moves it up by
// a quarter of the view (0.5, two pixels).
QimPtr<XPaperClipLibrary> TriangleLibrary()
{
    QimPtr<XPaperClipLibrary> library(QimNewContainer<XPaperClipLibrary>());
    library->SetShader(QimNewContainer<XSimpleShader>());
    library->SetAxis(kPaperAxis_Z);
    library->SetStatus(kPaperLib_Complete);
    library->SetNumNodes(1);
    library->SetNumTexFrames(1);
    library->SetNumPaperClips(1);
    library->SetFrameTimeLength(1.0f);
    FillArray(library->GetFrameUVs(), {0.0f, 0.0f, 1.0f, 1.0f});
    library->GetPaperNodes().Append(NewPaperNode("Sail", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}}));
    XPaperClip* clip = QimNewContainer<XPaperClip>();
    clip->SetNumFrames(2);
    clip->SetFrameNodeSize(3);
    FillArray<uint32_t>(clip->GetActiveNodeElements(), {1});
    FillArray<uint32_t>(clip->GetNodeOffsets(), {0});
    FillArray<uint8_t>(clip->GetNodeOrder(), {0});
    FillArray<int16_t>(clip->GetFrameData(), {128, 0, 0, 128, 0, 0, 0, 0, 0, 64, 0});
    library->GetPaperClips().Append(clip);
    return library;
}

}  // namespace

TEST_F(DrawActionTest, CutOutShapeDrawsTheFrameItBuilt)
{
    QimPtr<XPaperClipLibrary> library = TriangleLibrary();
    QimPtr<XPaperClipInstance> instance(QimNewObject<XPaperClipInstance>());
    // The test appends no shape to m_root itself; what Apply draws below comes from the instance
    // set up on that root.
    ASSERT_EQ(instance->Setup(library, m_root), S_OK);
    ASSERT_EQ(instance->SetNodeOverride(0, 0, 0xFF00FF00u, 0, 0, 0), S_OK);  // green
    instance->Play(0, false);
    struct Pixel {
        int x, y;
        bool inside;
    };
    // Pixel (2, 2) has its centre at 2.5 / 4 - 1 = -0.375 on both axes, inside the triangle, whose
    // slanted edge is x + y = 0. (5, 5) lies past that edge at 0.375 + 0.375, (2, 0) below the
    // base and (6, 2) to the right.
    const Pixel frame0[] = {{2, 2, true}, {2, 0, false}, {4, 2, true}, {5, 5, false}, {2, 4, true}, {6, 2, false}};
    // The frame 0 points moved up two rows. (2, 2) turns from inside to outside, so a shape stuck
    // on frame 0 fails here.
    const Pixel frame1[] = {{2, 4, true}, {2, 2, false}, {4, 4, true}, {5, 7, false}, {2, 6, true}, {6, 4, false}};
    const Pixel* frames[] = {frame0, frame1};
    for (int f = 0; f < 2; ++f) {
        // A frame lasts 1.0, so clip time f is the start of frame f.
        instance->SetClipTime(static_cast<float>(f));
        instance->Update(0);
        // Without this the green of frame 0 would still stand at (2, 2) when frame 1 is read.
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        for (int i = 0; i < 6; ++i) {
            const Pixel& q = frames[f][i];
            ExpectNear(ReadPixel(q.x, q.y), q.inside ? Rgba{0, 255, 0, 255} : Rgba{51, 51, 51, 255}, "cut-out");
        }
    }
    // Two Apply calls have run, so a value of 1 also shows that the count does not add up across
    // them.
    EXPECT_EQ(m_action->GetPrimitiveCount(), 1);
}
