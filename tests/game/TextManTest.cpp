/*
 * Checks how the text manager looks up strings, expands button tokens within them, fills in
 * parameters and follows the chosen language. The strings live in the data resource manager, where
 * the fixture registers a few for the text manager to find. The last case saves groups of strings
 * to files in a test folder and loads them again as a language.
 */
#include <gtest/gtest.h>

#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/StorageTestFolders.h"

namespace {

class TextManTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        m_text = CreateTask(CLSID_TextMan);
        ASSERT_EQ(g_pTextMan, static_cast<TextMan*>(m_text.get()));
        m_drm = GetDataResourceManager();
        ASSERT_NE(m_drm, nullptr);
        const std::pair<const char*, const char*> strings[] = {
            {"Text.ButtonCross", "[X]"},     {"Text.ButtonCircle", "[O]"}, {"Text.DPAD", "[+]"},
            {"Text.Icon.CPU", "cpu %Text.Icon.CPU%"},  // names itself
            {"FEText.Fire", "Press %Text.ButtonCross% to fire"},
        };
        for (auto [k, v] : strings) ASSERT_EQ(m_drm->RegisterString(k, v, TextMan::kGameGroup, 0x20), S_OK);
    }
    // The resource manager is held by a plain pointer, so its groups are emptied first, while the
    // service is surely there; unused services are released afterwards.
    void TearDown() override
    {
        m_drm->ResetGroup(0);
        m_drm->ResetGroup(1);
        m_drm->ResetGroup(2);
        m_text = nullptr;
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
    std::string Expand(const char* text) { return g_pTextMan->ExpandButtonTokens(text).c_str(); }

    QimPtr<BaseTask> m_text;
    XDataResourceManager* m_drm = nullptr;
};

TEST_F(TextManTest, ButtonTokens)
{
    // A token right behind another stays as it is (seventh row), while one without its closing
    // percent sign takes the rest of the text with it (eighth row). The string that names itself
    // is expanded four times, and then its bare name is left, so that the expansion ends.
    const std::pair<const char*, const char*> cases[] = {
        {"a %Text.ButtonCross% b", "a [X] b"},
        {"%Text.START%", "[O]"},   // redirected to the circle
        {"%Text.BACK%!", "[X]!"},  // redirected to the cross
        {"go %Text.DPA% now", "go [+] now"},  // the key's last character is not compared
        {"100%% sure", "100%% sure"},
        {"50% off 20%", "50% off 20%"},
        {"%Text.ButtonCross%%Text.ButtonCircle%", "[X]%Text.ButtonCircle%"},
        {"%Text.ButtonCross% unclosed %Text.DPAD and the rest", "[X] unclosed [+]"},
        {"%Text.Icon.CPU%", "cpu cpu cpu cpu Text.Icon.CPU"},  // bounded
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Expand(in), out) << in;
}

TEST_F(TextManTest, LookUps)
{
    EXPECT_STREQ(g_pTextMan->GetText("FEText.Fire").c_str(), "Press [X] to fire");
    // A missing key is made visible by GetText, while FindText returns an empty text that callers
    // can test for. An empty key gives an empty text from GetText, not the error.
    EXPECT_STREQ(g_pTextMan->GetText("FEText.Nothing").c_str(), "Error: <FEText.Nothing> Missing");
    EXPECT_STREQ(g_pTextMan->GetText("").c_str(), "");
    EXPECT_STREQ(g_pTextMan->FindText("FEText.Nothing").c_str(), "");
    EXPECT_STREQ(g_pTextMan->FindText("FEText.Fire").c_str(), "Press [X] to fire");
    // The key alone is longer than the limit, so the error text around it has to be cut to fewer
    // than 1024 characters.
    const std::string longKey(2000, 'k');
    EXPECT_LT(g_pTextMan->GetText(longKey.c_str()).GetLength(), 1024u) << "bounded formatting";
}

