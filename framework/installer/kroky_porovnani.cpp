/*
 * Comparison steps of the installer, each comparing one kind of object: plug-in tables, plain and
 * computed columns, keys, checks and defaults, foreign keys, triggers, indexes, procedures and
 * functions. Most steps first rebuild the list of plug-in tables for the tested database
 * (NaplnSeznamTabulek fills k.SLTabs and the IN list k.TabWhere), read the matching rows from the
 * server catalogue, build the same kind of entries from the definitions and pass both lists to the
 * checker tx. The steps themselves only run SELECT queries; any change is left to tx and, for
 * missing tables, to the dialog. An empty table list ends most steps at once with true.
 */
#include "framework/installer/kroky_porovnani.h"

#include <algorithm>
#include <map>

#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/installer/instalace_sql.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

// NULL and empty values give "" and 0, so catalogue columns may be NULL.
std::string text(const platform::Variant& v) { return v.isNullOrEmpty() ? std::string() : v.toString(); }
int cislo(const platform::Variant& v) { return v.isNullOrEmpty() ? 0 : v.toInt(); }

// Calls the row function once for every row of the query result, in order.
template <class F>
void prochazej(const host::Helios& helios, const std::string& dotaz, F&& radek) {
    host::HeQuery q = helios.OtevriSQL(dotaz);
    for (; !q.JeKonec(); q.Dalsi()) radek(q);
}

// Full UTF-8 upper case, unlike the ASCII-only helper of the SQL builders.
std::string velka(std::string_view s) { return utf8::toUpper(s); }

// The definition text from its first "CREATE " on.
std::string odCreate(const std::string& s) {
    // The search is case-sensitive; a text without "CREATE " is kept whole.
    const std::size_t p = s.find("CREATE ");
    return p == std::string::npos ? s : s.substr(p);
}

// The LIKE pattern of names that begin with the text.
std::string likeZacatek(std::string_view zacatek) {
    // The '%' goes before the literal's last character, its closing quote: a literal ending "PFX'"
    // becomes "PFX%'".
    std::string s = SqlNTextLike(zacatek);
    s.insert(s.size() - 1, "%");
    return s;
}

// One row per plain column of the listed user tables, ordered by table name; columns 1 .. 7 are
// read by sloupecZRadku and column 0 by the caller.
const char* const kDotazSloupcu =
    "SELECT sysobjects.name,\rsyscolumns.name,\rsystypes.name,\r"
    "COLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),\rsyscolumns.isnullable,\r"
    "syscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale\rFROM sysobjects\r"
    "JOIN syscolumns ON sysobjects.id=syscolumns.id\rJOIN systypes ON syscolumns.xusertype=systypes.xusertype\r"
    "WHERE syscolumns.iscomputed=0 and sysobjects.xtype='U' AND sysobjects.name IN(%s)\rORDER BY sysobjects.name";

// Computed columns with their definition read as two pieces of 2000 characters; each piece gets a
// '|', which sloupecZRadku strips again before joining them.
const char* const kDotazPocitanychSloupcu =
    "SELECT sysobjects.name,\rsyscolumns.name,\rsystypes.name,\r"
    "COLUMNPROPERTY(sysobjects.id,syscolumns.name,'IsIdentity'),\rsyscolumns.isnullable,\r"
    "syscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale,\rsubstring(text,    1,2000) + '|',\r"
    "substring(text, 2001,2000) + '|'\rFROM sysobjects\rJOIN syscolumns ON sysobjects.id=syscolumns.id\r"
    "JOIN systypes ON syscolumns.xusertype=systypes.xusertype\r"
    "JOIN syscomments ON syscolumns.id=syscomments.id AND syscolumns.colid=syscomments.number\r"
    "WHERE syscolumns.iscomputed=1 and sysobjects.xtype='U' AND sysobjects.name IN(%s)\rORDER BY sysobjects.name";

