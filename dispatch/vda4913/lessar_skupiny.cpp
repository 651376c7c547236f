// The delivery-note groups of one VDA 4913 message: the group query (one 713 each), the item
// query of a group (one 714 each, a 716 where the export type asks for it) and the packaging
// of each item row: form A from the item-and-package structure, form B from the packaging rows.

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "dispatch/vda4913/lessar.h"
#include "dispatch/vda4913/lessar_hodnoty.h"
#include "dispatch/vda4913/vda4913_vety.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/sql_helpers.h"
#include "platform/utf8.h"

namespace lessar {

using platform::Variant;
using vda4913::Hodnota;

using namespace vda4913_hodnoty;

namespace {

// The contract column of the group and item queries: none with export type 26.
std::string sloupecKontraktu(int typExport) { return typExport == 26 ? "''" : "ParHK.ExtCisloKontraktu"; }

// Compared with _Lessar_713_3_DeliveryNote in the group query. On a match the delivery note is
// built from the document's serial number and the item's order. For example, serial 42 and order 3
// give "0"+"000042"+"03" = "000004203", and ZapisSkupiny keeps its last 8 characters, "00004203".
// Otherwise the document's pairing character is used.
const char* const kCisloDokladuAPolozky = "Číslo dokladu + číslo položky";

// Package types M and G count as pallets. They are kept out of an item's loose packages and make
// up the document's pallet map in ZapisObalyA.
bool jePaleta(const TBaleni& b) { return b.BalikTyp == "M" || b.BalikTyp == "G"; }

// A package lies on no pallet when its pallet id is null, empty or zero.
bool bezPalety(const TBaleni& b) { return b.IDPalety.isNullOrEmpty() || b.IDPalety.toInt64() == 0; }

}  // namespace

// ---- statements ------------------------------------------------------------------------------

std::string TLessar::SqlSkupiny(int idDoklad, int typExport, const std::string& icoVlastni,
                                const std::optional<std::string>& kontrakt) {
    // With export type 26 the contract column is the literal '', so every group carries an empty
    // contract. The grouping is then by DZ.ID, which the WHERE clause fixes to one document, so
    // the query yields a single group.
    const std::string k = sloupecKontraktu(typExport);
    // Column 1 is the group's contract. Columns 2 and 3 give the unloading point and destination
    // only when every row of the group agrees on them, and '' otherwise. For one fixed own ICO the
    // storage location falls back to the customer's ship-to location. A given z.kontrakt limits
    // the result to that one contract.
    return plg::SpojCR({
        "SELECT 0            , ISNULL(" + k + ",''), ",
        "       CASE WHEN MIN(ISNULL(OD.MistoVykladky,''))=MAX(ISNULL(OD.MistoVykladky,'')) THEN MAX(ISNULL(OD.MistoVykladky,'')) ELSE '' END, ",
        "       CASE WHEN MIN(ISNULL(OD.MistoUrceni,''))=MAX(ISNULL(OD.MistoUrceni,'')) THEN MAX(ISNULL(OD.MistoUrceni,'')) ELSE '' END, ",
        "       MIN(ParHK.ExtMistoUrceni) ",
        ",_Lessar_CustomerStorageLoc_713015=MAX(ISNULL(ODE._Lessar_CustomerStorageLoc_713015," +
            std::string(icoVlastni == "81527346" ? "ISNULL((coe._ShipToLocation ),'')" : "''") + ") ) ",
        ",DeliveryNote=MAX(CASE WHEN _Lessar_713_3_DeliveryNote=" + plg::SqlNText(kCisloDokladuAPolozky) +
            " THEN N'0'+RIGHT(N'000000'+convert(nvarchar(6),dz.PoradoveCislo),6)+RIGHT(N'00'+convert(nvarchar(2),pz.Poradi),2) ELSE dz.ParovaciZnak END)",
        "FROM TabPohybyZbozi PZ",
        "INNER JOIN TabDokladyZbozi DZ on DZ.ID=PZ.IDDoklad",
        "LEFT JOIN TabCisOrg CO on CO.CisloOrg=DZ.CisloOrg",
        "LEFT JOIN TabCisOrg_EXT COE on COE.ID=CO.ID",
        "INNER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7  AND PK.ID=PZ.IDPrikaz )",
        "INNER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)",
        "LEFT JOIN TabDokladyZbozi_EXT HK_E ON (HK_E.ID=HK.ID)",
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=PK.IDDoklad)",
        "LEFT OUTER JOIN TabOdvolavky OD ON  OD.IDPolKontraktu=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8) AND (ISNULL(PZ.DokladPrikazu,0)<=0 AND",
        " OD.aktivni=1 AND OD.Jemna=CASE WHEN PZ.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  OD.ID=PZ.DokladPrikazu)",
        "LEFT OUTER JOIN TabOdvolavky_EXT ODE ON (ODE.ID=OD.ID)",
        "  WHERE PZ.IDDoklad=" + std::to_string(idDoklad) + " AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7 " +
            (kontrakt ? " AND ParHK.ExtCisloKontraktu=" + plg::SqlNText(*kontrakt) : std::string()),
        "  GROUP BY ISNULL(" + std::string(typExport == 26 ? "DZ.ID" : "ParHK.ExtCisloKontraktu") + ",'')",
    });
}

