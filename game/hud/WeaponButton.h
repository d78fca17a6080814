// The buttons of the weapon panel in its two layouts: the phone's strip of three pages A, B and C
// with three rows of buttons, and the tablet's single page of all 49. g_WeaponButtons holds the
// phone layout's 49 records and then the tablet layout's 49, the same kinds in the same order
// with the same keys and unlock bits; the panel copies them and fills in its clips, texts and
// availability.
#pragma once
#include <cstdint>

#include "src/core/object/QimPtr.h"

class XTextInstance;

struct WeaponButton {
    // The button exists in this match; one that does not is neither drawn nor counted.
    bool available = false;
    int32_t kind = -1;
    // The centre in the 480 x 272 space; on the phone layout relative to the strip (in the
    // table relative to its page).
    float x = 0.0f, y = 0.0f;
    // 0, 1 or 2 for pages A, B and C; 0 on the tablet.
    int32_t page = 0;
    // In the table the number n of "Button%.2d" (phone) or "Buttons%.2d" (tablet) and of
    // "Unavailable%.2d"; in the panel's copy the clip indices, or -1.
    int32_t buttonClip = -1;
    int32_t unavailableClip = -1;
    QimPtr<XTextInstance> countText;
    QimPtr<XTextInstance> delayText;
    const char* helpTitleKey = "";
    const char* helpTextKey = "";
    // The lock flag the button needs: 0 (set in every profile) or 40 (the extra weapons).
    int32_t unlockBit = 0;
    // The kind may be chosen now; its count and delay may be shown.
    bool selectable = false;
    bool shown = false;
};

constexpr int32_t kWeaponButtonsPerLayout = 49;
constexpr int32_t kWeaponButtonLayouts = 2;
constexpr int32_t kWeaponLayoutPhone = 0;
constexpr int32_t kWeaponLayoutTablet = 1;
// The only button that exists only while a network match is open.
constexpr int32_t kNetworkOnlyWeaponKind = 47;

extern WeaponButton g_WeaponButtons[kWeaponButtonLayouts * kWeaponButtonsPerLayout];

// Fills g_WeaponButtons; run once at program start.
void BuildWeaponButtonTable();
