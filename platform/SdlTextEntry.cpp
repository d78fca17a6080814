/*
 * Feeds SDL's text and editing keys to the view's text field and keeps SDL's text input in step
 * with its focus.
 */
#include "platform/SdlTextEntry.h"

#include <SDL_keyboard.h>

#include "platform/shell/EAGLView.h"

bool ForwardSdlTextEvent(EAGLView& view, const SDL_Event& event)
{
    if (event.type == SDL_TEXTINPUT) {
        view.OnTextInput(event.text.text);
        return true;
    }
    // Characters arrive as text events, so other key-downs return false and stay free for the
    // caller.
    if (event.type != SDL_KEYDOWN) return false;
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE: view.OnTextBackspace(); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: view.textFieldShouldReturn(); return true;
    default: return false;
    }
}

void MatchSdlTextInput(const EAGLView& view)
{
    if (view.IsTextFieldFirstResponder() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (view.IsTextFieldFirstResponder()) SDL_StartTextInput();
    else SDL_StopTextInput();
}
