#pragma once
// Pictures on the clipboard. A picture travels as "image/bmp": a 14-byte file header and the
// packed bitmap (40-byte header, colour table, rows bottom-up). Copy puts the window's
// 24-bit picture there; paste takes such data, or converts an image of another format that
// another program offered to 24 bits.

#include "app/core/picture/dib_image.h"

#include <QByteArray>
#include <QImage>

#include <memory>

class QMimeData;

namespace varnell {

inline constexpr char kBmpMimeType[] = "image/bmp";

enum class TClipboardResult {
    Done,
    Empty,      // nothing that is a picture: nothing happens
    NoMemory,   // "Not enough memory"
    CannotOpen, // "The clipboard cannot be opened"
    Not24Bits,  // "Only pictures with 24 bits per pixel ..."
};

// The "Common" text of a failure.
int ClipboardErrorText(TClipboardResult result);

// File header and packed bitmap of the picture.
QByteArray BmpBytesOfImage(const TDIBImage& image);
// A picture from BMP file bytes; Not24Bits for another depth, CannotOpen for broken data.
TClipboardResult ImageOfBmpBytes(const QByteArray& bytes, std::unique_ptr<TDIBImage>& image);
// A 24-bit picture with the pixels of a QImage (resolution from its dots per metre).
std::unique_ptr<TDIBImage> ImageOfQImage(const QImage& source);
// The picture as a QImage (24-bit, top-down).
QImage QImageOfImage(const TDIBImage& image);

// The clipboard data hold a picture that Paste as new can take.
bool MimeHasPicture(const QMimeData* data);
TClipboardResult PictureFromMime(const QMimeData* data, std::unique_ptr<TDIBImage>& image);

// Copy: the picture onto the application clipboard.
TClipboardResult CopyImageToClipboard(const TDIBImage& image);
// Paste as new: the picture on the application clipboard.
TClipboardResult PasteImageFromClipboard(std::unique_ptr<TDIBImage>& image);

} // namespace varnell
