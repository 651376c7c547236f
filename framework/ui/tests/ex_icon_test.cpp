#include "framework/ui/ex_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include "framework/ui/tests/ikony_data.h"
#include "framework/ui/tests/qt_app.h"

namespace plg {
namespace {

using Bajty = std::vector<std::uint8_t>;
using testikony::cti;
using testikony::ikona4Bity;
using testikony::PametoveZdroje;

std::span<const std::uint8_t> s(const Bajty& b) { return {b.data(), b.size()}; }

std::uint32_t u32(const Bajty& b, std::size_t o)
{
    return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}
std::uint32_t u32(const QByteArray& b, std::size_t o)
{
    return u32(Bajty(b.begin(), b.end()), o);
}

// The hand-made 8 x 8 icon: red above, blue below, the last column transparent.
void ocekavejCtyrbarevnyObraz(const QImage& img, QRgb nahore, QRgb dole)
{
    ASSERT_EQ(img.size(), QSize(8, 8));
    EXPECT_EQ(img.pixel(0, 0), nahore);
    EXPECT_EQ(img.pixel(6, 3), nahore);
    EXPECT_EQ(img.pixel(0, 7), dole);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(qAlpha(img.pixel(7, y)), 0) << y;
}

// tecka.ico: made by ImageMagick from one drawing (a blue disc with a white bar on a
// transparent ground) at 16, 32 and 48 pixels as 32-bit bitmaps and at 256 as PNG.
class ExIconTest : public testing::Test {
protected:
    void SetUp() override { testqt::aplikace(); }
    Bajty soubor_ = cti(std::string(TEST_DATA_DIR) + "/tecka.ico");
};

TEST_F(ExIconTest, ReadsEveryImageOfAnIconFileAndSavesThemBack)
{
    TExIcon ikona;
    int zmeny = 0;
    ikona.OnChange = [&] { ++zmeny; };
    ikona.LoadFromStream(s(soubor_));
    EXPECT_EQ(zmeny, 1);
    ASSERT_EQ(ikona.ImageCount(), 4);
    const int rozmery[] = {16, 32, 48, 0};  // 256 is recorded as 0
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ikona.GetImage(i).FWidth, rozmery[i]);
        EXPECT_EQ(ikona.GetImage(i).FHeight, rozmery[i]);
        EXPECT_EQ(ikona.GetImage(i).FPixelFormat, 32);
    }
    EXPECT_FALSE(ikona.GetImage(0).jePng());
    EXPECT_TRUE(ikona.GetImage(3).jePng());
    EXPECT_EQ(ikona.GetImage(3).obraz().size(), QSize(256, 256));

    // Saved back: the same entries and data (the bitmap headers' image-size fields cleared).
    const Bajty ulozeno = ikona.SaveToStream();
    TExIcon znovu;
    znovu.LoadFromStream(s(ulozeno));
    ASSERT_EQ(znovu.ImageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ulozeno[6 + 16 * i], rozmery[i]);
        EXPECT_EQ(znovu.GetImage(i).FMemoryImage, ikona.GetImage(i).FMemoryImage);
    }
    EXPECT_EQ(ulozeno.size(), soubor_.size());

    EXPECT_THROW(ikona.setCurrentImage(4), std::out_of_range);
    EXPECT_THROW(ikona.GetImage(-1), std::out_of_range);
    ikona.setCurrentImage(2);
    EXPECT_EQ(ikona.Width(), 48);
    EXPECT_EQ(zmeny, 2);
}

