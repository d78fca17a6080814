// Clip libraries: both stored forms, sorting, culling, and the refusal of bad data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/AnimTestSupport.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// The fixture adds nothing to SceneTest; it gives the tests below their suite name on top of the
// base class's set-up.
class AnimClipLibraryTest : public SceneTest {};

// Takes its arguments in the order of Key(), time and value first, but queues them as the reader
// consumes them: both handles, then time and value. PushKey(s, 2, 3, 1, 1, 0, 0) queues 1, 1, 0,
// 0, 2, 3.
void PushKey(RecordingObjectInputStream& s, float t, float v, float inX, float inY, float outX, float outY)
{
    s.Push(inX, inY, outX, outY, t, v);
}

// Compares the stored bits, so 0 and -0 count as different and a rounding on the way through a
// file shows up.
bool SameKey(const XAnimKey& a, const XAnimKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A culled library of three entries and two clips, built by hand.
QimPtr<XAnimClipLibrary> MakeCulledLibrary()
{
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    library->SetName("Creature");
    library->SetEntryCount(3);
    // The entries go in unsorted. Cull puts "Root" first, so entries 0, 1 and 2 end up at 1, 2 and
    // 0.
    SetEntry(library, 0, "Root|Arm", 2, 0, kAnimEntryMeanBlend);
    SetEntry(library, 1, "Root|Arm", 2, 1);
    SetEntry(library, 2, "Root", 4, 3, kAnimEntryCore);
    // AddClip points this at the new clip's curves, one per entry, so the entry count has to be
    // set first. The pointer is fetched again for the second clip.
    XAnimCurveArray* curves = nullptr;
    library->AddClip({"Walk", 1.5f}, &curves);
    (*curves)[0] = {CurveFlags(kAnimCurveContributes | kAnimCurveWeighted, 2, 3), 0,
                    {Key(0, 1, 0, 0, 1, 2), Key(1.25f, -3.5f, 0.5f, 0.25f, 2, -1)}};
    (*curves)[1] = {CurveFlags(0, 5, 5), 0, {Key(0, 7)}};  // does not contribute: culled
    (*curves)[2] = {CurveFlags(kAnimCurveContributes | kAnimCurveStatic | kAnimCurveUniformHandles, 4, 1), 0,
                    {Key(0.5f, 65504.0f)}};
    // Curves 0 and 2 of "Idle" keep their defaults, which do not contribute, so culling leaves
    // this clip a single curve.
    library->AddClip({"Idle", 0.25f}, &curves);
    (*curves)[1] = {CurveFlags(kAnimCurveContributes, 0, 0), 0, {Key(0, -0.0009765625f), Key(2, 3, 1, 1, 0, 0)}};
    // Once curves are dropped, position no longer tells which entry a curve belongs to, so the
    // kept ones carry an entry index. Cull also sorts the clips, which puts "Idle" at 0 and "Walk"
    // at 1.
    library->Cull();
    return library;
}

// A failed write is recorded with EXPECT, since gtest's ASSERT macros return without a value and
// cannot be used in a function that returns one.
QimPtr<XMemoryStream> WriteFile(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(stream);
    EXPECT_EQ(writer->WriteObject(pRoot, nullptr), S_OK);
    return stream;
}

// Returns null when loading fails or the root does not offer the library interface, so callers
// check the result before using it.
QimPtr<IXAnimClipLibrary> LoadFile(const uint8_t* pBytes, uint32_t size)
{
    QimPtr<IXSerializable> root;
    EXPECT_EQ(LoadObjectFromMemory(pBytes, size, root.Receive()), S_OK);
    QimPtr<IXAnimClipLibrary> library;
    // The EXPECT above lets execution go on after a failed load, so root can still be null here.
    if (root) root->QueryInterface(IID_IXAnimClipLibrary, reinterpret_cast<void**>(library.Receive()));
    return library;
}

// Reads straight from the stream's own buffer, with the length taken from Stat. The stream has to
// stay alive during the call; a temporary passed as the argument does, because it lives to the end
// of the full expression.
QimPtr<IXAnimClipLibrary> LoadFile(XMemoryStream* pFile)
{
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    pFile->GetBuffer(&buffer);
    pFile->Stat(&stat);
    return LoadFile(buffer.pBytes, static_cast<uint32_t>(stat.uSize));
}

}  // namespace

