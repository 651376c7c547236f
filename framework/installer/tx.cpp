/*
 * Compares a database's actual schema with the plugin's definitions of columns, constraints,
 * triggers, indexes, procedures and functions, and collects the statements that bring the database
 * in line. Each difference passes through PridejDoSL_Tab or PridejDoSL_UProc into two places at
 * once. One is the flat list XSL, in run order; the other is the per-table or per-module tree
 * FSL_Tab/FSL_UProc that a dialog shows. XSL is kept in regions by counters: index drops first,
 * then pzZacatek and pzBrzy statements, pzStred in the middle and pzKonec at the end. Name-sorted
 * lists are compared by parovaChuze, and Konec hands the finished block to a dialog callback. The
 * steps share state. NastavIndexyDB must come before the column checks. The column checks fill
 * FZruseneIndexy and PridavaneDefaultySL, which KontrolujIndex and KontrolujDefaultyChecky then
 * read.
 */
#include "framework/installer/tx.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/installer/instalace_sql.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

// Upper-cases ASCII byte by byte; the unsigned char cast keeps bytes above 127 valid input to
// toupper. The length never changes, so a position found in the copy holds in the original.
std::string velka(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Case-insensitive equality, used for every name comparison in this file.
bool stejne(std::string_view a, std::string_view b) { return utf8::equalsIgnoreCase(a, b); }

void nahradVse(std::string& s, std::string_view co, std::string_view cim) {
    // The search resumes after the inserted text, so a replacement that contains `co` is not
    // scanned again. For example, removing ",0)" from "a,0),0)" gives "a".
    for (std::size_t p = 0; (p = s.find(co, p)) != std::string::npos; p += cim.size()) s.replace(p, co.size(), cim);
}

// Every occurrence of `co`, found without regard to case (ASCII), replaced.
void nahradBezVelikosti(std::string& s, std::string_view co, std::string_view cim) {
    const std::string c = velka(co);
    // The upper-case copy is made again each round because s changes. Since velka keeps byte
    // lengths, a position found in the copy is the same position in s.
    for (std::size_t p = 0; (p = velka(s).find(c, p)) != std::string::npos; p += cim.size()) s.replace(p, co.size(), cim);
}

void odstranVse(std::string& s, std::string_view co) { nahradVse(s, co, ""); }

// Removes every character listed in `znaky`, wherever it occurs.
std::string bezZnaku(std::string s, std::string_view znaky) {
    s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return znaky.find(c) != std::string_view::npos; }),
            s.end());
    return s;
}

// Splits at any of the separator characters and drops empty pieces. For example, "1, 2" with ", "
// gives {"1","2"}.
std::vector<std::string> rozdel(const std::string& s, std::string_view oddelovace) {
    std::vector<std::string> r;
    std::string akt;
    for (char c : s) {
        if (oddelovace.find(c) != std::string_view::npos) {
            if (!akt.empty()) r.push_back(akt);
            akt.clear();
        } else {
            akt += c;
        }
    }
    if (!akt.empty()) r.push_back(akt);
    return r;
}

// The paired walk of two lists sorted by name. `omezeni` chooses the look-ahead order of the
// constraints (a later definition first), otherwise that of triggers and modules (a later
// database entry first). `kolo` runs once per round: each step over a pair and each entry left
// when one list is used up.
template <class Shoda, class Porovnej, class Vytvor, class Zrus>
void parovaChuze(std::size_t nd, std::size_t nb, Shoda shoda, Porovnej porovnej, Vytvor vytvor, Zrus zrus,
                 bool omezeni, const std::function<void()>& kolo) {
    // `kolo` may be empty, in which case the rounds simply run without it.
    const auto dalsiKolo = [&kolo] {
        if (kolo) kolo();
    };
    std::size_t i = 0, j = 0;
    // nd counts the definitions, indexed by i, and nb the database entries, indexed by j. Both
    // lists must already be sorted the same way.
    while (i < nd && j < nb) {
        dalsiKolo();
        if (shoda(i, j)) {
            porovnej(i, j);
            ++i, ++j;
            continue;
        }
        // Looks ahead in the definitions for the current database entry. Definitions passed over
        // exist only in the definition and are created. For example, with definitions {A,B,C} and
        // database {C}, A and B are created and C is compared.
        auto pozdejsiDefinice = [&]() -> bool {
            for (std::size_t k = i + 1; k < nd; ++k)
                if (shoda(k, j)) {
                    for (std::size_t x = i; x < k; ++x) vytvor(x);
                    porovnej(k, j);
                    i = k + 1, ++j;
                    return true;
                }
            return false;
        };
        // The mirror case: database entries passed over before a later match are dropped.
        auto pozdejsiDB = [&]() -> bool {
            for (std::size_t k = j + 1; k < nb; ++k)
                if (shoda(i, k)) {
                    for (std::size_t x = j; x < k; ++x) zrus(x);
                    porovnej(i, k);
                    ++i, j = k + 1;
                    return true;
                }
            return false;
        };
        // For constraints a later definition is sought first, so when both look-aheads could
        // match, creating wins over dropping. For triggers and modules the database side is
        // searched first.
        const bool nalezeno = omezeni ? (pozdejsiDefinice() || pozdejsiDB()) : (pozdejsiDB() || pozdejsiDefinice());
        if (nalezeno) continue;
        // With no match on either side, both entries stay unmatched. The definition is created and
        // the database entry dropped; the creation comes first only for constraints.
        if (omezeni) {
            vytvor(i);
            zrus(j);
        } else {
            zrus(j);
            vytvor(i);
        }
        ++i, ++j;
    }
    // Once one list is used up, everything left has no partner. Remaining definitions are created
    // and remaining database entries dropped, each as a round of its own.
    for (; i < nd; ++i) {
        dalsiKolo();
        vytvor(i);
    }
    for (; j < nb; ++j) {
        dalsiKolo();
        zrus(j);
    }
}

