/*
 * Registers the sound container class under its id and lists its volume, pitch, pan and two 16-bit
 * ADSR fields, each with a zero value.
 */
#include "SoundInstanceContainer.h"

QIM_DEFINE_GUID(CLSID_SoundInstanceContainer, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x07, 0x04);

QIM_BEGIN_FIELDS(SoundInstanceContainer)
QIM_FIELD(Float32, Volume, m_fVolume, 0.0f)
QIM_FIELD(Float32, Pitch, m_fPitch, 0.0f)
QIM_FIELD(Float32, Pan, m_fPan, 0.0f)
QIM_FIELD(Uint16, ADSR1, m_uADSR1, 0)
QIM_FIELD(Uint16, ADSR2, m_uADSR2, 0)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(SoundInstanceContainer, XContainer, &CLSID_SoundInstanceContainer)