TEST_F(AnimClipLibraryTest, CulledFormGoesThroughAnObjectFileUnchanged)
{
    QimPtr<XAnimClipLibrary> library = MakeCulledLibrary();
    ASSERT_EQ(library->GetInfo()->ClipCount, 2);
    ASSERT_EQ(library->GetCurves(1)->size(), 2u);  // "Walk" sorts after "Idle"; its curve 1 is gone
    QimPtr<IXAnimClipLibrary> back = LoadFile(WriteFile(library));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsCulled());
    EXPECT_STREQ(back->GetInfo()->Name.c_str(), "Creature");
    ASSERT_EQ(back->GetInfo()->EntryCount, 3);
    ASSERT_EQ(back->GetInfo()->ClipCount, 2);
    for (uint32_t i = 0; i < 3; ++i) {
        const XAnimEntry* a = library->GetEntry(i);
        const XAnimEntry* b = back->GetEntry(i);
        EXPECT_TRUE(a->NodePath == b->NodePath);
        EXPECT_EQ(a->FieldIndex, b->FieldIndex);
        EXPECT_EQ(a->Component, b->Component);
        EXPECT_EQ(a->Flags, b->Flags);
    }
    for (uint32_t c = 0; c < 2; ++c) {
        EXPECT_TRUE(library->GetClip(c)->Name == back->GetClip(c)->Name);
        EXPECT_EQ(library->GetClip(c)->Duration, back->GetClip(c)->Duration);
        const XAnimCurveArray& a = *library->GetCurves(c);
        const XAnimCurveArray& b = *back->GetCurves(c);
        // The sizes are asserted before the loops index both arrays, so a short array ends the
        // test instead of being read past its end.
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].Flags, b[k].Flags);
            EXPECT_EQ(a[k].EntryIndex, b[k].EntryIndex);
            ASSERT_EQ(a[k].Keys.size(), b[k].Keys.size());
            for (size_t j = 0; j < a[k].Keys.size(); ++j) EXPECT_TRUE(SameKey(a[k].Keys[j], b[k].Keys[j]));
        }
    }
    // An index equal to the clip count yields null.
    EXPECT_EQ(back->GetClip(2), nullptr);
}

TEST_F(AnimClipLibraryTest, WritesTheCulledFormValueByValue)
{
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    library->SetName("L");
    library->SetEntryCount(1);
    SetEntry(library, 0, "N", 7, 2, 0x0110);
    XAnimCurveArray* curves = nullptr;
    library->AddClip({"C", 2.0f}, &curves);
    (*curves)[0] = {CurveFlags(kAnimCurveContributes | kAnimCurveWeighted, 6, 3), 0, {Key(0.5f, 2, 1, -1, 0.25f, 4)}};
    RecordingObjectOutputStream out;
    // The refusal comes before the first stream call, so an unculled library leaves nothing half
    // written.
    EXPECT_EQ(library->Write(&out), E_NOTIMPL);  // not culled yet
    EXPECT_TRUE(out.Calls().empty());
    library->Cull();
    EXPECT_EQ(library->Write(&out), S_OK);
    // The tag "XCULLED" goes in front of the name "L" and marks the culled form. The infinities go
    // out post before pre, the reverse of the CurveFlags arguments: (6, 3) becomes PostInfinity 3,
    // then PreInfinity 6. The entry flags 0x0110 appear as 272.
    const std::vector<std::string> expected = {
        "WriteString Name \"XCULLEDL\"",     "WriteUint32 EntryCount 1",  "WriteUint8 FieldIndex 7",
        "WriteUint16 Flags 272",         "WriteUint8 Component 2",    "WriteString NodePath \"N\"",
        "WriteUint32 ClipCount 1",       "WriteFloat32 Duration 2",   "WriteString ClipName \"C\"",
        "WriteUint32 CurveCount 1",      "WriteBool Contributes 1",   "WriteBool UniformHandles 0",
        "WriteBool Static 0",            "WriteBool Weighted 1",      "WriteUint16 EntryIndex 0",
        "WriteInt32 PostInfinity 3",     "WriteInt32 PreInfinity 6",  "WriteUint32 KeyCount 1",
        "WriteFloat32 Key 1",            "WriteFloat32 Key -1",       "WriteFloat32 Key 0.25",
        "WriteFloat32 Key 4",            "WriteFloat32 Key 0.5",      "WriteFloat32 Key 2",
    };
    EXPECT_EQ(out.Calls(), expected);
}