// The columns every index of the compared tables uses (key and included), so that a column
// change can drop the indexes on it first.
const char* const kDotazIndexuSloupcu =
    "SELECT o.name,\ri.name,\rc.name\rFROM sys.indexes i\rJOIN sys.objects o ON o.object_id=i.object_id\r"
    "JOIN sys.index_columns ic ON ic.object_id=i.object_id AND ic.index_id=i.index_id\r"
    "JOIN sys.columns c ON c.object_id=ic.object_id AND c.column_id=ic.column_id\r"
    "WHERE o.type='U' AND i.index_id>0 AND i.is_primary_key=0 AND i.is_unique_constraint=0 "
    "AND i.is_hypothetical=0 AND o.name IN(%s)";

// An empty text stays empty; otherwise the last character is removed.
std::string bezPoslednihoZnaku(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

TSloupecDB sloupecZRadku(const host::HeQuery& q, bool pocitany) {
    TSloupecDB s;
    s.Jmeno = text(q.HodnotaPodleIndexu(1));
    s.Typ = text(q.HodnotaPodleIndexu(2));
    s.Identity = cislo(q.HodnotaPodleIndexu(3)) == 1;
    s.Nullable = cislo(q.HodnotaPodleIndexu(4)) == 1;
    // The length is taken from syscolumns.prec.
    s.Delka = cislo(q.HodnotaPodleIndexu(5));
    s.Presnost = cislo(q.HodnotaPodleIndexu(6));
    s.Meritko = cislo(q.HodnotaPodleIndexu(7));
    if (pocitany)
        s.Pocitany = bezPoslednihoZnaku(text(q.HodnotaPodleIndexu(8))) + bezPoslednihoZnaku(text(q.HodnotaPodleIndexu(9)));
    return s;
}

// The constraints of the given kinds of the installed tables.
template <class F>
void omezeniDefinic(const TKontextKroku& k, std::initializer_list<TplgConstraint> druhy, F&& pridej) {
    // Only tables in SLTabs are read, so the definition side covers the same tables as the
    // catalogue queries.
    for (const auto& [jmeno, index] : k.SLTabs) {
        const TplgTabulkaDef* t = DefiniceTabulky(index);
        if (!t) continue;
        for (const TplgConstraintTabulky& c : t->Constraints)
            if (std::find(druhy.begin(), druhy.end(), c.Typ) != druhy.end()) pridej(*t, c);
    }
}

}  // namespace

void NaplnSeznamTabulek(TKontextKroku& k) {
    // Both lists are emptied first, so every step sees only the tables valid for the current AktDB
    // and TestDB.
    k.TabWhere.clear();
    k.SLTabs.clear();
    TplgTabulka prvni = 0;
    PrvniIndexTabulky(prvni);
    for (TplgTabulka i = prvni; i <= PosledniIndexTabulky(); ++i) {
        const TplgTabulkaDef* t = DefiniceTabulky(i);
        // Called with the default arguments, so no database or Unicode filter applies here; the
        // database test follows, with AktDB standing in for an empty Databaze.
        if (!PlatiTabulka(t)) continue;
        if (!utf8::equalsIgnoreCase(t->Databaze.empty() ? k.AktDB : t->Databaze, k.TestDB)) continue;
        k.SLTabs.emplace_back(t->JmenoSys, i);
        if (!k.TabWhere.empty()) k.TabWhere += ",";
        // TabWhere becomes a comma list of Unicode literals for the IN(...) of the catalogue
        // queries.
        k.TabWhere += NQuotedText(t->JmenoSys);
    }
}