template <class T>
void setridPodleJmena(std::vector<T>& v, std::string T::*pole) {
    // A stable, case-insensitive sort, the order the walks rely on. Entries with equal names keep
    // their input order.
    std::stable_sort(v.begin(), v.end(),
                     [&](const T& a, const T& b) { return utf8::compareIgnoreCase(a.*pole, b.*pole) < 0; });
}

}  // namespace

std::string TPomConstraintFKObject::AtributyZeSeznamu(const std::string& seznam) {
    // The list is trimmed and each space becomes a comma, so " Kod Typ " gives "Kod,Typ".
    std::string r = utf8::trim(seznam);
    std::replace(r.begin(), r.end(), ' ', ',');
    return r;
}

TNazevOmezeni RozlozNazevOmezeni(const std::string& nazev) {
    TNazevOmezeni r;
    // The prefix is the first two characters in upper case, and the two after it are skipped. For
    // example, "UQ__ExtObal__Kod__Typ" gives Prefix "UQ", Tabulka "ExtObal" and Sloupce "Kod,Typ".
    r.Prefix = velka(nazev.substr(0, std::min<std::size_t>(2, nazev.size())));
    const std::string zbytek = nazev.size() > 4 ? nazev.substr(4) : std::string();
    const std::size_t k = zbytek.find("__");
    r.Tabulka = zbytek.substr(0, k);
    // Without "__" after the table, the whole rest is the table and Sloupce stays empty. A name of
    // four characters or fewer gives an empty table.
    if (k != std::string::npos) {
        r.Sloupce = zbytek.substr(k + 2);
        nahradVse(r.Sloupce, "__", ",");
    }
    return r;
}

Tx::Tx(host::Helios helios) : FHelios(std::move(helios)) {}

void Tx::NastavPrepinani(bool prepinat, std::string aktDB) {
    FPrepinat = prepinat;
    FAktDB = std::move(aktDB);
}

std::int32_t Tx::verzeSQL() {
    // A value below zero means not asked yet. The server version is fetched once and reused by
    // every later comparison.
    if (FVerzeSQL < 0) FVerzeSQL = FHelios.VratVerziSQLServeru();
    return FVerzeSQL;
}

std::string Tx::ObalPrepnutim(const std::string& sql) const {
    // Without switching, the statement is used as it is. With switching, it becomes a USE of
    // FTestDB followed, after a carriage return, by EXEC of the statement as an N-quoted text.
    if (!FPrepinat) return sql;
    return FormatujText("%s\rEXEC(%s)", {SkriptUse(FTestDB), NQuotedText(sql)});
}

void Tx::PridejDoSL_Tab(const std::string& ATab, const std::string& AAtr, const std::string& AText,
                        const std::string& ASQL, TPoradiZmeny Pridat) {
    // The same wrapped text goes into XSL and into the tree.
    const std::string sql = ObalPrepnutim(ASQL);
    switch (Pridat) {
    case pzStred:
        // pzStred goes in front of the IndexKonec statements added with pzKonec and after earlier
        // pzStred ones, so the middle keeps the order of its calls.
        XSL.insert(XSL.end() - IndexKonec, sql);
        break;
    case pzBrzy:
        // pzBrzy goes right after the first IndexZacatek statements. IndexZacatek is not raised,
        // so each new pzBrzy statement lands before the earlier ones. For example, after two index
        // drops and one pzZacatek statement it goes to position 3.
        XSL.insert(XSL.begin() + IndexZacatek, sql);
        break;
    case pzKonec:
        XSL.push_back(sql);
        // pzKonec appends and widens the end region that pzStred stays in front of.
        ++IndexKonec;
        break;
    case pzZacatek:
        // pzZacatek goes right after the index drops and before earlier pzZacatek statements.
        // IndexZacatek grows so that pzBrzy stays behind it.
        XSL.insert(XSL.begin() + FPocetZruseniIndexu, sql);
        ++IndexZacatek;
        break;
    }
    auto tab = std::find_if(FSL_Tab.begin(), FSL_Tab.end(), [&](const TZmenyTabulky& t) { return stejne(t.Nazev, ATab); });
    // Tables and objects are found regardless of case and, when new, appended. The tree therefore
    // keeps first-seen order while XSL follows the regions.
    if (tab == FSL_Tab.end()) tab = FSL_Tab.insert(FSL_Tab.end(), TZmenyTabulky{ATab, {}});
    auto obj = std::find_if(tab->Objekty.begin(), tab->Objekty.end(),
                            [&](const TZmenyObjektu& o) { return stejne(o.Nazev, AAtr); });
    if (obj == tab->Objekty.end()) obj = tab->Objekty.insert(tab->Objekty.end(), TZmenyObjektu{AAtr, {}});
    // Changes under one object keep their call order, whatever their places in XSL.
    obj->Zmeny.push_back(TZmena{AText, sql});
}

