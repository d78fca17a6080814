// The keyboard bridge on the main thread, from scripted SDL events: SDL's text input follows
// the request, typed text and Backspace reach the game's record whole characters at a time,
// the game's push-backs reach the field, Return and the keypad's Enter set the return flag
// until the game clears it, the number pad takes digits only, and nothing passes 255 bytes.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <cstring>
#include <string>

#include "frontend/framework/popups/KeyboardState.h"
#include "platform/SdlTextEntry.h"
#include "tests/platform/shell/ShellTest.h"

namespace {

SDL_Event Typed(const char* pText)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, pText, sizeof event.text.text - 1);
    return event;
}

SDL_Event Key(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

class TextEntryBridge : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        keyboard = KeyboardState::GetInstance();
        keyboard->Close();
        keyboard->SetText("", false);
        keyboard->SetReturnPressed(false);
        Launch();
    }
    void TearDown() override
    {
        keyboard->Close();
        ShellTest::TearDown();
        SDL_StopTextInput();
    }
    // The events, then a frame, then SDL's text input matched as the program does it.
    void Step(std::initializer_list<SDL_Event> events)
    {
        for (const SDL_Event& event : events) ForwardSdlTextEvent(*view, event);
        Frame();
        MatchSdlTextInput(*view);
    }

    KeyboardState* keyboard = nullptr;
};

TEST_F(TextEntryBridge, TheFieldAndTheRecordStayInStep)
{
    EXPECT_EQ(KeyboardState::GetInstance(), keyboard) << "one record";
    Step({Typed("x")});
    EXPECT_FALSE(view->GetTextField().bCreated) << "closed: no field";
    EXPECT_FALSE(SDL_IsTextInputActive());
    keyboard->Open(false);
    Step({});
    ASSERT_TRUE(KeyboardState::IsTextFieldActive());
    EXPECT_FALSE(view->GetTextField().bNumeric);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Step({Typed("Bob"), Key(SDLK_BACKSPACE), Typed("\xC3\xA9")});  // é, two bytes
    EXPECT_STREQ(keyboard->GetText(), "Bo\xC3\xA9");
    Step({Key(SDLK_BACKSPACE)});
    EXPECT_STREQ(keyboard->GetText(), "Bo") << "one whole character";
    keyboard->SetText("Team 1", true);
    Step({});
    EXPECT_EQ(view->GetTextField().text, "Team 1");
    EXPECT_STREQ(keyboard->GetText(), "Team 1");
    EXPECT_FALSE(keyboard->TakeTextChanged()) << "taken by the view";
    // Keys that are not the field's go elsewhere.
    EXPECT_FALSE(ForwardSdlTextEvent(*view, Key(SDLK_a)));
    EXPECT_FALSE(ForwardSdlTextEvent(*view, Key(SDLK_ESCAPE)));
    // Closed: the field resigns and SDL stops taking text.
    keyboard->Close();
    Step({});
    EXPECT_FALSE(KeyboardState::IsTextFieldActive());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(TextEntryBridge, ReturnAndKeypadEnterStaySetUntilTheGameClearsThem)
{
    keyboard->Open(false);
    Step({});
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ForwardSdlTextEvent(*view, Key(key)));
        Step({});
        EXPECT_TRUE(keyboard->IsReturnPressed());
        Step({});
        EXPECT_TRUE(keyboard->IsReturnPressed()) << "a later frame without one keeps it";
        keyboard->SetReturnPressed(false);
        Step({});
        EXPECT_FALSE(keyboard->IsReturnPressed()) << "told once";
    }
    // A return while the field has resigned is for no field.
    keyboard->Close();
    Step({Key(SDLK_RETURN)});
    keyboard->Open(false);
    Step({});
    Step({});
    EXPECT_FALSE(keyboard->IsReturnPressed());
}

TEST_F(TextEntryBridge, TheNumberPadTakesDigitsAndKeepsItsKeyboard)
{
    keyboard->Open(true);
    Step({});
    ASSERT_TRUE(view->GetTextField().bNumeric);
    Step({Typed("12a3"), Typed("-"), Typed("4\xC3\xA9")});
    EXPECT_STREQ(keyboard->GetText(), "1234");
    // Opened again for letters, the field keeps the keyboard it was made with.
    keyboard->Close();
    Step({});
    keyboard->Open(false);
    Step({});
    EXPECT_TRUE(view->GetTextField().bNumeric);
}

TEST_F(TextEntryBridge, TheFieldAndTheRecordHoldAtMost255BytesCutBetweenCharacters)
{
    keyboard->Open(false);
    Step({});
    // 253 bytes, then a three-byte character (€) that would end at 256: it is left out whole.
    for (int i = 0; i < 253; ++i) ForwardSdlTextEvent(*view, Typed("a"));
    Step({Typed("b"), Typed("\xE2\x82\xAC")});
    EXPECT_EQ(view->GetTextField().text, std::string(253, 'a') + "b");
    Step({Typed("c")});
    EXPECT_EQ(std::strlen(keyboard->GetText()), 255u);
    EXPECT_EQ(std::string(keyboard->GetText()), std::string(253, 'a') + "bc");
    // A push-back longer than the record is cut the same way.
    keyboard->SetText(std::string(254, 'z') + "\xC3\xA9" + "tail", true);
    EXPECT_EQ(std::string(keyboard->GetText()), std::string(254, 'z'));
}

TEST(KeyboardStateFit, TheCutNeverPartsACharacter)
{
    // (text, limit, length kept), worked out by hand from the UTF-8 lead and continuation bytes.
    const struct {
        std::string text;
        size_t limit, kept;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 3, 3},
        {"abc", 2, 2},
        {"a\xC3\xA9", 2, 1},           // é would be cut after its lead byte
        {"a\xC3\xA9", 3, 3},
        {"\xE2\x82\xAC" "x", 2, 0},    // € alone does not fit in 2
        {"\xE2\x82\xAC" "x", 3, 3},
        {"\xF0\x9F\x90\x91" "b", 4, 4},
        {"\xF0\x9F\x90\x91" "b", 3, 0},
        {"", 0, 0},
        // More than three continuation bytes are no character: cut at the limit.
        {"ab\xB2\xB2\xB2\xB2\xB2\xB2", 6, 6},
        {"abc\xB2\xB2\xB2\xB2", 5, 2},  // three back from the limit is a boundary
    };
    for (const auto& c : cases) EXPECT_EQ(KeyboardState::FitLength(c.text, c.limit), c.kept) << c.text << " " << c.limit;
}

}  // namespace
