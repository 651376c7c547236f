/*
 * Runs the DESADV export and provides the text, number and SQL helpers its partner variants call.
 * ExportEDI fills a temp table with the selected note IDs, reads the label expression and probes
 * which optional extension columns exist. It then opens one document query and walks its rows. For
 * each row it checks the contract binding, loads per-note values into the shared TDESADVBeh and
 * lets the export type's variant append segments to the shared line list. It then terminates every
 * line with an apostrophe, saves the file and logs it. Any failure is rethrown with a generation
 * message that includes the last built line when one exists.
 */
#include "dispatch/desadv/desadv.h"

#include <cstdio>
#include <stdexcept>

#include "dispatch/desadv/desadv_dotaz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"
#include "framework/core/sql_helpers.h"
#include "platform/utf8.h"

namespace lessar {

using platform::Variant;

const char* const kNeniNicOznaceno = "Není nic označeno.";
const char* const kViceKontraktu =
    "Pokud je na dodacím listě vazba na více kontraktů. Musí mít stejné externí místo určení.";
const char* const kKontraktNenalezen =
    "Kontrakt nenalezen. Jedná se o výdejku generovanou z termínů odvolávek ?";

namespace {

const char* const kTempTabulka = "#OznaceneDoklady";

// The 79 characters that tEncB lets through.
bool povolenyB(char32_t c) {
    // Accepts digits, ASCII letters and seventeen punctuation marks, so 10 + 52 + 17 gives the 79.
    // Any other code point is rejected, including whatever BezDiakritiky did not map to ASCII.
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    switch (c) {
    case U' ': case U'!': case U'"': case U'%': case U'&': case U'(': case U')': case U'*':
    case U',': case U'-': case U'.': case U'/': case U';': case U'<': case U'=': case U'>':
    case U'?':
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- run state -------------------------------------------------------------------------------

Variant TDESADVBeh::Sloupec(const char* sloupec) const { return DotazDokladu.HodnotaPodleJmena(sloupec); }

// NVL turns Null into an empty string before conversion, so callers can test for a missing value
// with empty(), as the Odette ID checks do.
std::string TDESADVBeh::Hodnota(const char* sloupec) const {
    return plg::NVL(DotazDokladu.HodnotaPodleJmena(sloupec), "").toString();
}

// ---- the writer ------------------------------------------------------------------------------

TDESADV::TDESADV(const host::Helios& aHelios, int aIDDoklad, std::uint8_t aTypExport)
    : TEdiExport(aHelios, aIDDoklad, aTypExport) {
    // tEncB selects the allow-list branch of UpravTextEDI rather than the separator-only branch.
    Encoding = TEncoding::tEncB;
}

// The batch always returns exactly one row. @DefAtr starts as '', and a SELECT that matches no
// attribute leaves it unchanged. ISNULL also covers a Null definition. ExportEDI can therefore
// read index 0 without checking for an empty result.
std::string TDESADV::SqlDefiniceStitku() {
    return plg::SpojCR({"DECLARE @DefAtr NVarchar(MAX) = '' ", "SELECT @DefAtr =  DefiniceAtr  ", "FROM TabUzivAtr a",
                   "WHERE a.NazevTabulkySys = 'hvw_ExtStitkyObalu' AND a.NazevAtrSys = '_ExtStitek' ",
                   "SELECT ISNULL(@DefAtr, '')"});
}

// The query returns one row when every listed column exists on its dbo table, and none otherwise.
// For example, two pairs give "SELECT 1 WHERE 1=1 AND EXISTS(...) AND EXISTS(...)". An empty list
// returns one row and so counts as true.
std::string TDESADV::SqlPrepinac(const std::vector<std::pair<const char*, const char*>>& sloupce) {
    // Constant names only: no value from outside enters this text.
    std::string sql = "SELECT 1 WHERE 1=1";
    for (const auto& [tabulka, sloupec] : sloupce)
        sql += std::string(" AND EXISTS(SELECT * FROM sys.columns WHERE Name='") + sloupec +
               "' AND Object_ID=OBJECT_ID('dbo." + tabulka + "'))";
    return sql;
}

void TDESADV::ExportEDI() {
    // The run needs a current record; with none it stops before the temp table is touched.
    if (plg::JePrazdny(FHelios.VratAktualniID())) throw std::runtime_error(kNeniNicOznaceno);
    // This sits before the try block, so a failure here is not wrapped in the generation message.
    plg::NaplnTempTabulkuID(FHelios, plg::OznaceneNeboAktualniID(FHelios), kTempTabulka);

    edi::Radky radky;
    edi::Radky radky2;
    try {
        // It is read inside the try block, so a failed lookup gets the generation wrapper. An
        // empty result makes PridejRadkyStitku fall back to the padded package number.
        FSloupec_hvw_ExtStitkyObalu_ExtStitek =
            plg::NVL(FHelios.OtevriSQL(SqlDefiniceStitku()).HodnotaPodleIndexu(0), "").toString();

        TDESADVBeh beh(*this, radky, radky2);
        // A switch is true only when all of its columns exist. For example, ExistujeMURN needs
        // _MURN on both call-off extension tables.
        auto prepinac = [this](const std::vector<std::pair<const char*, const char*>>& sloupce) {
            return FHelios.OtevriSQL(SqlPrepinac(sloupce)).PocetRadku() == 1;
        };
        beh.ExistujeOdetteIDOdvolavky =
            prepinac({{"TabOdvolavky_EXT", "_EDIOddeteIDDod"}, {"TabOdvolavkyImp_EXT", "_EDIOddeteIDOdb"}});
        beh.ExistujeMURN = prepinac({{"TabOdvolavky_EXT", "_MURN"}, {"TabOdvolavkyImp_EXT", "_MURN"}});
        beh.ExistujeStockLocation =
            prepinac({{"TabOdvolavky_EXT", "_VDA_StockLocation"}, {"TabOdvolavkyImp_EXT", "_VDA_StockLocation"}});
        beh.ExistujeStatusZmeny = prepinac({{"TabCzmeny_EXT", "_EDI_GeneracniStatus"},
                                            {"TabCzmeny_EXT", "_EDI_HWStatus"},
                                            {"TabCzmeny_EXT", "_EDI_SWStatus"}});

        // Only two of the four switches go to the query builder; the stock-location and status
        // switches stay in beh alone.
        DESADVDotazVolby volby;
        volby.ExistujeOdetteIDOdvolavky = beh.ExistujeOdetteIDOdvolavky;
        volby.ExistujeMURN = beh.ExistujeMURN;
        volby.NahraditDatRealDatPor = INI_DESADV_NahraditDatRealDatPor;
        volby.Virek = ICOVlastni == kICOVirek;
        beh.DotazDokladu = FHelios.OtevriSQL(SqlDokumentDESADV(IDDoklad, volby));

        // Each query row yields one saved file. radky is emptied at the start of every row, so
        // lines never carry over from one file to the next.
        while (!beh.DotazDokladu.JeKonec()) {
            radky.clear();
            // Export type 16 skips both contract checks. For other types, a JedenKontrakt of
            // exactly 0 fails while Null passes. A Null testKontrakt is read as 0 and fails.
            if (TypExport != 16) {
                const Variant jeden = beh.Sloupec("JedenKontrakt");
                if (!plg::JePrazdny(jeden) && jeden.toDouble() == 0) throw std::runtime_error(kViceKontraktu);
                if (plg::NVL(beh.Sloupec("testKontrakt"), std::int32_t(0)).toDouble() == 0)
                    throw std::runtime_error(kKontraktNenalezen);
            }
            beh.ParovaciZnak = beh.Hodnota("ParovaciZnak");
            beh.DatumAkt = beh.Sloupec("DatumAkt").toDateTime();
            beh.PocetDesMistHmotnosti = plg::NVL(beh.Sloupec("_VDA4987_PocetDesMistHmt"), std::int32_t(0)).toInt();
            // The line-number object is built from LinMax (1 when Null) and exists only while the
            // variant runs; it is reset before saving.
            beh.CislaRadku = std::make_unique<TPolUnikat>(plg::NVL(beh.Sloupec("LinMax"), std::int32_t(1)).toInt());

            // A type without a variant fails the note: an empty file must never look exported.
            const TVariantaDESADV varianta = VariantaDESADV(TypExport);
            if (!varianta) throw std::runtime_error(ZpravaBezVarianty(TypExport));
            varianta(beh);

            beh.CislaRadku.reset();
            // Every line gets the segment terminator here, so variants must push segments without
            // a trailing apostrophe or it would appear twice.
            for (std::string& r : radky) r += '\'';
            UlozSoubor(radky);
            LogujExport();
            beh.DotazDokladu.Dalsi();
        }
    } catch (const std::exception& e) {
        // When any line was built, the last one is quoted to show where generation stopped. In
        // both branches the original exception type is replaced by std::runtime_error.
        if (!radky.empty())
            throw std::runtime_error("Chyba generování. Poslední řádek:" + radky.back() + " Hláška:" + e.what());
        throw std::runtime_error(std::string("Chyba generování. Hláška:") + e.what());
    }
}

// ---- text and value routines -----------------------------------------------------------------

std::string TDESADV::UpravTextEDI(const Variant& Value) const {
    // Null becomes empty text. Under tEncB the text is stripped of diacritics and then checked one
    // code point at a time. A multi-byte character that is not allowed therefore yields a single
    // '?'. For example, "A_B#1" becomes "A?B?1" because '_' and '#' are outside the set.
    const std::string text = plg::NVL(Value, "").toString();
    std::string out;
    out.reserve(text.size());
    if (Encoding == TEncoding::tEncB) {
        for (char32_t c : platform::utf8::toU32(plg::BezDiakritiky(text))) {
            if (povolenyB(c))
                out += static_cast<char>(c);
            else
                out += '?';  // written "??" by the core
        }
        return out;
    }
    // tEncA and tEncC filter byte by byte and keep everything else, including non-ASCII bytes;
    // only the separators '+', ':' and the apostrophe are replaced.
    for (char ch : text) out += (ch == '+' || ch == ':' || ch == '\'') ? '?' : ch;
    return out;
}

std::string TDESADV::HodnotaPoleEDI(const host::HeQuery& Query, const char* Column) const {
    // The value is trimmed before filtering, so surrounding spaces never become part of the
    // element.
    return UpravTextEDI(platform::utf8::trim(plg::NVL(Query.HodnotaPodleJmena(Column), "").toString()));
}

std::string TDESADV::FormatujHmotnost(const Variant& Value, int Decimals) const {
    // Text that TextNaFloatDef cannot parse counts as 0. A negative Decimals is clamped to 0. For
    // example, 3.14159 with 2 gives "3.14". Any ',' produced by the locale is turned into '.'.
    const double cislo = plg::TextNaFloatDef(plg::NVL(Value, "").toString(), "0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Decimals < 0 ? 0 : Decimals, cislo);
    std::string out = buf;
    for (char& ch : out)
        if (ch == ',') ch = '.';
    // The zero test parses the formatted text. A value that rounds to zero at the given precision
    // therefore also gets the INI text when it is set: 0.004 with 2 places gives "0.00".
    if (plg::TextNaFloatDef(out, "0") == 0 && !INI_VDA4987_Nahradit0HmotnostTextem.empty())
        return INI_VDA4987_Nahradit0HmotnostTextem;
    return out;
}

std::string TDESADV::CisloStitku(const Variant& Value) {
    const std::string text = plg::NVL(Value, "").toString();
    const std::u32string u = platform::utf8::toU32(text);
    // The routine takes up to eight code points after the first and parses them as an integer,
    // with 0 when parsing fails. For example, "S00012345" gives "00012345", which gives "12345". A
    // text of one character or less yields "0".
    const std::string cast = u.size() > 1 ? platform::utf8::fromU32(u.substr(1, 8)) : std::string();
    return std::to_string(plg::TextNaIntDef(cast, "0"));
}

std::string TDESADV::IdentifikaceObaluUN(const Variant& Value, std::int32_t Number) {
    const std::string dodavatel = platform::utf8::trim(plg::NVL(Value, "").toString());
    char buf[32];
    // %.9d pads Number to at least nine digits. The supplier is left-padded with '0' to nine
    // characters. So supplier "123456" with label 42 gives "UN000123456000000042".
    std::snprintf(buf, sizeof buf, "%.9d", Number);
    return "UN" + plg::DoplnVlevo(dodavatel, 9, U'0') + buf;
}

std::string TDESADV::PrvniNeprazdny(const std::string& A, const std::string& B) { return A.empty() ? B : A; }

std::string TDESADV::SqlStatusyPolozky(std::int32_t IDPolozky) {
    // IDPolozky, formatted as an integer, is the only value spliced in. The cz subquery picks the
    // newest valid change, ordered by date and then by setting date, dated on or before the
    // order's TPV date. It skips orders whose modification marks the item as TPV-modified. TOP 1
    // keeps a single row when a line maps to several batches.
    return plg::SpojCR({
        "SELECT top 1 cze._EDI_GeneracniStatus, cze._EDI_HWStatus, cze._EDI_SWStatus",
        "FROM TabPohybyZbozi pz",
        "INNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad",
        "INNER JOIN TabVyrCP vp on vp.IDPolozkaDokladu=pz.ID",
        "INNER JOIN TabVyrCS vc on vc.ID=vp.IDVyrCis",
        "INNER JOIN TabVyrCisPrikaz vcp on vcp.VyrCislo=vc.Nazev1",
        "INNER JOIN TabPrikaz p on p.ID=vcp.IDPrikaz",
        "INNER JOIN TabCzmeny cz on cz.ID=(SELECT TOP 1 CZ.ID FROM TabKmenZbozi KZ INNER JOIN TabDavka D on D.IDDilce=KZ.IDKusovnik "
        "INNER JOIN TabCZmeny CZ on CZ.ID=D.ZmenaOd AND CZ.platnost=1 AND CZ.Datum<=p.DatumTPV WHERE KZ.ID=p.IDTabKmen "
        "AND NOT EXISTS(SELECT * FROM TabZakazModifDilce ZMD WHERE ZMD.IDZakazModif=p.IDZakazModif AND ZMD.IDKmenZbozi=p.IDTabKmen AND ZMD.TPVModif=1) "
        "ORDER BY CZ.datum DESC, CZ.datumnastaveni DESC)",
        "INNER JOIN TabCzmeny_EXT cze on cze.ID=cz.ID",
        "WHERE pz.ID = " + std::to_string(IDPolozky) + " ",
    });
}

std::string TDESADV::StatusyPolozky(std::int32_t IDPolozky) const {
    host::HeQuery q = FHelios.OtevriSQL(SqlStatusyPolozky(IDPolozky));
    // No matching row yields empty text, the same result as a row whose three statuses are all
    // empty.
    if (q.JeKonec()) return {};
    edi::Segment s("");
    const std::pair<const char*, const char*> statusy[] = {
        {"_EDI_GeneracniStatus", "DR"}, {"_EDI_HWStatus", "BT"}, {"_EDI_SWStatus", "AG"}};
    for (const auto& [sloupec, kvalifikator] : statusy) {
        const Variant v = q.HodnotaPodleJmena(sloupec);
        // Only non-empty statuses add an element, always in the order DR, BT, AG. For example, an
        // HW status "X1" alone gives "+X1:BT".
        if (!plg::JePrazdny(v)) s.e(v.toString()).c(kvalifikator);
    }
    return s.text();
}

std::string TDESADV::SqlRadkyStitku(const std::string& vyraz, const std::string& filtr) {
    return "SELECT convert(nvarchar(MAX), (" + vyraz + "))\rFROM hvw_ExtStitkyObalu \rWHERE 1=1 AND " + filtr;
}

void TDESADV::PridejRadkyStitku(edi::Radky& Lines, const std::string& Template, const std::string& Filter,
                                const std::string& Placeholder) const {
    // An empty filter adds no lines. Returning before the query also keeps "WHERE 1=1 AND " from
    // being sent without a condition.
    if (Filter.empty()) return;
    // Without a label definition, the label is the rightmost nine characters of nine zeros
    // followed by CisloBaliku. For example, text '4711' gives "000004711".
    const std::string vyraz = FSloupec_hvw_ExtStitkyObalu_ExtStitek.empty()
                                  ? "RIGHT(('000000000'+hvw_ExtStitkyObalu.CisloBaliku),9)"
                                  : FSloupec_hvw_ExtStitkyObalu_ExtStitek;
    host::HeQuery q = FHelios.OtevriSQL(SqlRadkyStitku(vyraz, Filter));
    while (!q.JeKonec()) {
        const Variant v = q.HodnotaPodleIndexu(0);
        // Only non-empty text results make lines; Null or non-text values are skipped silently.
        if (v.type() == Variant::Type::Text && !v.toString().empty()) {
            // The template is the variant's constant segment; the label text is data.
            const std::string hodnota = edi::Escapuj(v.toString());
            std::string radek = Template;
            if (!Placeholder.empty())
                for (std::size_t pos = 0; (pos = radek.find(Placeholder, pos)) != std::string::npos;
                     pos += hodnota.size())
                    radek.replace(pos, Placeholder.size(), hodnota);
            Lines.push_back(radek);
        }
        q.Dalsi();
    }
}

}  // namespace lessar
