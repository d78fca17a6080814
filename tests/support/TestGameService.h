// A game service for tests that answers at once on the caller's thread: available and signed
// in as the test sets it, counting the sign-ins asked for. Use() installs the one instance and
// runs the glue's Init; Remove() leaves the game without a service.
#pragma once
#include <cstdint>

#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "net/service/GameService.h"

class TestGameService : public GameService {
public:
    static TestGameService& Use(bool bAvailable, bool bSignedIn)
    {
        static TestGameService s_Service;
        s_Service.bAvailable = bAvailable;
        s_Service.bSignedIn = bSignedIn;
        s_Service.nSignIns = 0;
        GameCenterInterface::Reset();
        GameCenterManager::theInstance()->SetService(&s_Service);
        GameCenterInterface::Init();
        return s_Service;
    }
    static void Remove()
    {
        GameCenterManager::theInstance()->SetService(nullptr);
        GameCenterInterface::Reset();
    }

    bool IsAvailable() const override { return bAvailable; }
    bool IsPlayerAuthenticated() const override { return bSignedIn; }
    std::string GetPlayerId() const override { return bSignedIn ? "G:1" : ""; }
    std::string GetPlayerAlias() const override { return bSignedIn ? "Player" : ""; }
    void Authenticate(Done done) override
    {
        ++nSignIns;
        done(bSignedIn);
    }
    void LoadAchievements(AchievementsDone done) override { done(bSignedIn, {}); }
    void LoadAchievementDescriptions(DescriptionsDone done) override { done(bSignedIn, {}); }
    void ReportScore(const std::string&, int64_t, Done done) override { done(bSignedIn); }
    void ReportAchievement(const std::string&, double, Done done) override { done(bSignedIn); }

    bool bAvailable = true;
    bool bSignedIn = true;
    int32_t nSignIns = 0;
};
