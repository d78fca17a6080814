// The platform's text field as the keyboard screens' tests drive it: while one of these lives the
// field counts as active; Type puts text into it and Return presses return, each followed by a
// tick of the open keyboard and of the front end, so that its callbacks run.
#pragma once
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/popups/KeyboardState.h"
#include "frontend/framework/popups/SWKeyboard2.h"

class TestKeyboard {
public:
    TestKeyboard()
    {
        Clear();
        KeyboardState::s_pfnIsTextFieldActive = [] { return true; };
    }
    ~TestKeyboard()
    {
        KeyboardState::s_pfnIsTextFieldActive = nullptr;
        Clear();
    }
    TestKeyboard(const TestKeyboard&) = delete;
    TestKeyboard& operator=(const TestKeyboard&) = delete;

    static void Type(SWKeyboard2* pKeyboard, const char* pText)
    {
        KeyboardState::GetInstance()->SetText(pText, false);
        Tick(pKeyboard);
    }
    static void Return(SWKeyboard2* pKeyboard)
    {
        KeyboardState::GetInstance()->SetReturnPressed(true);
        Tick(pKeyboard);
    }

private:
    static void Clear()
    {
        KeyboardState* state = KeyboardState::GetInstance();
        state->Close();
        state->SetText("", false);
        state->SetReturnPressed(false);
    }
    static void Tick(SWKeyboard2* pKeyboard)
    {
        if (pKeyboard) pKeyboard->Update(0);
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->Update(0);
    }
};
