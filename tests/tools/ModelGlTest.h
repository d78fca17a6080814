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
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
    QimPtr<BaseMesh> mesh;
};
