#pragma once
// The File menu's Select Source... and Acquire... over the scanner library, in the calling
// order the program relies on: availability first ("Common" text 56 when there is no scanner
// interface), the default source opened per acquisition, every 24-bit page handed on as a new
// picture, a page of another depth refused with "Common" text 58.

#include "app/core/scan/twain_adapter.h"

#include <functional>
#include <memory>

namespace varnell {

class MessageFunctions;
class TDIBImage;

void SelectSourceCommand(TTwainLib& twain, TwainWindow window, const MessageFunctions& messages);

// Opens each picture (the caller shows it in a new untitled window); returns how many came.
using TOpenAcquiredPicture = std::function<void(std::unique_ptr<TDIBImage> picture)>;
int AcquireCommand(TTwainLib& twain, TwainWindow window, const MessageFunctions& messages,
                   const TOpenAcquiredPicture& open);

} // namespace varnell