// The group's contract is compared through the same column expression as the group query, so the
// text read from the group row selects exactly its items (under type 26 the empty text matches
// every item). Rows come in the order of _Lessar_PoradoveCislo.
std::string TLessar::SqlPolozky(int idDoklad, int typExport, const std::string& kontraktSkupiny,
                                bool vynechatSarze, const std::string& zemePuvodu) {
    // Positions read by index: 0 quantity (the batch's quantity when a batch row joins), 1 batch
    // name, 2 batch id (0 without a batch), 3 item id, 4 customer part number, 5 goods id. With
    // vynechatSarze the batch join condition becomes 0=1 and never matches, so each item yields
    // one row with its own quantity. Otherwise an item with several batches yields one row per
    // batch. KumulovaneMnozstvi adds the delivered total, the correction, and the realised
    // deliveries after the last delivery note up to this document's date, subtracting kind 3.
    // _HMOTNOST of 1.23456 gives CEILING(12345.6) = 12346 and "GEW0000012346".
    return plg::SpojCR({
        "SELECT ISNULL(CP.mnozstvi,PZ.mnozstvi), ",
        "ISNULL(CS.Nazev1,''), ",
        " ISNULL(CS.ID,0), PZ.ID, ISNULL(ParPK.ExtCisloZbozi,''), SS.IDKmenZbozi, PZ.RegCis, ISNULL(KZ.Nazev3,'') ",
        ", _Lessar_CodeUsage_714015=ISNULL(PKE._Lessar_CodeUsage_714015,'')",
        // The setting enters as a literal like every other value.
        ", _Lessar_CountryOfOrigin_71405=ISNULL(KZE._Lessar_CountryOfOrigin_71405," + plg::SqlNText(zemePuvodu) + ") ",
        ", _Lessar_UnitOfQuantity_714007=ISNULL(PKE._Lessar_UnitOfQuantity_714007,'ST') ",
        ", IndexZmeny=ISNULL((SELECT MAX(TabDavka.IndexZmeny1) FROM TabDavka LEFT OUTER JOIN TabCzmeny VDavkaCZmenyOd ON VDavkaCZmenyOd.ID=TabDavka.ZmenaOd LEFT OUTER JOIN TabCzmeny VDavkaCZmenyDo ON VDavkaCZmenyDo.ID=TabDavka.ZmenaDo WHERE TabDavka.IDDilce=KZ.IDKusovnik AND VDavkaCZmenyOd.platnostTPV=1 AND VDavkaCZmenyOd.datum<=convert(date,getdate()) AND (VDavkaCZmenyDo.platnostTPV=0 OR TabDavka.ZmenaDo IS NULL OR (VDavkaCZmenyDo.platnostTPV=1 AND VDavkaCZmenyDo.datum>convert(date,getdate())))),'') ",
        ", KumulovaneMnozstvi=ISNULL( Od.CelkemDodano,0.0)+ ISNULL( ParPK.KorekceCelkemDodano,0.0) + ISNULL((SELECT SUM(CASE WHEN dzDod.DruhPohybuZbo=3 THEN -pzDod.Mnozstvi ELSE pzDod.Mnozstvi END) FROM TabPohybyZbozi pzDod INNER JOIN TabDokladyZbozi dzDod ON dzDod.ID=pzDod.IDDoklad WHERE pzDod.TypVyrobnihoDokladu=7 AND pzDod.IDPrikaz=PZ.IDPrikaz AND dzDod.Realizovano=1 AND dzDod.DruhPohybuZbo IN (2,3,4) AND dzDod.DatRealizace>ISNULL((SELECT dzP.DatRealizace FROM TabDokladyZbozi dzP WHERE dzP.ID=ISNULL(OD.IDDodListuPoslDodavky,0)),0) AND dzDod.DatRealizace<=DZ.DatRealizace),0.0) ",
        ", _HMOTNOST='GEW'+RIGHT('000000000'+convert(nvarchar(30),CEILING(ISNULL(KZ.Hmotnost,0.0)*10000)),10) ",
        " ,kz.CisloZbozi, kz.Nazev1 ",
        " , Nazev2p=ISNULL(PK.Nazev2,'')",
        " ,IDPolozky = pz.ID  ",
        "FROM TabPohybyZbozi PZ",
        "inner join TabDokladyZbozi DZ on DZ.ID=PZ.IDDoklad",
        "LEFT join TabCisOrg co on co.cisloorg=DZ.CisloOrg",
        "LEFT join TabCisOrg_ext coe on coe.ID=co.ID",
        "LEFT JOIN TabPohybyZbozi_ext PZE on PZE.ID=PZ.ID",
        "INNER JOIN TabStavSkladu SS ON (SS.ID=PZ.IDZboSklad)",
        "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=SS.IDKmenZbozi)",
        "LEFT JOIN TabKmenZbozi_EXT KZE ON (KZE.ID=KZ.ID)",
        "INNER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7 AND PK.ID=PZ.IDPrikaz )",
        "LEFT JOIN TabPohybyZbozi_EXT PKE ON (PK.ID=PKE.ID)",
        "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=PK.IDDoklad)",
        "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)",
        "LEFT OUTER JOIN TabVyrCP CP ON (CP.IDPolozkaDokladu=PZ.ID AND 0=" + std::string(vynechatSarze ? "1" : "0") + ") ",
        "LEFT OUTER JOIN TabVyrCS CS ON (CS.ID=CP.IDVyrCis)",
        "LEFT OUTER JOIN TabOdvolavky OD ON (PZ.TypVyrobnihoDokladu=7 AND OD.ID=PZ.DokladPrikazu )",
        "  WHERE PZ.IDDoklad=" + std::to_string(idDoklad) + " AND ISNULL(" + sloupecKontraktu(typExport) + ",'')=" +
            plg::SqlNText(kontraktSkupiny) + " AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7",
        " ORDER BY ISNULL(PZE._Lessar_PoradoveCislo,0) ASC",
    });
}

