// The advertising-server client against its stand-in servers on 127.0.0.100 to 127.0.0.109
// (one address per test, UDP port 6680, HTTP on a free port). Tick numbers count from 0, the
// tick at which the location is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "net/service/AdvertPicture.h"
#include "net/service/StudioAdServerClientImpl.h"
#include "tests/net/service/AdvertServerDouble.h"
#include "tests/net/service/AdvertTestPictures.h"

namespace {

using Impl = StudioAdServerClientImpl;
namespace fs = std::filesystem;

// Reads a number stored low byte first. Each byte is widened to unsigned before the shift, so a
// top byte of 0x80 or more does not run into an int's sign.
uint32_t U32(const std::vector<uint8_t>& v, size_t at)
{
    return uint32_t{v[at]} | uint32_t{v[at + 1]} << 8 | uint32_t{v[at + 2]} << 16 | uint32_t{v[at + 3]} << 24;
}

// A missing file reads as an empty vector, so a comparison with the wanted bytes fails without a
// separate check.
std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class AdServerClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the path keeps the folders of different tests apart.
        m_folder = fs::temp_directory_path() /
                   ("adclient_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was cut short may have left behind.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The store is a shared instance, so a time set by an earlier test would otherwise carry
        // over. Zero means last shown in 1970, long enough ago for the short intervals used here.
        SaveStore::GetInstance()->SetDouble(StudioAdServerClient::kLastAdvertShownTime, 0.0);
    }
    void TearDown() override
    {
        // The client goes before the folder it was given.
        m_client.reset();
        fs::remove_all(m_folder);
    }

    void Start(uint8_t n)
    {
        // The server is bound before the client exists, so the first request already finds a
        // receiver.
        m_udp = std::make_unique<AdvertUdpDouble>(n);
        ASSERT_TRUE(m_udp->IsOpen());
        m_client = std::make_unique<Impl>(("127.0.0." + std::to_string(n)).c_str(), m_folder.string());
    }

