// The front-end background's fade model drawn by the render manager on the test pbuffer: its
// shapes' depth test always passes, so it covers a nearer model drawn before it.
#include "game/world/background/FrontendBackground.h"
#include "tests/game/world/mesh/MeshGlTest.h"

namespace {

class FrontendBackgroundGl : public MeshGlTest {
protected:
    uint32_t MeshPoolSize() const override { return 12; }
    // Every layer up to the fade model's (14).
    int32_t LayerCount() const override { return 15; }
    // The square model in the layer at the depth, in its colour.
    QimPtr<XMeshInstance> Square(const char* pName, uint8_t layer, float z, float r, float g)
    {
        QimPtr<XMeshInstance> square = CreateMeshInstance(pName, layer);
        EXPECT_TRUE(square);
        if (!square) return square;
        const XMath::XVector3f at = {0, 0, z};
        square->SetPosition(&at, 0);
        EXPECT_EQ(square->SetColour(r, g, 0, 1), S_OK);
        return square;
    }
};

TEST_F(FrontendBackgroundGl, TheFadeModelCoversANearerModel)
{
    const Rgba kGreen = {0, 255, 0, 255}, kRed = {255, 0, 0, 255};
    // Without the background's change, a plain fade model behind the near square is hidden.
    QimPtr<XMeshInstance> near = Square("Tile", 1, -0.2f, 0, 1);
    {
        QimPtr<XMeshInstance> plain = Square("MenuToBlack", 14, -0.8f, 1, 0);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        ExpectAt({{3, 3}, {4, 4}}, kGreen, "the nearer square over a plain fade model");
    }
    QimPtr<FrontendBackground> background(static_cast<FrontendBackground*>(CreateTaskObject(CLSID_FrontendBackground)));
    background->Init();
    XMeshInstance* fade = background->GetFadeModel();
    ASSERT_TRUE(fade);
    const XMath::XVector3f far = {0, 0, -0.8f};
    fade->SetPosition(&far, 0);
    ASSERT_EQ(fade->SetColour(1, 0, 0, 1), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{3, 3}, {4, 4}}, kRed, "the background's fade model over the nearer square");
}

}  // namespace