TEST_F(TextManTest, ReplaceParam)
{
    const struct {
        const char* text;
        const char* name;
        const char* out;
    } cases[] = {
        {"%num% left", "num", "3 left"},
        {"%numb% left", "num", "3 left"},  // the name's last character is not compared
        {"a %num%%num%", "num", "a 3%num%"},
        {"%num% left", "", "%num% left"},
        {"no place", "num", "no place"},
    };
    for (const auto& c : cases) EXPECT_STREQ(TextMan::ReplaceParam(c.text, c.name, "3").c_str(), c.out) << c.text;
}

TEST_F(TextManTest, LanguageRows)
{
    // Ids 1 to 6 and 8 give the row one below them; 7, 9 and -1 fall back to row 0. As 7 follows
    // 6, which gave row 5, a fallback that kept the earlier row would show.
    const std::pair<int32_t, uint32_t> ids[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 0}, {8, 7}, {9, 0}, {-1, 0}};
    for (auto [id, row] : ids) {
        g_pTextMan->SelectLanguage(id);
        EXPECT_EQ(g_pTextMan->GetLanguage(), row) << id;
    }
    // Birth takes the language from this global: 4 gives row 3, as in the table above. The global
    // is set to 1 afterwards for the tests that follow.
    g_SystemLanguage = 4;
    TaskBirthMessage birth(1);
    EXPECT_EQ(g_pTextMan->HandleMessage(&birth), S_OK);
    EXPECT_EQ(g_pTextMan->GetLanguage(), 3u);
    g_SystemLanguage = 1;
}

TEST_F(TextManTest, LanguageTablesLoadIntoTheirGroups)
{
    StorageTestFolders folders;
    QimPtr<XMultiStorage> chain =
        static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    ASSERT_EQ(chain->AddStorage(files), S_OK);
    ASSERT_EQ(chain->AddAlias("data", (folders.Writable() + "/").c_str(), nullptr), S_OK);
    SetDefaultStorage(chain);
    std::filesystem::create_directories(folders.Writable() + "/Language");
    // German tables, made by the data resource manager itself; emptied groups keep their names,
    // and the language's loads update them (flag 1 of 0x21).
    ASSERT_EQ(m_drm->RegisterString("Text.Hello", "Hallo", TextMan::kGameGroup, 0x20), S_OK);
    ASSERT_EQ(m_drm->SaveBank("data:/Language/German.qim", TextMan::kGameGroup, 0x20), S_OK);
    ASSERT_EQ(m_drm->RegisterString("FEText.Play", "Spielen", TextMan::kFrontEndGroup, 0x20), S_OK);
    ASSERT_EQ(m_drm->SaveBank("data:/Language/GermanFE.qim", TextMan::kFrontEndGroup, 0x20), S_OK);
    // The groups are emptied so that what is found after the load can have come from the files
    // alone.
    g_pTextMan->UnloadLanguage();
    EXPECT_STREQ(g_pTextMan->FindText("Text.Hello").c_str(), "");
    ASSERT_EQ(m_drm->RegisterString("Tutorial.Step", "Schritt", TextMan::kTutorialGroup, 0x20), S_OK);

    g_pTextMan->SelectLanguage(4);
    EXPECT_EQ(g_pTextMan->LoadLanguage(), S_OK);
    EXPECT_STREQ(g_pTextMan->GetText("Text.Hello").c_str(), "Hallo");
    EXPECT_STREQ(g_pTextMan->GetText("FEText.Play").c_str(), "Spielen");
    g_pTextMan->OnTutorialEnd();
    EXPECT_STREQ(g_pTextMan->FindText("Tutorial.Step").c_str(), "");
    EXPECT_STREQ(g_pTextMan->GetText("Text.Hello").c_str(), "Hallo");
    g_pTextMan->UnloadLanguage();
    EXPECT_STREQ(g_pTextMan->FindText("Text.Hello").c_str(), "");
    EXPECT_STREQ(g_pTextMan->FindText("FEText.Play").c_str(), "");
    g_pTextMan->SelectLanguage(5);
    EXPECT_NE(g_pTextMan->LoadLanguage(), S_OK) << "no Italian tables";
    // The chain and its folders are locals, so the chain is withdrawn as default storage before
    // they go.
    SetDefaultStorage(nullptr);
}

}  // namespace
