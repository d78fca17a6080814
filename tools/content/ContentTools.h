// The landscape content tools, as the programs and the tests run them.
//
//   lupc [--scale N] RECIPE.json OUT.Lup       a shape file from a recipe of drawn shapes; a
//                                              recipe of "kind" "girder" must make 8 shapes,
//                                              girder 0 wide enough for touching bridge tiles,
//                                              one of "kind" "boomerang" 16
//   lupc [--scale N] --tga FORT --lup FORT.Lup RECIPE.json OUT.tga
//                                              the picture of fort FORT (1 to 26, fort entry
//                                              FORT - 1) from the recipe of its shape file
//                                              FORT.Lup, made at the same scale (FortPicture.h)
//   levelpng [--scale N] RECIPE.json OUT.png   a level picture from a recipe of filled shapes
//   liquidtga OUTDIR                           the liquids' water, lava and bubble pictures
//                                              ("Arctic_WaterFront.tga", ...) of the fallback themes
//
// Both write nothing and return 1 with one line "tool: RECIPE: what failed" on the error
// stream for a recipe they refuse, 2 (with the usage) for a wrong command line, 0 otherwise.
// The same recipe always gives the same bytes.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

int RunLupc(const std::vector<std::string>& args, std::ostream& err);
// What "lupc --tga" makes of a recipe's text and the bytes of the fort's shape file (named
// lupName in the reasons): the TGA file's bytes, or false with the reason, which names the
// fort.
bool DrawFortPicture(const std::string& recipeText, uint32_t scale, uint32_t fort, const std::string& lupName,
                     const std::vector<uint8_t>& lup, std::vector<uint8_t>* pTga, std::string* pError);
int RunLevelPng(const std::vector<std::string>& args, std::ostream& err);
int RunLiquidTga(const std::vector<std::string>& args, std::ostream& err);
