/*
 * Builds the SQL batches that register a plug-in's definitions in the host tables: the external
 * attributes of step 2, and in step 10 the browses with their folders, actions, links, folder
 * order, external messages, the plug-in's group and an optional custom script. Each builder
 * appends to two parallel vectors, one of scripts and one of names, through PridejNadpisZmeny and
 * PridejSkriptZmeny, so entry i of the names always describes entry i of the scripts. The two step
 * functions hand both vectors to the dialog, which answers whether the run may go on.
 * KrokExterniAtributy collects the attributes whose browse is given by its view name, and
 * KrokPrehledyAkce turns them into browse numbers, so the same vector must pass from step 2 to
 * step 10. SkriptRegistraceAkci writes action statements that use @GUID, @Cislo, @DatPorizeni,
 * @Autor and the CHYBAROLLBACK label declared by FormatPrehledu and FormatAkciPrehledu.
 */
#include "framework/installer/registrace.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "framework/core/akce_dispatch.h"
#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_konfig.h"
#include "framework/core/sql_helpers.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/installer/instalace_sql.h"
#include "framework/installer/sq_view_attr.h"
#include "platform/utf8.h"

namespace plg {
namespace {

namespace utf8 = platform::utf8;

// The browse number under which the host knows a TabObecnyPrehled row is its Cislo + this.
constexpr int PosunCislaPrehledu = 100000;
// Rows of external messages per MERGE batch.
constexpr int RadkuHlasekNaDavku = 30;

// Decimal text of a number, for the %d and %s places of the formats.
std::string cislo(long long n) { return std::to_string(n); }
// The 0/1 text the BIT columns of the scripts take.
std::string b01(bool b) { return b ? "1" : "0"; }

// The plug-in's public name, first 30 characters.
std::string verejneJmeno30() { return utf8::left(PluginKonfig().PluginVerejneJmeno(), 30); }

// A text with a message number as a Unicode literal: the message's GUID when it has one, else
// the text.
std::string txtLiteral(TplgTxt hlaska, const std::string& text) {
    // GuidHlaskyNeboText picks the text, and NQuotedText makes it a Unicode literal for the
    // script.
    return NQuotedText(GuidHlaskyNeboText(hlaska, text));
}
// The literal, or NULL for an empty text.
std::string literalNeboNull(const std::string& text) { return text.empty() ? "NULL" : NQuotedText(text); }

// Position of the column among the lines of a browse's default-column or ordering text: the
// first line is the key word ("SELECT ", "ORDER BY "), so the columns count from 1; 0 when the
// column is not there. In the ordering a line is cut before " ASC" or else " DESC".
int poziceSloupce(std::string_view text, const std::string& sloupec, bool razeni, int* typRazeni) {
    const std::vector<std::string> r = RadkySkriptu(text);
    for (std::size_t i = 1; i < r.size(); ++i) {
        std::string radek = r[i];
        int typ = 0;
        if (razeni) {
            const std::string velke = utf8::toUpper(radek);  // same byte lengths as the line
            // " ASC" is looked for before " DESC"; for a line "Nazev DESC" the first search fails,
            // the second cuts at 5, so the column is "Nazev" with type 1 (descending).
            if (auto p = velke.find(" ASC"); p != std::string::npos) {
                radek = radek.substr(0, p);
            } else if (auto q = velke.find(" DESC"); q != std::string::npos) {
                radek = radek.substr(0, q);
                typ = 1;
            }
        }
        // Example: ORDER BY text "ORDER BY \rCislo\rNazev DESC" with column "Nazev" returns 2 and
        // sets the type to 1; "Cislo" returns 1 with type 0.
        if (JmenaShodna(utf8::trim(radek), sloupec)) {
            if (typRazeni) *typRazeni = typ;
            return static_cast<int>(i);
        }
    }
    // A column that is not listed gets 0, which definiceSloupcu reads as "not shown" or "not
    // sorted".
    return 0;
}

// True when any comma-separated item of the list names the column, with JmenaShodna deciding
// equality.
bool veSeznamu(std::string_view seznam, const std::string& jmeno) {
    for (const std::string& polozka : RozdelCarkami(seznam))
        if (JmenaShodna(polozka, jmeno)) return true;
    return false;
}

// ---- step 2 ----------------------------------------------------------------------------------

// The two forms of the batch share the transaction, the external table, the update up to
// Kopirovat, the insert's basic columns and values and the end; the full form adds the optional
// columns and Obrazek.
const std::string HlavaExtAtributu =
    "BEGIN TRANSACTION\rDECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Externi = %d\r"
    "SET @DatPorizeni = GETDATE()\rSET @Autor = %s\rIF @Externi = 1\rBEGIN\rEXEC dbo.hp_ExterniTabulka %s,%s,%s\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
    "IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s)\rUPDATE TabUzivAtr SET\r"
    "NazevAtrVer=%5:s,\rNazevAtrVerZkr=%s,\rTypAtr=%s,\rMaskaAtr=%s,\rVerejnyAtr=%s,\rSirkaSloupceAtr=%d,\r"
    "SumovatAtr=%s,\rPoznamkaAtr=%s,\rDefiniceAtr=%s,\rExtEd_BrowseID=%s,\rExtEd_Atr=%s,\r"
    "ExtEd_PrimaEditace=%d,\rExtEd_Zalozka=%s,\rExtEd_Poradi=%d,\rSkupina=%s,\rExtEd_Podminka=%s,\r"
    "ProcPruhAtr=%d,\rBarvaAtr=%d,\rKonverzeAtr=%s,\rTiskAtr=%s,\rBublinaAtr=%s,\rStavAtr=%d,\rKopirovat=%d\r";
// The insert's column list is left open so the full form can append the optional columns before
// closing it.
const std::string SloupceExtAtributu =
    "INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,\r"
    "TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\r"
    "DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\r"
    "ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,\r"
    "BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat";
// %2:s restarts at the table name, so the next %s is the column and %5:s jumps over the
// registration type (argument 4), which only hp_ExterniTabulka takes.
const std::string HodnotyExtAtributu =
    "VALUES(@Externi,%2:s,%s,%5:s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%s,%d,%s,%d,%s,%s,%d,%d,%s,%s,%s,%d,%d";
// One error check after the upsert; any failure jumps to the rollback label shared with the head's
// checks.
const std::string KonecExtAtributu = "\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";

// Argument layout: 0 Externi, 1 author, 2 table, 3 column, 4 registration type, 5 to 27 the basic
// values; then 28 to 30, 31 to 33 and 34 to 36 are the update, column and value texts of the three
// optional column groups, and 37 is Obrazek. The indexed specifiers pick those places, so
// SkriptExterniAtribut must push its arguments in exactly this order.
const std::string FormatExtAtributu =
    HlavaExtAtributu + "%s\r%31:s\r%34:s\r,Obrazek=%37:d\rWHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s\rELSE\r" +
    SloupceExtAtributu + "%29:s%32:s%35:s,Obrazek)\r" + HodnotyExtAtributu + "%30:s%33:s%36:s,%d)" + KonecExtAtributu;

// The basic columns only (no optional columns, no Obrazek).
const std::string FormatExtAtributuZakladni = HlavaExtAtributu + "WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s\rELSE\r" +
                                              SloupceExtAtributu + ")\r" + HodnotyExtAtributu + ")" + KonecExtAtributu;

// The registration type (for hp_ExterniTabulka) and TypAtr of an attribute.
std::pair<std::string, std::string> typyAtributu(const TplgExterniAtribut& a, bool jenZakladni) {
    // The type name comes from the shared type table by the attribute's type, which must be a
    // valid key.
    const std::string t(plgDefTypu.at(a.Typ).T);
    if (TypSDelkou(a.Typ)) {
        // Length -1 maps to (MAX) only in the full form; the basic form writes the number as it
        // stands.
        if (a.Delka == -1 && !jenZakladni) return {t + "(MAX)", t + "(MAX)"};
        // Example: a length type with Delka 40 gives "T(40)" for registration and the bare "T" for
        // TypAtr.
        return {t + "(" + cislo(a.Delka) + ")", t};
    }
    // Every numeric kind in this range registers with precision 19,6, and TypAtr is always
    // "NUMERIC".
    if (a.Typ >= taNumeric_4_2 && a.Typ <= taNumeric_28_0) return {FormatujText("%s(19,6)", {t}), "NUMERIC"};
    return {t, t};
}

std::string verejnyAtr(const TplgExterniAtribut& a) {
    // vDefault makes the attribute editable exactly when it is public.
    const bool editovatelny = a.Editovatelny == vTrue || (a.Editovatelny == vDefault && a.Verejny);
    // The four letters: A public and editable, V public only, E editable only, N neither.
    if (a.Verejny) return editovatelny ? "A" : "V";
    return editovatelny ? "E" : "N";
}

// The ExtEd_BrowseID value by editor kind; the negative codes and 0 mark the built-in editors,
// other kinds get NULL.
std::string extEdBrowseID(const TplgExterniAtribut& a, std::vector<TplgDPSNExtAttr>& dpsn) {
    switch (a.TypExtAtr) {
    case eaMemo: return "-1";
    case eaComboBox: return "0";
    case eaBrowse:
        // A browse given by view name cannot be numbered yet: the attribute is remembered in dpsn
        // and written NULL now, and prehledyAtributu fills in the number in step 10.
        if (!a.ExtEd_BrowseDPSN.empty()) {
            dpsn.push_back({a.JmenoTabulky, a.JmenoSys, a.ExtEd_BrowseDPSN});
            return "NULL";
        }
        return cislo(a.ExtEd_BrowseID);
    case eaDateTime: return "-2";
    case eaTime: return "-3";
    case eaFile: return "-4";
    case eaDirectory: return "-5";
    case eaCalcEdit: return "-6";
    default: return "NULL";
    }
}

// ---- step 10 ---------------------------------------------------------------------------------

const char* const FormatSoudkuPrehledu =
    "SET @NazevSysPredek = %s\rSET @Soudek = %s\rSET @Poradi = %d\rSET @IDPredek = NULL\r"
    "IF @NazevSysPredek IS NOT NULL\rBEGIN\rSELECT @IDPredek = ID FROM TabSoudky\r"
    "WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1\rEND\r"
    "IF EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rUPDATE TabSoudky SET\r"
    "Soudek=@Soudek,\rSkupina=@Skupina,\rIDPredek=@IDPredek,\rPoradi=@Poradi\r"
    "WHERE BrowseID = @NazevSys AND Systemovy = 1\rELSE\r"
    "INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\r"
    "VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK";

// Used when a browse has no folder: its system folder row is removed, after first detaching child
// folders and deleting the folder's rights, so no row is left pointing to the deleted ID.
const char* const SkriptBezSoudku =
    "IF EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rBEGIN\rUPDATE x SET\r"
    "IDPredek=NULL\rFROM TabSoudky x\rJOIN TabSoudky p ON p.ID = x.IDPredek\r"
    "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "DELETE x FROM TabPravaSoudky x\rJOIN TabSoudky p ON p.ID = x.IDSoudek\r"
    "WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\r"
    "DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND";

// The view is dropped by its name in brackets (QUOTENAME); the messages are raised as the
// argument of "%s", so that a "%" in them is not read as a format.
const char* const FormatPrehledu =
    "DECLARE @NazevSys NVARCHAR(%d), @Skupina NVARCHAR(%d),\r@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), "
    "@Poradi INT,\r@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,\r@IDPredek INT, "
    "@NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\rSET @NazevSys = %s\rSET @Skupina = %s\r"
    "SET @BlobTab = %s\rSET @JeToDBView = %d\rBEGIN TRANSACTION\rIF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\r"
    "BEGIN\rDECLARE @Skript NVARCHAR(1000)\rSET @Skript = N'DROP VIEW dbo.' + QUOTENAME(@NazevSys)\rEXEC(@Skript)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rSET @DatPorizeni = GETDATE()\rSET @Autor = %s\r"
    "SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\rIF @@ROWCOUNT=0\rBEGIN\r"
    "EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\r"
    "IF @Cislo <= 0 OR @Cislo > 9999999\rBEGIN\rRAISERROR(N'%%s', 16, 1, %s)\rGOTO CHYBAROLLBACK\rEND\r"
    "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
    "VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
    "UPDATE TabObecnyPrehled SET\rPomocnicek=%s,\rNazev=%s,\rBlobTableName=@BlobTab,\rSkupina=@Skupina,\r"
    "DefView=%s,\rDefAttrs=%s,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rSystemovy=1,\rJeToDBView=@JeToDBView\r"
    "WHERE NazevSys=@NazevSys\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rIF @JeToDBView = 1\rBEGIN\rEXEC(%s)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEXEC(%s)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r"
    "SET @Cislo = @Cislo + %d\r%s\r%s\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";

// The host number of a browse is its TabObecnyPrehled Cislo plus PosunCislaPrehledu; when the view
// is not registered, the message is raised and the batch stops without touching the attribute.
const char* const FormatDPSN =
    "DECLARE @ExtEd_BrowseID INT\rSELECT @ExtEd_BrowseID = Cislo + %d\rFROM TabObecnyPrehled WHERE NazevSys = %s\r"
    "IF @@ROWCOUNT = 0\rBEGIN\rRAISERROR(N'%%s', 16, 1, %s)\rRETURN\rEND\rUPDATE TabUzivAtr SET\r"
    "ExtEd_BrowseID = @ExtEd_BrowseID\rWHERE NazevTabulkySys = %s AND NazevAtrSys = %s";

// Wraps the action statements of one browse with @Cislo set to its number and the variables and
// rollback label they expect.
const char* const FormatAkciPrehledu =
    "DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Cislo = %d\r"
    "SET @DatPorizeni = GETDATE()\rSET @Autor = %s\rBEGIN TRANSACTION\r%s\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";

// Upsert keyed by the link GUID; arguments are 0 GUID, 1 author, 2 description, 3 group, 4 to 12
// the two sides and the join; %2:s in VALUES reuses the description and the rest follow in order.
const char* const FormatVazby =
    "DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\r"
    "SET @GUIDVazby = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\rSET @DatPorizeni = GETDATE()\r"
    "SET @Autor = %s\rIF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\r"
    "UPDATE TabObecnaVazba SET\rSystemovy=1,\rPopis = %s,\rSkupina = %s,\rTabL = %s,\rNazevLP = %s,\r"
    "NazevLPSys = %s,\rTypLP = %d,\rTabP = %s,\rNazevPL = %s,\rNazevPLSys = %s,\rTypPL = %d,\rPodminka = %s,\r"
    "DatZmeny = @DatPorizeni,\rZmenil = @Autor\rWHERE GUIDVazby = @GUIDVazby\rELSE\r"
    "INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\r"
    "TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,\rPodminka, DatPorizeni, Autor)\r"
    "VALUES(@GUIDVazby,1,%2:s,%s,%s,%s,%s,%d,%s,%s,%s,%d,%s,@DatPorizeni,@Autor)";

// The first %s is the text built so far, so each call appends one folder; %2:s reuses the folder
// literal in the update and insert.
const char* const FormatPoradiSoudku =
    "%s\rSET @Poradi = %d + @Offset\rIF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = %s)\r"
    "UPDATE TabSoudkyPoradi SET\rPoradi = @Poradi\rWHERE Soudek = %2:s\rELSE\r"
    "INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(%2:s,@Poradi)";

// Offset: with no order rows it is 0; otherwise the lowest existing order of the plug-in's folders
// minus 1, so its folders keep their place; if none of them has a positive order, the current
// maximum, so they go after all others. Example: plug-in folders at 5 and 6 give offset 4, then
// orders 5, 6, ... again.
const char* const FormatSoudku =
    "DECLARE @Offset INT, @Poradi INT\rIF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\rSET @Offset = 0\rELSE\rBEGIN\r"
    "SELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek IN(%s)\rIF @Offset > 0\r"
    "SET @Offset = @Offset - 1\rELSE\rSELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi\rEND\r%s\r"
    "DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)";

// Each row starts with "\rUNION SELECT " and ends with a space; davkaHlasek relies on both when it
// cuts the collected text.
const char* const FormatRadkuHlasky =
    "%s\rUNION SELECT \rCAST(CAST(%s AS uniqueidentifier) AS BINARY(16)) AS GUID\r, %d AS Jazyk\r, %s AS Hlaska\r"
    ", %s AS Skupina ";

// Adds the plug-in's group only when it is missing; %0:s reuses the same literal.
const char* const FormatSkupiny =
    "IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = %s)\rINSERT TabSkupinaExt(Skupina)VALUES(%0:s)";

// The folder of a browse (its predecessor's when it has one); 0 when none counts.
TplgSoudek soudekPrehledu(const TplgVychoziNastaveniBrowse& b) {
    // A browse with a predecessor is filed under the predecessor's folder, as long as that
    // predecessor is defined.
    TplgSoudek s = b.Soudek;
    if (b.Predek != 0)
        if (const TplgVychoziNastaveniBrowse* p = DefiniceBrowse(b.Predek)) s = p->Soudek;
    const TplgSoudekDef* d = DefiniceSoudku(s);
    // A folder without a definition or with a blank name counts as no folder (0).
    return d && !utf8::trim(d->Jmeno).empty() ? s : 0;
}

// The DefAttrs text of a browse's columns; empty without columns.
std::string definiceSloupcu(const TplgVychoziNastaveniBrowse& b, const TplgTabulkaDef* t) {
    // Without a table definition there are no columns, so no DefAttrs text.
    if (!t) return {};
    // The seven filter column names in a fixed order; a match with the k-th gives SysFiltr k + 1.
    const std::string* filtry[] = {&b.AttrFor_sqlSklad,    &b.AttrFor_sqlSbornik,    &b.AttrFor_sqlPokladna,
                                   &b.AttrFor_sqlIDObdobi, &b.AttrFor_sqlIDMzdObd,   &b.AttrFor_sqlKategorieKJ,
                                   &b.AttrFor_sqlRadaUctenek};
    std::vector<T_OP_DefiniceAtributu> sloupce;
    for (const TplgAtributTabulky& a : t->Atributy) {
        T_OP_DefiniceAtributu d;
        d.JmenoSys = a.JmenoSys;
        d.VerejnyNazev = GuidHlaskyNeboText(a.JmenoVerejneTxt, a.JmenoVerejne);
        d.VerejnyNazevZkr = GuidHlaskyNeboText(a.JmenoVerejneZkrTxt, a.JmenoVerejneZkr);
        d.Sirka = a.SirkaSloupce;
        d.Maska = a.MaskaDisplay;
        d.Verejny = a.Verejny == vTrue;
        d.Sumovat = a.Sumovat;
        d.ProTisk = true;
        // Bits of DalsiVlastnosti: 2 picture, 4 percentage bar, 8 colour, 16 state.
        d.JeToObrazek = (a.DalsiVlastnosti & 2) != 0;
        d.ProcPruh = (a.DalsiVlastnosti & 4) != 0;
        d.Barva = (a.DalsiVlastnosti & 8) != 0;
        d.Stav = (a.DalsiVlastnosti & 16) != 0;
        d.ZobrazeniPoradi = poziceSloupce(b.SELECT, a.JmenoSys, false, nullptr);
        // A column listed in the browse's SELECT or ORDER BY is made public even when its
        // definition is not.
        if (d.ZobrazeniPoradi > 0) d.Verejny = true;
        int typ = 0;
        d.TrideniPoradi = poziceSloupce(b.ORDERBY, a.JmenoSys, true, &typ);
        d.TrideniTyp = d.TrideniPoradi > 0 ? typ : 0;
        if (d.TrideniPoradi > 0) d.Verejny = true;
        // With a blank primary key the column named ID is the key; otherwise every column in the
        // comma list is.
        d.Klic = utf8::trim(t->PrimarniKlic).empty() ? JmenaShodna(a.JmenoSys, "ID")
                                                      : veSeznamu(t->PrimarniKlic, a.JmenoSys);
        // Key columns are always required.
        d.Vyzadovany = d.Klic || a.Vyzadovany == vTrue;
        d.HeliosAttr = a.HeliosAttr;
        d.Konverze = GuidHlaskyNeboText(a.KonverzeTxt, a.Konverze);
        d.Skupina = GuidHlaskyNeboText(a.SkupinaNastavTxt, a.SkupinaNastav);
        d.Bublina = GuidHlaskyNeboText(a.HintTxt, a.Hint);
        d.SysFiltr = 0;
        // The first matching filter wins, so a column named like two filter columns gets the lower
        // number.
        for (int k = 0; k < 7; ++k)
            if (JmenaShodna(a.JmenoSys, *filtry[k])) {
                d.SysFiltr = k + 1;
                break;
            }
        sloupce.push_back(std::move(d));
    }
    // The column definitions are joined in table order into the DefAttrs text.
    return SpojDefiniceAtributu(sloupce);
}

// Adds one script per browse that applies to this installation, after a heading; nothing is added
// when there is no browse.
void prehledy(const host::Helios& helios, std::vector<std::string>& skripty, std::vector<std::string>& nazvy) {
    TplgBrowse prvni = 0;
    if (!PrvniIndexBrowse(prvni)) return;
    const TplgBrowse posledni = PosledniIndexBrowse();
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(88));

