// The schema of the scene unit's container classes, printed from the registered classes and
// their field descriptors, against the class and field tables typed out by hand.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "src/core/math/XMathTypeInfo.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/particles/ParticleClassTable.h"
#include "tests/scene/SceneTest.h"

namespace {

// Class name, parent, class id; then per own field: index, name, type, flags, default.
constexpr const char* kGoldenSchema = R"(XAlphaTest : XAttribute {75287369-18AD-4F7B-A462-578E6409DCDD}
  0 Enable Bool 0x08 false
  1 CompareFunction enum CompareFunction 0x08 7 (kCompareFunctionAlways)
  2 RefValue Float32 0x08 0
XAttribute : XContainer {8CB8D55A-66B7-4FC6-8635-E74C3CEC029B}
XBillboardSpriteSet : XSpriteSet {9C5DFD7A-E294-49AE-83D8-E09A4E4F809A}
XBinModifier : XGroup {A20F93BB-5235-4C2A-9A12-790E3273E429}
  5 OpaqueModifier Int8 0x08 0
  6 TransparentModifier Int8 0x08 0
XBinSelector : XGroup {CFA6EE5E-E961-4788-8940-7E91FF0D2DE8}
  5 OpaqueBin Uint8 0x08 1
  6 TransparentBin Uint8 0x08 2
XBlendModeGL : XAttribute {EF995274-86AA-4002-975C-DE2B248ABFE7}
  0 SourceFactor enum BlendFactor 0x08 1 (kBlendFactorOne)
  1 DestFactor enum BlendFactor 0x08 0 (kBlendFactorZero)
XBloomShape : XShape {BACAC1F1-C4B0-4693-8B48-8669B17E941E}
XBlurEffect : XShape {88FC3190-AE63-48C8-A1ED-C0E63AA68515}
  8 BlendColour Color4ub 0x08 (255, 255, 255, 96)
  9 BlurSeparation Uint32 0x08 1
  10 FeedbackColour Color4ub 0x08 (255, 255, 255, 255)
XBone : XInteriorNode {B616220E-A01E-442C-970C-FFDDEE629D03}
  4 PoseMatrix Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
  5 Transform Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
  6 Affine Bool 0x08 false
XChildSelector : XCore {F5653D86-F2F2-4B77-84E9-68DB10402DF2}
  0 SelectedChild Uint32 0x08 0
XColor4444Set : XColorSet {37620842-C0C3-4C77-BE10-0D6FFCDFBF85}
  0 Color array of Color4444 0x49 shared empty bulk
XColor4fSet : XColorSet {60814D91-4590-4D2F-B906-0125347A6A66}
  0 Color array of Color4f 0x49 shared empty bulk
XColor4ubSet : XColorSet {D4656E8E-C1AB-4E01-8343-626C5C80FCAF}
  0 Color array of Color4ub 0x49 shared empty bulk
XColorSet : XVertexDataSet {4634DCBB-9E03-4815-8450-197CC1193D71}
XConstColorSet : XColorSet {FACC93EA-8AC3-4B30-B569-A54CC45D36FE}
  0 Color Color4f 0x08 (1, 1, 1, 1)
XContainerSelector : XContainer {E83A5F07-772B-447E-AC0D-20BAF1BC37E9}
  0 CurrentChoice Uint32 0x08 0
  1 Choices array of ref XContainer 0x09 shared empty
XCoord3fSet : XCoordSet {6DDE4EA5-F309-44DA-B204-597BF2C21DF0}
  0 Coord array of Coord3f 0x49 shared empty bulk
XCoord3psSet : XCoord3sSet {F3B70B6D-82C1-4218-9B02-92C2C81A9CE9}
  1 Origin Coord3f 0x08 (0, 0, 0)
  2 Scale Vector3f 0x08 (0, 0, 0)
XCoord3sSet : XCoordSet {145D582C-BEE0-4240-B8F4-80BE61EC8AD9}
  0 Coord array of Coord3s 0x49 shared empty bulk
XCoord3sSet_1uScale : XCoord3sSet {B2B92DDA-4F8B-4233-8486-E0CC29755895}
  1 FractionalBits Uint8 0x08 0
XCoord3sSet_4fScale : XCoord3sSet {23E44099-FAC5-4DA0-907C-2DBE3046F26E}
  1 Scale Coord4f 0x08 (0, 0, 0, 0)
XCoord4fSet : XCoordSet {3EFC6797-C446-485A-BCE1-B22DDDFD25EF}
  0 Coord array of Coord4f 0x49 shared empty bulk
  1 Skinned array of Coord4f 0x0d shared empty
XCoord4psSet : XCoord4sSet {2B1F7308-E5AC-4E09-B0BB-FC9FAF3DB62B}
  1 Origin Coord4f 0x08 (0, 0, 0, 0)
  2 Scale Vector4f 0x08 (0, 0, 0, 0)
XCoord4sSet : XCoordSet {AF49C37D-D26C-41AC-B9F1-AAC8F78E4CEA}
  0 Coord array of Coord4s 0x49 shared empty bulk
XCoordSet : XVertexDataSet {5970519C-0650-41A2-84E9-BA693CECCC7A}
XCore : XContainer {342A9484-87C8-4D47-B5A2-76A71267E169}
XCullFace : XAttribute {37466FD7-03E7-45DD-A426-5741C759724A}
  0 CullMode enum CullMode 0x08 2 (kCullModeBack)
XDepthSpriteSet : XGeometry {C11E051C-F8BF-42BD-9259-53BE38459EE4}
  2 FrameNumber array of Uint8 0x09 shared empty
  3 DepthImage ref XImage 0x08 null
  4 Position array of Coord3f 0x09 shared empty
  5 Rotation array of Float32 0x09 shared empty
  6 Size array of Vector3f 0x09 shared empty
  7 Color array of Color4ub 0x09 shared empty
  8 Enable array of Uint8 0x09 shared empty
  9 CurrentVBStride Uint32 0x0c 0
  10 IndexAPIHandle Uint32 0x0c 0
  11 CurrentMaxSpriteCount Uint32 0x0c 0
  12 RenderHints Uint8 0x0c 0
XDepthTest : XAttribute {60FE094A-07FC-4715-9A3C-3C625A2BBB3A}
  0 CompareFunction enum CompareFunction 0x08 3 (kCompareFunctionLessEqual)
  1 Enable Bool 0x08 true
  2 NearZ Float32 0x08 0
  3 FarZ Float32 0x08 1
XDetail : XCore {0B8C5F1A-C564-4A21-9047-C3ACEA85E8DA}
  0 Detail Float32 0x08 0
  1 DetailMode enum DetailMode 0x08 0 (kDetailModeDynamic)
XDetailSwitch : XDetail {E74CF061-0C6B-4EC7-9C44-0A566991F509}
  2 Center Coord3f 0x08 (0, 0, 0)
  3 Range array of Float32 0x09 shared empty
XDisplayList : XContainer {C94CD0CD-6F5E-4286-B265-52FF67D08761}
  0 Children array of Pointer 0x09 shared empty
XDrawMask : XAttribute {CACB6632-BBE6-480D-B329-DFAE521D0A57}
  0 Mask Uint32 0x08 0
XExportAttribute : XContainer {53071716-8836-4260-A0D5-9512391A9BC8}
  0 AttributeName String 0x08 ""
  1 QimObjectName String 0x08 ""
  2 AttributeType enum ExportAttributeType 0x08 0 (kExportAttributeNone)
XExportAttributeBool : XExportAttribute {915239E4-E549-4090-9F8F-B7F1BC4D698A}
  3 BoolAttribute Bool 0x08 false
XExportAttributeFloat : XExportAttribute {476F0030-6DD8-4E2A-B1C0-C23CAAC523D2}
  3 FloatAttribute Float32 0x08 0
XExportAttributeInt : XExportAttribute {D69A7DED-5A43-4834-9326-6E5A65A84693}
  3 IntAttribute Int32 0x08 0
XExportAttributeString : XExportAttribute {1F2B108D-0DC0-4DA5-9BD1-79C8ECE3F4CA}
  3 StringAttribute String 0x08 ""
XExternalReference : XContainer {04EBD711-E056-4879-8B37-43EF122A0188}
  0 ResourceName String 0x08 ""
  1 ResolvedTarget ref XContainer 0x08 null
XFillMode : XAttribute {8534B6B6-BF3C-4302-AEB3-8D7A49F0A0C6}
  0 FillMode enum FillMode 0x08 3 (kFillModeSolid)
XFocusBlurShape : XShape {230FAB90-4D27-49D3-928A-4CCF1C8706D8}
XGenericTextureGen : XTextureMatrix {127D47DA-456A-45E4-82D4-368E571C23E3}
XGeoSet : XGeometry {5EE0F743-7D27-4DCF-8536-A143175BE1DD}
  2 Flags Uint32 0x08 0
  3 PrimitiveCount Uint32 0x08 0
  4 CoordSet ref XCoordSet 0x08 null
  5 NormalSet ref XNormalSet 0x08 null
  6 ColorSet ref XColorSet 0x08 null
  7 TexCoordSet ref XTexCoordSet 0x08 null
  8 WeightSet ref XWeightSet 0x08 null
XGeometry : XContainer {74A247A1-C75C-486C-8EFE-13BB703E6862}
  0 BoundBox BoundBox 0x08 (3.40282e+38, 3.40282e+38, 3.40282e+38, -3.40282e+38, -3.40282e+38, -3.40282e+38)
  1 BoundMode enum UpdateMode 0x08 1 (kUpdateModeDynamic)
XGroup : XInteriorNode {DED0CDAE-4DB7-42E2-84A7-8BC056730BA7}
  4 Core ref XCore 0x08 null
XIgnoreVertexAlpha : XAttribute {F4340E48-56AC-43A3-A82B-64E3FAD9FEC7}
  0 Enable Bool 0x08 false
XImage : XContainer {963FBF22-3230-4C89-A440-9566FEC7DAA4}
  0 Name String 0x08 ""
  1 Width Uint16 0x08 0
  2 Height Uint16 0x08 0
  3 MipLevels Uint16 0x08 1
  4 Flags Uint16 0x08 0
  5 Strides array of Uint32 0x09 shared empty
  6 Offsets array of Uint32 0x09 shared empty
  7 Format enum ImageFormat 0x08 0 (kImageFormat_R8G8B8)
  8 Data array of Uint8 0x49 shared empty bulk
  9 Palette ref XPalette 0x08 null
XIndexArray : XContainer {F09CB05B-951B-4F95-BD34-6ADFD1413ED5}
  0 IndexAPIHandle Uint32 0x0c 0
XIndexSet : XIndexArray {A85164E3-1895-4F36-8582-B3AF1D5703DE}
  1 Index array of Uint16 0x49 shared empty bulk
XIndexSet8 : XIndexArray {F3DDD570-6198-4855-BB1D-0AC8D6CA4837}
  1 Index array of Uint8 0x49 shared empty bulk
XIndexedGeoSet : XGeoSet {A3237412-E66B-4540-A69B-C56D902394BF}
  9 IndexSet ref XIndexArray 0x08 null
XIndexedLineSet : XIndexedGeoSet {CF7A69C5-BF7B-4A6A-B9B9-F2A36718DD01}
XIndexedLineStripSet : XIndexedGeoSet {4F9679B7-C8EA-447F-8EFC-D17C3CC29873}
  10 StripLength array of Uint16 0x09 shared empty
XIndexedPointSet : XIndexedGeoSet {2665BCAC-7CDC-4F13-AFFB-F719C8646E69}
XIndexedQuadSet : XIndexedGeoSet {12784FA3-48E4-458B-8D4C-A86032E91042}
XIndexedTriangleFanSet : XIndexedGeoSet {F8DE7940-DE45-4133-9F6B-282F34285ED4}
  10 FanLength array of Uint16 0x09 shared empty
XIndexedTriangleSet : XIndexedGeoSet {8978394F-2CA2-451E-9365-48390863559B}
XIndexedTriangleStripSet : XIndexedGeoSet {15439D2A-D38B-4CCB-B358-21448C21AE6D}
  10 StripLength array of Uint16 0x09 shared empty
XInteriorNode : XNode {8BE307A9-B705-4753-9D80-55F01B2122F8}
  3 Children array of ref XNode 0x09 shared empty
XInterleavedGeoSet : XGeoSet {9C006571-7DED-4B84-8E68-095D1A99A63B}
  9 CoordFormat enum CoordFormatEnum 0x08 0 (kCoordInvalid)
  10 NormalFormat enum NormalFormatEnum 0x08 0 (kNormalInvalid)
  11 ColorFormat enum ColorFormatEnum 0x08 0 (kColorInvalid)
  12 TexCoordFormat enum TexCoordFormatEnum 0x08 0 (kTexCoordInvalid)
  13 WeightFormat enum WeightFormatEnum 0x08 0 (kWeightInvalid)
  14 Type enum InterleavedGeomEnum 0x08 0 (kIntGeoType_Normal)
  15 NumVertices Uint32 0x08 0
  16 VertexData array of Uint8 0x09 shared empty
  17 InternalVertexFormat Uint32 0x08 0
  18 CoordScale Coord4f 0x08 (0, 0, 0, 0)
  19 Stride Uint8 0x08 0
  20 TexCoordOffset Uint8 0x08 0
  21 ColorOffset Uint8 0x08 0
  22 NormalOffset Uint8 0x08 0
  23 CoordOffset Uint8 0x08 0
XJointTransform : XTransform {8E0A4D3E-3FC0-40DD-82F9-A8AB3621CF11}
  6 RotateAxis Vector3f 0x08 (0, 0, 0)
  7 JointOrientation Vector3f 0x08 (0, 0, 0)
XLightingEnable : XAttribute {82FBBB09-FE60-4810-BA94-5B5DDAC5D958}
  0 Enable Bool 0x08 false
  1 TwoSided Bool 0x08 false
  2 LocalViewer Bool 0x08 false
  3 Normalize enum NormalizeMode 0x08 0 (kNormalizeNever)
  4 AmbientColor Color4f 0x08 (0, 0, 0, 1)
XLineSet : XGeoSet {89273A3A-0B19-461F-B045-6BEEC3AC59FF}
XLineStipple : XAttribute {66284828-7ABD-4628-968A-2AF9FB521532}
  0 RepeatFactor Uint16 0x08 1
  1 Pattern Uint16 0x08 65535
XLineStripSet : XGeoSet {23B04B6B-191A-46AC-9CCD-CE21849051D5}
  9 StripLength array of Uint16 0x09 shared empty
XLineWidth : XAttribute {C0EEACB9-6D3A-40C4-8969-7714203C2FF8}
  0 LineWidth Float32 0x08 1
XMaterial : XAttribute {38CC48EC-6CAF-41FD-B74E-ED5C9E610BAE}
  0 Diffuse Color4f 0x08 (0.2, 0.2, 0.2, 1)
  1 Ambient Color4f 0x08 (0.8, 0.8, 0.8, 1)
  2 Specular Color4f 0x08 (0, 0, 0, 0)
  3 Emissive Color4f 0x08 (0, 0, 0, 0)
  4 DiffuseSource enum MaterialColorSource 0x08 0 (kMaterialColorSourceMaterial)
  5 AmbientSource enum MaterialColorSource 0x08 0 (kMaterialColorSourceMaterial)
  6 SpecularSource enum MaterialColorSource 0x08 0 (kMaterialColorSourceMaterial)
  7 EmissiveSource enum MaterialColorSource 0x08 0 (kMaterialColorSourceMaterial)
  8 Power Float32 0x08 0
XMatrix : XCore {E0138372-8443-4EDD-A17B-5E8E97CAD02F}
  0 Matrix Matrix43f 0x08 (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
  1 Flags Uint32 0x08 0
XMatrixEntry : XContainer {484C27E2-4BB4-4AA2-BA23-C49D0649C472}
  0 FrustumIntersectionMask Uint16 0x08 0
  1 Matrix Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
XMultiIndexSet : XIndexArray {50846BC8-6EFB-4352-8C1F-0F11EF1B2159}
  1 PositionIndices ref XIndexArray 0x08 null
  2 NormalIndices ref XIndexArray 0x08 null
  3 ColorIndices ref XIndexArray 0x08 null
  4 TexCoordIndices ref XIndexArray 0x08 null
XMultiPageSpriteSet : XGeometry {5D31DD0B-581B-4AC7-A3E9-313A1D6D73F9}
  2 FrameNumber array of Uint16 0x09 shared empty
  3 Position array of Coord3f 0x09 shared empty
  4 Rotation array of Float32 0x09 shared empty
  5 Size array of Vector2f 0x09 shared empty
  6 Color array of Color4ub 0x09 shared empty
  7 Enable array of Uint8 0x09 shared empty
  8 RenderHints Uint8 0x08 0
  9 GradientSettings enum GradientFlags 0x08 0 (kGradientNone)
  10 TopColor Color4ub 0x08 (0, 0, 0, 0)
  11 BottomColor Color4ub 0x08 (0, 0, 0, 0)
  12 FirstGradientCharacter Uint32 0x08 0
  13 WidthCutOff Float32 0x08 0
  14 HeightCutOff Float32 0x08 0
XMultiShader : XShader {29081EF5-4287-43BA-8F57-8756FC2CF6F4}
  2 Shaders array of ref XSimpleShader 0x09 shared empty
XMultiTexCoordSet : XTexCoordSet {E91FB8BC-95F4-4435-A301-926A75AC1CFA}
  0 TexCoordSets array of ref XTexCoordSet 0x09 shared empty
XMultiTexFont : XShader {933DD818-FFC9-4034-BA1C-CFAC496E0281}
  2 Attributes array of ref XAttribute 0x09 shared empty
  3 FontPages array of ref XMultiTexFontPage 0x09 shared empty
  4 AsciiMap array of Uint16 0x09 shared empty
  5 CharacterMap array of Uint16 0x09 shared empty
XMultiTexFontPage : XShader {10003B16-5AA5-40E1-8959-F9BF067DD4BC}
  2 Texture ref XTextureStage 0x08 null
  3 CharacterMap array of Uint16 0x09 shared empty
  4 CharCoords array of Coord2f 0x09 shared empty
  5 CharSizes array of Vector2f 0x09 shared empty
  6 CharKernLeft array of Uint8 0x09 shared empty
  7 CharKernRight array of Uint8 0x09 shared empty
XMultiTexShader : XShader {2ACCB1D3-7864-4B28-84F8-458F441BE900}
  2 Attributes array of ref XAttribute 0x09 shared empty
  3 Layer1 ref XTextureStage 0x08 null
  4 Layer2 ref XTextureStage 0x08 null
XMultiTextureStage : XContainer {E98B5BF7-1A83-4081-B0F8-F3373D27A1BD}
  0 TextureStages array of ref XTextureStage 0x09 shared empty
XNgcSkinCoordSet : XCoordSet {10245865-3DCF-4FA5-9DF8-FDDC4E90CBDC}
  0 Coord array of Float32 0x49 shared empty bulk
XNode : XContainer {BF1E8B2B-025D-4EB2-B937-05575E5771D3}
  0 Bounds BoundSphere 0x08 (0, 0, 0, -1)
  1 BoundMode enum UpdateMode 0x08 1 (kUpdateModeDynamic)
  2 Name String 0x08 ""
XNormal3bSet : XNormalSet {209B7EF6-5F8B-44B9-9ECC-35E930638E59}
  0 Normal array of Normal3b 0x49 shared empty bulk
XNormal3fSet : XNormalSet {385C493F-FA95-46FE-B9F7-1A4E62388454}
  0 Normal array of Normal3f 0x49 shared empty bulk
XNormal3sSet : XNormalSet {E131A89C-19C7-498F-BBB1-63ED68E299D6}
  0 Normal array of Normal3s 0x49 shared empty bulk
XNormal3sSet_1uScale : XNormal3sSet {BC698CA0-F66F-4EE0-9C8F-E0DB0ECC0AA9}
  1 FractionalBits Uint8 0x08 0
XNormal4bSet : XNormalSet {59865E98-6941-4446-B470-7A7D76E2FC40}
  0 Normal array of Normal4b 0x49 shared empty bulk
XNormal4fSet : XNormalSet {93F48C4F-14B3-45A9-997A-657477346E78}
  0 Normal array of Normal4f 0x49 shared empty bulk
XNormalSet : XVertexDataSet {54320859-25C7-44DE-AEE7-D21A57E0305E}
XOglTextureMap : XTextureMap {BB248D9C-0051-4E53-B0C1-60355A2D215F}
  14 Blend enum OglBlend 0x08 1 (kOglBlendModulate)
  15 BlendColor Color4f 0x08 (0, 0, 0, 1)
XPS2SkinnedTriSet : XGeoSet {623AE2ED-2B84-4634-A1F7-5BCCD67DC4D3}
  9 BoneIndices array of Uint16 0x09 shared empty
XPS2SkinnedTriStripSet : XGeoSet {9228F0FE-4682-438D-AD09-3CEA506FA7C7}
  9 BoneIndices array of Uint16 0x09 shared empty
  10 StripLength array of Uint16 0x09 shared empty
XPalette : XContainer {EBFCFD09-03F8-4C35-BB90-C3F84946A947}
  0 ApiHandle Uint32 0x0c 0
  1 IndexSize Uint8 0x08 0
  2 Flags Uint8 0x08 0
  3 Format enum PaletteFormat 0x08 1 (kPaletteFormat_R8G8B8A8)
  4 Data array of Uint8 0x49 shared empty bulk
XPaletteWeightSet : XWeightSet {6267D9B4-2C98-4167-9A7B-17074E18A9E0}
  2 Indices array of Uint8 0x49 shared empty bulk
XParameterChunk : XContainer {8C883ED9-6A31-4D63-A1AA-173636EC85AA}
XParticleSet : XGeometry {65046225-DA1F-478F-996F-591691AD3053}
  2 PositionSize array of Coord4f 0x09 shared empty
  3 Alpha array of Float32 0x09 shared empty
  4 Color array of Color4f 0x09 shared empty
  5 Frame array of Float32 0x09 shared empty
  6 Rotation array of Float32 0x09 shared empty
XPerPixelAlphaBlend : XAttribute {DDB62A70-A40E-4B31-BF35-A1F993C0CD64}
  0 Enable Bool 0x08 false
XPivotTransform : XTransform {14E1FA63-2EFE-4B4A-88FE-1998BB2C1F93}
  6 RotatePivot Coord3f 0x08 (0, 0, 0)
  7 ScalePivot Coord3f 0x08 (0, 0, 0)
XPlaneAlignedSpriteSet : XSpriteSet {901FEAD8-6FED-4600-9FF3-E5F004EB306D}
  12 PlaneXAxis Vector3f 0x0c (0, 0, 0)
  13 PlaneYAxis Vector3f 0x0c (0, 0, 0)
XPlatformSelector : XInteriorNode {55E0F9E0-3F27-4A16-A3EA-71BD13F7F223}
  4 Platform enum PlatformEnum 0x08 31 (kPlatformAll)
XPointSet : XGeoSet {BEBD29BC-9BA9-4214-BF61-49BE48EBF3D2}
XPointSize : XAttribute {83A13BCA-544B-485F-B603-413EDAA67F84}
  0 PointSize Float32 0x08 1
XPointSpriteSet : XGeoSet {893275C1-4C97-402C-8109-1EB5244C2EBF}
  9 PointSizeArray array of Float32 0x09 shared empty
XPolygonOffset : XAttribute {1A3DF60C-E9C2-440F-97AD-D735C06ADAE8}
  0 ZOffset Float32 0x08 0
  1 ZSlopeScale Float32 0x08 0
XProjectionMatrixEntry : XMatrixEntry {6068C361-D582-4352-A15F-B5810E7CEDE6}
XProxy : XNode {88FD57E2-33D7-4745-91F6-88D14B1A62AC}
XQimInfoNode : XContainer {5C5013E4-6DED-44AA-A5A6-DE6DD17F28ED}
  0 Attributes array of ref XExportAttribute 0x09 shared empty
XQuadSet : XGeoSet {A19F4CD4-A8A1-47C9-AE9B-30A33DD044C4}
XQuatTransform : XMatrix {554E3FE5-B4EA-410F-B86B-564F7C1F2861}
  2 Quat Quat 0x08 (0, 0, 1, 0)
XRenderCopy : XShape {545196AE-71EE-4729-82DE-34DFBC9D4C62}
  8 Image ref XImage 0x08 null
XRenderSetTarget : XShape {651F9A2C-9551-4CA8-B342-D3C0D5446726}
XSceneCamera : XNode {C2DA7F88-00E5-414A-9916-2DA3DD818334}
  3 FocalLength Float32 0x08 0
  4 NearClip Float32 0x08 0
  5 FarClip Float32 0x08 0
  6 Aperture Vector2f 0x08 (0, 0)
XSceneFunc : XContainer {0372D972-C224-4712-A382-88055AFA06E4}
  0 Function Pointer 0x08 null
  1 Flags Uint32 0x08 0
XScissorMode : XAttribute {E41E5F86-4847-471C-B75E-BDA5282826C2}
  0 Enable Bool 0x08 false
  1 Left Uint32 0x08 0
  2 Bottom Uint32 0x08 0
  3 Width Uint32 0x08 0
  4 Height Uint32 0x08 0
XScreenCopy : XTextureStage {8D86D960-1AE0-4F3A-99DA-40DFC4166758}
  13 Image ref XImage 0x08 null
XScreenText : XGeometry {D2818D6B-315A-400F-AB8A-1A782A1DD3C2}
  2 Font ref XTexFont 0x08 null
  3 Text array of String 0x09 shared empty
  4 Color array of Color4f 0x09 shared empty
  5 FontSize array of Uint16 0x09 shared empty
  6 Position array of Coord2f 0x09 shared empty
XShadeMode : XAttribute {1A23E6FF-8022-4660-9403-667A8C1CA368}
  0 ShadeMode enum ShadeMode 0x08 2 (kShadeModeSmooth)
XShader : XContainer {58A4C3A0-8C4D-4E94-AE28-975CC0D246E0}
  0 Flags Uint32 0x08 0
  1 Name String 0x08 ""
XShape : XNode {F39F012E-DE00-451B-9B10-CB09402F24B4}
  3 Flags Uint32 0x08 0
  4 Shader ref XShader 0x08 null
  5 Geometry ref XGeometry 0x08 null
  6 SortKey Uint32 0x08 0
  7 Parameters array of ref XParameterChunk 0x09 shared empty
XSimpleShader : XShader {21BE2651-4990-41C0-A528-E1562E8F1FD0}
  2 TextureStages array of ref XTextureStage 0x09 shared empty
  3 Attributes array of ref XAttribute 0x09 shared empty
XSkeleton : XNode {C3426EC1-B5FD-415A-9AA9-3E134C6252E8}
  3 JointTransforms array of Matrix4f 0x09 shared empty
  4 ParentTransforms array of Uint8 0x09 shared empty
  5 JointNames array of String 0x09 shared empty
  6 PoseMatrices array of Matrix4f 0x09 shared empty
  7 Transforms array of Matrix4f 0x09 shared empty
XSkin : XInteriorNode {D49E1D61-18CD-42B6-A7C6-169FC591D741}
  4 Skeleton ref XNode 0x08 null
XSkinShape : XShape {B4970CCD-1782-4600-949D-56E976B36700}
  8 Bones array of ref XBone 0x09 shared empty
XSpriteSet : XGeometry {57B829ED-0869-4922-B5C1-91D4C0C4CB73}
  2 FrameNumber array of Uint8 0x09 shared empty
  3 Position array of Coord3f 0x09 shared empty
  4 Rotation array of Float32 0x09 shared empty
  5 Size array of Vector2f 0x09 shared empty
  6 Color array of Color4ub 0x09 shared empty
  7 Enable array of Uint8 0x09 shared empty
  8 CurrentVBStride Uint32 0x0c 0
  9 IndexAPIHandle Uint32 0x0c 0
  10 CurrentMaxSpriteCount Uint32 0x0c 0
  11 RenderHints Uint8 0x0c 0
XStencilTest : XAttribute {C2C235D9-D561-4FA9-9C7E-096F56EA46F6}
  0 Enable Bool 0x08 false
  1 CompareFunction enum CompareFunction 0x08 7 (kCompareFunctionAlways)
  2 FailOp enum StencilOp 0x08 0 (kStencilOpKeep)
  3 DepthPassOp enum StencilOp 0x08 0 (kStencilOpKeep)
  4 DepthFailOp enum StencilOp 0x08 0 (kStencilOpKeep)
  5 RefValue Uint8 0x08 0
  6 TestMask Uint8 0x08 255
XStringTable : XContainer {34CCA310-52F1-445A-9A88-86CCC2843140}
  0 StringData array of Uint16 0x09 shared empty
  1 StringOffset array of Uint32 0x09 shared empty
  2 StringLength array of Uint16 0x09 shared empty
XSwitch : XCore {F633AA70-A97A-4410-944C-115B32B716F9}
  0 ChildMask Bitfield64 0x08 0
XTexCoord2fSet : XTexCoordSet {7A69FDCA-0084-49C9-AA80-40635ED78C20}
  0 TexCoord array of Coord2f 0x49 shared empty bulk
XTexCoord2sSet : XTexCoordSet {9B758448-9E67-4C6A-8D1F-9ED42A991548}
  0 TexCoord array of Coord2s 0x49 shared empty bulk
XTexCoord3fSet : XTexCoordSet {B8CD599B-3A38-43D1-850F-1992F8187C0F}
  0 TexCoord array of Coord3f 0x49 shared empty bulk
XTexCoord4sSet : XTexCoordSet {BE98EA51-AD89-4F3F-B4AD-E28C622A0417}
  0 TexCoord array of Coord4s 0x49 shared empty bulk
XTexCoordSet : XVertexDataSet {D206B585-3B74-4066-B5BA-8CDC5FE86713}
XTexFont : XSimpleShader {1AFF34EE-AE4F-45B3-A669-E60BFEFEB727}
  4 CharCoords array of Coord2f 0x09 shared empty
  5 CharSizes array of Vector2f 0x09 shared empty
XTextureGen : XContainer {8A314940-920F-42EA-A576-9AEFD6D624D3}
XTextureMap : XTextureStage {EDE002E0-1BD1-4B80-8A2E-C2A042C58B1A}
  13 Texture ref XImage 0x08 null
XTextureMatrix : XTextureGen {9DE53889-C3F3-4D9A-8ACC-CE6D6CAAB8F0}
  0 Matrix Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
XTexturePlacement2D : XTextureMatrix {DFBF2335-CCE5-465D-8D60-87A06CB24575}
  1 Offset Vector2f 0x08 (0, 0)
  2 RepeatUV Vector2f 0x08 (1, 1)
  3 RotateUV Float32 0x08 0
XTexturePlacement2DParameters : XParameterChunk {97B5C6D6-F1EB-44D4-B6C0-67A82ACD6ACB}
  0 Offset Vector2f 0x08 (0, 0)
  1 RepeatUV Vector2f 0x08 (1, 1)
  2 RotateUV Float32 0x08 0
XTextureStage : XContainer {73798F07-9792-4DDE-AD87-76D1AEA37684}
  0 ApiHandle Uint32 0x0c 0
  1 MaxAnisotropy Float32 0x08 1
  2 FourCC Uint32 0x28 obsolete
  3 Enable Bool 0x08 false
  4 TexCoordIndex Uint8 0x08 0
  5 MaxMipMapLevel Uint8 0x28 obsolete
  6 AddressModeS enum AddressMode 0x08 1 (kAddressModeRepeat)
  7 AddressModeT enum AddressMode 0x08 1 (kAddressModeRepeat)
  8 MagFilter enum FilterMode 0x08 2 (kFilterModeLinear)
  9 MinFilter enum FilterMode 0x08 2 (kFilterModeLinear)
  10 MipFilter enum FilterMode 0x08 0 (kFilterModeNone)
  11 Matrix Matrix4f 0x28 obsolete
  12 TextureGen ref XTextureGen 0x08 null
XTransform : XMatrix {161A836D-727F-4C75-8092-E503896C50C7}
  2 Translate Vector3f 0x08 (0, 0, 0)
  3 Rotate Vector3f 0x08 (0, 0, 0)
  4 Scale Vector3f 0x08 (1, 1, 1)
  5 RotateOrder enum RotateOrder 0x08 0 (kRotateOrderXYZ)
XTraversalMask : XCore {EA9F249B-8089-4BA2-B6CB-ED21690AD114}
  0 Mask Uint32 0x08 2147483647
XTriangleFanSet : XGeoSet {49ECC830-24C9-42E3-8F73-CBEED9E892FC}
  9 FanLength array of Uint16 0x09 shared empty
XTriangleSet : XGeoSet {F078B5A6-CE4C-4EE3-865A-A0E3A4B6AF2E}
XTriangleStripSet : XGeoSet {2D848802-E5B9-4EEF-8ADF-17C1CD167516}
  9 StripLength array of Uint16 0x09 shared empty
XUnfilteredDisplayList : XContainer {EB2F666A-413D-4A57-BB3E-419DBC1DFCD6}
  0 DisplayListStream array of Uint32 0x09 shared empty
XVertexDataSet : XContainer {D6374A79-BDF1-47DF-8C1E-A66D9AD3FD33}
XViewPlaneAlignTransform : XTransform {8B8AE9C6-7E0B-48DB-8771-7263C8102E37}
XWeightSet : XVertexDataSet {19DCB7AA-D67B-4A0D-B416-79342AD16D41}
  0 WeightCount Uint16 0x08 0
  1 Weight array of Float32 0x09 shared empty
XZBufferWriteEnable : XAttribute {B27CAC2C-EAFF-405A-9F27-C2B7527DE113}
  0 Enable Bool 0x08 true
)";

// Writes a class id in the form the golden text uses. For XAlphaTest, Data1 is 0x75287369, Data2
// 0x18AD, Data3 0x4F7B and Data4 starts with A4 62, which gives
// {75287369-18AD-4F7B-A462-578E6409DCDD}: the first two bytes of Data4 form the fourth group and
// the other six the last.
std::string GuidText(const GUID& g)
{
    // The text has 32 hex digits, 4 dashes and 2 braces, 38 characters, and one more for the
    // terminating null, so 39 of the 40 bytes are used.
    char text[40];
    // The widths with leading zeros matter: the id of XSceneFunc starts with 0372D972 and would
    // lose its first digit under a plain %X. The letters must be upper case too, since the
    // comparison is by exact text.
    std::snprintf(text, sizeof text, "{%08" PRIX32 "-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    // The return type makes a std::string copy of the buffer before it goes out of scope.
    return text;
}

// Builds the type column: "array of " for an array field, then "ref " or "enum " with the name of
// the subtype, or else the name of the type itself. Children of XInteriorNode gives "array of ref
// XNode", CullMode of XCullFace gives "enum CullMode", and Width of XImage gives "Uint16".
std::string TypeText(const XFieldDescriptor* f)
{
    // Type infos are compared by address here and in ValueText, so each special kind must be
    // described by its one global object; an equal copy would fall through to the plain name.
    const XBase::TypeInfo* type = f->GetType();
    // References and enums need a subtype for their name. One without it prints a question mark,
    // so the comparison fails with a readable line and null is not dereferenced. For other types
    // the text is worked out but not used.
    const char* subType = f->GetInfo()->pSubType ? f->GetInfo()->pSubType->pName : "?";
    // For an array, GetType describes the element, so the prefix is put in front and the rest is
    // worked out as for a single value.
    std::string text = (f->GetFlags() & kFieldFlagArray) ? "array of " : "";
    if (type == &XCtr::g_ContainerTypeInfo) return text + "ref " + subType;
    if (type == &XBase::g_EnumTypeInfo) return text + "enum " + subType;
    std::string name = type->GetName();
    // The type calls itself Boolean while the golden tables say Bool; other names are used
    // unchanged.
    return text + (name == "Boolean" ? "Bool" : name);
}

// Turns one plain value into text. ValueText calls it for a field that is not a struct and once
// for each member of one that is, so a float looks the same in both places.
std::string ScalarText(const XBase::TypeInfo* type, const void* value)
{
    // Floats skip ToText so that their form is fixed here: %g gives six significant digits and
    // drops trailing zeros. The float 0.2 widened to double is about 0.200000003 and prints 0.2,
    // 10000000 prints 1e+07, and the largest float prints 3.40282e+38. Two values that differ only
    // after the sixth digit print alike and count as equal.
    if (type == &XBase::g_Float32TypeInfo) {
        // A long result has a sign, six digits, a point and an exponent, as in -3.40282e+38 with
        // its 12 characters, so 32 bytes leave ample room.
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(*static_cast<const float*>(value)));
        return text;
    }
    XString text;
    // Types other than Float32 write themselves. What ToText gives is part of the golden text,
    // such as true and false for a Bool or 65535 for a Uint16, so a change in that conversion
    // shows up here as a schema mismatch.
    type->ToText(text, value);
    return text.c_str();
}

// A single value as the golden text writes it.
std::string ValueText(const XFieldDescriptor* f, const void* value)
{
    // The order of the tests below matters: references, pointers, strings and enums each have a
    // form of their own and are dealt with before the split into plain values and structs.
    const XBase::TypeInfo* type = f->GetType();
    // value is the address of the slot, not of the object it refers to, so it is read as a pointer
    // to a pointer. Just null or set is printed, because an address would differ from run to run.
    // The single references in the golden text are all null.
    if (type == &XCtr::g_ContainerTypeInfo || type == &XBase::g_PointerTypeInfo)
        return *static_cast<void* const*>(value) ? "set" : "null";
    // The quotes make an empty string visible as a pair of quotes; without them the row would end
    // in a blank.
    if (type == &XBase::g_StringTypeInfo) return "\"" + std::string(static_cast<const XString*>(value)->c_str()) + "\"";
    if (type == &XBase::g_EnumTypeInfo) {
        // Reads the enum as 32 bits, so an enum field has to be stored in four bytes; a narrower
        // one would pull in the bytes of its neighbours.
        uint32_t v = *static_cast<const uint32_t*>(value);
        std::string text = std::to_string(v);
        // The item names form a list ended by null, and the position of a name is its value: in
        // CullMode the value 2 picks the third name and gives "2 (kCullModeBack)".
        EnumItems items = f->GetItems();
        // Walking up from 0, rather than indexing with v, stops at the null that ends the list, so
        // a value beyond the last name prints as a bare number and nothing past the list is read.
        // A missing list is caught by the first condition. The 31 of XPlatformSelector needs a
        // name at position 31 to give kPlatformAll.
        for (uint32_t i = 0; items && items[i]; ++i)
            if (i == v) text += std::string(" (") + items[i] + ")";
        return text;
    }
    // A number or a Bool is one scalar and gets no brackets; what passes this line is printed
    // member by member.
    if (!type->IsValueType()) return ScalarText(type, value);
    // The record lists the members of the struct with their types and byte offsets, so Color4f or
    // BoundSphere can be printed without code of their own. The printed order is the order of the
    // record: BlendColour of XBlurEffect comes out as (255, 255, 255, 96), with alpha last.
    const XTypeRecord* record = type->GetTypeRecord();
    std::string text = "(";
    for (uint32_t m = 0; m < record->uMemberCount; ++m) {
        // The separator goes before each member but the first, so four members give three commas,
        // and a record with no members would give an empty pair of brackets.
        if (m) text += ", ";
        // The offset counts bytes, hence the cast to uint8_t before adding. Members go to
        // ScalarText and not back into ValueText, so they have to be scalars: a BoundBox prints as
        // six numbers in one pair of brackets, a Matrix4f as sixteen.
        text += ScalarText(record->pMembers[m].pType, static_cast<const uint8_t*>(value) + record->pMembers[m].uOffset);
    }
    return text + ")";
}

// Describes an array field of a fresh object by how it is held, not by its contents. A static
// array gives "shared empty"; one that is not static gives its count, so even an empty array of
// the object's own would read "0 elements" and differ from the golden text.
std::string ArrayText(const XFieldDescriptor* f, XContainer* object)
{
    // The offset is counted in bytes from the XContainer, and the slot found there holds a pointer
    // to the array. A pointer to another base of the object could lead to the wrong bytes, which
    // is why ClassText converts to XContainer first.
    QimArray* array = *reinterpret_cast<QimArray**>(reinterpret_cast<uint8_t*>(object) + f->GetOffset());
    std::string text = array->IsStatic() ? "shared empty" : std::to_string(array->GetCount()) + " elements";
    // Bulk is a flag of the array object, while the 0x49 in the row is the flags of the field.
    // Both are printed, so a field marked one way whose array was created the other way shows up.
    // In the golden text the rows with 0x49 are the ones that end in bulk.
    return (array->GetArrayFlags() & kArrayFlagBulkData) ? text + " bulk" : text;
}

// Prints one class: a header with name, parent and id, then a line for each field the class itself
// declares. It creates an instance, so the values come from a constructed object and not just from
// the tables. The class must have a parent and be able to create an instance, as neither result is
// tested for null.
std::string ClassText(XContainerClass* c)
{
    std::string text =
        std::string(c->GetName()) + " : " + c->GetParent()->GetName() + " " + GuidText(*c->GetClassId()) + "\n";
    // Owns the instance, so object stays valid through the loop and the instance is released when
    // the function returns.
    QimPtr<IUnknown> made(c->CreateInstance());
    // The cast goes down in two steps, from IUnknown to IXSerializable and then to XContainer.
    // Static casts are not checked at run time, so this holds just for container classes;
    // UnitSchema filters for them before it calls.
    auto* object = static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()));
    // Counts the class's own fields from 0, whereas GetIndex goes on from the parent's numbering.
    // For XGroup the loop runs once with i = 0 and prints index 4, after 0 to 2 of XNode and 3 of
    // XInteriorNode. A field added to a base class therefore shifts the index in the rows of the
    // classes derived from it.
    for (uint32_t i = 0; i < c->GetFieldCount(); ++i) {
        const XFieldDescriptor* f = c->GetOwnField(i);
        // A blank, 0x, the digits and a blank: two digits take 6 characters and even eight would
        // take 12, plus the null, so 16 bytes are enough.
        char head[16];
        std::snprintf(head, sizeof head, " 0x%02x ", f->GetFlags());
        // Index, name, type and flags are put down before the value is looked at, so these are
        // checked for obsolete fields as well.
        text += "  " + std::to_string(f->GetIndex()) + " " + f->GetName() + " " + TypeText(f) + head;
        // An obsolete field keeps its index and its row, but its value is not read. FourCC,
        // MaxMipMapLevel and Matrix of XTextureStage are such rows, with flags 0x28. This test has
        // to come first, so that neither the array branch nor GetAddress touches such a field.
        if (f->GetFlags() & kFieldFlagObsolete) {
            text += "obsolete\n";
            continue;
        }
        // Arrays leave the loop body here, since the cast below is meant for single-value
        // descriptors. No descriptor default is compared for them; what is checked is the state of
        // the array in the object.
        if (f->GetFlags() & kFieldFlagArray) {
            text += ArrayText(f, object) + "\n";
            continue;
        }
        // Not checked at run time: the cast relies on the two branches above having taken out the
        // obsolete and the array fields.
        auto* single = static_cast<const XSFDescriptor*>(f);
        // GetAddress gives the place of the field inside this instance, so the text shows the
        // value that construction left there.
        std::string value = ValueText(f, single->GetAddress(object));
        // A default exists twice, in the descriptor and in the constructed object, and the two
        // must agree. They are compared as text, so floats need to agree to six digits. EXPECT
        // lets the remaining fields be printed, and ASSERT would not compile in a function that
        // returns a value.
        EXPECT_EQ(ValueText(f, single->GetDefault()), value) << "the descriptor's default of " << f->GetName();
        // The object's value goes into the schema, so when the two disagree, the golden comparison
        // judges the one from construction.
        text += value + "\n";
    }
    return text;
}