    // One tick, then the requests that reached the server, each with its tick.
    void Tick()
    {
        m_client->Tick();
        // Stamped before the counter moves on: a request sent by the very first Tick belongs to
        // tick 0.
        for (auto& r : m_udp->Receive()) m_requests.emplace_back(m_tick, std::move(r));
        ++m_tick;
    }
    void Ticks(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) Tick();
    }
    // Ticks until done holds (true) or the limit passes (false), giving threads a moment.
    bool TickUntil(const std::function<bool()>& done, uint32_t limit = 3000)
    {
        // The condition is tested before each tick, so one that already holds costs no tick and
        // leaves the numbering alone. The pauses of 200 microseconds add up to at least 0.6
        // seconds over the default 3,000 ticks, time for the download and picture threads.
        for (uint32_t i = 0; i < limit; ++i) {
            if (done()) return true;
            Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    // Names the location and ticks until its request has reached the server.
    void Ask(int32_t location)
    {
        // Compares with the count so far, so older requests do not satisfy the wait. The limit of
        // 300 leaves room for a request that goes out only after 241 ticks. The location stands at
        // offset 164 of the request.
        const size_t before = m_requests.size();
        m_client->SetRequestLocation(location);
        ASSERT_TRUE(TickUntil([&] { return m_requests.size() > before; }, 300));
        ASSERT_EQ(U32(m_requests.back().second, 164), static_cast<uint32_t>(location));
    }
    // Answers the last request and ticks until the client is idle again.
    void Answer(const std::vector<uint8_t>& reply)
    {
        // Three waits in the order the client goes through: the reply is taken, the download ends,
        // the picture's thread finishes. An advert without a picture passes the last two at once.
        // Testing for the picture's thread earlier would succeed before it had even started.
        m_udp->Reply(reply);
        ASSERT_TRUE(TickUntil([&] { return m_client->GetState() != Impl::eAdServerGetAdvert; }, 5));
        ASSERT_TRUE(TickUntil([&] { return m_client->GetState() != Impl::eAdServerDownloadFile; }));
        ASSERT_TRUE(TickUntil([&] { return !m_client->IsStoringPicture(); }));
    }

    fs::path m_folder;
    std::unique_ptr<AdvertUdpDouble> m_udp;
    std::unique_ptr<Impl> m_client;
    uint32_t m_tick = 0;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_requests;
};

TEST_F(AdServerClient, ASilentServerIsAskedAtTicks241And482ThenGivenUpForTheRun)
{
    // Read once, by the first request of the run.
    setenv("LANG", "de_DE.UTF-8", 1);
    Start(100);
    // Named before the first tick, so the tick numbers below count from the naming.
    m_client->SetRequestLocation(2);
    // Runs ticks 0 to 722. Three waits of 241 ticks make 723, so the tick that follows, number
    // 723, is the one that gives up.
    Ticks(723);
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerGetAdvert) << "still asking through tick 722";
    Tick();
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerRequestTimedOut);
    // Neither 2,000 more ticks nor a new location brings a third request: the timeout is final for
    // this client.
    Ticks(2000);
    m_client->SetRequestLocation(3);
    Ticks(600);
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0].first, 241u);
    EXPECT_EQ(m_requests[1].first, 482u);
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerRequestTimedOut);

    // Every field of the request.
    const std::vector<uint8_t>& r = m_requests[0].second;
    ASSERT_EQ(r.size(), 176u);
    EXPECT_EQ(std::string(r.begin(), r.begin() + 8), "STDADSE ");
    EXPECT_EQ(U32(r, 8), 0x00110015u);
    EXPECT_EQ(U32(r, 12), 0x0A0B0C0Du);
    EXPECT_EQ(U32(r, 16), 2u);
    // The 42 bytes between the 20-byte header and the first text are zero.
    for (size_t i = 20; i < 62; ++i) EXPECT_EQ(r[i], 0) << i;
    // The texts have fixed widths and are padded with zeros. One that fills its width has no
    // terminator; find then returns npos and substr keeps the whole field.
    const auto text = [&](size_t at, size_t width) {
        const std::string field(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + width));
        return field.substr(0, field.find('\0'));
    };
    EXPECT_EQ(text(62, 64), std::string(GetBundleAppName()).substr(0, 64));
    EXPECT_EQ(text(126, 8), "de_DE");
    EXPECT_EQ(text(134, 8), "de");
    EXPECT_EQ(text(142, 8), "ios");
    EXPECT_EQ(text(150, 8), std::string(GetBundleVersion()).substr(0, 8));
    uint32_t width = 0, height = 0;
    GetFramebufferSize(&width, &height);
    // Sixteen bits, low byte first: a width of 1,024 is sent as 0 and 4. The shift binds tighter
    // than the OR, so no brackets are needed.
    EXPECT_EQ(r[158] | r[159] << 8, static_cast<int>(width));
    EXPECT_EQ(r[160] | r[161] << 8, static_cast<int>(height));
    EXPECT_EQ(r[162] | r[163], 0);
    EXPECT_EQ(U32(r, 164), 2u);
    EXPECT_EQ(r[168], 1) << "loopback counts as Wi-Fi";
    EXPECT_EQ(r[169] | r[170] | r[171], 0);
    // "STDA" as 0x41445453, rotated left by 7 and mixed with 0x5AD5E15E.
    EXPECT_EQ(U32(r, 172), 0xF8FFC8FEu);
}

TEST_F(AdServerClient, NothingIsAskedWithoutALocationAndIdleNeverTimesOut)
{
    Start(101);
    // Longer than the 723 ticks after which an unanswered request gives up, so an idle client is
    // shown to have no such limit.
    Ticks(2000);
    EXPECT_TRUE(m_requests.empty());
    EXPECT_FALSE(m_client->IsSocketOpen());
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerIdle);
    m_client->SetRequestLocation(5);
    // Runs ticks 2000 to 2241, and the request leaves in the last of them: 2000 + 241. The wait
    // counts from the naming of the location, not from the client's creation.
    Ticks(242);
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].first, 2241u);
}

