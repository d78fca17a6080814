// Mesh instances from a bundle drawn on the test pbuffer: two instances of one mesh, each in
// its own colour where its position puts it, and a clip moving one of them while the other
// stays, as each animates its own copy of the graph.
#include <gtest/gtest.h>

#include <cstring>

#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/shading/XShader.h"
#include "tests/render/RenderTest.h"
#include "tests/scene/animation/AnimTestSupport.h"
#include "tests/support/GlTest.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

QimPtr<IXGraphSet> NewSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

// "tile": Model > Tile > a square from -0.25 to 0.25 (two triangles), one colour per instance;
// its clip "Slide" (1 s) moves Tile's x from 0 to 0.5.
std::string TileBundle()
{
    XGroup* model = QimNewContainer<XGroup>();
    model->SetName("Model");
    model->SetCore(QimNewContainer<XTransform>());
    XGroup* tile = QimNewContainer<XGroup>();
    tile->SetName("Tile");
    XTransform* tileCore = QimNewContainer<XTransform>();
    tile->SetCore(tileCore);
    XTriangleSet* square = QimNewContainer<XTriangleSet>();
    square->SetPrimitiveCount(2);
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    XMath::XCoord3f* p = coords->GetElements().MakeWritable(6);
    const float q = 0.25f;
    const XMath::XCoord3f corners[6] = {{-q, -q, 0}, {q, -q, 0}, {-q, q, 0}, {q, -q, 0}, {q, q, 0}, {-q, q, 0}};
    for (int i = 0; i < 6; ++i) p[i] = corners[i];
    square->SetCoordSet(coords);
    XShape* shape = QimNewContainer<XShape>();
    shape->SetShader(QimNewContainer<XSimpleShader>());
    shape->SetGeometry(square);
    tile->GetChildren().Append(shape);
    model->GetChildren().Append(tile);

    QimPtr<XAnimClipLibrary> library = NewLibrary();
    library->SetEntryCount(1);
    SetEntry(library, 0, "Tile", FieldIndex(tileCore, "Translate"), 0, kAnimEntryCore);
    XAnimCurveArray* curves = nullptr;
    EXPECT_EQ(library->AddClipWithCurves({"Slide", 1.0f}, &curves, 1), S_OK);
    (*curves)[0] = {CurveFlags(kAnimCurveContributes, 0, 0), 0, {Key(0, 0), Key(1, 0.5f)}};
    EXPECT_EQ(library->Cull(), S_OK);

    QimPtr<IXGraphSet> set = NewSet();
    set->AddGraph(&GUID_GeometryGraph, model, "Model");
    set->AddGraph(&GUID_AnimClipLibrary, library.get(), "Clips");
    QimPtr<XMeshDescriptor> mesh = QimNewObject<XMeshDescriptor>();
    mesh->SetResourceId("tile");
    mesh->SetFlags(kMeshConstColour);
    EXPECT_EQ(mesh->SetGraphSet(set), S_OK);
    QimPtr<IXGraphSet> bundle = NewSet();
    bundle->AddGraph(&GUID_GeometryGraph, mesh.get(), "tile");
    return WriteObjectFile(bundle);
}

class MeshFrame : public RenderTestBase<GlTest> {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        ASSERT_EQ(resources->SetPoolSize(kResourceMesh, 4), S_OK);
        manager = NewGreyScreenManager(kWidth, kHeight, 1);  // 0.25 units a pixel
        ASSERT_TRUE(manager);
        const std::string bytes = TileBundle();
        ASSERT_EQ(resources->LoadBundleEx("tiles", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
    void TearDown() override
    {
        manager = nullptr;
        RenderTestBase::TearDown();
    }
    XMeshInstance* Make(QimPtr<IXResourceInstance>* pHeld, XMath::XVector3f at, float r, float g, float b)
    {
        EXPECT_EQ(resources->CreateInstance("tile", pHeld->Receive(), 0, 0), S_OK);
        auto* mesh = static_cast<XMeshInstance*>(pHeld->get());
        if (!mesh) return nullptr;
        mesh->SetPosition(&at, 0);
        EXPECT_EQ(mesh->SetColour(r, g, b, 1), S_OK);
        return mesh;
    }
    static void ExpectAt(std::initializer_list<std::array<int, 2>> pixels, Rgba want, const char* what)
    {
        for (const auto& xy : pixels) {
            const Rgba got = ReadPixel(xy[0], xy[1]);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << xy[0] << "," << xy[1];
        }
    }

    QimPtr<XIPhoneRenderManager> manager;
};

// Pixel i spans x (and y) from -1 + 0.25 i to -1 + 0.25 (i + 1); a square centred on c covers
// the two pixels whose centres are c - 0.125 and c + 0.125. Red at (-0.5, -0.5): pixels 1
// and 2 both ways; blue at (0, 0.5): pixels 3 and 4 across, 5 and 6 up; after the slide blue
// is at (0.5, 0.5): pixels 5 and 6 across.
TEST_F(MeshFrame, EachInstanceDrawsInItsColourAndOnlyThePlayingOneMoves)
{
    QimPtr<IXResourceInstance> ha, hb;
    XMeshInstance* red = Make(&ha, {-0.5f, -0.5f, 0}, 1, 0, 0);
    XMeshInstance* blue = Make(&hb, {0, 0.5f, 0}, 0, 0, 1);
    ASSERT_TRUE(red && blue);
    const Rgba kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255}, kGrey = {51, 51, 51, 255};
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{1, 1}, {2, 2}, {1, 2}}, kRed, "red");
    ExpectAt({{3, 5}, {4, 6}}, kBlue, "blue");
    ExpectAt({{0, 0}, {5, 5}, {3, 3}}, kGrey, "clear");

    int32_t id = -1;
    ASSERT_EQ(blue->PlayAnimByName("Slide", 0, 1.0f, &id), S_OK);
    ASSERT_EQ(resources->Update(2.0f), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{5, 5}, {6, 6}}, kBlue, "blue after the slide");
    ExpectAt({{3, 5}, {4, 6}}, kGrey, "where blue was");
    ExpectAt({{1, 1}, {2, 2}}, kRed, "red stays");
}

}  // namespace
