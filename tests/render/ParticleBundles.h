// The bundles of a particle scene, as the engine's writer makes them: the string tables (callback
// 0 the 1 x 1 particle builder, custom data 0 the bitmap's name), "spark", a bitmap over a white
// opaque 2 x 2 image, and "sparks", its particle graph copied for each instance. The render
// tests and the particle benchmark draw with them.
#pragma once
#include <string>

#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/support/ObjectFileBytes.h"

namespace particle_bundles {

inline QimPtr<IXGraphSet> NewSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    QimPtr<IXGraphSet> set;
    if (made && made->QueryInterface(IID_IXGraphSet, &p) >= 0) set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

inline std::string Bytes(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

inline std::string OneGraph(const GUID* pKind, IXSerializable* pGraph, const char* pName)
{
    QimPtr<IXGraphSet> set = NewSet();
    set->AddGraph(pKind, pGraph, pName);
    return Bytes(set);
}

inline std::string StringTables()
{
    QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
    tables->m_BundleNames.MakeWritable(1)[0] = XString("GameBundle");
    tables->m_SceneNames.MakeWritable(1)[0] = XString("kSceneWorld");
    tables->m_CallbackFunctions.MakeWritable(1)[0] = XString("Create1x1Particle");
    tables->m_CustomData.MakeWritable(1)[0] = XString("spark");
    return OneGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
}

inline std::string BitmapBundle()
{
    QimPtr<XImage> image = QimNewContainer<XImage>();
    image->SetFormat(kImageFormat_A8R8G8B8);
    image->SetWidth(2);
    image->SetHeight(2);
    image->UpdateLayout();
    uint8_t* pixels = image->MakeDataWritable();
    for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) pixels[i] = 255;
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    map->SetTexture(image);
    map->SetEnable(true);
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    font->m_TextureStages.Append(map.get());
    QimPtr<XBitmapDescriptor> bitmap = QimNewObject<XBitmapDescriptor>();
    bitmap->SetResourceId("spark");
    bitmap->SetSpriteShader(font);
    bitmap->SetImageSize(2, 2);
    return OneGraph(&GUID_GeometryGraph, bitmap.get(), "spark");
}

inline std::string CustomBundle()
{
    QimPtr<XCustomDescriptor> custom = QimNewObject<XCustomDescriptor>();
    custom->SetResourceId("sparks");
    custom->SetFlags(kCustomCopyGraph);
    custom->SetCallbackIndices(0, -1, 0);
    return OneGraph(&GUID_GeometryGraph, custom.get(), "sparks");
}

// Loads the three into the manager, the builder registered between the tables and the bundles;
// the first failure is the result.
inline HRESULT LoadAll(XGraphicalResourceManager* pResources)
{
    const std::string tables = StringTables(), bitmaps = BitmapBundle(), customs = CustomBundle();
    HRESULT hr = pResources->LoadBundleStringTablesEx("strings", tables.data(), static_cast<uint32_t>(tables.size()));
    if (hr >= 0)
        hr = pResources->RegisterCallback("Create1x1Particle",
                                          reinterpret_cast<XResourceCallback>(&ParticleService::Create1x1CustomResource));
    if (hr >= 0) hr = pResources->LoadBundleEx("bitmaps", bitmaps.data(), static_cast<uint32_t>(bitmaps.size()));
    if (hr >= 0) hr = pResources->LoadBundleEx("customs", customs.data(), static_cast<uint32_t>(customs.size()));
    return hr;
}

}  // namespace particle_bundles