// Packaging rows of one item, in their own order. Positions read by index are 0 Nazev3, 1 package
// count, 2 group-and-registration text, 3 quantity per package. PackageNumberFrom is the lowest
// label number. PackageNumberTo is the highest, but only when there is more than one label, and ''
// otherwise.
std::string TLessar::SqlObaly(int idKmenZbozi, int idPolozky, int idSarze) {
    // A batch id of 0 makes the condition true for every row, so all batches of the item are
    // taken.
    const std::string sarze = std::to_string(idSarze);
    return plg::SpojCR({
        "SELECT ISNULL(KZ.Nazev3,''),   O.mnozstvi, KZ.SkupZbo+'-'+KZ.regcis,  O.MnozstviVObalu",
        ", RegCisObaly=KZ.regcis",
        ", PackageNumberFrom=ISNULL((SELECT convert(nvarchar(20),MIN(convert(bigint,s.CisloBaliku))) FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),'')",
        ", PackageNumberTo=ISNULL((SELECT CASE WHEN COUNT(*)>1 THEN convert(nvarchar(20),MAX(convert(bigint,s.CisloBaliku))) END FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),'')",
        ", Lessar_715_13_LabelIndicator=isnull(O.Lessar_715_13_LabelIndicator,'')",
        ", _Lessar_PropertyCode_715015=isnull(KZE._Lessar_PropertyCode_715015,'')",
        ", _Lessar_PackagingCode_715014=isnull(KZE._Lessar_PackagingCode_715014,'')",
        ", Nazev2=isnull(KZ.Nazev2,'')",
        "FROM ExtTabObalyPZ O",
        "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDObalu)",
        "LEFT JOIN TabKmenZbozi_EXT KZE ON (KZE.ID=KZ.ID)",
        "LEFT OUTER JOIN TabObaly VO ON (VO.IDZbozi=" + std::to_string(idKmenZbozi) + " AND VO.IDObal=O.IDObalu) ",
        "  WHERE O.IDPohybyZbozi=" + std::to_string(idPolozky) + " AND (" + sarze + "=0 OR O.IDVyrCS=" + sarze + ") ",
        "  ORDER BY O.poradi ASC ",
    });
}