// The container classes of a unit, by name.
std::string UnitSchema(const XUnitInfo* unit)
{
    // The classes are gathered first and printed afterwards, because the chain of classes does not
    // run in the order of the golden text.
    std::vector<XContainerClass*> classes;
    // Walks the initialised classes, so InitialiseAll has to run before this function. Two
    // conditions select a class: its type record must point to this very unit, compared by
    // address, and it must be a container class. The second makes the downcast valid and leaves
    // out classes such as XDrawAction, which is queued with the scene unit but has no block in the
    // golden text.
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
        if (c->GetTypeRecord()->pUnit == unit && XContainerClass::IsContainerClass(c))
            classes.push_back(static_cast<XContainerClass*>(c));
    // Sorts by character code, where capitals come before lower case: XIndexSet8 precedes
    // XIndexedGeoSet because 'S' is less than 'e'. A new block in the golden text has to go at the
    // place this order gives. Making one side a std::string compares the characters; two bare char
    // pointers would be compared by address.
    std::sort(classes.begin(), classes.end(),
              [](XContainerClass* a, XContainerClass* b) { return std::string(a->GetName()) < b->GetName(); });
    std::string schema;
    // Each call creates and releases its own instance, so the printed objects do not pile up over
    // the loop.
    for (XContainerClass* c : classes) schema += ClassText(c);
    return schema;
}

