#pragma once
// The clipboard side of the chunk stream: the bytes of a TXDataMemoryStream travel on the
// system clipboard as one QMimeData entry named after the stream's format name
// ("KQ_ColorCollection format"). A stream without a format name takes no part.

#include "app/core/collections/palette_list.h"
#include "app/core/storage/x_data_stream.h"

#include <memory>
#include <span>
#include <vector>

class QClipboard;

namespace varnell {

// The application's clipboard when none is given.
bool FormatAvailable(const TXDataMemoryStream& stream, const QClipboard* clipboard = nullptr);
// Puts the stream's bytes on the clipboard under its format; false without a format name.
bool CopyToClipboard(const TXDataMemoryStream& stream, QClipboard* clipboard = nullptr);
// Replaces the stream's contents with the clipboard's data of its format, to be read from
// position 0; false (stream unchanged) when the format is not there.
bool PasteFromClipboard(TXDataMemoryStream& stream, const QClipboard* clipboard = nullptr);

// The collection commands' use of it: the entries written as the collection content and put
// on the clipboard; the entries of the collection content on the clipboard (none when there is
// none). `stream` is the program's collection clipboard stream; codePage the one of the
// collection's comments.
bool CopyEntriesToClipboard(TXDataMemoryStream& stream,
                            std::span<const TPaletteEntry* const> entries, TCodePage codePage);
std::vector<std::unique_ptr<TPaletteEntry>> PasteEntriesFromClipboard(TXDataMemoryStream& stream,
                                                                      TCodePage codePage);

} // namespace varnell