bool KrokTabulky(TKontextKroku& k, const TZobrazeniChybejicichTabulek& dialog) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    // Each catalogue row removes its table from the copy (ignoring case); what remains is missing
    // on the server.
    auto zbyvajici = k.SLTabs;
    prochazej(k.Helios, FormatujText("SELECT name FROM sysobjects WHERE name IN(%s) AND xtype='U'", {k.TabWhere}),
              [&](const host::HeQuery& q) {
                  const std::string n = text(q.HodnotaPodleIndexu(0));
                  std::erase_if(zbyvajici, [&](const auto& x) { return utf8::equalsIgnoreCase(x.first, n); });
              });
    if (zbyvajici.empty()) return true;
    std::vector<std::string> skripty, tabulky;
    for (const auto& [jmeno, index] : zbyvajici) {
        // All CREATE TABLE scripts come first and the after-create scripts after them, so each
        // after-create script follows every new table.
        skripty.push_back(SkriptVytvoreniTabulky(index));
        tabulky.push_back(jmeno);
    }
    for (const auto& [jmeno, index] : zbyvajici)
        if (const TplgTabulkaDef* t = DefiniceTabulky(index); t && !t->AfterCreateTable.empty())
            skripty.push_back(t->AfterCreateTable);
    // Without a dialog, missing tables give false; otherwise the dialog's answer is the result.
    return dialog && dialog(k.Helios, skripty, tabulky);
}

bool KrokAtributy(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    // Table name, then index name, then the columns of that index.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> indexy;
    prochazej(k.Helios, FormatujText(kDotazIndexuSloupcu, {k.TabWhere}), [&](const host::HeQuery& q) {
        indexy[text(q.HodnotaPodleIndexu(0))][text(q.HodnotaPodleIndexu(1))].push_back(text(q.HodnotaPodleIndexu(2)));
    });
    // The index map is handed over before any column is checked.
    tx.NastavIndexyDB(std::move(indexy));

    // The message callback runs after every checked column when it is set.
    const auto zpracuj = [&k] {
        if (k.ZpracujZpravy) k.ZpracujZpravy();
    };
    // Both queries stay open together and are read as a merge, since both are ordered by table
    // name.
    host::HeQuery a = k.Helios.OtevriSQL(FormatujText(kDotazSloupcu, {k.TabWhere}));
    host::HeQuery b = k.Helios.OtevriSQL(FormatujText(kDotazPocitanychSloupcu, {k.TabWhere}));
    std::string predchozi;
    for (; !a.JeKonec(); a.Dalsi()) {
        const std::string tabulka = text(a.HodnotaPodleIndexu(0));
        // On a new table, the computed columns of the previous table are checked first, then the
        // checker moves on: with plain rows T1, T1, T2, the computed T1 rows run before the switch
        // to T2.
        if (!utf8::equalsIgnoreCase(tabulka, predchozi)) {
            for (; !b.JeKonec() && text(b.HodnotaPodleIndexu(0)) == predchozi; b.Dalsi()) {
                tx.Kontrola(sloupecZRadku(b, true));
                zpracuj();
            }
            tx.SetTabulka(TabulkaPodleJmena(tabulka));
            predchozi = tabulka;
        }
        tx.Kontrola(sloupecZRadku(a, false));
        zpracuj();
    }
    // Checks the computed columns still left: those of the last table and those of tables without
    // plain columns.
    for (; !b.JeKonec(); b.Dalsi()) {
        // A table with computed columns only has not been started by the plain columns.
        const std::string tabulka = text(b.HodnotaPodleIndexu(0));
        if (!utf8::equalsIgnoreCase(tabulka, predchozi)) {
            tx.SetTabulka(TabulkaPodleJmena(tabulka));
            predchozi = tabulka;
        }
        tx.Kontrola(sloupecZRadku(b, true));
        zpracuj();
    }
    // Table 0 tells the checker that the last table is finished.
    tx.SetTabulka(0);
    return true;
}

