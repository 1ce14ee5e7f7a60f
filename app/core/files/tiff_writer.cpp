// Writes a 24-bit DIB as an 8-bit RGB TIFF file with libtiff, uncompressed or PackBits, in
// strips, with the resolution in inches.

#include "tiff_p.h"

namespace varnell::kit {

namespace {

// Turns the rows of an export job into TIFF scan lines. start creates the file, sets its tags and
// allocates the line buffer, put converts and writes rows, and finish flushes and closes. put
// relies on both the open handle and the buffer, so start must have returned kKitOk first.
class TiffWriter : public RowWriter {
public:
    explicit TiffWriter(ExportJob& job) : job_(job) {}

    int32_t start() {
        const DibInput& dib = job_.dib;
        if (!h_.create(*job_.save, job_.path))
            return h_.errorCode(kKitCannotCreate);
        TIFF* tif = h_.get();
        const bool packBits = (job_.flags & kKitTiffPackBits) == kKitTiffPackBits;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(dib.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(dib.height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, packBits ? COMPRESSION_PACKBITS : COMPRESSION_NONE);
        // The default strip height is worked out from the width, bits, samples and planar layout,
        // so those tags must be set before this call.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        if (dib.ppmX > 0 && dib.ppmY > 0) {
            // Kept as the exact inch value of the pixels per metre, so that they come back.
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(dib.ppmX * 0.0254));
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(dib.ppmY * 0.0254));
        }
        line_ = MemoryBlock::create(3 * static_cast<size_t>(dib.width));
        return line_ ? kKitOk : kKitTooLarge;
    }

    int32_t put(int32_t top, int32_t count, const uint8_t* first, ptrdiff_t stride) override {
        const int32_t width = job_.dib.width;
        for (int32_t i = 0; i < count; ++i) {
            // Rows are reached through the signed stride, so the source may run through memory in
            // either direction. Each pixel goes from blue, green, red to red, green, blue: 10, 20,
            // 30 is written as 30, 20, 10.
            const uint8_t* src = first + stride * i;
            uint8_t* dst = line_->data();
            for (int32_t x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            const auto y = static_cast<uint32_t>(top + i);
            if (TIFFWriteScanline(h_.get(), line_->data(), y, 0) < 0)
                return h_.errorCode(kKitWriteError);
            if (!job_.progress.report(y + 1, job_.dib.height))
                return kKitStopped;
        }
        return kKitOk;
    }

    int32_t finish() override {
        // close returns nothing, so the flush comes first: a write that fails this late, as on a
        // full disk, is still reported to the caller.
        if (!h_.flush())
            return h_.errorCode(kKitWriteError);
        h_.close();
        return kKitOk;
    }

private:
    ExportJob& job_;
    tiff::Handle h_;
    std::unique_ptr<MemoryBlock> line_;
};

} // namespace

std::unique_ptr<RowWriter> startTiff(ExportJob& job, int32_t& code) {
    return startWriter<TiffWriter>(job, code);
}

} // namespace varnell::kit