TEST_F(ExIconTest, ReadsAGroupResourceAndDrawsIt)
{
    const PametoveZdroje zdroje = PametoveZdroje::zIkony("MAINICON", soubor_, 100);
    TExIcon ikona;
    ikona.LoadFromResourceName(zdroje, "MAINICON");
    ASSERT_EQ(ikona.ImageCount(), 4);
    EXPECT_EQ(ikona.GetImage(3).FWidth, 0);
    const Bajty ulozeno = ikona.SaveToStream();
    EXPECT_EQ(ulozeno[6 + 16 * 3], 0);  // entries carry 16, 32, 48 and 0
    EXPECT_EQ(ulozeno[6 + 16 * 2], 48);

    // Drawn stretched: the disc is blue, the bar white, the corners stay transparent.
    for (int i : {1, 3}) {
        ikona.setCurrentImage(i);
        QImage platno(64, 64, QImage::Format_ARGB32);
        platno.fill(Qt::transparent);
        {
            QPainter p(&platno);
            ikona.Draw(p, QRect(0, 0, 64, 64));
        }
        SCOPED_TRACE(i);
        EXPECT_EQ(qAlpha(platno.pixel(1, 1)), 0);
        EXPECT_EQ(platno.pixel(32, 32), qRgb(255, 255, 255));
        const QRgb modra = platno.pixel(12, 32);
        EXPECT_LT(qRed(modra), 60);
        EXPECT_GT(qBlue(modra), 180);
    }

    // Into a bitmap: the transparent colour where the icon is transparent.
    ikona.setCurrentImage(0);
    QImage bmp;
    ikona.AssignTo(bmp);
    EXPECT_EQ(bmp.format(), QImage::Format_RGB888);
    EXPECT_EQ(bmp.size(), QSize(16, 16));
    EXPECT_EQ(bmp.pixel(0, 0), ikona.TransparentColor.rgb());

    // A missing group or a member image the group names but the resources lack.
    EXPECT_THROW(ikona.LoadFromResourceName(zdroje, "X_NENI"), std::runtime_error);
    PametoveZdroje dira = zdroje;
    dira.ikony.erase(102);
    EXPECT_THROW(ikona.LoadFromResourceName(dira, "MAINICON"), EInvalidGraphic);
    EXPECT_EQ(ikona.ImageCount(), 2);  // the images read so far
}

TEST_F(ExIconTest, PaletteImagesAreTransparentWhereTheMaskIsSet)
{
    TExIcon ikona;
    ikona.LoadFromStream(s(ikona4Bity()));
    ASSERT_EQ(ikona.ImageCount(), 1);
    EXPECT_EQ(ikona.PixelFormat(), 4);
    const QImage img = ikona.GetImage(0).obraz();
    ASSERT_EQ(img.size(), QSize(8, 8));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));     // top row: colour 1 (red)
    EXPECT_EQ(img.pixel(0, 7), qRgb(0, 0, 255));     // bottom row: colour 2 (blue)
    EXPECT_EQ(qAlpha(img.pixel(7, 3)), 0);           // the mask's last column
    const Bajty ulozeno = ikona.SaveToStream();
    EXPECT_EQ(ulozeno[6 + 2], 16);  // colour count of a 4-bit entry
    EXPECT_EQ(ulozeno[6 + 6], 0);   // and no bit count
}