TEST_F(AnimClipLibraryTest, FullFormKeepsOnlyContributingCurvesWithKeys)
{
    RecordingObjectInputStream s;
    // A name without the tag means the full form. There a clip carries one curve for each entry,
    // in entry order, with no curve count and no entry index.
    s.Push("Lib", uint32_t{2});
    s.Push(uint8_t{5}, uint16_t{1}, uint8_t{0}, "B");
    s.Push(uint8_t{3}, uint16_t{0}, uint8_t{2}, "A");
    s.Push(uint32_t{2});
    s.Push(1.5f, "Walk");
    s.Push(true, false, true, true, uint32_t{2}, uint32_t{9}, uint32_t{2});  // kept: post 2, pre 9 -> 1
    PushKey(s, 0, 1, 0, 0, 1, 1);
    PushKey(s, 2, 3, 1, 1, 0, 0);
    // This curve belongs to entry 1. Its key has to be consumed although the curve is dropped, or
    // the next clip's duration would be taken from the middle of it.
    s.Push(false, false, false, false, uint32_t{0}, uint32_t{0}, uint32_t{1});  // keys read, then dropped
    PushKey(s, 9, 9, 9, 9, 9, 9);
    s.Push(2.0f, "Idle");
    s.Push(true, false, false, false, uint32_t{0}, uint32_t{0}, uint32_t{0});  // no keys: nothing more
    s.Push(false, false, false, false, uint32_t{0}, uint32_t{0}, uint32_t{0});
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    ASSERT_EQ(library->Read(&s), S_OK);
    EXPECT_EQ(s.Remaining(), 0u);
    // The full form is reduced while it is read, so the library counts as culled without a call to
    // Cull.
    EXPECT_TRUE(library->IsCulled());
    EXPECT_STREQ(library->GetInfo()->Name.c_str(), "Lib");
    EXPECT_EQ(library->GetInfo()->EntryCount, 2);
    EXPECT_STREQ(library->GetEntry(0)->NodePath.c_str(), "B");  // not sorted on reading
    EXPECT_EQ(library->GetEntry(1)->Component, 2);
    ASSERT_EQ(library->GetInfo()->ClipCount, 1);  // "Idle" kept nothing
    EXPECT_STREQ(library->GetClip(0)->Name.c_str(), "Walk");
    EXPECT_EQ(library->GetClip(0)->Duration, 1.5f);
    const XAnimCurveArray& curves = *library->GetCurves(0);
    ASSERT_EQ(curves.size(), 1u);
    // The index is not stored in the full form; it comes from the curve's position among the
    // entries.
    EXPECT_EQ(curves[0].EntryIndex, 0);
    // Pre-infinity 9 comes back as 1, which is the value of its low three bits.
    EXPECT_EQ(curves[0].Flags, CurveFlags(kAnimCurveContributes | kAnimCurveStatic | kAnimCurveWeighted, 1, 2));
    ASSERT_EQ(curves[0].Keys.size(), 2u);
    EXPECT_TRUE(SameKey(curves[0].Keys[1], Key(2, 3, 1, 1, 0, 0)));
}