// Adds nothing to SceneTest; it gives the schema tests a suite name of their own.
class SceneSchema : public SceneTest {};

// Compares the whole unit as one text, so a class, field, flag or default that is added, removed
// or changed on one side fails the test. The golden string starts right after its opening bracket
// and ends with a line break, because ClassText ends each line with one; a stray blank line would
// count as a difference.
TEST_F(SceneSchema, RegisteredClassesMatchTheTables)
{
    // ASSERT, since after a failed initialisation the list of classes could be incomplete and a
    // long text difference would bury the cause.
    ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    // One side is a std::string, so the characters are compared and not the addresses.
    EXPECT_EQ(UnitSchema(&g_XSUnit), kGoldenSchema);
}

// The particle unit's classes, typed from their tables in the same form.
constexpr const char* kParticleSchema = R"(XBasicEmitter : XParticleEmitter {8A4F8E0A-77C1-4385-B29D-97ECEBE7DC9D}
  45 MinRotationRate Float32 0x08 0
  46 MaxRotationRate Float32 0x08 0
  47 RotationDirection enum RotationDirection 0x08 0 (kRotationDirectionNone)
  48 FinalSpeedFactor Float32 0x08 0
  49 NumFrames Uint32 0x08 0
  50 RandomStartFrame Bool 0x08 false
  51 AnimationFrameRate Float32 0x08 0
  52 TargetSizeFactor Float32 0x08 0
  53 FirstSizeChangeStart Float32 0x08 0
  54 FirstSizeChangeEnd Float32 0x08 0
  55 SecondSizeChangeStart Float32 0x08 0
  56 SecondSizeChangeEnd Float32 0x08 0
  57 InitialColour Color4f 0x08 (0, 0, 0, 0)
  58 TargetColour Color4f 0x08 (0, 0, 0, 0)
  59 FinalColour Color4f 0x08 (0, 0, 0, 0)
  60 FirstColourChangeStart Float32 0x08 0
  61 FirstColourChangeEnd Float32 0x08 0
  62 SecondColourChangeStart Float32 0x08 0
  63 SecondColourChangeEnd Float32 0x08 0
