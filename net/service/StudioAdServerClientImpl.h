// The advertising-server client: asks the server over UDP (port 6680 of the host setting,
// empty by default: then nothing is ever sent) for the advert of the location the front end
// last named, downloads its picture, keeps it in the save folder as "advertimage.tga" and says
// whether an advert for the current location is ready and due. A state machine advanced by
// the game flow's 20 ms tick: the request state sends on entry and twice more, 241 ticks
// apart, and 241 ticks after the third send without a reply the client gives up for the run;
// idle waits for a new location without a time-out. The socket is open only while the client
// waits for a reply. A downloaded picture is decoded and written on a thread of its own (a
// 1,024 x 1,024 PNG takes longer than a tick allows); the tick takes the finished file over.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/services/StudioAdvert.h"
#include "net/service/DownloadHelper.h"
#include "net/transport/Reachability.h"
#include "net/service/StudioAdProtocol.h"
#include "net/transport/tNetUdpSocket.h"

class StudioAdServerClientImpl;

// The download's delegate: stores the picture the helper delivers.
class DownloadResponse final : public DownloadDelegate {
public:
    explicit DownloadResponse(StudioAdServerClientImpl* pOwner) : m_pOwner(pOwner) {}
    void didReceiveFilename(const std::string& name) override;
    void didReceiveData(const std::vector<uint8_t>& bytes) override;
    void dataDownloadFailed(const std::string& text) override;

private:
    StudioAdServerClientImpl* m_pOwner;
};

class StudioAdServerClientImpl final : public StudioAdvertSource {
public:
    enum eAdServerState : int32_t {
        eAdServerIdle = 0,
        eAdServerClientVersionOld = 1,
        eAdServerRequestTimedOut = 2,
        eAdServerGetAdvert = 3,
        eAdServerDownloadFile = 4,
        eAdServerDownloadFileFailed = 5,
        kStateCount = 6,
    };
    static const char* const g_AdServerStateNames[kStateCount];
    static constexpr uint32_t kRequestTimeoutTicks = 240;
    static constexpr uint32_t kMaxResends = 1;
    static constexpr const char* kPictureFileName = "advertimage.tga";
    static constexpr uint32_t kReceiveBytes = 1024;

    // The host the game's client asks (a setting; empty: none), read when it first opens its
    // socket.
    static void SetServerHostName(const char* pName);
    static std::string GetServerHostName();
    // The game's client: the host setting, the save folder of the save location table.
    static StudioAdServerClientImpl* theInstance();

    // A client of that host (null: the setting; any route accepted) that saves its picture into
    // the folder (empty: the save folder).
    StudioAdServerClientImpl(const char* pHostName, std::string saveFolder);
    ~StudioAdServerClientImpl();

    // StudioAdvertSource
    void SetRequestLocation(int32_t location) override;
    int32_t GetRequestLocation() const override { return m_RequestLocation; }
    bool IsAdvertReady() override;
    bool GetLatestAdvert(StudioAdvertRecord* pRecord) override;
    void ForgetAdvert() override;
    void Tick() override;

    // One datagram from the server.
    void HandleDatagram(const uint8_t* pBytes, size_t size);
    void setAdServerState(int32_t state);

    int32_t GetState() const { return m_AdServerState; }
    int32_t GetQueuedState() const { return m_AdServerStateNext; }
    bool IsSocketOpen() const { return m_pSocket != nullptr; }
    bool IsImageFileSaved() const { return m_bImageFileSaved; }
    const std::string& GetAdvertFilename() const { return m_AdvertFilename; }
    const sADPGetAdvertAckSuccess& GetLatestRecord() const { return m_LatestAdvert; }
    uint32_t GetResends() const { return m_uNumServerResends; }
    // A downloaded picture is being decoded and written.
    bool IsStoringPicture() const { return m_PictureJob.valid(); }

    // The request's fields of this device for the location.
    sADPGetAdvertFields GetRequestFields() const;

private:
    friend class DownloadResponse;

    void SendStateRequest();
    void SendGetAdvertRequest();
    void StartAdvertDownload();
    void sendSomeDataToAdServer(const uint8_t* pBytes, uint32_t length);
    void tryConnectAdvertSocket();
    void CloseSocket();
    void StorePicture(const std::vector<uint8_t>& bytes);
    // Takes the finished picture over (waiting for it when asked); a picture of an advert
    // forgotten or replaced meanwhile is dropped.
    void TakePicture(bool wait);

    std::unique_ptr<tNetUdpSocket> m_pSocket;
    bool m_bSocketConnected = false;
    bool m_bHostFromSetting = false;
    std::string m_HostName;
    // Made with the host name by the first opening of the socket.
    std::unique_ptr<Reachability> m_pReachability;
    std::string m_SaveFolder;
    std::string m_AdvertFilename;
    bool m_bImageFileSaved = false;
    int32_t m_RequestLocation = -1;
    sADPGetAdvertAckSuccess m_LatestAdvert;
    int32_t m_AdServerState = eAdServerIdle;
    int32_t m_AdServerStateNext = eAdServerIdle;
    uint32_t m_uNumServerResends = 0;
    uint32_t m_uTicksSinceLastServerRequest = 0;
    std::string m_SuggestedName;
    std::future<bool> m_PictureJob;
    std::string m_PicturePath;
    uint32_t m_uAdvertGeneration = 0;
    uint32_t m_uPictureGeneration = 0;
    DownloadResponse m_Response{this};
    uint8_t m_ReceiveBuffer[kReceiveBytes] = {};
};
