// The mesh entity's snapshot block: 204 bytes in the member order with the guard words and
// the fill byte, then the suspended byte; restores that load, let go of or keep the model, and
// blocks from a peer or a file that are refused or played safely.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

// Little-endian words.
std::vector<uint8_t> Word(uint32_t w) { return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)}; }

constexpr uint32_t kGuard = 0xC01EE10C;

// The block as laid out by hand: the value words at their offsets, the guard word in every
// reserved word, the fill byte in the padding.
std::vector<uint8_t> Block(uint32_t flags, uint32_t mode, int32_t clip, uint32_t time, uint32_t speed, uint32_t length,
                           uint32_t last, uint8_t looped, uint8_t tick, const char* name, int32_t idle, uint32_t scale,
                           uint8_t suspended)
{
    std::vector<uint8_t> b;
    auto put = [&](std::vector<uint8_t> bytes) { b.insert(b.end(), bytes.begin(), bytes.end()); };
    auto guards = [&](int n) {
        for (int i = 0; i < n; ++i) put(Word(kGuard));
    };
    guards(1);
    for (uint32_t w : {flags, mode, uint32_t(clip), time, speed, length, last}) {
        put(Word(w));
        guards(2);
    }
    for (uint8_t v : {looped, tick}) {
        put({v, 0xFA, 0xFA, 0xFA});
        guards(2);
    }
    std::vector<uint8_t> n(64, 0);
    std::memcpy(n.data(), name, std::strlen(name));
    put(n);
    guards(2);
    put(Word(uint32_t(idle)));
    guards(2);
    put(Word(scale));
    guards(1);
    b.push_back(suspended);
    return b;
}

constexpr uint32_t kOne = 0x3F800000, kHalf = 0x3F000000, kTwo = 0x40000000;

TEST_F(BaseMeshTest, TheBlockIs205BytesInTheMemberOrder)
{
    QimPtr<BaseMesh> mesh(static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh)));
    m_meshes.push_back(mesh);
    EXPECT_EQ(mesh->GetStateSize(), 205u);
    mesh->Init();
    EXPECT_EQ(Save(mesh), Block(0, 0, -1, 0, 0, kGuard, 0, 0, 0, "", 0, kOne, 0))
        << "the length keeps the unassigned pattern";
    mesh->SetMesh("Crate");
    EXPECT_EQ(Save(mesh), Block(1, 0, -1, 0, 0, kGuard, 0, 0, 0, "Crate", -1, kOne, 1));

    mesh->LoadMesh();
    const int32_t wave = mesh->FindAnim("Wave");
    const int32_t idle = mesh->FindAnim("Breathe");
    mesh->PlayAnim(wave, 0, true, 1.0f, 0.0f);
    mesh->Update(500);
    EXPECT_EQ(Save(mesh), Block(3, 2, wave, kHalf, kOne, kTwo, 500, 0, 0, "Crate", idle, kOne, 0));
    mesh->PlayAnim(mesh->FindAnim("Spin"), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    mesh->Update(2000);
    EXPECT_EQ(Save(mesh), Block(3, 1, mesh->FindAnim("Spin"), kHalf, kOne, kOne, 2000, 1, 0, "Crate", idle, kOne, 0));
}

class BaseMeshRestore : public BaseMeshTest {
protected:
    // Snapshot of the mesh's block; then the change; then the restore of the snapshot, as the
    // task service runs it.
    void Restore(BaseMesh* pMesh, const std::vector<uint8_t>& block)
    {
        ASSERT_TRUE(pMesh->CheckState(block.data()));
        pMesh->PreRestore();
        EXPECT_EQ(pMesh->LoadState(block.data()), block.size());
        pMesh->PostRestore();
    }
};

