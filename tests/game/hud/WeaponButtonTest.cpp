// The weapon button table: each kind once per layout, the clip numbers of the phone grid, the
// two halves alike but for place and clips, the one button missing from the table, and spot
// checks of keys and tablet places.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/actors/weapon/WeaponInfo.h"
#include "game/hud/WeaponButton.h"

namespace {

const WeaponButton& Phone(int32_t i) { return g_WeaponButtons[i]; }
const WeaponButton& Tablet(int32_t i) { return g_WeaponButtons[kWeaponButtonsPerLayout + i]; }

TEST(WeaponButtonTable, EachKindOncePerLayoutWithItsOverlayNumberedAsItsButton)
{
    BuildWeaponButtonTable();
    for (int32_t layout = 0; layout < kWeaponButtonLayouts; ++layout) {
        std::set<int32_t> kinds;
        for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) {
            const WeaponButton& b = g_WeaponButtons[layout * kWeaponButtonsPerLayout + i];
            kinds.insert(b.kind);
            EXPECT_EQ(b.unavailableClip, b.buttonClip) << "layout " << layout << " row " << i;
            EXPECT_EQ(b.available, b.kind != 47) << "layout " << layout << " row " << i;
            EXPECT_FALSE(b.countText || b.delayText);
        }
        EXPECT_EQ(kinds.size(), 49u);
        EXPECT_EQ(*kinds.begin(), 0);
        EXPECT_EQ(*kinds.rbegin(), 48);
    }
}

// Rows at y 222, 165 and 108, columns at x 62, 121, 180, 239, 298, 356 and 414 of a page; the
// button number is 7 x row + column + 1. The tablet half differs only in place and numbers.
TEST(WeaponButtonTable, PhoneNumbersFollowTheGridAndBothHalvesAgree)
{
    BuildWeaponButtonTable();
    const float rows[3] = {222, 165, 108};
    const float columns[7] = {62, 121, 180, 239, 298, 356, 414};
    for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) {
        const WeaponButton& p = Phone(i);
        int32_t row = -1, column = -1;
        for (int32_t r = 0; r < 3; ++r)
            if (p.y == rows[r]) row = r;
        for (int32_t c = 0; c < 7; ++c)
            if (p.x == columns[c]) column = c;
        ASSERT_GE(row, 0) << "row " << i;
        ASSERT_GE(column, 0) << "row " << i;
        EXPECT_EQ(p.buttonClip, 7 * row + column + 1) << "row " << i;
        EXPECT_TRUE(p.page >= 0 && p.page <= 2);
        const WeaponButton& t = Tablet(i);
        EXPECT_EQ(t.kind, p.kind);
        EXPECT_EQ(t.available, p.available);
        EXPECT_EQ(std::string(t.helpTitleKey), p.helpTitleKey);
        EXPECT_EQ(std::string(t.helpTextKey), p.helpTextKey);
        EXPECT_EQ(t.unlockBit, p.unlockBit);
        EXPECT_EQ(t.page, 0);
        EXPECT_EQ(p.unlockBit, p.page == 2 ? 40 : 0) << "row " << i;
    }
    // Pages A and B have 21 buttons each, page C the seven of its first three columns.
    int32_t perPage[3] = {};
    for (int32_t i = 0; i < kWeaponButtonsPerLayout; ++i) ++perPage[Phone(i).page];
    EXPECT_EQ(perPage[0], 21);
    EXPECT_EQ(perPage[1], 21);
    EXPECT_EQ(perPage[2], 7);
}

TEST(WeaponButtonTable, RowsZeroFifteenAndFortySix)
{
    BuildWeaponButtonTable();
    struct Row {
        int32_t row, kind;
        const char* name;
        int32_t page, phoneButton;
        float px, py;
        int32_t tabletButton;
        float tx, ty;
        const char* title;
        const char* text;
        int32_t unlock;
    } rows[] = {
        {0, 0, "Text.Bazooka", 0, 1, 62, 222, 1, 95, 217, "FEXText.HelpTitle04", "Menu.Weapon.Bazooka", 0},
        {15, 38, "Text.Girder", 0, 16, 121, 108, 25, 256, 127.5f, "FEXText.HelpTitle11", "Menu.Weapon.Girder", 0},
        {46, 47, "Text.Invisibility", 2, 10, 180, 165, 46, 240, 25, "FEText.InvisibiltyTitle", "Menu.Weapon.Invisibility", 40},
    };
    for (const Row& r : rows) {
        const WeaponButton& p = Phone(r.row);
        const WeaponButton& t = Tablet(r.row);
        EXPECT_EQ(p.kind, r.kind);
        EXPECT_EQ(std::string(WeaponKind::GetTextKey(p.kind)), r.name);
        EXPECT_EQ(p.page, r.page);
        EXPECT_EQ(p.buttonClip, r.phoneButton);
        EXPECT_EQ(p.x, r.px);
        EXPECT_EQ(p.y, r.py);
        EXPECT_EQ(t.buttonClip, r.tabletButton);
        EXPECT_EQ(t.unavailableClip, r.tabletButton);
        EXPECT_EQ(t.x, r.tx);
        EXPECT_EQ(t.y, r.ty);
        EXPECT_EQ(std::string(p.helpTitleKey), r.title);
        EXPECT_EQ(std::string(p.helpTextKey), r.text);
        EXPECT_EQ(p.unlockBit, r.unlock);
    }
}

}  // namespace