TEST_F(ExIconTest, HostileOrTruncatedDataAreRefusedInsideTheirBuffer)
{
    auto zmen = [](Bajty b, std::size_t o, std::initializer_list<std::uint8_t> v) {
        std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(o));
        return b;
    };
    const Bajty ok = ikona4Bity();
    const std::size_t d = 6 + 16;  // where the bitmap header begins
    const struct { const char* what; Bajty data; const char* message; } cases[] = {
        {"empty", {}, SInvalidIcon},
        {"header only half", Bajty(ok.begin(), ok.begin() + 4), SInvalidIcon},
        {"cursor file", zmen(ok, 2, {2, 0}), SInvalidIcon},
        {"directory beyond the end", zmen(ok, 4, {0xFF, 0xFF}), SInvalidIcon},
        {"truncated image data", Bajty(ok.begin(), ok.end() - 40), SInvalidIcon},
        {"offset beyond the end", zmen(ok, 6 + 12, {0xF0, 0xFF, 0xFF, 0x7F}), SInvalidIcon},
        {"size wraps around", zmen(ok, 6 + 8, {0xFF, 0xFF, 0xFF, 0xFF}), SInvalidIcon},
        {"header size beyond the data", zmen(ok, d, {0xFF, 0xFF, 0, 0}), SInvalidIcon},
        {"header too small", zmen(ok, d, {12, 0, 0, 0}), SInvalidIcon},
        {"huge width", zmen(ok, d + 4, {0xFF, 0xFF, 0xFF, 0x7F}), SInvalidIcon},
        {"negative height", zmen(ok, d + 8, {0xF0, 0xFF, 0xFF, 0xFF}), SInvalidIcon},
        {"colour bits beyond the data", zmen(ok, d + 4, {64, 0, 0, 0}), SInvalidIcon},
        {"more colours than the depth", zmen(ok, d + 32, {17, 0, 0, 0}), SInvalidIcon},
        {"bit count 7", zmen(ok, d + 14, {7, 0}), SInvalidPixelFormat},
        {"run-length compression", zmen(ok, d + 16, {2, 0, 0, 0}), SInvalidPixelFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TExIcon ikona;
        try {
            ikona.LoadFromStream(s(c.data));
            FAIL() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // A file cut inside its PNG entry is refused; a PNG entry whose stream is damaged is read
    // and refused when drawn.
    const Bajty tecka = cti(std::string(TEST_DATA_DIR) + "/tecka.ico");
    TExIcon ikona;
    EXPECT_THROW(ikona.LoadFromStream(s(Bajty(tecka.begin(), tecka.end() - 200))), EInvalidGraphic);
    Bajty poskozena = tecka;
    for (std::size_t i = poskozena.size() - 3000; i < poskozena.size() - 2000; ++i)
        poskozena[i] ^= 0x5A;
    ikona.LoadFromStream(s(poskozena));
    EXPECT_THROW(ikona.GetImage(3).obraz(), EInvalidGraphic);
}

TEST_F(ExIconTest, SavingAndFiles)
{
    TExIcon ikona;
    ikona.LoadFromStream(s(soubor_));
    ikona.setCurrentImage(1);
    const std::string cesta = std::string(TEST_BINARY_DIR) + "/jedna.ico";
    ikona.SaveImageToFile(cesta);
    const Bajty jedna = cti(cesta);
    ASSERT_GE(jedna.size(), 22u);
    EXPECT_EQ(jedna[4], 1);        // one image
    EXPECT_EQ(jedna[6], 32);       // the current one
    EXPECT_EQ(jedna[18], 22);      // its data right after the directory
    TExIcon zpet;
    zpet.LoadFromFile(cesta);
    EXPECT_EQ(zpet.GetImage(0).FMemoryImage, ikona.GetImage(1).FMemoryImage);

    // A recorded size above 255 cannot be written; nor can a 15-bit image.
    TExIcon prazdna;
    EXPECT_EQ(prazdna.ImageCount(), 1);
    EXPECT_TRUE(prazdna.GetEmpty());
    EXPECT_EQ(prazdna.Width(), 32);
    EXPECT_THROW(prazdna.SaveToStream(), EInvalidGraphic);  // no data

    TExIcon velka;
    velka.LoadFromStream(s(ikona4Bity()));
    velka.SetWidth(256);
    EXPECT_EQ(velka.Width(), 0);  // recorded as the directories record it
    EXPECT_EQ(velka.SaveToStream()[6], 0);
    velka.SetWidth(300);
    EXPECT_EQ(velka.Width(), 300);
    EXPECT_THROW(velka.SaveToStream(), std::out_of_range);
    EXPECT_THROW(velka.SaveImageToFile(std::string(TEST_BINARY_DIR) + "/velka.ico"), std::out_of_range);

    TExIcon patnactibitova;
    patnactibitova.LoadFromStream(s(ikona4Bity()));
    patnactibitova.SetPixelFormat(15);
    try {
        (void)patnactibitova.SaveToStream();
        ADD_FAILURE() << "a 15-bit image was saved";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), SInvalidIcon);
    }
}

