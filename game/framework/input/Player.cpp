/*
 * Filters raw pads by source and keeps the last two accepted, so that they can be compared with
 * each other. The control kind and the flags decide the source, SetRawPad applies it, and only the
 * two pads go into this class's own part of the snapshot.
 */
#include "game/framework/input/Player.h"

QIM_DEFINE_GUID(CLSID_Player, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x44, 0x01);

QIM_BEGIN_INTERFACE_MAP(Player)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Player, BaseEntity, &CLSID_Player)

namespace {

// Serials 0 to 253 go round; the last two byte values stay free for "all" and "none".
constexpr uint32_t kSerialCount = 254;
uint32_t s_uNextSerial = 0;

}  // namespace

Player::Player()
{
    m_State.current = {kStateGuardWord, RawPadState{}, kStateGuardWord};
    m_State.previous = m_State.current;
}

void Player::Init() { Reset(); }

void Player::Reset()
{
    m_uControlKind = kPlayerNone;
    m_uFlags = 0;
    m_uSerial = s_uNextSerial;
    // The counter is shared by all players, so each Reset, Init's included, uses up a serial; 253
    // is followed by 0.
    s_uNextSerial = (s_uNextSerial + 1) % kSerialCount;
    m_nPadId = -1;
}

uint32_t Player::GetEffectiveSource() const
{
    if (m_uFlags & kPlayerReplay) return kPadSourceReplay;
    if (m_uFlags & kPlayerRemoteSource) return kPadSourceRemote;
    // The kind can serve as a source because both use the same numbers, 0 to 4.
    return m_uControlKind;
}

void Player::SetRawPad(const RawPadState& pad)
{
    // A refused pad leaves both stored pads alone, so the previous pad is the last one accepted,
    // not the last one offered.
    if (pad.uSource != GetEffectiveSource()) return;
    m_State.previous.pad = m_State.current.pad;
    m_State.current.pad = pad;
}

void Player::SetControlKind(uint32_t kind)
{
    m_uControlKind = kind;
    // These two kinds replace the whole flag word, so a recording or replay flag set earlier is
    // lost; the other kinds leave the flags as they are.
    if (kind == kPlayerRemote) m_uFlags = kPlayerRemoteSource;
    if (kind == kPlayerKind3) m_uFlags = kPlayerKind3Flag;
}

void Player::SetRecording(bool on) { m_uFlags = on ? (m_uFlags | kPlayerRecording) : (m_uFlags & ~kPlayerRecording); }
void Player::SetReplay(bool on) { m_uFlags = on ? (m_uFlags | kPlayerReplay) : (m_uFlags & ~kPlayerReplay); }

uint32_t Player::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t Player::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}
