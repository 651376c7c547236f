/*
 * Prepares, stores and records one EDI export of a delivery note. The constructor reads the INI
 * settings and the note's contract settings, then picks the output folder, the next message number
 * and the file name. UlozSoubor normalises the lines and stages the encoded text without
 * publishing it. LogujExport stores the number and export time in one unit and only then publishes
 * the staged file, so the calls must come in that order. FSoubor carries the staged file from the
 * first call to the second, Poznamka collects notes, and FUklizeneSlozky remembers which folders
 * this object has already cleaned.
 */
#include "dispatch/export/edi_export.h"

#include <stdexcept>

#include "framework/core/general/general.h"
#include "framework/core/slozka_hostitele.h"
#include "framework/core/sql_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/utf8.h"

namespace lessar {

namespace {

const char* const kSekce = "Lessar";

std::string trim(const std::string& s) { return platform::utf8::trim(s); }

// A NULL column reads as an empty string.
std::string text(const host::HeQuery& q, const char* column) {
    return plg::NVL(q.HodnotaPodleJmena(column), "").toString();
}

// A NULL column reads as 0.
int cislo(const host::HeQuery& q, const char* column) {
    return plg::NVL(q.HodnotaPodleJmena(column), std::int32_t(0)).toInt();
}

// The separator goes only between lines: {"a","b"} with "\r" gives "a\rb".
std::string slozRadky(const std::vector<std::string>& lines, const char* sep) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += sep;
        out += lines[i];
    }
    return out;
}

}  // namespace

void TEdiExport::NastavSlozkuHostitele(std::string folder) { plg::NastavSlozkuHostitele(std::move(folder)); }

std::string TEdiExport::CestaIni() { return plg::CestaIniHostitele("Lessar.ini"); }

// MAX collapses the rows produced by the item joins into a single row. The contract is reached
// from the items with TypVyrobnihoDokladu 7, through their IDPrikaz, to that order's document and
// its organisations. jmenoDleMU takes the file prefix and suffix from the destination
// organisation's extension instead of the contract organisation's. The contract document's own
// prefix is returned separately, and the constructor prefers it.
std::string TEdiExport::SqlNastaveniDokladu(int idExterniAkce, int idDoklad, bool jmenoDleMU) {
    const std::string ext = jmenoDleMU ? "HK_MU_Ext" : "HK_CO_Ext";
    return slozRadky(
        {"SELECT IDOrg=MAX(ISNULL( HK_CO.ID, 0 )), _Lessar_DirectoryMsg= MAX(ISNULL(HK_CO_Ext._Lessar_DirectoryMsg,''))  , _Lessar_NumMsg= MAX(ISNULL(HK_CO_Ext._Lessar_NumMsg,0))     ",
         ",PrefixSouboru=MAX(ISNULL(" + ext + "._LessarExp_PrefixSouboru,'')), PriponaSouboru=MAX(ISNULL(" +
             ext + "._LessarExp_PriponaSouboru,'')) ",
         ",PrefixSouboruKontrakt=MAX(ISNULL(HK_E._LessarExp_PrefixSouboru,'')) ",
         ",_EdiNedavatEnterNaKonecSouboru=MAX(CASE WHEN ISNULL(HK_CO_Ext._EdiNedavatEnterNaKonecSouboru,0)= 1 THEN 1 ELSE 0 END) ",
         ",CisloOrg=MAX(ISNULL(dz.CisloOrg,-1)),ParovaciZnak=MAX(ISNULL(dz.ParovaciZnak,''))  ",
         ",AdresarAkce=ISNULL((SELECT MAX(Parametry) FROM TabExtKom WHERE ID=" +
             std::to_string(idExterniAkce) + "),'')  ",
         "FROM TabDokladyZbozi dz ",
         "LEFT OUTER JOIN TabPohybyZbozi PZ ON (PZ.IDDoklad=DZ.ID AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7)",
         "LEFT OUTER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7 AND PK.ID=PZ.IDPrikaz )",
         "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)",
         "LEFT OUTER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)",
         "LEFT OUTER JOIN TabDokladyZbozi_Ext HK_E ON (HK_E.ID=HK.ID)",
         "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg) ",
         "LEFT OUTER JOIN TabCisOrg_Ext HK_CO_Ext ON (HK_CO_Ext.ID=HK_CO.ID) ",
         "LEFT OUTER JOIN TabCisOrg HK_MU ON (HK_MU.CisloOrg=HK.MistoUrceni) ",
         "LEFT OUTER JOIN TabCisOrg_Ext HK_MU_Ext ON (HK_MU_Ext.ID=HK_MU.ID) ",
         "WHERE dz.ID=" + std::to_string(idDoklad)},
        "\r");
}