TEST_F(ExIconTest, TheUnitsPalettes)
{
    EXPECT_EQ(DvoubarevnaPaleta(), TPaleta({qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    const TPaleta& sestnact = SystemovychSestnactBarev();
    ASSERT_EQ(sestnact.size(), 16);
    EXPECT_EQ(sestnact[0], qRgb(0, 0, 0));
    EXPECT_EQ(sestnact[7], qRgb(192, 192, 192));
    EXPECT_EQ(sestnact[8], qRgb(128, 128, 128));
    EXPECT_EQ(sestnact[9], qRgb(255, 0, 0));
    EXPECT_EQ(sestnact[12], qRgb(0, 0, 255));
    EXPECT_EQ(sestnact[15], qRgb(255, 255, 255));

    const TPaleta& p = Paleta256();
    ASSERT_EQ(p.size(), 256);
    // The cube: red varies slowest, blue fastest, in steps of 51.
    EXPECT_EQ(p[0], qRgb(0, 0, 0));
    EXPECT_EQ(p[1], qRgb(0, 0, 51));
    EXPECT_EQ(p[6], qRgb(0, 51, 0));
    EXPECT_EQ(p[36], qRgb(51, 0, 0));
    EXPECT_EQ(p[180], qRgb(255, 0, 0));
    EXPECT_EQ(p[215], qRgb(255, 255, 255));
    // The greys 10 to 240, then the system colours.
    EXPECT_EQ(p[216], qRgb(10, 10, 10));
    EXPECT_EQ(p[239], qRgb(240, 240, 240));
    EXPECT_EQ(TPaleta(p.begin() + 240, p.end()), sestnact);
}

// Every pixel format with its palette: the rebuilt image keeps the picture (in the format's
// nearest colours) and its transparency, its data say the format, an icon file carries the
// format's colour and bit counts, and the image made again from its system icon has the same
// data.
TEST_F(ExIconTest, PixelFormatsAndTheirPalettes)
{
    const QRgb cervena = qRgb(255, 0, 0), modra = qRgb(0, 0, 255), cerna = qRgb(0, 0, 0);
    const struct {
        int format;
        TPaleta paleta;
        int bity;             // bit count of the bitmap header
        std::uint32_t komprese;
        QRgb nahore, dole;    // red and blue in the format's colours
        int barev, bitu;      // the icon file entry's colour count and bit count
    } cases[] = {
        {1, DvoubarevnaPaleta(), 1, 0, cerna, cerna, 2, 0},  // red and blue are nearer black than white
        {4, SystemovychSestnactBarev(), 4, 0, cervena, modra, 16, 0},
        {8, Paleta256(), 8, 0, cervena, modra, 0, 8},
        {15, {}, 16, 0, cervena, modra, -1, -1},
        {16, {}, 16, 3, cervena, modra, 0, 16},
        {24, {}, 24, 0, cervena, modra, 0, 24},
        {32, {}, 32, 0, cervena, modra, 0, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TExIcon ikona;
        ikona.LoadFromStream(s(ikona4Bity()));
        if (c.format == 4)
            ikona.SetPixelFormat(8);  // from another format, so that the change rebuilds
        int zmeny = 0;
        ikona.OnChange = [&] { ++zmeny; };
        ikona.SetPixelFormat(c.format);
        EXPECT_EQ(zmeny, 1);
        EXPECT_EQ(ikona.PixelFormat(), c.format);
        EXPECT_EQ(ikona.Width(), 8);
        EXPECT_EQ(ikona.GetPalette(), c.paleta);
        const Bajty& data = ikona.GetImage(0).FMemoryImage;
        EXPECT_EQ(u32(data, 8), 16u);  // the header's height doubled
        EXPECT_EQ(data[14], c.bity);
        EXPECT_EQ(u32(data, 16), c.komprese);
        ocekavejCtyrbarevnyObraz(ikona.GetImage(0).obraz(), c.nahore, c.dole);
        if (c.format == 32) {  // a transparent pixel is cleared, alpha included
            EXPECT_EQ(u32(data, 40 + 8 * 4 * 7 + 7 * 4), 0u);
        }

        if (c.barev >= 0) {
            const Bajty ulozeno = ikona.SaveToStream();
            EXPECT_EQ(ulozeno[6 + 2], c.barev);
            EXPECT_EQ(ulozeno[6 + 6], c.bitu);
            TExIcon znovu;
            znovu.LoadFromStream(s(ulozeno));
            EXPECT_EQ(znovu.PixelFormat(), c.format);
            ocekavejCtyrbarevnyObraz(znovu.GetImage(0).obraz(), c.nahore, c.dole);
        }

        // Through the system icon: a copy of its handle set into another graphic gives an
        // image of the same size and format whose data are made from the icon again.
        const host::Handle h = ikona.Handle();
        ASSERT_NE(h, 0u);
        const auto systemova = SystemovaIkona(h);
        ASSERT_TRUE(systemova);
        EXPECT_EQ(systemova->bity, c.format);
        TExIcon zHandle;
        zHandle.SetHandle(KopirujSystemovouIkonu(h));
        EXPECT_EQ(zHandle.Width(), 8);
        EXPECT_EQ(zHandle.PixelFormat(), c.format);
        EXPECT_TRUE(zHandle.GetImage(0).FMemoryImage.empty());
        EXPECT_FALSE(zHandle.GetEmpty());
        ocekavejCtyrbarevnyObraz(zHandle.GetImage(0).obraz(), c.nahore, c.dole);
        QString f1, f2;
        QByteArray d1, d2;
        ikona.SaveToClipboardFormat(f1, d1);
        zHandle.SaveToClipboardFormat(f2, d2);
        EXPECT_EQ(d2, d1);
    }

    TExIcon ikona;
    try {
        ikona.SetPixelFormat(7);
        ADD_FAILURE() << "7 bits accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), SInvalidPixelFormat);
    }
}

// A palette's size chooses the format; the image is rebuilt in the palette's colours. Any other
// size only drops the palette.
TEST_F(ExIconTest, APaletteSetsTheFormatByItsSize)
{
    const TPaleta pet{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    TPaleta sedmnact = pet;
    while (sedmnact.size() < 17)
        sedmnact.push_back(qRgb(10, 20, 30));
    const struct {
        const char* what;
        TPaleta paleta;
        int format;
        QRgb nahore, dole;
        std::uint32_t pouzito;  // the header's used-colour count
    } cases[] = {
        {"one entry", {qRgb(0, 0, 255)}, 1, qRgb(0, 0, 255), qRgb(0, 0, 255), 1},
        {"two entries", {qRgb(255, 0, 0), qRgb(0, 0, 255)}, 1, qRgb(255, 0, 0), qRgb(0, 0, 255), 0},
        {"five entries", pet, 4, qRgb(255, 0, 0), qRgb(0, 0, 255), 5},
        {"seventeen entries", sedmnact, 8, qRgb(255, 0, 0), qRgb(0, 0, 255), 17},
        {"256 entries", Paleta256(), 8, qRgb(255, 0, 0), qRgb(0, 0, 255), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TExIcon ikona;
        ikona.LoadFromStream(s(ikona4Bity()));
        ikona.SetPalette(c.paleta);
        EXPECT_EQ(ikona.PixelFormat(), c.format);
        EXPECT_EQ(ikona.GetPalette(), c.paleta);
        EXPECT_EQ(u32(ikona.GetImage(0).FMemoryImage, 32), c.pouzito);
        ocekavejCtyrbarevnyObraz(ikona.GetImage(0).obraz(), c.nahore, c.dole);
        // The palette read back from the data.
        TExIcon znovu;
        znovu.LoadFromStream(s(ikona.SaveToStream()));
        EXPECT_EQ(znovu.GetPalette(), c.paleta.size() == 1 ? DvoubarevnaPaleta() : c.paleta);
    }

    for (const TPaleta& jina : {TPaleta(), TPaleta(257, qRgb(1, 2, 3))}) {
        SCOPED_TRACE(jina.size());
        TExIcon ikona;
        ikona.LoadFromStream(s(ikona4Bity()));
        const Bajty pred = ikona.GetImage(0).FMemoryImage;
        ASSERT_EQ(ikona.GetPalette().size(), 16);  // from the colour table
        ikona.SetPalette(jina);
        EXPECT_EQ(ikona.PixelFormat(), 4);
        EXPECT_TRUE(ikona.GetPalette().isEmpty());
        EXPECT_EQ(ikona.GetImage(0).FMemoryImage, pred);
    }
}

TEST_F(ExIconTest, ResizingStretchesThePicture)
{
    TExIcon ikona;
    ikona.LoadFromStream(s(ikona4Bity()));
    int zmeny = 0;
    ikona.OnChange = [&] { ++zmeny; };
    ikona.SetWidth(16);
    EXPECT_EQ(zmeny, 1);
    EXPECT_EQ(ikona.Width(), 16);
    EXPECT_EQ(ikona.Height(), 8);
    EXPECT_EQ(ikona.PixelFormat(), 4);
    EXPECT_EQ(ikona.GetPalette().size(), 16);  // the image's own colours kept
    QImage img = ikona.GetImage(0).obraz();
    ASSERT_EQ(img.size(), QSize(16, 8));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(13, 7), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(img.pixel(14, 0)), 0);  // the transparent column is two wide now
    EXPECT_EQ(qAlpha(img.pixel(15, 5)), 0);

    ikona.SetHeight(4);
    img = ikona.GetImage(0).obraz();
    ASSERT_EQ(img.size(), QSize(16, 4));
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(img.pixel(15, 3)), 0);
    EXPECT_EQ(zmeny, 2);
    ikona.SetHeight(4);  // the same size: nothing to do
    EXPECT_EQ(zmeny, 2);

    // An icon file of the new size.
    TExIcon znovu;
    znovu.LoadFromStream(s(ikona.SaveToStream()));
    EXPECT_EQ(znovu.GetImage(0).obraz(), img);
    EXPECT_THROW(ikona.SetWidth(-1), std::out_of_range);
}

// Assignment both ways: icon to icon shares the images; icon to bitmap and back keeps the
// picture; nothing empties the current image.
TEST_F(ExIconTest, AssignmentBothWays)
{
    TExIcon a;
    a.LoadFromStream(s(soubor_));
    a.setCurrentImage(1);
    a.TransparentColor = QColor(1, 2, 3);
    TExIcon b;
    int zmeny = 0;
    b.OnChange = [&] { ++zmeny; };
    b.Assign(a);
    EXPECT_EQ(zmeny, 1);
    ASSERT_EQ(b.ImageCount(), 4);
    EXPECT_EQ(&b.GetImage(2), &a.GetImage(2));  // shared, not copied
    EXPECT_EQ(b.CurrentImage(), 1);
    EXPECT_EQ(b.TransparentColor, QColor(1, 2, 3));
    b.SetWidth(20);  // a rebuilt image is b's own
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(a.Width(), 32);

    // Into a bitmap and back: the same picture, transparent where it was.
    a.setCurrentImage(0);
    a.SetPixelFormat(24);  // fully opaque or fully transparent pixels only
    QImage bmp;
    a.AssignTo(bmp);
    EXPECT_EQ(bmp.format(), QImage::Format_RGB888);
    EXPECT_EQ(bmp.pixel(0, 0), a.TransparentColor.rgb());
    TExIcon zpet;
    zpet.SetPixelFormat(24);
    zpet.Assign(bmp, a.TransparentColor);
    EXPECT_EQ(zpet.Width(), 16);
    EXPECT_EQ(zpet.GetImage(0).obraz(), a.GetImage(0).obraz());

    // A bitmap without alpha: its bottom-left colour is transparent unless a colour is given.
    QImage zelena(4, 4, QImage::Format_RGB32);
    zelena.fill(qRgb(9, 9, 9));
    for (int y = 0; y < 4; ++y)
        zelena.setPixel(1, y, qRgb(0, 255, 0));
    TExIcon z;
    z.SetPixelFormat(24);
    z.Assign(zelena);
    QImage img = z.GetImage(0).obraz();
    EXPECT_EQ(img.size(), QSize(4, 4));
    EXPECT_EQ(img.pixel(1, 2), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(3, 3)), 0);
    z.Assign(zelena, QColor(0, 255, 0));
    img = z.GetImage(0).obraz();
    EXPECT_EQ(qAlpha(img.pixel(1, 2)), 0);
    EXPECT_EQ(img.pixel(0, 0), qRgb(9, 9, 9));
    // A bitmap with alpha: its fully transparent pixels.
    QImage pruhledna(4, 4, QImage::Format_ARGB32);
    pruhledna.fill(qRgba(0, 0, 0, 0));
    pruhledna.setPixel(2, 2, qRgb(0, 0, 0));
    z.SetPixelFormat(32);
    z.Assign(pruhledna);
    img = z.GetImage(0).obraz();
    EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(img.pixel(1, 2)), 0);
    EXPECT_EQ(z.PixelFormat(), 32);
    try {
        z.Assign(QImage());
        ADD_FAILURE() << "a null bitmap accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), SInvalidBitmap);
    }

    // Nothing: an empty image of the same kind, size and format.
    zmeny = 0;
    b.Assign(nullptr);
    EXPECT_EQ(zmeny, 1);
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.Width(), 20);
    EXPECT_EQ(b.PixelFormat(), 32);
    EXPECT_EQ(b.ImageCount(), 4);
    EXPECT_FALSE(a.GetEmpty());
}

// The clipboard (Qt's, offscreen): the current image goes as a device-independent bitmap of
// the image's own height with its mask, and comes back as the same data.
TEST_F(ExIconTest, ClipboardRoundTrip)
{
    QClipboard& schranka = *QGuiApplication::clipboard();
    TExIcon a;
    a.LoadFromStream(s(soubor_));
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        a.setCurrentImage(i);
        a.AssignTo(schranka);
        const QMimeData* mime = schranka.mimeData();
        ASSERT_NE(mime, nullptr);
        const QByteArray blok = mime->data(QString::fromLatin1(FormatDib));
        EXPECT_EQ(u32(blok, 8), static_cast<std::uint32_t>(a.Width()));  // height not doubled
        TExIcon b;
        b.Assign(schranka);
        EXPECT_EQ(b.ImageCount(), 1);
        EXPECT_EQ(b.Width(), a.Width());
        EXPECT_EQ(b.PixelFormat(), 32);
        EXPECT_EQ(b.GetImage(0).FMemoryImage, a.GetImage(i).FMemoryImage);
    }

    // A compressed (PNG) image goes as the 32-bit bitmap of its picture.
    a.setCurrentImage(3);
    a.AssignTo(schranka);
    TExIcon png;
    png.Assign(schranka);
    EXPECT_EQ(png.Width(), 0);  // 256
    EXPECT_EQ(png.PixelFormat(), 32);
    const QImage puvodni = a.GetImage(3).obraz();
    const QImage prenesena = png.GetImage(0).obraz();
    ASSERT_EQ(prenesena.size(), puvodni.size());
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 5)
            if (qAlpha(puvodni.pixel(x, y)) != 0)
                ASSERT_EQ(prenesena.pixel(x, y), puvodni.pixel(x, y)) << x << "," << y;
            else
                ASSERT_EQ(qAlpha(prenesena.pixel(x, y)), 0) << x << "," << y;

    // A block without mask (a 4-bit image 8 pixels wide: its mask rows are padded to 4 bytes)
    // gets an opaque one of the full size; only the current image is replaced.
    TExIcon ctyrbitova;
    ctyrbitova.LoadFromStream(s(ikona4Bity()));
    QString format;
    QByteArray blok;
    ctyrbitova.SaveToClipboardFormat(format, blok);
    EXPECT_EQ(format, QString::fromLatin1(FormatDib));
    const qsizetype bezMasky = 40 + 16 * 4 + 8 * 4;
    ASSERT_EQ(blok.size(), bezMasky + 8 * 4);
    TExIcon c;
    c.LoadFromStream(s(soubor_));
    c.setCurrentImage(1);
    int zmeny = 0;
    c.OnChange = [&] { ++zmeny; };
    c.LoadFromClipboardFormat(format, blok.left(bezMasky));
    EXPECT_EQ(zmeny, 1);
    EXPECT_EQ(c.ImageCount(), 4);
    EXPECT_EQ(c.Width(), 8);
    EXPECT_EQ(c.PixelFormat(), 4);
    EXPECT_EQ(c.GetImage(1).FMemoryImage.size(), static_cast<std::size_t>(bezMasky + 8 * 4));
    const QImage img = c.GetImage(1).obraz();
    EXPECT_EQ(img.pixel(7, 0), qRgb(255, 0, 0));  // opaque now, in the colour its bits hold
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(c.GetImage(0).FWidth, 16);

    // What is refused.
    QByteArray shora = blok;
    shora[8] = char(0xF8);  // height -8: a top-down bitmap
    shora[9] = shora[10] = shora[11] = char(0xFF);
    const struct { const char* what; QString format; QByteArray data; } chybne[] = {
        {"other format", QStringLiteral("image/png"), blok},
        {"empty block", format, QByteArray()},
        {"header only", format, blok.left(40)},
        {"colour bits cut", format, blok.left(bezMasky - 1)},
        {"top-down", format, shora},
    };
    for (const auto& ch : chybne) {
        SCOPED_TRACE(ch.what);
        try {
            c.LoadFromClipboardFormat(ch.format, ch.data);
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), SInvalidIcon);
        }
    }
    schranka.setText(QStringLiteral("text"));
    EXPECT_THROW(c.Assign(schranka), EInvalidGraphic);
    EXPECT_EQ(c.Width(), 8);
}

