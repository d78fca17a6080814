/*
 * Keeps turn-based matches as folders on disk, one per match, with a JSON description and the last
 * turn's bytes in separate files. Requests are posted as jobs to a worker and answer through their
 * completion. A change to an existing match goes through one locked read, check, modify and write
 * of its folder, while a new match gets a freshly made folder. The local player's id and alias sit
 * under their own lock, and a job reads them when it runs, not when it was posted.
 */
#include "net/async/TurnBasedService.h"

#include "net/service/ServiceFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kDescriptionName = "match.json";
constexpr const char* kDataName = "matchdata";
// A description or a turn's bytes larger than this is not a match of ours.
constexpr int64_t kMaxFileSize = 1 << 20;

// The system clock, not a steady one: the value is stored in the match and must still mean the
// same after a restart.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A missing field, a wrong type or a number that does not fit T gives the fallback instead of a
// truncated value. For uint32_t, 4294967296 and -1 both give the fallback; for int32_t, -1 is
// kept. A number written as 1.0 is not an integer here and gives the fallback too.
template <typename T>
T Field(const nlohmann::json& object, const char* pName, T fallback)
{
    const auto it = object.find(pName);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        if (!it->is_number_integer()) return fallback;
        // The parser stores non-negative integers as unsigned, so they are compared as unsigned;
        // reading them as int64_t first could turn a huge value negative.
        if (it->is_number_unsigned()) {
            const uint64_t v = it->template get<uint64_t>();
            return v <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(v) : fallback;
        }
        const int64_t v = it->template get<int64_t>();
        // The lower bound is tested on the signed value and the upper one only when it is not
        // negative, because a negative number cast to uint64_t would look enormous.
        return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                       (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
                   ? static_cast<T>(v)
                   : fallback;
    }
}

// The turn's bytes and their flag are left out: WriteMatch puts the bytes in a file of their own,
// and ReadMatch sets the flag from whether that file could be read.
nlohmann::json ToJson(const TurnBasedMatch& match)
{
    nlohmann::json participants = nlohmann::json::array();
    for (const TurnBasedParticipant& p : match.participants)
        participants.push_back({{"id", p.playerId},
                                {"alias", p.alias},
                                {"status", p.status},
                                {"outcome", p.outcome},
                                {"lastTurnDate", p.lastTurnDate}});
    return {{"id", match.matchId},
            {"status", match.status},
            {"participants", participants},
            {"currentParticipant", match.currentParticipant},
            {"turnTimeout", match.turnTimeout}};
}

// A description that is not what this service writes (not JSON, not an object, no
// participants, a current participant outside them) is no match.
bool FromJson(const std::vector<uint8_t>& text, TurnBasedMatch& match)
{
    // With exceptions turned off, bad text gives a discarded value, which the object test below
    // rejects. When this function returns false the match may be half filled, so the caller must
    // drop it.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return false;
    const auto list = doc.find("participants");
    // Sixteen seats is also the most that Automatch and Invite create. Raising the limit there
    // without raising it here would make matches that can be written but not read back.
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > 16) return false;
    match.matchId = Field<std::string>(doc, "id", std::string());
    match.status = Field<uint32_t>(doc, "status", kMatchStatusUnknown);
    match.currentParticipant = Field<int32_t>(doc, "currentParticipant", -1);
    match.turnTimeout = Field<uint32_t>(doc, "turnTimeout", 0);
    match.participants.clear();
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) return false;
        TurnBasedParticipant p;
        p.playerId = Field<std::string>(entry, "id", std::string());
        p.alias = Field<std::string>(entry, "alias", std::string());
        p.status = Field<uint32_t>(entry, "status", kParticipantUnknown);
        p.outcome = Field<uint32_t>(entry, "outcome", kOutcomeNone);
        p.lastTurnDate = std::max<int64_t>(0, Field<int64_t>(entry, "lastTurnDate", 0));
        match.participants.push_back(std::move(p));
    }
    // -1 must pass, since an ended match has no current participant. With two participants -1, 0
    // and 1 pass and 2 does not. Code that later indexes by a non-negative currentParticipant
    // relies on this test.
    return match.currentParticipant >= -1 &&
           match.currentParticipant < static_cast<int32_t>(match.participants.size());
}

bool ReadMatch(const std::string& folder, TurnBasedMatch& match)
{
    std::vector<uint8_t> text;
    if (!ServiceFiles::ReadWhole(folder + "/" + kDescriptionName, kMaxFileSize, text) || !FromJson(text, match)) return false;
    // A match without readable bytes is still a match, as before its first turn, so this result
    // only sets the flag and does not fail the read.
    match.hasMatchData = ServiceFiles::ReadWhole(folder + "/" + kDataName, kMaxFileSize, match.matchData);
    if (!match.hasMatchData) match.matchData.clear();
    return true;
}

