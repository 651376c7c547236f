#include "framework/ui/ex_icon.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include <QPainter>
#include <QPixmap>
#include <QRect>


namespace plg {

const char* const SInvalidIcon = "Invalid Icon or Cursor";
const char* const SInvalidBitmap = "Invalid Bitmap";
const char* const SInvalidPixelFormat = "Pixel Format Not Valid for Icons or Cursors";

namespace {

constexpr int kStandardniVelikost = 32;
// Larger pictures than this are no icons; the limit also bounds what a hostile header can
// make us allocate.
constexpr std::int64_t kMaxRozmer = 4096;
constexpr std::size_t kHlavickaDib = 40;

[[noreturn]] void chyba(const char* text) { throw EInvalidGraphic(text); }

// Little-endian reads, each checked against the buffer.
struct Cteni {
    std::span<const std::uint8_t> d;
    void potrebuje(std::uint64_t offset, std::uint64_t size) const
    {
        if (offset > d.size() || size > d.size() - offset)
            chyba(SInvalidIcon);
    }
    std::uint8_t u8(std::uint64_t o) const { potrebuje(o, 1); return d[o]; }
    std::uint16_t u16(std::uint64_t o) const
    {
        potrebuje(o, 2);
        return static_cast<std::uint16_t>(d[o] | (d[o + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t o) const
    {
        potrebuje(o, 4);
        return static_cast<std::uint32_t>(d[o]) | (static_cast<std::uint32_t>(d[o + 1]) << 8) |
               (static_cast<std::uint32_t>(d[o + 2]) << 16) | (static_cast<std::uint32_t>(d[o + 3]) << 24);
    }
    std::int32_t i32(std::uint64_t o) const { return static_cast<std::int32_t>(u32(o)); }
};

void zapis16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void zapis32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    zapis16(out, v & 0xFFFF);
    zapis16(out, v >> 16);
}

constexpr std::uint8_t kPngPodpis[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

int formatZHlavicky(std::uint16_t bity, std::uint32_t komprese)
{
    switch (bity) {
    case 1: case 4: case 8: case 24: case 32:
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
    chyba(SInvalidPixelFormat);
}

Dib rozeberDib(std::span<const std::uint8_t> data)
{
    const Cteni c{data};
    Dib d;
    d.hlavicka = c.u32(0);
    if (d.hlavicka < kHlavickaDib || d.hlavicka > data.size())
        chyba(SInvalidIcon);
    const std::int64_t w = c.i32(4);
    const std::int64_t h2 = c.i32(8);
    const std::uint16_t bity = c.u16(14);
    d.komprese = c.u32(16);
    formatZHlavicky(bity, d.komprese);
    if (w <= 0 || h2 <= 0 || w > kMaxRozmer || h2 / 2 > kMaxRozmer)
        chyba(SInvalidIcon);
    d.sirka = static_cast<int>(w);
    d.vyska = static_cast<int>(h2 / 2);
    if (d.vyska == 0)
        chyba(SInvalidIcon);
    d.bity = bity;
    std::uint64_t za = d.hlavicka;
    if (d.komprese == 3) {  // bit-field masks follow a 40-byte header
        if (d.hlavicka == kHlavickaDib) {
            c.potrebuje(za, 12);
            za += 12;
        }
        for (int i = 0; i < 3; ++i)
            d.masky[i] = c.u32(kHlavickaDib + 4 * i);
    }
    if (bity <= 8) {
        const std::uint32_t pouzito = c.u32(32);
        const std::uint32_t nejvic = 1u << bity;
        if (pouzito > nejvic)
            chyba(SInvalidIcon);
        d.barev = pouzito ? pouzito : nejvic;
    }
    d.tabulka = za;
    d.barvy = d.tabulka + 4ull * d.barev;
    d.radekBarev = ((static_cast<std::uint64_t>(d.sirka) * bity + 31) / 32) * 4;
    d.maska = d.barvy + d.radekBarev * d.vyska;
    d.radekMasky = ((static_cast<std::uint64_t>(d.sirka) + 31) / 32) * 4;
    c.potrebuje(0, d.maska);  // header, table and colour bits must be there
    d.maMasku = d.maska + d.radekMasky * d.vyska <= data.size();
    return d;
}

// The pixel format of an image's data (a PNG's from its header chunk).
int formatObrazu(std::span<const std::uint8_t> data)
{
    if (jePngData(data)) {
        const Cteni c{data};
        // IHDR: length, type, width, height, bit depth, colour type.
        if (c.u32(12) != 0x52444849u)  // "IHDR" read little-endian
            chyba(SInvalidIcon);
        const int hloubka = c.u8(24);
        switch (c.u8(25)) {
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
    const std::size_t zacatek = isIcon ? 0 : 4;  // a cursor's hot spot comes first
    if (data.size() < zacatek)
        chyba(SInvalidIcon);
    const std::span<const std::uint8_t> obraz = data.subspan(zacatek);
    TExIconImage img;
    img.FIsIcon = isIcon;
    img.FWidth = w;
    img.FHeight = h;
    img.FPixelFormat = formatObrazu(obraz);
    img.FMemoryImage.assign(data.begin(), data.end());
    if (!jePngData(obraz))  // formatObrazu checked the header is there
        std::fill_n(img.FMemoryImage.begin() + static_cast<std::ptrdiff_t>(zacatek) + 20, 4, 0);
    return img;
}

std::uint8_t bitPocitani(int format)  // the entries' colour count and bit count by format
{
    switch (format) {
    case 1: return 2;
    case 4: return 16;
    default: return 0;
    }
}

int bitPocet(int format)
{
    switch (format) {
    case 1: case 4: return 0;
    case 8: case 16: case 24: case 32: return format;
    default: chyba(SInvalidIcon);
    }
}

int slozka(std::uint32_t v, std::uint32_t maska)
{
    if (!maska)
        return 0;
    int posun = 0;
    while (!((maska >> posun) & 1))
        ++posun;
    const std::uint32_t m = maska >> posun;
    const std::uint32_t x = (v >> posun) & m;
    return static_cast<int>(x * 255 / m);
}

QImage dibNaObraz(std::span<const std::uint8_t> data)
{
    const Dib d = rozeberDib(data);
    const Cteni c{data};
    QImage img(d.sirka, d.vyska, QImage::Format_ARGB32);
    if (img.isNull())
        chyba(SInvalidIcon);
    bool alfa = false;
    for (int y = 0; y < d.vyska; ++y) {
        const std::uint64_t radek = d.barvy + d.radekBarev * (d.vyska - 1 - y);  // bottom-up
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < d.sirka; ++x) {
            QRgb p = qRgb(0, 0, 0);
            if (d.bity <= 8) {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * d.bity;
                const std::uint8_t b = data[radek + bit / 8];
                const unsigned idx = (b >> (8 - d.bity - bit % 8)) & ((1u << d.bity) - 1);
                if (idx < d.barev) {
                    const std::uint64_t t = d.tabulka + 4ull * idx;
                    p = qRgb(data[t + 2], data[t + 1], data[t]);
                }
            } else if (d.bity == 16) {
                const std::uint32_t v = c.u16(radek + 2ull * x);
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
                alfa = alfa || data[o + 3] != 0;
            }
            out[x] = p;
        }
    }
    // A 32-bit image carries its own transparency; any other (and a 32-bit one whose alpha is
    // all zero) is transparent where the AND mask is set. A missing mask counts as opaque.
    const bool podleMasky = d.bity != 32 || !alfa;
    for (int y = 0; y < d.vyska; ++y) {
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        const std::uint64_t radek = d.maska + d.radekMasky * (d.vyska - 1 - y);
        for (int x = 0; x < d.sirka; ++x) {
            const bool pruhledny = d.maMasku && ((data[radek + x / 8] >> (7 - x % 8)) & 1);
            if (podleMasky)
                out[x] = pruhledny ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
        }
    }
    return img;
}

std::span<const std::uint8_t> obsah(const std::vector<std::uint8_t>& v) { return {v.data(), v.size()}; }

}  // namespace

// ---- icon files as groups -----------------------------------------------------------------

TSkupinaIkon SkupinaZeSouboru(std::span<const std::uint8_t> ico, int& cislo)
{
    const Cteni c{ico};
    if (c.u16(0) != 0 || c.u16(2) != 1)
        chyba(SInvalidIcon);
    const std::uint16_t pocet = c.u16(4);
    c.potrebuje(6, 16ull * pocet);
    TSkupinaIkon s;
    s.adresar.assign(ico.begin(), ico.begin() + 6);
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 16ull * i;
        const std::uint32_t velikost = c.u32(e + 8);
        const std::uint32_t offset = c.u32(e + 12);
        c.potrebuje(offset, velikost);
        s.adresar.insert(s.adresar.end(), ico.begin() + static_cast<std::ptrdiff_t>(e),
                         ico.begin() + static_cast<std::ptrdiff_t>(e + 12));
        zapis16(s.adresar, static_cast<std::uint32_t>(cislo));
        s.obrazy[cislo++] = std::vector<std::uint8_t>(ico.begin() + offset, ico.begin() + offset + velikost);
    }
    return s;
}

std::optional<std::vector<std::uint8_t>> TZdrojIkonZeSlozky::skupinaIkon(const std::string& name) const
{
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
            TSkupinaIkon s = SkupinaZeSouboru(obsah(data), dalsi_);
            obrazy_.merge(s.obrazy);
            return skupiny_[name] = std::move(s.adresar);
        } catch (const EInvalidGraphic&) {
            return std::nullopt;  // an unreadable file is a missing resource
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> TZdrojIkonZeSlozky::ikona(int number) const
{
    const auto i = obrazy_.find(number);
    if (i == obrazy_.end())
        return std::nullopt;
    return i->second;
}

// ---- one image -----------------------------------------------------------------------------

bool TExIconImage::jePng() const { return jePngData(obsah(FMemoryImage)); }

QImage TExIconImage::obraz() const
{
    std::span<const std::uint8_t> d = obsah(FMemoryImage);
    if (!FIsIcon) {
        if (d.size() < 4)
            return {};
        d = d.subspan(4);  // the hot spot
    }
    if (d.empty())
        return {};
    if (jePngData(d)) {
        QImage img = QImage::fromData(d.data(), static_cast<int>(d.size()), "PNG");
        if (img.isNull())
            chyba(SInvalidIcon);
        return img.convertToFormat(QImage::Format_ARGB32);
    }
    return dibNaObraz(d);
}

// ---- the graphic ---------------------------------------------------------------------------

TExIconCursor::TExIconCursor(bool isIcon) : FIsIcon(isIcon)
{
    TExIconImage img;
    img.FIsIcon = isIcon;
    img.FWidth = kStandardniVelikost;
    img.FHeight = kStandardniVelikost;
    img.FPixelFormat = 4;
    FImages.push_back(std::move(img));
}

void TExIconCursor::zmena() const
{
    if (OnChange)
        OnChange();
}

void TExIconCursor::LoadFromStream(std::span<const std::uint8_t> data)
{
    const Cteni c{data};
    if (c.u16(0) != 0 || c.u16(2) != (FIsIcon ? 1 : 2))
        chyba(SInvalidIcon);
    const std::uint16_t pocet = c.u16(4);
    FImages.clear();
    FCurrentImage = 0;
    c.potrebuje(6, 16ull * pocet);
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 16ull * i;
        const std::uint32_t velikost = c.u32(e + 8);
        const std::uint32_t offset = c.u32(e + 12);
        c.potrebuje(offset, velikost);
        FImages.push_back(noveData(data.subspan(offset, velikost), FIsIcon, c.u8(e), c.u8(e + 1)));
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
    c.potrebuje(6, 14ull * pocet);
    FImages.clear();
    FCurrentImage = 0;
    for (int i = 0; i < pocet; ++i) {
        const std::uint64_t e = 6 + 14ull * i;
        const auto clen = instance.ikona(c.u16(e + 12));
        if (!clen)
            chyba(SInvalidIcon);
        int w = c.u8(e), h = c.u8(e + 1);
        if (!FIsIcon) {
            w = c.u16(e);
            h = c.u16(e + 2);
        }
        FImages.push_back(noveData(obsah(*clen), FIsIcon, w, h));
    }
    zmena();
}

std::vector<std::uint8_t> TExIconCursor::SaveToStream() const
{
    std::vector<std::uint8_t> out;
    zapis16(out, 0);
    zapis16(out, FIsIcon ? 1 : 2);
    zapis16(out, static_cast<std::uint32_t>(FImages.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * FImages.size());
    for (const TExIconImage& img : FImages) {
        if (img.FWidth < 0 || img.FWidth > 255 || img.FHeight < 0 || img.FHeight > 255)
            throw std::out_of_range("Rozměr obrázku ikony mimo rozsah 0 až 255.");
        if (img.FMemoryImage.empty())
            chyba(SInvalidIcon);
        out.push_back(static_cast<std::uint8_t>(img.FWidth));
        out.push_back(static_cast<std::uint8_t>(img.FHeight));
        out.push_back(bitPocitani(img.FPixelFormat));
        out.push_back(0);
        zapis16(out, 1);
        zapis16(out, static_cast<std::uint32_t>(bitPocet(img.FPixelFormat)));
        zapis32(out, static_cast<std::uint32_t>(img.FMemoryImage.size()));
        zapis32(out, offset);
        offset += static_cast<std::uint32_t>(img.FMemoryImage.size());
    }
    for (const TExIconImage& img : FImages)
        out.insert(out.end(), img.FMemoryImage.begin(), img.FMemoryImage.end());
    return out;
}

void TExIconCursor::SaveImageToFile(const std::string& fileName) const
{
    TExIconCursor jeden(FIsIcon);
    jeden.FImages = {FImages.at(static_cast<std::size_t>(FCurrentImage))};
    const std::vector<std::uint8_t> data = jeden.SaveToStream();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("Soubor " + fileName + " nelze zapsat.");
}

void TExIconCursor::LoadFromFile(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("Soubor " + fileName + " nelze otevřít.");
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromStream(obsah(data));
}

void TExIconCursor::setCurrentImage(int index)
{
    if (index < 0 || index >= ImageCount())
        throw std::out_of_range("Index obrázku ikony mimo rozsah.");
    if (index != FCurrentImage) {
        FCurrentImage = index;
        zmena();
    }
}

const TExIconImage& TExIconCursor::GetImage(int index) const
{
    if (index < 0 || index >= ImageCount())
        throw std::out_of_range("Index obrázku ikony mimo rozsah.");
    return FImages[static_cast<std::size_t>(index)];
}

int TExIconCursor::Width() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FWidth; }
int TExIconCursor::Height() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FHeight; }
int TExIconCursor::PixelFormat() const { return FImages.empty() ? 0 : GetImage(FCurrentImage).FPixelFormat; }
bool TExIconCursor::GetEmpty() const { return FImages.empty() || GetImage(FCurrentImage).FMemoryImage.empty(); }

void TExIconCursor::Draw(QPainter& canvas, const QRect& rect) const
{
    if (GetEmpty())
        return;
    const QImage img = GetImage(FCurrentImage).obraz();
    canvas.drawImage(rect, img);
}

QImage TExIconCursor::AssignToBitmap() const
{
    QImage img = GetEmpty() ? QImage() : GetImage(FCurrentImage).obraz();
    const int w = img.isNull() ? std::max(Width(), 1) : img.width();
    const int h = img.isNull() ? std::max(Height(), 1) : img.height();
    QImage out(w, h, QImage::Format_RGB888);
    out.fill(TransparentColor);
    if (!img.isNull()) {
        QPainter p(&out);
        p.drawImage(0, 0, img);
    }
    return out;
}

QIcon TExIconCursor::NaIkonu() const
{
    QIcon ikona;
    for (const TExIconImage& i : FImages) {
        const QImage img = i.obraz();
        if (!img.isNull())
            ikona.addPixmap(QPixmap::fromImage(img));
    }
    return ikona;
}

}  // namespace plg
