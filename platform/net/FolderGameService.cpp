/*
 * Answers game service requests from JSON files in one folder. Each request is posted to the
 * worker, which applies the delay, checks for a set failure and the sign-in, reads or rewrites a
 * file under the folder's lock and then calls the completion. The player's identity is cached in
 * memory by ReadPlayer, so other threads can ask for it without touching the folder.
 */
#include "platform/net/FolderGameService.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "net/service/ServiceFiles.h"
#include "src/core/object/QimDebug.h"

namespace {

// A service file larger than this is none of ours.
constexpr int64_t kMaxFileSize = 1 << 20;

// The file as JSON; null (logged) when it is missing, too large or no JSON.
nlohmann::json ReadJson(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ServiceFiles::ReadWhole(path, kMaxFileSize, bytes)) {
        WriteDebugOutputF("Game service: %s cannot be read\n", path.c_str());
        return nullptr;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded()) {
        WriteDebugOutputF("Game service: %s is no JSON\n", path.c_str());
        return nullptr;
    }
    return value;
}

bool WriteJson(const std::string& path, const nlohmann::json& value)
{
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default would throw.
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return ServiceFiles::WriteWhole(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// An entry that is missing or not a string reads as an empty string.
std::string Text(const nlohmann::json& object, const char* pName)
{
    const auto it = object.find(pName);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

FolderGameService::FolderGameService(std::string folder, bool bSignInByDefault) : m_Folder(std::move(folder))
{
    const std::string player = m_Folder + "/" + kPlayerFile;
    std::error_code error;
    // An existing player file is left as it is, even one that says signed out.
    if (bSignInByDefault && !std::filesystem::exists(player, error)) {
        std::filesystem::create_directories(m_Folder, error);
        // The lock ends with this block, before ReadPlayer takes the folder's lock itself.
        ServiceFiles::FolderLock lock(m_Folder);
        if (!lock.IsHeld() || !WriteJson(player, {{"id", "G:1"}, {"alias", "Player"}, {"signedIn", true}}))
            WriteDebugOutputF("Game service: %s cannot be written\n", player.c_str());
    }
    // Runs on the constructing thread, so the sign-in state is already known before the first
    // request.
    ReadPlayer();
}

FolderGameService::~FolderGameService() = default;

void FolderGameService::ReadPlayer()
{
    nlohmann::json player;
    {
        ServiceFiles::FolderLock lock(m_Folder);
        player = ReadJson(m_Folder + "/" + kPlayerFile);
    }
    bool bSignedIn = false;
    std::string id, alias;
    if (player.is_object()) {
        id = Text(player, "id");
        alias = Text(player, "alias");
        const auto it = player.find("signedIn");
        // Being signed in takes a non-empty id: {"signedIn": true} alone reads as signed out.
        bSignedIn = it != player.end() && it->is_boolean() && it->get<bool>() && !id.empty();
    }
    {
        std::lock_guard<std::mutex> hold(m_IdentityLock);
        m_PlayerId = bSignedIn ? id : std::string();
        m_Alias = bSignedIn ? alias : std::string();
    }
    // Stored after the strings, with release order, so a thread that sees the sign-in through the
    // acquiring load finds the id and alias already set.
    m_bSignedIn.store(bSignedIn, std::memory_order_release);
}

std::string FolderGameService::GetPlayerId() const
{
    // The copy is made under the lock because the worker may be replacing the string in
    // ReadPlayer.
    std::lock_guard<std::mutex> hold(m_IdentityLock);
    return m_PlayerId;
}

std::string FolderGameService::GetPlayerAlias() const
{
    std::lock_guard<std::mutex> hold(m_IdentityLock);
    return m_Alias;
}

void FolderGameService::Post(std::function<void(bool bFailed)> job)
{
    m_Worker.Post([this, job = std::move(job)] {
        // The delay is read when the request runs, so a change also affects requests already
        // queued. The failure is taken after the wait, by requests in the order they run.
        if (const uint32_t ms = m_uDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        job(m_Worker.TakeFailure());
    });
}

void FolderGameService::Authenticate(Done done)
{
    WriteDebugOutput("Game service: the sign-in view is shown\n");
    Post([this, done = std::move(done)](bool bFailed) {
        // A set failure skips the reading, so the identity known before stays, though the
        // completion gets false.
        if (!bFailed) ReadPlayer();
        const bool ok = !bFailed && IsPlayerAuthenticated();
        WriteDebugOutputF("Game service: %s\n", ok ? ("signed in as " + GetPlayerAlias()).c_str() : "not signed in");
        done(ok);
    });
}

void FolderGameService::LoadAchievements(AchievementsDone done)
{
    Post([this, done = std::move(done)](bool bFailed) {
        std::map<std::string, double> percents;
        if (bFailed || !IsPlayerAuthenticated()) {
            done(false, percents);
            return;
        }
        nlohmann::json all;
        {
            ServiceFiles::FolderLock lock(m_Folder);
            all = ReadJson(m_Folder + "/" + kAchievementsFile);
        }
        if (all.is_object())
            for (const auto& [id, percent] : all.items())
                if (percent.is_number()) percents[id] = percent.get<double>();
        // A missing or unreadable file still counts as success, with an empty map; false is kept
        // for a set failure or a signed-out player.
        done(true, percents);
    });
}

void FolderGameService::LoadAchievementDescriptions(DescriptionsDone done)
{
    Post([this, done = std::move(done)](bool bFailed) {
        std::map<std::string, std::string> descriptions;
        if (bFailed || !IsPlayerAuthenticated()) {
            done(false, descriptions);
            return;
        }
        nlohmann::json all;
        {
            ServiceFiles::FolderLock lock(m_Folder);
            all = ReadJson(m_Folder + "/" + kDescriptionsFile);
        }
        if (all.is_object())
            for (const auto& [id, text] : all.items())
                if (text.is_string()) descriptions[id] = text.get<std::string>();
        done(true, descriptions);
    });
}

void FolderGameService::ReportScore(const std::string& category, int64_t value, Done done)
{
    // Category and value are captured as copies, since the caller's string may be gone by the time
    // the worker runs this.
    Post([this, category, value, done = std::move(done)](bool bFailed) {
        bool ok = !bFailed && IsPlayerAuthenticated();
        if (ok) {
            const std::string path = m_Folder + "/" + kScoresFile;
            // Held from the read to the write, so that a score added by another holder of the lock
            // in between is not lost.
            ServiceFiles::FolderLock lock(m_Folder);
            nlohmann::json scores = ReadJson(path);
            // Anything but a list, a missing file included, is replaced by a new list with just
            // this score.
            if (!scores.is_array()) scores = nlohmann::json::array();
            scores.push_back({{"category", category}, {"value", value}, {"player", GetPlayerId()}});
            ok = lock.IsHeld() && WriteJson(path, scores);
        }
        // Called after the block above has released the folder's lock, so a completion doesn't run
        // while it is held.
        done(ok);
    });
}

void FolderGameService::ReportAchievement(const std::string& id, double percent, Done done)
{
    Post([this, id, percent, done = std::move(done)](bool bFailed) {
        bool ok = !bFailed && IsPlayerAuthenticated();
        if (ok) {
            const std::string path = m_Folder + "/" + kAchievementsFile;
            ServiceFiles::FolderLock lock(m_Folder);
            nlohmann::json all = ReadJson(path);
            if (!all.is_object()) all = nlohmann::json::object();
            // The latest report wins, even a lower one: 40 followed by 30 leaves 30.
            all[id] = percent;
            ok = lock.IsHeld() && WriteJson(path, all);
        }
        done(ok);
    });
}
