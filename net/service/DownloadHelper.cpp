/*
 * Runs one HTTP download as a small state machine driven by repeated Poll calls. A download is
 * split into address parts, resolved and connected by start; Poll then waits for the connection,
 * sends the request, collects the reply header and gathers the body. It ends in Finish or Fail,
 * which both clear the state before they call the delegate, so the delegate may start the next
 * download from inside its callback. Poll has to be called regularly, because nothing advances
 * between calls and the time limit is counted in polls.
 */
#include "net/service/DownloadHelper.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The value of a header line (name without the colon, in any case), or null.
const char* HeaderValue(const std::string& header, const char* pName, std::string* pValue)
{
    // The search starts after the first line break, which skips the status line. The first
    // matching header wins, and the returned pointer is into pValue, so it lasts only until that
    // string changes.
    const size_t n = std::strlen(pName);
    size_t line = header.find("\r\n");
    while (line != std::string::npos && line + 2 < header.size()) {
        const size_t begin = line + 2;
        const size_t end = header.find("\r\n", begin);
        const std::string text = header.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // The colon must stand right after the name, so a longer header name that merely begins
        // with it does not match.
        if (text.size() > n && text[n] == ':' && strncasecmp(text.c_str(), pName, n) == 0) {
            size_t v = n + 1;
            while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
            *pValue = text.substr(v);
            return pValue->c_str();
        }
        // The block is passed without its closing blank line, so the last header has no line break
        // after it; end is then npos and the loop stops.
        line = end;
    }
    return nullptr;
}

}  // namespace

DownloadHelper* DownloadHelper::theInstance()
{
    // Never destroyed: the clients that use it may outlive the statics made after them.
    static DownloadHelper* const s_pHelper = new DownloadHelper();
    return s_pHelper;
}

// The lookup is synchronous: with this resolver, download does not return until the system has
// answered. Only IPv4 is asked for, which makes the address cast below valid, and the first result
// is taken.
bool DownloadHelper::ResolveByName(const std::string& host, uint32_t* pAddress)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pFound = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &pFound) != 0 || !pFound) return false;
    *pAddress = ntohl(reinterpret_cast<const sockaddr_in*>(pFound->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(pFound);
    return true;
}

// The parts may already be written when this returns false, so they count only after true. For
// "host:8080/a.png" behind the scheme it gives "host", 8080 and "/a.png"; without a port it gives
// 80, without a slash the path "/".
bool DownloadHelper::SplitUrl(const std::string& url, std::string* pHost, uint16_t* pPort, std::string* pPath)
{
    if (url.size() <= 7 || strncasecmp(url.c_str(), "http://", 7) != 0) return false;
    // The path goes into the request line as it stands, where a space or line break would end it
    // early.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    const size_t slash = url.find('/', 7);
    const std::string authority = url.substr(7, slash == std::string::npos ? std::string::npos : slash - 7);
    *pPath = slash == std::string::npos ? "/" : url.substr(slash);
    const size_t colon = authority.find(':');
    *pHost = authority.substr(0, colon);
    *pPort = 80;
    if (pHost->empty() || authority.find('@') != std::string::npos) return false;
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // Five digits at most keep the conversion from overflowing; a value such as 99999 passes
        // here and is refused by the range test.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        const unsigned long value = std::strtoul(port.c_str(), nullptr, 10);
        if (value == 0 || value > 65535) return false;
        *pPort = static_cast<uint16_t>(value);
    }
    return true;
}

// Cuts at either kind of slash, so the result holds no separator: "a/b\c.png" gives "c.png".
std::string DownloadHelper::LastPathComponent(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last == "." || last == "..") last.clear();
    return last;
}

void DownloadHelper::download(const char* pUrl)
{
    if (m_bDownloading) {
        std::printf("Error: Cannot start new download until current download finishes\n");
        if (m_pDelegate) m_pDelegate->dataDownloadFailed("");
        return;
    }
    m_urlString = pUrl ? pUrl : "";
    start();
}

