#include "tests/platform/audio/SoundFileFuzzInput.h"

#include <cstdlib>
#include <vector>

#include "game/world/audio/OpenALSoundPlayer.h"
#include "platform/SndFileAudioFile.h"

namespace {

// Enough output for any file a few kilobytes can describe at a sane rate; a rate of a few
// hertz would stretch a short file into hours, which says nothing more.
constexpr uint64_t kMaxFrames = 1u << 20;

void Require(bool condition)
{
    if (!condition) std::abort();
}

uint64_t ReadAll(AudioFile& file, std::vector<int16_t>& block)
{
    const uint32_t frames = uint32_t(block.size()) / file.GetChannels();
    uint64_t total = 0;
    for (uint32_t n; total < kMaxFrames && (n = file.Read(block.data(), frames)) > 0;) {
        Require(n <= frames);
        total += n;
    }
    return total;
}

}  // namespace

void RunSoundFileFuzzInput(const uint8_t* pData, size_t size)
{
    std::unique_ptr<AudioFile> file = OpenSndFileInMemory(pData, size);
    if (!file || !OpenALSoundPlayer::IsPlayable(*file)) return;
    std::vector<int16_t> block(OpenALSoundPlayer::kReadBytes / 2);
    const uint64_t first = ReadAll(*file, block);
    if (file->Rewind()) Require(ReadAll(*file, block) == first);
}
