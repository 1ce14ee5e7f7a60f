#pragma once
// One libFuzzer target per decoder of the file kit: the input becomes an in-memory file that
// the decoder reads, so that every path a damaged file can take is reached without the disk.

#include "app/core/files/file_kit_p.h"

#include <cstdint>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace varnell::fuzz {

inline int32_t stopNever(int32_t) {
    return kKitContinue;
}

inline void decode(const uint8_t* data, size_t size, int32_t (*reader)(kit::ImportJob&)) {
    const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return;
    }
    ::lseek(fd, 0, SEEK_SET);
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return;
    }
    kit::Progress progress(stopNever);
    kit::DibOutput dib;
    kit::ImportJob job{file, size, "fuzz-input", progress, dib};
    reader(job);
    std::fclose(file);
}

} // namespace varnell::fuzz

#define VARNELL_FUZZ_DECODER(reader)                                                               \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                      \
        varnell::fuzz::decode(data, size, reader);                                                 \
        return 0;                                                                                  \
    }
