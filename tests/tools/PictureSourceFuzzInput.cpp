/*
 * Hands the input to the picture drawer as JSON and aborts unless success comes with no error text
 * and four bytes a pixel, or failure with some text.
 */
#include "PictureSourceFuzzInput.h"

#include <cstdlib>
#include <string>

#include "Picture.h"

void RunPictureSourceFuzzInput(const uint8_t* pData, size_t size)
{
    const nlohmann::json source = nlohmann::json::parse(pData, pData + size, nullptr, false);
    if (source.is_discarded()) return;
    Picture picture;
    std::string error;
    const bool ok = DrawPicture(source, QIM_FONT_FOLDER, &picture, &error);
    // Widening width first makes the product a size_t.
    const bool sound = ok ? error.empty() && picture.width >= 1 && picture.height >= 1 &&
                                picture.rgba.size() == size_t{picture.width} * picture.height * 4
                          : !error.empty();
    if (!sound) std::abort();
}
