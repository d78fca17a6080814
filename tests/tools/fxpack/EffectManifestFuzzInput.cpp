/*
 * Packs the input as a manifest with a table of particle descriptors and again without one, and
 * holds PackEffects to its promises both times. A refused plain pack ends the run. Otherwise the
 * first file is loaded back as a data bank, and each remaining file is checked by a rule chosen
 * from its path.
 */
#include "tests/tools/fxpack/EffectManifestFuzzInput.h"

#include <cstdlib>
#include <map>
#include <string>

#include "src/app/data/XDataBank.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "tools/fxpack/EffectPacker.h"

void RunEffectManifestFuzzInput(const uint8_t* pData, size_t size)
{
    // Calls abort itself because assert would vanish in a build with NDEBUG.
    auto require = [](bool condition) {
        if (!condition) std::abort();
    };
    std::vector<PackedFile> files;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(pData), size);
    {
        // Against two particle descriptors: a pack so checked is one the plain pack also makes.
        const std::map<std::string, uint32_t> descriptors = {{"Dots", 1}, {"Puffs", 2}};
        std::vector<PackedFile> checked;
        std::string reason;
        if (PackEffects(text, &checked, &reason, &descriptors)) {
            std::vector<PackedFile> plain;
            // The plain pack runs before the sizes are compared, as && goes left to right. The
            // reverse is not required: a plain pack may succeed where the checked one is refused.
            require(PackEffects(text, &plain, &reason) && plain.size() == checked.size());
        } else {
            require(!reason.empty() && checked.empty());
        }
    }
    const bool ok = PackEffects(text, &files, &error);
    // Three is the least a pack gives: bank, list and viewer's list. It also keeps files[1] below
    // in range.
    require(ok ? error.empty() && files.size() >= 3 : !error.empty() && files.empty());
    if (!ok) return;
    const std::string kViewerList = "CommonData/Particles/ParticleList.txt";
    require(files.front().path == "Particles/ParticleData.qim" && files[1].path == "Particles/ParticleList.txt");
    QimPtr<IXSerializable> bank;
    const std::string& bytes = files.front().bytes;
    require(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), bank.Receive()) == S_OK && bank &&
            ClassDerivesFrom(bank->GetClass(), XDataBank::GetClassObject()));
    // The manager's files split at bare newlines only; the viewer's at CRLF pairs; the emitter
    // files are XML documents.
    size_t viewers = 0;
    for (size_t i = 1; i < files.size(); ++i) {
        const std::string& path = files[i].path;
        const std::string& text = files[i].bytes;
        if (path == kViewerList) {
            ++viewers;
            // The test of at comes first so that a newline at the very start does not read before
            // the text.
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) require(at > 0 && text[at - 1] == '\r');
        } else if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0) {
            require(text.rfind("<?xml", 0) == 0);
        } else {
            require(text.find('\r') == std::string::npos && text.back() == '\n');
        }
    }
    require(viewers == 1);
}
