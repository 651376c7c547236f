/*
 * Reads, converts and writes icons and cursors: a file or resource group is a directory of
 * entries, each pointing at one image's data, a device-independent bitmap (colour bits, then a
 * 1-bit AND mask, header height doubled) or a PNG stream. TExIconCursor keeps shared TExIconImage
 * objects and a current index; each image holds its data, a handle into a process-wide table of
 * system icons, or both, and builds the missing one on demand. Pictures come from data through
 * rozeberDib, barvyDib, maskaDib and sMaskou; resizing, reformatting or assigning a bitmap redraws
 * the current picture and encodes it again through prestav and dibZObrazu.
 */
#include "framework/ui/ex_icon.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRect>

#include "platform/files.h"

namespace plg {

// Texts of the EInvalidGraphic errors thrown through chyba; FormatDib is the clipboard format that
// SaveToClipboardFormat writes and LoadFromClipboardFormat compares exactly.
const char* const SInvalidIcon = "Invalid Icon or Cursor";
const char* const SInvalidBitmap = "Invalid Bitmap";
const char* const SInvalidPixelFormat = "Pixel Format Not Valid for Icons or Cursors";
const char* const FormatDib = "application/x-qt-windows-mime;value=\"DeviceIndependentBitmap\"";

namespace {

// Width and height of the single empty image that a new TExIconCursor starts with.
constexpr int kStandardniVelikost = 32;
// Larger pictures than this are no icons; the limit also bounds what a hostile header can
// make us allocate.
constexpr std::int64_t kMaxRozmer = 4096;
// Size of the basic bitmap header: a smaller header is rejected, and bit-field masks are read from
// just after it.
constexpr std::size_t kHlavickaDib = 40;

// Parsing failures leave through here as EInvalidGraphic, which HandleNeeded and skupinaIkon catch
// by that type.
[[noreturn]] void chyba(const char* text) { throw EInvalidGraphic(text); }

// Little-endian reads, each checked against the buffer.
struct Cteni {
    std::span<const std::uint8_t> d;
    // Throws unless [offset, offset + size) lies inside the data; every read of Cteni goes through
    // this.
    void potrebuje(std::uint64_t offset, std::uint64_t size) const
    {
        // Comparing size with d.size() - offset, after offset is known to fit, keeps offset + size
        // from wrapping; e.g. offset 10, size 5 in 12 bytes fails because 5 > 2.
        if (offset > d.size() || size > d.size() - offset)
            chyba(SInvalidIcon);
    }
    std::uint8_t u8(std::uint64_t o) const { potrebuje(o, 1); return d[o]; }
    std::uint16_t u16(std::uint64_t o) const
    {
        potrebuje(o, 2);
        // Low byte first: the bytes 0x34, 0x12 read as 0x1234.
        return static_cast<std::uint16_t>(d[o] | (d[o + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t o) const
    {
        potrebuje(o, 4);
        return static_cast<std::uint32_t>(d[o]) | (static_cast<std::uint32_t>(d[o + 1]) << 8) |
               (static_cast<std::uint32_t>(d[o + 2]) << 16) | (static_cast<std::uint32_t>(d[o + 3]) << 24);
    }
    // The same four bytes taken as two's complement, so a header height written negative comes out
    // negative and is rejected by the callers' range checks.
    std::int32_t i32(std::uint64_t o) const { return static_cast<std::int32_t>(u32(o)); }
};

// Appends the low 16 bits of v, low byte first; higher bits are dropped.
void zapis16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void zapis32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Two halves, the low one first, giving the little-endian order that Cteni::u32 reads back.
    zapis16(out, v & 0xFFFF);
    zapis16(out, v >> 16);
}

constexpr std::uint8_t kPngPodpis[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Data shorter than the 8-byte signature never count as PNG, so an empty span falls to the bitmap
// path.
bool jePngData(std::span<const std::uint8_t> d)
{
    return d.size() >= 8 && std::equal(std::begin(kPngPodpis), std::end(kPngPodpis), d.begin());
}

// What a device-independent bitmap of an icon holds, every part checked to lie in the data.
struct Dib {
    std::uint32_t hlavicka = 0;  // header size
    int sirka = 0;
    int vyska = 0;               // the image's height (half the header's)
    int bity = 0;
    std::uint32_t komprese = 0;
    std::uint32_t barev = 0;     // colour table entries
    std::uint64_t tabulka = 0;   // offset of the colour table
    std::uint64_t barvy = 0;     // offset of the colour bits
    std::uint64_t radekBarev = 0;
    std::uint64_t maska = 0;     // offset of the AND mask
    std::uint64_t radekMasky = 0;
    bool maMasku = false;
    std::uint32_t masky[3] = {0, 0, 0};  // bit-field masks of 16 and 32 bits
};

// Maps a header's bit count and compression to the pixel format number used throughout: the bit
// count itself, except 16 bits, which gives 15 without compression and 16 with bit fields
// (compression 3).
int formatZHlavicky(std::uint16_t bity, std::uint32_t komprese)
{
    switch (bity) {
    case 1: case 4: case 8: case 24: case 32:
        // Bit fields are accepted only at 32 bits here and at 16 bits below; e.g. 24 bits with
        // compression 3 throws.
        if (komprese == 0 || (bity == 32 && komprese == 3))
            return bity;
        break;
    case 16:
        if (komprese == 0)
            return 15;
        if (komprese == 3)
            return 16;
        break;
    default:
        break;
    }
    // chyba never returns, so no value is needed after the switch.
    chyba(SInvalidPixelFormat);
}

// Reads the header at fixed offsets (4 width, 8 doubled height, 14 bit count, 16 compression, 32
// colours used) and derives where the table, colour bits and mask start, checking each part
// against the data.
Dib rozeberDib(std::span<const std::uint8_t> data)
{
    const Cteni c{data};
    Dib d;
    d.hlavicka = c.u32(0);
    // The header must be at least the basic 40 bytes and must itself fit inside the data.
    if (d.hlavicka < kHlavickaDib || d.hlavicka > data.size())
        chyba(SInvalidIcon);
    const std::int64_t w = c.i32(4);
    const std::int64_t h2 = c.i32(8);
    const std::uint16_t bity = c.u16(14);
    d.komprese = c.u32(16);
    // Called only to throw on an unsupported format; its result is not needed here.
    formatZHlavicky(bity, d.komprese);
    // The header height covers colour bits and mask, so half of it is the picture's height; zero,
    // negative or larger than kMaxRozmer sizes are rejected.
    if (w <= 0 || h2 <= 0 || w > kMaxRozmer || h2 / 2 > kMaxRozmer)
        chyba(SInvalidIcon);
    d.sirka = static_cast<int>(w);
    d.vyska = static_cast<int>(h2 / 2);
    // A header height of 1 halves to 0 and is rejected here.
    if (d.vyska == 0)
        chyba(SInvalidIcon);
    d.bity = bity;
    std::uint64_t za = d.hlavicka;
    // The three masks are always read from offset 40: inside a longer header, or just after a
    // 40-byte one, in which case the colour table starts 12 bytes later.
    if (d.komprese == 3) {  // bit-field masks follow a 40-byte header
        if (d.hlavicka == kHlavickaDib) {
            c.potrebuje(za, 12);
            za += 12;
        }
        for (int i = 0; i < 3; ++i)
            d.masky[i] = c.u32(kHlavickaDib + 4 * i);
    }
    // Palette images: the colours-used field at offset 32 may not exceed 2^bits; e.g. 4 bits allow
    // at most 16 entries.
    if (bity <= 8) {
        const std::uint32_t pouzito = c.u32(32);
        const std::uint32_t nejvic = 1u << bity;
        if (pouzito > nejvic)
            chyba(SInvalidIcon);
        // A count of 0 means the full table, e.g. 256 entries at 8 bits.
        d.barev = pouzito ? pouzito : nejvic;
    }
    d.tabulka = za;
    d.barvy = d.tabulka + 4ull * d.barev;
    // Rows padded to 32 bits: width 20 at 4 bits gives (80 + 31) / 32 = 3 words, 12 bytes.
    d.radekBarev = ((static_cast<std::uint64_t>(d.sirka) * bity + 31) / 32) * 4;
    // The AND mask follows the colour bits directly.
    d.maska = d.barvy + d.radekBarev * d.vyska;
    // Mask rows hold one bit a pixel, padded to 32 bits: width 20 gives 4 bytes.
    d.radekMasky = ((static_cast<std::uint64_t>(d.sirka) + 31) / 32) * 4;
    // Everything before the mask must be present; later direct indexing of data relies on this
    // check.
    c.potrebuje(0, d.maska);  // header, table and colour bits must be there
    // The mask counts only when all its rows fit; otherwise maskaDib treats the image as fully
    // opaque.
    d.maMasku = d.maska + d.radekMasky * d.vyska <= data.size();
    return d;
}

// The pixel format of an image's data (a PNG's from its header chunk).
int formatObrazu(std::span<const std::uint8_t> data)
{
    // A PNG's format comes from its header chunk: after the 8-byte signature and the 4-byte
    // length, the chunk type is at 12, the bit depth at 24 and the colour type at 25.
    if (jePngData(data)) {
        const Cteni c{data};
        // IHDR: length, type, width, height, bit depth, colour type.
        if (c.u32(12) != 0x52444849u)  // "IHDR" read little-endian
            chyba(SInvalidIcon);
        // Reading offset 25 below checks that the data reach that far before the switch uses it.
        const int hloubka = c.u8(24);
        switch (c.u8(25)) {
        // Palette PNGs round their depth up to a supported format: 2 bits give 4.
        case 3: return hloubka <= 1 ? 1 : hloubka <= 4 ? 4 : 8;  // palette
        case 2: return 24;                                        // RGB
        default: return 32;                                       // with alpha or grey
        }
    }
    const Dib d = rozeberDib(data);
    return formatZHlavicky(static_cast<std::uint16_t>(d.bity), d.komprese);
}

// The data of one image as read: its header's image-size field cleared (DIB only).
TExIconImage noveData(std::span<const std::uint8_t> data, bool isIcon, int w, int h)
{
    // A cursor image starts with 4 bytes of hot spot; the bitmap or PNG follows.
    const std::size_t zacatek = isIcon ? 0 : 4;  // a cursor's hot spot comes first
    if (data.size() < zacatek)
        chyba(SInvalidIcon);
    const std::span<const std::uint8_t> obraz = data.subspan(zacatek);
    TExIconImage img;
    img.FIsIcon = isIcon;
    img.FWidth = w;
    img.FHeight = h;
    img.FPixelFormat = formatObrazu(obraz);
    // The stored data keep the hot spot too, so later offsets into FMemoryImage add zacatek.
    img.FMemoryImage.assign(data.begin(), data.end());
    if (!jePngData(obraz))  // formatObrazu checked the header is there
        std::fill_n(img.FMemoryImage.begin() + static_cast<std::ptrdiff_t>(zacatek) + 20, 4, 0);
    return img;
}

// The colour-count byte of a directory entry: 2 at 1 bit, 16 at 4 bits, 0 for every other format,
// as 256 would not fit the byte.
std::uint8_t bitPocitani(int format)  // the entries' colour count and bit count by format
{
    switch (format) {
    case 1: return 2;
    case 4: return 16;
    default: return 0;
    }
}

// The bit-count field of a directory entry: 0 for 1 and 4 bits, the format itself for 8 to 32; any
// other value, 15 included, throws SInvalidIcon.
int bitPocet(int format)
{
    switch (format) {
    case 1: case 4: return 0;
    case 8: case 16: case 24: case 32: return format;
    default: chyba(SInvalidIcon);
    }
}

// Extracts one masked channel and scales it to 0..255; a zero mask gives 0, which also keeps the
// shift loop from running without end.
int slozka(std::uint32_t v, std::uint32_t maska)
{
    if (!maska)
        return 0;
    int posun = 0;
    while (!((maska >> posun) & 1))
        ++posun;
    const std::uint32_t m = maska >> posun;
    const std::uint32_t x = (v >> posun) & m;
    // E.g. mask 0x7C00: shift 10, m = 31; a field of 16 gives 16 * 255 / 31 = 131.
    return static_cast<int>(x * 255 / m);
}

// The colour bits as they are (a 32-bit image's alpha kept, every other pixel opaque); `alfa`
// tells whether any alpha is set.
QImage barvyDib(std::span<const std::uint8_t> data, const Dib& d, bool& alfa)
{
    const Cteni c{data};
    QImage img(d.sirka, d.vyska, QImage::Format_ARGB32);
    if (img.isNull())
        chyba(SInvalidIcon);
    alfa = false;
    for (int y = 0; y < d.vyska; ++y) {
        // Rows are stored bottom-up, so picture row 0 reads the last stored row.
        const std::uint64_t radek = d.barvy + d.radekBarev * (d.vyska - 1 - y);  // bottom-up
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < d.sirka; ++x) {
            QRgb p = qRgb(0, 0, 0);
            if (d.bity <= 8) {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * d.bity;
                const std::uint8_t b = data[radek + bit / 8];
                // Packed pixels take the high bits first: at 4 bits, x = 1 starts at bit 4, shift
                // 8 - 4 - 4 = 0, the low nibble.
                const unsigned idx = (b >> (8 - d.bity - bit % 8)) & ((1u << d.bity) - 1);
                // An index beyond the colour table leaves the pixel black.
                if (idx < d.barev) {
                    const std::uint64_t t = d.tabulka + 4ull * idx;
                    p = qRgb(data[t + 2], data[t + 1], data[t]);
                }
            } else if (d.bity == 16) {
                // Only this read is checked by Cteni; the other reads index data directly, relying
                // on rozeberDib's check of the colour bits.
                const std::uint32_t v = c.u16(radek + 2ull * x);
                // With bit fields the header's masks are used; otherwise the fixed 5-5-5 masks
                // apply.
                if (d.komprese == 3)
                    p = qRgb(slozka(v, d.masky[0]), slozka(v, d.masky[1]), slozka(v, d.masky[2]));
                else
                    p = qRgb(slozka(v, 0x7C00), slozka(v, 0x03E0), slozka(v, 0x001F));
            } else if (d.bity == 24) {
                const std::uint64_t o = radek + 3ull * x;
                p = qRgb(data[o + 2], data[o + 1], data[o]);
            } else {
                const std::uint64_t o = radek + 4ull * x;
                p = qRgba(data[o + 2], data[o + 1], data[o], data[o + 3]);
                // Any non-zero alpha makes the image use its alpha; all-zero alpha falls back to
                // the mask in sMaskou.
                alfa = alfa || data[o + 3] != 0;
            }
            out[x] = p;
        }
    }
    return img;
}

// The colour indexes of a palette image with its colour table (an index beyond the table
// reads as 0).
QImage indexyDib(std::span<const std::uint8_t> data, const Dib& d)
{
    // Every depth up to 8 bits becomes an 8-bit indexed image carrying the file's colour table.
    QImage img(d.sirka, d.vyska, QImage::Format_Indexed8);
    if (img.isNull())
        chyba(SInvalidIcon);
    TPaleta tabulka;
    for (std::uint32_t i = 0; i < d.barev; ++i) {
        const std::uint64_t t = d.tabulka + 4ull * i;
        tabulka.push_back(qRgb(data[t + 2], data[t + 1], data[t]));
    }
    img.setColorTable(tabulka);
    for (int y = 0; y < d.vyska; ++y) {
        const std::uint64_t radek = d.barvy + d.radekBarev * (d.vyska - 1 - y);
        uchar* out = img.scanLine(y);
        for (int x = 0; x < d.sirka; ++x) {
            const std::uint64_t bit = static_cast<std::uint64_t>(x) * d.bity;
            const unsigned idx = (data[radek + bit / 8] >> (8 - d.bity - bit % 8)) & ((1u << d.bity) - 1);
            // Out-of-table indexes become 0 so the indexed image never points past its colour
            // table.
            out[x] = static_cast<uchar>(idx < d.barev ? idx : 0);
        }
    }
    return img;
}

// The AND mask (pixel index 1 = transparent); all opaque when the data lack it.
QImage maskaDib(std::span<const std::uint8_t> data, const Dib& d)
{
    // Index 0 is opaque and 1 transparent; fill(0) starts fully opaque, which is also the result
    // without a mask.
    QImage m(d.sirka, d.vyska, QImage::Format_Mono);
    if (m.isNull())
        chyba(SInvalidIcon);
    m.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    m.fill(0);
    if (!d.maMasku)
        return m;
    for (int y = 0; y < d.vyska; ++y) {
        const std::uint64_t radek = d.maska + d.radekMasky * (d.vyska - 1 - y);
        // Mask bits are read most significant first, bottom-up like the colour rows.
        for (int x = 0; x < d.sirka; ++x)
            if ((data[radek + x / 8] >> (7 - x % 8)) & 1)
                m.setPixel(x, y, 1);
    }
    return m;
}

// The picture: a 32-bit image carries its own transparency; any other (and a 32-bit one
// whose alpha is all zero) is transparent where the AND mask is set.
QImage sMaskou(QImage barvy, const QImage& maska, bool alfa)
{
    // With alpha the mask is ignored.
    if (alfa)
        return barvy;
    // Without alpha every pixel becomes opaque, except masked ones, which become fully transparent
    // black.
    for (int y = 0; y < barvy.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(barvy.scanLine(y));
        for (int x = 0; x < barvy.width(); ++x)
            out[x] = maska.pixelIndex(x, y) == 1 ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
    }
    return barvy;
}

QImage dibNaObraz(std::span<const std::uint8_t> data)
{
    const Dib d = rozeberDib(data);
    bool alfa = false;
    QImage barvy = barvyDib(data, d, alfa);
    // barvyDib sets alfa only at 32 bits; the extra test keeps the rule explicit.
    return sMaskou(std::move(barvy), maskaDib(data, d), d.bity == 32 && alfa);
}

// A view of the vector's bytes, valid only while the vector is neither resized nor destroyed.
std::span<const std::uint8_t> obsah(const std::vector<std::uint8_t>& v) { return {v.data(), v.size()}; }

// A recorded size: 256 is written as 0, as icon directories do.
int zaznam(int rozmer) { return rozmer == 256 ? 0 : rozmer; }
// The inverse of zaznam: a recorded 0 means 256.
int skutecny(int zaznamenany) { return zaznamenany == 0 ? 256 : zaznamenany; }

// The pixel formats the graphic accepts for images it builds.
bool platnyFormat(int format)
{
    switch (format) {
    case 1: case 4: case 8: case 15: case 16: case 24: case 32: return true;
    default: return false;
    }
}

// The palette a format gets when none is given: two colours, the 16 system colours, the
// 256-colour palette; none above 8 bits.
TPaleta paletaFormatu(int format)
{
    switch (format) {
    case 1: return DvoubarevnaPaleta();
    case 4: return SystemovychSestnactBarev();
    case 8: return Paleta256();
    default: return {};
    }
}

// The palette of a colour table: its used entries (all that the depth allows when the header
// says 0); one entry only gives the two-colour palette; none above 8 bits.
TPaleta paletaDib(std::span<const std::uint8_t> data)
{
    const Dib d = rozeberDib(data);
    if (d.bity > 8)
        return {};
    if (d.barev == 1)
        return DvoubarevnaPaleta();
    TPaleta p;
    for (std::uint32_t i = 0; i < d.barev; ++i) {
        const std::uint64_t t = d.tabulka + 4ull * i;
        p.push_back(qRgb(data[t + 2], data[t + 1], data[t]));
    }
    return p;
}

// The entry with the smallest squared distance from black; on ties the first wins, and an empty
// palette gives 0.
int nejblizeCerne(const TPaleta& p)
{
    int nej = 0;
    long nejVzdalenost = -1;
    for (int i = 0; i < p.size(); ++i) {
        const long v = long(qRed(p[i])) * qRed(p[i]) + long(qGreen(p[i])) * qGreen(p[i]) + long(qBlue(p[i])) * qBlue(p[i]);
        if (nejVzdalenost < 0 || v < nejVzdalenost) {
            nej = i;
            nejVzdalenost = v;
        }
    }
    return nej;
}

// Icon data (a bitmap header with doubled height, the colour table, the colour bits, the AND
// mask; rows bottom-up, padded to 32 bits) from a colour bitmap and a mask (index 1 =
// transparent; a null mask: all opaque). Palette formats take the palette as their colour
// table: a colour bitmap with that very table keeps its indexes, any other is matched to the
// nearest entries. With `vycistit` the colour pixel is cleared where the mask is set: to the
// entry nearest to black at 1, 4 and 8 bits, to zero above (a 32-bit pixel then is fully
// transparent, so the image shows the same whether a reader takes its alpha or its mask).
std::vector<std::uint8_t> dibZObrazu(const QImage& barvy, const QImage& maska, int format, TPaleta paleta,
                                     bool vycistit)
{
    const int w = barvy.width();
    const int h = barvy.height();
    // Format 15 is stored as 16 bits a pixel without compression, i.e. 5-5-5.
    const int bity = format == 15 ? 16 : format;
    const bool indexy = format <= 8;
    if (indexy && paleta.isEmpty())
        paleta = paletaFormatu(format);
    // A palette larger than the depth is cut: format 4 with 20 entries keeps the first 16.
    if (indexy && paleta.size() > (1 << format))
        paleta.resize(1 << format);
    QImage zdroj;
    if (indexy) {
        // Indexes are kept only for the very same table; otherwise Qt maps each pixel to the
        // palette through RGB32.
        if (barvy.format() == QImage::Format_Indexed8 && barvy.colorTable() == paleta)
            zdroj = barvy;
        else
            zdroj = barvy.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, paleta);
    } else if (format == 15) {
        zdroj = barvy.convertToFormat(QImage::Format_RGB555);
    } else if (format == 16) {
        zdroj = barvy.convertToFormat(QImage::Format_RGB16);
    } else {
        zdroj = barvy.convertToFormat(QImage::Format_ARGB32);
    }
    // A null mask counts as fully opaque.
    auto maskovany = [&](int x, int y) { return !maska.isNull() && maska.pixelIndex(x, y) == 1; };

    std::vector<std::uint8_t> out;
    zapis32(out, static_cast<std::uint32_t>(kHlavickaDib));
    zapis32(out, static_cast<std::uint32_t>(w));
    // Height doubled: colour bits and AND mask.
    zapis32(out, static_cast<std::uint32_t>(2 * h));
    zapis16(out, 1);
    zapis16(out, static_cast<std::uint32_t>(bity));
    // Compression 3 only for format 16, followed by its three masks; format 15 stays uncompressed.
    zapis32(out, format == 16 ? 3 : 0);  // 5-6-5 pixels need their bit fields
    zapis32(out, 0);                     // image size: left to the reader
    zapis32(out, 0);
    zapis32(out, 0);
    // Colours used: 0 when the palette fills the depth, else its size; e.g. 20 entries at 8 bits
    // write 20, 16 entries at 4 bits write 0.
    zapis32(out, indexy && paleta.size() != (1 << format) ? static_cast<std::uint32_t>(paleta.size()) : 0);
    zapis32(out, 0);
    if (format == 16) {
        zapis32(out, 0xF800);
        zapis32(out, 0x07E0);
        zapis32(out, 0x001F);
    }
    for (QRgb b : std::as_const(paleta)) {
        out.push_back(static_cast<std::uint8_t>(qBlue(b)));
        out.push_back(static_cast<std::uint8_t>(qGreen(b)));
        out.push_back(static_cast<std::uint8_t>(qRed(b)));
        out.push_back(0);
    }
    // The index used to clear masked pixels at palette depths; above 8 bits masked pixels become
    // 0.
    const int cerna = indexy ? nejblizeCerne(paleta) : 0;
    // The same padded stride that rozeberDib computes, so written data read back with the same
    // offsets.
    const std::size_t radekBarev = ((static_cast<std::size_t>(w) * bity + 31) / 32) * 4;
    // Rows go out bottom-up, matching the readers above.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> radek(radekBarev, 0);
        for (int x = 0; x < w; ++x) {
            const bool m = vycistit && maskovany(x, y);
            if (indexy) {
                const unsigned idx = m ? static_cast<unsigned>(cerna) : zdroj.pixelIndex(x, y);
                const std::size_t bit = static_cast<std::size_t>(x) * bity;
                // Packed most significant first: at 1 bit, x = 3 shifts by 8 - 1 - 3 = 4, giving
                // 0x10.
                radek[bit / 8] |= static_cast<std::uint8_t>(idx << (8 - bity - bit % 8));
            } else if (bity == 16) {
                // The converted image's 16-bit pixel, written low byte first.
                const std::uint16_t v = m ? 0 : reinterpret_cast<const std::uint16_t*>(zdroj.constScanLine(y))[x];
                radek[2 * x] = static_cast<std::uint8_t>(v);
                radek[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            } else {
                const QRgb p = m ? 0 : reinterpret_cast<const QRgb*>(zdroj.constScanLine(y))[x];
                // Three bytes a pixel at 24 bits, four at 32, in blue-green-red order.
                const std::size_t o = static_cast<std::size_t>(x) * (bity / 8);
                radek[o] = static_cast<std::uint8_t>(qBlue(p));
                radek[o + 1] = static_cast<std::uint8_t>(qGreen(p));
                radek[o + 2] = static_cast<std::uint8_t>(qRed(p));
                if (bity == 32)
                    radek[o + 3] = static_cast<std::uint8_t>(qAlpha(p));
            }
        }
        out.insert(out.end(), radek.begin(), radek.end());
    }
    // The AND mask follows all colour rows, bottom-up, a set bit marking a transparent pixel.
    const std::size_t radekMasky = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> radek(radekMasky, 0);
        for (int x = 0; x < w; ++x)
            if (maskovany(x, y))
                radek[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), radek.begin(), radek.end());
    }
    return out;
}

// The mask of a picture with alpha: transparent where fully transparent.
QImage maskaZAlfy(const QImage& argb)
{
    // Only alpha 0 counts as transparent; partly transparent pixels stay opaque in the mask.
    QImage m(argb.size(), QImage::Format_Mono);
    m.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    m.fill(0);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                m.setPixel(x, y, 1);
    return m;
}

// ---- the platform's icon objects ------------------------------------------------------------

struct TabulkaIkon {
    // Maps issued handles to their icons; the mutex guards every lookup, insertion and removal.
    std::mutex zamek;
    std::map<host::Handle, TSystemovaIkona> ikony;
    // The first handle is 0x10000 and each next one 4 higher, so issued handles start non-zero; 0
    // stands for no icon in this file.
    host::Handle dalsi = 0x10000;
};

TabulkaIkon& tabulkaIkon()
{
    static auto* t = new TabulkaIkon;  // never freed: images may be released at process exit
    return *t;
}

// The system icon made from resource data (a bitmap or a PNG stream).
TSystemovaIkona ikonaZDat(std::span<const std::uint8_t> data)
{
    TSystemovaIkona ikona;
    // A PNG becomes a 32-bit ARGB picture with a mask made from its alpha.
    if (jePngData(data)) {
        const QImage img = QImage::fromData(data.data(), static_cast<int>(data.size()), "PNG");
        if (img.isNull())
            chyba(SInvalidIcon);
        ikona.barvy = img.convertToFormat(QImage::Format_ARGB32);
        ikona.maska = maskaZAlfy(ikona.barvy);
        ikona.bity = 32;
        return ikona;
    }
    const Dib d = rozeberDib(data);
    // The format comes from the header, so 16-bit data are told apart as 15 or 16.
    ikona.bity = formatZHlavicky(static_cast<std::uint16_t>(d.bity), d.komprese);
    // Palette depths stay indexed with their colour table, which PaletteNeeded reads back for a
    // handle-only image.
    if (d.bity <= 8) {
        ikona.barvy = indexyDib(data, d);
    } else {
        bool alfa = false;
        const QImage barvy = barvyDib(data, d, alfa);
        // Higher depths are stored in the Qt format of their depth; only 32 bits keep alpha.
        ikona.barvy = barvy.convertToFormat(ikona.bity == 15 ? QImage::Format_RGB555
                                            : ikona.bity == 16 ? QImage::Format_RGB16
                                            : ikona.bity == 24 ? QImage::Format_RGB888
                                                               : QImage::Format_ARGB32);
    }
    ikona.maska = maskaDib(data, d);
    return ikona;
}

// The picture of a system icon, by the same rules as the picture of data.
QImage obrazIkony(const TSystemovaIkona& ikona)
{
    // Both halves are read from the one mask: set AND bit transparent, else set XOR bit white,
    // else black.
    if (ikona.barvy.isNull()) {  // monochrome: the AND mask above the XOR bits
        const int h = ikona.maska.height() / 2;
        QImage img(ikona.maska.width(), h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, ikona.maska.pixelIndex(x, y) == 1 ? qRgba(0, 0, 0, 0)
                                   : ikona.maska.pixelIndex(x, y + h) == 1 ? qRgb(255, 255, 255)
                                                                              : qRgb(0, 0, 0));
        return img;
    }
    QImage barvy = ikona.barvy.convertToFormat(QImage::Format_ARGB32);
    bool alfa = false;
    // Only an icon stored as ARGB32 can carry alpha; others always use the mask.
    if (ikona.barvy.format() == QImage::Format_ARGB32)
        for (int y = 0; y < barvy.height() && !alfa; ++y)
            for (int x = 0; x < barvy.width() && !alfa; ++x)
                alfa = qAlpha(barvy.pixel(x, y)) != 0;
    return sMaskou(std::move(barvy), ikona.maska, alfa);
}

}  // namespace

