/*
 * Saves and restores the values that outlast a turn as one fixed block followed by the base
 * entity's state. The game-setup store's pointer follows the object's life: Init and PostRestore
 * set it, the destructor withdraws it.
 */
#include "game/match/MiscLogicData.h"

#include "src/core/object/QimDebug.h"

#include "game/data/setup/GameDataMan.h"

QIM_DEFINE_GUID(CLSID_MiscLogicData, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x04, 0x27);

QIM_BEGIN_INTERFACE_MAP(MiscLogicData)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MiscLogicData, BaseEntity, &CLSID_MiscLogicData)

namespace {

void Register(MiscLogicData* p)
{
    if (GameDataMan* data = g_pGameDataMan) data->SetMiscLogicData(p);
}

}  // namespace

// Only the guard words are set here; the values keep the factory's fill until Init.
MiscLogicData::MiscLogicData()
{
    m_State.uGuard = kStateGuardWord;
    for (State::Entry& e : m_State.entries) e.uGuard = e.uGuard2 = kStateGuardWord;
    m_State.uGuardEnd = kStateGuardWord;
}

MiscLogicData::~MiscLogicData()
{
    GameDataMan* data = g_pGameDataMan;
    // Withdraws only its own registration; if another object has registered meanwhile, that
    // pointer stays.
    if (data && data->GetMiscLogicData() == this) data->SetMiscLogicData(nullptr);
}

void MiscLogicData::Init()
{
    for (uint32_t m = 0; m < kWordMembers; ++m) Word(m) = 0;
    // A flag is one byte of its entry's word, so the three spare bytes keep what they held.
    for (uint32_t m = kWordMembers; m < kMembers; ++m) Flag(m) = 0;
    Register(this);
}

uint32_t MiscLogicData::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    // The base state starts at byte 228, right behind State; LoadState must read in the same
    // order.
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t MiscLogicData::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

void MiscLogicData::PostRestore()
{
    Register(this);
    WriteDebugOutput("test\n");
}

bool IsIPodMusicPlaying() { return false; }