TEST_F(AnimClipLibraryTest, ANameOfJustTheTagReadsTheCulledForm)
{
    RecordingObjectInputStream s;
    // The tag with nothing behind it is still the tag: it is stripped and an empty name remains.
    // In this form a curve count follows the clip name.
    s.Push("XCULLED", uint32_t{1}, uint8_t{1}, uint16_t{0}, uint8_t{0}, "N", uint32_t{1}, 0.5f, "C", uint32_t{1});
    // An entry index follows the four flags, then post-infinity 4, pre-infinity 1 and a key count
    // of 1.
    s.Push(true, true, false, false, uint16_t{0}, uint32_t{4}, uint32_t{1}, uint32_t{1});
    PushKey(s, 0.25f, 8, 0, 0, 0, 0);
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    ASSERT_EQ(library->Read(&s), S_OK);
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_TRUE(library->GetInfo()->Name.IsEmpty());
    ASSERT_EQ(library->GetCurves(0)->size(), 1u);
    EXPECT_EQ((*library->GetCurves(0))[0].Flags,
              CurveFlags(kAnimCurveContributes | kAnimCurveUniformHandles, 1, 4));
}

TEST_F(AnimClipLibraryTest, RefusesBadCountsIndexesAndComponents)
{
    // callsMade is the number of stream calls up to the refusal, so a case also fails if the
    // reader goes on past the bad value or gives up before reaching it.
    struct Case {
        const char* what;
        std::function<void(RecordingObjectInputStream&)> script;
        size_t callsMade;
    };
    // Builds two entries and one curve with the given entry index. The calls up to that index are
    // 2 for name and entry count, 8 for the entries, 4 from clip count to curve count, 4 flags and
    // the index itself: 19. The values behind it stay unread.
    auto culledHead = [](RecordingObjectInputStream& s, uint32_t entryIndex) {
        s.Push("XCULLEDx", uint32_t{2}, uint8_t{0}, uint16_t{0}, uint8_t{0}, "A", uint8_t{0}, uint16_t{0}, uint8_t{0},
               "B", uint32_t{1}, 1.0f, "C", uint32_t{1});
        s.Push(true, false, false, false, static_cast<uint16_t>(entryIndex), uint32_t{0}, uint32_t{0}, uint32_t{0});
    };
    // With two entries the valid indexes are 0 and 1, so 2 is the first bad one. Component 32 is
    // refused at call 5, before its node path is asked for, and the oversized counts are refused
    // as soon as they are read.
    const Case cases[] = {
        {"entry index at the entry count", [&](auto& s) { culledHead(s, 2); }, 19},
        {"component 32", [](auto& s) { s.Push("XCULLED", uint32_t{1}, uint8_t{0}, uint16_t{0}, uint8_t{32}); }, 5},
        {"entry count above 65,535", [](auto& s) { s.Push("Full", uint32_t{65536}); }, 2},
        {"clip count above 65,535", [](auto& s) { s.Push("Full", uint32_t{0}, uint32_t{70000}); }, 3},
        {"curve count above the bytes left",
         [](auto& s) {
             // 1,000 curves are refused with 7,999 bytes left, one short of eight bytes a curve.
             // The refusal falls on call 6, the count itself, so a wild count starts no curve
             // reads.
             s.Push("XCULLED", uint32_t{0}, uint32_t{1}, 1.0f, "C", uint32_t{1000});
             s.SetBytesLeft(7999);
         },
         6},
        {"key count above the bytes left",
         [](auto& s) {
             // Eleven keys of six values make 66 values, more than the 65 bytes left could hold
             // even at one byte each. Call 16 is the key count, so no key is read.
             s.Push("Full", uint32_t{1}, uint8_t{0}, uint16_t{0}, uint8_t{0}, "A", uint32_t{1}, 1.0f, "C");
             s.Push(true, false, false, false, uint32_t{0}, uint32_t{0}, uint32_t{11});
             s.SetBytesLeft(65);
         },
         16},
        {"a key earlier than the one before",
         [](auto& s) {
             // The times run 0, 1, 0.5, so the third key breaks the ascending order. There are 18
             // calls up to the key count and 3 times 6 for the keys, so the refusal comes after
             // the third key has been read whole.
             s.Push("XCULLED", uint32_t{1}, uint8_t{0}, uint16_t{0}, uint8_t{0}, "A", uint32_t{1}, 1.0f, "C", uint32_t{1});
             s.Push(true, false, false, false, uint16_t{0}, uint32_t{0}, uint32_t{0}, uint32_t{3});
             PushKey(s, 0, 0, 0, 0, 0, 0);
             PushKey(s, 1, 0, 0, 0, 0, 0);
             PushKey(s, 0.5f, 0, 0, 0, 0, 0);
         },
         36},
    };
    for (const Case& c : cases) {
        RecordingObjectInputStream s;
        c.script(s);
        QimPtr<XAnimClipLibrary> library = NewLibrary();
        EXPECT_EQ(library->Read(&s), E_FAIL) << c.what;
        EXPECT_EQ(s.Calls().size(), c.callsMade) << c.what;
    }
}