void Tx::PridejDoSL_UProc(const std::string& AUProc, const std::string& AText, const std::string& ASQL) {
    const std::string sql = ObalPrepnutim(ASQL);
    // Module statements are appended without changing IndexKonec or IndexZacatek.
    XSL.push_back(sql);
    auto m = std::find_if(FSL_UProc.begin(), FSL_UProc.end(), [&](const TZmenyModulu& x) { return stejne(x.Nazev, AUProc); });
    if (m == FSL_UProc.end()) m = FSL_UProc.insert(FSL_UProc.end(), TZmenyModulu{AUProc, {}});
    m->Zmeny.push_back(TZmena{AText, sql});
}

bool Tx::StejnyVyraz(const std::string& databaze, const std::string& definice) {
    std::string db = databaze;
    // Only from this server version on is the database text rewritten from the DISTINCT FROM NULL
    // forms back to IS NULL and IS NOT NULL before comparing.
    if (verzeSQL() >= 0x10000000) {
        nahradBezVelikosti(db, "IS NOT DISTINCT FROM NULL", "IS NULL");
        nahradBezVelikosti(db, "IS DISTINCT FROM NULL", "IS NOT NULL");
    }
    // ",0)" is removed from the database text only. Then spaces, parentheses and brackets go from
    // both sides, and the rest is compared regardless of case. For example, "([Mnozstvi]>(0))" and
    // "Mnozstvi > 0" both become "Mnozstvi>0".
    odstranVse(db, ",0)");
    db = OdstranZnaky(db, U" ()[]");
    const std::string def = OdstranZnaky(definice, U" ()[]");
    return stejne(db, def);
}

// ---- columns ---------------------------------------------------------------------------------

void Tx::NastavIndexyDB(std::map<std::string, std::map<std::string, std::vector<std::string>>> indexy) {
    FIndexyDB.clear();
    // Any earlier map is replaced. Table keys are upper-cased, so ZrusIndexySloupce finds them
    // whatever the case of the name it asks for.
    for (auto& [tab, idx] : indexy) FIndexyDB[velka(tab)] = std::move(idx);
}

void Tx::ZrusIndexySloupce(const std::string& tabulka, const std::string& sloupec) {
    // The server refuses to drop or alter a column that an index uses: such an index is dropped
    // before everything else and the index step creates it again when it is still defined.
    const auto t = FIndexyDB.find(velka(tabulka));
    if (t == FIndexyDB.end()) return;
    for (const auto& indexASloupce : t->second) {
        // Named copies: lambdas below may not capture structured bindings on every compiler.
        const auto& index = indexASloupce.first;
        const auto& sloupce = indexASloupce.second;
        if (std::none_of(sloupce.begin(), sloupce.end(), [&](const std::string& s) { return stejne(s, sloupec); }))
            continue;
        // The key is "TABLE.INDEX" in upper case. The set makes an index used by several changed
        // columns drop only once, and KontrolujIndex later leaves out the indexes in it.
        const std::string klic = velka(tabulka) + "." + velka(index);
        if (!FZruseneIndexy.insert(klic).second) continue;
        const std::string sql = ObalPrepnutim(FormatujText("DROP INDEX %s.%s", {SqlIdentifikator(tabulka), SqlIdentifikator(index)}));
        // Drops go in front of everything else, in the order they are found. Both counters grow,
        // so the pzZacatek and pzBrzy positions move behind them.
        XSL.insert(XSL.begin() + FPocetZruseniIndexu, sql);
        ++FPocetZruseniIndexu;
        ++IndexZacatek;
        auto tab = std::find_if(FSL_Tab.begin(), FSL_Tab.end(), [&](const TZmenyTabulky& x) { return stejne(x.Nazev, tabulka); });
        if (tab == FSL_Tab.end()) tab = FSL_Tab.insert(FSL_Tab.end(), TZmenyTabulky{tabulka, {}});
        auto obj = std::find_if(tab->Objekty.begin(), tab->Objekty.end(),
                                [&jmeno = index](const TZmenyObjektu& o) { return stejne(o.Nazev, jmeno); });
        if (obj == tab->Objekty.end()) obj = tab->Objekty.insert(tab->Objekty.end(), TZmenyObjektu{index, {}});
        // The drop is listed under the index's own node in its table, with the column's name in
        // the text.
        obj->Zmeny.push_back(TZmena{FormatujText("%s (%s)", {TextHlaseni(16), sloupec}), sql});
    }
}

std::string Tx::SkriptPridaniAtributu(const TplgTabulkaDef& t, const TplgAtributTabulky& a) {
    std::string s = FormatujText("ALTER TABLE %s ADD %s %s", {t.JmenoSys, a.JmenoSys, SqlTypAtributu(a)});
    if (!utf8::trim(a.ServerDEFAULT).empty()) {
        // The default is named "DF__<table>__<column>" and remembered, so KontrolujDefaultyChecky
        // does not add it a second time.
        const std::string nazev = "DF__" + t.JmenoSys + "__" + a.JmenoSys;
        s = FormatujText("%s CONSTRAINT %s DEFAULT %s", {s, nazev, a.ServerDEFAULT});
        PridavaneDefaultySL.push_back(nazev);
        return s;
    }
    // Nullable and identity columns need no temporary default.
    if (a.NULL_ == nNULL || a.Typ == taIdentity || a.Typ == taIdentity64) return s;
    // Existing rows need a value for a NOT NULL column: a temporary default of the type,
    // dropped in the same change. Every type that can be NOT NULL gets one, dates and binary
    // values included, or the server refuses the column on a table with rows.
    std::string hodnota;
    // The temporary value depends on the type's group: "0", "''", a midnight time for taTime, and
    // the empty binary literal 0x for group 5 and for taVarBinary. Any other type gets no value.
    switch (SkupinaTypuAtributu(a.Typ)) {
    case 1:
    case 2: hodnota = "0"; break;
    case 3: hodnota = "''"; break;
    case 4: hodnota = a.Typ == taTime ? "'00:00:00'" : "0"; break;
    case 5: hodnota = "0x"; break;
    default:
        if (a.Typ == taVarBinary) hodnota = "0x";
        break;
    }
    // Without a value, the column is added with no default.
    if (hodnota.empty()) return s;
    // "%1:s" repeats the argument at index 1, the temporary name. The same statement therefore
    // adds the column with DF__<table>____HeliosPom and then drops that constraint.
    return FormatujText("%s CONSTRAINT %s DEFAULT %s\rALTER TABLE %s DROP CONSTRAINT %1:s",
                        {s, "DF__" + t.JmenoSys + "____HeliosPom", hodnota, t.JmenoSys});
}