    // First pass: each applicable browse's position under its folder.
    std::vector<int> poradi(static_cast<std::size_t>(posledni + 1), 0);
    {
        // One counter per folder index; each browse gets the next number in its folder, in browse
        // order. Example: browses 1 to 3 in folders 2, none, 2 get positions 1, 0, 2.
        std::vector<int> pocty(Definice().Soudky.size(), 0);
        for (TplgBrowse i = prvni; i <= posledni; ++i) {
            const TplgVychoziNastaveniBrowse& b = *DefiniceBrowse(i);
            // This pass skips only by the browse's legislation, so a browse later skipped for its
            // table's legislation still takes a position.
            if (!PlatiProInstalaci(b.Legislativa)) continue;
            const TplgSoudek s = soudekPrehledu(b);
            if (s != 0) poradi[static_cast<std::size_t>(i)] = ++pocty[static_cast<std::size_t>(s)];
        }
    }

    const std::string autor = SqlAutorPluginu();
    for (TplgBrowse i = prvni; i <= posledni; ++i) {
        const TplgVychoziNastaveniBrowse& b = *DefiniceBrowse(i);
        if (!PlatiProInstalaci(b.Legislativa)) continue;
        const TplgTabulkaDef* t = DefiniceTabulky(b.HlavniTabulka);
        // A browse whose main table does not apply to this installation is left out; a browse with
        // no table definition stays in.
        if (t && !PlatiProInstalaci(t->Legislativa)) continue;
        const std::string defAttrs = definiceSloupcu(b, t);

        std::string soudek;
        // With a folder, the upsert of the folder row; without one, the script that removes the
        // browse's old folder.
        if (const TplgSoudek s = soudekPrehledu(b); s != 0) {
            const TplgVychoziNastaveniBrowse* predek = b.Predek != 0 ? DefiniceBrowse(b.Predek) : nullptr;
            soudek = FormatujText(FormatSoudkuPrehledu, {predek ? NQuotedText(predek->JmenoView) : std::string("NULL"),
                                                         NQuotedText(DefiniceSoudku(s)->Jmeno),
                                                         cislo(poradi[static_cast<std::size_t>(i)])});
        } else {
            soudek = SkriptBezSoudku;
        }

        // Arguments follow FormatPrehledu: the lengths 36 and 30 of @NazevSys and @Skupina, the
        // view name, the plug-in group, the blob table, the DB-view flag (0 when Neni_v_DB), the
        // author, the message for no free number, the helper, the name, the view text, DefAttrs,
        // CREATE VIEW, the rights, the number offset, the folder script and the action statements.
        const std::string skript = FormatujText(
            FormatPrehledu,
            std::vector<std::string>{
                "36", "30", NQuotedText(b.JmenoView), NQuotedText(verejneJmeno30()), NQuotedText(b.BlobTableName),
                b.Neni_v_DB ? "0" : "1", autor, NQuotedText(TextHlaseni(123)),
                b.Pomocnicek.empty() ? std::string("NULL") : txtLiteral(b.PomocnicekTxt, b.Pomocnicek),
                NQuotedText(GuidHlaskyNeboText(b.JmenoTxt, utf8::left(b.Jmeno, 50))), NQuotedText(b.DefiniceView),
                defAttrs.empty() ? std::string("NULL") : NQuotedText(defAttrs),
                NQuotedText(FormatujText("CREATE VIEW dbo.%s AS %s", {b.JmenoView, b.DefiniceView})),
                NQuotedText(SkriptPrav(1, "dbo." + b.JmenoView)), cislo(PosunCislaPrehledu), soudek,
                SpustAkciTabulky(helios, i, std::string(GUIDRegistraceAkci))});
        // Marked as a browse entry, named by the browse's name.
        PridejSkriptZmeny(skripty, nazvy, b.Jmeno, ZnackaPrehled, skript);
    }
}

// Resolves the attributes collected in step 2 whose browse was given by view name.
void prehledyAtributu(const std::vector<TplgDPSNExtAttr>& dpsn, std::vector<std::string>& skripty,
                      std::vector<std::string>& nazvy) {
    // Nothing collected means no heading and no scripts.
    if (dpsn.empty()) return;
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(135));
    for (const TplgDPSNExtAttr& e : dpsn) {
        const std::string skript =
            FormatujText(FormatDPSN, {cislo(PosunCislaPrehledu), NQuotedText(e.DPSN),
                                      NQuotedText(FormatujText(TextHlaseni(122), {e.DPSN})), NQuotedText(e.Tabulka),
                                      NQuotedText(e.Atribut)});
        // Named "view - attribute" so each entry in the dialog shows which attribute it updates.
        PridejSkriptZmeny(skripty, nazvy, e.DPSN + " - " + e.Atribut, ZnackaPrehled, skript);
    }
}

