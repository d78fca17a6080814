// The keyboard window on a fixture screen with a text field that is always first responder:
// what each keyboard type takes, rejects and pushes back, the sounds of each edit, the change
// and done callbacks, the blinking outline, the box's layout, and how it takes and gives back
// the screen and the keyboard request.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontend/framework/popups/KeyboardState.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "tests/frontend/ScreenTest.h"

namespace {

constexpr int32_t kSheep = 45;
constexpr int32_t kHighlight = 88;

class Keyboards : public ScreenTest {
protected:
    void QueueTestClasses() override
    {
        ScreenTest::QueueTestClasses();
        QimClass::QueueRegistration(SWKeyboard2::GetClassObject());
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_EQ(LoadMemory("keyboard sheets", KindBundle({NewSheet("WindowBox").get(), NewSheet("SelectBack").get()})),
                  S_OK);
        for (auto [k, v] : {std::pair{"FEText.Team", "Team"}, std::pair{"FEText.?", "?"}, std::pair{"FEText.Name", "Name"}})
            ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        state = KeyboardState::GetInstance();
        state->Close();
        state->SetText("", false);
        state->SetReturnPressed(false);
        KeyboardState::s_pfnIsTextFieldActive = [] { return true; };
    }
    void TearDown() override
    {
        KeyboardState::s_pfnIsTextFieldActive = nullptr;
        frontend->DropCallbacks();
        ScreenTest::TearDown();
        state->Close();
    }
    SWKeyboard2* Show(int32_t type, const char* pInitial = "", const char* pTitle = "")
    {
        QimPtr<SWKeyboard2> made = SWKeyboard2::Open(Named("done"), nullptr, nullptr, Named("change"), screen, type, pTitle);
        EXPECT_TRUE(made);
        if (!made) return nullptr;
        made->SetText(pInitial);
        made->Show();
        state->TakeTextChanged();
        return made.get();
    }
    // The view's copy of the field into the record, a tick of the window and the callbacks.
    void Type(SWKeyboard2* pKeyboard, const char* pText)
    {
        samples.clear();
        state->SetText(pText, false);
        Tick(pKeyboard);
    }
    void Return(SWKeyboard2* pKeyboard)
    {
        samples.clear();
        state->SetReturnPressed(true);
        Tick(pKeyboard);
        EXPECT_FALSE(state->IsReturnPressed()) << "the game clears it";
    }
    void Tick(SWKeyboard2* pKeyboard)
    {
        pKeyboard->Update(tick);
        tick += 20;
        frontend->Update(0);
    }
    // The text pushed back for the field since the last look, or "<none>".
    std::string PushedBack() { return state->TakeTextChanged() ? state->GetText() : "<none>"; }
    static std::vector<int> Colour(XTextInstance* pText)
    {
        uint32_t n = 0;
        const XMath::XColor4ub* c = pText->GetGlyphColours(&n);
        return n ? std::vector<int>{c->r, c->g, c->b, c->a} : std::vector<int>{};
    }

    KeyboardState* state = nullptr;
    uint32_t tick = 0;
};

TEST_F(Keyboards, AValidNameAndReturnRunTheDoneCallback)
{
    SWKeyboard2* keyboard = Show(0);
    EXPECT_TRUE(state->IsOpen());
    EXPECT_FALSE(state->IsNumeric()) << "the number pad is never asked for";
    EXPECT_TRUE(keyboard->m_bInvalid) << "empty, below the minimum of one";
    Return(keyboard);
    EXPECT_EQ(samples, std::vector<int32_t>{kSheep});
    EXPECT_TRUE(log.lines.empty());
    Type(keyboard, "Bob");
    EXPECT_EQ(keyboard->m_CurrentText, "Bob");
    EXPECT_EQ(PushedBack(), "<none>") << "taken as typed";
    EXPECT_EQ(samples, std::vector<int32_t>{kHighlight});
    Return(keyboard);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"change", "done"}));
    EXPECT_TRUE(samples.empty());
}

