#pragma once
// What the JPEG reader and writer share: libjpeg's error manager routed to the kit's result
// codes. libjpeg reports a fatal error by a long jump back to the setjmp of the codec, which
// sits in a function that holds no C++ objects with destructors.

#include "file_kit_p.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace varnell::kit::jpeg {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool reading = true;
    int32_t code = kKitOk;
};

// Installs the manager: fatal errors and a premature end of the file jump back, warnings about
// damaged data that libjpeg can recover from are accepted, nothing is printed.
jpeg_error_mgr* installErrors(ErrorManager& errors, bool reading);

// The kit's result code for a libjpeg message code.
int32_t codeForMessage(int messageCode, bool reading);

} // namespace varnell::kit::jpeg