void akcePrehledu(const host::Helios& helios, std::vector<std::string>& skripty, std::vector<std::string>& nazvy) {
    // The actions are numbered from 1 without gaps, so a missing first definition means there are
    // none.
    if (!DefiniceExtAkce(1)) return;
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(89));
    const std::string autor = SqlAutorPluginu();
    // The walk stops at the first index without a definition.
    for (int i = 1; const TplgExtAkceDef* d = DefiniceExtAkce(i); ++i) {
        // Actions with BrowseID 0 belong to no browse and are left out here.
        if (d->BrowseID == 0 || !PlatiProInstalaci(d->Legislativa)) continue;
        const std::string skript =
            FormatujText(FormatAkciPrehledu, {cislo(d->BrowseID), autor,
                                              SpustAkciPrehledu(helios, d->BrowseID, std::string(GUIDRegistraceAkci))});
        // Message 90 takes the browse number, so every entry names the browse it registers actions
        // for.
        PridejSkriptZmeny(skripty, nazvy, FormatujText(TextHlaseni(90), {cislo(d->BrowseID)}), ZnackaAkce, skript);
    }
}

// Link definitions also count from 1 and end at the first missing index.
void vazby(std::vector<std::string>& skripty, std::vector<std::string>& nazvy) {
    if (!DefiniceVazby(1)) return;
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(91));
    const std::string autor = SqlAutorPluginu();
    for (int i = 1; const TplgVztahDef* v = DefiniceVazby(i); ++i) {
        if (!PlatiProInstalaci(v->Legislativa)) continue;
        // "left x right" table names serve as both the link's description and the entry's name.
        const std::string popis = FormatujText("%s x %s", {v->TabLStr, v->TabPStr});
        const std::string skript = FormatujText(
            FormatVazby,
            std::vector<std::string>{
                NQuotedText(v->GUIDVazby), autor, NQuotedText(popis), NQuotedText(verejneJmeno30()),
                NQuotedText(v->TabLStr), NQuotedText(GuidHlaskyNeboText(v->NazevLPTxt, utf8::left(v->NazevLP, 100))),
                NQuotedText(v->NazevLPSys), cislo(v->TypLP), NQuotedText(v->TabPStr),
                NQuotedText(GuidHlaskyNeboText(v->NazevPLTxt, utf8::left(v->NazevPL, 100))),
                NQuotedText(v->NazevPLSys), cislo(v->TypPL), NQuotedText(v->Join)});
        PridejSkriptZmeny(skripty, nazvy, popis, ZnackaVztah, skript);
    }
}