void Tx::ZnovuVytvorAtribut(const TplgTabulkaDef& t, const std::string& sloupec, const TplgAtributTabulky& a,
                            const std::string& pocitanyDB) {
    const std::string drop = FormatujText("ALTER TABLE %s DROP COLUMN %s", {t.JmenoSys, SqlIdentifikator(sloupec)});
    // The column is dropped early with pzZacatek and added again at the end with pzKonec, so every
    // statement in between runs without it.
    PridejDoSL_Tab(t.JmenoSys, a.JmenoSys, FormatujText(TextHlaseni(143), {sloupec, sloupec}), drop, pzZacatek);
    if (!utf8::trim(a.Pocitany).empty()) {
        PridejDoSL_Tab(t.JmenoSys, a.JmenoSys, FormatujText(TextHlaseni(144), {sloupec, sloupec}),
                       FormatujText("ALTER TABLE %s ADD %s AS %s", {t.JmenoSys, a.JmenoSys, a.Pocitany}), pzKonec);
        // With definition checking on, a commented-out record of the database's old expression
        // follows the new column. The server runs nothing for it.
        if (KontrolovatDefinice())
            PridejDoSL_Tab(t.JmenoSys, a.JmenoSys, FormatujText(TextHlaseni(145), {sloupec, sloupec}),
                           FormatujText("/* ALTER TABLE %s ADD %s AS %s */", {t.JmenoSys, a.JmenoSys, TextDoKomentare(pocitanyDB)}),
                           pzKonec);
    } else {
        PridejDoSL_Tab(t.JmenoSys, a.JmenoSys, FormatujText(TextHlaseni(144), {sloupec, sloupec}),
                       SkriptPridaniAtributu(t, a), pzKonec);
    }
}

void Tx::Kontrola(const TSloupecDB& s) {
    // Without a definition of the current table, its database columns are not checked.
    const TplgTabulkaDef* t = DefiniceTabulky(FTabulka);
    if (!t) return;
    std::size_t i = 0;
    for (; i < t->Atributy.size(); ++i) {
        const TplgAtributTabulky& a = t->Atributy[i];
        // View-only attributes never match a database column.
        if (!(a.DalsiVlastnosti & avJenVeView) && stejne(a.JmenoSys, s.Jmeno)) break;
    }
    // A column without a definition is dropped. A computed one goes among the first statements
    // (pzZacatek) and a plain one with pzBrzy; the indexes that use it are dropped before either.
    if (i == t->Atributy.size()) {
        PridejDoSL_Tab(t->JmenoSys, s.Jmeno, TextHlaseni(146),
                       FormatujText("ALTER TABLE %s DROP COLUMN %s", {t->JmenoSys, SqlIdentifikator(s.Jmeno)}),
                       s.Pocitany.empty() ? pzBrzy : pzZacatek);
        ZrusIndexySloupce(t->JmenoSys, s.Jmeno);
        return;
    }
    const TplgAtributTabulky& a = t->Atributy[i];
    // The database facts are turned into the same type text that SqlTypAtributu gives for the
    // definition, so a plain string comparison finds a type change.
    const std::string textDB = TypAtributuSQL(velka(s.Typ), s.Identity ? "IDENTITY(1,1)" : "", std::to_string(s.Delka),
                                              s.Nullable, std::to_string(s.Presnost), std::to_string(s.Meritko));
    const std::string textDef = SqlTypAtributu(a);
    const bool pocitany = !s.Pocitany.empty() || !utf8::trim(a.Pocitany).empty();
    // For plain columns both expressions are empty and compare equal. A changed expression means
    // the column is recreated.
    if (StejnyVyraz(s.Pocitany, a.Pocitany)) {
        // A computed column takes its type from its expression, and ALTER COLUMN cannot change
        // it: with the expression unchanged there is nothing to do.
        if (textDB != textDef && !pocitany) {
            PridejDoSL_Tab(t->JmenoSys, a.JmenoSys, FormatujText("%s -> %s", {textDB, textDef}),
                           FormatujText("ALTER TABLE %s ALTER COLUMN %s %s", {t->JmenoSys, a.JmenoSys, textDef}), pzStred);
            ZrusIndexySloupce(t->JmenoSys, s.Jmeno);
        }
    } else {
        ZnovuVytvorAtribut(*t, s.Jmeno, a, s.Pocitany);
        ZrusIndexySloupce(t->JmenoSys, s.Jmeno);
    }
    // Marks the definition as found, so SetTabulka does not add it as missing.
    FPole[i] = true;
}