TEST_F(AdServerClient, ATextAdvertIsReadyOnlyForItsLocationOnceItsIntervalIsOver)
{
    Start(102);
    Ask(2);
    // Frequency 1 means one hour, 3,600 seconds.
    Answer(MakeAdvertReply(2, 1, {"Buy the boots", "Yes", "", "http://shop.example/boots", "", "", "boots1"}));
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerIdle);
    SaveStore* store = SaveStore::GetInstance();
    // Read once, so the cases are measured from one moment; their margins of 100 seconds outweigh
    // the time the test takes.
    const double now = GetSecondsSince1970();
    struct Case {
        double sinceShown;
        bool ready;
    } cases[] = {{3700.0, true}, {3500.0, false}, {-100.0, false}};
    // 3,700 seconds ago is past the hour and 3,500 is not. The -100 puts the last showing in the
    // future, as after a clock set back, and that is not ready either.
    for (const Case& c : cases) {
        store->SetDouble(StudioAdServerClient::kLastAdvertShownTime, now - c.sinceShown);
        EXPECT_EQ(m_client->IsAdvertReady(), c.ready) << c.sinceShown;
    }
    store->SetDouble(StudioAdServerClient::kLastAdvertShownTime, 0.0);
    ASSERT_TRUE(m_client->IsAdvertReady());
    // The socket is closed by a tick, not by the reply itself, so one more tick is needed before
    // looking.
    Tick();
    EXPECT_FALSE(m_client->IsSocketOpen()) << "closed while an advert is ready";
    StudioAdvertRecord record;
    ASSERT_TRUE(m_client->GetLatestAdvert(&record));
    EXPECT_STREQ(record.advert.GetText(sADPGetAdvertAckSuccess::kTextBody), "Buy the boots");
    EXPECT_STREQ(record.picturePath, "");
    // Readiness compares the advert's location with the one named now, so naming 3 holds back the
    // advert for 2 without any tick.
    m_client->SetRequestLocation(3);
    EXPECT_FALSE(m_client->IsAdvertReady()) << "another location";
    EXPECT_FALSE(m_client->GetLatestAdvert(&record));

    // Frequency 0: due whenever the last showing lies in the past; the next request leaves
    // with the first resend, as the socket was closed.
    Ask(3);
    EXPECT_GE(m_requests.back().first, m_requests[0].first + 241);
    Answer(MakeAdvertReply(3, 0, {"Now", "OK", "", "", "", "", "n"}));
    store->SetDouble(StudioAdServerClient::kLastAdvertShownTime, now - 1.0);
    EXPECT_TRUE(m_client->IsAdvertReady());
    store->SetDouble(StudioAdServerClient::kLastAdvertShownTime, now + 100.0);
    EXPECT_FALSE(m_client->IsAdvertReady());

    // Neither picture nor text: never ready.
    m_client->ForgetAdvert();
    Ask(4);
    // The button's label alone does not count as something to show.
    Answer(MakeAdvertReply(4, 0, {"", "OK", "", "", "", "", "empty"}));
    store->SetDouble(StudioAdServerClient::kLastAdvertShownTime, 0.0);
    // Shows that the reply did arrive, so the advert is held back for its content and not because
    // the message was lost.
    EXPECT_EQ(m_client->GetLatestRecord().GetLocationCode(), 4);
    EXPECT_FALSE(m_client->IsAdvertReady());
}

TEST_F(AdServerClient, AReplyForAnotherLocationIsTakenAndTheIdleTickAsksAgain)
{
    Start(103);
    Ask(2);
    // The client asked for 2 and gets 3. The record is stored and the request counts as answered,
    // but the named location remains 2, so the advert is not ready and another request follows.
    Answer(MakeAdvertReply(3, 0, {"Three", "OK", "", "", "", "", "x"}));
    EXPECT_EQ(m_client->GetLatestRecord().GetLocationCode(), 3);
    EXPECT_FALSE(m_client->IsAdvertReady());
    const size_t before = m_requests.size();
    ASSERT_TRUE(TickUntil([&] { return m_requests.size() > before; }, 300));
    EXPECT_EQ(U32(m_requests.back().second, 164), 2u);
    Answer(MakeAdvertReply(2, 0, {"Two", "OK", "", "", "", "", "y"}));
    EXPECT_TRUE(m_client->IsAdvertReady());

    // A reply while idle is ignored.
    m_udp->Reply(MakeAdvertReply(2, 0, {"Late", "OK", "", "", "", "", "z"}));
    // Handed over directly as well, because the client may have closed its socket with an advert
    // ready and would then never read the datagram. The temporary vector lives until the call
    // returns, so its data pointer stays valid.
    m_client->HandleDatagram(MakeAdvertReply(2, 0, {"Late", "OK", "", "", "", "", "z"}).data(), 556);
    Ticks(3);
    EXPECT_STREQ(m_client->GetLatestRecord().GetText(sADPGetAdvertAckSuccess::kTextBody), "Two");
}

