// Turns the touch device's state into the players' raw pads once per game tick, before the
// task tree is updated. Until the touch regions and the player manager exist it translates
// nothing and only counts its calls, so the tick's order can be seen.
#pragma once
#include <cstdint>

class RawInputTranslator {
public:
    static RawInputTranslator* GetInstance();
    void Translate() { ++m_uTranslations; }
    uint32_t GetTranslationCount() const { return m_uTranslations; }

private:
    uint32_t m_uTranslations = 0;
};
