// The DESADV segment core (escaping, cuts, envelope, label lines, date forms) and the text and
// value routines of the writer, as tables of cases.

#include <gtest/gtest.h>

#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/desadv/edifact_segment.h"
#include "dispatch/tests/desadv_test_support.h"

namespace lessar {
namespace {

using namespace test;
using edi::Segment;

// Every data value is escaped once, by the core; a text is cut before it is escaped, so a cut
// never leaves a lone release character; a stored composite is written as stored.
TEST(DesadvJadro, EscapeAndCut) {
    // hodnota is cut to delka characters by Prvnich, and drat is the whole segment text the core
    // then writes around it.
    struct Case { std::string hodnota; std::size_t delka; const char* drat; };
    for (const Case& c : {
             Case{"A:100+1", 35, "X+A?:100?+1"},
             Case{"it's 5?", 35, "X+it?'s 5??"},
             Case{"Zluta 5?3", 8, "X+Zluta 5??"},    // the filter's "?" at the cut: released, not lone
             Case{"Zluta 5?3", 7, "X+Zluta 5"},
             Case{"????", 2, "X+????"},
             Case{"Žlutý kůň", 4, "X+Žlut"},           // cuts count characters, not bytes
             Case{"", 35, "X+"},
         }) {
        EXPECT_EQ(Segment("X").e(edi::Prvnich(c.hodnota, c.delka)).text(), c.drat) << c.hodnota;
    }
    // e starts a new data element with "+" and escapes it, so "W:1" becomes "W?:1"; c adds a
    // component with ":", and the empty one leaves two colons before 92.
    EXPECT_EQ(Segment("NAD").e("CN").e("W:1").c("").c("92").text(), "NAD+CN+W?:1::92");
    // ulozeny takes a composite as already built, so its colon stays a separator and is not
    // released.
    EXPECT_EQ(Segment("RFF").ulozeny("CN:77881").text(), "RFF+CN:77881");
    // After a stored element, e still starts the next element with "+".
    EXPECT_EQ(Segment("EQD").ulozeny("TE").e("X").text(), "EQD+TE+X");
    // Escapuj puts a "?" before each of the four service characters, the release character itself
    // included.
    EXPECT_EQ(edi::Escapuj("?+:'"), "???+?:?'");
}

TEST(DesadvJadro, EnvelopeConventions) {
    // 2026-03-04 05:06 gives the "260304:0506" date and time composite in every UNB case below.
    const platform::DateTime t = platform::DateTime::fromCivil({2026, 3, 4, 5, 6});
    struct UnbCase { edi::UNBData d; const char* text; };
    for (const UnbCase& c : {
             // The fields run syntax, version, sender, sender code, recipient, recipient code,
             // time, reference and a flag; the flag true adds six empty elements and a final 1,
             // and a recipient code "ZZ" becomes "BUY::ZZ". Sender, recipient and reference are
             // escaped like data.
             UnbCase{{"UNOC", "3", "SUP", "", "BUY", "", t, "77", true}, "UNB+UNOC:3+SUP+BUY+260304:0506+77++++++1"},
             UnbCase{{"UNOA", "1", "SUP", "", "BUY", "", t, "77", false}, "UNB+UNOA:1+SUP+BUY+260304:0506+77"},
             UnbCase{{"UNOC", "3", "SUP", "", "BUY", "ZZ", t, "77", false}, "UNB+UNOC:3+SUP+BUY::ZZ+260304:0506+77"},
             UnbCase{{"UNOA", "3", "S+1", "", "B:2", "", t, "R'1", false}, "UNB+UNOA:3+S?+1+B?:2+260304:0506+R?'1"},
         })
        EXPECT_EQ(edi::UNB(c.d), c.text);

    // The optional sixth argument becomes a fifth component of the message identifier; without it
    // only four are written.
    EXPECT_EQ(edi::UNH("77", "DESADV", "D", "96A", "UN", "A01052"), "UNH+77+DESADV:D:96A:UN:A01052");
    EXPECT_EQ(edi::UNH("77", "DESADV", "D", "97A", "UN"), "UNH+77+DESADV:D:97A:UN");
    // UNG fixes the group to DESADV and the agency to UN, and writes version and release as one
    // composite at the end.
    EXPECT_EQ(edi::UNG("SUP", "BUY", t, "77", "D", "97A"), "UNG+DESADV+SUP+BUY+260304:0506+77+UN+D:97A");
    EXPECT_EQ(edi::UNE("77"), "UNE+1+77");
    EXPECT_EQ(edi::UNZ("77"), "UNZ+1+77");

    // UNT counts UNH to UNT inclusive, whatever service lines come before UNH.
    struct UntCase { edi::Radky radky; const char* text; };
    for (const UntCase& c : {
             // UNA and UNB lie before UNH and are not counted; UNH, BGM and DTM plus the UNT line
             // itself give 4.
             UntCase{{edi::kUNA, "UNB+x", "UNH+77+D", "BGM+351", "DTM+137"}, "UNT+4+77"},
             UntCase{{"UNB+x", "UNH+77+D", "BGM+351", "DTM+137"}, "UNT+4+77"},
             UntCase{{"UNB+x", "UNG+DESADV", "UNH+77+D", "BGM+351"}, "UNT+3+77"},
             UntCase{{"UNB+x", "UNH+77+D"}, "UNT+2+77"},
         })
        EXPECT_EQ(edi::UNT(c.radky, "77"), c.text);
    // Without a UNH line there is nothing to count from, and UNT throws instead of writing a
    // count.
    EXPECT_THROW(edi::UNT({"UNB+x"}, "77"), std::logic_error);
}

TEST(DesadvJadro, LabelLinesAndForms) {
    edi::Radky r;
    // The builder receives each label number already formatted and appends the BN code as a
    // component.
    auto gir = [](const std::string& cislo) { return Segment("GIR").e("3").e(cislo).c("BN"); };
    edi::PridejStitky(r, {}, gir);
    EXPECT_TRUE(r.empty());  // a package without labels: no line, never a label 0
    // Numbers are padded with zeros to nine digits; a ten-digit number is written whole, not cut.
    edi::PridejStitky(r, {123, 1234567890}, gir);
    EXPECT_EQ(r, (edi::Radky{"GIR+3+000000123:BN", "GIR+3+1234567890:BN"}));

    const platform::DateTime t = platform::DateTime::fromCivil({2026, 12, 31, 23, 59, 59});
    EXPECT_EQ(edi::YYMMDD(t), "261231");
    EXPECT_EQ(edi::HHNN(t), "2359");
    EXPECT_EQ(edi::YYYYMMDD(t), "20261231");
    EXPECT_EQ(edi::YYYYMMDDHHNN(t), "202612312359");
    // Cislo9 is the same nine-digit zero padding the label lines use.
    EXPECT_EQ(edi::Cislo9(42), "000000042");
}

// Each test gets its own folder, scripted database and host double, and a writer built on them.
class DesadvRutinyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testFolder("desadv_rutiny");
        host_ = host::HostDouble::create(db_);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        setHostProgramFolder(dir_.string());
        // The INI must exist before the writer is constructed; nahrada_ stays empty here, and
        // FormatujHmotnost sets the member on the writer directly.
        writeBytes(TEdiExport::CestaIni(), "[Lessar]\r\nINI_VDA4987_Nahradit0HmotnostTextem=" + nahrada_ + "\r\n");
        // The organisation lookup returns no rows, so the writer starts without one.
        db_.on("SELECT IDOrg=MAX").returns({"IDOrg"}, {});
        w_ = std::make_unique<TDESADV>(helios_, 500, 17);
    }
    // The text as the core writes it into a component.
    std::string drat(const Variant& v) const { return edi::Escapuj(w_->UpravTextEDI(v)); }

