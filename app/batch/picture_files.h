#pragma once
// Reading and writing pictures through the picture object and its file kit, the format chosen
// by the file name's extension. Results are the kit's codes (0 done, -1 stopped).

#include "picture_editor.h"

#include "app/core/files/file_kit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varnell {
class TDIBImage;
}

namespace varnell::batch {

struct PictureDimensions {
    int64_t width = 0;
    int64_t height = 0;
};

// The width and height the header of a picture file gives, read with the file kit's own
// header readers and without decoding the picture; none when the header cannot be read, and
// loading the file then tells why.
std::optional<PictureDimensions> pictureDimensions(const std::string& path);

// Replaces the picture's content with the file's; the picture is left empty on failure. The
// kit reads every depth its formats have into a 24-bit picture.
int32_t loadPicture(const std::string& path, TDIBImage& picture);
// Writes the picture as a new file of path's folder and renames it to path when everything
// was written, flushed and synced; on failure nothing is left and an existing file stays as
// it was. A symbolic link at path is replaced itself, never written through, so that nothing
// outside path's folder is written. An existing file at path that may not be written is not
// replaced. A stop signal (stop_signals.h) stops the writing and removes what was written;
// the process ends by the signal when the save has returned.
int32_t savePicture(const TDIBImage& picture, const std::string& path,
                    const SaveSettings& settings);
// Reads input and writes output a strip of rows at a time, the work done on each strip in
// between, as savePicture writes (the same bytes as loading, working and saving the whole
// picture). kKitNotStreamable, and nothing written, when either file's variant needs the whole
// picture. Where overlap says so the reading and the writing take two threads
// (kitConvertInStrips).
KitConversion convertPicture(const std::string& input, const std::string& output,
                             const SaveSettings& settings, KitStripWork& work,
                             const KitOverlapQuery& overlap = {});

} // namespace varnell::batch
