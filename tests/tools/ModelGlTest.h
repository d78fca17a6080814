// The fixture of the tests that draw models the bundle compiler made (MeshRenderTest.h), with a
// temporary folder for their sources and one mesh entity.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/world/BaseMesh.h"
#include "tests/render/MeshRenderTest.h"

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
    // A mesh entity of the named model of the loaded bundles, loaded into scene 0.
    void LoadModel(const char* pName)
    {
        mesh = QimPtr<BaseMesh>(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
        ASSERT_TRUE(mesh);
        mesh->Init();
        mesh->SetMesh(pName);
        mesh->LoadMesh(0);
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

    std::filesystem::path m_dir;
    QimPtr<BaseMesh> mesh;
};
