#pragma once
// Collection entries as chunk stream items, the content the collection clipboard format
// carries:
//
//   "COLC" begin
//     "COLR" begin            one group per entry, in order
//       "RGB"  4-byte colour  0x00BBGGRR
//       "TEXT" string         the comment
//       "HDIB" data           the bytes of the picture block (packed DIB); empty: no picture
//     "COLR" end
//   "COLC" end
//
// A reader skips items it does not know and takes missing ones as 0 or empty.

#include "app/core/storage/x_data_stream.h"
#include "palette_list.h"

#include <memory>
#include <span>
#include <vector>

namespace varnell {

// The comments travel as their stored bytes: the bytes they were read from while they are
// unchanged, else UTF-8; bytes that are not UTF-8 read in the code page given, the one of the
// program's language, as in collection files.

// Writes the entries as one collection; throws TStreamError when the stream cannot take them.
void WriteCollectionChunks(TXDataStream& stream, std::span<const TPaletteEntry* const> entries,
                           TCodePage codePage = TCodePage::Windows1252);

// The entries of the first collection group from the stream's current position: new entries
// as the program makes them (reserved fields 0) with colour, comment and picture. A picture
// whose memory cannot be had gives an entry without picture. No collection group: none.
std::vector<std::unique_ptr<TPaletteEntry>>
ReadCollectionChunks(TXDataStream& stream, TCodePage codePage = TCodePage::Windows1252);

// The chunk bytes of the entries.
QByteArray CollectionChunkBytes(std::span<const TPaletteEntry* const> entries,
                                TCodePage codePage = TCodePage::Windows1252);
// The entries of chunk bytes.
std::vector<std::unique_ptr<TPaletteEntry>>
EntriesOfChunkBytes(const QByteArray& bytes, TCodePage codePage = TCodePage::Windows1252);

// A copy of an entry: every field, the picture block included (no picture when its memory
// cannot be had).
std::unique_ptr<TPaletteEntry> CopyEntry(const TPaletteEntry& entry);

} // namespace varnell
