// The fixture of the bitmap, custom and sprite-set tests: the resource fixture with builders of
// the three descriptors (a texture font of frames on a 2 x 2 image) and of a bundle holding them.
#pragma once
#include <vector>

#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/app/resources/ResourceTest.h"

class KindTest : public ResourceTest {
protected:
    // Four frames, a quarter of the texture each: frame f at ((f % 2) / 2, (f / 2) / 2).
    static QimPtr<XTexFont> NewSheetFont(XImage* pImage = nullptr)
    {
        QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
        XMath::XCoord2f* coords = font->m_CharCoords.MakeWritable(4);
        XMath::XVector2f* sizes = font->m_CharSizes.MakeWritable(4);
        for (int f = 0; f < 4; ++f) {
            coords[f] = {0.5f * static_cast<float>(f % 2), 0.5f * static_cast<float>(f / 2)};
            sizes[f] = {0.5f, 0.5f};
        }
        QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
        map->SetEnable(true);
        map->SetBlend(kOglBlendReplace);
        map->SetMagFilter(kFilterModeNearest);
        map->SetMinFilter(kFilterModeNearest);
        map->SetAddressModeS(kAddressModeClamp);
        map->SetAddressModeT(kAddressModeClamp);
        if (pImage) map->SetTexture(pImage);
        font->m_TextureStages.Append(map.get());
        return font;
    }
    static QimPtr<XBitmapDescriptor> NewBitmap(const char* name, uint8_t section = 0)
    {
        QimPtr<XBitmapDescriptor> d = QimNewObject<XBitmapDescriptor>();
        d->SetResourceId(XString(name));
        d->SetSectionId(section);
        d->SetSpriteShader(NewSheetFont());
        d->SetImageSize(64, 32);
        d->SetLayout({{}, 2, 1, 32, 16, 2});
        return d;
    }
    static QimPtr<XSpriteSetDescriptor> NewSheet(const char* name, XImage* pImage = nullptr)
    {
        QimPtr<XSpriteSetDescriptor> d = QimNewObject<XSpriteSetDescriptor>();
        d->SetResourceId(XString(name));
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
        shape->SetShader(NewSheetFont(pImage));
        QimPtr<XGroup> group = QimNewContainer<XGroup>();
        group->GetChildren().Append(shape.get());
        d->SetShape(shape);
        d->SetGroup(group);
        d->SetLayout({{}, 2, 2, 1, 1, 4});
        return d;
    }
    static QimPtr<XCustomDescriptor> NewCustom(const char* name, uint16_t flags, int32_t init, int32_t instance, int32_t data)
    {
        QimPtr<XCustomDescriptor> d = QimNewObject<XCustomDescriptor>();
        d->SetResourceId(XString(name));
        d->SetFlags(flags);
        d->SetCallbackIndices(init, instance, data);
        return d;
    }
    // The object file of a bundle of the descriptors.
    static std::string KindBundle(std::initializer_list<IXBaseResourceDescriptor*> descriptors)
    {
        QimPtr<IXGraphSet> set = NewSet();
        for (IXBaseResourceDescriptor* d : descriptors) set->AddGraph(&GUID_GeometryGraph, d, d->GetName());
        return Bytes(set);
    }
    // A just-made descriptor as the manager would have bound it.
    template <class D>
    static D* Bound(const QimPtr<D>& d)
    {
        EXPECT_EQ(d->Bind(), S_OK);
        return d.get();
    }
};
