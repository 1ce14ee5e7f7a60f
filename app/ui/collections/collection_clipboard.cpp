/*
 * Moves palette entries to and from the system clipboard, with a TXDataMemoryStream as the buffer
 * between them. Copying writes the entries into the stream as collection chunks and then hands its
 * bytes to the clipboard; pasting replaces the stream's bytes and then parses entries from them.
 * Both directions find the data by the stream's format name, so it has to be set beforehand.
 */
#include "collection_clipboard.h"

#include "app/core/collections/collection_chunks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace varnell {

namespace {

const QClipboard* orApplication(const QClipboard* clipboard) {
    return clipboard ? clipboard : QGuiApplication::clipboard();
}

QClipboard* orApplication(QClipboard* clipboard) {
    return clipboard ? clipboard : QGuiApplication::clipboard();
}

} // namespace

bool FormatAvailable(const TXDataMemoryStream& stream, const QClipboard* clipboard) {
    if (stream.FormatName().isEmpty())
        return false;
    const QMimeData* data = orApplication(clipboard)->mimeData();
    return data != nullptr && data->hasFormat(stream.FormatName());
}

bool CopyToClipboard(const TXDataMemoryStream& stream, QClipboard* clipboard) {
    if (stream.FormatName().isEmpty())
        return false;
    auto data = std::make_unique<QMimeData>();
    data->setData(stream.FormatName(), stream.Bytes());
    orApplication(clipboard)->setMimeData(data.release()); // the clipboard owns it now
    return true;
}

bool PasteFromClipboard(TXDataMemoryStream& stream, const QClipboard* clipboard) {
    if (!FormatAvailable(stream, clipboard))
        return false;
    // Fetched again because FormatAvailable only answers yes or no; the stream is touched only
    // after both checks.
    const QMimeData* data = orApplication(clipboard)->mimeData();
    if (data == nullptr)
        return false;
    stream.SetBytes(data->data(stream.FormatName()));
    return true;
}

bool CopyEntriesToClipboard(TXDataMemoryStream& stream,
                            std::span<const TPaletteEntry* const> entries, TCodePage codePage) {
    // The stream is reused between copies, so old chunks go first. If writing throws, the
    // clipboard keeps its earlier contents.
    stream.Clear();
    try {
        WriteCollectionChunks(stream, entries, codePage);
    } catch (const TStreamError&) {
        return false;
    }
    return CopyToClipboard(stream);
}

std::vector<std::unique_ptr<TPaletteEntry>> PasteEntriesFromClipboard(TXDataMemoryStream& stream,
                                                                      TCodePage codePage) {
    if (!PasteFromClipboard(stream))
        return {};
    return ReadCollectionChunks(stream, codePage);
}

} // namespace varnell
