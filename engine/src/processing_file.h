#pragma once
// Processing files: "KQPRESET", a zero byte and 3 reserved bytes, the version, the operation
// code, then the body of the operation's last-processing class.

#include "repeat_objects.h"

namespace tintcore {

// 0, or 5 when the file cannot be created or written (a partly written file stays).
int32_t saveProcessingFile(const char* fileName, int32_t operation, const TRepeatBase& object);

struct LoadedProcessing {
    int32_t result = TNC_CANNOT_READ_FILE;
    int32_t operation = -1;              // set once the header was accepted
    std::unique_ptr<TRepeatBase> object; // available, on result 0
};
// 6 when the file cannot be opened or read (also a body that ends early or announces more
// ranges than it holds, and a name that is not a regular file), 7 for a wrong signature, an
// unknown operation code, or filter passes or a tone outside what the program offers.
LoadedProcessing readProcessingFile(const char* fileName);

} // namespace tintcore
