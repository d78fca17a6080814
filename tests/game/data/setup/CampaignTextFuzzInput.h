// Arbitrary bytes as both campaign texts ("Challenges_2.txt" and "Challenges_DLC.txt"): the
// store reads them into its tables and sets up every challenge and mission from them.
#pragma once
#include <cstddef>
#include <cstdint>

// Needs the game's classes registered; makes its own folders, storage and tuning service.
void RunCampaignTextFuzzInput(const uint8_t* pData, size_t size);
