// The fixture of the mesh entity tests: the game's classes and task service with the scene and
// application units, a graphical resource manager holding the models of MeshBundle.h, an empty
// save store on a hi-fi device, and meshes made by class id.
#pragma once
#include <gtest/gtest.h>

#include "game/world/BaseMesh.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/support/StorageTestFolders.h"

class BaseMeshTest : public GameTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // Made by class id, initialised and named.
    QimPtr<BaseMesh> NewMesh(const char* pName);
    // The clip's state in the mesh's instance.
    float Weight(BaseMesh* pMesh, const char* pClip);
    float ClipTime(BaseMesh* pMesh, const char* pClip);
    // ModelMark of the model the instance shows.
    float Mark(BaseMesh* pMesh);
    std::vector<uint8_t> Save(BaseMesh* pMesh);

    StorageTestFolders m_folders;
    QimPtr<XGraphicalResourceManager> m_grm;
    std::vector<QimPtr<BaseMesh>> m_meshes;
};
