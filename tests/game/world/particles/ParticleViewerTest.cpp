// The particle viewer: the development list that the content build writes, the list reader's
// line endings and its 40-file limit, the pellum model before the fixed camera and its scale
// from the tuning file.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/ParserMan.h"
#include "game/world/CameraMan.h"
#include "game/world/particles/ParticleViewer.h"
#include "src/app/Message.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/game/world/mesh/BaseMeshTest.h"
#include "tests/game/world/particles/ParticleFxTest.h"

namespace {

class ParticleViewerTest : public BaseMeshTest {
protected:
    void TearDown() override
    {
        m_viewer = nullptr;
        m_parser = nullptr;
        m_cameraMan = nullptr;
        SetDefaultStorage(nullptr);
        BaseMeshTest::TearDown();
    }
    static void ServeCommonFrom(const std::string& folder) { SetDefaultStorage(ParticleFxTest::CommonStorage(folder)); }
    ParticleViewer& Birth()
    {
        m_viewer = static_cast<ParticleViewer*>(CreateTask(CLSID_ParticleViewer));
        EXPECT_TRUE(m_viewer);
        TaskBirthMessage birth(1);
        EXPECT_EQ(m_viewer->HandleMessage(&birth), S_OK);
        return *m_viewer;
    }
    void WriteList(const std::string& bytes)
    {
        StorageTestFolders::WriteFile(m_folders.Game() + "/CommonData/Particles/ParticleList.txt", bytes);
    }

    QimPtr<ParticleViewer> m_viewer;
    QimPtr<BaseTask> m_parser;
    QimPtr<CameraMan> m_cameraMan;
};

TEST_F(ParticleViewerTest, TheContentBuildsDevelopmentListNamesTheFirstEffect)
{
    // The built game folder (the folders restore the old one).
    SetGameFolder(QIM_CONTENT_DIR);
    ServeCommonFrom(QIM_CONTENT_DIR);
    m_cameraMan = static_cast<CameraMan*>(CreateTaskObject(CLSID_CameraMan));
    m_cameraMan->Init();
    ParticleViewer& viewer = Birth();
    EXPECT_EQ(ParticleViewer::GetClassObject()->GetKind(), uint32_t(kClassKindService));
    // The list fxpack writes with carriage returns: its comment line, then the effects.
    ASSERT_GT(viewer.GetEffectFileCount(), 1u);
    EXPECT_STREQ(viewer.GetEffectFile(0).c_str(), "Explosion.txt");
    EXPECT_STREQ(viewer.GetEffectFile(1).c_str(), "Cluster.txt");
    // The game's 45 effects are more than the viewer's 40 files: it reads the first 40.
    EXPECT_TRUE(viewer.HasListOverflowed());
    EXPECT_EQ(viewer.GetEffectFileCount(), 40u);
    EXPECT_TRUE(viewer.IsCameraPending());
    EXPECT_EQ(viewer.TimedUpdate(500), 20u);
    EXPECT_STREQ(viewer.GetLineText(0).c_str(), "Effect Explosion.txt");
    // The camera looks at the model from 300 once.
    Camera* camera = m_cameraMan->GetCamera();
    EXPECT_EQ(camera->m_vCentre.x, 250.0f);
    EXPECT_EQ(camera->m_vCentre.y, 200.0f);
    EXPECT_EQ(camera->m_fDistance, 300.0f);
    EXPECT_FALSE(viewer.IsCameraPending());
    camera->m_fDistance = 100.0f;
    viewer.TimedUpdate(520);
    EXPECT_EQ(camera->m_fDistance, 100.0f);
}

TEST_F(ParticleViewerTest, TheModelStandsBeforeTheCameraAtScaleOneWithoutATuningValue)
{
    ServeCommonFrom(m_folders.Game());
    WriteList("A.txt\r\n");
    ParticleViewer& viewer = Birth();
    ASSERT_TRUE(viewer.GetModel());
    XMeshInstance* model = viewer.GetModel()->GetInstance();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetPosition()->x, 250.0f);
    EXPECT_EQ(model->GetPosition()->y, 200.0f);
    EXPECT_TRUE(model->IsVisible());
    EXPECT_EQ(model->GetScale()->x, 1.0f);
    EXPECT_EQ(viewer.GetAnimCount(), 9u) << "the clips of the mesh bundle's frimbo";
    // No font in the bundles: the lines are left out, their texts still kept.
    EXPECT_EQ(viewer.GetTextLine(0), nullptr);
    viewer.TimedUpdate(20);
    EXPECT_STREQ(viewer.GetLineText(0).c_str(), "Effect A.txt");
}

