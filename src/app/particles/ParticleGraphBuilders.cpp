// The particle graphs of custom resources: a bitmap resource's image cut into an n x n frame
// font, drawn by a shape without geometry that each emitter fills with its own particle set.
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/scene/actions/XOptimizeAttributesAction.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

namespace {

// The particle shape is never culled.
constexpr float kParticleShapeRadius = 1e9f;
constexpr uint32_t kParticleShapeFlags = 2;

// One action for every font, made on first use and released with the service.
QimPtr<XOptimizeAttributesAction> s_pOptimise;

template <class A, class Setup>
bool AppendAttribute(XTexFont* pFont, Setup setup)
{
    QimPtr<A> attribute = QimNewAttribute<A>();
    if (!attribute) return false;
    setup(attribute.get());
    return pFont->m_Attributes.Append(attribute.get()) >= 0;
}

}  // namespace

void ParticleService::ReleaseOptimiseAction() { s_pOptimise = nullptr; }

QimPtr<XTexFont> ParticleService::CreateParticleFont(XImage* pImage, uint32_t columns, uint32_t rows, BlendFactor source,
                                                     BlendFactor dest, bool bDepthTest)
{
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    if (!map || !font) return nullptr;
    map->SetTexture(pImage);
    map->SetEnable(true);
    map->SetBlend(kOglBlendModulate);
    const bool made = font->SetFirstTextureStage(map) >= 0 &&
                      AppendAttribute<XBlendModeGL>(font, [=](XBlendModeGL* a) {
                          a->SetSourceFactor(source);
                          a->SetDestFactor(dest);
                      }) &&
                      AppendAttribute<XCullFace>(font, [](XCullFace* a) { a->SetCullMode(kCullModeOff); }) &&
                      AppendAttribute<XZBufferWriteEnable>(font, [](XZBufferWriteEnable* a) { a->SetEnable(false); }) &&
                      AppendAttribute<XDepthTest>(font, [=](XDepthTest* a) { a->SetEnable(bDepthTest); });
    if (!made) return nullptr;

    const uint32_t frames = columns && rows ? columns * rows : 0;
    XMath::XVector2f* sizes = font->m_CharSizes.MakeWritable(frames);
    XMath::XCoord2f* coords = font->m_CharCoords.MakeWritable(frames);
    if (frames && (!sizes || !coords)) return nullptr;
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    for (uint32_t k = 0; k < frames; ++k) {
        sizes[k] = {1.0f / c, 1.0f / r};
        coords[k] = {static_cast<float>(k % columns) / c, static_cast<float>(rows - 1 - k / columns) / r};
    }

    if (!s_pOptimise) s_pOptimise = QimNewObject<XOptimizeAttributesAction>();
    if (s_pOptimise) s_pOptimise->Apply(font);
    return font;
}

HRESULT ParticleService::CreateParticleSetFromDescriptor(XCustomDescriptor* pDescriptor, uint32_t n, bool bAdditive)
{
    XGraphicalResourceManager* resources = GetGraphicalResourceManager();
    if (!pDescriptor || !resources) return E_FAIL;
    // The custom data names the bitmap resource when it is text; a number names nothing.
    const char* name = resources->FindCustomDataText(pDescriptor->GetCustomData());
    QimPtr<IXResourceInstance> instance;
    if (!name || resources->CreateInstance(name, instance.Receive(), 255, 0) < 0 || !instance ||
        instance->GetKind() != kResourceBitmap)
        return E_FAIL;
    QimPtr<XTexFont> font =
        CreateParticleFont(static_cast<XBitmapInstance*>(instance.get())->GetImage(), n, n, kBlendFactorSrcAlpha,
                           bAdditive ? kBlendFactorOne : kBlendFactorOneMinusSrcAlpha, true);
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    if (!font || !shape || !group) return E_FAIL;
    shape->SetBounds({0.0f, 0.0f, 0.0f, kParticleShapeRadius});
    shape->SetShader(font);
    shape->SetFlags(kParticleShapeFlags);
    if (group->GetChildren().Append(shape.get()) < 0) return E_FAIL;
    pDescriptor->SetGraph(group);
    return S_OK;
}

HRESULT ParticleService::Create1x1CustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 1, false);
}

HRESULT ParticleService::Create1x1AdditiveCustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 1, true);
}

HRESULT ParticleService::Create2x2CustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 2, false);
}

HRESULT ParticleService::Create2x2AdditiveCustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 2, true);
}

HRESULT ParticleService::Create4x4CustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 4, false);
}

HRESULT ParticleService::Create4x4AdditiveCustomResource(XCustomDescriptor* pDescriptor)
{
    return CreateParticleSetFromDescriptor(pDescriptor, 4, true);
}
