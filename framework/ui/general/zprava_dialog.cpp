/*
 * Builds the request for a modal message and hands it to the platform's dialog service. The
 * caption comes from the application's display name and a word for the message kind. The buttons
 * are sorted into the enum's order and de-duplicated, and a default result is chosen from them.
 * NastavPozici moves a progress bar to a clamped value, stepping one past a rising value first.
 */
#include "framework/ui/general/zprava_dialog.h"

#include <QGuiApplication>
#include <QProgressBar>

#include <algorithm>

#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// ---- ZpravaDialog --------------------------------------------------------------------------

namespace {

// Maps each button to its caption and modal result. All, NoToAll and YesToAll carry the plain
// results 8, 9 and 10 rather than platform::mr constants.
platform::MessageButton tlacitko(TlacitkoDialogu t)
{
    using platform::MessageButton;
    namespace mr = platform::mr;
    switch (t) {
    case TlacitkoDialogu::Yes: return MessageButton{"&Ano", mr::Yes};
    case TlacitkoDialogu::No: return MessageButton{"&Ne", mr::No};
    case TlacitkoDialogu::Ok: return MessageButton{"OK", mr::Ok};
    case TlacitkoDialogu::Cancel: return MessageButton{"&Storno", mr::Cancel};
    case TlacitkoDialogu::Abort: return MessageButton{"&Abort", mr::Abort};
    case TlacitkoDialogu::Retry: return MessageButton{"&Retry", mr::Retry};
    case TlacitkoDialogu::Ignore: return MessageButton{"&Ignore", mr::Ignore};
    case TlacitkoDialogu::All: return MessageButton{"&All", 8};
    case TlacitkoDialogu::NoToAll: return MessageButton{"N&o to All", 9};
    case TlacitkoDialogu::YesToAll: return MessageButton{"Yes to &All", 10};
    }
    // Reached only for a value outside the enum; it falls back to a plain OK button.
    return MessageButton{"OK", mr::Ok};
}

const char* slovoDruhu(platform::MessageKind kind)
{
    switch (kind) {
    case platform::MessageKind::Warning: return "Upozornění";
    case platform::MessageKind::Error: return "Chyba";
    case platform::MessageKind::Information: return "Informace";
    case platform::MessageKind::Confirmation: return "Potvrzení";
    case platform::MessageKind::None: return "";
    }
    return "";
}

}  // namespace

platform::MessageRequest ZpravaDialogPozadavek(const std::string& text, platform::MessageKind kind,
                                               const std::vector<TlacitkoDialogu>& buttons)
{
    platform::MessageRequest r;
    const std::string titulek = utf8::trim(QGuiApplication::applicationDisplayName().toStdString());
    // With the title "App" and kind Error the caption is "App - Chyba". With an empty title it is
    // just "Chyba". An empty title with MessageKind::None gives an empty caption.
    r.caption = titulek.empty() ? std::string() : titulek + " - ";
    r.caption += slovoDruhu(kind);
    r.text = text;
    r.kind = kind;

    // The buttons appear in their fixed order, each once.
    std::vector<TlacitkoDialogu> serazene = buttons;
    // Sorting follows the enum's declaration order, so {Cancel, Yes, Yes} becomes {Yes, Cancel}.
    std::sort(serazene.begin(), serazene.end());
    serazene.erase(std::unique(serazene.begin(), serazene.end()), serazene.end());
    if (serazene.empty())
        serazene.push_back(TlacitkoDialogu::Ok);
    for (TlacitkoDialogu t : serazene)
        r.buttons.push_back(tlacitko(t));

    // The default button: OK, else Yes, else the first one.
    auto ma = [&](TlacitkoDialogu t) { return std::find(serazene.begin(), serazene.end(), t) != serazene.end(); };
    if (ma(TlacitkoDialogu::Ok))
        r.defaultResult = platform::mr::Ok;
    else if (ma(TlacitkoDialogu::Yes))
        r.defaultResult = platform::mr::Yes;
    else
        r.defaultResult = r.buttons.front().modalResult;
    return r;
}

int ZpravaDialog(const std::string& text, platform::MessageKind kind, const std::vector<TlacitkoDialogu>& buttons)
{
    return platform::dialogs().message(ZpravaDialogPozadavek(text, kind, buttons));
}

void NastavPozici(QProgressBar* bar, int value)
{
    if (!bar)
        return;
    // The upper bound is raised to at least the minimum, so a bar whose maximum is below its
    // minimum does not reverse the clamp range. With a range of 0..100, a value of 150 becomes
    // 100.
    value = std::clamp(value, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
    if (value == bar->value())
        return;
    if (value > bar->value()) {
        // One step past the value first, so that the bar paints the new position at once.
        if (value == bar->maximum()) {
            // At the maximum, value + 1 would be out of the bar's range, so the maximum is raised
            // by one for the extra step. With a maximum of 100, the bar goes to max 101, value
            // 101, value 100, then max 100 again.
            bar->setMaximum(bar->maximum() + 1);
            bar->setValue(value + 1);
            bar->setValue(value);
            bar->setMaximum(bar->maximum() - 1);
        } else {
            bar->setValue(value + 1);
            bar->setValue(value);
        }
    } else {
        // A falling value is set directly, without the extra step.
        bar->setValue(value);
    }
}

}  // namespace plg
