/*
 * Defines six conversion lists and the 58 external attributes the plug-in adds to the host tables
 * TabKmenZbozi, TabDokladyZbozi, TabCisOrg, TabPohybyZbozi, TabFormaDopravy, TabOdvolavky,
 * TabObaly and TabMJ. ExterniAtributyLessar writes each row with designated initializers that name
 * only the fields it differs in. It passes the row through the local helper atribut, which fills
 * the settings all rows share, and appends the result after an empty slot 0. A row that has a
 * conversion list copies it into its Konverze field as an owned std::string. The resulting vector
 * is the ExtAttr part of DefiniceLessar.
 */
#include "dispatch/definitions/definice_lessar.h"

// Rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace lessar {

using namespace plg;

// Conversion lists: one line per value, "value=text", lines separated by CR.
const std::string_view KonverzeOznaceniObalu =
    "NULL=Nepřednastaveno\r"
    "G=G-Paleta (mix)\r"
    "M=M-Paleta\r"
    "S=S-Balení\r"
    "A=A-Pomocný obal\r";

// Each line pairs an integer stored in the taInt attribute _Lessar_UpresneniExportu with its text.
// The lines are not in numeric order, and several numbers are absent. A pair is therefore defined
// by the number before '=', not by its position, and a new entry can go anywhere as long as its
// number is not already used. The NULL line is the entry for an attribute that has no value. Some
// texts end with a space before the CR, and that space is part of the text.
const std::string_view KonverzeTypExportu =
    "NULL=VDA 4913 - Standard\r"
    "1=VDA 4913 - Daimler\r"
    "2=VDA 4913 - Škoda\r"
    "15=VDA 4913 - Lear\r"
    "23=VDA 4913 - Magna\r"
    "38=VDA 4913 - Magna nenulové G-Pal\r"
    "31=VDA 4913 - SMP\r"
    "26=VDA 4913 - Plastic Omnium\r"
    "9=VDA 4987 - Volkswagen\r"
    "21=VDA 4987 - Volkswagen/Grupo Sese\r"
    "30=VDA 4987 - Volkswagen/Opmoobility\r"
    "20=VDA 4987 - Porshe\r"
    "24=VDA 4987 D20B - Brose \r"
    "10=DESADV v07A Bosch\r"
    "29=DESADV v07A Bosch RO\r"
    "14=DESADV v07A Hella\r"
    "11=DESADV v97A Hanon,Visteon\r"
    "18=DESADV v97A Delphi Vega\r"
    "19=DESADV v97A Benteler\r"
    "36=DESADV v97A Estra\r"
    "12=DESADV vD98A Magna\r"
    "8=DESADV vD96A Faurecia\r"
    "34=DESADV vD96A Faurecia Ombre\r"
    "27=DESADV vD96A Faurecia V2\r"
    "7=DESADV vD96A Treves\r"
    "13=DESADV vD96A Grupo\r"
    "22=DESADV vD96A Grupo(K štítky)\r"
    "28=DESADV vD96A Adient\r"
    "32=DESADV vD96A Adient Žilina\r"
    "17=DESADV vD96A Man sub.A01052\r"
    "33=DESADV vD96A KION \r"
    "35=DESADV vD96A Yanfeng \r"
    "16=DESADV vD01B Sportisimo\r";

// Two lines for the taInt attribute _Lessar_PIA: the NULL line and value 1. Like the three lists
// below, its last line carries no trailing CR.
const std::string_view KonverzePIA =
    "NULL=SA-article number\r"
    "1=DR-Generation status";

// Used by the one-character taNVarChar attribute _Lessar_PropertyCode_715015, so every key is a
// single letter that fits its Delka of 1. The text of the NULL line is a single space.
const std::string_view KonverzePropertyCode =
    "NULL= \r"
    "K=K-Refundable property of customer\r"
    "L=L-Refundable property of suplier\r"
    "D=D-Refundable property of 3rd party";

