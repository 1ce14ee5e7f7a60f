#!/usr/bin/env bash
# Makes the picture files that the file kit's tests read, with ImageMagick: every variant of
# every format beside a PPM of the same picture as ImageMagick itself decodes it (transparent
# pictures composed over white). Run it from anywhere; it writes into its own folder.
set -euo pipefail
cd "$(dirname "$0")"
for tool in convert ppmtopcx; do
    command -v $tool >/dev/null || { echo "$tool (ImageMagick, netpbm) is needed" >&2; exit 1; }
done

# The source: 37 x 23 pixels (rows padded), smooth ramps and a coarse pattern.
convert -size 37x23 xc: -channel R -fx 'i/w' -channel G -fx 'j/h' \
    -channel B -fx '((i*3+j*5)%11)/10' +channel -depth 8 source.ppm
# A transparent version: alpha ramps from left to right.
convert source.ppm \( -size 23x37 gradient:white-black -rotate 90 \) \
    -alpha off -compose CopyOpacity -composite source_alpha.png

# name, convert arguments before the output, output prefix; the PPM is decoded from the file.
make() {
    local name=$1 prefix=$2
    shift 2
    convert "$@" "$prefix:$name"
    convert "$name" -background white -alpha remove -alpha off -depth 8 "${name%.*}.ppm"
}

make bmp_1bit.bmp BMP3 source.ppm -monochrome
make bmp_4bit.bmp BMP3 source.ppm -colors 16 -compress None
make bmp_8bit.bmp BMP3 source.ppm -colors 200 -compress None
make bmp_rle8.bmp BMP3 source.ppm -colors 200 -compress RLE
make bmp_16bit_565.bmp BMP source.ppm -define bmp:subtype=RGB565
make bmp_16bit_555.bmp BMP source.ppm -define bmp:subtype=RGB555
make bmp_24bit.bmp BMP3 source.ppm -density 150 -units PixelsPerInch
make bmp_32bit.bmp BMP source.ppm -alpha set -define bmp:subtype=ARGB8888
make bmp_os2.bmp BMP2 source.ppm -colors 16

make jpeg_colour.jpg JPG source.ppm -quality 90 -density 150 -units PixelsPerInch
make jpeg_gray.jpg JPG source.ppm -colorspace Gray -quality 90
make jpeg_progressive.jpg JPG source.ppm -quality 90 -interlace JPEG
make jpeg_cmyk.jpg JPG source.ppm -colorspace CMYK -quality 95
make jpeg_444.jpg JPG source.ppm -quality 95 -sampling-factor 1x1 -density 40 -units PixelsPerCentimeter

make png_gray1.png PNG source.ppm -monochrome -define png:bit-depth=1 -define png:color-type=0
make png_gray2.png PNG source.ppm -colorspace Gray -depth 2 -define png:bit-depth=2 -define png:color-type=0
make png_gray4.png PNG source.ppm -colorspace Gray -depth 4 -define png:bit-depth=4 -define png:color-type=0
make png_gray8.png PNG source.ppm -colorspace Gray -define png:color-type=0
make png_gray16.png PNG source.ppm -colorspace Gray -depth 16 -define png:color-type=0
make png_rgb8.png PNG24 source.ppm -density 3000 -units PixelsPerCentimeter
make png_rgb16.png PNG48 source.ppm
make png_palette4.png PNG8 source.ppm -colors 16 -type Palette -define png:bit-depth=4
make png_palette8.png PNG8 source.ppm -colors 200
make png_palette_trns.png PNG8 source_alpha.png -colors 64
make png_gray_alpha8.png PNG source_alpha.png -colorspace Gray -define png:color-type=4
make png_gray_alpha16.png PNG source_alpha.png -colorspace Gray -depth 16 -define png:color-type=4
make png_rgba8.png PNG32 source_alpha.png
make png_rgba16.png PNG64 source_alpha.png
make png_interlaced.png PNG24 source.ppm -interlace PNG
make png_interlaced_rgba.png PNG32 source_alpha.png -interlace PNG

make tiff_none.tif TIFF source.ppm -compress None -density 300 -units PixelsPerInch
make tiff_packbits.tif TIFF source.ppm -compress RLE
make tiff_lzw.tif TIFF source.ppm -compress LZW
make tiff_deflate.tif TIFF source.ppm -compress Zip
make tiff_jpeg.tif TIFF source.ppm -compress JPEG -quality 95
make tiff_tiles.tif TIFF source.ppm -compress LZW -define tiff:tile-geometry=16x16
make tiff_1bit.tif TIFF source.ppm -monochrome -compress None
make tiff_gray8.tif TIFF source.ppm -colorspace Gray -compress None
make tiff_gray16.tif TIFF source.ppm -colorspace Gray -depth 16 -compress LZW
make tiff_rgb16.tif TIFF source.ppm -depth 16 -compress Zip
make tiff_palette.tif TIFF source.ppm -colors 16 -type Palette -compress None
make tiff_cmyk.tif TIFF source.ppm -colorspace CMYK -compress LZW
make tiff_rgba.tif TIFF source_alpha.png -compress None
make tiff_separate.tif TIFF source.ppm -interlace Plane -compress None
# Rows stored from the bottom, as the orientation tag says; the PPM shows it upright.
convert source.ppm -orient bottom-left -compress None TIFF:tiff_bottom_left.tif
convert tiff_bottom_left.tif -auto-orient -depth 8 tiff_bottom_left.ppm
# Two pages: the kit reads the first.
convert source.ppm \( source.ppm -negate \) -compress LZW TIFF:tiff_pages.tif
cp source.ppm tiff_pages.ppm

# ImageMagick writes PCX with 8-bit planes only; netpbm writes the 1-bit plane variants. The
# PPM is the picture netpbm was given (ImageMagick reads 1-bit PCX inverted).
pcx_netpbm() {
    local name=$1 options=$2
    shift 2
    convert source.ppm "$@" -depth 8 "${name%.*}.ppm"
    ppmtopcx $options "${name%.*}.ppm" >"$name" 2>/dev/null
}
pcx_netpbm pcx_1bit.pcx "" -monochrome
pcx_netpbm pcx_16colour.pcx "" -colors 16
pcx_netpbm pcx_packed4.pcx "-packed" -colors 16
make pcx_8bit.pcx PCX source.ppm -colors 200 -type Palette
make pcx_24bit.pcx PCX source.ppm -density 96 -units PixelsPerInch
rm -f source_alpha.ppm