// ---- icon files as groups -----------------------------------------------------------------

TSkupinaIkon SkupinaZeSouboru(std::span<const std::uint8_t> ico, int& cislo)
{
    // Turns an icon file into a resource-style group: its 6-byte header, then per image the first
    // 12 bytes of the 16-byte entry followed by a 2-byte image number taken from cislo, which
    // advances once per image.
    const Cteni c{ico};
    // Reserved 0 and type 1: only icon files are accepted.
    if (c.u16(0) != 0 || c.u16(2) != 1)
        chyba(SInvalidIcon);
    const std::uint16_t pocet = c.u16(4);
    // The whole directory must fit before any entry is read.
    c.potrebuje(6, 16ull * pocet);
    TSkupinaIkon s;
    s.adresar.assign(ico.begin(), ico.begin() + 6);
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 16ull * i;
        const std::uint32_t velikost = c.u32(e + 8);
        const std::uint32_t offset = c.u32(e + 12);
        // Each image's bytes must lie inside the file.
        c.potrebuje(offset, velikost);
        s.adresar.insert(s.adresar.end(), ico.begin() + static_cast<std::ptrdiff_t>(e),
                         ico.begin() + static_cast<std::ptrdiff_t>(e + 12));
        // E.g. cislo 5 with two images numbers them 5 and 6 and leaves cislo at 7; the 14-byte
        // entries match the stride that LoadFromResourceName reads.
        zapis16(s.adresar, static_cast<std::uint32_t>(cislo));
        // Each image is kept under its number, to be fetched through ikona.
        s.obrazy[cislo++] = std::vector<std::uint8_t>(ico.begin() + offset, ico.begin() + offset + velikost);
    }
    return s;
}

