/*
 * Drives one advert request at a time from Tick, which lets the download and the picture's thread
 * report, reads at most one datagram, moves the state and sends when the tick counter is zero.
 * HandleDatagram turns a success reply into the download state, and the download's callbacks come
 * in through DownloadResponse and hand the bytes to StorePicture. Changes of state go through
 * setAdServerState, which can queue one follower. Whether to ask is decided by comparing the
 * requested location code with the held advert's. A generation number ties a picture to the advert
 * it was downloaded for.
 */
#include "net/service/StudioAdServerClientImpl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "net/service/AdvertPicture.h"

namespace {

std::mutex s_hostLock;
std::string s_hostName;

// "de_DE.UTF-8" as the locale "de_DE"; "en_US" when the environment names none.
std::string CurrentLocale()
{
    const char* pLang = std::getenv("LANG");
    std::string text = pLang ? pLang : "";
    // Without a dot or at sign the search yields npos and substr keeps the whole text. "C.UTF-8"
    // becomes "C" here and so also ends as "en_US".
    text = text.substr(0, text.find_first_of(".@"));
    return text.empty() || text == "C" || text == "POSIX" ? "en_US" : text;
}

}  // namespace

// Indexed by eAdServerState, so the order must follow the enum's values; a new state needs its
// name in the same place.
const char* const StudioAdServerClientImpl::g_AdServerStateNames[kStateCount] = {
    "eAdServerIdle",      "eAdServerClientVersionOld", "eAdServerRequestTimedOut",
    "eAdServerGetAdvert", "eAdServerDownloadFile",     "eAdServerDownloadFileFailed"};

void StudioAdServerClientImpl::SetServerHostName(const char* pName)
{
    std::lock_guard<std::mutex> hold(s_hostLock);
    s_hostName = pName ? pName : "";
}

std::string StudioAdServerClientImpl::GetServerHostName()
{
    std::lock_guard<std::mutex> hold(s_hostLock);
    return s_hostName;
}

StudioAdServerClientImpl* StudioAdServerClientImpl::theInstance()
{
    static StudioAdServerClientImpl s_Client(nullptr, "");
    return &s_Client;
}

StudioAdServerClientImpl::StudioAdServerClientImpl(const char* pHostName, std::string saveFolder)
    : m_bHostFromSetting(pHostName == nullptr), m_HostName(pHostName ? pHostName : ""), m_SaveFolder(std::move(saveFolder))
{
    ADPWriteHeader(m_LatestAdvert.m_Bytes, eADPT_GET_ADVERT_ACK_SUCCESS);
    // Equal to the initial m_RequestLocation of -1, so an idle Tick finds no difference and asks
    // for nothing until a location is set.
    m_LatestAdvert.SetLocationCode(-1);
}

StudioAdServerClientImpl::~StudioAdServerClientImpl()
{
    if (m_PictureJob.valid()) m_PictureJob.wait();
    // The helper is shared and may hold the address of m_Response, so the delegate has to be
    // cleared before that member is destroyed.
    DownloadHelper* pHelper = DownloadHelper::theInstance();
    pHelper->cancel();
    pHelper->SetDelegate(nullptr);
}

void StudioAdServerClientImpl::SetRequestLocation(int32_t location)
{
    m_RequestLocation = location;
    // Naming a location, even the same one again, ends the failed state; the next Tick then
    // compares the codes from idle.
    if (m_AdServerState == eAdServerDownloadFileFailed) {
        std::printf("resetting failed download\n");
        setAdServerState(eAdServerIdle);
    }
}

bool StudioAdServerClientImpl::IsAdvertReady()
{
    if (m_RequestLocation == -1 || m_RequestLocation != m_LatestAdvert.GetLocationCode()) return false;
    // An advert with a picture is held back until the file is written, even if it has text; one
    // without a picture needs a text body.
    if (m_LatestAdvert.HasText(sADPGetAdvertAckSuccess::kImageUrl)) {
        if (!m_bImageFileSaved) return false;
    } else if (!m_LatestAdvert.HasText(sADPGetAdvertAckSuccess::kTextBody)) {
        return false;
    }
    return StudioAdServerClient::IsShowIntervalOver(m_LatestAdvert.GetFrequencyHours());
}

bool StudioAdServerClientImpl::GetLatestAdvert(StudioAdvertRecord* pRecord)
{
    if (!IsAdvertReady()) return false;
    pRecord->advert = m_LatestAdvert;
    std::memset(pRecord->picturePath, 0, sizeof(pRecord->picturePath));
    if (m_bImageFileSaved)
        std::memcpy(pRecord->picturePath, m_AdvertFilename.c_str(),
                    std::min<size_t>(m_AdvertFilename.size(), StudioAdvertRecord::kPathSize - 1));
    return true;
}

