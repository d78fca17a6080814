/*
 * Vets the text of a web address, then hands it to one process-wide opener held in an atomic
 * pointer, so the opener can be exchanged while another thread is opening an address.
 */
#include "game/framework/services/OpenURL.h"

#include <atomic>
#include <cstring>
#include <strings.h>

#include "src/core/object/QimDebug.h"

namespace {

std::atomic<UrlOpener*> s_pOpener{nullptr};

}  // namespace

bool IsOpenableUrl(const char* pUrl)
{
    if (!pUrl) return false;
    size_t schemeLength = 0;
    if (strncasecmp(pUrl, "https://", 8) == 0) schemeLength = 8;
    else if (strncasecmp(pUrl, "http://", 7) == 0) schemeLength = 7;
    else return false;
    const char* pHost = pUrl + schemeLength;
    // What follows the scheme must begin with a host: a rest of "/x" or "?q" names none.
    if (*pHost == '\0' || *pHost == '/' || *pHost == '?' || *pHost == '#') return false;
    for (const char* p = pUrl; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Compared unsigned, so UTF-8 bytes from 0x80 up pass; as negative signed characters they
        // would fall below the space.
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

bool OpenURL(const char* pUrl)
{
    if (!IsOpenableUrl(pUrl)) {
        WriteDebugOutputF("Refusing to open url: %s\n", pUrl ? pUrl : "(null)");
        return false;
    }
    WriteDebugOutputF("\ngoing to url: %s\n", pUrl);
    if (UrlOpener* pOpener = s_pOpener.load()) pOpener->Open(pUrl);
    return true;
}

UrlOpener* SetUrlOpener(UrlOpener* pOpener) { return s_pOpener.exchange(pOpener); }