XMissileTrailEmitter : XParticleEmitter {1B52AA40-CA14-4827-B17C-3195F7507552}
  45 MinRotationRate Float32 0x08 0
  46 MaxRotationRate Float32 0x08 0
  47 RotationDirection enum RotationDirection 0x08 3 (kRotationDirectionAny)
  48 InitialColour Color4f 0x08 (0, 0, 0, 0)
  49 TargetColour Color4f 0x08 (0, 0, 0, 0)
  50 FinalColour Color4f 0x08 (0, 0, 0, 0)
  51 NumFrames Uint32 0x08 0
  52 RandomStartFrame Bool 0x08 false
  53 AnimationFrameRate Float32 0x08 0
  54 FirstColourChangeStart Float32 0x08 0
  55 FirstColourChangeEnd Float32 0x08 0
  56 SecondColourChangeStart Float32 0x08 0
  57 SecondColourChangeEnd Float32 0x08 0
  58 TargetSizeFactor Float32 0x08 0
  59 FirstSizeChangeStart Float32 0x08 0
  60 FirstSizeChangeEnd Float32 0x08 0
  61 SecondSizeChangeStart Float32 0x08 0
  62 SecondSizeChangeEnd Float32 0x08 0
  63 MaxParticleGap Float32 0x08 0
  64 RandomParticleOffset Float32 0x08 0
