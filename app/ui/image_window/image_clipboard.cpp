/*
 * Converts pictures between the program's own bitmap, BMP file bytes and QImage, and moves them
 * over the application clipboard. Copying serialises the whole picture and hands the bytes over;
 * pasting prefers BMP bytes and falls back to the image that Qt offers for the same data. The
 * reading functions fill the caller's pointer only on success, so a failed paste leaves it as it
 * was.
 */
#include "image_clipboard.h"

#include "app/core/texts/text_positions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace varnell {

namespace {

constexpr int kFileHeaderSize = 14;

} // namespace

// Done and Empty have no text and give -1, so a caller has to sort them out before it shows an
// error box.
int ClipboardErrorText(TClipboardResult result) {
    switch (result) {
    case TClipboardResult::NoMemory:
        return CommonText::NotEnoughMemory;
    case TClipboardResult::CannotOpen:
        return CommonText::ClipboardCannotBeOpened;
    case TClipboardResult::Not24Bits:
        return CommonText::Only24BitPictures;
    default:
        return -1;
    }
}

// An empty result stands for an empty picture as well as for a failed allocation;
// CopyImageToClipboard reports both as NoMemory.
QByteArray BmpBytesOfImage(const TDIBImage& image) {
    if (image.IsEmpty())
        return {};
    const qsizetype dib = qsizetype(image.HeaderSize()) + qsizetype(image.ImageSize());
    QByteArray bytes;
    try {
        bytes.resize(kFileHeaderSize + dib);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (bytes.size() != kFileHeaderSize + dib)
        return {};
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    p[0] = 'B';
    p[1] = 'M';
    WriteLE32(p + 2, uint32_t(bytes.size()));
    WriteLE32(p + 6, 0);
    // The pixel offset counts from the start of the file: 14 + 40 = 54 when the picture has no
    // colour table.
    WriteLE32(p + 10, uint32_t(kFileHeaderSize + image.HeaderSize()));
    std::memcpy(p + kFileHeaderSize, image.Header(), size_t(image.HeaderSize()));
    std::memcpy(p + kFileHeaderSize + image.HeaderSize(), image.Pixels(),
                size_t(image.ImageSize()));
    return bytes;
}

TClipboardResult ImageOfBmpBytes(const QByteArray& bytes, std::unique_ptr<TDIBImage>& image) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    // With or without the file header (some programs offer the bare packed bitmap).
    size_t dibStart = 0;
    // Zero lies before the end of any header, so for a bare bitmap the range check below replaces
    // it with the position after the colour table.
    size_t pixelOffset = 0;
    // The minimum of 14 bytes also covers the four bytes read at offset 10.
    if (size >= kFileHeaderSize && p[0] == 'B' && p[1] == 'M') {
        dibStart = kFileHeaderSize;
        pixelOffset = ReadLE32(p + 10);
    }
    TBitmapInfoHeader header;
    if (size < dibStart || !TBitmapInfoHeader::Read({p + dibStart, size - dibStart}, header))
        return TClipboardResult::CannotOpen;
    // The depth is tested before the general validity, so a picture of another depth gets its own
    // message instead of counting as broken data.
    if (header.BitCount != 24)
        return TClipboardResult::Not24Bits;
    if (!header.IsValid())
        return TClipboardResult::CannotOpen;
    const size_t headerSize = size_t(header.HeaderSize());
    const size_t imageSize = size_t(header.ImageSize());
    // A pixel offset that does not fit the data is ignored: the rows follow the colour table.
    if (pixelOffset < dibStart + headerSize || pixelOffset + imageSize > size)
        pixelOffset = dibStart + headerSize;
    // Even the fallback position can run past the end when the data are cut short, and the copies
    // below do no checking of their own.
    if (pixelOffset + imageSize > size)
        return TClipboardResult::CannotOpen;
    auto result = std::make_unique<TDIBImage>();
    if (!result->CreateFromHeader(header))
        return TClipboardResult::NoMemory;
    // headerSize counts the fixed header and the colour table together, so the difference is the
    // length of the table alone.
    std::memcpy(result->ColorTable(), p + dibStart + TBitmapInfoHeader::kSize,
                headerSize - TBitmapInfoHeader::kSize);
    std::memcpy(result->Pixels(), p + pixelOffset, imageSize);
    image = std::move(result);
    return TClipboardResult::Done;
}