// The system icon behind an image: made on demand, handed to the caller as the image's own
// or as a copy, freed with the image.
TEST_F(ExIconTest, HandlesAreTheImagesSystemIcons)
{
    host::Handle h = 0;
    {
        TExIcon a;
        EXPECT_EQ(a.Handle(), 0u);  // no data, no icon
        a.LoadFromStream(s(ikona4Bity()));
        h = a.Handle();
        ASSERT_NE(h, 0u);
        EXPECT_EQ(a.Handle(), h);  // made once
        const auto ikona = SystemovaIkona(h);
        ASSERT_TRUE(ikona);
        EXPECT_EQ(ikona->barvy.size(), QSize(8, 8));
        EXPECT_EQ(ikona->bity, 4);

        // Shared with another graphic: a copy, the first handle stays in place.
        TExIcon b;
        b.Assign(a);
        const host::Handle kopie = b.Releasehandle();
        EXPECT_NE(kopie, h);
        EXPECT_EQ(a.GetImage(0).FHandle, h);
        EXPECT_EQ(b.Handle(), h);
        EXPECT_TRUE(ZnicSystemovouIkonu(kopie));
    }
    EXPECT_FALSE(SystemovaIkona(h));  // freed with the image

    // Held only here: the handle itself, which the image forgets; the picture stays.
    TExIcon a;
    a.LoadFromStream(s(ikona4Bity()));
    const Bajty data = a.GetImage(0).FMemoryImage;
    h = a.Handle();
    EXPECT_EQ(a.Releasehandle(), h);
    EXPECT_EQ(a.GetImage(0).FHandle, 0u);
    EXPECT_EQ(a.GetImage(0).FMemoryImage, data);
    ASSERT_TRUE(SystemovaIkona(h));

    // Set into another graphic: it owns the icon, its image data are made from it.
    TExIcon b;
    b.LoadFromStream(s(soubor_));
    b.setCurrentImage(2);
    int zmeny = 0;
    b.OnChange = [&] { ++zmeny; };
    b.SetHandle(h);
    EXPECT_EQ(zmeny, 1);
    EXPECT_EQ(b.ImageCount(), 4);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.PixelFormat(), 4);
    EXPECT_EQ(b.Handle(), h);
    const Bajty ulozeno = b.SaveToStream();
    EXPECT_EQ(b.GetImage(2).FMemoryImage, data);
    EXPECT_EQ(ulozeno[6 + 16 * 2], 8);
    // Handed back while only b holds it: the image keeps the data it made.
    EXPECT_EQ(b.Releasehandle(), h);
    EXPECT_FALSE(b.GetEmpty());
    EXPECT_TRUE(ZnicSystemovouIkonu(h));

    // A monochrome icon without colour bitmap: the AND mask above the XOR bits.
    QImage maska(8, 16, QImage::Format_Mono);
    maska.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    maska.fill(0);
    for (int x = 0; x < 8; ++x) {
        maska.setPixel(x, 0, 1);      // the top row transparent
        maska.setPixel(x, 8 + 7, 1);  // the bottom row white
    }
    TExIcon mono;
    mono.SetHandle(VytvorSystemovouIkonu({QImage(), maska, 1}));
    EXPECT_EQ(mono.Width(), 8);
    EXPECT_EQ(mono.Height(), 8);
    EXPECT_EQ(mono.PixelFormat(), 1);
    TExIcon zMono;
    zMono.LoadFromStream(s(mono.SaveToStream()));
    const QImage img = zMono.GetImage(0).obraz();
    EXPECT_EQ(qAlpha(img.pixel(3, 0)), 0);
    EXPECT_EQ(img.pixel(3, 4), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(3, 7), qRgb(255, 255, 255));

    // What is no icon.
    try {
        b.SetHandle(12345);
        ADD_FAILURE() << "an unknown handle accepted";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), SInvalidBitmap);
    }
    EXPECT_THROW(VytvorSystemovouIkonu({QImage(8, 8, QImage::Format_RGB32), QImage(4, 4, QImage::Format_Mono), 24}),
                 EInvalidGraphic);
    b.SetHandle(0);  // no icon: an empty image
    EXPECT_TRUE(b.GetEmpty());
    EXPECT_EQ(b.Width(), 8);
}

