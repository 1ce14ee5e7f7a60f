#pragma once
// Reading and writing pictures through the picture object and its file kit, the format chosen
// by the file name's extension. Results are the kit's codes (0 done, -1 stopped).

#include "picture_editor.h"

#include <cstdint>
#include <string>

namespace varnell {
class TDIBImage;
}

namespace varnell::batch {

// Replaces the picture's content with the file's; the picture is left empty on failure.
int32_t loadPicture(const std::string& path, TDIBImage& picture);
// Writes the picture; an existing file is replaced only when everything was written.
int32_t savePicture(const TDIBImage& picture, const std::string& path,
                    const SaveSettings& settings);

} // namespace varnell::batch
