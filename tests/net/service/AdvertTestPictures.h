// Pictures for the advert client's tests, made by libpng and libjpeg from RGBA pixels.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> MakeTestPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
// Quality 100, RGB (the alpha is dropped).
std::vector<uint8_t> MakeTestJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