TEST_F(AnimClipLibraryTest, StopsAtTheFirstFailedRead)
{
    // The high bit makes this a failure code, and it differs from the E_FAIL returned for bad
    // data, so the check below shows the stream's own code coming through unchanged.
    const HRESULT kCode = static_cast<HRESULT>(0x90000002u);
    // The script holds 22 values: 9 up to the clip name, 7 from the curve's flags to its key count
    // and 6 for the key. The loop bound has to follow the script when a value is added.
    for (uint32_t failing = 0; failing < 22; ++failing) {
        RecordingObjectInputStream s;
        s.Push("Full", uint32_t{1}, uint8_t{0}, uint16_t{0}, uint8_t{0}, "A", uint32_t{1}, 1.0f, "C");
        s.Push(true, false, false, false, uint32_t{0}, uint32_t{0}, uint32_t{1});
        PushKey(s, 0, 1, 0, 0, 0, 0);
        s.FailCall(failing, kCode);
        QimPtr<XAnimClipLibrary> library = NewLibrary();
        EXPECT_EQ(library->Read(&s), kCode) << failing;
        // The failing call is counted too: when call 0 fails, one call is recorded.
        EXPECT_EQ(s.Calls().size(), failing + 1) << failing;
    }
}

TEST_F(AnimClipLibraryTest, SortsEntriesStablyAndTheCurvesWithThem)
{
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    library->SetEntryCount(6);
    SetEntry(library, 0, "B", 1, 0);
    SetEntry(library, 1, "A", 2, 0, 7);
    SetEntry(library, 2, "A", 1, 3);
    SetEntry(library, 3, "A", 1, 2);
    SetEntry(library, 4, "A", 2, 0, 9);  // equal to entry 1: stays behind it
    SetEntry(library, 5, "AB", 0, 0);
    XAnimCurveArray* curves = nullptr;
    library->AddClip({"Z", 0}, &curves);
    // The key value records the original index, so after sorting it tells which entry a curve came
    // from.
    for (uint16_t i = 0; i < 6; ++i) (*curves)[i].Keys = {Key(0, i)};
    // Null is accepted for the curves when the caller does not need them.
    library->AddClip({"M", 0}, nullptr);
    // Order is by path, then field, then component, so entry 3 ("A", 1, 2) goes before entry 2
    // ("A", 1, 3). In an unculled library a curve belongs to the entry at its own position, so the
    // curves have to move along.
    library->SortEntries();
    // Sorting by name puts "M" at 0, which is why the loop below reads the curves of clip 1.
    library->SortClips();
    const struct {
        const char* path;
        uint8_t field, component;
        uint16_t flags;
        float value;
    } expected[] = {{"A", 1, 2, 0, 3}, {"A", 1, 3, 0, 2}, {"A", 2, 0, 7, 1}, {"A", 2, 0, 9, 4}, {"AB", 0, 0, 0, 5}, {"B", 1, 0, 0, 0}};
    for (uint32_t i = 0; i < 6; ++i) {
        const XAnimEntry* e = library->GetEntry(i);
        EXPECT_STREQ(e->NodePath.c_str(), expected[i].path) << i;
        EXPECT_EQ(e->FieldIndex, expected[i].field) << i;
        EXPECT_EQ(e->Component, expected[i].component) << i;
        EXPECT_EQ(e->Flags, expected[i].flags) << i;
        EXPECT_EQ(HalfToFloat((*library->GetCurves(1))[i].Keys[0].Value), expected[i].value) << i;
    }
    EXPECT_STREQ(library->GetClip(0)->Name.c_str(), "M");
    EXPECT_STREQ(library->GetClip(1)->Name.c_str(), "Z");
}

