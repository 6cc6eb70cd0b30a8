#pragma once
// The rich formats the editor exchanges through the clipboard: RTF with word processors and
// our RVF between Lumentile windows.

namespace richdoc {
class TRichDocEdit;
}

namespace app {

void RegisterClipboardFormats(richdoc::TRichDocEdit& edit);

}  // namespace app
