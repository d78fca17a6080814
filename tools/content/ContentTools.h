// The landscape content tools, as the programs and the tests run them.
//
//   lupc [--scale N] RECIPE.json OUT.Lup       a shape file from a recipe of drawn shapes; a
//                                              recipe of "kind" "girder" must make 8 shapes,
//                                              girder 0 wide enough for touching bridge tiles,
//                                              one of "kind" "boomerang" 16
//   levelpng [--scale N] RECIPE.json OUT.png   a level picture from a recipe of filled shapes
//   liquidtga OUTDIR                           the liquids' water, lava and bubble pictures
//                                              ("Arctic_WaterFront.tga", ...) of the fallback themes
//
// Both write nothing and return 1 with one line "tool: RECIPE: what failed" on the error
// stream for a recipe they refuse, 2 (with the usage) for a wrong command line, 0 otherwise.
// The same recipe always gives the same bytes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

int RunLupc(const std::vector<std::string>& args, std::ostream& err);
int RunLevelPng(const std::vector<std::string>& args, std::ostream& err);
int RunLiquidTga(const std::vector<std::string>& args, std::ostream& err);
