/*
 * Reads the same bytes through two tNetStream objects that differ in their class lists, one after
 * the other, and stops the process at the first broken expectation. Each pass first reads over a
 * target that already holds values, then lets the stream make an object from the class index in
 * the bytes. Both streams are built on the first call and kept, so later inputs run with the same
 * lists. The targets are made anew on each call, so no input sees what an earlier one stored.
 */
#include "tests/game/data/save/ContainerStreamFuzzInput.h"

#include <cstdlib>
#include <vector>

#include "game/data/GameDataClasses.h"
#include "game/data/save/tNetStream.h"
#include "src/core/object/QimPtr.h"

namespace {

void Require(bool condition)
{
    // abort also works in builds with NDEBUG, where an assert would vanish.
    if (!condition) std::abort();
}

std::vector<uint8_t> Bytes(tNetStream& stream, XContainer* pObject)
{
    Require(stream.WriteContainer(pObject) == S_OK);
    uint32_t n = 0;
    const uint8_t* p = stream.GetBuffer(&n);
    // A copy, because the next write on the same stream replaces its buffer.
    return std::vector<uint8_t>(p, p + n);
}

template <class C>
QimPtr<C> Make()
{
    IUnknown* made = C::GetClassObject()->CreateInstance();
    Require(made != nullptr);
    return static_cast<C*>(static_cast<IXSerializable*>(made));
}

void RunWith(tNetStream& stream, XContainer* pTarget, const uint8_t* pData, size_t size)
{
    const std::vector<uint8_t> before = Bytes(stream, pTarget);
    stream.SetReadPointer(pData, size);
    if (stream.RereadContainer(pTarget) != S_OK) {
        Require(stream.GetReadPointer() == pData);
        Require(Bytes(stream, pTarget) == before);
    } else {
        // The class index alone takes a byte, so a successful read has to move on; bytes left
        // behind the container are allowed.
        Require(stream.GetReadPointer() > pData && stream.GetReadPointer() <= pData + size);
    }

    XContainer* made = nullptr;
    stream.SetReadPointer(pData, size);
    if (stream.ReadContainer(&made) != S_OK) {
        Require(made == nullptr && stream.GetReadPointer() == pData);
        return;
    }
    QimPtr<XContainer> hold;
    hold.Attach(made);
    const size_t used = static_cast<size_t>(stream.GetReadPointer() - pData);
    Require(used >= 1 && used <= size);
    // What was read writes back and reads again to the same bytes.
    const std::vector<uint8_t> once = Bytes(stream, made);
    XContainer* again = nullptr;
    stream.SetReadPointer(once.data(), once.size());
    Require(stream.ReadContainer(&again) == S_OK && stream.GetReadPointer() == once.data() + once.size());
    QimPtr<XContainer> holdAgain;
    holdAgain.Attach(again);
    // Compared with the first writing, not with the input: a bool byte 0x7E is read as true and
    // written back as 1.
    Require(Bytes(stream, again) == once);
}

}  // namespace

void RunContainerStreamFuzzInput(const uint8_t* pData, size_t size)
{
    static tNetStream* s_pSave = nullptr;
    static tNetStream* s_pNetwork = nullptr;
    if (!s_pSave) {
        s_pSave = new tNetStream;
        // The order gives the indices: 6 stands for TrophyData here and for GameFeedbackData in
        // the network list.
        for (QimClass* c : {SaveGameData::GetClassObject(), TeamData::GetClassObject(), SchemeData::GetClassObject(),
                            StringName::GetClassObject(), WeaponSchemeData::GetClassObject(),
                            RankData::GetClassObject(), TrophyData::GetClassObject()})
            Require(s_pSave->RegisterContainerClass(*c->GetClassId()) == S_OK);
        s_pNetwork = new tNetStream;
        for (QimClass* c : {GameData::GetClassObject(), TeamData::GetClassObject(), SchemeData::GetClassObject(),
                            StringName::GetClassObject(), WeaponSchemeData::GetClassObject(),
                            RankData::GetClassObject(), GameFeedbackData::GetClassObject()})
            Require(s_pNetwork->RegisterContainerClass(*c->GetClassId()) == S_OK);
    }
    // Targets whose references are all set, so that they can be written for the comparison.
    QimPtr<SaveGameData> profile = Make<SaveGameData>();
    profile->SetCurrentTrophyData(Make<TrophyData>());
    profile->SetGold(12);
    RunWith(*s_pSave, profile, pData, size);
    QimPtr<GameData> setup = Make<GameData>();
    QimPtr<SchemeData> scheme = Make<SchemeData>();
    scheme->SetSchemeName(Make<StringName>());
    setup->SetScheme(scheme);
    setup->SetRandomSeed(5);
    RunWith(*s_pNetwork, setup, pData, size);
}