TEST_F(BaseMeshRestore, LoadsReleasesOrKeepsTheModel)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    const std::vector<uint8_t> unloaded = Save(mesh);
    mesh->LoadMesh();
    const int32_t spin = mesh->FindAnim("Spin");
    mesh->PlayAnim(spin, BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    mesh->Update(250);
    const std::vector<uint8_t> spinning = Save(mesh);
    XMeshInstance* first = mesh->GetInstance();

    // Kept: the same instance, the clip where it was, the snapshot's bytes again.
    mesh->PlayAnim(mesh->FindAnim("Wave"), 0, false, 1.0f, 0.0f);
    mesh->Update(260);
    mesh->SetScale(4.0f);
    Restore(mesh, spinning);
    EXPECT_EQ(mesh->GetInstance(), first);
    EXPECT_EQ(mesh->GetInstance()->GetScale()->x, 1.0f);
    EXPECT_EQ(Save(mesh), spinning);
    mesh->Update(500);
    EXPECT_EQ(Weight(mesh, "Wave"), 0.0f) << "the clip played since the snapshot goes";
    EXPECT_EQ(ClipTime(mesh, "Spin"), 0.5f);

    // Released: back to the named, suspended mesh.
    Restore(mesh, unloaded);
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 1);
    EXPECT_EQ(Save(mesh), unloaded);

    // Loaded: a new instance, which plays on from the snapshot's clip and time.
    Restore(mesh, spinning);
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 0);
    EXPECT_EQ(Save(mesh), spinning);
    mesh->Update(500);
    EXPECT_EQ(ClipTime(mesh, "Spin"), 0.5f);
    EXPECT_EQ(Weight(mesh, "Breathe"), 1.0f);
}

TEST_F(BaseMeshRestore, AModelSwappedSinceTheSnapshotIsSwappedBack)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    const std::vector<uint8_t> crate = Save(mesh);
    mesh->ChangeMesh("Marker");
    mesh->LoadMesh();
    mesh->PlayAnim(mesh->FindAnim("Pop"), 0, false, 1.0f, 0.0f);
    Restore(mesh, crate);
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_EQ(Mark(mesh), ModelMark("Crate"));
    EXPECT_EQ(Save(mesh), crate);
}

TEST_F(BaseMeshRestore, HostileBlocksAreRefusedOrPlayNothing)
{
    QimPtr<BaseMesh> mesh = NewMesh("Crate");
    mesh->LoadMesh();
    mesh->PlayAnim(mesh->FindAnim("Spin"), BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    const std::vector<uint8_t> good = Save(mesh);
    auto with = [&](size_t offset, uint32_t word) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + offset, &word, 4);
        return b;
    };
    const uint32_t nan = 0x7FC00000, inf = 0x7F800000, minusInf = 0xFF800000;
    // Refused: clocks and scales that are no numbers.
    for (auto [offset, word] :
         std::initializer_list<std::pair<size_t, uint32_t>>{{40, nan}, {52, inf}, {64, minusInf}, {196, nan}}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(mesh->CheckState(with(offset, word).data()));
    }
    EXPECT_TRUE(mesh->CheckState(good.data()));

    // Clips the model does not have are dropped; the idle pose is looked up again.
    for (auto [clip, idle] : {std::pair{40, 77}, std::pair{-2, -3}}) {
        SCOPED_TRACE(clip);
        std::vector<uint8_t> far = with(28, uint32_t(clip));
        std::memcpy(far.data() + 184, &idle, 4);
        Restore(mesh, far);
        EXPECT_TRUE(mesh->IsLoaded());
        EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
        EXPECT_EQ(mesh->m_State.m_nIdleAnim, BaseMesh::kIdleLookUp);
        mesh->Update(1000);
        mesh->PlayIdleAnim();
        EXPECT_EQ(mesh->m_State.m_nIdleAnim, mesh->FindAnim("Breathe"));
    }

    // A name without its end within the 64 bytes leaves the mesh unloaded.
    std::vector<uint8_t> endless = good;
    std::memset(endless.data() + 112, 'x', 64);
    Restore(mesh, endless);
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 1);
    EXPECT_STREQ(mesh->GetName(), "");

    // A name no bundle holds, restored as loaded: unloaded and suspended, no clip.
    std::vector<uint8_t> missing = good;
    std::memcpy(missing.data() + 112, "Gone", 5);
    Restore(mesh, missing);
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_EQ(mesh->m_bSuspended, 1);
    EXPECT_EQ(mesh->GetCurrentAnim(), BaseMesh::kNoAnim);
    EXPECT_EQ(mesh->Update(2000), 1u);
}

}  // namespace
