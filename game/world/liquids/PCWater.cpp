/*
 * Finds the liquids' pictures, wraps them in blended shaders and draws the water's body and
 * surface strips with them. CreateResources picks the theme's textures, makes the strips and fills
 * them from the waves; DrawFront and DrawBack then traverse a shader followed by its strip. Front
 * and back share the body strip and differ only in their shader, while the top shader goes with
 * the surface strip. A picture that cannot be found leaves its shader null, and that part is not
 * drawn.
 */
#include "game/world/liquids/PCWater.h"

#include <string>

#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XTextureMap.h"

QIM_DEFINE_GUID(CLSID_PCWater, 0xBF7A1EDC, 0xC38E, 0x4B6F, 0x8D, 0x7D, 0xB0, 0x8D, 0x17, 0x60, 0xC5, 0x09);

QIM_BEGIN_INTERFACE_MAP(PCWater)
QIM_CHAIN_ENTRY(BaseWater)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PCWater, BaseWater, &CLSID_PCWater)

QimPtr<XImage> FindLiquidImage(const std::string& name)
{
    QimPtr<IXResourceInstance> instance;
    // The kind is checked before the cast to a bitmap instance. A resource of another kind, or a
    // bitmap without an image, falls through to the picture file.
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance(name.c_str(), instance.Receive(), 255, 0)) && instance &&
        instance->GetKind() == kResourceBitmap) {
        // Only the picture is wanted: the instance's sprite goes again at once.
        QimPtr<XImage> image = static_cast<XBitmapInstance*>(instance.get())->GetImage();
        if (image) return image;
    }
    QimPtr<XImage> image;
    if (QimPtr<IXResourceManager> files = GetResourceManager())
        if (QIM_FAILED(files->GetImage(("Liquids/" + name + ".tga").c_str(), image.Receive()))) image = nullptr;
    return image;
}

bool IsImageFileLevel()
{
    const GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    return game && game->GetLevelType() == kLevelTypeImageFile;
}

std::string LiquidTexturePrefix()
{
    // A theme named "Hell" gives "Hell_", which CreateShader puts before names such as
    // "WaterFront".
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("the liquid surface") : nullptr;
    return std::string(theme ? theme->Name : "Arctic") + "_";
}

QimPtr<XSimpleShader> PCWater::CreateShader(const char* pPrefix, const char* pName, BlendFactor source, BlendFactor dest,
                                            AddressMode address)
{
    QimPtr<XImage> image;
    // The first picture found wins. For "Hell_" and "WaterTop1" the names tried are
    // Hell_WaterTop1, Arctic_WaterTop1 and Hell_WaterTop1 again; a null prefix tries the bare name
    // first.
    for (const char* prefix : {pPrefix, "Arctic_", "Hell_"}) {
        image = FindLiquidImage(std::string(prefix ? prefix : "") + pName);
        if (image) break;
    }
    return CreateImageShader(image, source, dest, address);
}

QimPtr<XSimpleShader> PCWater::CreateImageShader(XImage* pImage, BlendFactor source, BlendFactor dest, AddressMode address)
{
    if (!pImage) return nullptr;
    QimPtr<XBlendModeGL> blend = QimNewAttribute<XBlendModeGL>();
    QimPtr<XZBufferWriteEnable> depthWrite = QimNewAttribute<XZBufferWriteEnable>();
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
    if (!blend || !depthWrite || !map || !shader) return nullptr;
    blend->SetSourceFactor(source);
    blend->SetDestFactor(dest);
    // The liquid is see-through, so it must not write depth that would hide things drawn behind it
    // later.
    depthWrite->SetEnable(false);
    map->SetEnable(true);
    map->SetTexture(pImage);
    map->SetAddressModeS(address);
    map->SetAddressModeT(address);
    shader->m_Attributes.Append(blend.get());
    shader->m_Attributes.Append(depthWrite.get());
    // GetShaderImage relies on this: it reads the picture back from the first texture stage.
    shader->SetFirstTextureStage(map);
    return shader;
}