// Both batches below store with several statements: each runs as one unit, so a failing
// statement leaves nothing half-stored (no number without the export time, no locked document
// without its link).
std::string TEdiExport::SqlLogujExport(int idOrg, int cisloZpravy, int idDoklad) {
    // Without a contract organisation there is no customer whose counter advances: an
    // extension row for ID 0 would be a row of no organisation.
    std::vector<std::string> org;
    if (idOrg != 0)
        org = {"UPDATE TabCisOrg_Ext SET _Lessar_NumMsg=@NumMsg WHERE ID=@IDOrg ",
               "IF @@rowcount=0 INSERT INTO TabCisOrg_Ext(ID, _Lessar_NumMsg) VALUES(@IDOrg, @NumMsg) "};
    // Each store is an UPDATE followed by an INSERT when no row was touched, so the extension row
    // is created on the note's first export.
    std::vector<std::string> lines = {"DECLARE @IDOrg int, @NumMsg int, @IDDoklad int ",
         "SELECT @IDOrg=" + std::to_string(idOrg) + ", @NumMsg=" + std::to_string(cisloZpravy) +
             ", @IDDoklad=" + std::to_string(idDoklad) + " ",
         "UPDATE TabDokladyZbozi_Ext SET _DatumExpEDI=GETDATE() WHERE ID=@IDDoklad ",
         "IF @@rowcount=0 INSERT INTO TabDokladyZbozi_Ext(ID, _DatumExpEDI) VALUES(@IDDoklad, GETDATE()) "};
    // The organisation statements go after DECLARE and SELECT, so @IDOrg and @NumMsg are set
    // before those statements use them.
    lines.insert(lines.begin() + 2, org.begin(), org.end());
    return plg::SqlAsOneUnit(slozRadky(lines, "\r"));
}

// Creates a document record, links it to the note with binding 9 (only when that link does not
// already exist), and then sets its description. The description has the form
// "EDI;dd.mm.yyyy;hh:mi:ss;<organisation name>", using SQL Server convert styles 104 and 108. The
// record is inserted blank with BlokovaniEditoru 1, and both fields are changed only by the final
// UPDATE.
std::string TEdiExport::SqlZapisLogExportu(int idDoklad) {
    return plg::SqlAsOneUnit(slozRadky(
        {"DECLARE @IDDoklad int ",
         "SELECT @IDDoklad=" + std::to_string(idDoklad) + " ",
         "DECLARE @Popis NVarchar(255)",
         "SELECT @Popis=N'EDI;'+convert(NVarchar, GetDate(), 104)+';'+convert(NVarchar, GetDate(), 108)+';'+isnull(co.Nazev,'Organizace nezadána')",
         "FROM TabDokladyZbozi dz",
         "LEFT JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg",
         "where dz.id=@IDDoklad",
         "",
         "DECLARE @ID INT",
         "INSERT INTO TabDokumenty(Popis, JmenoACesta, VseobDok, SledovatHistorii, BlokovaniEditoru)",
         "SELECT N'', N'', 1,0,1",
         "",
         "SET @ID=SCOPE_IDENTITY()",
         "",
         "IF NOT EXISTS(SELECT*FROM TabDokumVazba WHERE IdentVazby=9 AND IdDok=@ID",
         "AND IdTab=@IDDoklad",
         ")INSERT TabDokumVazba(IdentVazby,IdDok,IdTab)VALUES(9,@ID /*dok*/,@IDDoklad /*faktuRa*/",
         ")",
         "",
         "UPDATE TabDokumenty",
         "SET",
         "  Popis = @Popis, BlokovaniEditoru =NULL",
         "WHERE ID=@ID"},
        "\r"));
}

