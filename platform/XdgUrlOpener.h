// Opens web addresses with the desktop's handler: "xdg-open" started with the address as its
// one argument (no command interpreter sees it). The child is reaped in the background.
#pragma once
#include "game/framework/services/OpenURL.h"

class XdgUrlOpener : public UrlOpener {
public:
    void Open(const std::string& url) override;
};
