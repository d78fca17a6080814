// The platform's game service as the glue drives it: the local player and its sign-in, the
// player's achievements at their percentages, and reports of achievements and scores. Every
// request completes later on a thread of the service's own; identifiers are the decimal text
// of the game's numbers.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class GameService {
public:
    using Done = std::function<void(bool ok)>;
    using AchievementsDone = std::function<void(bool ok, const std::map<std::string, double>& percents)>;
    using DescriptionsDone = std::function<void(bool ok, const std::map<std::string, std::string>& descriptions)>;

    virtual ~GameService() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool IsPlayerAuthenticated() const = 0;
    virtual std::string GetPlayerId() const = 0;
    virtual std::string GetPlayerAlias() const = 0;
    // Signs the local player in (the service may show its sign-in view); ok when signed in.
    virtual void Authenticate(Done done) = 0;
    virtual void LoadAchievements(AchievementsDone done) = 0;
    // The achievements' descriptions by identifier.
    virtual void LoadAchievementDescriptions(DescriptionsDone done) = 0;
    virtual void ReportScore(const std::string& category, int64_t value, Done done) = 0;
    virtual void ReportAchievement(const std::string& id, double percent, Done done) = 0;
};
