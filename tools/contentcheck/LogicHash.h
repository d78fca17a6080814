// The logic-content hash: an MD5 over the content the match logic reads, so that a content
// change that changes gameplay shows as a changed hash, to be taken on in
// content/rules/logic_hash.txt by a deliberate commit. It covers, in this order, each part
// headed by its name: the tuning archive "AllTxtFiles.bin"; every ".Lup" shape file below
// "Landscape" and "LandscapeHD", by path, with each shape's size and mask bytes (colours and
// anchors are no logic); every level picture "Levels/*.png", by name, with its size and one
// bit per pixel, set where alpha is above 200 (solid); the clip-length table as the bundle
// compiler read it; the frame count of every effect sample "Audio/Misc/*.wav" and of every
// speech sample "Audio/Speech/<bank>/*.wav", by path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Md5 {
public:
    Md5();
    void Add(const void* pBytes, size_t size);
    void Add(const std::string& text) { Add(text.data(), text.size()); }
    void AddWord(uint64_t value);
    // The 32 lower-case hex digits; the hash takes nothing more after it.
    std::string Finish();

private:
    uint32_t m_state[4];
    uint8_t m_block[64];
    uint64_t m_uLength = 0;
};

// The sample frames of a RIFF WAVE file: its data bytes over the frame size; false for a file
// that is no complete PCM WAVE (no "fmt " before "data", a chunk past the end, a frame size of 0).
bool WaveFrameCount(const std::string& bytes, uint64_t* pFrames);

// The hash of the game folder with the clip-length table's text; false with one line per
// file it could not read (a shape file, picture or sample that is cut or no such file).
bool ComputeLogicHash(const std::string& gameFolder, const std::string& clipLengths, std::string* pHash,
                      std::vector<std::string>* pFaults);
