// Clip libraries in object files: the object-file fuzzer's seeds hold one library in each
// stored form, as the writer makes them, and each loads with the expected contents (the corpus
// replay puts them through the fuzzer's write-and-read-again check).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/core/serial/ObjectFileLoading.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/AnimTestSupport.h"

namespace {

// Writes the full form, as the exporter does, under the library's class id.
class FullFormLibrary : public QimObject<IXSerializable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(FullFormLibrary)
public:
    // Writing is all this class is for; a file it wrote is read back by XAnimClipLibrary.
    HRESULT Read(IXObjectInputStream*) override { return E_NOTIMPL; }
    HRESULT Write(IXObjectOutputStream* s) override
    {
        // The order of the calls is the file layout: name, entries, then clips, each list after
        // its count. A clip is its duration, its name and one curve for every entry, in entry
        // order, so each clip below writes exactly two curves.
        s->WriteString("Biped", "Name", false);
        s->WriteUint32(2, "EntryCount", false);
        const struct {
            uint8_t field;
            uint16_t flags;
            uint8_t component;
            const char* path;
        } entries[] = {{3, kAnimEntryCore, 1, "Hip"}, {5, kAnimEntryMeanBlend, 0, "Hip|Knee"}};
        for (const auto& e : entries) {
            s->WriteUint8(e.field, "FieldIndex", false);
            s->WriteUint16(e.flags, "Flags", false);
            s->WriteUint8(e.component, "Component", false);
            s->WriteString(e.path, "NodePath", false);
        }
        s->WriteUint32(2, "ClipCount", false);
        // "Run": the hip's curve is kept; the knee's does not contribute and is dropped.
        s->WriteFloat32(0.75f, "Duration", false);
        s->WriteString("Run", "ClipName", false);
        WriteCurve(s, true, true, 2, 4, {{0, 1, 0, 0, 0.5f, 1}, {0.5f, 2, 0.5f, 0.5f, 0, 0}});
        WriteCurve(s, false, false, 0, 0, {{0, 3, 0, 0, 0, 0}});
        // "Stand": no curve with keys, so the clip is left out.
        s->WriteFloat32(1, "Duration", false);
        s->WriteString("Stand", "ClipName", false);
        // This curve contributes but has no keys, which is not enough to keep the clip. Two clips
        // are therefore written and one remains after loading.
        WriteCurve(s, true, false, 0, 0, {});
        WriteCurve(s, false, false, 1, 1, {});
        return S_OK;
    }

private:
    // The initialisers put time and value first, while the file has them last: {0.5, 2, 0.5, 0.5,
    // 0, 0} is written as 0.5, 0.5, 0, 0, 0.5, 2.
    struct PlainKey {
        float t, v, inX, inY, outX, outY;
    };
    // The infinity after the curve comes before the one in front of it, the reverse of CurveFlags.
    // The pair 2, 4 passed for the hip is therefore checked as CurveFlags(..., 4, 2) after
    // loading.
    static void WriteCurve(IXObjectOutputStream* s, bool contributes, bool weighted, int32_t post, int32_t pre,
                           std::vector<PlainKey> keys)
    {
        s->WriteBool(contributes, "Contributes", false);
        s->WriteBool(false, "UniformHandles", false);
        s->WriteBool(false, "Static", false);
        s->WriteBool(weighted, "Weighted", false);
        s->WriteInt32(post, "PostInfinity", false);
        s->WriteInt32(pre, "PreInfinity", false);
        s->WriteUint32(static_cast<uint32_t>(keys.size()), "KeyCount", false);
        for (const PlainKey& k : keys)
            for (float f : {k.inX, k.inY, k.outX, k.outY, k.t, k.v}) s->WriteFloat32(f, "Key", false);
    }
};

// Registering under CLSID_XAnimClipLibrary puts the real library's id into the file, so loading
// creates an XAnimClipLibrary and not this class, whose map has no IXAnimClipLibrary entry.
QIM_BEGIN_INTERFACE_MAP(FullFormLibrary)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(FullFormLibrary, FullFormLibrary, &CLSID_XAnimClipLibrary, kClassKindContainer, nullptr)