std::optional<std::vector<std::uint8_t>> TZdrojIkonZeSlozky::skupinaIkon(const std::string& name) const
{
    // A group already read is returned from the cache without touching the folder.
    if (const auto i = skupiny_.find(name); i != skupiny_.end())
        return i->second;
    // A resource name is a plain name: nothing that could leave the folder.
    if (slozka_.empty() || name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return std::nullopt;
    std::string velka = name;
    std::transform(velka.begin(), velka.end(), velka.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    for (const std::string& n : {name, velka}) {
        std::ifstream in(slozka_ + "/" + n + ".ico", std::ios::binary);
        if (!in)
            continue;
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            // dalsi_ is shared by every group of this source, so numbers from different files stay
            // distinct and merge moves the new images in.
            TSkupinaIkon s = SkupinaZeSouboru(obsah(data), dalsi_);
            obrazy_.merge(s.obrazy);
            // Cached under the name as asked, not the upper-case variant that may have been
            // opened.
            return skupiny_[name] = std::move(s.adresar);
        } catch (const EInvalidGraphic&) {
            // A broken file ends the search: the upper-case name is not tried then.
            return std::nullopt;  // an unreadable file is a missing resource
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> TZdrojIkonZeSlozky::ikona(int number) const
{
    // Images exist only after skupinaIkon loaded their group; LoadFromResourceName calls it first.
    const auto i = obrazy_.find(number);
    if (i == obrazy_.end())
        return std::nullopt;
    return i->second;
}

// ---- palettes --------------------------------------------------------------------------------

const TPaleta& DvoubarevnaPaleta()
{
    static const TPaleta p{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    return p;
}

const TPaleta& SystemovychSestnactBarev()
{
    static const TPaleta p{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return p;
}

const TPaleta& Paleta256()
{
    // 216 colours of a 6-step cube, 24 greys from 10 to 240, then the 16 system colours: 256
    // entries, built once.
    static const TPaleta p = [] {
        TPaleta t;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    t.push_back(qRgb(51 * r, 51 * g, 51 * b));
        for (int sed = 10; sed <= 240; sed += 10)
            t.push_back(qRgb(sed, sed, sed));
        t.append(SystemovychSestnactBarev());
        return t;
    }();
    return p;
}

// ---- the platform's icon objects ------------------------------------------------------------

host::Handle VytvorSystemovouIkonu(TSystemovaIkona ikona)
{
    // A colour bitmap of a pixel format of icons and a 1-bit mask of its size (twice its
    // height when there is no colour bitmap).
    const QImage& m = ikona.maska;
    // Without a colour bitmap the icon is monochrome: format 1 and an even mask height, its halves
    // being the AND and XOR bits.
    const bool mono = ikona.barvy.isNull();
    if (m.isNull() || m.format() != QImage::Format_Mono || (mono && (ikona.bity != 1 || m.height() % 2)) ||
        (!mono && (m.size() != ikona.barvy.size() || !platnyFormat(ikona.bity))))
        chyba(SInvalidBitmap);
    TabulkaIkon& t = tabulkaIkon();
    const std::lock_guard<std::mutex> z(t.zamek);
    // Issued under the lock, so concurrent callers get distinct handles.
    const host::Handle h = t.dalsi;
    t.dalsi += 4;
    t.ikony.emplace(h, std::move(ikona));
    return h;
}

// Returns a copy of the stored icon, still usable after the handle is destroyed; an unknown handle
// gives nullopt.
std::optional<TSystemovaIkona> SystemovaIkona(host::Handle handle)
{
    TabulkaIkon& t = tabulkaIkon();
    const std::lock_guard<std::mutex> z(t.zamek);
    const auto i = t.ikony.find(handle);
    if (i == t.ikony.end())
        return std::nullopt;
    return i->second;
}

host::Handle KopirujSystemovouIkonu(host::Handle handle)
{
    std::optional<TSystemovaIkona> ikona = SystemovaIkona(handle);
    // The copy gets a new handle; an unknown handle gives 0.
    return ikona ? VytvorSystemovouIkonu(std::move(*ikona)) : 0;
}

bool ZnicSystemovouIkonu(host::Handle handle)
{
    TabulkaIkon& t = tabulkaIkon();
    const std::lock_guard<std::mutex> z(t.zamek);
    // True only when the handle was in the table.
    return t.ikony.erase(handle) > 0;
}

// ---- one image -----------------------------------------------------------------------------

TExIconImage::TExIconImage(TExIconImage&& o) noexcept { *this = std::move(o); }

TExIconImage& TExIconImage::operator=(TExIconImage&& o) noexcept
{
    // Frees this image's own icon first, then takes the other's handle and leaves it 0, so one
    // object owns the handle.
    if (this != &o) {
        FreeHandle();
        FIsIcon = o.FIsIcon;
        // The other keeps no palette flag, so it reads its palette again if used.
        FHandle = std::exchange(o.FHandle, 0);
        FPalette = std::move(o.FPalette);
        FGotPalette = std::exchange(o.FGotPalette, false);
        FWidth = o.FWidth;
        FHeight = o.FHeight;
        FPixelFormat = o.FPixelFormat;
        FMemoryImage = std::move(o.FMemoryImage);
    }
    return *this;
}

namespace {
// The bitmap part of an image's data (after a cursor's hot spot); empty without data.
std::span<const std::uint8_t> bitmapa(const TExIconImage& img)
{
    // A cursor's 4-byte hot spot is skipped; cursor data shorter than that give an empty span.
    std::span<const std::uint8_t> d = obsah(img.FMemoryImage);
    if (!img.FIsIcon)
        d = d.size() < 4 ? std::span<const std::uint8_t>() : d.subspan(4);
    return d;
}
}  // namespace

bool TExIconImage::jePng() const { return jePngData(bitmapa(*this)); }

QImage TExIconImage::obraz() const
{
    // Data come first; the system icon is drawn only for an image without data, and neither gives
    // a null image.
    const std::span<const std::uint8_t> d = bitmapa(*this);
    if (d.empty()) {
        if (FHandle)
            if (const auto ikona = SystemovaIkona(FHandle))
                return obrazIkony(*ikona);
        return {};
    }
    if (jePngData(d)) {
        QImage img = QImage::fromData(d.data(), static_cast<int>(d.size()), "PNG");
        if (img.isNull())
            chyba(SInvalidIcon);
        return img.convertToFormat(QImage::Format_ARGB32);
    }
    return dibNaObraz(d);
}

host::Handle TExIconImage::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TExIconImage::HandleNeeded()
{
    // An image with a handle, or with data of 44 bytes or fewer, is left alone; Handle then
    // returns the current value.
    if (FHandle || FMemoryImage.size() <= 44)
        return;
    const std::span<const std::uint8_t> d = bitmapa(*this);
    TSystemovaIkona ikona;
    try {
        ikona = ikonaZDat(d);
    } catch (const EInvalidGraphic&) {
        // Any parsing error is reported with the icon message.
        chyba(SInvalidIcon);  // the system makes no icon of such data
    }
    const int sirka = ikona.barvy.width();
    const int vyska = ikona.barvy.height();
    const int format = ikona.bity;
    FHandle = VytvorSystemovouIkonu(std::move(ikona));
    // The size as the data give it (256 still recorded as 0, so the icon can be saved again).
    FWidth = zaznam(sirka);
    // Size, format and, below, palette are taken from what the data gave.
    FHeight = zaznam(vyska);
    FPixelFormat = format;
    // A palette comes from the colour table only for bitmap data; PNG data leave it to
    // PaletteNeeded.
    if (format <= 8 && !jePngData(d)) {
        FPalette = paletaDib(d);
        FGotPalette = true;
    }
}

const TPaleta& TExIconImage::PaletteHandle()
{
    PaletteNeeded();
    return FPalette;
}

void TExIconImage::PaletteNeeded()
{
    // Computed once: FGotPalette stays set even when the result is empty, until FreeHandle clears
    // it.
    if (FGotPalette)
        return;
    // Set before reading, so a throwing parse leaves the palette empty and is not retried.
    FGotPalette = true;
    const std::span<const std::uint8_t> d = bitmapa(*this);
    if (!d.empty()) {
        if (!jePngData(d))
            FPalette = paletaDib(d);
    } else if (FHandle) {
        const auto ikona = SystemovaIkona(FHandle);
        // A handle-only image above 8 bits keeps an empty palette.
        if (ikona && ikona->bity <= 8)
            FPalette = ikona->barvy.isNull() ? DvoubarevnaPaleta() : ikona->barvy.colorTable();
    }
}

const std::vector<std::uint8_t>& TExIconImage::MemoryImage()
{
    ImageNeeded();
    return FMemoryImage;
}

void TExIconImage::ImageNeeded()
{
    // Existing data are kept; only a handle-only image is converted, and one with neither throws
    // SInvalidIcon.
    if (!FMemoryImage.empty())
        return;
    const std::optional<TSystemovaIkona> ikona = FHandle ? SystemovaIkona(FHandle) : std::nullopt;
    if (!ikona)
        chyba(SInvalidIcon);
    std::vector<std::uint8_t> data;
    // A cursor gets a zero hot spot, the icon holding none.
    if (!FIsIcon)
        data.assign(4, 0);  // the hot spot: not known from the icon
    std::vector<std::uint8_t> dib;
    if (ikona->barvy.isNull()) {
        // Monochrome: the mask bitmap's header and bits alone (its upper half is the AND mask,
        // its lower half the XOR bits).
        const int h = ikona->maska.height() / 2;
        // The lower half of the mask becomes a 1-bit indexed picture and the upper half its mask.
        QImage xorBity = ikona->maska.copy(0, h, ikona->maska.width(), h).convertToFormat(QImage::Format_Indexed8);
        xorBity.setColorTable(DvoubarevnaPaleta());
        dib = dibZObrazu(xorBity, ikona->maska.copy(0, 0, ikona->maska.width(), h), 1, DvoubarevnaPaleta(), false);
    } else {
        TPaleta paleta;
        if (FPixelFormat <= 8) {
            // PaletteHandle reads the icon's own colour table, so the indexes usually survive
            // unchanged; the format's default is the fallback.
            paleta = PaletteHandle();
            if (paleta.isEmpty())
                paleta = paletaFormatu(FPixelFormat);
        }
        // Without clearing, colour pixels under the mask are written as the icon holds them.
        dib = dibZObrazu(ikona->barvy, ikona->maska, FPixelFormat, paleta, false);  // the bits as the icon holds them
    }
    data.insert(data.end(), dib.begin(), dib.end());
    FMemoryImage = std::move(data);
}

void TExIconImage::FreeHandle()
{
    // Destroys the system icon; the cached palette is dropped too, as it may have come from the
    // handle.
    if (FHandle)
        ZnicSystemovouIkonu(FHandle);
    FHandle = 0;
    FPalette.clear();
    FGotPalette = false;
}

// ---- the graphic ---------------------------------------------------------------------------

namespace {
// An image with size and format but neither data nor handle, which GetEmpty reports as empty.
std::shared_ptr<TExIconImage> prazdnyObraz(bool isIcon, int w, int h, int format)
{
    auto img = std::make_shared<TExIconImage>();
    img->FIsIcon = isIcon;
    img->FWidth = w;
    img->FHeight = h;
    img->FPixelFormat = format;
    return img;
}
}  // namespace

TExIconCursor::TExIconCursor(bool isIcon) : FIsIcon(isIcon)
{
    // One empty 32 by 32 image at 4 bits, so index 0 is valid from the start.
    FImages.push_back(prazdnyObraz(isIcon, kStandardniVelikost, kStandardniVelikost, 4));
}

void TExIconCursor::zmena() const
{
    // Callers without a handler get no notification.
    if (OnChange)
        OnChange();
}

TExIconImage& TExIconCursor::aktualni() const
{
    // An index outside the list throws; e.g. after loading a directory of zero images, index 0 is
    // invalid.
    if (FCurrentImage < 0 || FCurrentImage >= ImageCount())
        throw std::out_of_range("Index obrázku ikony mimo rozsah.");
    return *FImages[static_cast<std::size_t>(FCurrentImage)];
}

void TExIconCursor::LoadFromStream(std::span<const std::uint8_t> data)
{
    const Cteni c{data};
    // Type 1 for icons, 2 for cursors; a file of the other kind is rejected.
    if (c.u16(0) != 0 || c.u16(2) != (FIsIcon ? 1 : 2))
        chyba(SInvalidIcon);
    const std::uint16_t pocet = c.u16(4);
    // The old images are dropped before the entries are read; if an entry then fails, the images
    // read so far stay and OnChange is not called.
    FImages.clear();
    FCurrentImage = 0;
    c.potrebuje(6, 16ull * pocet);
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 16ull * i;
        const std::uint32_t velikost = c.u32(e + 8);
        const std::uint32_t offset = c.u32(e + 12);
        c.potrebuje(offset, velikost);
        // Width and height come from bytes 0 and 1 of the entry, a 256 kept as the recorded 0.
        FImages.push_back(std::make_shared<TExIconImage>(noveData(data.subspan(offset, velikost), FIsIcon, c.u8(e), c.u8(e + 1))));
    }
    zmena();
}

void TExIconCursor::LoadFromResourceName(const TZdrojIkon& instance, const std::string& resName)
{
    const auto skupina = instance.skupinaIkon(resName);
    if (!skupina)
        throw std::runtime_error("Zdroj ikony " + resName + " nebyl nalezen.");
    const Cteni c{obsah(*skupina)};
    if (c.u16(0) != 0 || c.u16(2) != (FIsIcon ? 1 : 2))
        chyba(SInvalidIcon);
    const std::uint16_t pocet = c.u16(4);
    // Group entries are 14 bytes, their last two the image number that ikona looks up.
    c.potrebuje(6, 14ull * pocet);
    FImages.clear();
    FCurrentImage = 0;
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 14ull * i;
        const auto clen = instance.ikona(c.u16(e + 12));
        if (!clen)
            chyba(SInvalidIcon);
        int w = c.u8(e), h = c.u8(e + 1);
        // A cursor group stores 16-bit width and height at offsets 0 and 2 instead.
        if (!FIsIcon) {
            w = c.u16(e);
            h = c.u16(e + 2);
        }
        FImages.push_back(std::make_shared<TExIconImage>(noveData(obsah(*clen), FIsIcon, w, h)));
    }
    zmena();
}

std::vector<std::uint8_t> TExIconCursor::SaveToStream() const
{
    // Every image gets its data first (one held only as a system icon is read from it).
    for (const auto& img : FImages)
        img->ImageNeeded();
    // Header: reserved 0, type 1 or 2, image count.
    std::vector<std::uint8_t> out;
    zapis16(out, 0);
    zapis16(out, FIsIcon ? 1 : 2);
    zapis16(out, static_cast<std::uint32_t>(FImages.size()));
    // Image data start after the 6-byte header and the 16-byte entries: two images start at 38.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * FImages.size());
    for (const auto& img : FImages) {
        // Recorded sizes must fit a byte; 256 is kept as 0 by zaznam.
        if (img->FWidth < 0 || img->FWidth > 255 || img->FHeight < 0 || img->FHeight > 255)
            throw std::out_of_range("Rozměr obrázku ikony mimo rozsah 0 až 255.");
        out.push_back(static_cast<std::uint8_t>(img->FWidth));
        out.push_back(static_cast<std::uint8_t>(img->FHeight));
        // Colour count, reserved byte, one plane, then the bit count; bitPocet throws for format
        // 15.
        out.push_back(bitPocitani(img->FPixelFormat));
        out.push_back(0);
        zapis16(out, 1);
        zapis16(out, static_cast<std::uint32_t>(bitPocet(img->FPixelFormat)));
        zapis32(out, static_cast<std::uint32_t>(img->FMemoryImage.size()));
        zapis32(out, offset);
        offset += static_cast<std::uint32_t>(img->FMemoryImage.size());
    }
    for (const auto& img : FImages)
        out.insert(out.end(), img->FMemoryImage.begin(), img->FMemoryImage.end());
    return out;
}

void TExIconCursor::SaveImageToFile(const std::string& fileName) const
{
    // A one-image graphic of the same kind sharing the current image; at() throws when the index
    // is out of range.
    TExIconCursor jeden(FIsIcon);
    jeden.FImages = {FImages.at(static_cast<std::size_t>(FCurrentImage))};
    const std::vector<std::uint8_t> data = jeden.SaveToStream();
    // Complete or not at all: a file cut off half-written would look like a saved icon.
    try {
        // Any failure of the write becomes a runtime_error naming the file.
        platform::writeFileAtomic(fileName,
                                  std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } catch (const std::exception&) {
        throw std::runtime_error("Soubor " + fileName + " nelze zapsat.");
    }
}

void TExIconCursor::LoadFromFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("Soubor " + fileName + " nelze otevřít.");
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is read into memory and parsed by LoadFromStream.
    LoadFromStream(obsah(data));
}

// ---- clipboard -------------------------------------------------------------------------------

void TExIconCursor::SaveToClipboardFormat(QString& format, QByteArray& data) const
{
    TExIconImage& img = aktualni();
    // Makes data for a handle-only image first.
    img.ImageNeeded();
    std::span<const std::uint8_t> d = bitmapa(img);
    std::vector<std::uint8_t> dib;
    // PNG data become a 32-bit bitmap with the mask from alpha and cleared masked pixels.
    if (jePngData(d)) {  // a compressed image goes as the 32-bit bitmap of its picture
        const QImage obr = img.obraz();
        dib = dibZObrazu(obr, maskaZAlfy(obr), 32, {}, true);
    } else {
        // Parsed only to throw on a bad header; the data go out as stored, mask included.
        rozeberDib(d);  // the header is there
        dib.assign(d.begin(), d.end());
    }
    // The clipboard's bitmap has the image's own height.
    const std::int32_t vyska = Cteni{obsah(dib)}.i32(8) / 2;
    for (int i = 0; i < 4; ++i)
        dib[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(vyska) >> (8 * i));
    format = QString::fromLatin1(FormatDib);
    data = QByteArray(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
}

void TExIconCursor::LoadFromClipboardFormat(const QString& format, const QByteArray& data)
{
    if (format != QLatin1String(FormatDib) || data.isEmpty())
        chyba(SInvalidIcon);
    std::vector<std::uint8_t> blok(data.begin(), data.end());
    const Cteni c{obsah(blok)};
    // The clipboard's height is the picture's own; doubling it, e.g. 32 to 64, lets rozeberDib
    // read the block as icon data.
    const std::int32_t vyska = c.i32(8);
    if (vyska <= 0 || vyska > kMaxRozmer)  // a top-down bitmap has no place for a mask
        chyba(SInvalidIcon);
    for (int i = 0; i < 4; ++i)
        blok[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(2 * vyska) >> (8 * i));
    const Dib d = rozeberDib(obsah(blok));
    // The block whole when it holds the mask; else its bitmap with an empty (opaque) mask.
    const std::uint64_t konec = d.maska + d.radekMasky * d.vyska;
    // With a full mask the block is cut just after it; without, it is cut at the mask and the
    // second resize appends zero bits, an all-opaque mask.
    blok.resize(d.maMasku ? konec : d.maska);
    blok.resize(konec, 0);
    auto img = std::make_shared<TExIconImage>();
    // The new image is an icon or cursor as the current one is, and replaces only that image.
    img->FIsIcon = aktualni().FIsIcon;
    img->FWidth = zaznam(d.sirka);
    img->FHeight = zaznam(d.vyska);
    img->FPixelFormat = formatZHlavicky(static_cast<std::uint16_t>(d.bity), d.komprese);
    if (!img->FIsIcon)
        img->FMemoryImage.assign(4, 0);
    img->FMemoryImage.insert(img->FMemoryImage.end(), blok.begin(), blok.end());
    FImages[static_cast<std::size_t>(FCurrentImage)] = std::move(img);
    zmena();
}

// ---- assignment ------------------------------------------------------------------------------

void TExIconCursor::Assign(const TExIconCursor& source)
{
    if (&source == this)
        return;
    // The image objects are shared with the source, not copied.
    FImages = source.FImages;
    TransparentColor = source.TransparentColor;
    FCurrentImage = source.FCurrentImage;
    zmena();
}

void TExIconCursor::Assign(const QImage& bitmap, std::optional<QColor> transparentColor)
{
    if (bitmap.isNull())
        chyba(SInvalidBitmap);
    // A bitmap's own transparency: its alpha, else its transparent colour.
    if (!transparentColor && !bitmap.hasAlphaChannel())
        transparentColor = QColor(bitmap.pixel(0, bitmap.height() - 1));
    // Without alpha or a given colour, the bottom-left pixel's colour was made transparent above;
    // the current format and, at palette depths, the current palette are kept, the size taken from
    // the bitmap.
    const int format = PixelFormat();
    prestav(bitmap.convertToFormat(QImage::Format_ARGB32), transparentColor, bitmap.width(), bitmap.height(), format, format <= 8 ? GetPalette() : TPaleta());
}

void TExIconCursor::Assign(const QClipboard& clipboard)
{
    const QMimeData* obsahSchranky = clipboard.mimeData();
    const QString format = QString::fromLatin1(FormatDib);
    // Missing clipboard data give an empty array, which LoadFromClipboardFormat rejects.
    LoadFromClipboardFormat(format, obsahSchranky ? obsahSchranky->data(format) : QByteArray());
}

void TExIconCursor::Assign(std::nullptr_t)
{
    const TExIconImage& img = aktualni();
    // Empties the current image but keeps its recorded size and format.
    FImages[static_cast<std::size_t>(FCurrentImage)] = prazdnyObraz(img.FIsIcon, img.FWidth, img.FHeight, img.FPixelFormat);
    zmena();
}

void TExIconCursor::AssignTo(QImage& bitmap) const
{
    // An empty graphic still gives a bitmap of its recorded size, 0 read as 256.
    QImage img = GetEmpty() ? QImage() : aktualni().obraz();
    const int w = img.isNull() ? skutecny(Width()) : img.width();
    const int h = img.isNull() ? skutecny(Height()) : img.height();
    // No alpha here: transparent parts show TransparentColor, which fills the bitmap before the
    // picture is drawn.
    QImage out(w, h, QImage::Format_RGB888);
    out.fill(TransparentColor);
    if (!img.isNull()) {
        QPainter p(&out);
        p.drawImage(0, 0, img);
    }
    bitmap = std::move(out);
}

void TExIconCursor::AssignTo(QClipboard& clipboard) const
{
    QString format;
    QByteArray data;
    SaveToClipboardFormat(format, data);
    auto* mime = new QMimeData;
    mime->setData(format, data);
    clipboard.setMimeData(mime);  // the clipboard owns it
}

// ---- images, handles, size, format ------------------------------------------------------------

void TExIconCursor::setCurrentImage(int index)
{
    if (index < 0 || index >= ImageCount())
        throw std::out_of_range("Index obrázku ikony mimo rozsah.");
    // OnChange is called only for an actual change of index.
    if (index != FCurrentImage) {
        FCurrentImage = index;
        zmena();
    }
}

const TExIconImage& TExIconCursor::GetImage(int index) const
{
    if (index < 0 || index >= ImageCount())
        throw std::out_of_range("Index obrázku ikony mimo rozsah.");
    return *FImages[static_cast<std::size_t>(index)];
}

// May create the system icon on demand, changing the image although the graphic is const.
host::Handle TExIconCursor::Handle() const { return aktualni().Handle(); }

void TExIconCursor::SetHandle(host::Handle value)
{
    // The current image's size and format carry over when the handle is 0.
    const TExIconImage& stary = aktualni();
    // The icon the current image already holds: a new image holding it would see the old one
    // destroy that very icon when it is replaced. The picture stays as it is.
    if (value && value == stary.FHandle)
        return;
    auto img = prazdnyObraz(FIsIcon, stary.FWidth, stary.FHeight, stary.FPixelFormat);
    if (value) {
        const std::optional<TSystemovaIkona> ikona = SystemovaIkona(value);
        if (!ikona)
            chyba(SInvalidBitmap);
        const bool mono = ikona->barvy.isNull();
        // A monochrome icon's size comes from its mask, whose height is doubled.
        img->FWidth = zaznam(mono ? ikona->maska.width() : ikona->barvy.width());
        img->FHeight = zaznam(mono ? ikona->maska.height() / 2 : ikona->barvy.height());
        img->FPixelFormat = ikona->bity;
        img->FHandle = value;
    }
    FImages[static_cast<std::size_t>(FCurrentImage)] = std::move(img);
    zmena();
}

host::Handle TExIconCursor::Releasehandle()
{
    // Handle creates the icon from data when needed.
    TExIconImage& img = aktualni();
    const host::Handle h = img.Handle();
    if (!h)
        return 0;
    // When another graphic shares this image the handle stays with it and the caller gets a copy.
    if (FImages[static_cast<std::size_t>(FCurrentImage)].use_count() > 1)
        return KopirujSystemovouIkonu(h);
    img.ImageNeeded();  // the picture stays with the graphic as its data
    // Detached from the image, so FreeHandle will not destroy it; the caller now owns it.
    img.FHandle = 0;
    return h;
}

// An empty image list reports 0 for width, height and format.
int TExIconCursor::Width() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FWidth; }
int TExIconCursor::Height() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FHeight; }
int TExIconCursor::PixelFormat() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FPixelFormat; }

bool TExIconCursor::GetEmpty() const
{
    if (FImages.empty())
        return true;
    const TExIconImage& img = GetImage(FCurrentImage);
    // Empty means neither a handle nor data.
    return !img.FHandle && img.FMemoryImage.empty();
}

void TExIconCursor::prestav(const QImage& zdroj, std::optional<QColor> pruhledna, int sirka, int vyska, int format,
                            TPaleta paleta)
{
    // Palette depths without a palette get the format's default.
    if (format <= 8 && paleta.isEmpty())
        paleta = paletaFormatu(format);
    // The source stretched onto the new size (nearest pixels, as bitmaps are stretched).
    QImage natazeny(sirka, vyska, QImage::Format_ARGB32_Premultiplied);
    if (natazeny.isNull())
        chyba(SInvalidBitmap);
    natazeny.fill(Qt::transparent);
    if (!zdroj.isNull()) {
        QPainter p(&natazeny);
        p.drawImage(QRect(0, 0, sirka, vyska), zdroj);
    }
    // Back to straight alpha so alpha and colour can be compared per pixel.
    natazeny = natazeny.convertToFormat(QImage::Format_ARGB32);
    // Transparent: what the source leaves transparent, and its transparent colour.
    QImage maska = maskaZAlfy(natazeny);
    // Only fully opaque pixels equal in RGB to the transparent colour are added to the mask.
    if (pruhledna)
        for (int y = 0; y < vyska; ++y)
            for (int x = 0; x < sirka; ++x)
                if (qAlpha(natazeny.pixel(x, y)) == 255 && (natazeny.pixel(x, y) & 0xFFFFFF) == (pruhledna->rgb() & 0xFFFFFF))
                    maska.setPixel(x, y, 1);
    // Below 32 bits the colours are the source drawn on black; at 32 bits they keep its alpha.
    QImage barvy = natazeny;
    if (format != 32) {
        barvy = QImage(sirka, vyska, QImage::Format_RGB32);
        barvy.fill(Qt::black);
        QPainter p(&barvy);
        p.drawImage(0, 0, natazeny);
    }
    auto img = std::make_shared<TExIconImage>();
    img->FIsIcon = FIsIcon;
    img->FWidth = zaznam(sirka);
    img->FHeight = zaznam(vyska);
    img->FPixelFormat = format;
    if (!FIsIcon)
        img->FMemoryImage.assign(4, 0);
    // Masked pixels are cleared, so at 32 bits they are also fully transparent in alpha.
    const std::vector<std::uint8_t> dib = dibZObrazu(barvy, maska, format, paleta, true);
    img->FMemoryImage.insert(img->FMemoryImage.end(), dib.begin(), dib.end());
    FImages[static_cast<std::size_t>(FCurrentImage)] = std::move(img);
    zmena();
}

void TExIconCursor::prestavSam(int sirka, int vyska, int format, const TPaleta& paleta)
{
    // Sizes from 0 to kMaxRozmer; 0 means 256, e.g. SetWidth(0) makes the picture 256 pixels wide.
    if (sirka < 0 || sirka > kMaxRozmer || vyska < 0 || vyska > kMaxRozmer)
        throw std::out_of_range("Rozměr obrázku ikony mimo rozsah.");
    // The current picture is redrawn at the new size and format, TransparentColor adding to its
    // mask.
    prestav(aktualni().obraz(), TransparentColor, skutecny(sirka), skutecny(vyska), format, paleta);
}

void TExIconCursor::SetWidth(int value)
{
    // Nothing happens for an unchanged value; palette depths keep their current palette.
    if (value != Width())
        prestavSam(value, Height(), PixelFormat(), PixelFormat() <= 8 ? GetPalette() : TPaleta());
}

void TExIconCursor::SetHeight(int value)
{
    if (value != Height())
        prestavSam(Width(), value, PixelFormat(), PixelFormat() <= 8 ? GetPalette() : TPaleta());
}

void TExIconCursor::SetPixelFormat(int value)
{
    if (!platnyFormat(value))
        chyba(SInvalidPixelFormat);
    // A new format takes its default palette, not the current one.
    if (value != PixelFormat())
        prestavSam(Width(), Height(), value, paletaFormatu(value));
}

TPaleta TExIconCursor::GetPalette() const { return aktualni().PaletteHandle(); }

void TExIconCursor::SetPalette(const TPaleta& value)
{
    const auto n = value.size();
    // A palette of 0 or more than 256 entries changes no image: the cached palette is cleared and
    // marked read, so GetPalette returns it empty.
    if (n < 1 || n > 256) {
        TExIconImage& img = aktualni();
        img.FPalette.clear();
        img.FGotPalette = true;
        return;
    }
    // Format by count: 2 entries give 1 bit, 3 to 16 give 4, 17 to 256 give 8; e.g. 20 entries
    // give 8 bits.
    prestavSam(Width(), Height(), n <= 2 ? 1 : n <= 16 ? 4 : 8, value);
    // The rebuilt image is new, so the given palette is cached on it after prestavSam rather than
    // read back from its data.
    aktualni().FPalette = value;
    aktualni().FGotPalette = true;
}

void TExIconCursor::Draw(QPainter& canvas, const QRect& rect) const
{
    if (GetEmpty())
        return;
    // The picture is stretched into the rectangle.
    const QImage img = GetImage(FCurrentImage).obraz();
    if (!img.isNull())
        canvas.drawImage(rect, img);
}

QIcon TExIconCursor::NaIkonu() const
{
    QIcon ikona;
    // One pixmap per image that yields a picture; empty images are skipped.
    for (const auto& i : FImages) {
        const QImage img = i->obraz();
        if (!img.isNull())
            ikona.addPixmap(QPixmap::fromImage(img));
    }
    return ikona;
}

}  // namespace plg