// Each edit from the current text: what the window keeps, what it pushes back to the field and
// the sounds. The fixture font's characters are half a unit wide, so type 0's width limit of 8
// holds 16 of them and type 5's of 12 holds 24.
TEST_F(Keyboards, EachTypeTakesRejectsAndPushesBackByItsRules)
{
    const std::string sixteen(16, 'w'), seventeen(17, 'w');
    const struct {
        int32_t type;
        const char* current;
        std::string typed, kept, pushed;
        std::vector<int32_t> sounds;
    } cases[] = {
        {0, "", " ", "", "", {kSheep}},                          // a lone space
        {0, "Ab", "Ab. ", "Ab  ", "Ab  ", {kHighlight}},          // the platform's full stop
        {3, "12", "12. ", "12", "12", {kSheep}},                 // two spaces are still not digits
        {4, "Ab", "Ab. ", "Ab. ", "<none>", {kHighlight}},        // type 4 keeps it
        {0, "Ab", "Ab.", "Ab.", "<none>", {kHighlight}},          // a plain full stop
        {3, "12", "12a", "12", "12", {kSheep}},
        {3, "", "123456789", "123456789", "<none>", {kHighlight}},
        {3, "123456789", "1234567890", "123456789", "123456789", {kSheep}},  // ten bytes
        {5, "", "Game (1)!,-.:;?", "Game (1)!,-.:;?", "<none>", {kHighlight}},
        {5, "Game", "Game_", "Game", "Game", {kSheep}},
        {5, "Game", "Gam\xC3\xA9", "Game", "Game", {kSheep}},
        {0, "Gam", "Gam\xC3\xA9", "Gam\xC3\xA9", "<none>", {kHighlight}},
        {0, "", sixteen, sixteen, "<none>", {kHighlight}},
        {0, sixteen.c_str(), seventeen, sixteen, sixteen, {kSheep}},    // too wide
        {5, "", std::string(24, 'w'), std::string(24, 'w'), "<none>", {kHighlight}},
        {0, "Ab", "Ab\xC3", "Ab", "Ab", {kSheep}},              // cut short inside a character
        {0, "Ab", "Ab\xFF", "Ab", "Ab", {kSheep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " [" + c.current + "] + [" + c.typed + "]");
        SWKeyboard2* keyboard = Show(c.type, c.current);
        Type(keyboard, c.typed.c_str());
        EXPECT_EQ(keyboard->m_CurrentText, c.kept.c_str());
        EXPECT_EQ(PushedBack(), c.pushed);
        EXPECT_EQ(samples, c.sounds);
        keyboard->Close();
        keyboard->Remove();
    }
}

TEST_F(Keyboards, NineDigitsAreNeededBeforeReturnDoesAnything)
{
    SWKeyboard2* keyboard = Show(3);
    Type(keyboard, "12345678");
    EXPECT_TRUE(keyboard->m_bInvalid);
    Return(keyboard);
    EXPECT_EQ(samples, std::vector<int32_t>{kSheep});
    EXPECT_EQ(log.lines, std::vector<std::string>{"change"});
    Type(keyboard, "123456789");
    EXPECT_FALSE(keyboard->m_bInvalid);
    Return(keyboard);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"change", "change", "done"}));
}

TEST_F(Keyboards, TheKeyOfALanguageTextIsNoName)
{
    SWKeyboard2* keyboard = Show(0);
    Type(keyboard, "FEText.Team");
    EXPECT_EQ(keyboard->m_CurrentText, "FEText.Team") << "taken, but";
    EXPECT_TRUE(keyboard->m_bInvalid);
    Return(keyboard);
    EXPECT_EQ(samples, std::vector<int32_t>{kSheep});
    Type(keyboard, "FEText.Teams");
    EXPECT_FALSE(keyboard->m_bInvalid) << "no such key";
}

TEST_F(Keyboards, TheChangeCallbackRunsForEachEditUnlikeTheInitialText)
{
    SWKeyboard2* keyboard = Show(0, "Bob");
    for (const char* typed : {"Bo", "B", "Bo", "Bob", "Bobs"}) {
        Type(keyboard, typed);
        // The owner finds the name taken whenever it hears of it.
        keyboard->m_bAcceptable = 0;
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"change", "change", "change", "change"})) << "not for Bob";
    Return(keyboard);
    EXPECT_EQ(samples, std::vector<int32_t>{kSheep}) << "unacceptable";
    Type(keyboard, "Bob");
    EXPECT_TRUE(keyboard->m_bAcceptable) << "the initial text is always acceptable";
    Return(keyboard);
    EXPECT_EQ(log.lines.back(), "done");
}