// One script for all folders: the order rows of every defined folder, in index order numbered from
// 1, then the clean-up of rows for deleted folders.
void poradiSoudku(std::vector<std::string>& skripty, std::vector<std::string>& nazvy) {
    TplgSoudek prvni = 0;
    if (!PrvniIndexSoudku(prvni)) return;
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(94));
    std::string casti;
    std::string seznam;
    int i = 0;
    // The loop runs from the first folder index until DefiniceSoudku returns null, so a gap in the
    // indexes ends it.
    for (TplgSoudek s = prvni; const TplgSoudekDef* d = DefiniceSoudku(s); ++s) {
        const std::string literal = NQuotedText(d->Jmeno);
        casti = FormatujText(FormatPoradiSoudku, {casti, cislo(++i), literal});
        // The comma list of folder literals feeds the IN(...) of FormatSoudku that finds the
        // offset.
        seznam += (seznam.empty() ? "" : ",") + literal;
    }
    // The two arguments fill FormatSoudku's IN list and the chained per-folder statements.
    PridejSkriptZmeny(skripty, nazvy, TextHlaseni(95), ZnackaSoudek, FormatujText(FormatSoudku, {seznam, casti}));
}

// The MERGE batch of the rows collected so far ("\rUNION SELECT ..." each).
std::string davkaHlasek(const std::string& radky) {
    // The rows must not be empty; substr(6, ...) drops the leading "\rUNION" (6 characters) and
    // the length size-7 drops the final space, leaving "SELECT ... AS Skupina" rows joined by
    // UNION for the CTE.
    return "WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r" + radky.substr(6, radky.size() - 7) + ") \r"
         + " MERGE INTO TabExtHlasky AS TRG\r" + " USING IMP AS SRC\r"
         + " ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk\r" + " WHEN MATCHED \r"
         + "\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r" + " WHEN NOT MATCHED \r"
         + "\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r"
         + "\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );\r";
}