// A culled library of two entries and one clip.
QimPtr<XAnimClipLibrary> CulledLibrary()
{
    QimPtr<XAnimClipLibrary> library = NewLibrary();
    library->SetName("Crate");
    // The count comes first, as the entries are then set by index and the new clip's curve array
    // is indexed by entry.
    library->SetEntryCount(2);
    SetEntry(library, 0, "Lid", 2, 0);
    SetEntry(library, 1, "Lid", 2, 1, kAnimEntryMaximumBlend);
    XAnimCurveArray* curves = nullptr;
    library->AddClip({"Open", 0.5f}, &curves);
    (*curves)[0] = {CurveFlags(kAnimCurveContributes, kInfinityCycle, kInfinityOscillate), 0,
                    {Key(0, 0, 0, 0, 0.25f, 1), Key(0.5f, 1.5f, 0.25f, 1, 0, 0)}};
    (*curves)[1] = {CurveFlags(kAnimCurveContributes | kAnimCurveStatic, 0, 0), 0, {Key(0.25f, -1)}};
    // Culling comes after the curves are filled in. Both contribute and have keys, so both are
    // still there when the file is loaded.
    library->Cull();
    return library;
}

QimPtr<IXAnimClipLibrary> Load(const std::string& bytes)
{
    QimPtr<IXSerializable> root;
    // EXPECT is used because a fatal ASSERT cannot return from a function with a result. After a
    // failure the pointer returned is null, and the caller's ASSERT_TRUE ends the test.
    EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
    QimPtr<IXAnimClipLibrary> library;
    if (root) root->QueryInterface(IID_IXAnimClipLibrary, reinterpret_cast<void**>(library.Receive()));
    return library;
}

class AnimClipLibraryFile : public SceneTest {};

}  // namespace

TEST_F(AnimClipLibraryFile, CulledSeedIsTheWritersFile)
{
    const std::string seed = ReadFuzzSeed("anim_clips_culled");
    // The bytes must match exactly, so a change to the writer or to CulledLibrary shows up here,
    // before the loaded contents are looked at.
    EXPECT_EQ(WriteObjectFile(CulledLibrary()), seed);
    QimPtr<IXAnimClipLibrary> library = Load(seed);
    ASSERT_TRUE(library);
    EXPECT_STREQ(library->GetInfo()->Name.c_str(), "Crate");
    ASSERT_EQ(library->GetInfo()->EntryCount, 2);
    EXPECT_EQ(library->GetEntry(1)->Flags, kAnimEntryMaximumBlend);
    ASSERT_EQ(library->GetInfo()->ClipCount, 1);
    const XAnimCurveArray& curves = *library->GetCurves(0);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].GetPreInfinity(), kInfinityCycle);
    EXPECT_EQ(curves[0].GetPostInfinity(), kInfinityOscillate);
    EXPECT_EQ(curves[1].EntryIndex, 1);
    // The value is stored as a half float, and 1.5 has an exact half, so an exact comparison
    // holds.
    EXPECT_EQ(HalfToFloat(curves[0].Keys[1].Value), 1.5f);
}

TEST_F(AnimClipLibraryFile, FullSeedIsTheExportersFile)
{
    const std::string seed = ReadFuzzSeed("anim_clips_full");
    QimPtr<FullFormLibrary> exporter(QimNewObject<FullFormLibrary>());
    EXPECT_EQ(WriteObjectFile(exporter), seed);
    QimPtr<IXAnimClipLibrary> library = Load(seed);
    ASSERT_TRUE(library);
    // The full form is culled while loading; the test itself does not call Cull.
    EXPECT_TRUE(library->IsCulled());
    EXPECT_STREQ(library->GetInfo()->Name.c_str(), "Biped");
    // The knee's entry stays although its only curve with keys is dropped, so entries and curves
    // differ in number from here on.
    EXPECT_STREQ(library->GetEntry(1)->NodePath.c_str(), "Hip|Knee");
    ASSERT_EQ(library->GetInfo()->ClipCount, 1);
    EXPECT_STREQ(library->GetClip(0)->Name.c_str(), "Run");
    const XAnimCurveArray& curves = *library->GetCurves(0);
    ASSERT_EQ(curves.size(), 1u);
    // With curves dropped, the position in the array no longer gives the entry, so each curve
    // carries the index of its own.
    EXPECT_EQ(curves[0].EntryIndex, 0);
    EXPECT_EQ(curves[0].Flags, CurveFlags(kAnimCurveContributes | kAnimCurveWeighted, 4, 2));
}