// ---- records ---------------------------------------------------------------------------------

void TLessar::ZapisSkupiny(Zprava& z) {
    // The item query below is opened while this query is still being walked. Each 713 is therefore
    // followed by all of its items' records before the next group starts.
    host::HeQuery g = FHelios.OtevriSQL(SqlSkupiny(IDDoklad, TypExport, ICOVlastni, z.kontrakt));
    // Only these export types fill the supplier number of the 713.
    const bool vlastniDodavatel = TypExport == 1 || TypExport == 15 || TypExport == 31;
    while (!g.JeKonec()) {
        const std::string kontraktSkupiny = text(g.HodnotaPodleIndexu(1));
        // Counted for the totals of the closing 719.
        ++z.pocet713;
        z.vety.push_back(vda4913::Vytvor(vda4913::k713, {
            posledni(text(g.HodnotaPodleJmena("DeliveryNote")), 8),              //  6 delivery note
            z.datum,                                                              // 14 date
            text(g.HodnotaPodleIndexu(2)),                                        // 20 unloading point
            z.druhExpedice,                                                      // 25 dispatch type
            TypExport == 26 ? std::string() : kontraktSkupiny,                    // 31 contract
            text(g.HodnotaPodleIndexu(3)),                                        // 49 destination
            text(g.HodnotaPodleJmena("_Lessar_CustomerStorageLoc_713015")),       // 70 storage location
            vlastniDodavatel ? z.extCisloVlastOrg: std::string(),                 // 77 supplier number
        }));

        // The group's contract text is what selects the items. The country-of-origin setting is
        // the fallback for goods that have none.
        host::HeQuery p = FHelios.OtevriSQL(
            SqlPolozky(IDDoklad, TypExport, kontraktSkupiny, z.vynechatSarze, INI_ZemePuvodu));
        while (!p.JeKonec()) {
            ZapisPolozku(z, p);
            p.Dalsi();
        }
        g.Dalsi();
    }
}

void TLessar::ZapisPolozku(Zprava& z, const host::HeQuery& p) {
    // Unless vynechatMezeru is set, part number and goods name start with one space.
    const std::string mezera = z.vynechatMezeru ? "" : " ";
    const bool nazev = z.typOrg == 1 || TypExport == 31;
    const double mnozstvi = cislo(p.HodnotaPodleIndexu(0));
    const std::string sarze = text(p.HodnotaPodleIndexu(1));
    const std::string jednotka = text(p.HodnotaPodleJmena("_Lessar_UnitOfQuantity_714007"));
    const std::int32_t idPolozky = celeCislo(p.HodnotaPodleIndexu(3));

    // Type 2 writes zero, and type 1 writes this row's own quantity. Any other type writes the
    // query's cumulative quantity. As thousandths, 12.5 becomes 12500.
    Hodnota kumulace = vda4913::Tisiciny{cislo(p.HodnotaPodleJmena("KumulovaneMnozstvi"))};
    if (z.typOrg == 2) kumulace = std::int64_t(0);
    else if (z.typOrg == 1) kumulace = vda4913::Tisiciny{mnozstvi};

    ++z.pocet714;
    // Each item row advances the line number by nasobitel. The 715 records written after it carry
    // the same number.
    z.cisloRadku += z.nasobitel;
    z.vety.push_back(vda4913::Vytvor(vda4913::k714, {
        mezera + text(p.HodnotaPodleIndexu(4)),                                   //   6 part number
        nazev ? mezera + text(p.HodnotaPodleJmena("Nazev1")) : std::string(),    //  28 goods name
        text(p.HodnotaPodleJmena("_Lessar_CountryOfOrigin_71405")),              //  50 origin
        vda4913::Tisiciny{mnozstvi},                                             //  53 quantity
        jednotka,                                                                //  66 unit
        kumulace,                                                                //  68 cumulative
        z.typOrg == 2 ? std::string() : jednotka,                                //  81 unit
        z.cisloRadku,                                                            //  87 line number
        TypExport == 23 || TypExport == 38 ? text(p.HodnotaPodleJmena("IndexZmeny")) : sarze,  // 91
        text(p.HodnotaPodleJmena("_Lessar_CodeUsage_714015")),                   // 106 code usage
        std::string(TypExport == 31 ? "T " : ""),                                // 119
    }));

    // A 716 follows the 714 only for organisation type 1 or export type 31. The shelf life is
    // written as day and month padded to two digits and the year unpadded, e.g. day 5, month 3
    // give "05.03." followed by the year. A missing or empty value leaves the field blank.
    if (z.typOrg == 1 || TypExport == 31) {
        std::string trvanlivost;
        Variant hodnota;
        if (HodnotaDefSloupce("TabPohybyZbozi", "_Lessar_ShelfLife", idPolozky, hodnota) &&
            !hodnota.isNullOrEmpty() && !hodnota.toString().empty()) {
            const platform::CivilDateTime d = hodnota.toDateTime().civil();
            trvanlivost = plg::DoplnVlevo(std::to_string(d.day), 2, U'0') + "." +
                          plg::DoplnVlevo(std::to_string(d.month), 2, U'0') + "." + std::to_string(d.year);
        }
        z.vety.push_back(vda4913::Vytvor(vda4913::k716, {
            std::string(TypExport == 31 ? "STANDARD" : ""),                      //  6
            trvanlivost,                                                         // 46 shelf life
            TypExport == 31 ? std::string() : text(p.HodnotaPodleJmena("_HMOTNOST")),  // 86 weight
        }));
    }

    // With vynechatObal no 715 is written for the item.
    if (z.vynechatObal) return;
    // Export types 23, 38 and 31 take packaging from the shared item-and-package structure (form
    // A). Every other type queries the packaging rows (form B).
    if (TypExport == 23 || TypExport == 38 || TypExport == 31)
        ZapisObalyA(z, idPolozky, sarze);
    else
        ZapisObalyB(z, p);
}