TEST_F(ParticleViewerTest, ThePellumScaleOfTheTuningFile)
{
    ServeCommonFrom(m_folders.Game());
    WriteList("A.txt\r\n");
    // The tuning archive's table: the count, then offset and size per text; "Pellum.txt" is 36.
    auto word = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const std::string text = "Pellum Scale = 2.5\r\n";
    std::string archive = word(37);
    for (int i = 0; i < 36; ++i) archive += word(0) + word(0);
    archive += word(0) + word(static_cast<uint32_t>(text.size())) + text;
    StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", archive);
    m_parser = CreateTask(CLSID_ParserMan);
    ASSERT_TRUE(g_pParserMan);
    ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    ParticleViewer& viewer = Birth();
    ASSERT_TRUE(viewer.GetModel() && viewer.GetModel()->GetInstance());
    EXPECT_EQ(viewer.GetModel()->GetInstance()->GetScale()->x, 2.5f);
    EXPECT_EQ(viewer.GetModel()->GetInstance()->GetScale()->z, 2.5f);
}

TEST_F(ParticleViewerTest, TheListReaderStopsAtTheEndWhateverTheLineEndings)
{
    m_viewer = static_cast<ParticleViewer*>(CreateTask(CLSID_ParticleViewer));
    const struct {
        const char* bytes;
        std::vector<std::string> files;
    } rows[] = {
        {"// c\r\nA.txt\r\n\r\n/B.txt\r\nC\r\nD.txt", {"A.txt", "D.txt"}},
        {"A.txt\r", {"A.txt"}},
        {"A.txt\rB.txt\r", {"A.txt", "B.txt"}},
        // Line feeds alone end no line: the whole file is one name.
        {"A.txt\nB.txt\n", {"A.txt\nB.txt\n"}},
        {"", {}},
        {"\r\n\r\n\r", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        const std::string bytes = row.bytes;
        m_viewer->ParseEffectList(bytes.data(), bytes.size());
        ASSERT_EQ(m_viewer->GetEffectFileCount(), row.files.size());
        for (size_t i = 0; i < row.files.size(); ++i)
            EXPECT_EQ(std::string(m_viewer->GetEffectFile(static_cast<uint32_t>(i)).c_str()), row.files[i]);
    }
    EXPECT_FALSE(m_viewer->HasListOverflowed());
}

TEST_F(ParticleViewerTest, FortyFilesFillTheListAndTheRestIsNotRead)
{
    ServeCommonFrom(m_folders.Game());
    std::string list;
    for (int i = 0; i < 45; ++i) list += "E" + std::to_string(i) + ".txt\r\n";
    WriteList(list);
    ParticleViewer& viewer = Birth();
    EXPECT_EQ(viewer.GetEffectFileCount(), 40u);
    EXPECT_STREQ(viewer.GetEffectFile(39).c_str(), "E39.txt");
    EXPECT_TRUE(viewer.HasListOverflowed());
    EXPECT_STREQ(viewer.GetMessage().c_str(), "Too many Particle Effect Files");
}

TEST_F(ParticleViewerTest, WithoutAListTheViewerStillRuns)
{
    ServeCommonFrom(m_folders.Game());
    ParticleViewer& viewer = Birth();
    EXPECT_EQ(viewer.GetEffectFileCount(), 0u);
    EXPECT_EQ(viewer.TimedUpdate(20), 20u);
    EXPECT_STREQ(viewer.GetLineText(0).c_str(), "Effect ");
    // Without a camera manager the camera waits.
    EXPECT_TRUE(viewer.IsCameraPending());
}

}  // namespace