void DownloadHelper::start()
{
    m_bDownloading = false;
    uint16_t port = 0;
    // Each failure message is built from the address before Fail runs, because the cleanup there
    // empties m_urlString.
    if (!SplitUrl(m_urlString, &m_Host, &port, &m_Path)) return Fail("Error: cannot make a URL of " + m_urlString);
    uint32_t host = 0;
    if (!m_pfnResolve(m_Host, &host)) return Fail("Error: cannot make a request for " + m_urlString);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    m_nSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A non-blocking connect normally reports EINPROGRESS; whether it succeeded is learned in
    // Poll.
    if (m_nSocket < 0 ||
        (connect(m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 && errno != EINPROGRESS))
        return Fail("Error: cannot make a connection for " + m_urlString);
    // The path is checked above: no spaces or control characters reach the request line.
    m_Request = "GET " + m_Path + " HTTP/1.0\r\nHost: " + m_Host + "\r\nConnection: close\r\n\r\n";
    m_bDownloading = true;
}

void DownloadHelper::Poll()
{
    if (!m_bDownloading) return;
    // With a limit of 1,500, poll number 1,501 fails. The count covers connecting, sending and
    // reading together.
    if (++m_uPolls > kMaxPolls) return Fail("Failed Connection");
    // Waits for writability until the connection stands and the whole request is sent, then for
    // data. The zero timeout keeps the call from blocking the tick.
    pollfd p{m_nSocket, static_cast<short>(m_bConnected && m_uRequestSent == m_Request.size() ? POLLIN : POLLOUT), 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (p.revents & (POLLERR | POLLNVAL)) return Fail("Failed Connection");
    if (!m_bConnected) {
        int error = 0;
        socklen_t size = sizeof(error);
        // Writability only says that the connect has ended; the socket's error value tells whether
        // it worked.
        if (getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Fail("Failed Connection");
        m_bConnected = true;
    }
    while (m_uRequestSent < m_Request.size()) {
        // A send may take only part of the request, so m_uRequestSent carries the position over to
        // the next poll. MSG_NOSIGNAL turns a closed peer into an error return instead of a signal
        // that would end the process.
        const ssize_t sent = send(m_nSocket, m_Request.data() + m_uRequestSent, m_Request.size() - m_uRequestSent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            return Fail("Failed Connection");
        }
        m_uRequestSent += static_cast<size_t>(sent);
    }
    uint8_t block[16384];
    for (;;) {
        const ssize_t got = recv(m_nSocket, block, sizeof(block), 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            return Fail("Failed Connection");
        }
        // The request asks for the connection to close, so the peer's close marks the end of the
        // body.
        if (got == 0) return Finish();
        if (!m_bHeaderRead) {
            // The header can arrive split anywhere, even within its blank line, so the bytes
            // gathered so far are searched again after each block.
            m_Received.insert(m_Received.end(), block, block + got);
            const std::string text(m_Received.begin(), m_Received.end());
            const size_t end = text.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (m_Received.size() > kMaxHeaderBytes) return Fail("Failed Connection");
                continue;
            }
            if (!ReadHeader(end)) return;
        } else {
            data.insert(data.end(), block, block + got);
        }
        if (data.size() > kMaxBodyBytes) return Fail("Failed Connection");
    }
}

bool DownloadHelper::ReadHeader(size_t headerEnd)
{
    const std::string header(m_Received.begin(), m_Received.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    int status = 0;
    // The skipped version numbers do not count as conversions, so 1 means the status was read. Any
    // status but 200 fails, redirects included.
    if (std::sscanf(header.c_str(), "HTTP/%*d.%*d %d", &status) != 1 || status != 200) {
        Fail("Failed Connection");
        return false;
    }
    std::string value;
    if (HeaderValue(header, "Content-Length", &value)) {
        // Ten digits at most keep the conversion from overflowing before the value is compared
        // with the body limit.
        if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos ||
            std::strtoull(value.c_str(), nullptr, 10) > kMaxBodyBytes) {
            Fail("Failed Connection");
            return false;
        }
        m_uExpected = static_cast<size_t>(std::strtoull(value.c_str(), nullptr, 10));
        m_bLengthKnown = true;
    }
    std::string name;
    if (HeaderValue(header, "Content-Disposition", &value)) {
        const size_t at = value.find("filename=");
        if (at != std::string::npos) {
            name = value.substr(at + 9);
            // For "a.png" in quotes the closing quote is at 6, so 5 characters from position 1 are
            // taken. With no closing quote the rest of the value is kept.
            if (!name.empty() && name[0] == '"') name = name.substr(1, name.find('"', 1) - 1);
            name = name.substr(0, name.find(';'));
        }
    }
    name = LastPathComponent(name);
    // The query and fragment are cut first, since a slash inside them would mislead the search for
    // the last component.
    if (name.empty()) name = LastPathComponent(m_Path.substr(0, m_Path.find_first_of("?#")));
    m_bHeaderRead = true;
    // Body bytes that came in the same block as the header's end are kept; the 4 skips the blank
    // line's characters.
    data.assign(m_Received.begin() + static_cast<std::ptrdiff_t>(headerEnd + 4), m_Received.end());
    m_Received.clear();
    if (!name.empty() && m_pDelegate) m_pDelegate->didReceiveFilename(name);
    // The delegate may have cancelled.
    return m_bDownloading;
}

void DownloadHelper::Finish()
{
    // A close before the header is complete fails. Without a Content-Length, a body cut short
    // cannot be told from a whole one and is accepted.
    if (!m_bHeaderRead || (m_bLengthKnown && data.size() != m_uExpected)) return Fail("Failed Connection");
    // The bytes and the delegate are taken out first because cleanup empties the members, and the
    // delegate's call may start another download that fills them again.
    const std::vector<uint8_t> bytes = std::move(data);
    DownloadDelegate* pDelegate = m_pDelegate;
    cleanup();
    if (pDelegate) pDelegate->didReceiveData(bytes);
}

void DownloadHelper::Fail(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    DownloadDelegate* pDelegate = m_pDelegate;
    cleanup();
    if (pDelegate) pDelegate->dataDownloadFailed(text);
}

// Returns to the idle state from any point, and does no harm when already idle, since the socket
// is closed only while its number is not negative. The delegate and resolver are kept for the next
// download.
void DownloadHelper::cleanup()
{
    if (m_nSocket >= 0) close(m_nSocket);
    m_nSocket = -1;
    m_bDownloading = m_bConnected = m_bHeaderRead = m_bLengthKnown = false;
    m_uRequestSent = m_uExpected = 0;
    m_uPolls = 0;
    m_Request.clear();
    m_Received.clear();
    data.clear();
    m_urlString.clear();
}