TEdiExport::TEdiExport(const host::Helios& aHelios, int aIDDoklad, std::uint8_t aTypExport)
    : FHelios(aHelios), TypExport(aTypExport), IDDoklad(aIDDoklad) {
    // INI settings; a missing file or key gives the default.
    const platform::IniFile ini(CestaIni());
    INI_OdradkovatVety = ini.readBool(kSekce, "OdradkovatVety", false);
    INI_AdresarOUT = platform::withTrailingSlash(trim(ini.readString(kSekce, "AdresarOUT")));
    INI_Par_VynechatSarzi = ini.readBool(kSekce, "VynechatSarzi", false);
    INI_Par_VynechatObal = ini.readBool(kSekce, "VynechatObal", false);
    INI_JmenoSouboruDleMU = ini.readBool(kSekce, "JmenoSouboruDleMU", false);
    INI_Par_VynechatMezeru714_03 = ini.readBool(kSekce, "VynechatMezeru714_03", false);
    INI_DatumProEDI = ini.readInt(kSekce, "DatumProEDI", 0);
    INI_PrefixSouboru = trim(ini.readString(kSekce, "PrefixSouboru"));
    INI_PriponaSouboru = trim(ini.readString(kSekce, "PriponaSouboru"));
    // A leading dot is dropped, ".edi" becoming "edi", because the file name adds its own ".".
    if (!INI_PriponaSouboru.empty() && INI_PriponaSouboru[0] == '.') INI_PriponaSouboru.erase(0, 1);
    // The country of origin defaults to "999" when the key is missing.
    INI_ZemePuvodu = trim(ini.readString(kSekce, "ZemePuvodu", "999"));
    INI_VDA4987_Nahradit0HmotnostTextem =
        trim(ini.readString(kSekce, "INI_VDA4987_Nahradit0HmotnostTextem"));
    INI_VDA4987_PridatHmotnostiBaleni = ini.readBool(kSekce, "VDA4987_PridatHmotnostiBaleni", true);
    INI_DESADV_NahraditDatRealDatPor = ini.readBool(kSekce, "DESADV_NahraditDatRealDatPor", false);
    INI_PovolitNerealizovanyVydej = ini.readBool(kSekce, "PovolitNerealizovanyVydej", false);

    // The note's contract settings.
    const int idAkce = FHelios.VratIDExterniAkce();
    host::HeQuery q = FHelios.OtevriSQL(SqlNastaveniDokladu(idAkce, IDDoklad, INI_JmenoSouboruDleMU));
    // Without a settings row the constructor stops here: no folder, file name, message number or
    // IDOrg is set from the database.
    if (q.JeKonec()) return;

    // Folder: the command's parameter when it exists, else the organisation's, else the INI's.
    SetAdresarOut(trim(text(q, "AdresarAkce")));
    if (!platform::folderExists(FAdresarOUT)) FAdresarOUT.clear();
    if (FAdresarOUT.empty()) SetAdresarOut(trim(text(q, "_Lessar_DirectoryMsg")));

    INI_B_EdiNedavatEnterNaKonecSouboru = cislo(q, "_EdiNedavatEnterNaKonecSouboru") == 1;

    std::string prefix = trim(text(q, "PrefixSouboruKontrakt"));
    if (prefix.empty()) prefix = trim(text(q, "PrefixSouboru"));
    std::string pripona = trim(text(q, "PriponaSouboru"));

    // The counter wraps at five digits: a stored 99999 gives 100000, which becomes 1.
    CisloZpravy = cislo(q, "_Lessar_NumMsg") + 1;
    if (CisloZpravy > 99999) CisloZpravy = 1;

    if (FAdresarOUT.empty()) SetAdresarOut(INI_AdresarOUT);
    if (prefix.empty()) prefix = INI_PrefixSouboru;
    if (!pripona.empty() && pripona[0] == '.') pripona.erase(0, 1);
    if (pripona.empty()) pripona = INI_PriponaSouboru;
    PrefixSouboru = prefix;
    PriponaSouboru = pripona;

    // Example: prefix "DA", CisloOrg 1234, message 42, ParovaciZnak "X" and suffix "edi" give
    // "DA1234_00042_X.edi". A note without an organisation gives CisloOrg -1.
    FFileOut = prefix + std::to_string(cislo(q, "CisloOrg")) + "_" +
               plg::DoplnVlevo(std::to_string(CisloZpravy), 5, U'0') + "_" +
               text(q, "ParovaciZnak") + "." + pripona;
    IDOrg = cislo(q, "IDOrg");

    // The name is built from organisation and document data: it must stay a plain file name.
    CestaSouboru();
}

TEdiExport::~TEdiExport() = default;

void TEdiExport::SetAdresarOut(const std::string& Value) {
    FAdresarOUT = platform::withTrailingSlash(Value);
}

std::string TEdiExport::CestaSouboru() const {
    return FAdresarOUT + platform::checkExportFileName(FFileOut);
}

// Each line first gets CRLF. When OdradkovatVety is false, every CR and CRLF pair is removed,
// joining the segments into one line, while a lone LF stays. aStrList is replaced by the re-split
// result, so the caller sees the lines as written. Every line is then ended with CRLF, except the
// last when the organisation asks for no final line break.
void TEdiExport::UlozSoubor(std::vector<std::string>& aStrList) {
    // Fails before anything is staged when no folder was resolved or the folder is missing.
    if (FAdresarOUT.empty() || !platform::folderExists(FAdresarOUT))
        throw std::runtime_error(" Addresář pro export \"" + FAdresarOUT + "\" nenalezen. ");
    const std::string cesta = CestaSouboru();

    std::string t;
    for (const std::string& line : aStrList) t += line + "\r\n";
    if (!INI_OdradkovatVety) {
        std::string bez;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r') {
                if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
                continue;
            }
            bez += t[i];
        }
        t = bez;
    }
    aStrList = platform::splitLines(t);

    std::string out;
    for (std::size_t i = 0; i < aStrList.size(); ++i) {
        out += aStrList[i];
        if (!(INI_B_EdiNedavatEnterNaKonecSouboru && i + 1 == aStrList.size())) out += "\r\n";
    }
    UlozText(cesta, out);
}

