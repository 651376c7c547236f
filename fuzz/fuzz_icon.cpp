// Fuzz target of the icon reader: the bytes are read as an icon file, as a group resource
// whose member images are the same bytes and as a clipboard bitmap; every image is decoded,
// made a system icon, copied through the clipboard format, and the icon written back.
// Refusals (invalid graphic, range) are expected; a crash or a read outside the buffer is not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "framework/ui/ex_icon.h"

namespace {

struct Zdroje : plg::TZdrojIkon {
    std::vector<std::uint8_t> data;
    std::optional<std::vector<std::uint8_t>> skupinaIkon(const std::string&) const override { return data; }
    std::optional<std::vector<std::uint8_t>> ikona(int number) const override
    {
        if (number % 2)
            return std::nullopt;
        // Even numbers: the bytes from the number on, so member images vary with the input.
        const std::size_t od = static_cast<std::size_t>(number) % (data.size() + 1);
        return std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(od), data.end());
    }
};

void vsechnyObrazy(plg::TExIcon& ikona)
{
    for (int i = 0; i < ikona.ImageCount(); ++i) {
        try {
            (void)ikona.GetImage(i).obraz();
            ikona.setCurrentImage(i);
            (void)ikona.Handle();
            (void)ikona.GetPalette();
            QString format;
            QByteArray blok;
            ikona.SaveToClipboardFormat(format, blok);
            plg::TExIcon zeSchranky;
            zeSchranky.LoadFromClipboardFormat(format, blok);
            (void)zeSchranky.GetImage(0).obraz();
        } catch (const plg::EInvalidGraphic&) {
        }
    }
    try {
        (void)ikona.SaveToStream();
    } catch (const plg::EInvalidGraphic&) {
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plg::TExIcon ikona;
    try {
        ikona.LoadFromStream({data, size});
    } catch (const plg::EInvalidGraphic&) {
    }
    vsechnyObrazy(ikona);

    Zdroje zdroje;
    zdroje.data.assign(data, data + size);
    plg::TExIcon zeSkupiny;
    try {
        zeSkupiny.LoadFromResourceName(zdroje, "X");
    } catch (const plg::EInvalidGraphic&) {
    }
    vsechnyObrazy(zeSkupiny);

    plg::TExIcon zeSchranky;
    try {
        zeSchranky.LoadFromClipboardFormat(QString::fromLatin1(plg::FormatDib),
                                           QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const plg::EInvalidGraphic&) {
    }
    vsechnyObrazy(zeSchranky);
    return 0;
}