void StudioAdServerClientImpl::ForgetAdvert()
{
    std::printf("advert forgotten\n");
    // Makes a picture still being written stale: TakePicture compares the generations and drops
    // it.
    ++m_uAdvertGeneration;
    m_AdvertFilename.clear();
    m_bImageFileSaved = false;
    m_LatestAdvert.SetLocationCode(-1);
    m_RequestLocation = -1;
}

void StudioAdServerClientImpl::Tick()
{
    // The run-loop step between ticks: the download and the picture's thread report from here.
    DownloadHelper::theInstance()->Poll();
    TakePicture(false);
    if (m_bSocketConnected) {
        uint32_t from = 0;
        uint16_t port = 0;
        const int32_t size = m_pSocket->Receive(m_ReceiveBuffer, kReceiveBytes, &from, &port);
        if (size >= 0) HandleDatagram(m_ReceiveBuffer, std::min<size_t>(static_cast<size_t>(size), kReceiveBytes));
    }
    // A new location is noticed only in idle; one set during a request or download waits until
    // that ends.
    if (m_AdServerState == eAdServerIdle && m_RequestLocation != m_LatestAdvert.GetLocationCode())
        setAdServerState(eAdServerGetAdvert);
    if ((m_AdServerState == eAdServerIdle || m_AdServerState == eAdServerClientVersionOld) && IsAdvertReady()) {
        CloseSocket();
        return;
    }
    // Only a request waits for an answer: idle and the final states never time out.
    if (m_AdServerState == eAdServerGetAdvert && m_uTicksSinceLastServerRequest > kRequestTimeoutTicks) {
        // The count is tested before it is raised, so a limit of 1 allows two restarts: the
        // time-outs find 0, then 1, and the third finds 2 and gives up.
        if (m_uNumServerResends > kMaxResends) {
            setAdServerState(eAdServerRequestTimedOut);
        } else {
            m_uTicksSinceLastServerRequest = 0;
            ++m_uNumServerResends;
        }
    }
    // Zero marks a state just entered or a request just restarted, so a success reply handled
    // above starts its download within the same tick.
    if (m_uTicksSinceLastServerRequest == 0) SendStateRequest();
    ++m_uTicksSinceLastServerRequest;
}

// Idle and the two final states take effect at once, any other state only from idle. Otherwise it
// is queued behind the active one, and setting idle promotes it. There is room for one, so a later
// state replaces the queued one.
void StudioAdServerClientImpl::setAdServerState(int32_t state)
{
    if (state < 0 || state >= kStateCount) return;
    const bool final = state == eAdServerClientVersionOld || state == eAdServerRequestTimedOut;
    if (final && state != m_AdServerState) {
        m_AdServerState = state;
        m_AdServerStateNext = eAdServerIdle;
        m_uNumServerResends = 0;
        std::printf("ad server request forcing state '%s'\n", g_AdServerStateNames[state]);
        return;
    }
    // Once a final state is reached, idle and the active states are ignored and no request starts
    // again; only the other final state, handled above, can replace it.
    if (m_AdServerState == eAdServerClientVersionOld || m_AdServerState == eAdServerRequestTimedOut) return;
    if (state == eAdServerIdle) {
        m_AdServerState = eAdServerIdle;
        m_uNumServerResends = 0;
        if (m_AdServerStateNext != eAdServerIdle) {
            std::printf("\n******* pushing %s as current ad server state\n", g_AdServerStateNames[m_AdServerStateNext]);
            m_AdServerState = m_AdServerStateNext;
            m_AdServerStateNext = eAdServerIdle;
            m_uTicksSinceLastServerRequest = 0;
        }
        return;
    }
    if (state == m_AdServerState || state == m_AdServerStateNext) return;
    if (m_AdServerState != eAdServerIdle) {
        m_AdServerStateNext = state;
    } else {
        std::printf("\n******** m_AdServerState Idle -> %s\n", g_AdServerStateNames[state]);
        m_AdServerState = state;
        m_uTicksSinceLastServerRequest = 0;
    }
    m_uNumServerResends = 0;
}

void StudioAdServerClientImpl::SendStateRequest()
{
    std::printf("ServerSetState %s\n", g_AdServerStateNames[m_AdServerState]);
    if (m_AdServerState == eAdServerGetAdvert) SendGetAdvertRequest();
    else if (m_AdServerState == eAdServerDownloadFile) StartAdvertDownload();
}

