// Fuzz target of the PCX reader.
#include "fuzz_decoder.h"

VARNELL_FUZZ_DECODER(varnell::kit::readPcx)
