// The shell's alerts as SDL message boxes over the game window. A message box waits for its
// answer, so the frames pause while one is open (no frame is in progress when it opens).
#pragma once
#include <SDL_video.h>

#include "platform/shell/ShellAlert.h"

class SdlAlertPresenter : public ShellAlertPresenter {
public:
    explicit SdlAlertPresenter(SDL_Window* pWindow) : m_pWindow(pWindow) {}
    void Show(const ShellAlert& alert, std::function<void(int button)> onButton) override;

private:
    SDL_Window* m_pWindow;
};