sADPGetAdvertFields StudioAdServerClientImpl::GetRequestFields() const
{
    // Static because the fields keep plain pointers into these strings after the method returns;
    // the environment is therefore read once per run.
    static const std::string s_Locale = CurrentLocale();
    static const std::string s_Language = s_Locale.substr(0, s_Locale.find('_'));
    sADPGetAdvertFields fields;
    fields.pProductName = GetBundleAppName();
    fields.pLocale = s_Locale.c_str();
    fields.pLanguage = s_Language.c_str();
    fields.pAppVersion = GetBundleVersion();
    uint32_t width = 0, height = 0;
    GetFramebufferSize(&width, &height);
    // Clamped before narrowing: a width of 70,000 is sent as 65,535, where a bare cast would give
    // 4,464.
    fields.screenWidth = static_cast<uint16_t>(std::min<uint32_t>(width, 0xFFFF));
    fields.screenHeight = static_cast<uint16_t>(std::min<uint32_t>(height, 0xFFFF));
    fields.location = m_RequestLocation;
    fields.bWiFi = m_pReachability && m_pReachability->IsReachableOverWiFi();
    return fields;
}

void StudioAdServerClientImpl::SendGetAdvertRequest()
{
    const sADPGetAdvertFields fields = GetRequestFields();
    uint8_t packet[kADPGetAdvertSize];
    ADPFillGetAdvert(fields, packet);
    std::printf("Getting ad Product:%s Version:%s Locale:%s Lang:%s ScreenW:%d ScreenH:%d bWifi:%d locCode:%d\n",
                fields.pProductName, fields.pAppVersion, fields.pLocale, fields.pLanguage, fields.screenWidth,
                fields.screenHeight, fields.bWiFi ? 1 : 0, fields.location);
    sendSomeDataToAdServer(packet, sizeof(packet));
}

void StudioAdServerClientImpl::sendSomeDataToAdServer(const uint8_t* pBytes, uint32_t length)
{
    if (m_bSocketConnected) {
        m_pSocket->Send(pBytes, length);
        return;
    }
    tryConnectAdvertSocket();
    std::printf("socket not connected - ad server sendSomeDataToAdServer\n");
}

// Each failure leaves m_bSocketConnected false, so the next attempt to send comes here again. The
// Reachability outlives CloseSocket, so a host name set after it was made does not reach this
// client.
void StudioAdServerClientImpl::tryConnectAdvertSocket()
{
    if (m_bSocketConnected) return;
    if (!m_pReachability) {
        m_pReachability = std::make_unique<Reachability>(m_bHostFromSetting ? GetServerHostName().c_str() : m_HostName.c_str());
        m_pReachability->Init(true);
        m_pReachability->StartNotifier();
    }
    m_pReachability->Refresh();
    if (!m_pReachability->GetStatus() || m_pReachability->GetAddress() == 0) return;
    if (!m_pSocket) {
        m_pSocket = std::make_unique<tNetUdpSocket>();
        if (!m_pSocket->Open(0, 0)) {
            m_pSocket.reset();
            return;
        }
    }
    m_bSocketConnected = m_pSocket->Connect(m_pReachability->GetAddress(), kADPServerPort);
}

void StudioAdServerClientImpl::CloseSocket()
{
    // Both change together because Tick and sendSomeDataToAdServer use m_pSocket on the strength
    // of the flag alone.
    m_pSocket.reset();
    m_bSocketConnected = false;
}

void StudioAdServerClientImpl::HandleDatagram(const uint8_t* pBytes, size_t size)
{
    sADPGetAdvertAckSuccess advert;
    switch (ADPReadReply(pBytes, size, &advert)) {
    case eADPT_GET_ADVERT_ACK_SUCCESS:
        if (m_AdServerState != eAdServerGetAdvert) return;
        // Idle has to come first: from the request state the download would only be queued.
        setAdServerState(eAdServerIdle);
        setAdServerState(eAdServerDownloadFile);
        // The record must be in place before Tick reaches SendStateRequest, which reads the
        // picture's URL from it.
        m_LatestAdvert = advert;
        std::printf("eADPT_GET_ADVERT_ACK_SUCCESS %s       %s\n", m_LatestAdvert.GetText(sADPGetAdvertAckSuccess::kTextBody),
                    m_LatestAdvert.GetText(sADPGetAdvertAckSuccess::kButton1));
        return;
    case eADPT_GET_ADVERT_ACK_FAIL:
        // Taken only as the answer to a request: then the advert is forgotten and the client
        // waits for the next location.
        if (m_AdServerState != eAdServerGetAdvert) return;
        std::printf("eADPT_GET_ADVERT_ACK_FAIL\n");
        ForgetAdvert();
        setAdServerState(eAdServerIdle);
        return;
    case eADPT_CLIENT_VERSION_OLD:
        std::printf("eADPT_CLIENT_VERSION_OLD\n");
        setAdServerState(eAdServerClientVersionOld);
        return;
    default: std::printf("unknown packet type receieved\n"); return;
    }
}