// Writes every message that has a GUID once per language, in MERGE batches upserting by GUID and
// language.
void externiHlasky(const host::Helios& helios, std::vector<std::string>& skripty, std::vector<std::string>& nazvy) {
    const bool nektera = std::any_of(GplgHlasky.begin(), GplgHlasky.end(),
                                     [](const TplgHlaska& h) { return !h.GUID.empty(); });
    // Without any message with a GUID no language is switched and nothing is added.
    if (!nektera) return;

    // The user's languages come back on every way out once the language was switched here.
    struct Obnova {
        // The step's session, on which the languages are restored.
        const host::Helios& helios;
        // Set before the first switch, so even a switch that fails is undone.
        bool prepnuto = false;
        // Restores the user's languages (-2, -2) on any exit; an exception is swallowed because it
        // cannot leave a destructor.
        ~Obnova() {
            if (prepnuto) {
                try {
                    NastavJazyk(helios, -2, -2);
                } catch (...) {
                }
            }
        }
    } obnova{helios};

    const std::string skupinaPluginu = verejneJmeno30();
    std::string radky;
    int pocet = 0;
    bool nadpis = false;
    // Closes the current batch: adds the section heading before the first batch only, then one
    // MERGE script, and resets the collected rows.
    auto uzavri = [&] {
        if (pocet == 0) return;
        if (!nadpis) {
            PridejNadpisZmeny(skripty, nazvy, TextHlaseni(117));
            nadpis = true;
        }
        PridejSkriptZmeny(skripty, nazvy, TextHlaseni(118), ZnackaHlasky, davkaHlasek(radky));
        radky.clear();
        pocet = 0;
    };
    for (const int jazyk : JazykyExternichHlasek()) {
        obnova.prepnuto = true;
        // A language that cannot be set is skipped, and its rows are not written.
        if (!NastavJazyk(helios, jazyk, -1)) continue;
        for (const TplgHlaska& h : GplgHlasky) {
            if (h.GUID.empty()) continue;
            // Messages with W above 5049999 go to the plug-in's group, all others to the fixed
            // group.
            const std::string skupina = h.W > 5049999 ? skupinaPluginu : std::string("Viriza Zoda");
            // TextHlaseni is read after the switch, so the text is in the current language.
            radky = FormatujText(FormatRadkuHlasky,
                                 {radky, NQuotedText(GuidHlaskyNeboText(h.SelfIdent, std::string(h.H))), cislo(jazyk),
                                  NQuotedText(TextHlaseni(h.SelfIdent)), NQuotedText(skupina)});
            // The counter is not reset per language, so a batch can span two languages. Example:
            // 70 rows give batches of 30, 30 and 10.
            if (++pocet == RadkuHlasekNaDavku) uzavri();
        }
    }
    // Flushes the last partial batch; does nothing when the count is 0.
    uzavri();
}

}  // namespace