    std::string nahrada_;
    std::filesystem::path dir_;
    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
    std::unique_ptr<TDESADV> w_;
};

TEST_F(DesadvRutinyTest, UpravTextEDI) {
    struct Case { TEncoding enc; Variant vstup; const char* vystup; const char* naDrate; };
    for (const Case& c : {
             Case{TEncoding::tEncB, "Žlutá 5+3", "Zluta 5?3", "Zluta 5??3"},
             Case{TEncoding::tEncB, "A_B", "A?B", "A??B"},
             Case{TEncoding::tEncB, "ó", "?", "??"},
             Case{TEncoding::tEncB, "Ärger über Ô", "Arger uber O", "Arger uber O"},
             Case{TEncoding::tEncB, "a#b$c'd:e@f[g]h\\i^j`k{l}m|n~o", "a?b?c?d?e?f?g?h?i?j?k?l?m?n?o",
                  "a??b??c??d??e??f??g??h??i??j??k??l??m??n??o"},
             Case{TEncoding::tEncB, "Tab\tCR\r", "Tab?CR?", "Tab??CR??"},
             Case{TEncoding::tEncB, " !\"%&()*,-./;<=>?", " !\"%&()*,-./;<=>?", " !\"%&()*,-./;<=>??"},
             Case{TEncoding::tEncB, Variant::null(), "", ""},
             Case{TEncoding::tEncA, "a+b:c'd", "a?b?c?d", "a??b??c??d"},
             Case{TEncoding::tEncC, "Žlutá ó?", "Žlutá ó?", "Žlutá ó??"},
             Case{TEncoding::tEncC, Variant(), "", ""},
         }) {
        // One writer serves every case, so Encoding is set before each pair of checks.
        w_->Encoding = c.enc;
        // In tEncB letters with accents lose them, "+", "_" and other listed signs become "?",
        // while the plain punctuation case passes through unchanged; tEncA replaces "+", ":" and
        // "'"; tEncC keeps the text; null and empty give "".
        EXPECT_EQ(w_->UpravTextEDI(c.vstup), c.vystup);
        EXPECT_EQ(drat(c.vstup), c.naDrate);
    }
}

