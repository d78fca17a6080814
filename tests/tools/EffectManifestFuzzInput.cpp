/*
 * Feeds arbitrary bytes to the effect packer as a manifest and aborts when a result breaks its
 * promises. A refused manifest must give an error and no files; an accepted one must give loadable
 * particle data and text lists with the right line ends.
 */
#include "EffectManifestFuzzInput.h"

#include <cstdlib>
#include <string>

#include "EffectPacker.h"
#include "ObjectFileLoading.h"
#include "QimPtr.h"
#include "XDataBank.h"

void RunEffectManifestFuzzInput(const uint8_t* pData, size_t size)
{
    auto require = [](bool condition) {
        if (!condition) std::abort();
    };
    std::vector<PackedFile> files;
    std::string error;
    const bool ok = PackEffects(std::string(reinterpret_cast<const char*>(pData), size), &files, &error);
    // At least three files are demanded before front, second and back are looked at, so these are
    // distinct entries.
    require(ok ? error.empty() && files.size() >= 3 : !error.empty() && files.empty());
    if (!ok) return;
    require(files.front().path == "Particles/ParticleData.qim" && files[1].path == "Particles/ParticleList.txt" &&
            files.back().path == "CommonData/Particles/ParticleList.txt");
    QimPtr<IXSerializable> bank;
    const std::string& bytes = files.front().bytes;
    require(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), bank.Receive()) == S_OK && bank &&
            ClassDerivesFrom(bank->GetClass(), XDataBank::GetClassObject()));
    // The manager's files split at bare newlines only; the viewer's at CRLF pairs.
    for (size_t i = 1; i + 1 < files.size(); ++i)
        require(files[i].bytes.find('\r') == std::string::npos && files[i].bytes.back() == '\n');
    const std::string& viewer = files.back().bytes;
    // Testing at > 0 first keeps the look-behind inside the string when the text opens with a
    // newline.
    for (size_t at = viewer.find('\n'); at != std::string::npos; at = viewer.find('\n', at + 1)) require(at > 0 && viewer[at - 1] == '\r');
}