// ---- the change-list pair --------------------------------------------------------------------

void PridejNadpisZmeny(std::vector<std::string>& skripty, std::vector<std::string>& nazvy, const std::string& nadpis) {
    // A heading's script is only an SQL comment, so running it changes nothing.
    skripty.push_back(FormatujText("/* %s */", {TextDoKomentare(nadpis)}));
    // The $INFO$ suffix marks the name as a heading, not an entry.
    nazvy.push_back(FormatujText("*** %s ***$INFO$", {nadpis}));
}

void PridejSkriptZmeny(std::vector<std::string>& skripty, std::vector<std::string>& nazvy, const std::string& nazev,
                       const std::string& znacka, const std::string& skript) {
    // Each script starts with its name as an SQL comment, so the name shows in the script text as
    // well.
    skripty.push_back(FormatujText("/* %s */\r%s", {TextDoKomentare(nazev), skript}));
    // The marker appended to the name tells the entry's kind (browse, action, link and so on).
    nazvy.push_back(nazev + znacka);
}

// Built once on the first call; externiHlasky walks it in this order, and the list's length times
// the messages with a GUID gives the number of rows.
const std::vector<int>& JazykyExternichHlasek() {
    static const std::vector<int> jazyky = {0,    1,    4,    6,    7,    8,    9,    10,   11,   12,
                                            1033, 1031, 1036, 1030, 3082, 1040, 1043, 2068, 2070, 1035,
                                            1053, 1038, 1045, 1048, 1050, 1051, 1060, 1032, 1026, 1049,
                                            1055, 1061, 1062, 1063, 1041, 1042, 1028, 2052};
    return jazyky;
}

// ---- step 2 ----------------------------------------------------------------------------------