void Tx::SetTabulka(TplgTabulka ATabulka) {
    // For the same table, the marks collected so far are kept.
    if (ATabulka == FTabulka) return;
    // Leaving a table adds every defined, non-view attribute that Kontrola did not mark: computed
    // ones at the end, plain ones in the middle. The last table's missing columns are added only
    // when SetTabulka moves on to another table.
    if (const TplgTabulkaDef* t = DefiniceTabulky(FTabulka)) {
        for (std::size_t i = 0; i < t->Atributy.size(); ++i) {
            const TplgAtributTabulky& a = t->Atributy[i];
            if (FPole[i] || (a.DalsiVlastnosti & avJenVeView)) continue;
            if (!utf8::trim(a.Pocitany).empty())
                PridejDoSL_Tab(t->JmenoSys, a.JmenoSys, TextHlaseni(141),
                               FormatujText("ALTER TABLE %s ADD %s AS %s", {t->JmenoSys, a.JmenoSys, a.Pocitany}), pzKonec);
            else
                PridejDoSL_Tab(t->JmenoSys, a.JmenoSys, TextHlaseni(142), SkriptPridaniAtributu(*t, a), pzStred);
            FPole[i] = true;
        }
    }
    FTabulka = ATabulka;
    const TplgTabulkaDef* n = DefiniceTabulky(FTabulka);
    // One false flag per attribute of the new table. A table without a definition gets none.
    FPole.assign(n ? n->Atributy.size() : 0, false);
}

// ---- constraints -----------------------------------------------------------------------------

void Tx::PridejZruseniOmezeni(const std::string& omezeni, const std::string& tabulka) {
    if (!tabulka.empty())
        PridejDoSL_Tab(tabulka, omezeni, TextHlaseni(140),
                       FormatujText("ALTER TABLE %s DROP CONSTRAINT %s", {SqlIdentifikator(tabulka), SqlIdentifikator(omezeni)}),
                       pzBrzy);
    else
        PridejDoSL_Tab("??????", omezeni, TextHlaseni(140), "", pzBrzy);
}

void Tx::KontrolujOmezeni_PK_UQ(std::vector<TPomConstraintObject> db, std::vector<TPomConstraintObject> def,
                                const TZpracujZpravy& zpracujZpravy) {
    setridPodleJmena(db, &TPomConstraintObject::Jmeno);
    setridPodleJmena(def, &TPomConstraintObject::Jmeno);
    parovaChuze(
        def.size(), db.size(),
        [&](std::size_t i, std::size_t j) {
            // A pair matches by name and owning table. The definitions themselves are not
            // compared, so a matched pair needs no statement.
            return stejne(def[i].Jmeno, db[j].Jmeno) && stejne(def[i].VlastniTabulka, db[j].VlastniTabulka);
        },
        [](std::size_t, std::size_t) {},
        [&](std::size_t i) {
            const TNazevOmezeni n = RozlozNazevOmezeni(def[i].Jmeno);
            std::string sql;
            // For example, "PK__ExtObal__ID" gives "ALTER TABLE ExtObal ADD CONSTRAINT
            // PK__ExtObal__ID PRIMARY KEY (ID)". Any other prefix leaves the statement empty.
            if (n.Prefix == "PK") sql = FormatujText("ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s)", {n.Tabulka, def[i].Jmeno, n.Sloupce});
            else if (n.Prefix == "UQ") sql = FormatujText("ALTER TABLE %s ADD CONSTRAINT %s UNIQUE (%s)", {n.Tabulka, def[i].Jmeno, n.Sloupce});
            PridejDoSL_Tab(def[i].VlastniTabulka, def[i].Jmeno, TextHlaseni(148), sql, pzStred);
        },
        [&](std::size_t j) { PridejZruseniOmezeni(db[j].Jmeno, db[j].VlastniTabulka); }, true, zpracujZpravy);
}

bool Tx::stejnyCheck(const std::string& definice, const std::string& databaze, const std::string& sloupce) {
    std::string def = velka(definice);
    std::string db = velka(databaze);
    const std::string sl = velka(sloupce);
    std::size_t in = def.find(" IN ");
    if (in == std::string::npos) in = def.find(" IN(");
    // IN form: "Kod IN (1,2)" becomes the values {"1","2"}. The database text "([Kod]=(1) OR
    // [Kod]=(2))" becomes "[KOD]=1 OR [KOD]=2". Each value after "[KOD]=" must still be in the
    // list and is removed from it. The forms are equal only when every value is used exactly once.
    if (in != std::string::npos) {
        def.erase(in + 1, 3);
        if (const std::size_t p = def.find(sl); !sl.empty() && p != std::string::npos) def.erase(p, sl.size());
        def = bezZnaku(def, "()");
        std::vector<std::string> hodnoty = rozdel(def, ", ");
        // Below the version threshold, the server text is matched with spaces around "=".
        const std::string test = "[" + sl + (verzeSQL() < 0x09000000 ? "] = " : "]=");
        db = bezZnaku(db, "()");
        for (std::size_t p; (p = db.find(test)) != std::string::npos;) {
            db.erase(0, p + test.size());
            const std::size_t k = db.find(" OR ");
            std::string hodnota = bezZnaku(db.substr(0, k), " ");
            // Without a further " OR ", the rest is used up, which ends the loop.
            db.erase(0, k == std::string::npos ? db.size() : k + 4);
            const auto h = std::find(hodnoty.begin(), hodnoty.end(), hodnota);
            if (h == hodnoty.end()) return false;
            hodnoty.erase(h);
        }
        return hodnoty.empty();
    }
    // BETWEEN form: "Mnozstvi BETWEEN 0 AND 10" gives lower "0" and upper "10". The database text
    // is then compared with "([MNOZSTVI] >= 0 AND [MNOZSTVI] <= 10)" through StejnyVyraz.
    if (const std::size_t b = def.find(" BETWEEN "); b != std::string::npos) {
        odstranVse(def, "BETWEEN ");
        if (!sl.empty()) odstranVse(def, sl);
        const std::size_t a = def.find(" AND ");
        const std::string dolni = bezZnaku(def.substr(0, a), " ");
        const std::string horni = a == std::string::npos ? std::string() : bezZnaku(def.substr(a + 5), " ");
        return StejnyVyraz(db, "([" + sl + "] >= " + dolni + " AND [" + sl + "] <= " + horni + ")");
    }
    // Other forms are compared after removing spaces and brackets, and parentheses on the database
    // side.
    def = bezZnaku(def, " []");
    db = bezZnaku(db, " []()");
    if (def == db) return true;
    // If they still differ, the column name is removed from the database text too. A definition
    // written without its column, such as ">0", then matches "([Mnozstvi]>(0))".
    if (!sl.empty()) odstranVse(db, sl);
    return def == db;
}

