/*
 * Sends the bytes through the steps a source file takes, placeholders, JSON and drawing, and
 * aborts when success and the error text contradict each other or the pixel buffer has the wrong
 * size.
 */
#include "tests/tools/picture/PictureSourceFuzzInput.h"

#include <cstdlib>
#include <string>

#include "tools/picture/Picture.h"

void RunPictureSourceFuzzInput(const uint8_t* pData, size_t size)
{
    // Placeholders first, as a source file gets them: "$(N)" has a value, any other name none.
    std::string filled, error;
    if (!FillPlaceholders(std::string(reinterpret_cast<const char*>(pData), size), {{"N", "7"}}, &filled, &error)) {
        if (error.empty()) std::abort();
        return;
    }
    // With exceptions turned off by the last argument, malformed JSON gives a discarded value,
    // which ends the input without a fault.
    const nlohmann::json source = nlohmann::json::parse(filled, nullptr, false);
    if (source.is_discarded()) return;
    Picture picture;
    const bool ok = DrawPicture(source, QIM_FONT_FOLDER, &picture, &error);
    const bool sound = ok ? error.empty() && picture.width >= 1 && picture.height >= 1 &&
                                picture.rgba.size() == size_t{picture.width} * picture.height * 4
                          : !error.empty();
    if (!sound) std::abort();
}