QimPtr<XTriangleStripSet> PCWater::CreateStrip(uint32_t n)
{
    QimPtr<XTriangleStripSet> strip = QimNewContainer<XTriangleStripSet>();
    QimPtr<XCoord3fSet> coords = QimNewContainer<XCoord3fSet>();
    QimPtr<XColor4ubSet> colours = QimNewContainer<XColor4ubSet>();
    QimPtr<XTexCoord2fSet> uv = QimNewContainer<XTexCoord2fSet>();
    // n = 0 is refused because n - 1 below would wrap round to a strip length of 65535.
    if (!strip || !coords || !colours || !uv || n == 0) return nullptr;
    strip->SetCoordSet(coords);
    strip->SetColorSet(colours);
    strip->SetTexCoordSet(uv);
    strip->SetPrimitiveCount(1);
    uint16_t* length = strip->GetStripLength().MakeWritable(1);
    if (!length) return nullptr;
    // The length has 16 bits, so n may be at most 65536.
    length[0] = static_cast<uint16_t>(n - 1);
    return strip;
}

XImage* PCWater::GetShaderImage(const XSimpleShader* pShader)
{
    if (!pShader || pShader->m_TextureStages.GetCount() == 0) return nullptr;
    // The cast is unchecked: the first stage has to be a texture map, as CreateImageShader makes
    // it.
    const auto* map = static_cast<const XTextureMap*>(pShader->m_TextureStages[0]);
    return map ? map->GetTexture() : nullptr;
}

void DrawLiquidPart(XActionBase* pAction, XSimpleShader* pShader, XContainer* pGeometry)
{
    if (!pAction || !pShader || !pGeometry) return;
    pAction->Traverse(pShader);
    pAction->Traverse(pGeometry);
}

void PCWater::CreateResources()
{
    const std::string prefix = LiquidTexturePrefix();
    // Ordinary alpha blending: at alpha 0.25 the result is a quarter water and three quarters of
    // what was there before.
    constexpr BlendFactor kSource = kBlendFactorSrcAlpha, kDest = kBlendFactorOneMinusSrcAlpha;
    m_pFrontShader = CreateShader(prefix.c_str(), "WaterFront", kSource, kDest, kAddressModeClamp);
    m_pBackShader = CreateShader(prefix.c_str(), "WaterBack", kSource, kDest, kAddressModeClamp);
    m_pTopShader = CreateShader(prefix.c_str(), "WaterTop1", kSource, kDest, kAddressModeClamp);
    m_pBodyStrip = CreateStrip(kBodyVertices);
    m_apSurfaceStrip[0] = CreateStrip(kSurfaceVertices);
    // The strips exist and the waves have been run once before the two builds, so the first frame
    // already has geometry to draw.
    SimulateWaves(0);
    BuildBodyStrip();
    BuildSurfaceStrip();
}

void PCWater::DrawFront(XActionBase* pAction, XCustomDraw*)
{
    // A level picture shows through nothing: its sea is drawn opaque.
    const bool opaque = IsImageFileLevel();
    if (m_pFrontShader) pAction->Traverse(m_pFrontShader);
    // Has to come between shader and strip: the shader's blend attribute would turn blending on
    // again if it came later. The top shader brings its own, hence the second call below.
    if (opaque) XglES::Disable(kXglBlend);
    if (m_pFrontShader) pAction->Traverse(m_pBodyStrip);
    if (m_pTopShader) pAction->Traverse(m_pTopShader);
    if (opaque) XglES::Disable(kXglBlend);
    if (m_pTopShader) pAction->Traverse(m_apSurfaceStrip[0]);
    // The blend attribute the state manager last sent no longer holds: the next shader sends
    // its own again.
    if (opaque)
        if (XStateManager* states = static_cast<XDrawActionBase*>(pAction)->GetManager()) states->InvalidateState(0);
}

// Blended even on a level picture; only the front is made opaque.
void PCWater::DrawBack(XActionBase* pAction, XCustomDraw*) { DrawLiquidPart(pAction, m_pBackShader, m_pBodyStrip); }
