// The fixture of the data-class tests (the engine with the game's and the XML unit's classes),
// populated set-ups and profiles, the object-file round trips and a deep compare.
#pragma once
#include <functional>
#include <string>

#include "game/data/GameDataClasses.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/TestEngine.h"

class XMemoryStream;
class XTextStream;

// A new data object made by its class id through the root object (count 0).
template <class C>
C* NewData()
{
    IUnknown* made = QimCreateInstance(*C::GetClassObject()->GetClassId());
    return made ? static_cast<C*>(static_cast<IXSerializable*>(made)) : nullptr;
}

class GameDataTest : public EngineTest {
protected:
    void QueueTestClasses() override;

public:
    // Four teams with their ranks and a 49-entry scheme, every field away from its default.
    static QimPtr<GameData> PopulatedGameData();
    // Two teams, three schemes and a trophy record with the entry counts of a new profile.
    static QimPtr<SaveGameData> PopulatedProfile();
    static TeamData* PopulatedTeam(uint32_t seed);
    static SchemeData* PopulatedScheme(uint32_t seed, uint32_t entries);

    // Object files in memory: the bytes of the graph, and the graph read back (null on failure).
    static std::string WriteBinary(IXSerializable* pRoot);
    static HRESULT ReadBinary(const std::string& bytes, IXSerializable** ppRoot);
    static std::string WriteXml(IXSerializable* pRoot);
    static HRESULT ReadXml(const std::string& text, IXSerializable** ppRoot);
};

// What the function prints on a text stream.
std::string Printed(const std::function<void(XTextStream&)>& print);

// Empty when the two graphs hold the same values, else the path of the first difference:
// strings by their text, floats by their bits, references by the objects they lead to.
std::string DeepDifference(XContainer* pA, XContainer* pB);
