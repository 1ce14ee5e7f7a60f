// Writes a 24-bit DIB as an 8-bit RGB TIFF file with libtiff, uncompressed or PackBits, in
// strips, with the resolution in inches.

#include "tiff_p.h"

namespace varnell::kit {

int32_t writeTiff(ExportJob& job) {
    const DibInput& dib = job.dib;
    tiff::Handle h;
    if (!h.create(*job.save, job.path))
        return h.errorCode(kKitCannotCreate);
    TIFF* tif = h.get();
    const bool packBits = (job.flags & kKitTiffPackBits) == kKitTiffPackBits;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(dib.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(dib.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, packBits ? COMPRESSION_PACKBITS : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (dib.ppmX > 0 && dib.ppmY > 0) {
        // Kept as the exact inch value of the pixels per metre, so that they come back.
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dib.ppmX * 0.0254));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dib.ppmY * 0.0254));
    }
    auto line = MemoryBlock::create(3 * static_cast<size_t>(dib.width));
    if (!line)
        return kKitTooLarge;
    for (int32_t y = 0; y < dib.height; ++y) {
        const uint8_t* src = dib.row(y);
        uint8_t* dst = line->data();
        for (int32_t x = 0; x < dib.width; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
        if (TIFFWriteScanline(tif, line->data(), static_cast<uint32_t>(y), 0) < 0)
            return h.errorCode(kKitWriteError);
        if (!job.progress.report(y + 1, dib.height))
            return kKitStopped;
    }
    if (!h.flush())
        return h.errorCode(kKitWriteError);
    h.close();
    return kKitOk;
}

} // namespace varnell::kit
