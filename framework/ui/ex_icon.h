#pragma once
// The multi-image icon graphic: every image of an icon group (several sizes and colour depths)
// kept as its resource data, read from icon files and from group resources (a group directory
// whose entries name member images by number), written back as an icon file, and drawn.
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

#include <QColor>
#include <QIcon>
#include <QImage>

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

// One image of the group.
struct TExIconImage {
    bool FIsIcon = true;
    int FWidth = 0;   // as recorded; 0 stands for 256
    int FHeight = 0;
    int FPixelFormat = 4;  // 1, 4, 8, 15, 16, 24 or 32 bits per pixel
    std::vector<std::uint8_t> FMemoryImage;  // the resource data (a cursor's after a 4-byte hot spot)

    bool jePng() const;
    // The picture with transparency (ARGB); a null image when there are no data.
    QImage obraz() const;
};

class TExIconCursor {
public:
    // One empty image of the system's standard icon size (32) at 4 bits per pixel.
    explicit TExIconCursor(bool isIcon);
    virtual ~TExIconCursor() = default;

    // The icon-file layout: header, 16-byte entries, the images' data. A file of the other
    // kind (cursor for an icon) is refused before anything beyond the header is read.
    void LoadFromStream(std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> SaveToStream() const;
    // The group resource of that name and its member images.
    void LoadFromResourceName(const TZdrojIkon& instance, const std::string& resName);
    // The current image alone as a one-image icon file.
    void SaveImageToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    int ImageCount() const { return static_cast<int>(FImages.size()); }
    int CurrentImage() const { return FCurrentImage; }
    void setCurrentImage(int index);  // out of range: std::out_of_range
    const TExIconImage& GetImage(int index) const;

    int Width() const;
    int Height() const;
    int PixelFormat() const;
    bool GetEmpty() const;
    QColor TransparentColor = QColor::fromRgb(0xFE, 0xE6, 0xF8);  // $F8E6FE (BGR)

    // The current image stretched into the rectangle.
    void Draw(QPainter& canvas, const QRect& rect) const;
    // Into a bitmap: 24 bits, the icon's size, filled with TransparentColor and the current
    // image drawn at (0, 0).
    QImage AssignToBitmap() const;
    // All images as one platform icon (each image one size of it).
    QIcon NaIkonu() const;

    // The change notification.
    std::function<void()> OnChange;

protected:
    void zmena() const;
    bool FIsIcon;
    std::vector<TExIconImage> FImages;
    int FCurrentImage = 0;
};

class TExIcon : public TExIconCursor {
public:
    TExIcon() : TExIconCursor(true) {}
};

}  // namespace plg
