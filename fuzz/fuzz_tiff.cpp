// Fuzz target of the TIFF reader.
#include "fuzz_decoder.h"

VARNELL_FUZZ_DECODER(varnell::kit::readTiff)