void StudioAdServerClientImpl::StartAdvertDownload()
{
    DownloadHelper* pHelper = DownloadHelper::theInstance();
    if (pHelper->IsDownloading()) {
        std::printf("download in progress\n");
        return;
    }
    const char* pUrl = m_LatestAdvert.GetText(sADPGetAdvertAckSuccess::kImageUrl);
    if (!*pUrl) {
        std::printf("no image to download\n");
        setAdServerState(eAdServerIdle);
        return;
    }
    CloseSocket();
    // Outdates a picture of the previous advert that is still being written, so it cannot fill the
    // fields cleared here.
    ++m_uAdvertGeneration;
    m_bImageFileSaved = false;
    m_AdvertFilename.clear();
    m_SuggestedName.clear();
    pHelper->SetDelegate(&m_Response);
    std::printf("going to download %s\n", pUrl);
    pHelper->download(pUrl);
}

void StudioAdServerClientImpl::StorePicture(const std::vector<uint8_t>& bytes)
{
    const AdvertPicture::Kind kind = AdvertPicture::KindOfName(m_SuggestedName.c_str());
    // An advert with a picture URL then stays unready, since m_bImageFileSaved was cleared when
    // the download began.
    if (kind == AdvertPicture::Kind::kNone) return;
    std::printf("converting .png or .jpg to .tga\n");
    // One file at a time: a picture still being written finishes first.
    TakePicture(true);
    const std::string folder = m_SaveFolder.empty() ? SaveLocationTable::GetInstance()->GetSavePath() : m_SaveFolder;
    // Path and generation are set only after the wait above, which still needs the previous job's
    // values to judge that job.
    m_PicturePath = folder + "/" + kPictureFileName;
    m_uPictureGeneration = m_uAdvertGeneration;
    // A deferred job would never become ready in TakePicture's zero-length wait, hence
    // std::launch::async. The lambda copies the kind, bytes and path, so the thread touches no
    // member and does not depend on the caller's buffer.
    m_PictureJob = std::async(std::launch::async, [kind, bytes, path = m_PicturePath] {
        AdvertPixels pixels;
        return AdvertPicture::Decode(kind, bytes.data(), bytes.size(), &pixels) && AdvertPicture::WriteTga(path, pixels);
    });
}

void StudioAdServerClientImpl::TakePicture(bool wait)
{
    if (!m_PictureJob.valid()) return;
    if (!wait && m_PictureJob.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get empties the future, so each result is taken once and IsStoringPicture turns false even
    // if the picture is then dropped.
    const bool stored = m_PictureJob.get();
    // If the job began at generation 3 and ForgetAdvert has since made it 4, the file stays on
    // disk but is not announced.
    if (m_uPictureGeneration != m_uAdvertGeneration) return;
    if (!stored) {
        std::printf("tga file write failed :(\n");
        return;
    }
    std::printf("tga file written\n");
    m_AdvertFilename = m_PicturePath;
    m_bImageFileSaved = true;
}

void DownloadResponse::didReceiveFilename(const std::string& name)
{
    m_pOwner->m_SuggestedName = DownloadHelper::LastPathComponent(name);
}

void DownloadResponse::didReceiveData(const std::vector<uint8_t>& bytes)
{
    m_pOwner->setAdServerState(StudioAdServerClientImpl::eAdServerIdle);
    m_pOwner->StorePicture(bytes);
}

void DownloadResponse::dataDownloadFailed(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    // Forgetting makes both location codes -1, and idle ends the download state; only then is the
    // failed state entered instead of queued. It lasts until SetRequestLocation is called.
    m_pOwner->ForgetAdvert();
    m_pOwner->setAdServerState(StudioAdServerClientImpl::eAdServerIdle);
    m_pOwner->setAdServerState(StudioAdServerClientImpl::eAdServerDownloadFileFailed);
}