TEST_F(DesadvRutinyTest, HodnotaPoleEDITrimsThenFilters) {
    // Column A holds padding, a "+" and an accented letter; column B is null.
    db_.on("SELECT sloupec").returns({"A", "B"}, {{" \tKovo+Šumava \r\n", Variant::null()}});
    const host::HeQuery q = helios_.OtevriSQL("SELECT sloupec");
    // The lowercase name still finds column A; the tab, spaces, CR and LF are trimmed before
    // filtering turns "Š" into "S" and "+" into "?".
    EXPECT_EQ(w_->HodnotaPoleEDI(q, "a"), "Kovo?Sumava");
    EXPECT_EQ(w_->HodnotaPoleEDI(q, "B"), "");
}

TEST_F(DesadvRutinyTest, FormatujHmotnost) {
    struct Case { Variant v; int des; const char* bez; const char* sNahradou; };
    for (const Case& c : {
             Case{"12,5", 2, "12.50", "12.50"},
             Case{Variant::null(), 3, "0.000", "N/A"},
             Case{0.004, 2, "0.00", "N/A"},
             Case{412.6, 0, "413", "413"},
             Case{std::int32_t(7), 0, "7", "7"},
             Case{"x", 1, "0.0", "N/A"},
             Case{1234567.891, 2, "1234567.89", "1234567.89"},
         }) {
        // A comma is read as a decimal point, and the value is rounded: 412.6 at no decimals is
        // "413", and 0.004 at two is "0.00".
        EXPECT_EQ(w_->FormatujHmotnost(c.v, c.des), c.bez);
        w_->INI_VDA4987_Nahradit0HmotnostTextem = "N/A";
        // With replacement text set, a result that rounds to zero, including null and unreadable
        // "x", is written as the text instead.
        EXPECT_EQ(w_->FormatujHmotnost(c.v, c.des), c.sNahradou);
        // Clearing it again keeps the next case's plain check free of the replacement.
        w_->INI_VDA4987_Nahradit0HmotnostTextem.clear();
    }
}