void Tx::KontrolujDefaultyChecky(std::vector<TPomConstraintObject> db, std::vector<TPomConstraintObject> def,
                                 const TZpracujZpravy& zpracujZpravy) {
    setridPodleJmena(db, &TPomConstraintObject::Jmeno);
    setridPodleJmena(def, &TPomConstraintObject::Jmeno);
    // A changed default or check is dropped by the database's name and added by the definition's,
    // both in one two-line statement. With definition checking on, the old expression follows as a
    // comment.
    auto nahrada = [&](const TPomConstraintObject& d, const TPomConstraintObject& b, const TNazevOmezeni& n) {
        if (n.Prefix == "DF") {
            PridejDoSL_Tab(d.VlastniTabulka, d.Jmeno, TextHlaseni(149),
                           FormatujText("ALTER TABLE %s DROP CONSTRAINT %s \rALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s",
                                        {n.Tabulka, SqlIdentifikator(b.Jmeno), n.Tabulka, d.Jmeno, d.Vyraz, n.Sloupce}),
                           pzStred);
            if (KontrolovatDefinice())
                PridejDoSL_Tab(d.VlastniTabulka, d.Jmeno, TextHlaseni(150),
                               FormatujText("/* ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s */",
                                            {n.Tabulka, d.Jmeno, TextDoKomentare(b.Vyraz), n.Sloupce}),
                               pzStred);
        } else {
            PridejDoSL_Tab(d.VlastniTabulka, d.Jmeno, TextHlaseni(149),
                           FormatujText("ALTER TABLE %s DROP CONSTRAINT %s \rALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)",
                                        {n.Tabulka, SqlIdentifikator(b.Jmeno), n.Tabulka, d.Jmeno, d.Vyraz}),
                           pzStred);
            if (KontrolovatDefinice())
                PridejDoSL_Tab(d.VlastniTabulka, d.Jmeno, TextHlaseni(150),
                               FormatujText("/* ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s) */",
                                            {n.Tabulka, d.Jmeno, TextDoKomentare(b.Vyraz)}),
                               pzStred);
        }
    };
    parovaChuze(
        def.size(), db.size(),
        [&](std::size_t i, std::size_t j) {
            // Only DF and CK constraints can pair. A same-named constraint with another prefix
            // falls to create and drop.
            if (!stejne(def[i].Jmeno, db[j].Jmeno) || !stejne(def[i].VlastniTabulka, db[j].VlastniTabulka)) return false;
            const std::string p = RozlozNazevOmezeni(def[i].Jmeno).Prefix;
            return p == "DF" || p == "CK";
        },
        [&](std::size_t i, std::size_t j) {
            const TNazevOmezeni n = RozlozNazevOmezeni(def[i].Jmeno);
            if (n.Prefix == "DF") {
                std::string t = db[j].Vyraz;
                // The stored default comes wrapped in an outer pair, stripped here, so "((0))"
                // becomes "(0)". StejnyVyraz then ignores the remaining parentheses.
                t = t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string();
                if (!StejnyVyraz(t, def[i].Vyraz)) nahrada(def[i], db[j], n);
                return;
            }
            // A check counts as changed only when both comparisons fail. An unchanged but disabled
            // check gets an enable statement instead.
            if (!StejnyVyraz(db[j].Vyraz, def[i].Vyraz) && !stejnyCheck(def[i].Vyraz, db[j].Vyraz, n.Sloupce))
                nahrada(def[i], db[j], n);
            else if (db[j].Blokovano)
                PridejDoSL_Tab(def[i].VlastniTabulka, def[i].Jmeno, TextHlaseni(151),
                               SkriptZapnutiOmezeni(n.Tabulka, def[i].Jmeno), pzStred);
        },
        [&](std::size_t i) {
            const TNazevOmezeni n = RozlozNazevOmezeni(def[i].Jmeno);
            std::string sql;
            if (n.Prefix == "DF") {
                const bool pridany = std::any_of(PridavaneDefaultySL.begin(), PridavaneDefaultySL.end(),
                                                 [&](const std::string& x) { return stejne(x, def[i].Jmeno); });
                // A default already added together with its column by SkriptPridaniAtributu is
                // skipped here.
                if (pridany) return;
                sql = FormatujText("ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s", {n.Tabulka, def[i].Jmeno, def[i].Vyraz, n.Sloupce});
            } else if (n.Prefix == "CK") {
                sql = FormatujText("ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)", {n.Tabulka, def[i].Jmeno, def[i].Vyraz});
            }
            // Any prefix other than DF or CK leaves the statement empty.
            PridejDoSL_Tab(def[i].VlastniTabulka, def[i].Jmeno, TextHlaseni(148), sql, pzStred);
        },
        [&](std::size_t j) { PridejZruseniOmezeni(db[j].Jmeno, db[j].VlastniTabulka); }, true, zpracujZpravy);
}

