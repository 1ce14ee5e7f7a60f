// Fuzz target of the BMP reader.
#include "fuzz_decoder.h"

VARNELL_FUZZ_DECODER(varnell::kit::readBmp)