TEST_F(AdServerClient, BrokenRepliesShowNothing)
{
    Start(104);
    Ask(2);
    const std::vector<uint8_t> good = MakeAdvertReply(2, 0, {"Body", "OK", "", "", "", "", "id"});
    // Each variant breaks one thing in an otherwise good reply: here one byte is missing, 555
    // instead of 556. Below it is the first letter of the magic, the low byte of the version (0x15
    // to 0x16), the low byte of the tag (0x0D to 0x0C) and the type (3 to 9).
    std::vector<uint8_t> shortReply(good.begin(), good.end() - 1);
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<uint8_t> version = good;
    version[8] = 0x16;
    std::vector<uint8_t> tag = good;
    tag[12] = 0x0C;
    std::vector<uint8_t> type = good;
    type[16] = 9;
    for (const std::vector<uint8_t>* bad : {&shortReply, &magic, &version, &tag, &type}) {
        m_udp->Reply(*bad);
        // One tick for each, so every variant is read by itself.
        Tick();
    }
    // From another port of the server's address: the connected socket never sees it.
    tNetUdpSocket other;
    // Port 0 takes any free port, so the sender has the server's address but not its port 6680.
    // The reply it sends is otherwise valid.
    ASSERT_TRUE(other.Open(tNetUdpSocket::Loopback(104), 0));
    other.SendTo(m_udp->GetClientAddress(), m_udp->GetClientPort(), good.data(), 556);
    Ticks(3);
    // Still waiting: a refused datagram does not use up the request, and the good answer further
    // down is accepted.
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerGetAdvert);
    EXPECT_EQ(m_client->GetLatestRecord().GetLocationCode(), -1);

    // Offsets past the pool and texts without a terminator read as empty: never ready.
    std::vector<uint8_t> pool = good;
    // The offsets are stored low byte first: 0x00, 0x02 is 512, one past the pool's last index.
    pool[28] = 0x00;
    pool[29] = 0x02;  // body at 512
    pool[30] = 0xFF;
    pool[31] = 0x01;  // first label at 511, whose byte is not zero
    // The last byte of the message, 44 + 511 = 555. With a letter there, the label starting at 511
    // has no zero left within the pool.
    pool[44 + 511] = 'Q';
    Answer(pool);
    // The message itself is accepted and its location stored; just the two texts read as empty.
    EXPECT_EQ(m_client->GetLatestRecord().GetLocationCode(), 2);
    EXPECT_STREQ(m_client->GetLatestRecord().GetText(sADPGetAdvertAckSuccess::kTextBody), "");
    EXPECT_STREQ(m_client->GetLatestRecord().GetText(sADPGetAdvertAckSuccess::kButton1), "");
    EXPECT_FALSE(m_client->IsAdvertReady());
}

TEST_F(AdServerClient, NoAdvertForgetsAndTheNextLocationAsksAgainWhileVersionOldIsFinal)
{
    Start(105);
    Ask(2);
    // A header without a body: type 4 says that there is no advert. The client goes back to idle
    // and drops its location, so it stays quiet until a new one is named.
    Answer(MakeAdvertHeader(4));
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerIdle);
    EXPECT_EQ(m_client->GetRequestLocation(), -1);
    const size_t before = m_requests.size();
    Ticks(800);
    EXPECT_EQ(m_requests.size(), before) << "no resends for location -1";
    Ask(5);
    // Sent without Answer, since this state is not left again and a single tick is enough to reach
    // it.
    m_udp->Reply(MakeAdvertHeader(1));
    Tick();
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerClientVersionOld);
    m_client->SetRequestLocation(1);
    Ticks(800);
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerClientVersionOld);
    // The one addition is the request of Ask(5); naming location 1 and 800 ticks brought none.
    EXPECT_EQ(m_requests.size(), before + 1);
}

