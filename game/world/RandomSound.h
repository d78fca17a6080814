// A sound that plays one of a few bank entries, until the audio unit is built: it keeps its
// bank and candidates and counts how often it was played.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class RandomSound {
public:
    RandomSound(const char* pBank, std::vector<int32_t> candidates, bool looping)
        : m_Bank(pBank), m_Candidates(std::move(candidates)), m_bLooping(looping)
    {
    }
    void Play() { ++m_nPlays; }

    std::string m_Bank;
    std::vector<int32_t> m_Candidates;
    bool m_bLooping;
    uint32_t m_nPlays = 0;
};