// The keys are three letters, matching the Delka of 3 of _PackagingCode, and each text repeats its
// key before the description.
const std::string_view KonverzePackagingCode =
    "NULL= \r"
    "AAA=AAA One way packaging, supplier pays\r"
    "AAB=AAB One way packaging, customer pays\r"
    "AAC=AAC Customers returnable package item\r"
    "AAD=AAD Suppliers returnable package item";

// One-letter keys for the Delka 1 attribute _Lessar_PackagingCode_715014. The text of the NULL
// line starts with a space and a hyphen.
const std::string_view KonverzePackagingCode715014 =
    "NULL= -Returnable packaging \r"
    "M=M-Refundable packaging\r"
    "E=E-One way packaging, not rufundable";

namespace {

// What every external attribute of the plug-in shares: visible, printed, editable, on the
// editor tab "EDI-Dod.list", plain editor.
TplgExterniAtribut atribut(TplgExterniAtribut a) {
    // Verejny is set unconditionally, so a row cannot turn it off by naming it. Only the fields
    // below that are guarded by a sentinel check can be overridden per row.
    a.Verejny = true;
    // Tisknout is likewise overwritten on every row, whatever the row set.
    a.Tisknout = true;
    // Only vDefault is replaced. A row that names vFalse, such as _DatumExpEDI, stays read-only,
    // so a read-only attribute must state vFalse explicitly.
    if (a.Editovatelny == vDefault) a.Editovatelny = vTrue;
    // An empty tab name means the row did not choose one. _EDIFV_MJ sets "EDI" and keeps it; every
    // other row ends up on the shared tab.
    if (a.ExtEd_Zalozka.empty()) a.ExtEd_Zalozka = "EDI-Dod.list";
    // eaChyba is treated as "not set". The rows that choose a kind keep it:
    // _EDIFreightForwarderOrg (eaBrowse with BrowseID 1), _DatumEDITargetArrival (eaDateTime) and
    // _Lessar_713_3_DeliveryNote (eaComboBox). For the combo box, ExtEd_Atr holds a SQL query that
    // unions two one-column selects, giving two choices. All other rows become eaNormal.
    if (a.TypExtAtr == eaChyba) a.TypExtAtr = eaNormal;
    // The helper takes its argument by value and returns it, so the caller's moved row comes back
    // completed without any copy of shared state.
    return a;
}

}  // namespace

