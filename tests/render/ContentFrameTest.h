// The frame of the content tests: a pbuffer of the frame's size made current, and the built game
// folder as the default storage, its Bundles folder under the aliases "bundles" and "preload"
// as the game's start-up mounts them. SetUp of a test calls OpenContentFrame; the game folder
// and storage are put back in TearDown.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "src/XSOGLES/XglApi.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlTest.h"

class ContentFrameTest : public RenderTestBase<GlTest> {
protected:
    void OpenContentFrame(int width, int height)
    {
        std::string error;
        m_pSurface = EglOffscreenSurface::Create(width, height, EglColourFormat::kRgba8888, &error);
        ASSERT_NE(m_pSurface, nullptr) << error;
        ASSERT_TRUE(m_pSurface->MakeCurrent());
        g_gl.Disable(xgl::DITHER);

        m_oldGameFolder = GetGameFolder();
        m_bFolderSet = true;
        SetGameFolder(QIM_GAME_DATA_DIR);
        QimPtr<XMultiStorage> chain = static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        ASSERT_EQ(chain->AddStorage(files), S_OK);
        for (const char* alias : {"bundles", "preload"}) ASSERT_EQ(chain->AddAlias(alias, QIM_GAME_DATA_DIR "/Bundles", nullptr), S_OK);
        SetDefaultStorage(chain);
    }
    // The content frame of w x h pixels and a render manager drawing it one pixel a unit, the
    // origin at the bottom left, over the clear colour.
    void OpenPixelFrame(int width, int height, const XMath::XColor4f& clear, QimPtr<XIPhoneRenderManager>* pManager)
    {
        ASSERT_NO_FATAL_FAILURE(OpenContentFrame(width, height));
        QimPtr<XIPhoneRenderManager> manager = QimNewObject<XIPhoneRenderManager>();
        ASSERT_TRUE(manager);
        XScreenSettings settings{};
        settings.width = width;
        settings.height = height;
        manager->SetScreenDescription(&settings);
        ASSERT_EQ(manager->Initialise(), S_OK);
        manager->SetClearColour(1, &clear);
        manager->SetClearDepth(1, 1.0f);
        ASSERT_EQ(manager->SetCameraCount(1), S_OK);
        QimPtr<XCamera> camera = NewTopDownCamera();
        const XProjectionParameters pixels = {0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1, 1};
        ASSERT_EQ(camera->SetProjectionParameters(&pixels), S_OK);
        manager->SetCamera(0, camera);
        *pManager = manager;
    }
    void TearDown() override
    {
        if (m_bFolderSet) {
            SetDefaultStorage(nullptr);
            SetGameFolder(m_oldGameFolder);
        }
        RenderTestBase::TearDown();
    }

private:
    std::string m_oldGameFolder;
    bool m_bFolderSet = false;
};
