// The playing parameters of one sound instance as object files carry them; the audio code's
// playable sound derives from it.
#pragma once
#include "src/app/sound/SoundClassTable.h"

class SoundInstanceContainer : public XContainer {
    QIM_DECLARE_CONTAINER(SoundInstanceContainer)
public:
    SoundInstanceContainer() = default;

    float GetVolume() const { return m_fVolume; }
    void SetVolume(float value) { m_fVolume = value; }
    float GetPitch() const { return m_fPitch; }
    void SetPitch(float value) { m_fPitch = value; }
    float GetPan() const { return m_fPan; }
    void SetPan(float value) { m_fPan = value; }
    unsigned short GetADSR1() const { return m_uADSR1; }
    void SetADSR1(unsigned short value) { m_uADSR1 = value; }
    unsigned short GetADSR2() const { return m_uADSR2; }
    void SetADSR2(unsigned short value) { m_uADSR2 = value; }

protected:
    float m_fVolume = 0.0f;
    float m_fPitch = 0.0f;
    float m_fPan = 0.0f;
    uint16_t m_uADSR1 = 0;
    uint16_t m_uADSR2 = 0;
};