// The picture of an advert, served by the HTTP stand-in.
class AdServerPicture : public AdServerClient {
protected:
    void Serve(uint8_t n, const std::string& reply, const std::string& path = "/ad.png")
    {
        Start(n);
        m_http = std::make_unique<AdvertHttpDouble>(n);
        ASSERT_NE(m_http->GetPort(), 0);
        if (!reply.empty()) m_http->Script(reply);
        m_url = m_http->Url(path);
    }
    void AskWithPicture(int32_t location, const std::string& url)
    {
        Ask(location);
        // Leaves the body empty, so whether the advert is ready depends on the picture alone.
        Answer(MakeAdvertReply(location, 0, {"", "OK", "", "", "", url, "pic"}));
    }

    // Destroyed after TearDown has dropped the client, so the server outlives the client that
    // downloads from it.
    std::unique_ptr<AdvertHttpDouble> m_http;
    std::string m_url;
};

TEST_F(AdServerPicture, PngAndJpegBecomeTheAdvertsTga)
{
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    Serve(106, AdvertHttpDouble::Ok(MakeTestPng(2, 1, rgba)));
    // Goes step by step instead of through Ask and Answer, because Answer would run past the
    // download state that is looked at here.
    m_client->SetRequestLocation(2);
    ASSERT_TRUE(TickUntil([&] { return !m_requests.empty(); }, 300));
    m_udp->Reply(MakeAdvertReply(2, 0, {"", "OK", "", "", "", m_url, "pic"}));
    ASSERT_TRUE(TickUntil([&] { return m_client->GetState() == Impl::eAdServerDownloadFile; }, 5));
    // The tick after the one that started the download closes the socket.
    Tick();
    EXPECT_FALSE(m_client->IsSocketOpen()) << "closed while the picture downloads";
    ASSERT_TRUE(TickUntil([&] { return m_client->GetState() != Impl::eAdServerDownloadFile; }));
    // The end of the download is not yet the end of the work: the file is complete only once the
    // picture's thread is done.
    ASSERT_TRUE(TickUntil([&] { return !m_client->IsStoringPicture(); }));
    ASSERT_TRUE(m_client->IsAdvertReady());
    const fs::path file = m_folder / "advertimage.tga";
    const std::vector<uint8_t> want = {0, 0, 2, 0, 0, 0, 0, 32, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x20,
                                       30, 20, 10, 40, 70, 60, 50, 80};
    EXPECT_EQ(ReadFile(file), want);
    StudioAdvertRecord record;
    ASSERT_TRUE(m_client->GetLatestAdvert(&record));
    EXPECT_EQ(std::string(record.picturePath), file.string());
    EXPECT_EQ(m_http->Requests().at(0), "GET /ad.png HTTP/1.0");

    // The next advert reopens the socket the same way: its request leaves with the resend.
    m_client->ForgetAdvert();
    m_http->Script(AdvertHttpDouble::Ok(MakeTestJpeg(2, 1, rgba)));
    // Noted before Ask moves the count, so the 241 ticks can be checked exactly.
    const uint32_t named = m_tick;
    Ask(4);
    EXPECT_EQ(m_requests.back().first, named + 241);
    Answer(MakeAdvertReply(4, 0, {"", "OK", "", "", "", m_http->Url("/ad.jpg"), "jpg"}));
    ASSERT_TRUE(m_client->IsAdvertReady());
    const std::vector<uint8_t> jpegTga = ReadFile(file);
    ASSERT_EQ(jpegTga.size(), 26u);
    // The 18 header bytes depend on size and format only, so they match the PNG's. The colours
    // went through a lossy JPEG and are not compared.
    EXPECT_EQ(std::vector<uint8_t>(jpegTga.begin(), jpegTga.begin() + 18), std::vector<uint8_t>(want.begin(), want.begin() + 18));
    // The alphas stand at 18 + 3 and 22 + 3, and are 255 because a JPEG has none.
    EXPECT_EQ(jpegTga[21], 255);
    EXPECT_EQ(jpegTga[25], 255);
}