TEST(DesadvRutiny, CisloStitkuIdentifikaceObaluUNPrvniNeprazdny) {
    struct Stitek { Variant v; const char* cislo; };
    // The first character is dropped and leading zeros with it, so "2600042" gives "600042"; an
    // empty, null, non-numeric or ten-digit rest gives "0".
    for (const Stitek& c : {Stitek{"S00001234", "1234"}, Stitek{"S12", "12"}, Stitek{"", "0"},
                            Stitek{Variant::null(), "0"}, Stitek{"S0000000001", "0"}, Stitek{"2600042", "600042"},
                            Stitek{"SAB", "0"}})
        EXPECT_EQ(TDESADV::CisloStitku(c.v), c.cislo);

    struct Un { Variant v; int n; const char* id; };
    // The value is trimmed and brought to nine digits, a longer one cut to its first nine; n is
    // padded to nine but written whole when longer, so the last id has 21 characters.
    for (const Un& c : {Un{"12345", 42, "UN000012345000000042"}, Un{" 12345678901 ", 7, "UN123456789000000007"},
                        Un{Variant::null(), 1, "UN000000000000000001"}, Un{"1", 1234567890, "UN0000000011234567890"}})
        EXPECT_EQ(TDESADV::IdentifikaceObaluUN(c.v, c.n), c.id);

    // A space counts as a value; only an empty first argument falls back to the second.
    EXPECT_EQ(TDESADV::PrvniNeprazdny(" ", "X"), " ");
    EXPECT_EQ(TDESADV::PrvniNeprazdny("", "X"), "X");
}

TEST_F(DesadvRutinyTest, StatusyPolozky) {
    db_.on("WHERE pz.ID = 77 ").returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"},
                                        {{"G1", Variant::null(), "S+2"}});
    db_.on("WHERE pz.ID = 78 ").returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"}, {});
    // Each written status is an element with its own qualifier, DR or AG, and its value escaped.
    EXPECT_EQ(w_->StatusyPolozky(77), "+G1:DR+S?+2:AG");
    EXPECT_EQ(w_->StatusyPolozky(78), "");
    // An item without a row gives an empty string, and the query still sent is the one
    // SqlStatusyPolozky builds.
    EXPECT_EQ(db_.batches().back(), TDESADV::SqlStatusyPolozky(78));
}

TEST_F(DesadvRutinyTest, PridejRadkyStitku) {
    edi::Radky r;
    w_->PridejRadkyStitku(r, "GIR+3+@Stitek@:AW", "", "@Stitek@");
    EXPECT_TRUE(r.empty());
    const std::size_t davek = db_.batches().size();
    // One batch so far is the writer's own settings read; an empty filter adds none.
    EXPECT_EQ(davek, 1u);  // the writer's settings only: an empty filter opens no query

    db_.on("FROM hvw_ExtStitkyObalu").returns({"x"}, {{"000000123"}, {Variant::null()}, {""}, {"S1+2"}});
    w_->PridejRadkyStitku(r, "GIR+3+@Stitek@:AW", "hvw_ExtStitkyObalu.IDExtTabObalyPZ=5", "@Stitek@");
    // Null and empty labels add no line; "S1+2" is escaped into the template in place of the
    // placeholder.
    EXPECT_EQ(r, (edi::Radky{"GIR+3+000000123:AW", "GIR+3+S1?+2:AW"}));
    // The label column is zero-padded to nine by RIGHT, and the filter is appended after "WHERE
    // 1=1 AND".
    EXPECT_EQ(db_.batches().back(),
              "SELECT convert(nvarchar(MAX), (RIGHT(('000000000'+hvw_ExtStitkyObalu.CisloBaliku),9)))\r"
              "FROM hvw_ExtStitkyObalu \rWHERE 1=1 AND hvw_ExtStitkyObalu.IDExtTabObalyPZ=5");

    w_->FSloupec_hvw_ExtStitkyObalu_ExtStitek = "'S'+CisloBaliku";
    w_->PridejRadkyStitku(r, "X", "1=0", "@");
    // A set label column expression replaces the padded default inside the convert.
    EXPECT_NE(db_.batches().back().find("MAX), ('S'+CisloBaliku))"), std::string::npos);
}

