// The fixture of the tests that draw models the bundle compiler made (MeshRenderTest.h), with a
// temporary folder for their sources and one mesh entity.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/world/BaseMesh.h"
#include "game/world/landscape/LevelPicture.h"
#include "tests/render/MeshRenderTest.h"

using Rgba = std::array<uint8_t, 4>;

// The colour channels within 3 of the wanted ones (alpha aside).
inline void ExpectNear(const Rgba& got, const Rgba& want, const char* what)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
}

class ModelGlTest : public MeshRenderTest {
protected:
    void SetUp() override
    {
        MeshRenderTest::SetUp();
        char pattern[] = "/tmp/qim_modelgl_XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        mesh = nullptr;
        std::filesystem::remove_all(m_dir);
        MeshRenderTest::TearDown();
    }
    // A mesh entity of the named model of the loaded bundles, loaded into the scene (layer).
    void LoadModel(const char* pName, uint8_t scene = 0)
    {
        mesh = QimPtr<BaseMesh>(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
        ASSERT_TRUE(mesh);
        mesh->Init();
        mesh->SetMesh(pName);
        mesh->LoadMesh(scene);
        ASSERT_TRUE(mesh->IsLoaded());
    }
    // A bundle the content build made, loaded under its name.
    void LoadBuiltBundle(const char* pBundle)
    {
        const std::string bytes = ReadFile(std::filesystem::path(QIM_CONTENT_DIR) / "Bundles" / (std::string(pBundle) + ".bdl"));
        ASSERT_EQ(resources->LoadBundleEx(pBundle, bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
    void Render()
    {
        ASSERT_EQ(resources->Update(0.0f), S_OK);
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static constexpr int kSide = 128, kTile = 8, kTiles = kSide / kTile;
    // The meshes drawn kSide x kSide pixels, tile by tile through the small surface, rows from
    // the top, each in the pose it holds: the picture is 2 view units a tile, 2 kTiles across,
    // the meshes drawn at the scale (set here) with the model point (0, middle) at its middle,
    // each raised by its own lift (model units).
    std::vector<uint8_t> DrawTiles(const std::vector<std::pair<BaseMesh*, float>>& meshes, float scale, float middle)
    {
        for (const auto& [m, lift] : meshes) m->SetScale(scale);
        std::vector<uint8_t> picture(kSide * kSide * 4);
        for (int ty = 0; ty < kTiles; ++ty)
            for (int tx = 0; tx < kTiles; ++tx) {
                // The tile's middle, in view units of the whole picture, lies at the view's origin.
                const float cx = -kTiles + 2.0f * tx + 1.0f, cy = kTiles - 2.0f * ty - 1.0f;
                for (const auto& [m, lift] : meshes) {
                    const XMath::XVector3f at = {-cx, (lift - middle) * scale - cy, 0.0f};
                    m->GetInstance()->SetPosition(&at, 0);
                }
                Render();
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile; ++x) {
                        const Rgba p = ReadPixel(x, y);
                        std::copy(p.begin(), p.end(), picture.begin() + ((ty * kTile + kTile - 1 - y) * kSide + tx * kTile + x) * 4);
                    }
            }
        return picture;
    }
    static Rgba At(const std::vector<uint8_t>& picture, int x, int y)
    {
        const uint8_t* p = picture.data() + (y * kSide + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The picture as a PNG file of the frame gallery's folder.
    static void SavePicture(const std::vector<uint8_t>& picture, const std::string& file)
    {
        std::vector<uint8_t> png;
        ASSERT_TRUE(LevelPicture::Encode(picture.data(), kSide, kSide, &png));
        std::filesystem::create_directories(QIM_FRAMES_DIR);
        std::ofstream(std::filesystem::path(QIM_FRAMES_DIR) / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::filesystem::path m_dir;
    QimPtr<BaseMesh> mesh;
};