std::string SkriptExterniAtribut(int i, const TVolitelneSloupceUzivAtr& sloupce,
                                 std::vector<TplgDPSNExtAttr>& dpsnExtAttrs) {
    // i must name a defined attribute, since the result is dereferenced without a check.
    const TplgExterniAtribut& a = *DefiniceExtAtributu(i);
    // The profile decides between the basic form and the full form with the optional columns.
    const bool jenZakladni = Profil().uzivAtrJenZakladniSloupce;
    // A user-defined attribute is not registered through hp_ExterniTabulka (Externi 0); its
    // ExtEd_Atr goes to DefiniceAtr, and editing, condition and ExtEd_Atr are cleared.
    const bool userDef = a.TypExtAtr == eaUserDef;
    // Argument 4 gets the registration type and argument 7 the TypAtr.
    const auto [typRegistrace, typAtr] = typyAtributu(a, jenZakladni);

    // The order of this vector is the argument layout of FormatExtAtributu and
    // FormatExtAtributuZakladni; inserting a value moves every indexed specifier.
    std::vector<std::string> arg = {
        userDef ? "0" : "1",
        SqlAutorPluginu(),
        NQuotedText(a.JmenoTabulky),
        NQuotedText(a.JmenoSys),
        NQuotedText(typRegistrace),
        txtLiteral(a.JmenoVerejneTxt, a.JmenoVerejne),
        txtLiteral(a.JmenoVerejneZkrTxt, a.JmenoVerejneZkr),
        NQuotedText(typAtr),
        NQuotedText(a.MaskaDisplay),
        NQuotedText(verejnyAtr(a)),
        cislo(a.SirkaSloupce),
        NQuotedText(a.Sumovat ? "A" : "N"),
        literalNeboNull(a.Poznamka),
        userDef ? NQuotedText(a.ExtEd_Atr) : std::string("NULL"),
        extEdBrowseID(a, dpsnExtAttrs),
        NQuotedText(a.ExtEd_Atr.empty() || userDef ? std::string("''") : a.ExtEd_Atr),
        userDef ? "0" : b01(a.ExtEd_PrimaEditace),
        txtLiteral(a.ExtEd_ZalozkaTxt, a.ExtEd_Zalozka),
        cislo(std::max(a.ExtEd_Poradi, 1)),
        NQuotedText(verejneJmeno30()),
        userDef ? std::string("NULL") : literalNeboNull(a.ExtEd_Podminka),
        b01(a.ProcentniPruh),
        b01(a.Barva),
        txtLiteral(a.KonverzeTxt, a.Konverze),
        NQuotedText(a.Tisknout ? "A" : "N"),
        a.Bublina.empty() ? std::string("NULL") : txtLiteral(a.BublinaTxt, a.Bublina),
        b01(a.StavAtr),
        b01(a.Kopirovat),
    };
    // The basic form uses arguments 0 to 27 only.
    if (jenZakladni) return FormatujText(FormatExtAtributuZakladni, arg);

    // Pushes three arguments per optional group; for a column the host table lacks it pushes three
    // empty texts, so the group leaves no trace in the update or insert.
    auto pridej = [&](bool ma, std::string update, std::string sloupec, std::string hodnota) {
        arg.push_back(ma ? std::move(update) : std::string());
        arg.push_back(ma ? std::move(sloupec) : std::string());
        arg.push_back(ma ? std::move(hodnota) : std::string());
    };
    // Places 28 to 30.
    pridej(sloupce.HromadneZmenyAtr, ",HromadneZmenyAtr=" + b01(a.HromadneZmenyAtr), ",HromadneZmenyAtr",
           "," + b01(a.HromadneZmenyAtr));
    // Places 31 to 33.
    pridej(sloupce.JeKonverzeSQLSkript, ",JeKonverzeSQLSkript=" + b01(a.JeKonverzeSQLSkript), ",JeKonverzeSQLSkript",
           "," + b01(a.JeKonverzeSQLSkript));
    // The seven link values feed both the update text and the values text.
    const std::vector<std::string> vazba = {b01(a.GenerujVazbu),         cislo(a.VazbaTypCizi),
                                            NQuotedText(a.VazbaNazevCizi), NQuotedText(a.VazbaNazevCiziSys),
                                            cislo(a.VazbaTypMoje),         NQuotedText(a.VazbaNazevMoje),
                                            NQuotedText(a.VazbaNazevMojeSys)};
    // Places 34 to 36.
    pridej(sloupce.GenerujVazbu,
           FormatujText(",GenerujVazbu=%d,VazbaTypCizi=%d,VazbaNazevCizi=%s,VazbaNazevCiziSys=%s,VazbaTypMoje=%d,"
                        "VazbaNazevMoje=%s,VazbaNazevMojeSys=%s",
                        vazba),
           ",GenerujVazbu,VazbaTypCizi,VazbaNazevCizi,VazbaNazevCiziSys,VazbaTypMoje,VazbaNazevMoje,VazbaNazevMojeSys",
           FormatujText(",%d,%d,%s,%s,%d,%s,%s", vazba));
    // Place 37, used by both the update and the insert.
    arg.push_back(b01(a.Obrazek));
    // Example: with HromadneZmenyAtr present and the others absent, the update gets
    // ",HromadneZmenyAtr=1" and the insert its column and value, while places 31 to 36 stay empty.
    return FormatujText(FormatExtAtributu, arg);
}

bool KrokExterniAtributy(const host::Helios& helios, std::vector<TplgDPSNExtAttr>& dpsnExtAttrs,
                         const TZobrazeniPrehledu& dialog) {
    TVolitelneSloupceUzivAtr sloupce;
    // The optional columns are looked up only for the full form; in the basic form they stay at
    // their defaults.
    if (!Profil().uzivAtrJenZakladniSloupce) {
        sloupce.HromadneZmenyAtr = ExistujeSloupec(helios, "TabUzivAtr", "HromadneZmenyAtr");
        sloupce.JeKonverzeSQLSkript = ExistujeSloupec(helios, "TabUzivAtr", "JeKonverzeSQLSkript");
        sloupce.GenerujVazbu = ExistujeSloupec(helios, "TabUzivAtr", "GenerujVazbu");
    }
    std::vector<std::string> skripty, nazvy;
    // Attributes count from 1, so the heading is added only when the first is defined.
    if (DefiniceExtAtributu(1)) PridejNadpisZmeny(skripty, nazvy, TextHlaseni(92));
    for (int i = 1; const TplgExterniAtribut* a = DefiniceExtAtributu(i); ++i) {
        if (!PlatiProInstalaci(a->Legislativa)) continue;
        // Can add to dpsnExtAttrs, which KrokPrehledyAkce needs later.
        const std::string skript = SkriptExterniAtribut(i, sloupce, dpsnExtAttrs);
        PridejSkriptZmeny(skripty, nazvy, FormatujText(TextHlaseni(93), {a->JmenoTabulky, a->JmenoSys}),
                          ZnackaExtAtribut, skript);
    }
    // With nothing to register the step succeeds without showing the dialog.
    if (skripty.empty()) return true;
    // An empty dialog fails the step; otherwise its answer decides.
    return dialog && dialog(helios, nazvy, skripty);
}

