// Fuzz target of the PNG reader.
#include "fuzz_decoder.h"

VARNELL_FUZZ_DECODER(varnell::kit::readPng)
