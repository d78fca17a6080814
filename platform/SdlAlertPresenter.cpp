/*
 * Shows a shell alert as a blocking SDL message box and hands the pressed button's index to the
 * callback before returning.
 */
#include "platform/SdlAlertPresenter.h"

#include <SDL_messagebox.h>

#include <cstdio>
#include <vector>

void SdlAlertPresenter::Show(const ShellAlert& alert, std::function<void(int)> onButton)
{
    std::vector<SDL_MessageBoxButtonData> buttons;
    // The index doubles as SDL's button id, so the answer needs no translation. The texts point
    // into alert, which outlives the call.
    for (size_t i = 0; i < alert.buttons.size(); ++i)
        buttons.push_back({0, static_cast<int>(i), alert.buttons[i].c_str()});
    // Escape answers with the first button (the cancel button of the phone's alerts).
    if (!buttons.empty()) buttons.front().flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, m_pWindow,  alert.title.c_str(), alert.message.c_str(),
                                     static_cast<int>(buttons.size()), buttons.data(), nullptr};
    // Stays -1 when the box is closed without a button, and the callback is then not called.
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        std::printf("The alert \"%s\" cannot be shown: %s\n", alert.title.c_str(), SDL_GetError());
        return;
    }
    if (chosen >= 0 && chosen < static_cast<int>(buttons.size())) onButton(chosen);
}