TEST_F(ExIconTest, SettingTheHandleTheImageHoldsKeepsThePicture)
{
    // The icon made from the image's data, alone and shared with another graphic.
    for (const bool sdilena : {false, true}) {
        SCOPED_TRACE(sdilena ? "shared" : "alone");
        TExIcon a;
        a.LoadFromStream(s(soubor_));
        a.setCurrentImage(1);
        const Bajty pred = a.SaveToStream();
        TExIcon b;
        if (sdilena)
            b.Assign(a);
        const host::Handle h = a.Handle();
        ASSERT_NE(h, 0u);
        int zmeny = 0;
        a.OnChange = [&] { ++zmeny; };
        a.SetHandle(a.Handle());
        EXPECT_EQ(zmeny, 0);
        EXPECT_EQ(a.Handle(), h);
        ASSERT_TRUE(SystemovaIkona(h));
        EXPECT_EQ(a.SaveToStream(), pred);
        if (sdilena) {
            EXPECT_EQ(b.SaveToStream(), pred);
        }
    }

    // An image that holds only the icon it was given, without data of its own yet.
    TExIcon zdroj;
    zdroj.LoadFromStream(s(ikona4Bity()));
    const Bajty data = zdroj.GetImage(0).FMemoryImage;
    const host::Handle h = zdroj.Releasehandle();
    TExIcon c;
    c.SetHandle(h);
    c.SetHandle(c.Handle());
    ASSERT_TRUE(SystemovaIkona(h));
    EXPECT_EQ(c.Width(), 8);
    EXPECT_EQ(c.PixelFormat(), 4);
    c.SaveToStream();
    EXPECT_EQ(c.GetImage(0).FMemoryImage, data);
}

}  // namespace
}  // namespace plg
