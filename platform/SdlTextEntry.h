// Feeds SDL2's keyboard into the view's hidden text field: typed text, Backspace, and Return
// or the keypad's Enter; and keeps SDL's text input running exactly while the field is first
// responder.
#pragma once
#include <SDL_events.h>

class EAGLView;

// Hands the event to the field when it is one of its keys or text; returns whether it was.
bool ForwardSdlTextEvent(EAGLView& view, const SDL_Event& event);

// Starts or stops SDL's text input to match the field.
void MatchSdlTextInput(const EAGLView& view);