bool WriteMatch(const std::string& folder, const TurnBasedMatch& match)
{
    // The bytes go first: when they cannot be written, the description is not touched and still
    // names the previous state and the previous player's turn.
    if (match.hasMatchData && !ServiceFiles::WriteWhole(folder + "/" + kDataName, match.matchData.data(), match.matchData.size()))
        return false;
    const std::string text = ToJson(match).dump(1);
    return ServiceFiles::WriteWhole(folder + "/" + kDescriptionName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

TurnBasedService::TurnBasedService(std::string folder) : m_Folder(std::move(folder)) {}

TurnBasedService::~TurnBasedService() = default;

void TurnBasedService::SetLocalPlayer(const std::string& playerId, const std::string& alias)
{
    std::lock_guard<std::mutex> lock(m_IdentityLock);
    m_PlayerId = playerId;
    m_Alias = alias;
}

std::string TurnBasedService::GetLocalPlayerId() const
{
    std::lock_guard<std::mutex> lock(m_IdentityLock);
    return m_PlayerId;
}

std::string TurnBasedService::GetLocalPlayerAlias() const
{
    std::lock_guard<std::mutex> lock(m_IdentityLock);
    return m_Alias;
}

void TurnBasedService::Post(std::function<void()> job) { m_Worker.Post(std::move(job)); }

void TurnBasedService::WaitIdle() { m_Worker.WaitIdle(); }

void TurnBasedService::FailNextSends(uint32_t k) { m_Worker.FailNext(k); }

bool TurnBasedService::TakeFailure() { return m_Worker.TakeFailure(); }

// Turns any match id into a single folder name. An id made only of letters, digits, dot,
// underscore and hyphen is its own name; anything else, such as "a/b" or "..", is hashed so that
// it cannot lead out of the service's folder. Different ids could share a name, so readers also
// compare the id stored in the description.
std::string TurnBasedService::FolderNameOf(const std::string& matchId)
{
    const bool plain = !matchId.empty() && matchId != "." && matchId != ".." &&
                       std::all_of(matchId.begin(), matchId.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                  c == '.' || c == '_' || c == '-';
                       });
    if (plain) return matchId;
    // FNV-1a, 64 bits.
    uint64_t hash = 0xcbf29ce484222325ull;
    // The bytes are taken as unsigned char so that those above 127 are not sign-extended, which
    // would give another name where char is signed.
    for (unsigned char c : matchId) hash = (hash ^ c) * 0x100000001b3ull;
    char text[17];
    // Sixteen hexadecimal digits padded with zeros, plus the terminator, fill the 17 characters
    // exactly.
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string TurnBasedService::MatchFolder(const std::string& matchId) const
{
    return m_Folder + "/" + FolderNameOf(matchId);
}

// The empty id is refused explicitly: a seat waiting for an opponent has no id, and it must not
// match a player who is not signed in.
bool TurnBasedService::IsCurrentLocal(const TurnBasedMatch& match) const
{
    const TurnBasedParticipant* current = match.GetCurrent();
    return current && !current->playerId.empty() && current->playerId == GetLocalPlayerId();
}

// The way an existing match is altered by a turn, an end, a quit or a taken seat. The folder lock
// is held from the read to the write, so two processes using the same folder cannot both act on
// the same old state. The callback works on a local copy and refuses by returning false; then
// nothing is written and pOut stays as it was.
bool TurnBasedService::Change(const std::string& matchId, const std::function<bool(TurnBasedMatch&)>& change,
                              TurnBasedMatch* pOut)
{
    const std::string folder = MatchFolder(matchId);
    ServiceFiles::FolderLock lock(folder);
    TurnBasedMatch match;
    // The order matters: the callback runs only on a match read under the lock whose stored id is
    // the one asked for, and the write happens only if the callback agreed.
    if (!lock.IsHeld() || !ReadMatch(folder, match) || match.matchId != matchId || !change(match) ||
        !WriteMatch(folder, match))
        return false;
    *pOut = std::move(match);
    return true;
}

// Gives the match its id and its folder, then writes it. The id joins time, process and a counter
// in hexadecimal: 1700000000000 ms, process 4660 and counter 0 give "m18bcfe56800-1234-0". It
// holds only plain characters, so the folder has the same name.
bool TurnBasedService::Open(TurnBasedMatch& match)
{
    std::error_code error;
    std::filesystem::create_directories(m_Folder, error);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char id[64];
        std::snprintf(id, sizeof(id), "m%llx-%x-%x", static_cast<unsigned long long>(NowMs()),
                      static_cast<unsigned>(::getpid()), m_uOpened++);
        const std::string folder = MatchFolder(id);
        // Making the folder is what claims the id, since mkdir fails when the name exists. A taken
        // name is retried with the next counter value; another error ends the attempt. Until the
        // description is written, readers find no match in the folder and pass it by.
        if (::mkdir(folder.c_str(), 0755) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        match.matchId = id;
        ServiceFiles::FolderLock lock(folder);
        return lock.IsHeld() && WriteMatch(folder, match);
    }
    return false;
}

// Hands over the local player's matches, sorted by id. It also writes: invitations to this player
// become active on the way.
void TurnBasedService::LoadMatches(ListDone done)
{
    Post([this, done = std::move(done)] {
        std::vector<TurnBasedMatch> matches;
        std::error_code error;
        std::filesystem::directory_iterator it(m_Folder, error);
        // A folder that cannot be listed is a failure, not an empty list, so the caller can tell
        // "no matches" from "not known".
        if (error) {
            done(false, matches);
            return;
        }
        const std::string self = GetLocalPlayerId();
        for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
            if (error) break;
            if (!it->is_directory(error)) continue;
            const std::string folder = it->path().string();
            ServiceFiles::FolderLock lock(folder);
            TurnBasedMatch match;
            // The stored id must lead back to this very folder. A folder copied under another name
            // is left out, so an id appears at most once in the list.
            if (!lock.IsHeld() || !ReadMatch(folder, match) || FolderNameOf(match.matchId) != it->path().filename())
                continue;
            bool mine = false;
            for (TurnBasedParticipant& p : match.participants)
                if (!self.empty() && p.playerId == self) {
                    mine = true;
                    // An invitation is taken up when the invited player first sees it.
                    if (p.status == kParticipantInvited) {
                        p.status = kParticipantActive;
                        WriteMatch(folder, match);
                    }
                }
            if (mine) matches.push_back(std::move(match));
        }
        // Directory order is unspecified; sorting keeps the list the same from one load to the
        // next.
        std::sort(matches.begin(), matches.end(),
                  [](const TurnBasedMatch& a, const TurnBasedMatch& b) { return a.matchId < b.matchId; });
        // An error from the last step of the listing is still set here, so a list cut short is
        // reported as failed, together with the matches found so far.
        done(!error, matches);
    });
}

// Takes a free seat in an open match of the same size, or opens a new match with the player in
// seat 0. With two players, the first opens the match and plays; once that turn is passed to seat
// 1, the next player's request can take the seat.
void TurnBasedService::Automatch(uint32_t players, MatchDone done)
{
    Post([this, players, done = std::move(done)] {
        const std::string self = GetLocalPlayerId(), alias = GetLocalPlayerAlias();
        TurnBasedMatch match;
        if (self.empty() || players < 2 || players > 16) {
            done(false, match);
            return;
        }
        // A seat waiting for an opponent in a match the player is not in already.
        std::error_code error;
        // If the folder cannot be listed, the loop does not run and the request goes on to open a
        // new match, for which Open creates the folder.
        for (std::filesystem::directory_iterator it(m_Folder, error); !error && it != std::filesystem::directory_iterator();
             it.increment(error)) {
            if (!it->is_directory(error)) continue;
            TurnBasedMatch found;
            // Open names folders by the id itself, so the folder's name serves as the id. Where
            // the stored id differs, Change refuses the folder and the search goes on.
            const std::string id = it->path().filename().string();
            const bool ok = Change(
                id,
                [&](TurnBasedMatch& m) {
                    if (m.status != kMatchStatusOpen || m.participants.size() != players) return false;
                    for (const TurnBasedParticipant& p : m.participants)
                        if (p.playerId == self) return false;
                    // Only the seat whose turn it is: the players before it have played.
                    TurnBasedParticipant* seat = m.currentParticipant >= 0 ? &m.participants[static_cast<size_t>(m.currentParticipant)] : nullptr;
                    if (!seat || seat->status != kParticipantMatching || !seat->playerId.empty()) return false;
                    seat->playerId = self;
                    seat->alias = alias;
                    seat->status = kParticipantActive;
                    return true;
                },
                &found);
            if (ok) {
                done(true, found);
                return;
            }
        }
        match.status = kMatchStatusOpen;
        match.participants.resize(players);
        match.participants[0] = {self, alias, kParticipantActive, kOutcomeNone, 0};
        for (uint32_t i = 1; i < players; ++i) match.participants[i].status = kParticipantMatching;
        match.currentParticipant = 0;
        const bool ok = Open(match);
        done(ok, match);
    });
}

// Opens a match with the local player in seat 0, who has the first turn, and the invited players
// after it in the order given. Fifteen invitations and the player make the sixteen seats a
// description may have. The aliases of the invited stay empty.
void TurnBasedService::Invite(const std::vector<std::string>& playerIds, MatchDone done)
{
    Post([this, playerIds, done = std::move(done)] {
        const std::string self = GetLocalPlayerId();
        TurnBasedMatch match;
        if (self.empty() || playerIds.empty() || playerIds.size() > 15) {
            done(false, match);
            return;
        }
        match.status = kMatchStatusOpen;
        match.participants.push_back({self, GetLocalPlayerAlias(), kParticipantActive, kOutcomeNone, 0});
        for (const std::string& id : playerIds) match.participants.push_back({id, "", kParticipantInvited, kOutcomeNone, 0});
        match.currentParticipant = 0;
        const bool ok = Open(match);
        done(ok, match);
    });
}

// Passes the turn to the seat in next and stores the new bytes. It is refused unless the match is
// open, the local player holds the turn and next is a seat of the match.
void TurnBasedService::EndTurn(const std::string& matchId, int32_t next, uint32_t timeout, std::vector<uint8_t> data,
                               MatchDone done)
{
    Post([this, matchId, next, timeout, data = std::move(data), done = std::move(done)]() mutable {
        TurnBasedMatch match;
        // A failure requested through FailNextSends is taken before Change, so such a send leaves
        // the folder untouched.
        const bool ok = !TakeFailure() && Change(
                                              matchId,
                                              [&](TurnBasedMatch& m) {
                                                  if (m.status != kMatchStatusOpen || !IsCurrentLocal(m) || next < 0 ||
                                                      static_cast<size_t>(next) >= m.participants.size())
                                                      return false;
                                                  // IsCurrentLocal found a participant, so the index
                                                  // is valid; the date must be set before
                                                  // currentParticipant moves on.
                                                  m.participants[static_cast<size_t>(m.currentParticipant)].lastTurnDate = NowMs();
                                                  m.currentParticipant = next;
                                                  m.turnTimeout = timeout;
                                                  m.hasMatchData = true;
                                                  // The job owns the bytes and Change calls this at
                                                  // most once, so they can be moved; the checks above
                                                  // come first.
                                                  m.matchData = std::move(data);
                                                  return true;
                                              },
                                              &match);
        done(ok, match);
    });
}

// Ends the match for everyone, with one outcome per seat in seat order: for two players, {2, 3}
// means seat 0 won and seat 1 lost. Afterwards the status is ended and nobody has the turn, so
// further sends are refused.
void TurnBasedService::EndMatchInTurn(const std::string& matchId, std::vector<uint32_t> outcomes,
                                      std::vector<uint8_t> data, MatchDone done)
{
    Post([this, matchId, outcomes = std::move(outcomes), data = std::move(data), done = std::move(done)]() mutable {
        TurnBasedMatch match;
        const bool ok = !TakeFailure() && Change(
                                              matchId,
                                              [&](TurnBasedMatch& m) {
                                                  if (m.status != kMatchStatusOpen || !IsCurrentLocal(m) ||
                                                      outcomes.size() != m.participants.size())
                                                      return false;
                                                  m.participants[static_cast<size_t>(m.currentParticipant)].lastTurnDate = NowMs();
                                                  for (size_t i = 0; i < outcomes.size(); ++i) {
                                                      m.participants[i].outcome = outcomes[i];
                                                      m.participants[i].status = kParticipantDone;
                                                  }
                                                  m.status = kMatchStatusEnded;
                                                  m.currentParticipant = -1;
                                                  m.hasMatchData = true;
                                                  m.matchData = std::move(data);
                                                  return true;
                                              },
                                              &match);
        done(ok, match);
    });
}

// The local player leaves during their own turn and the match stays open for the seat in next. The
// quitter's id stays in the seat, so LoadMatches still lists the match and Automatch will not seat
// them in it again.
void TurnBasedService::QuitInTurn(const std::string& matchId, uint32_t outcome, int32_t next, uint32_t timeout,
                                  std::vector<uint8_t> data, MatchDone done)
{
    Post([this, matchId, outcome, next, timeout, data = std::move(data), done = std::move(done)]() mutable {
        TurnBasedMatch match;
        const bool ok = !TakeFailure() && Change(
                                              matchId,
                                              [&](TurnBasedMatch& m) {
                                                  if (m.status != kMatchStatusOpen || !IsCurrentLocal(m) || next < 0 ||
                                                      static_cast<size_t>(next) >= m.participants.size())
                                                      return false;
                                                  // Bound before currentParticipant changes, so that
                                                  // the outcome goes to the player who quits and not
                                                  // to the next one.
                                                  TurnBasedParticipant& self = m.participants[static_cast<size_t>(m.currentParticipant)];
                                                  self.outcome = outcome;
                                                  self.status = kParticipantDone;
                                                  m.currentParticipant = next;
                                                  m.turnTimeout = timeout;
                                                  m.hasMatchData = true;
                                                  m.matchData = std::move(data);
                                                  return true;
                                              },
                                              &match);
        // The completion may be empty here, unlike in the other requests, which call theirs
        // without a test.
        if (done) done(ok, match);
    });
}
