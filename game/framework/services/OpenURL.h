// Opening a web address outside the game (the store pages). The game only ever hands web
// addresses on: anything but an http or https address with a host is refused, and the text
// is given to the opener as one argument, never through a command interpreter.
#pragma once
#include <string>

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // The address has been checked by OpenURL.
    virtual void Open(const std::string& url) = 0;
};

// Whether the text is an http or https address with a host and without spaces or control
// characters (the scheme in any case).
bool IsOpenableUrl(const char* pUrl);

// Prints "\ngoing to url: <url>\n" and hands the address to the installed opener; false
// (and logged) when the address is refused. Without an installed opener it is only logged.
bool OpenURL(const char* pUrl);

// The opener OpenURL uses from now on (null: log only); the previous one. Not owned.
UrlOpener* SetUrlOpener(UrlOpener* pOpener);