// ---- step 10 ---------------------------------------------------------------------------------

bool KrokPrehledyAkce(const host::Helios& helios, const std::vector<TplgDPSNExtAttr>& dpsnExtAttrs,
                      const TZobrazeniPrehledu& dialog) {
    // The order of the sections is the order of execution: browses first, so the view-name lookups
    // and actions below find them registered.
    std::vector<std::string> skripty, nazvy;
    prehledy(helios, skripty, nazvy);
    prehledyAtributu(dpsnExtAttrs, skripty, nazvy);
    akcePrehledu(helios, skripty, nazvy);
    vazby(skripty, nazvy);
    poradiSoudku(skripty, nazvy);
    externiHlasky(helios, skripty, nazvy);

    // The group entry is always added, so this step always shows the dialog.
    PridejNadpisZmeny(skripty, nazvy, TextHlaseni(136));
    PridejSkriptZmeny(skripty, nazvy, TextHlaseni(137), ZnackaHlasky,
                      FormatujText(FormatSkupiny, {NQuotedText(verejneJmeno30())}));

    // The plug-in's own installation script, when it has one, goes last under its own heading.
    if (const std::string vlastni = PluginKonfig().VlastniInstalacniSkript(); !vlastni.empty()) {
        PridejNadpisZmeny(skripty, nazvy, TextHlaseni(138));
        PridejSkriptZmeny(skripty, nazvy, TextHlaseni(138), ZnackaVlastni, vlastni);
    }
    // An empty dialog fails the step; otherwise its answer decides.
    return dialog && dialog(helios, nazvy, skripty);
}

// ---- the actions of a module -----------------------------------------------------------------

std::string SkriptRegistraceAkci(const host::Helios& /*helios*/,
                                 const std::vector<std::unique_ptr<TplgAkctionContainer>>& akce,
                                 const std::string& trida) {
    // The UP value is "system name.class name" of the plug-in, the same for every action.
    const TPluginKonfigBase& k = PluginKonfig();
    const std::string up = NQuotedText(k.PluginSystemoveJmeno() + "." + k.PluginClassName());
    const std::string skupina = NQuotedText(verejneJmeno30());
    std::string skript;
    for (std::size_t c = 0; c < akce.size(); ++c) {
        const TplgAkctionContainer& a = *akce[c];
        // Each action's GUID is checked before its statements are built.
        KontrolaGUIDExterniAkce(a.NazevSys, a.GUID, trida);

        std::string popis = GuidHlaskyNeboText(a.NazevTxt, a.Nazev);
        // A menu separator is a leading "-", added only when the description does not already
        // start with one.
        if (a.PridatOddelovacMenu && popis.rfind('-', 0) != 0) popis = "-" + popis;
        const std::string podmenu = NQuotedText(GuidHlaskyNeboText(a.NazevPodmenuTxt, a.NazevPodmenu));
        const std::string napoveda = NQuotedText(utf8::left(GuidHlaskyNeboText(a.NapovedaTxt, a.Napoveda), 255));
        // HotKey 0 becomes NULL: the update then keeps the stored key through ISNULL, and the
        // insert writes 0.
        const std::string hotKey = a.HotKey == 0 ? std::string("NULL") : cislo(a.HotKey);
        // Parameters are overwritten on update only for kzpInsertUpdate.
        const std::string parametryUpdate =
            a.KdyZapsatParametry == kzpInsertUpdate ? ",Parametry=" + NQuotedText(a.Parametry) + "\r" : std::string();
        // kzpNikdy inserts an empty parameter text; the other modes insert the defined parameters.
        const std::string parametryInsert =
            a.KdyZapsatParametry == kzpNikdy ? NQuotedText(std::string()) : NQuotedText(a.Parametry);

        // The GUID text is converted to the 16-byte form stored in TabExtKom.
        skript += "\r" + FormatujText("SET @GUID = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))",
                                      {NQuotedText(a.GUID)});
        // Arguments: 0 description, 1 UP, 2 hotkey, 3 group, 4 submenu, 5 position, 6 help, 7
        // public, 8 update parameters, 9 insert parameters; the insert's indexed places skip
        // argument 8.
        skript += FormatujText(
            "\rIF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
            "Popis=%s,\rUP=%s,\rParamHe=0,\rHotKey=ISNULL(%s,HotKey),\rSkupina=%s,\rNazevPodmenu=%s,\r"
            "PoradiVPodmenu=%d,\rNapoveda=%s,\rVerejnaAkce=%d,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor\r%s"
            "WHERE GUID=@GUID\rELSE\r"
            "INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,"
            "Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)\r"
            "VALUES(@GUID,3,@Cislo,%0:s,%1:s,0,ISNULL(%2:s,0),%3:s,%4:s,%5:d,%6:s,%7:d,%9:s,@DatPorizeni,@Autor)\r"
            "IF @@ERROR<>0 GOTO CHYBAROLLBACK",
            std::vector<std::string>{NQuotedText(popis), up, hotKey, skupina, podmenu, cislo(static_cast<long long>(c) + 1),
                                     napoveda, b01(a.Verejna), parametryUpdate, parametryInsert});
    }
    // Empty when the module has no actions.
    return skript;
}

// Registers SkriptRegistraceAkci through NastavSkriptRegistraceAkci; its host argument is not
// used.
void ZapojRegistraciAkci() { NastavSkriptRegistraceAkci(SkriptRegistraceAkci); }

}  // namespace plg
