#pragma once
// The multi-image icon graphic: every image of an icon group (several sizes and colour depths)
// kept as its resource data, read from icon files and from group resources (a group directory
// whose entries name member images by number), written back as an icon file, drawn, copied
// through the clipboard, assigned to and from bitmaps, resized and converted to another pixel
// format or palette.
// An image is a device-independent bitmap (header with doubled height, colour table, colour
// bits, 1-bit AND mask) or a PNG stream, as icon files since Windows Vista may hold.
//
// Icon data are outside input: every offset and size is checked against its buffer before it is
// used, and a file or resource that does not hold what its directory promises is refused with
// "Invalid Icon or Cursor"; nothing is ever read outside the given bytes.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <memory>

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include "host/interfaces.h"

class QClipboard;
class QPainter;
class QRect;

namespace plg {

// The failures of the graphic ("Invalid Icon or Cursor", "Invalid Bitmap",
// "Pixel Format Not Valid for Icons or Cursors").
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
extern const char* const SInvalidIcon;
extern const char* const SInvalidBitmap;
extern const char* const SInvalidPixelFormat;

// Where icon group resources come from: the group directory by name and the member images by
// number (the host executable's resources on the original platform).
class TZdrojIkon {
public:
    virtual ~TZdrojIkon() = default;
    virtual std::optional<std::vector<std::uint8_t>> skupinaIkon(const std::string& name) const = 0;
    virtual std::optional<std::vector<std::uint8_t>> ikona(int number) const = 0;
};

// An icon file split into a group directory (14-byte entries naming their images by number,
// numbered from `cislo` on, which is advanced) and its member images. A file whose directory
// does not fit its bytes is refused with "Invalid Icon or Cursor".
struct TSkupinaIkon {
    std::vector<std::uint8_t> adresar;
    std::map<int, std::vector<std::uint8_t>> obrazy;
};
TSkupinaIkon SkupinaZeSouboru(std::span<const std::uint8_t> ico, int& cislo);

// The host's icon resources from a folder of icon files, one per group: NAME.ico holds the
// group NAME (the name as given, else in upper case). Member images are numbered as the groups
// are first read.
class TZdrojIkonZeSlozky : public TZdrojIkon {
public:
    explicit TZdrojIkonZeSlozky(std::string folder) : slozka_(std::move(folder)) {}
    std::optional<std::vector<std::uint8_t>> skupinaIkon(const std::string& name) const override;
    std::optional<std::vector<std::uint8_t>> ikona(int number) const override;
private:
    std::string slozka_;
    mutable std::map<std::string, std::vector<std::uint8_t>> skupiny_;
    mutable std::map<int, std::vector<std::uint8_t>> obrazy_;
    mutable int dalsi_ = 1;
};

// A palette: its entries as colours (at most 256).
using TPaleta = QList<QRgb>;

// The palettes of the whole unit: black and white; the 256-colour palette (the 6 x 6 x 6 cube
// of the levels 0, 51 ... 255 with red varying slowest, the greys 10, 20 ... 240, the 16
// system colours); and the 16 system colours themselves (the 4-bit palette).
const TPaleta& DvoubarevnaPaleta();
const TPaleta& Paleta256();
const TPaleta& SystemovychSestnactBarev();

// The platform's icon objects. A handle is an opaque value (as the host's handles are) naming
// an icon the process holds: its colour bitmap (in the icon's pixel format: Mono or Indexed8
// with its colour table for 1, 4 and 8 bits, RGB555, RGB16, RGB888 or ARGB32), its AND mask
// (Mono, the same size, pixel index 1 = transparent) and the colour bitmap's bits per pixel.
// A monochrome icon may come without colour bitmap: its mask is then twice as high (the AND
// mask above the XOR bits).
struct TSystemovaIkona {
    QImage barvy;
    QImage maska;
    int bity = 0;
};
host::Handle VytvorSystemovouIkonu(TSystemovaIkona ikona);
std::optional<TSystemovaIkona> SystemovaIkona(host::Handle handle);  // none for an unknown handle
host::Handle KopirujSystemovouIkonu(host::Handle handle);            // 0 for an unknown handle
bool ZnicSystemovouIkonu(host::Handle handle);                       // False for an unknown handle

// One image of the group, shared by the graphics that hold it (an image is replaced, never
// changed in place, except for what is made on demand: its handle, palette and data).
struct TExIconImage {
    TExIconImage() = default;
    TExIconImage(const TExIconImage&) = delete;
    TExIconImage& operator=(const TExIconImage&) = delete;
    TExIconImage(TExIconImage&& o) noexcept;
    TExIconImage& operator=(TExIconImage&& o) noexcept;
    ~TExIconImage() { FreeHandle(); }

    bool FIsIcon = true;
    host::Handle FHandle = 0;  // the system icon made from the data, on demand (owned)
    TPaleta FPalette;          // built from the colour table, on demand
    bool FGotPalette = false;
    int FWidth = 0;   // as recorded; 0 stands for 256
    int FHeight = 0;
    int FPixelFormat = 4;  // 1, 4, 8, 15, 16, 24 or 32 bits per pixel
    std::vector<std::uint8_t> FMemoryImage;  // the resource data (a cursor's after a 4-byte hot spot)

    bool jePng() const;
    // The picture with transparency (ARGB): from the data, else from the handle; a null image
    // when there is neither.
    QImage obraz() const;

