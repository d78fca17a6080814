// The fixture of the tests that draw the models of MeshBundle.h on the test pbuffer through the
// render manager (MeshRenderTest.h), the bundle loaded before each test; sprite sets of their
// own for the tests that draw sprites.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "game/world/BaseMesh.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/render/MeshRenderTest.h"

using Rgba = std::array<uint8_t, 4>;

class MeshGlTest : public MeshRenderTest {
protected:
    void SetUp() override
    {
        MeshRenderTest::SetUp();
        const std::string bytes = MeshBundleBytes();
        ASSERT_EQ(resources->LoadBundleEx("meshes", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
    static void ExpectAt(std::initializer_list<std::array<int, 2>> pixels, Rgba want, const char* what)
    {
        for (const auto& xy : pixels) {
            const Rgba got = ReadPixel(xy[0], xy[1]);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << xy[0] << "," << xy[1];
        }
    }

    // Sprite sets of one frame over a single white texel, which the sprites' own colours tint.
    void LoadSpriteSets(std::initializer_list<const char*> names)
    {
        QimPtr<IXGraphSet> set = NewCustomDrawGraphSet();
        for (const char* name : names) {
            QimPtr<XImage> image = QimNewContainer<XImage>();
            image->SetFormat(kImageFormat_R5G6B5);
            image->SetWidth(1);
            image->SetHeight(1);
            image->SetMipLevels(1);
            ASSERT_GE(image->UpdateLayout(), 0);
            const uint8_t white[2] = {0xFF, 0xFF};
            std::memcpy(image->MakeDataWritable(), white, sizeof white);
            QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
            map->SetTexture(image);
            map->SetEnable(true);
            map->SetMagFilter(kFilterModeNearest);
            map->SetMinFilter(kFilterModeNearest);
            QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
            font->m_TextureStages.Append(map.get());
            font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
            font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
            QimPtr<XShape> shape = QimNewContainer<XShape>();
            shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
            shape->SetShader(font);
            QimPtr<XSpriteSetDescriptor> sprites = QimNewObject<XSpriteSetDescriptor>();
            sprites->SetResourceId(XString(name));
            sprites->SetShape(shape);
            set->AddGraph(&GUID_GeometryGraph, sprites.get(), sprites->GetName());
        }
        const std::string bytes = CustomDrawBundleBytes(set);
        ASSERT_EQ(resources->LoadBundleEx("sprites", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
};