bool KrokUnikatniKlice(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    std::vector<TPomConstraintObject> db, def;
    prochazej(k.Helios,
              FormatujText("SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE sysobjects.xtype IN('UQ','PK') "
                           "AND o2.id = sysobjects.parent_obj AND o2.name IN(%s)",
                           {k.TabWhere}),
              [&](const host::HeQuery& q) {
                  // A key has no expression and no disabled state, so those fields stay empty and
                  // 0.
                  db.push_back({text(q.HodnotaPodleIndexu(0)), {}, 0, text(q.HodnotaPodleIndexu(1))});
              });
    omezeniDefinic(k, {coPrimaryKey, coUnique}, [&](const TplgTabulkaDef& t, const TplgConstraintTabulky& c) {
        def.push_back({c.JmenoSys, {}, 0, t.JmenoSys});
    });
    tx.KontrolujOmezeni_PK_UQ(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

bool KrokOmezeni(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    std::vector<TPomConstraintObject> db, def;
    // Defaults ('D') and checks ('C') with their expression text and disabled state, to be
    // compared with the definitions' Vyraz.
    prochazej(k.Helios,
              FormatujText("SELECT sysobjects.name,\rsyscomments.text,\rOBJECTPROPERTY(sysobjects.id,'CnstIsDisabled'),\r"
                           "o2.name\rFROM sysobjects,syscomments,sysobjects o2\rWHERE sysobjects.id=syscomments.id\r"
                           "AND sysobjects.xtype IN('D','C')\rAND o2.id=sysobjects.parent_obj\rAND o2.name IN(%s)",
                           {k.TabWhere}),
              [&](const host::HeQuery& q) {
                  db.push_back({text(q.HodnotaPodleIndexu(0)), text(q.HodnotaPodleIndexu(1)), cislo(q.HodnotaPodleIndexu(2)),
                                text(q.HodnotaPodleIndexu(3))});
              });
    omezeniDefinic(k, {coCheck, coDefault}, [&](const TplgTabulkaDef& t, const TplgConstraintTabulky& c) {
        def.push_back({c.JmenoSys, c.Vyraz, 0, t.JmenoSys});
    });
    tx.KontrolujDefaultyChecky(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

bool KrokCiziKlice(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    std::string dotaz = "SELECT OBJECTPROPERTY(constid,'CnstIsDisabled'),\rOBJECT_NAME(constid),\rOBJECT_NAME(rkeyid),\r";
    // Row layout: 0 disabled state, 1 name, 2 referenced table, 3 .. 18 up to 16 referenced
    // columns, 19 own table.
    for (int i = 1; i <= 16; ++i) dotaz += "COL_NAME(rkeyid,rkey" + std::to_string(i) + "),\r";
    dotaz += "OBJECT_NAME(fkeyid)\rFROM sysreferences\rJOIN sysobjects ON fkeyid=id WHERE name IN(%s)";
    std::vector<TPomConstraintFKObject> db, def;
    prochazej(k.Helios, FormatujText(dotaz, {k.TabWhere}), [&](const host::HeQuery& q) {
        std::vector<std::string> sloupce;
        for (int i = 0; i < 16; ++i) sloupce.push_back(text(q.HodnotaPodleIndexu(3 + i)));
        TPomConstraintFKObject o;
        o.Jmeno = text(q.HodnotaPodleIndexu(1));
        o.Tabulka = text(q.HodnotaPodleIndexu(2));
        o.Atributy = TPomConstraintFKObject::AtributyZeSeznamu(
            FormatujText("%s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s", sloupce));
        o.Blokovano = cislo(q.HodnotaPodleIndexu(0));
        o.VlastniTabulka = text(q.HodnotaPodleIndexu(19));
        db.push_back(o);
    });
    omezeniDefinic(k, {coForeignKey}, [&](const TplgTabulkaDef& t, const TplgConstraintTabulky& c) {
        TPomConstraintFKObject o;
        o.Jmeno = c.JmenoSys;
        o.Tabulka = c.CiziTabulka;
        // The definition side keeps the referenced columns as written in the column's ForeignKey
        // text.
        o.Atributy = c.CiziAtributy;
        o.VlastniTabulka = t.JmenoSys;
        def.push_back(o);
    });
    tx.KontrolujOmezeni_FK(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

bool KrokTriggery(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    std::vector<TSkriptObjektu> db, def;
    auto definice = [&](const std::string& skript, const std::string& tabulka) {
        TSkriptObjektu o;
        o.Nazev = NazevTriggeru(skript);
        KontrolaTriggeru(o.Nazev);
        // The key is table plus trigger name, upper case, matching the catalogue key, which is
        // o2.name + trigger name in upper case.
        o.Klic = TabulkaTriggeru(skript) + o.Nazev;
        o.Tabulka = tabulka;
        o.Skript = skript;
        def.push_back(o);
    };
    for (const auto& [jmeno, index] : k.SLTabs)
        if (const TplgTabulkaDef* t = DefiniceTabulky(index); t && !t->DefiniceTriggeru.empty())
            definice(t->DefiniceTriggeru, t->JmenoSys);
    // External triggers on tables outside the plug-in are compared only when the tested database
    // is the current one.
    const bool stejnaDB = utf8::equalsIgnoreCase(k.AktDB, k.TestDB);
    std::vector<std::string> externi;
    std::string externiWhere;
    if (stejnaDB)
        for (int i = 1; const TplgExterniTrigger* e = ExterniTriggerPodleIndexu(i); ++i) {
            if (!PlatiProInstalaci(e->Legislativa)) continue;
            definice(e->TriggerSkript, e->JmenoTabulky);
            // Keeps the upper-case trigger name without its owner, the form the catalogue filter
            // compares against.
            externi.push_back(def.back().Nazev);
            if (!externiWhere.empty()) externiWhere += ",";
            externiWhere += NQuotedText(e->JmenoTabulky);
        }

    // Trigger names are compared as patterns: "_" and "%" of a table name match themselves only.
    const std::string jmenoTabulky = SqlLikeVyraz("o2.name");
    const std::string zaklad =
        "SELECT o2.name + sys.objects.name,\rsys.sql_modules.definition,\r"
        "OBJECTPROPERTY(sys.objects.object_id,'ExecIsTriggerDisabled'),\rsys.objects.name\rFROM sys.objects\r"
        "JOIN sys.sql_modules ON sys.objects.object_id = sys.sql_modules.object_id\r"
        "JOIN sys.objects o2 ON o2.object_id = sys.objects.parent_object_id\rAND sys.objects.type='TR'\r"
        "AND o2.name IN(%s)\r";
    auto radek = [&](const host::HeQuery& q) {
        TSkriptObjektu o;
        const std::string klic = text(q.HodnotaPodleIndexu(0));
        o.Nazev = text(q.HodnotaPodleIndexu(3));
        // The table name is the key with the trigger name cut off its end; a key shorter than the
        // name gives "".
        o.Tabulka = klic.substr(0, klic.size() >= o.Nazev.size() ? klic.size() - o.Nazev.size() : 0);
        o.Klic = velka(klic);
        o.Skript = odCreate(text(q.HodnotaPodleIndexu(1)));
        o.Zakazany = cislo(q.HodnotaPodleIndexu(2)) != 0;
        return o;
    };
    // Plug-in table triggers, leaving out those named et_<table>... and et_ntf_<table>..., which
    // the LIKE literals match literally.
    if (!k.TabWhere.empty())
        prochazej(k.Helios,
                  FormatujText(zaklad + "AND sys.objects.name NOT LIKE %s+%s+%s \rAND sys.objects.name NOT LIKE %s+%s+%s ",
                               {k.TabWhere, SqlNTextLike("et_"), jmenoTabulky, NQuotedText("%"), SqlNTextLike("et_ntf_"),
                                jmenoTabulky, NQuotedText("%")}),
                  [&](const host::HeQuery& q) { db.push_back(radek(q)); });
    // On the external tables, only triggers named et_<table>... are read, and only those among the
    // defined external triggers are kept.
    if (stejnaDB && !externiWhere.empty())
        prochazej(k.Helios,
                  FormatujText(zaklad + "AND sys.objects.name LIKE %s+%s+%s ",
                               {externiWhere, SqlNTextLike("et_"), jmenoTabulky, NQuotedText("%")}),
                  [&](const host::HeQuery& q) {
                      TSkriptObjektu o = radek(q);
                      if (std::find(externi.begin(), externi.end(), velka(o.Nazev)) != externi.end()) db.push_back(o);
                  });
    tx.KontrolujTriggers(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

bool KrokIndexy(TKontextKroku& k, Tx& tx) {
    NaplnSeznamTabulek(k);
    if (k.TabWhere.empty()) return true;
    std::string dotaz =
        "SELECT name\r,OBJECT_NAME(object_id)\r,INDEXPROPERTY(object_id,name,'IsClustered')\r"
        ",INDEXPROPERTY(object_id,name,'IsUnique')\r,ISNULL(filter_definition,'')\r";
    // Only the first eight key columns are read; included columns are queried apart below.
    for (int i = 1; i <= 8; ++i) dotaz += ",INDEX_COL(OBJECT_NAME(object_id),index_id," + std::to_string(i) + ")\r";
    // Only indexes whose names begin with "I" on tables with the plug-in prefix; "%%" yields a
    // single '%' after FormatujText.
    dotaz += ",object_id\r,index_id\rFROM sys.indexes\rWHERE\rindex_id > 0\r"
             "AND INDEXPROPERTY(object_id,name,'IsStatistics') = 0\rAND name LIKE N'I%%'\r"
             "AND OBJECT_NAME(object_id) LIKE %s";
    struct Radek {
        std::string tabulka;
        TIndexKontrola index;
        int objekt = 0, cisloIndexu = 0;
    };
    std::vector<Radek> radky;
    prochazej(k.Helios, FormatujText(dotaz, {likeZacatek(PluginKonfig().PluginPrefixTabulek())}),
              [&](const host::HeQuery& q) {
                  Radek r;
                  r.index.Jmeno = text(q.HodnotaPodleIndexu(0));
                  r.tabulka = text(q.HodnotaPodleIndexu(1));
                  r.index.Clustered = cislo(q.HodnotaPodleIndexu(2)) == 1;
                  r.index.Unique = cislo(q.HodnotaPodleIndexu(3)) == 1;
                  r.index.Where = text(q.HodnotaPodleIndexu(4));
                  // Unused key positions come back NULL and are skipped, so Atributy is the comma
                  // list of the key columns.
                  for (int i = 0; i < 8; ++i) {
                      const platform::Variant v = q.HodnotaPodleIndexu(5 + i);
                      if (v.isNullOrEmpty()) continue;
                      if (!r.index.Atributy.empty()) r.index.Atributy += ",";
                      r.index.Atributy += text(v);
                  }
                  // object_id and index_id follow the eight key columns, at positions 13 and 14.
                  r.objekt = cislo(q.HodnotaPodleIndexu(13));
                  r.cisloIndexu = cislo(q.HodnotaPodleIndexu(14));
                  radky.push_back(r);
              });
    std::vector<std::pair<std::string, TIndexKontrola>> db, def;
    for (Radek& r : radky) {
        // One query per index, listing its included columns in their index order.
        prochazej(k.Helios,
                  FormatujText("SELECT COL_NAME(object_id, column_id)\rFROM sys.index_columns\rWHERE object_id = %s\r"
                               "AND index_id = %s\rAND is_included_column = 1\rORDER BY index_column_id",
                               {std::to_string(r.objekt), std::to_string(r.cisloIndexu)}),
                  [&](const host::HeQuery& q) {
                      if (!r.index.Included.empty()) r.index.Included += ",";
                      r.index.Included += text(q.HodnotaPodleIndexu(0));
                  });
        db.emplace_back(r.tabulka, r.index);
    }
    omezeniDefinic(k, {coIndex, coIndexClustered, coIndexUnique}, [&](const TplgTabulkaDef& t, const TplgConstraintTabulky& c) {
        TIndexKontrola i;
        i.Jmeno = c.JmenoSys;
        i.Atributy = c.Atributy;
        i.Included = c.Included;
        i.Where = c.Where;
        // A plain coIndex gives an index that is neither clustered nor unique.
        i.Clustered = c.Typ == coIndexClustered;
        i.Unique = c.Typ == coIndexUnique;
        def.emplace_back(t.JmenoSys, i);
    });
    tx.KontrolujIndex(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

namespace {

template <class Zaznam>
bool krokModulu(TKontextKroku& k, Tx& tx, const std::vector<Zaznam>& zaznamy, bool funkce) {
    std::vector<TSkriptObjektu> db, def;
    std::string in;
    // Entry 0 of the list is skipped; entries start at 1.
    for (std::size_t i = 1; i < zaznamy.size(); ++i) {
        const Zaznam& z = zaznamy[i];
        if (!PlatiProInstalaci(z.Legislativa)) continue;
        if (!utf8::equalsIgnoreCase(z.Databaze.empty() ? k.AktDB : z.Databaze, k.TestDB)) continue;
        const TNazevZeSkriptu n = funkce ? NazevFunkceZeSkriptu(z.Text) : NazevProceduryZeSkriptu(z.Text);
        if (funkce) KontrolaFunkce(n.Nazev);
        else KontrolaProcedury(n.Nazev);
        TSkriptObjektu o;
        o.Skript = z.Text;
        // Pozice is 1-based, so inserting at Pozice-1 puts "dbo." just before the bare name in the
        // definition's script.
        if (n.Pozice > 0) o.Skript.insert(n.Pozice - 1, "dbo.");
        // The key "DBO.<NAME>" matches the catalogue key built from "dbo." plus the name in upper
        // case.
        o.Klic = n.Nazev;
        o.Nazev = n.NazevSkriptu;
        def.push_back(o);
        if (!in.empty()) in += ",";
        // The name as the script writes it: the same on a server that compares names with case.
        in += NQuotedText(n.NazevSkriptu.size() > 4 ? n.NazevSkriptu.substr(4) : std::string());
    }
    // With no definition left after the filters, the catalogue is not queried and nothing is
    // checked.
    if (in.empty()) return true;
    const std::string dotaz =
        std::string("SELECT sys.objects.name,\rsys.sql_modules.definition\rFROM sys.objects\r"
                    "JOIN sys.sql_modules ON sys.objects.object_id = sys.sql_modules.object_id\r") +
        (funkce ? "WHERE sys.objects.type IN('FN','IF','TF')\r" : "WHERE sys.objects.type = 'P'\r") +
        "AND sys.objects.name IN(%s)";
    prochazej(k.Helios, FormatujText(dotaz, {in}), [&](const host::HeQuery& q) {
        TSkriptObjektu o;
        o.Nazev = text(q.HodnotaPodleIndexu(0));
        o.Klic = velka("dbo." + o.Nazev);
        o.Skript = odCreate(text(q.HodnotaPodleIndexu(1)));
        db.push_back(o);
    });
    if (funkce) tx.KontrolujUzivatelskeFunkce(std::move(db), std::move(def), k.ZpracujZpravy);
    else tx.KontrolujUlozeneProcedury(std::move(db), std::move(def), k.ZpracujZpravy);
    return true;
}

}  // namespace

// Procedures and functions differ only in the definition list and the flag, which selects the name
// reader, the self-check, the catalogue types and the tx method.
bool KrokUlozeneProcedury(TKontextKroku& k, Tx& tx) { return krokModulu(k, tx, Definice().UProc, false); }
bool KrokUzivatelskeFunkce(TKontextKroku& k, Tx& tx) { return krokModulu(k, tx, Definice().Funkce, true); }

}  // namespace plg
