#pragma once
// The message box with Czech captions and the progress-bar setting: window helpers that need
// neither the host nor the plug-in framework, so the importer uses them too.

#include <string>
#include <vector>

#include "platform/dialogs.h"

class QProgressBar;

namespace plg {

// Buttons of ZpravaDialog; shown in this order whatever order they are given in.
enum class TlacitkoDialogu { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll };

// A modal message through platform::dialogs(): caption = application title (trimmed) + " - "
// when the title is not empty, then "Upozornění", "Chyba", "Informace" or "Potvrzení" by kind
// (nothing for MessageKind::None). Yes, No and Cancel are captioned "&Ano", "&Ne", "&Storno".
// Returns the modal result (platform::mr::Yes = 6 ...). No buttons: one OK button.
int ZpravaDialog(const std::string& text, platform::MessageKind kind,
                 const std::vector<TlacitkoDialogu>& buttons);

// The request ZpravaDialog shows (for tests and for callers that need to adjust it).
platform::MessageRequest ZpravaDialogPozadavek(const std::string& text, platform::MessageKind kind,
                                               const std::vector<TlacitkoDialogu>& buttons);

// Moves a progress bar so that it paints the new position at once (see the implementation).
void NastavPozici(QProgressBar* bar, int value);

}  // namespace plg