void Tx::KontrolujOmezeni_FK(std::vector<TPomConstraintFKObject> db, std::vector<TPomConstraintFKObject> def,
                             const TZpracujZpravy& zpracujZpravy) {
    setridPodleJmena(db, &TPomConstraintFKObject::Jmeno);
    setridPodleJmena(def, &TPomConstraintFKObject::Jmeno);
    // Column lists are upper-cased, split at commas and trimmed. When asked, they are also sorted,
    // so the same columns in another order still match.
    auto sloupce = [](const std::string& s, bool setridit) {
        std::vector<std::string> v = rozdel(velka(s), ",");
        for (std::string& x : v) x = utf8::trim(x);
        if (setridit) std::sort(v.begin(), v.end());
        return v;
    };
    parovaChuze(
        def.size(), db.size(),
        [&](std::size_t i, std::size_t j) {
            // A foreign key matches on its name, an owner equal to the table in its name, the
            // referenced table, and the referenced columns in the same order or as the same set.
            return stejne(def[i].Jmeno, db[j].Jmeno) &&
                   stejne(RozlozNazevOmezeni(def[i].Jmeno).Tabulka, db[j].VlastniTabulka) &&
                   stejne(def[i].Tabulka, db[j].Tabulka) &&
                   (sloupce(def[i].Atributy, false) == sloupce(db[j].Atributy, false) ||
                    sloupce(def[i].Atributy, true) == sloupce(db[j].Atributy, true));
        },
        [&](std::size_t i, std::size_t j) {
            // For a matched key, only a disabled one gets a statement, which enables it.
            if (db[j].Blokovano)
                PridejDoSL_Tab(def[i].VlastniTabulka, def[i].Jmeno, TextHlaseni(147),
                               SkriptZapnutiOmezeni(RozlozNazevOmezeni(def[i].Jmeno).Tabulka, def[i].Jmeno), pzStred);
        },
        [&](std::size_t i) {
            const TNazevOmezeni n = RozlozNazevOmezeni(def[i].Jmeno);
            std::string sql;
            // Only an FK name produces a statement; any other prefix leaves it empty.
            if (n.Prefix == "FK")
                sql = FormatujText("ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                                   {n.Tabulka, def[i].Jmeno, n.Sloupce, def[i].Tabulka, def[i].Atributy});
            PridejDoSL_Tab(def[i].VlastniTabulka, def[i].Jmeno, TextHlaseni(148), sql, pzStred);
        },
        [&](std::size_t j) { PridejZruseniOmezeni(db[j].Jmeno, db[j].VlastniTabulka); }, true, zpracujZpravy);
}

// ---- triggers --------------------------------------------------------------------------------

void Tx::KontrolujTriggers(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                           const TZpracujZpravy& zpracujZpravy) {
    setridPodleJmena(db, &TSkriptObjektu::Klic);
    setridPodleJmena(def, &TSkriptObjektu::Klic);
    // The "$TRIGGER$" prefix marks the object node as a trigger in the tree.
    auto objekt = [](const TSkriptObjektu& t) { return "$TRIGGER$" + t.Nazev; };
    // Keys pair only when exactly equal, case included, although the sort ignores case.
    parovaChuze(
        def.size(), db.size(), [&](std::size_t i, std::size_t j) { return def[i].Klic == db[j].Klic; },
        [&](std::size_t i, std::size_t j) {
            // Scripts are compared without trailing characters. A changed one is sent again with
            // its first six characters replaced, so "CREATE TRIGGER t ..." becomes "ALTER TRIGGER
            // t ...".
            if (TextBezKoncovychZnaku(def[i].Skript) != TextBezKoncovychZnaku(db[j].Skript))
                PridejDoSL_Tab(def[i].Tabulka, objekt(def[i]), TextHlaseni(161),
                               FormatujText("ALTER%s", {def[i].Skript.size() > 6 ? def[i].Skript.substr(6) : ""}), pzKonec);
            if (db[j].Zakazany)
                PridejDoSL_Tab(def[i].Tabulka, objekt(def[i]), TextHlaseni(160),
                               FormatujText("ALTER TABLE %s ENABLE TRIGGER %s",
                                            {SqlIdentifikator(db[j].Tabulka), SqlIdentifikator(db[j].Nazev)}),
                               pzStred);
        },
        [&](std::size_t i) { PridejDoSL_Tab(def[i].Tabulka, objekt(def[i]), TextHlaseni(158), def[i].Skript, pzKonec); },
        [&](std::size_t j) {
            // Triggers found only in the database are dropped early (pzBrzy), and new ones are
            // created at the end.
            PridejDoSL_Tab(db[j].Tabulka, objekt(db[j]), TextHlaseni(159),
                           FormatujText("DROP TRIGGER %s", {SqlIdentifikator(db[j].Nazev)}), pzBrzy);
        },
        false, zpracujZpravy);
}

// ---- indexes ---------------------------------------------------------------------------------

void Tx::KontrolujIndex(std::vector<std::pair<std::string, TIndexKontrola>> db,
                        std::vector<std::pair<std::string, TIndexKontrola>> def, const TZpracujZpravy& zpracujZpravy) {
    // Indexes dropped for a column change are gone when the statements run.
    db.erase(std::remove_if(db.begin(), db.end(),
                            [&](const auto& x) { return FZruseneIndexy.count(velka(x.first) + "." + velka(x.second.Jmeno)) > 0; }),
             db.end());
    // Indexes are sorted by table only, so the indexes of one table keep their order.
    auto podleTabulky = [](const auto& a, const auto& b) { return utf8::compareIgnoreCase(a.first, b.first) < 0; };
    std::stable_sort(db.begin(), db.end(), podleTabulky);
    std::stable_sort(def.begin(), def.end(), podleTabulky);
    // Marks the database indexes already paired, so each one pairs at most once.
    std::vector<bool> pouzity(db.size(), false);
    auto vytvor = [&](const std::pair<std::string, TIndexKontrola>& d) {
        const TIndexKontrola& x = d.second;
        PridejDoSL_Tab(d.first, x.Jmeno, TextHlaseni(17),
                       SkriptIndexu(x.Jmeno, d.first, x.Atributy, false, x.Unique, x.Clustered, x.Where, x.Included), pzKonec);
    };
    std::size_t j = 0;
    for (std::size_t k = 0; k < def.size(); ++k) {
        if (zpracujZpravy) zpracujZpravy();
        while (j < db.size() && utf8::compareIgnoreCase(db[j].first, def[k].first) < 0) ++j;  // passed over
        std::size_t nalez = db.size();
        // Within the same table, the first unused database index whose key-column text is equal,
        // ignoring case, is taken.
        for (std::size_t x = j; x < db.size() && stejne(db[x].first, def[k].first); ++x)
            if (!pouzity[x] && stejne(db[x].second.Atributy, def[k].second.Atributy)) {
                nalez = x;
                break;
            }
        // An index with no partner is created at the end. Database indexes that no definition
        // takes get no statement here.
        if (nalez == db.size()) {
            vytvor(def[k]);
            continue;
        }
        pouzity[nalez] = true;
        const TIndexKontrola& d = def[k].second;
        const TIndexKontrola& b = db[nalez].second;
        // Only the key columns and the clustering are compared; uniqueness, filter and
        // included columns are not.
        if (!stejne(d.Jmeno, b.Jmeno))
            PridejDoSL_Tab(def[k].first, d.Jmeno, TextHlaseni(162),
                           FormatujText("EXEC sp_rename %s, %s, 'INDEX' ",
                                        {NQuotedText(def[k].first + "." + b.Jmeno), NQuotedText(d.Jmeno)}),
                           pzStred);
        // A change of clustering goes through SkriptIndexu with its fourth argument set to true,
        // at the end.
        if (d.Clustered != b.Clustered)
            PridejDoSL_Tab(def[k].first, d.Jmeno, TextHlaseni(16),
                           SkriptIndexu(d.Jmeno, def[k].first, d.Atributy, true, d.Unique, d.Clustered, d.Where, d.Included),
                           pzKonec);
    }
}

// ---- procedures and functions ----------------------------------------------------------------

void Tx::modulyPorovnej(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def, bool funkce,
                        const TZpracujZpravy& zpracujZpravy) {
    setridPodleJmena(db, &TSkriptObjektu::Klic);
    setridPodleJmena(def, &TSkriptObjektu::Klic);
    parovaChuze(
        def.size(), db.size(), [&](std::size_t i, std::size_t j) { return def[i].Klic == db[j].Klic; },
        [&](std::size_t i, std::size_t j) {
            // A changed module is sent again with its first seven characters replaced, so "CREATE
            // PROCEDURE p" becomes "ALTER PROCEDURE p".
            if (TextBezKoncovychZnaku(def[i].Skript) != TextBezKoncovychZnaku(db[j].Skript))
                PridejDoSL_UProc(def[i].Nazev, TextHlaseni(funkce ? 157 : 154),
                                 "ALTER " + (def[i].Skript.size() > 7 ? def[i].Skript.substr(7) : std::string()));
        },
        [&](std::size_t i) {
            PridejDoSL_UProc(def[i].Nazev, TextHlaseni(funkce ? 155 : 152), def[i].Skript);
            // A new module is followed by its rights statement. The node text starts with
            // "$PRAVA$", which the tree shows as a lock.
            PridejDoSL_UProc(def[i].Nazev, "$PRAVA$" + TextHlaseni(funkce ? 156 : 153),
                             SkriptPrav(funkce ? 2 : 0, def[i].Nazev));
        },
        [](std::size_t) {},  // found only in the database: left alone
        false, zpracujZpravy);
}

void Tx::KontrolujUlozeneProcedury(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                                   const TZpracujZpravy& zpracujZpravy) {
    // Procedures and functions differ here only in their message texts and in the argument given
    // to SkriptPrav.
    modulyPorovnej(std::move(db), std::move(def), false, zpracujZpravy);
}

void Tx::KontrolujUzivatelskeFunkce(std::vector<TSkriptObjektu> db, std::vector<TSkriptObjektu> def,
                                    const TZpracujZpravy& zpracujZpravy) {
    modulyPorovnej(std::move(db), std::move(def), true, zpracujZpravy);
}

// ---- end of the block ------------------------------------------------------------------------

bool Tx::Konec(const TZobrazeniZmen& dialog) {
    // With no statements the block ends successfully without showing anything.
    if (XSL.empty()) return true;
    // Statements with no dialog to show them end as not done.
    if (!dialog) return false;
    return dialog(FHelios, *this);
}

}  // namespace plg
