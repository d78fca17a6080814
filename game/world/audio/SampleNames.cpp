/*
 * Turns sample numbers into names from one fixed table, by overall number or by effect number. The
 * position is the number, so inserting, removing or moving an entry renumbers those behind it;
 * "crowd1" stands twice, as effects 8 and 10, and each place counts. The two constants size the
 * array and set the border between speech and effects: too many names would not compile, too few
 * would leave null entries at the end. The names are literals, so the pointers stay valid for the
 * whole run and callers free nothing.
 */
#include "game/world/audio/SampleNames.h"

namespace {

// One list as the sounds were numbered: the speech samples, then the effects.
const char* const kSampleNames[kSpeechSampleCount + kEffectSampleCount] = {
    "amazing", "boring", "brilliant", "bummer", "bungee", "byebye", "collect", "comeonthen", "coward",
    "dragonpunch", "drop", "excellent", "fatality", "fire", "fireball", "firstblood", "flawless", "goaway",
    "grenade", "hello", "hmm", "hurry", "illgetyou", "incoming", "jump1", "jump2", "justyouwait", "kamikaze",
    "laugh", "leavemealone", "missed", "nooo", "ohdear", "oinutter", "ooff1", "ooff2", "ooff3", "oops",
    "orders", "ouch", "ow1", "ow2", "ow3", "perfect", "revenge", "runaway", "stupid", "takecover", "traitor",
    "uh", "victory", "walk", "watchthis", "whatthe", "wobble", "yessir", "youllregretthat",
    "airstrike", "bananaimpact", "blowtorch", "camerapan", "communicator", "Cough_1", "Cough_2", "Cough_3",
    "crowd1", "crowd2", "crowd1", "crateimpact", "cratepop", "crossimpact", "cursorselect", "dragonimpact",
    "dragonrelease", "error", "explosion_1", "explosion_2", "explosion_3", "explosion_4", "explosion_5",
    "explosion_6", "firepunchimpact", "fuse", "girderimpact", "grenadebounce_1", "jetpackfinish",
    "jetpackloop1", "jetpackloop2", "jetpackstart", "kamikazerelease", "MineArm", "minedud", "mineimpact",
    "minetick", "morse", "ninjaropefire", "ninjaropeimpact", "oildrumimpact", "pausetick", "ricochet",
    "rocketpowerup", "rocketrelease", "sheepbaa_1", "sheepbaa_2", "sheepbaa_3", "shotgunfire", "shotgunreload",
    "snotplop", "splash", "splish", "startround", "suddendeath", "teleport_in", "teleport_out", "throwpowerup",
    "throwrelease", "timertick", "twang1", "twang2", "twang3", "twang4", "twang5", "twang6", "uzifire",
    "walkcompress", "walkexpand", "weaponhoming", "pellumimpact", "pellumlanding", "pellumpop", "pellumspring",
    "donkeybray", "holyhandbounce1", "holyhandbounce2", "holyhandhal", "sheepfanfare", "sheepflaploop", "prod",
    "baseballbatimpact", "bfloLaunch", "bfloLoop", "bfloSnort1", "bfloSnort2", "bunkBustFall", "bunkBustDrill",
    "fehighlight", "fetoggle", "fenegative", "hotseattick", "Petrol_Bomb_Fire_Loop", "Fire_Hiss", "FireHiss2",
    "FireHiss3", "Petrol_Bomb_Ignite_1", "Petrol_Bomb_Impact", "Gas_Hiss", "Gas_Pump", "Gas_Pump_Loop",
    "Vorsheen_Incoming", "Vorsheen_Rumble_Loop", "Earthquake_Loop", "magnetDrop", "sentryBeeps2",
    "sentryFireLoop", "sentryServoLoop", "sentryPlace", "Emergency_Teleport", "pneuDrillLoop", "boomThrowLoop",
    "boomHitLand", "boomHitObj", "boomHitPellum1", "lightningThund", "lightningHit", "Scream_1", "Worship_SFX",
    "Ferret_Loop", "Ferret_Trigger", "Target", "Invis_In", "Invis_Out", "Termite_Run", "Termite_Dig",
    "Steal_SFX",
};

}  // namespace

// With 57 + 127 = 184 entries, 0 is "amazing", 56 "youllregretthat", 57 "airstrike" and 183
// "Steal_SFX"; 184 gives null.
const char* GetSampleEntry(uint32_t n) { return n < kSpeechSampleCount + kEffectSampleCount ? kSampleNames[n] : nullptr; }

const char* GetEffectSampleEntry(uint32_t n)
{
    // The range is tested before 57 is added, and against the effect count alone: effect 126 is
    // entry 183, the last. Added first, 4294967295 would wrap round to entry 56, a speech sample.
    return n < kEffectSampleCount ? kSampleNames[kSpeechSampleCount + n] : nullptr;
}