    // The system icon, made from the data when there is none and the data hold more than a
    // bare header; 0 without.
    host::Handle Handle();
    void HandleNeeded();
    // The palette of the colour table (empty above 8 bits).
    const TPaleta& PaletteHandle();
    void PaletteNeeded();
    // The data, made from the handle when there are none.
    const std::vector<std::uint8_t>& MemoryImage();
    void ImageNeeded();
    // Destroys the system icon and forgets the palette.
    void FreeHandle();
};

// The clipboard format of the graphic: a device-independent bitmap (header, colour table,
// colour bits; here followed by the AND mask), under the name Qt gives that format.
extern const char* const FormatDib;

class TExIconCursor {
public:
    // One empty image of the system's standard icon size (32) at 4 bits per pixel.
    explicit TExIconCursor(bool isIcon);
    virtual ~TExIconCursor() = default;
    TExIconCursor(const TExIconCursor&) = delete;
    TExIconCursor& operator=(const TExIconCursor&) = delete;

    // The icon-file layout: header, 16-byte entries, the images' data. A file of the other
    // kind (cursor for an icon) is refused before anything beyond the header is read.
    void LoadFromStream(std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> SaveToStream() const;
    // The group resource of that name and its member images.
    void LoadFromResourceName(const TZdrojIkon& instance, const std::string& resName);
    // The current image alone as a one-image icon file.
    void SaveImageToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    // The clipboard's device-independent bitmap format only: the current image's header (height
    // halved), colour table, colour bits and mask; no palette. Loading replaces the current
    // image by one of the block's size and pixel format.
    void SaveToClipboardFormat(QString& format, QByteArray& data) const;
    void LoadFromClipboardFormat(const QString& format, const QByteArray& data);

    // From another icon graphic: its images shared, with its transparent colour and current
    // image. From a bitmap: the current image rebuilt from it (transparent where the bitmap is
    // fully transparent or, without alpha channel, of its transparent colour: the given one or
    // its bottom-left pixel's). From the clipboard: its bitmap data loaded. Nothing (nullptr):
    // the current image replaced by an empty one of the same kind, size and pixel format.
    void Assign(const TExIconCursor& source);
    void Assign(const QImage& bitmap, std::optional<QColor> transparentColor = std::nullopt);
    void Assign(const QClipboard& clipboard);
    void Assign(std::nullptr_t);
    // Into a bitmap: 24 bits, the icon's size, filled with TransparentColor and the current
    // image drawn at (0, 0). Into the clipboard: the clipboard format above.
    void AssignTo(QImage& bitmap) const;
    void AssignTo(QClipboard& clipboard) const;

    int ImageCount() const { return static_cast<int>(FImages.size()); }
    int CurrentImage() const { return FCurrentImage; }
    void setCurrentImage(int index);  // out of range: std::out_of_range
    const TExIconImage& GetImage(int index) const;

    // The current image's system icon (made when needed). Setting it makes a new current image
    // that holds the given icon (owned from then on); size and pixel format from its colour
    // bitmap; the icon the current image already holds changes nothing. Releasehandle hands the icon to the caller: the image's own when only this
    // graphic holds the image (the image forgets it), else a copy.
    host::Handle Handle() const;
    void SetHandle(host::Handle value);
    host::Handle Releasehandle();

    int Width() const;
    int Height() const;
    int PixelFormat() const;
    // A new size or pixel format rebuilds the current image (the old picture stretched, or in
    // the new format with the format's palette: two colours, the 16 system colours, the
    // 256-colour palette, none above 8 bits). A palette of 1 to 256 entries sets the format by
    // its size (1 to 2: 1 bit, to 16: 4 bits, to 256: 8 bits) and rebuilds the image with it;
    // any other palette only drops the image's palette.
    void SetWidth(int value);
    void SetHeight(int value);
    void SetPixelFormat(int value);  // other than 1, 4, 8, 15, 16, 24, 32: SInvalidPixelFormat
    TPaleta GetPalette() const;
    void SetPalette(const TPaleta& value);
    bool GetEmpty() const;
    QColor TransparentColor = QColor::fromRgb(0xFE, 0xE6, 0xF8);  // $F8E6FE (BGR)

    // The current image stretched into the rectangle.
    void Draw(QPainter& canvas, const QRect& rect) const;
    // All images as one platform icon (each image one size of it).
    QIcon NaIkonu() const;

    // The change notification.
    std::function<void()> OnChange;

protected:
    void zmena() const;
    TExIconImage& aktualni() const;
    // The current image rebuilt from a picture (ARGB) stretched to the new size, in the format
    // with the palette (the format's own when none is given); transparent where the picture is
    // fully transparent or opaque in the colour `pruhledna`.
    void prestav(const QImage& zdroj, std::optional<QColor> pruhledna, int sirka, int vyska, int format,
                 TPaleta paleta);
    // The same from the graphic itself (its current image, with its transparent colour).
    void prestavSam(int sirka, int vyska, int format, const TPaleta& paleta);
    bool FIsIcon;
    std::vector<std::shared_ptr<TExIconImage>> FImages;
    int FCurrentImage = 0;
};

class TExIcon : public TExIconCursor {
public:
    TExIcon() : TExIconCursor(true) {}
};

}  // namespace plg