// The lambda captures the vector by reference and moves each row into atribut. Rows are appended
// in the order of their numbered markers, so row n ends up at index n. Inserting a row in the
// middle shifts every later index and makes the markers wrong.
std::vector<TplgExterniAtribut> ExterniAtributyLessar() {
    // Slot 0 is default-constructed and never passes through atribut, so it keeps every default,
    // including Verejny and Tisknout.
    std::vector<TplgExterniAtribut> t(1);  // entry 0 stays empty
    auto a = [&t](TplgExterniAtribut x) { t.push_back(atribut(std::move(x))); };
    /* 1 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_EdiOznaceniObalu",
       .JmenoVerejne = "Označení obalu",
       .JmenoVerejneZkr = "OO",
       .Typ = taNVarChar,
       .Delka = 1,
       .Konverze = std::string(KonverzeOznaceniObalu),
       .ExtEd_PrimaEditace = true});
    /* 2 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_ROHS",
       .JmenoVerejne = "ROHS",
       .Typ = taNVarChar,
       .Delka = 50,
       .ExtEd_PrimaEditace = true});
    /* 3 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_EDIFreightForwarderID",
       .JmenoVerejne = "Freight forwarder ID",
       .Typ = taVarChar,
       .Delka = 10,
       .Kopirovat = true});
    /* 4 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_Lessar_ChangedDispatchCode_72421",
       .JmenoVerejne = "Lessar_ChangedDispatchCode_72421",
       .Typ = taVarChar,
       .Delka = 2,
       .Kopirovat = true});
    /* 5 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_EDIFreightForwarderOrg",
       .JmenoVerejne = "Freight forwarder(č.org)",
       .Typ = taInt,
       .Kopirovat = true,
       .TypExtAtr = eaBrowse,
       .ExtEd_BrowseID = 1,
       .ExtEd_Atr = "TabCisOrg.CisloOrg"});
    /* 6 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_UpresneniExportu",
       .JmenoVerejne = "Typ exportu",
       .JmenoVerejneZkr = "TE",
       .Typ = taInt,
       .Konverze = std::string(KonverzeTypExportu)});
    /* 7 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_Lessar_CountryOfOrigin_71405",
       .JmenoVerejne = "Lessar CountryOfOrigin(714 05)",
       .Typ = taNVarChar,
       .Delka = 3});
    /* 8 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_Lessar_stohovatelnost",
       .JmenoVerejne = "Stohovatelnost",
       .Typ = taInt});
    /* 9 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_DatumExpEDI",
       .JmenoVerejne = "Datum exportu EDI",
       .Typ = taDateTime,
       .Editovatelny = vFalse});
    /* 10 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_Lessar_PaymentOfChargesKey",
       .JmenoVerejne = "_Lessar_PaymentOfChargesKey",
       .Typ = taVarChar,
       .Delka = 2});
    /* 11 */
    a({.JmenoTabulky = "TabFormaDopravy",
       .JmenoSys = "_Lessar_MeansOfTransport",
       .JmenoVerejne = "_Lessar_MeansOfTransport",
       .Typ = taVarChar,
       .Delka = 2});
    /* 12 */
    a({.JmenoTabulky = "TabFormaDopravy",
       .JmenoSys = "_DESADVModeOfTransport",
       .JmenoVerejne = "DESADV ModeOfTransport",
       .Typ = taVarChar,
       .Delka = 3});
    /* 13 */
    a({.JmenoTabulky = "TabFormaDopravy",
       .JmenoSys = "_DESADVTermsOfDelivery",
       .JmenoVerejne = "DESADV Terms of delivery",
       .Typ = taVarChar,
       .Delka = 3});
    /* 14 */
    a({.JmenoTabulky = "TabFormaDopravy",
       .JmenoSys = "_Lessar_DispatchType",
       .JmenoVerejne = "_Lessar_DispatchType",
       .Typ = taVarChar,
       .Delka = 2});
    /* 15 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_VynechatSarzi",
       .JmenoVerejne = "_Lessar_VynechatSarzi",
       .Typ = taBoolean});
    /* 16 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_VDA4987_PocetDesMistHmt",
       .JmenoVerejne = "Počet des. míst hmotnosti",
       .Typ = taInt});
    /* 17 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_DUNS",
       .JmenoVerejne = "D-U-N-S číslo",
       .Typ = taNVarChar,
       .Delka = 20});
    /* 18 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_VynechatObal",
       .JmenoVerejne = "_Lessar_VynechatObal",
       .Typ = taBoolean});
    /* 19 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_VynechatMezeru714_03",
       .JmenoVerejne = "Vynechat mezeru 714_03",
       .Typ = taBoolean});
    /* 20 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_NumMsg",
       .JmenoVerejne = "_Lessar_NumMsg",
       .Typ = taInt});
    /* 21 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_DirectoryMsg",
       .JmenoVerejne = "DirectoryMsg",
       .Typ = taVarChar,
       .Delka = 100});
    /* 22 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_LessarExp_PrefixSouboru",
       .JmenoVerejne = "_LessarExp_PrefixSouboru",
       .Typ = taVarChar,
       .Delka = 30});
    /* 23 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_LessarExp_PriponaSouboru",
       .JmenoVerejne = "_LessarExp_PriponaSouboru",
       .Typ = taVarChar,
       .Delka = 10});
    /* 24 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_LessarExp_Carrier",
       .JmenoVerejne = "_LessarExp_Carrier",
       .Typ = taVarChar,
       .Delka = 14});
    /* 25 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_LessarCarrierReference",
       .JmenoVerejne = "Carrier ref(DELPHI)",
       .Typ = taVarChar,
       .Delka = 14});
    /* 26 */
    a({.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_Lessar_CodeUsage_714015",
       .JmenoVerejne = "Lessar_CodeUsage_714015",
       .Typ = taVarChar,
       .Delka = 1});
    /* 27 */
    a({.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_Lessar_UnitOfQuantity_714007",
       .JmenoVerejne = "Lessar_UnitOfQuantity",
       .Typ = taVarChar,
       .Delka = 2});
    /* 28 */
    a({.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_Lessar_PoradoveCislo",
       .JmenoVerejne = "Poradové číslo položky",
       .JmenoVerejneZkr = "PČ",
       .Typ = taInt});
    /* 29 */
    a({.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_DESADV_PoradoveCislo",
       .JmenoVerejne = "PČ položky kontraktu",
       .JmenoVerejneZkr = "PČ PK",
       .Typ = taNVarChar,
       .Delka = 10});
    /* 30 */
    a({.JmenoTabulky = "TabPohybyZbozi",
       .JmenoSys = "_Lessar_GenerationStatus",
       .JmenoVerejne = "Generation status VDA4938",
       .Typ = taNVarChar,
       .Delka = 35});
    /* 31 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_PIA",
       .JmenoVerejne = "PIA VDA4938",
       .Typ = taInt,
       .Konverze = std::string(KonverzePIA)});
    /* 32 */
    a({.JmenoTabulky = "TabOdvolavky",
       .JmenoSys = "_Lessar_PlantSuplier_712004",
       .JmenoVerejne = "Lessar_PlantSuplier_712004",
       .Typ = taVarChar,
       .Delka = 3});
    /* 33 */
    a({.JmenoTabulky = "TabOdvolavky",
       .JmenoSys = "_Lessar_CustomerStorageLoc_713015",
       .JmenoVerejne = "_Lessar_CustomerStorageLoc_713015",
       .Typ = taVarChar,
       .Delka = 7});
    /* 34 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_Lessar_PlantSuplier_712004",
       .JmenoVerejne = "Lessar_PlantSuplier_712004",
       .Typ = taVarChar,
       .Delka = 3});
    /* 35 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_Lessar_PropertyCode_715015",
       .JmenoVerejne = "715-015 Property Code",
       .JmenoVerejneZkr = "PC",
       .Typ = taNVarChar,
       .Delka = 1,
       .Konverze = std::string(KonverzePropertyCode)});
    /* 36 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_PackagingCode",
       .JmenoVerejne = "DESADV(VW) PackagingCode",
       .JmenoVerejneZkr = "PC",
       .Typ = taNVarChar,
       .Delka = 3,
       .Konverze = std::string(KonverzePackagingCode)});
    /* 37 */
    a({.JmenoTabulky = "TabObaly",
       .JmenoSys = "_Export_Lessar_nulove_mnozstvi",
       .JmenoVerejne = "._Export_Lessar_nulove_mnozstvi",
       .Typ = taBoolean});
    /* 38 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_Lessar_PackagingCode_715014",
       .JmenoVerejne = "715-014 Packaging code",
       .JmenoVerejneZkr = "PaCo",
       .Typ = taNVarChar,
       .Delka = 1,
       .Konverze = std::string(KonverzePackagingCode715014)});
    /* 39 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_LessarExp_PrefixSouboru",
       .JmenoVerejne = "_LessarExp_PrefixSouboru",
       .Typ = taVarChar,
       .Delka = 30});
    /* 40 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_Lessar_717_Content",
       .JmenoVerejne = "Lessar_717_Content",
       .Typ = taVarChar,
       .Delka = 8});
    /* 41 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_Lessar_716_Code",
       .JmenoVerejne = "Lessar_716_Code",
       .Typ = taVarChar,
       .Delka = 1});
    /* 42 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_712_19_TargetArrivalTime",
       .JmenoVerejne = "_Lessar_712_19_TargetArrivalTime",
       .Typ = taNVarChar,
       .Delka = 4});
    /* 43 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_DatumEDITargetArrival",
       .JmenoVerejne = "DatumEDITargetArrival(lessar)",
       .Typ = taDateTime,
       .TypExtAtr = eaDateTime});
    /* 44 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_Lessar_713_3_DeliveryNote",
       .JmenoVerejne = "_Lessar_713_3_DeliveryNote",
       .Typ = taNVarChar,
       .Delka = 40,
       .TypExtAtr = eaComboBox,
       .ExtEd_Atr = "select cb=N'Párovací znak' union  select cb=N'Číslo dokladu + číslo položky'"});
    /* 45 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDIOddeteIDOdb",
       .JmenoVerejne = "EDI ID odběratele",
       .Typ = taNVarChar,
       .Delka = 50});
    /* 46 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDIOddeteIDDod",
       .JmenoVerejne = "EDI ID dodavatele",
       .Typ = taNVarChar,
       .Delka = 50});
    /* 47 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDIOddeteIDZPrijemce",
       .JmenoVerejne = "Načítat EDI ID z příjemce",
       .Typ = taBoolean});
    /* 48 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDIOddeteIDZMU",
       .JmenoVerejne = "Načítat EDI ID z místa určení",
       .Typ = taBoolean});
    /* 49 */
    a({.JmenoTabulky = "TabMJ",
       .JmenoSys = "_EDIFV_MJ",
       .JmenoVerejne = "Edi MJ (UN/ECE Rec. 20)",
       .Typ = taNVarChar,
       .Delka = 3,
       .ExtEd_Zalozka = "EDI"});
    /* 50 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_NasobitelRadku",
       .JmenoVerejne = "Násobitel řádku(Lessar)",
       .Typ = taInt});
    /* 51 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_VDA4987_TestovacipProvoz",
       .JmenoVerejne = "VDA 4987 testovací provoz",
       .Typ = taBoolean});
    /* 52 */
    a({.JmenoTabulky = "TabDokladyZbozi",
       .JmenoSys = "_EDIDESADV_EQD",
       .JmenoVerejne = "DESADV EQD(typ+označení)",
       .Typ = taVarChar,
       .Delka = 30,
       .Kopirovat = true});
    /* 53 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EdiNedavatEnterNaKonecSouboru",
       .JmenoVerejne = "Bez enteru na konci souboru",
       .Typ = taBoolean});
    /* 54 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDI_ExportZFakturProVydejky",
       .JmenoVerejne = "Exportovat z faktur výdejky",
       .Typ = taBoolean,
       .ExtEd_Poradi = 100});
    // The settings of the Ombrevar warehouse variant of the item-and-package structure.
    /* 55 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_EDIPomocneBalOmbrevar",
       .JmenoVerejne = "_EDIPomocneBalOmbrevar",
       .Typ = taInt});
    /* 56 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_NactiPomObalyDoASN",
       .JmenoVerejne = "_NactiPomObalyDoASN",
       .Typ = taBoolean});
    /* 57 */
    a({.JmenoTabulky = "TabCisOrg",
       .JmenoSys = "_SlouceniBaleni",
       .JmenoVerejne = "_SlouceniBaleni",
       .Typ = taBoolean});
    /* 58 */
    a({.JmenoTabulky = "TabKmenZbozi",
       .JmenoSys = "_EdiPomObal",
       .JmenoVerejne = "_EdiPomObal",
       .Typ = taInt});
    // The 58 rows plus the empty slot give 59 entries. Some system names occur on two tables as
    // separate rows: _LessarExp_PrefixSouboru on TabCisOrg and TabDokladyZbozi, and
    // _Lessar_PlantSuplier_712004 on TabOdvolavky and TabDokladyZbozi. The rows that set Kopirovat
    // are all on TabDokladyZbozi.
    return t;
}

}  // namespace lessar
