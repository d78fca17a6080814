/*
 * Prints an alert with its button labels and drops the callback uncalled, which also releases
 * whatever it captured.
 */
#include "platform/shell/ShellAlert.h"

#include <cstdio>

void LoggedAlertPresenter::Show(const ShellAlert& alert, std::function<void(int)>)
{
    std::printf("Alert \"%s\": %s [", alert.title.c_str(), alert.message.c_str());
    for (size_t i = 0; i < alert.buttons.size(); ++i) std::printf("%s\"%s\"", i ? ", " : "", alert.buttons[i].c_str());
    std::printf("] (no one to answer it)\n");
}