// The statements whose text is documented, exactly; the document query's switched pieces.
TEST(DesadvSql, DocumentedTexts) {
    EXPECT_EQ(TDESADV::SqlDefiniceStitku(),
              "DECLARE @DefAtr NVarchar(MAX) = '' \rSELECT @DefAtr =  DefiniceAtr  \rFROM TabUzivAtr a\r"
              "WHERE a.NazevTabulkySys = 'hvw_ExtStitkyObalu' AND a.NazevAtrSys = '_ExtStitek' \r"
              "SELECT ISNULL(@DefAtr, '')");
    const std::string spolecne =
        "\rFROM TabPohybyZbozi pz"
        "\rINNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) "
        "\r\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)"
        "\rWHERE ISNULL(o.mistovykladky,'')<>'' AND pz.IDDoklad=500";
    // The flag picks one aggregated unloading point with MAX or each distinct one; the FROM and
    // WHERE tail is shared.
    EXPECT_EQ(SqlMistaVykladky(500, true), "SELECT mistovykladky=MAX(o.mistovykladky)" + spolecne);
    EXPECT_EQ(SqlMistaVykladky(500, false), "SELECT DISTINCT o.mistovykladky" + spolecne);
    // Each table and column pair adds an EXISTS check on sys.columns, so the statement returns a
    // row only when all of them exist.
    EXPECT_EQ(TDESADV::SqlPrepinac({{"TabCzmeny_EXT", "_EDI_HWStatus"}}),
              "SELECT 1 WHERE 1=1 AND EXISTS(SELECT * FROM sys.columns WHERE Name='_EDI_HWStatus' AND "
              "Object_ID=OBJECT_ID('dbo.TabCzmeny_EXT'))");

    // Each switch changes its own pieces only.
    struct Case { bool DESADVDotazVolby::*volba; const char* bez; const char* s; };
    for (const Case& c : {
             Case{&DESADVDotazVolby::ExistujeOdetteIDOdvolavky, "OdetteIDOdb=ISNULL(OddeteID.IDOdb,'')",
                  "OdetteIDOdb=ISNULL(ISNULL(odvolavka._EDIOddeteIDOdb, OddeteID.IDOdb),'')"},
             Case{&DESADVDotazVolby::ExistujeMURN, "_MURN=MAX('')", "_MURN=MAX(ISNULL(o1E._MURN,''))"},
             Case{&DESADVDotazVolby::NahraditDatRealDatPor, "DatumRealizace=ISNULL(dz.DatRealizace, GETDATE())",
                  "DatumRealizace=ISNULL(dz.DatPorizeni_X, GETDATE())"},
             Case{&DESADVDotazVolby::Virek, "HandlingUnits=ISNULL(HomogeniPalety",
                  "HandlingUnits=ISNULL((SELECT COUNT(*) FROM Ombre_Vydej_Etikety"},
         }) {
        DESADVDotazVolby v;
        // The plain query is built from default options, then one flag is switched on for the
        // second.
        const std::string bez = SqlDokumentDESADV(7, v);
        v.*c.volba = true;
        const std::string s = SqlDokumentDESADV(7, v);
        EXPECT_NE(bez.find(c.bez), std::string::npos) << c.bez;
        EXPECT_EQ(bez.find(c.s), std::string::npos) << c.s;
        EXPECT_NE(s.find(c.s), std::string::npos) << c.s;
        // The closing WHERE of the plain query is identical in every case, whichever switch is
        // tested.
        EXPECT_TRUE(bez.ends_with("\rWHERE dz.DruhPohybuZbo in (2,4) AND dz.ID = /*in (select id from #OznaceneDoklady)*/7"));
    }
}

}  // namespace
}  // namespace lessar