std::unique_ptr<TDIBImage> ImageOfQImage(const QImage& source) {
    if (source.isNull())
        return nullptr;
    // BGR888 has the byte order of a 24-bit bitmap row, blue first, so whole rows can be copied
    // without touching single pixels.
    const QImage rgb = source.convertToFormat(QImage::Format_BGR888);
    TBitmapInfoHeader header;
    header.Width = rgb.width();
    header.Height = rgb.height();
    header.BitCount = 24;
    header.XPelsPerMeter = std::max(source.dotsPerMeterX(), 0);
    header.YPelsPerMeter = std::max(source.dotsPerMeterY(), 0);
    auto image = std::make_unique<TDIBImage>();
    if (!image->CreateFromHeader(header))
        return nullptr;
    // Bitmap rows are padded to a multiple of four bytes, and the loop below fills only width * 3
    // of them: at width 5 that is 15 of 16. Clearing first gives the padding a defined value.
    std::memset(image->Pixels(), 0, size_t(image->ImageSize()));
    const size_t bytes = size_t(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(image->StoredRow(rgb.height() - 1 - y), rgb.constScanLine(y), bytes);
    return image;
}

QImage QImageOfImage(const TDIBImage& image) {
    // The rows are copied byte for byte as three bytes per pixel, which fits no other depth.
    if (image.IsEmpty() || image.BitCount() != 24)
        return {};
    QImage result(image.Width(), image.Height(), QImage::Format_BGR888);
    if (result.isNull())
        return {};
    const size_t bytes = size_t(image.Width()) * 3;
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(result.scanLine(y), image.StoredRow(image.Height() - 1 - y), bytes);
    result.setDotsPerMeterX(image.XPelsPerMeter());
    result.setDotsPerMeterY(image.YPelsPerMeter());
    return result;
}

bool MimeHasPicture(const QMimeData* data) {
    return data != nullptr &&
           (data->hasFormat(QString::fromLatin1(kBmpMimeType)) || data->hasImage());
}

TClipboardResult PictureFromMime(const QMimeData* data, std::unique_ptr<TDIBImage>& image) {
    if (data == nullptr)
        return TClipboardResult::CannotOpen;
    if (data->hasFormat(QString::fromLatin1(kBmpMimeType))) {
        const QByteArray bytes = data->data(QString::fromLatin1(kBmpMimeType));
        // An empty "image/bmp" entry is passed over and the decoded image is tried. Bytes that are
        // present settle the result, even when they turn out to be broken.
        if (!bytes.isEmpty())
            return ImageOfBmpBytes(bytes, image);
    }
    if (!data->hasImage())
        return TClipboardResult::Empty;
    std::unique_ptr<TDIBImage> converted = ImageOfQImage(qvariant_cast<QImage>(data->imageData()));
    if (!converted)
        return TClipboardResult::NoMemory;
    image = std::move(converted);
    return TClipboardResult::Done;
}

TClipboardResult CopyImageToClipboard(const TDIBImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return TClipboardResult::CannotOpen;
    const QByteArray bytes = BmpBytesOfImage(image);
    if (bytes.isEmpty())
        return TClipboardResult::NoMemory;
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kBmpMimeType), bytes);
    clipboard->setMimeData(data.release()); // the clipboard owns the data now
    return TClipboardResult::Done;
}

TClipboardResult PasteImageFromClipboard(std::unique_ptr<TDIBImage>& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return TClipboardResult::CannotOpen;
    return PictureFromMime(clipboard->mimeData(), image);
}

} // namespace varnell