TEST_F(AdServerPicture, TheSuggestedNameNeverNamesTheFile)
{
    Serve(107, "");
    // Bystanders that must survive; the first is also one of the names the server suggests.
    std::ofstream(m_folder / "SaveData.tga") << "keep me";
    std::ofstream(m_folder / "other.txt") << "and me";
    AdvertPixels pixels;
    pixels.width = pixels.height = 1;
    pixels.rgba = {1, 2, 3, 4};
    const std::vector<uint8_t> tga = AdvertPicture::EncodeTga(pixels);
    // Every round uses a new location, and the old advert is forgotten first, so a ready advert
    // can only come from the current reply.
    int location = 1;
    for (const char* name : {"../../savegame.tga", "SaveData.tga", "..", "a/b.tga"}) {
        SCOPED_TRACE(name);
        m_http->Script(AdvertHttpDouble::Ok(tga, name));
        m_client->ForgetAdvert();
        AskWithPicture(location++, m_http->Url("/pic.tga"));
        EXPECT_TRUE(m_client->IsAdvertReady());
        EXPECT_EQ(ReadFile(m_folder / "advertimage.tga"), tga);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorted by bytes, the capital S comes before the
    // small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SaveData.tga", "advertimage.tga", "other.txt"}));
    EXPECT_EQ(ReadFile(m_folder / "SaveData.tga"), (std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    // Where "../../savegame.tga" would lead when taken relative to the advert's folder.
    EXPECT_FALSE(fs::exists(m_folder.parent_path().parent_path() / "savegame.tga"));
}

TEST_F(AdServerPicture, AFailedDownloadForgetsTheAdvertUntilALocationIsNamed)
{
    Serve(108, "");
    const std::vector<uint8_t> png = MakeTestPng(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    std::string truncated = AdvertHttpDouble::Ok(png);
    // Takes 3 bytes off the body while Content-Length still promises them all.
    truncated.resize(truncated.size() - 3);
    // One byte over 4 MiB (4,194,304). Only the header claims that size and no body follows.
    std::string oversized = "HTTP/1.0 200 OK\r\nContent-Length: 4194305\r\n\r\n";
    struct Case {
        const char* name;
        std::string reply;
        std::string url;
    } cases[] = {
        {"404", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", m_http->Url("/ad.png")},
        {"truncated", truncated, m_http->Url("/ad.png")},
        {"over 4 MiB", oversized, m_http->Url("/ad.png")},
        {"refused", "", "http://127.0.0.108:1/ad.png"},
        {"https", "", "https://127.0.0.108/ad.png"},
        {"file", "", "file:///etc/passwd"},
    };
    int location = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reply.empty()) m_http->Script(c.reply);
        AskWithPicture(location++, c.url);
        // The failed state does not stop the next round, as naming a location makes the client ask
        // again.
        EXPECT_EQ(m_client->GetState(), Impl::eAdServerDownloadFileFailed);
        EXPECT_EQ(m_client->GetRequestLocation(), -1);
        EXPECT_FALSE(m_client->IsAdvertReady());
        EXPECT_FALSE(fs::exists(m_folder / "advertimage.tga"));
        // More than three waits of 241 ticks, so a resend or a timeout would have shown by now.
        Ticks(800);
        EXPECT_EQ(m_client->GetState(), Impl::eAdServerDownloadFileFailed) << "holds";
    }
    // A picture that does not decode is no failure of the download, but never ready.
    m_http->Script(AdvertHttpDouble::Ok({1, 2, 3, 4}));
    AskWithPicture(location, m_http->Url("/broken.png"));
    EXPECT_EQ(m_client->GetState(), Impl::eAdServerIdle);
    EXPECT_FALSE(m_client->IsAdvertReady());
    EXPECT_FALSE(fs::exists(m_folder / "advertimage.tga"));
}

TEST_F(AdServerPicture, APictureOfAForgottenAdvertIsNotTakenOver)
{
    Serve(109, AdvertHttpDouble::Ok(MakeTestPng(2, 1, {1, 2, 3, 4, 5, 6, 7, 8})));
    Ask(2);
    m_udp->Reply(MakeAdvertReply(2, 0, {"", "OK", "", "", "", m_url, "pic"}));
    // The tick that ends the download hands the picture to its thread.
    ASSERT_TRUE(TickUntil([&] { return m_client->IsStoringPicture(); }));
    // Called before any further tick, so the client has not yet taken over the thread's result.
    m_client->ForgetAdvert();
    // Ticks on until the thread is done; its picture must then be dropped, with no file marked as
    // saved and no name given out.
    ASSERT_TRUE(TickUntil([&] { return !m_client->IsStoringPicture(); }));
    EXPECT_FALSE(m_client->IsImageFileSaved());
    EXPECT_EQ(m_client->GetAdvertFilename(), "");
}

}  // namespace
