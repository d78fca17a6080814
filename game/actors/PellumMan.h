// The creature manager as the input code sees it, until the creatures are built: the
// creature whose turn it is, with its position, state word and girder point.
#pragma once
#include <cstdint>

constexpr uint32_t kPellumPlacingGirder = 0x100000;

class Pellum {
public:
    float m_vPosition[3] = {};
    uint32_t m_uState = 0;
    float m_vGirderPosition[3] = {};
};

class PellumMan {
public:
    PellumMan() { s_pInstance = this; }
    ~PellumMan() { s_pInstance = nullptr; }
    static PellumMan* GetInstance() { return s_pInstance; }

    // Null without a manager or a creature whose turn it is.
    static Pellum* GetCurrentPellum() { return s_pInstance ? s_pInstance->m_pCurrent : nullptr; }

    Pellum* m_pCurrent = nullptr;
    // The current creature's physical body, for the physics' crate pass-through.
    const void* m_pCurrentBody = nullptr;
    static bool IsCurrentBody(const void* p) { return s_pInstance && p && s_pInstance->m_pCurrentBody == p; }

private:
    static inline PellumMan* s_pInstance = nullptr;
};
