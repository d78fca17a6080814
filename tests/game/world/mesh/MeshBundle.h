// The mesh models of the BaseMesh tests and the mesh-state fuzzer, as one bundle file written by
// the engine's binary writer. Every model is Model > Arm > ArmShape, where the clips move the
// arm's x; the name says which model an instance shows (the model's root x, see ModelMarks).
//   "Crate":  "Wave" 2 s (x 0 to 10), "Spin" 1 s looping (x 0 to 4), "Breathe" 1 s (x 7).
//   "Marker": "Base" 1 s (x 3), "Pop" 0.5 s (x 0 to 1).
//   "Rock":   no clips.
//   "Jungle", "JungleLite", "Hawaii", "CheeseLite", "Cheese": "Idle" 1 s (x 1).
//   "Pellum": a cut-out model whose node "HatLocator" is turned by 45 degrees, scaled by
//             181/128 and at (3, 5, 0) in the base pose; its clip "Wave" turns it a right angle
//             in frame 1.
//   "Tile":   a square from -0.25 to 0.25, one colour per instance; "Slide" 1 s (x 0 to 0.5).
//   "Splash_Sport", "Splash_Medieval": "Go" 0.5 s (x 0 to 1).
//   "Sport":  scenery with a square of its own colour; "Idle" 1 s (x 1), "SD" 2 s (x 0 to 10),
//             "SDLoop" 1 s (x 20 to 21), and the node "LocVolcDarkSmoke" at (10, 20, 30) in the
//             model.
//   "Logo":   "Idle" 1 s (x 0 to 1), then "Intro" 2.5 s (x 0 to 1).
//   "MenuToBlack": a square as "Tile"; "Fade" 1 s (x 0).
//   "Star":   no clips. "PromoLogo": "Spin" 1 s (x 0 to 1).
//   "CheeseHiFi": "Idle" 1 s (x 1).
//   "frimbo": "Walk" 1 s (x 0 to 1), then "Jump" 0.5 s, "JumpStart" 0.75 s, "Turn" 0.5 s,
//             "TurnJetpack" 0.4 s, "Recover" 0.6 s, "Win3", "Breathe" and "WalkShallow" 1 s
//             (each x 0 to 1).
//   "Replay": "Replay" 1 s (x 0 to 1).
//   Held models: "PellumParachute" "FireParachuteStart" 0.5 s, "FireParachuteLoop" 1 s and
//             "FireParachuteEnd" 0.5 s (each x 0 to 1); and two cut-out models whose two nodes
//             are "Hand1" and "Hand2", each clip a copy of the puppet's "Wave": "Jetpack" with
//             "FireJetpack", "TurnJetpack" and "Afterburn", "SurrenderHeld" with "Base",
//             "DrawSurrender", "HoldSurrender" and "FireSurrender".
//   "G1", "G2": the gravestones of styles 0 and 1, "GraveBob" 1 s (x 0 to 1).
//   "ScreenDarken": "Base" 1 s (x 1), "FadeIn" and "FadeOut" 1 s (x 0 to 1).
//   "HudWindBar": "Base" 1 s (x 1); "Fan", "WindBarGlowAnim", "Left1"-"Left4" and
//             "Right1"-"Right4" 1 s (x 0 to 1).
//   "WeaponButtonsA", "B", "C": the weapon panel's phone pages, "Base" and per button number n
//             of the page "Button%.2d" and "Unavailable%.2d" (1 s, x 0 to 1), page C without
//             "Unavailable16".
//   "Flag", "Hat001", "NULL": null resources, not meshes.
#pragma once
#include <cstdint>
#include <string>

#include "src/core/object/QimPtr.h"

class XGraphicalResourceManager;

// Bundle bytes of the models above.
std::string MeshBundleBytes();
// The x of each model's root transform, which tells the models apart: Crate 1, Marker 2,
// Rock 3, Jungle 4, JungleLite 5, Hawaii 6, Cheese 7, CheeseLite 8, Pellum 9, Tile 0,
// Splash_Sport 10, Splash_Medieval 11, Sport 12, Logo 13, MenuToBlack 0, Star 14, PromoLogo 15,
// CheeseHiFi 16, frimbo 17, Replay 18, Jetpack 19, PellumParachute 20, SurrenderHeld 21, G1 22,
// G2 23, ScreenDarken 24, WeaponButtonsA 25, WeaponButtonsB 26, WeaponButtonsC 27, HudWindBar 28.
float ModelMark(const char* pName);

// The scene classes the bundle's objects need, queued for registration.
void QueueMeshBundleClasses();
// A graphical resource manager with room for that many meshes (and bitmaps, texts and sprite
// sets, when not 0), holding the bundle; null when it cannot start or load.
QimPtr<XGraphicalResourceManager> NewMeshResourceManager(uint32_t meshes = 8, uint32_t bitmaps = 0, uint32_t texts = 0,
                                                         uint32_t spriteSets = 0);
// Lets go of the manager's cull action (once the manager has gone) and of the action tables and
// state manager the manager's actions made.
void ReleaseMeshBundleState();
