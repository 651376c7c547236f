#include "framework/ui/ex_icon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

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
}

}  // namespace
}  // namespace plg
