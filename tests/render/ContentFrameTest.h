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