TEST_F(AnimClipLibraryTest, CullingNumbersDropsAndSharesPaths)
{
    // Sorted: "Root" (4, 3), "Root|Arm" (2, 0), "Root|Arm" (2, 1).
    QimPtr<XAnimClipLibrary> library = MakeCulledLibrary();
    EXPECT_STREQ(library->GetEntry(0)->NodePath.c_str(), "Root");
    // On char pointers EXPECT_EQ compares addresses, where EXPECT_STREQ would accept two equal
    // copies.
    EXPECT_EQ(library->GetEntry(1)->NodePath.c_str(), library->GetEntry(2)->NodePath.c_str());  // one buffer
    const XAnimCurveArray& idle = *library->GetCurves(0);
    ASSERT_EQ(idle.size(), 1u);  // the default curves never contribute
    // This curve was set for the original entry 1, ("Root|Arm", 2, 1), which sorts to the last
    // place.
    EXPECT_EQ(idle[0].EntryIndex, 2);
    const XAnimCurveArray& walk = *library->GetCurves(1);
    // Kept curves stand in entry order, so the curve for "Root", set last, now comes first.
    EXPECT_EQ(walk[0].EntryIndex, 0);
    EXPECT_EQ(walk[1].EntryIndex, 1);
    EXPECT_EQ(HalfToFloat(walk[0].Keys[0].Value), 65504.0f);
    // Sorting a culled library moves the entries' labels, not the curves.
    library->GetEntry(0)->NodePath = "Zed";
    // The entries at 0, 1 and 2 move to 2, 0 and 1, and the indexes in the curves are rewritten to
    // match. The indexes of "Walk" go from 0, 1 to 2, 0, so ascending order is not kept here.
    library->SortEntries();
    EXPECT_STREQ(library->GetEntry(2)->NodePath.c_str(), "Zed");
    EXPECT_EQ(walk[0].EntryIndex, 2);
    EXPECT_EQ(walk[1].EntryIndex, 0);
    EXPECT_EQ(idle[0].EntryIndex, 1);
}

TEST_F(AnimClipLibraryTest, NewCurvesAndCounts)
{
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    EXPECT_FALSE(library->IsCulled());
    library->SetEntryCount(2);
    XAnimCurveArray* curves = nullptr;
    // The curve count is the caller's choice here: three curves, although the library has two
    // entries.
    EXPECT_EQ(library->AddClipWithCurves({"C", 1}, &curves, 3), S_OK);
    ASSERT_EQ(curves->size(), 3u);
    // A new curve's flags are not zero, so code that builds flags from nothing has to assign the
    // whole word.
    EXPECT_EQ((*curves)[2].Flags, 0x2D0);
    // 65,535 is the limit here as it is on reading, and 65,536 is the first count refused.
    EXPECT_EQ(library->SetClipCount(65536), E_INVALIDARG);
    EXPECT_EQ(library->SetClipCount(4), S_OK);
    EXPECT_EQ(library->GetInfo()->ClipCount, 4);
    // Clips made by SetClipCount start with no curves, unlike those from AddClip, which get one
    // per entry.
    EXPECT_TRUE(library->GetCurves(3)->empty());
    EXPECT_TRUE(library->GetClip(3)->Name.IsEmpty());
}