XMultipleAnimSetEmitter : XParticleEmitter {98A17F96-E83B-4C15-AA7F-3E9B74DD14E4}
  45 MinRotationRate Float32 0x08 0
  46 MaxRotationRate Float32 0x08 0
  47 RotationDirection enum RotationDirection 0x08 0 (kRotationDirectionNone)
  48 FinalSpeedFactor Float32 0x08 0
  49 NumFrames Uint32 0x08 0
  50 FirstFrame Int32 0x08 0
  51 RandomStartFrame Bool 0x08 false
  52 AnimationFrameRate Float32 0x08 0
  53 TargetSizeFactor Float32 0x08 0
  54 FirstSizeChangeStart Float32 0x08 0
  55 FirstSizeChangeEnd Float32 0x08 0
  56 SecondSizeChangeStart Float32 0x08 0
  57 SecondSizeChangeEnd Float32 0x08 0
  58 InitialColour Color4f 0x08 (0, 0, 0, 0)
  59 TargetColour Color4f 0x08 (0, 0, 0, 0)
  60 FinalColour Color4f 0x08 (0, 0, 0, 0)
  61 FirstColourChangeStart Float32 0x08 0
  62 FirstColourChangeEnd Float32 0x08 0
  63 SecondColourChangeStart Float32 0x08 0
  64 SecondColourChangeEnd Float32 0x08 0
