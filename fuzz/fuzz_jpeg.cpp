// Fuzz target of the JPEG reader.
#include "fuzz_decoder.h"

VARNELL_FUZZ_DECODER(varnell::kit::readJpeg)