// First the item's loose packages that lie on no pallet. Then each pallet carrying something of
// the item, its record followed by its contents.
void TLessar::ZapisObalyA(Zprava& z, std::int32_t idPolozky, const std::string& sarze) {
    // An empty batch name matches every package.
    auto sarzeSedi = [&](const TBaleni& b) { return sarze.empty() || b.Sarze == sarze; };
    // A package already written for an earlier item keeps its place but gets 0 packages, unless
    // the type is 38 or its package type is M or S. This way a shared package is counted once.
    auto zapis = [&](TBaleni& b) {
        const bool bezPrvniho = z.typOrg == 1 || z.typOrg == 2 || TypExport == 23 || TypExport == 38;
        const bool bezPosledniho = z.typOrg == 1 || z.typOrg == 2 || TypExport == 23;
        // A merged row's labels are no single range: the record carries none for it.
        const std::int64_t prvniStitek = b.Slouceno ? 0 : b.StitekPrvni;
        // A missing last label repeats the first, e.g. first 1001 and last 0 give 1001 and 1001.
        // For the listed types a 0 label leaves the field blank instead of writing zeros.
        const std::int64_t posledniStitek = b.Slouceno ? 0 : b.StitekPosledni != 0 ? b.StitekPosledni : b.StitekPrvni;
        const bool nula = b.Pouzito && TypExport != 38 && b.BalikTyp != "M" && b.BalikTyp != "S";
        ++z.pocet715;
        z.vety.push_back(vda4913::Vytvor(vda4913::k715A, {
            b.NazevObaluBuyer,                                                    //   6
            b.NazevObaluBuyer,                                                    //  28
            std::int64_t(nula ? 0 : b.Mnozstvi),                                  //  50 packages
            z.cisloRadku,                                                         //  63 line number
            vda4913::Tisiciny{b.MnozstviVObalu},                                  //  66 per package
            prvniStitek == 0 && bezPrvniho ? Hodnota{} : Hodnota{prvniStitek},            //  79
            posledniStitek == 0 && bezPosledniho ? Hodnota{} : Hodnota{posledniStitek},   //  88
            b.BalikTyp,                                                           // 125
            b.Lessar_PackagingCode_715014,                                        // 126
            b.Lessar_PropertyCode_715015,                                         // 127
        }));
        // pouzite gets each package once, on its first write.
        if (!b.Pouzito) z.struktura->pouzite.push_back(&b);
        b.Pouzito = true;
    };

    // The structure and the pallet map live in z.struktura, so they are shared by every item of
    // the message.
    const TStrukturaPolozek& s = *z.struktura->struktura;
    auto& paletyDokladu = z.struktura->palety;
    const PackageIndex& index = s.IndexBaleni();
    for (TBaleni* b : index.OfItem(idPolozky))
        if (!jePaleta(*b) && bezPalety(*b) && sarzeSedi(*b)) zapis(*b);

    // The pallets the item lies on, in the structure's order (a mixed pallet met first on an
    // earlier line comes before the item's own pallets), each with what lies on it.
    if (!paletyDokladu) {
        paletyDokladu.emplace();
        for (std::size_t i = 0; i < s.Baleni.size(); ++i)
            if (jePaleta(*s.Baleni[i])) (*paletyDokladu)[s.Baleni[i]->IDObalu].push_back(i);
    }
    // The distinct pallet ids the item's packages point to, turned into structure positions.
    std::vector<std::size_t> palety;
    std::unordered_set<std::int64_t> videne;
    for (const TBaleni* b : index.OfItem(idPolozky)) {
        if (b->IDPalety.isNullOrEmpty() || !videne.insert(b->IDPalety.toInt64()).second) continue;
        const std::int64_t id = b->IDPalety.toInt64();
        // The map is keyed by 32-bit ids, so an id outside that range cannot be in it and is
        // skipped.
        if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) continue;
        const auto it = paletyDokladu->find(static_cast<std::int32_t>(id));
        if (it != paletyDokladu->end()) palety.insert(palety.end(), it->second.begin(), it->second.end());
    }
    std::sort(palety.begin(), palety.end());
    for (const std::size_t i : palety) {
        TBaleni& paleta = *s.Baleni[i];
        std::vector<TBaleni*> na;
        // On a pallet, type-S packages are written only for their own item. Other packages are
        // written for every item that reaches the pallet, and after the first time they get 0
        // packages.
        for (TBaleni* b : index.OnPallet(paleta.IDObalu))
            if (!jePaleta(*b) && (b->IDPolozky == idPolozky || b->BalikTyp != "S") && sarzeSedi(*b)) na.push_back(b);
        // A pallet with nothing of this item left to write gets no record.
        if (na.empty()) continue;
        zapis(paleta);
        for (TBaleni* b : na) zapis(*b);
    }
}

