// The scene unit queues its classes in the unit's registration order. The golden list is
// typed from that order.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "src/scene/particles/ParticleClassTable.h"
#include "tests/scene/SceneTest.h"

namespace {

// Order matters here, not just membership, and it cannot be worked out from inheritance: XGroup
// stands before its parent XInteriorNode, yet XScreenCopy stands after its parent XTextureStage. A
// class added to the unit needs its name at the right place and a new count in the test.
const char* const kRegistrationOrder[] = {
    "XOglTextureMap", "XTextureMap", "XMultiTextureStage", "XGenericTextureGen",
    "XTexturePlacement2DParameters", "XTexturePlacement2D", "XTextureMatrix", "XTextureGen", "XTextureStage",
    "XPalette", "XImage", "XBlendModeGL", "XPolygonOffset", "XLightingEnable", "XLineStipple", "XLineWidth",
    "XPointSize", "XFillMode", "XCullFace", "XScissorMode", "XShadeMode", "XDepthTest", "XZBufferWriteEnable",
    "XStencilTest", "XDrawMask", "XIgnoreVertexAlpha", "XPerPixelAlphaBlend", "XAlphaTest", "XMaterial",
    "XAttribute", "XStringTable", "XMultiTexFont", "XMultiTexFontPage", "XTexFont", "XMultiTexShader",
    "XMultiShader", "XSimpleShader", "XShader", "XShape", "XParameterChunk", "XCore", "XGroup", "XInteriorNode",
    "XNode", "XExternalReference", "XContainerSelector", "XMultiPageSpriteSet", "XPlaneAlignedSpriteSet",
    "XBillboardSpriteSet", "XDepthSpriteSet", "XSpriteSet", "XSceneCamera", "XRenderSetTarget", "XRenderCopy",
    "XProxy", "XSkeleton", "XBone", "XSkinShape", "XSkin", "XPlatformSelector", "XBinModifier", "XBinSelector",
    "XProjectionMatrixEntry", "XMatrixEntry", "XUnfilteredDisplayList", "XDisplayList", "XDetailSwitch",
    "XDetail", "XTraversalMask", "XViewPlaneAlignTransform", "XJointTransform", "XPivotTransform", "XTransform",
    "XQuatTransform", "XMatrix", "XChildSelector", "XSwitch", "XMultiIndexSet", "XIndexSet8", "XIndexSet",
    "XIndexArray", "XPaletteWeightSet", "XWeightSet", "XTexCoord4sSet", "XTexCoord2sSet", "XTexCoord3fSet",
    "XTexCoord2fSet", "XMultiTexCoordSet", "XConstColorSet", "XColor4444Set", "XColor4ubSet", "XColor4fSet",
    "XNormal4bSet", "XNormal4fSet", "XNormal3bSet", "XNormal3fSet", "XNormal3sSet_1uScale", "XNormal3sSet",
    "XCoord4fSet", "XNgcSkinCoordSet", "XCoord3sSet_1uScale", "XCoord3sSet_4fScale", "XCoord3sSet",
    "XCoord3fSet", "XTexCoordSet", "XColorSet", "XNormalSet", "XCoordSet", "XVertexDataSet",
    "XIndexedTriangleFanSet", "XIndexedTriangleStripSet", "XIndexedLineStripSet", "XIndexedQuadSet",
    "XIndexedTriangleSet", "XIndexedLineSet", "XIndexedPointSet", "XIndexedGeoSet", "XTriangleFanSet",
    "XTriangleStripSet", "XLineStripSet", "XQuadSet", "XPS2SkinnedTriStripSet", "XPS2SkinnedTriSet",
    "XTriangleSet", "XLineSet", "XPointSpriteSet", "XPointSet", "XGeoSet", "XScreenText", "XParticleSet",
    "XGeometry", "XUpdateTransparencyAction", "XTgaLoader", "XSetShaderAttributeAction", "XSearchAction",
    "XScene", "XResourceRequestHandler", "XResourceManager", "XOptimizeTexturesAction",
    "XOptimizeAttributesAction", "XMultiIndexSetAction", "XInitTransparencyAction", "XGraphSet", "XGraphFilter",
    "XGraphFilterContext", "XDrawAction", "XCullSortAction", "XCloneAction", "XBoundAction", "XStateManager",
    "XCamera", "XInterleavedGeoSet", "XScreenCopy", "XCoord4psSet", "XCoord4sSet", "XCoord3psSet",
    "XBlurEffect", "XBloomShape", "XFocusBlurShape", "XExportAttributeInt", "XExportAttribute", "XQimInfoNode",
    "XExportAttributeString", "XExportAttributeFloat", "XExportAttributeBool", "XSceneFunc",
    "XCompareGraphsAction", "XVerifyAction", "XUpdateAction", "XGatherSceneAction", "XCustomizeTexturesAction",
    "XCalculateMipMapsAction",
};

// Queued after the list: the animation unit's classes, which files and meshes create by class id.
const char* const kAfterTheList[] = {
    "XAnimInfo",         "XAttributeMap", "XAnimChannel", "XAnimClip",         "XAnimClipLibraryData",
    "XAnimScheduler",    "XAnimInstance", "XAnimClipLibrary", "XExpandedAnimInfo", "XPaperNode",
    "XPaperClip",        "XPaperClipLibrary", "XPaperClipInstance",
};

// Then the particle unit queues its own classes (their order is its own test's).
#define QIM_PARTICLE_CLASS_NAME(Class, ...) #Class,
// Each entry of the class table is expanded through the macro, which turns the first argument into
// a string and drops the rest. A class added to the table is therefore expected here without an
// edit.
const char* const kParticleUnit[] = {QIM_PARTICLE_CONTAINER_CLASSES(QIM_PARTICLE_CLASS_NAME)};
#undef QIM_PARTICLE_CLASS_NAME

class SceneQueueOrder : public SceneTest {
protected:
    // Runs right after the scene unit queued its classes and before anything else is queued.
    void QueueSceneTestClasses() override
    {
        // Inserting at the front reverses the chain: GetFirstQueued gives the class queued last,
        // so the names end up oldest first.
        for (QimClass* c = QimClass::GetFirstQueued(); c; c = c->GetNextRegistered()) queued.insert(queued.begin(), c->GetName());
    }
    // Holds copies of the names, filled by the hook and later cut down by the test.
    std::vector<std::string> queued;
};

TEST_F(SceneQueueOrder, IsTheRegistrationOrderBetweenTheFrameworkAndTheAnimationClasses)
{
    // Catches a name lost or added by a typing slip before the long comparison, whose output would
    // be harder to read.
    ASSERT_EQ(std::size(kRegistrationOrder), 172u);
    // The framework queues these two ahead of the scene unit's classes. With the 172 names and the
    // 13 that follow them, the ordered part has 2 + 172 + 13 = 187 entries.
    std::vector<std::string> expected = {"XActionDispatchTable", "XAction"};
    expected.insert(expected.end(), std::begin(kRegistrationOrder), std::end(kRegistrationOrder));
    expected.insert(expected.end(), std::begin(kAfterTheList), std::end(kAfterTheList));
    std::vector<std::string> particles(std::begin(kParticleUnit), std::end(kParticleUnit));
    std::sort(particles.begin(), particles.end());
    // Stops the test when there are fewer names than the ordered part, because the iterator below
    // would then point past the end of queued.
    ASSERT_GE(queued.size(), expected.size());
    std::vector<std::string> tail(queued.begin() + static_cast<std::ptrdiff_t>(expected.size()), queued.end());
    // Sorting both sides leaves the order of the particle classes open but still finds a missing,
    // extra or doubled name.
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, particles);
    // The tail was copied out above, so cutting queued to 187 names loses nothing and leaves just
    // the part whose order is fixed.
    queued.resize(expected.size());
    EXPECT_EQ(queued, expected);
}

}  // namespace
