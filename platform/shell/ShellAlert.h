// The shell's alerts (the rating prompt, the game service's messages): a title, a message and
// buttons, answered later with the index of the button chosen. The program's layer shows
// them; without a display they are logged and stay unanswered, as an alert nobody taps.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct ShellAlert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // button 0 first
};

class ShellAlertPresenter {
public:
    virtual ~ShellAlertPresenter() = default;
    // Main thread. onButton gets the index of the button chosen, at most once; a presenter
    // that will never have an answer drops it without a call.
    virtual void Show(const ShellAlert& alert, std::function<void(int button)> onButton) = 0;
};

class LoggedAlertPresenter : public ShellAlertPresenter {
public:
    void Show(const ShellAlert& alert, std::function<void(int button)> onButton) override;
};