// The item row gives the goods id (5), the item id (3) and the batch id (2). A batch id of 0 takes
// all of the item's packaging rows.
void TLessar::ZapisObalyB(Zprava& z, const host::HeQuery& p) {
    host::HeQuery o = FHelios.OtevriSQL(SqlObaly(celeCislo(p.HodnotaPodleIndexu(5)),
                                                 celeCislo(p.HodnotaPodleIndexu(3)),
                                                 celeCislo(p.HodnotaPodleIndexu(2))));
    // For organisation types 1 and 2 a missing first label is blank; for the others it is written
    // as 0.
    const bool bezStitku = z.typOrg == 1 || z.typOrg == 2;
    while (!o.JeKonec()) {
        // A package whose Nazev3 is blank after trimming stops the whole export. The message names
        // the package by its group-and-registration text.
        if (platform::utf8::trim(text(o.HodnotaPodleIndexu(0))).empty())
            throw std::runtime_error("Obal " + text(o.HodnotaPodleIndexu(2)) +
                                     " nemá definovaný Název3 pro EDI komunikaci.");
        const std::string od = text(o.HodnotaPodleJmena("PackageNumberFrom"));
        const std::string po = text(o.HodnotaPodleJmena("PackageNumberTo"));
        // Labels 17, 18 and 19 give "17" to "19". A single label 17 has no upper bound, so the
        // last label copies "17". Label texts go to the number fields as digits.
        const Hodnota prvni = !od.empty() ? Hodnota{od} : bezStitku ? Hodnota{} : Hodnota{std::int64_t(0)};
        ++z.pocet715;
        z.vety.push_back(vda4913::Vytvor(vda4913::k715B, {
            text(o.HodnotaPodleIndexu(0)),                                        //   6 Nazev3
            TypExport == 1 ? text(o.HodnotaPodleJmena("Nazev2")) : std::string(), //  28
            cislo(o.HodnotaPodleIndexu(1)),                                       //  50 packages
            z.cisloRadku,                                                         //  63 line number
            vda4913::Tisiciny{cislo(o.HodnotaPodleIndexu(3))},                    //  66 per package
            prvni,                                                                //  79 first label
            !po.empty() ? Hodnota{po} : prvni,                                    //  88 last label
            text(o.HodnotaPodleJmena("Lessar_715_13_LabelIndicator")),            // 125
            text(o.HodnotaPodleJmena("_Lessar_PackagingCode_715014")),            // 126
            text(o.HodnotaPodleJmena("_Lessar_PropertyCode_715015")),             // 127
        }));
        o.Dalsi();
    }
}

}  // namespace lessar