TEST_F(Keyboards, TheOutlineBlinksRedOnceASecondWhileTheTextCannotBeTaken)
{
    SWKeyboard2* keyboard = Show(0);
    // (tick time, text, caret shown, outline red)
    const struct {
        uint32_t at;
        const char* text;
        bool caret, red;
    } cases[] = {
        {0, "", false, false}, {500, "", true, true}, {999, "", true, true}, {1000, "", false, false},
        {1500, "Bob", true, false}, {2000, "Bob", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        tick = c.at;
        Type(keyboard, c.text);
        const std::string drawn = Shown(keyboard->GetTextInstance(0));
        EXPECT_EQ(drawn, std::string(c.text) + (c.caret ? "|" : ""));
        for (uint32_t i = 1; i < SWKeyboard2::kTextInstances; ++i) {
            EXPECT_EQ(Shown(keyboard->GetTextInstance(i)), drawn);
            if (!drawn.empty()) {
                EXPECT_EQ(Colour(keyboard->GetTextInstance(i)),
                          c.red ? (std::vector<int>{250, 30, 30, 255}) : (std::vector<int>{0, 0, 0, 255}));
            }
        }
    }
}

// The box is 440 wide, so the text starts at 20 - 220 = -200. "Bob" without the caret is 1.5
// wide and the caret 0.5: (420 - 10) / 2 = 205 is above type 0's 50, so the scale is 50; 16
// characters are 8 wide, so 410 / 8.5 is the scale. The text is lowered 0.05 x the scale and
// the outlines lie 2 units off each way.
TEST_F(Keyboards, TheTextIsScaledToTheBoxAndOutlined)
{
    SWKeyboard2* keyboard = Show(0);
    for (auto [typed, scale] : {std::pair{"Bob", 50.0f}, std::pair{"wwwwwwwwwwwwwwww", 410.0f / 8.5f}}) {
        SCOPED_TRACE(typed);
        tick = 0;
        Type(keyboard, typed);
        const XMath::XVector3f* s = keyboard->GetTextInstance(0)->GetScale();
        EXPECT_FLOAT_EQ(s->x, scale);
        EXPECT_FLOAT_EQ(s->y, scale);
        const XMath::XVector3f* at = keyboard->GetTextInstance(0)->GetPosition();
        EXPECT_FLOAT_EQ(at->x, -200.0f);
        EXPECT_FLOAT_EQ(at->y, -0.05f * scale);
        const XMath::XVector3f* outline = keyboard->GetTextInstance(4)->GetPosition();
        EXPECT_FLOAT_EQ(outline->x, -198.0f);
        EXPECT_FLOAT_EQ(outline->y, -0.05f * scale + 2.0f);
    }
    EXPECT_EQ(keyboard->GetTextInstance(0)->GetSceneIndex(), 28);
    EXPECT_EQ(keyboard->GetTextInstance(1)->GetSceneIndex(), 27);
    EXPECT_EQ(keyboard->m_pFrame->GetSceneIndex(), 26);
}

// With a back and a random callback the text has 420 - 100 - 60 = 260: the box is 280 x 60 at
// x = 60 + 140 - 220 = -20 and y = 136 - 50 = 86; the "?" at (230 - 30, -6); the back region
// (hot spot 0, 100 x 100) at 140 + 48 left of the box's centre. A title lowers the box to
// 111 - 45 = 66 at height 50 and stands at (20, 55) above it.
TEST_F(Keyboards, TheBoxMakesRoomForTheRandomAndBackButtonsAndTheTitle)
{
    QimPtr<SWKeyboard2> keyboard = SWKeyboard2::Open(Named("done"), Named("back"), Named("random"), nullptr, screen, 0, "");
    ASSERT_TRUE(keyboard);
    EXPECT_EQ((std::array<float, 5>{keyboard->m_fBoxWidth, keyboard->m_fWidth, keyboard->m_fHeight,
                                    keyboard->m_Position.x, keyboard->m_Position.y}),
              (std::array<float, 5>{260, 280, 60, -20, 86}));
    ASSERT_TRUE(keyboard->m_pRandomButton);
    EXPECT_EQ((std::array<float, 2>{keyboard->m_pRandomButton->m_Position.x, keyboard->m_pRandomButton->m_Position.y}),
              (std::array<float, 2>{200, -6}));
    EXPECT_EQ(keyboard->m_pRandomButton->m_Text, "?");
    const WindowHotSpot* back = keyboard->FindHotSpot(kMainHotSpot);
    ASSERT_TRUE(back);
    EXPECT_EQ((std::array<float, 3>{back->offset.x, back->fHalfWidth, back->fHalfHeight}),
              (std::array<float, 3>{-188, 50, 50}));
    ASSERT_TRUE(keyboard->GetBackSprites());
    EXPECT_EQ(keyboard->GetBackSprites()->GetSpriteCount(), 2u);
    keyboard->Show();
    Tap(-208, 86);  // the back arrow
    Tap(180, 80);   // the "?"
    EXPECT_EQ(log.lines, (std::vector<std::string>{"back", "random"}));
    keyboard->Close();
    keyboard->Remove();

    QimPtr<SWKeyboard2> titled = SWKeyboard2::Open(Named("done"), nullptr, nullptr, nullptr, screen, 2, "FEText.Name");
    ASSERT_TRUE(titled && titled->m_pTitle);
    EXPECT_EQ((std::array<float, 4>{titled->m_fWidth, titled->m_fHeight, titled->m_Position.x, titled->m_Position.y}),
              (std::array<float, 4>{440, 50, 0, 66}));
    EXPECT_EQ((std::array<float, 2>{titled->m_pTitle->m_Position.x, titled->m_pTitle->m_Position.y}),
              (std::array<float, 2>{0, 55}));
    EXPECT_EQ(titled->m_pTitle->m_Text, "Name");
    EXPECT_EQ(titled->m_fMaxTextSize, 30.0f) << "type 2 with a title";
}

TEST_F(Keyboards, ShowingTakesTheScreenAndClosingOrRemovingGivesItBack)
{
    SWKeyboard2* keyboard = Show(0, "Bob");
    EXPECT_EQ(screen->m_pModalWindow, keyboard);
    EXPECT_EQ(screen->m_pKeyboardWindow, keyboard);
    EXPECT_TRUE(state->IsOpen());
    // A request withdrawn from elsewhere is made again while the window is shown.
    state->Close();
    Tick(keyboard);
    EXPECT_TRUE(state->IsOpen());
    keyboard->Close();
    EXPECT_TRUE(keyboard->IsClosed());
    EXPECT_FALSE(state->IsOpen());
    EXPECT_EQ(screen->m_pModalWindow, nullptr);
    EXPECT_EQ(screen->m_pKeyboardWindow, nullptr);
    Tick(keyboard);
    EXPECT_FALSE(state->IsOpen()) << "closed stays closed";
    // Shown again and removed without closing: the screen lets go all the same.
    keyboard->Show();
    EXPECT_STREQ(state->GetText(), "Bob");
    EXPECT_TRUE(state->TakeTextChanged()) << "the field takes the current text";
    const QimPtr<XSpriteSetInstance> backdrop = keyboard->GetBackdrop();
    ASSERT_TRUE(backdrop && backdrop->IsVisible());
    keyboard->Remove();
    EXPECT_FALSE(backdrop->IsVisible());
    EXPECT_FALSE(state->IsOpen());
    EXPECT_EQ(screen->m_pModalWindow, nullptr);
    EXPECT_EQ(screen->m_pKeyboardWindow, nullptr);
}

TEST_F(Keyboards, ATypeOutsideTheSixIsTypeZero)
{
    for (int32_t type : {-1, 6, 99}) {
        SWKeyboard2* keyboard = Show(type);
        EXPECT_EQ(keyboard->m_iType, 0);
        EXPECT_EQ(keyboard->m_uMaxLength, 50u);
        keyboard->Close();
        keyboard->Remove();
    }
}

}  // namespace
