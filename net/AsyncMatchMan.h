// Asynchronous turn-based matches. So far only whether one is active and the folder inside
// the save folder that keeps its files.
#pragma once
#include <string>

class AsyncMatchMan {
public:
    AsyncMatchMan();
    ~AsyncMatchMan();
    AsyncMatchMan(const AsyncMatchMan&) = delete;
    AsyncMatchMan& operator=(const AsyncMatchMan&) = delete;

    static AsyncMatchMan* GetInstance() { return s_pInstance; }
    static bool IsActive() { return s_pInstance && s_pInstance->m_bActive; }

    // The running match's folder: "AsyncSnapshots/" and the match id.
    std::string GetSnapshotFolder() const { return "AsyncSnapshots/" + m_MatchId; }
    void SetActiveMatch(const std::string& matchId) { m_MatchId = matchId; m_bActive = !matchId.empty(); }

private:
    bool m_bActive = false;
    std::string m_MatchId;
    static inline AsyncMatchMan* s_pInstance = nullptr;
};
