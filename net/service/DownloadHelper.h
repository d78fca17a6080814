// Downloads one web address at a time for the advert client: a plain HTTP/1.0 GET over a
// non-blocking TCP connection, advanced by Poll between the logic ticks (the run-loop step),
// which reports to the delegate. Only "http://host[:port]/path" addresses are fetched; the
// reply must be status 200 with a body of at most 4 MiB, as long as its Content-Length says;
// a download that is not done after 30 seconds of polls fails. The suggested file name is the
// last path component of the reply's Content-Disposition file name, else of the address's
// path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DownloadDelegate {
public:
    virtual void didReceiveFilename(const std::string& name) = 0;
    virtual void didReceiveData(const std::vector<uint8_t>& bytes) = 0;
    virtual void dataDownloadFailed(const std::string& text) = 0;

protected:
    ~DownloadDelegate() = default;
};

class DownloadHelper {
public:
    static constexpr size_t kMaxBodyBytes = 4u << 20;
    static constexpr size_t kMaxHeaderBytes = 16384;
    static constexpr uint32_t kMaxPolls = 1500;

    static DownloadHelper* theInstance();
    DownloadHelper() = default;
    ~DownloadHelper() { cleanup(); }
    DownloadHelper(const DownloadHelper&) = delete;
    DownloadHelper& operator=(const DownloadHelper&) = delete;

    // Finds the IPv4 address (host order) of a host name; false when there is none.
    using Resolver = bool (*)(const std::string& host, uint32_t* pAddress);
    // The system's name lookup.
    static bool ResolveByName(const std::string& host, uint32_t* pAddress);
    // The lookup downloads use from now on (tests keep them off the network).
    void SetResolver(Resolver pfnResolve) { m_pfnResolve = pfnResolve ? pfnResolve : &ResolveByName; }

    void SetDelegate(DownloadDelegate* pDelegate) { m_pDelegate = pDelegate; }
    // Starts the download when none runs; otherwise prints the refusal and reports a failure
    // with an empty text.
    void download(const char* pUrl);
    // Connects, sends and reads what has arrived; the end or a failure is reported from here.
    void Poll();
    // Stops a running download without a report.
    void cancel() { cleanup(); }
    bool IsDownloading() const { return m_bDownloading; }

    // "http://host[:port]/path": the parts, false for anything else.
    static bool SplitUrl(const std::string& url, std::string* pHost, uint16_t* pPort, std::string* pPath);
    // The last path component of a name ("" for "..", ".", or a name ending in "/").
    static std::string LastPathComponent(const std::string& name);

private:
    void start();
    void Fail(const std::string& text);
    // The header block is complete: checks it; false when it refuses the reply.
    bool ReadHeader(size_t headerEnd);
    void Finish();
    void cleanup();

    Resolver m_pfnResolve = &ResolveByName;
    DownloadDelegate* m_pDelegate = nullptr;
    std::string m_urlString;
    std::string m_Host;
    std::string m_Path;
    int m_nSocket = -1;
    bool m_bDownloading = false;
    bool m_bConnected = false;
    bool m_bHeaderRead = false;
    size_t m_uRequestSent = 0;
    std::string m_Request;
    std::vector<uint8_t> m_Received;
    std::vector<uint8_t> data;
    size_t m_uExpected = 0;
    bool m_bLengthKnown = false;
    uint32_t m_uPolls = 0;
};
