// The names of new creatures: the entry a draw picks from the comma list (the entry after the
// last comma never, an empty entry "Mr Blank", a list without commas its one name), and the
// cache that reads the text once.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/actors/RandomPellumName.h"
#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"

namespace {

struct PickCase {
    const char* pText;
    uint32_t draw;
    const char* pName;
};
const PickCase kPickCases[] = {
    {"Ann,Bob,Cid,", 0, "Ann"},   {"Ann,Bob,Cid,", 1, "Bob"},   {"Ann,Bob,Cid,", 2, "Cid"},
    {"Ann,Bob,Cid,", 3, "Ann"},   {"Ann,Bob,Cid,", 5, "Cid"},   {"Ann,,Cid,", 1, "Mr Blank"},
    {"Ann,,Cid,", 2, "Cid"},      {"Ann,Bob,Cid", 2, "Ann"},    {"Solo", 7, "Solo"},
    {"", 3, "Mr Blank"},          {",", 0, "Mr Blank"},         {"Ann,Bob", UINT_MAX, "Ann"},
};

TEST(RandomPellumNameTest, TheDrawPicksAnEntryModuloTheCommas)
{
    for (const PickCase& c : kPickCases) {
        uint32_t commas = 0;
        for (const char* p = c.pText; *p; ++p) commas += *p == ',';
        EXPECT_STREQ(PickPellumName(c.pText, commas, c.draw).c_str(), c.pName) << c.pText << " " << c.draw;
    }
}

// Three names each followed by a comma give only those three, whatever the draw.
TEST(RandomPellumNameTest, ThreeNamesEachFollowedByACommaGiveOnlyThoseThree)
{
    for (uint32_t draw = 0; draw < 300; draw += 7) {
        const std::string name = PickPellumName("Ann,Bob,Cid,", 3, draw).c_str();
        EXPECT_TRUE(name == "Ann" || name == "Bob" || name == "Cid") << draw;
    }
}

int s_nDraws = 0;
int CountingDraw() { return ++s_nDraws; }

// Without a text service the cache stays empty, so each name reads again and is "Mr Blank".
TEST(RandomPellumNameTest, WithoutATextEveryNameIsMrBlankFromTheInjectedDraw)
{
    ForgetRandomPellumNames();
    SetRandomNameDraw(&CountingDraw);
    s_nDraws = 0;
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Mr Blank");
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Mr Blank");
    EXPECT_EQ(s_nDraws, 2);
    SetRandomNameDraw(nullptr);
}

// With the text service holding the names: the text is read at the first name and kept, the
// C library's generator seeded from the seed clock once, and a later change of the text (as
// by a new language) not seen while the cache holds the first.
class RandomPellumNameCacheTest : public GameTest {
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
        ForgetRandomPellumNames();
        SetRandomNameDraw(&CountingDraw);
        SetRandomNameSeedClock(&SeedClock);
        s_nDraws = 0;
        s_nSeeds = 0;
    }
    void TearDown() override
    {
        SetRandomNameDraw(nullptr);
        SetRandomNameSeedClock(nullptr);
        ForgetRandomPellumNames();
        m_drm->ResetGroup(TextMan::kFrontEndGroup);
        m_text = nullptr;
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
    void SetNames(const char* pText)
    {
        // Registered again, the name takes the new text.
        ASSERT_EQ(m_drm->RegisterString("FEText.RandomPellumNames", pText, TextMan::kFrontEndGroup, 0x20 | kDataUpdate),
                  S_OK);
    }
    static uint32_t SeedClock() { return uint32_t(++s_nSeeds); }

    static inline int s_nSeeds = 0;
    QimPtr<BaseTask> m_text;
    XDataResourceManager* m_drm = nullptr;
};

TEST_F(RandomPellumNameCacheTest, TheTextIsReadOnceAndTheGeneratorSeededOnce)
{
    SetNames("Ann,Bob,Cid,");
    // The counting draw gives 1, 2, 3, 4: modulo the three commas Bob, Cid, Ann, Bob.
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Bob");
    EXPECT_EQ(s_nSeeds, 1);
    SetNames("Zed,Yan,");
    for (const char* expected : {"Cid", "Ann", "Bob"}) EXPECT_STREQ(GetRandomPellumName().c_str(), expected);
    EXPECT_EQ(s_nDraws, 4);
    EXPECT_EQ(s_nSeeds, 1) << "seeded at the first load only";
    // Emptied, the cache reads the text of now.
    ForgetRandomPellumNames();
    EXPECT_STREQ(GetRandomPellumName().c_str(), "Yan");
    EXPECT_EQ(s_nSeeds, 2);
}

}  // namespace