XParticleEmitter : XGeometry {AB187FB2-8A29-4967-ADC6-2A7DA1655A48}
  2 ParticleSet ref XParticleSet 0x08 null
  3 Name String 0x08 ""
  4 Active Bool 0x08 false
  5 MaxParticles Uint32 0x08 0
  6 LifeSpan Float32 0x08 0
  7 EmitterStaysAliveWhenExpired Bool 0x08 false
  8 GraphicalResource String 0x08 ""
  9 BlendMode enum BlendMode 0x08 0 (kBlendModeNormal)
  10 EmitterUsesWorldSpace Bool 0x08 false
  11 EmitterXForm Matrix43f 0x08 (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
  12 GravityMatrix Matrix3f 0x08 (1, 0, 0, 0, 1, 0, 0, 0, 1)
  13 CameraMatrix Matrix43f 0x08 (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
  14 MinSpreadAngle Float32 0x08 0
  15 MaxSpreadAngle Float32 0x08 0
  16 Gravity Float32 0x08 0
  17 Rate Float32 0x08 0
  18 RateDeviation Float32 0x08 0
  19 FadeMode enum FadeMode 0x08 0 (kFadeModeNone)
  20 ColourChange enum ColourChange 0x08 0 (kColourChangeNone)
  21 SizeChange enum SizeChange 0x08 0 (kSizeChangeNone)
  22 EmitterShape enum EmitterShape 0x08 0 (kEmitterShapePoint)
  23 MaxEmitterRadius Float32 0x08 0
  24 MinEmitterRadius Float32 0x08 0
  25 BoundsSphereRadius Float32 0x08 1e+07
  26 CylinderEmitterMinHeight Float32 0x08 0
  27 CylinderEmitterMaxHeight Float32 0x08 0
  28 InitialSpeed Float32 0x08 0
  29 InitialSpeedDeviation Float32 0x08 0
  30 InitialEnergy Float32 0x08 0
  31 EnergyDeviation Float32 0x08 0
  32 InitialSize Float32 0x08 0
  33 InitialSizeDeviation Float32 0x08 0
  34 FinalSizeFactor Float32 0x08 0
  35 InitialAlpha Float32 0x08 0
  36 TargetAlpha Float32 0x08 0
  37 FinalAlpha Float32 0x08 0
  38 FadeInEnergy Float32 0x08 0
  39 FadeOutEnergy Float32 0x08 0
  40 LinearVelocity Vector3f 0x08 (0, 0, 0)
  41 RecurringLinearVelocityUpdate Bool 0x08 false
  42 WindVector Vector3f 0x08 (0, 0, 0)
  43 SecondaryEmitterContainerName String 0x08 ""
  44 ParticleDeathEmitterContainerName String 0x08 ""
XRainEmitter : XParticleEmitter {90053BBC-8E40-452F-98C7-7A2A16542A50}
  45 MinDistanceFromCamera Float32 0x08 0
  46 HeightAboveCamera Float32 0x08 0
XRespawningParticleEmitter : XParticleEmitter {0063F1F5-5B60-4D92-9F91-B98F32521193}
  45 NumFrames Uint32 0x08 0
  46 FirstFrame Int32 0x08 0
  47 RandomStartFrame Bool 0x08 false
  48 AnimationFrameRate Float32 0x08 0
  49 InitialColour Color4f 0x08 (0, 0, 0, 0)
  50 TargetColour Color4f 0x08 (0, 0, 0, 0)
  51 FinalColour Color4f 0x08 (0, 0, 0, 0)
  52 FirstColourChangeStart Float32 0x08 0
  53 FirstColourChangeEnd Float32 0x08 0
  54 SecondColourChangeStart Float32 0x08 0
  55 SecondColourChangeEnd Float32 0x08 0
  56 TargetSizeFactor Float32 0x08 0
  57 FirstSizeChangeStart Float32 0x08 0
  58 FirstSizeChangeEnd Float32 0x08 0
  59 SecondSizeChangeStart Float32 0x08 0
  60 SecondSizeChangeEnd Float32 0x08 0
XSnowEmitter : XParticleEmitter {11148CB6-0C02-46F8-88EE-75972758A7B0}
  45 MinDistanceFromCamera Float32 0x08 0
  46 HeightAboveCamera Float32 0x08 0
  47 MaxDisturbAmount Float32 0x08 0
  48 DisturbIntervalEnergy Float32 0x08 0
)";

// The same check for the particle unit. XParticleEmitter starts at index 2, because its parent
// XGeometry has 0 and 1, and ends at 44, so the emitters derived from it start at 45. XGeometry is
// printed with the scene unit and appears here just as the name of a parent.
TEST_F(SceneSchema, ParticleClassesMatchTheirTables)
{
    // Repeated here because a test can be run alone, and UnitSchema finds just the classes that
    // have been initialised.
    ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    // The unit pointer alone picks which classes are printed. The formatting is shared with the
    // scene unit's test, so a change to it has to be matched in both golden texts.
    EXPECT_EQ(UnitSchema(&g_XSPxUnit), kParticleSchema);
}

}  // namespace