void TEdiExport::UlozText(const std::string& cesta, const std::string& text) {
    std::string bytes;
    try {
        // The strict conversion fails on characters outside the ANSI code page; the error is
        // rethrown with the file name and the code page.
        bytes = platform::toAnsiStrict(text);
    } catch (const platform::CodePageError& e) {
        throw std::runtime_error("Soubor " + platform::fileNameOf(cesta) + " nelze uložit v kódové stránce " +
                                 platform::ansiCodePage() + ": " + e.what());
    }
    // What killed exports left staged in this folder goes before the first message is staged:
    // the partner's transfer would send it as a file of its own. Once a folder: its later messages
    // find there nothing but what they themselves wrote, and a listing for each message of a note
    // split into thousands would cost in proportion to the square of their number.
    const std::string slozka = platform::folderOf(cesta);
    // insert().second is true only the first time this object sees the folder, so each folder is
    // cleaned at most once.
    if (FUklizeneSlozky.insert(slozka).second)
        PridejPoznamku(platform::abandonedStagedFilesNote(platform::removeAbandonedStagedFiles(slozka)));
    // Any staged file this object already holds is released before the new one is created, so it
    // holds at most one at a time.
    FSoubor.reset();
    FSoubor = std::make_unique<platform::StagedFile>(cesta, bytes, platform::IfExists::Replace);
}

// Notes are joined with single spaces, and empty notes are ignored.
void TEdiExport::PridejPoznamku(const std::string& veta) {
    if (veta.empty()) return;
    Poznamka += (Poznamka.empty() ? "" : " ") + veta;
}

void TEdiExport::LogujExport() {
    // The written message takes its name only once its number and the export time are stored:
    // until then an earlier file of that name (perhaps a message not yet sent) stays as it was,
    // and a failed store leaves the folder as it found it.
    const std::unique_ptr<platform::StagedFile> soubor = std::move(FSoubor);
    // If the store throws, the staged file is never published.
    FHelios.ProvedSQL(SqlLogujExport(IDOrg, CisloZpravy, IDDoklad));
    if (soubor) {
        try {
            soubor->publish();
        } catch (const std::exception& e) {
            // At this point the SQL has already committed, so the message says that the number and
            // the time are stored even though the file is not.
            throw std::runtime_error(std::string(e.what()) + ". Číslo zprávy " + std::to_string(CisloZpravy) +
                                     " a čas exportu již byly uloženy.");
        }
    }
    if (IDOrg == 0) PridejPoznamku("Číslo zprávy nebylo uloženo: doklad nemá organizaci kontraktu.");
}

// Reads the definition expression of a user attribute from TabUzivAtr and evaluates it for the row
// with ID aID. The table and column names are quoted with UvozovkyText in the lookup. The
// definition's value is taken from the first column of the second query.
bool TEdiExport::HodnotaDefSloupce(const std::string& aTabulka, const std::string& aSloupec,
                                   int aID, platform::Variant& aHodnota) {
    const std::string sql = slozRadky(
        {"DECLARE @DefAtr NVarchar(MAX) = '' ",
         "SELECT @DefAtr =  DefiniceAtr  ",
         "FROM TabUzivAtr a",
         "WHERE a.NazevTabulkySys = '" + plg::UvozovkyText(aTabulka) + "' AND a.NazevAtrSys = '" +
             plg::UvozovkyText(aSloupec) + "' ",
         "SELECT ISNULL(@DefAtr, '')"},
        "\r");
    const std::string definice = plg::NVL(FHelios.OtevriSQL(sql).HodnotaPodleIndexu(0), "").toString();
    // With no definition, the method returns false and leaves aHodnota unchanged.
    if (definice.empty()) return false;
    aHodnota = FHelios
                   .OtevriSQL("SELECT " + definice + " FROM " + aTabulka + " WHERE ID = " +
                              std::to_string(aID))
                   .HodnotaPodleIndexu(0);
    return true;
}

// Reads the INI on its own, needing no export object; nothing is written unless
// LogovatExportDoDokumentu is true, and it defaults to false.
void TEdiExport::ZapisLogExportu(const host::Helios& aHelios, int aIDDoklad) {
    const platform::IniFile ini(CestaIni());
    if (!ini.readBool(kSekce, "LogovatExportDoDokumentu", false)) return;
    aHelios.ProvedSQL(SqlZapisLogExportu(aIDDoklad));
}

}  // namespace lessar
