/*
 * Builds the SQL texts the installer sends to the server and reads object names back out of script
 * texts. Applicability rests on one file-level legislation value: NastavLegislativuInstalace must
 * set it before PlatiProInstalaci or PlatiTabulka can accept anything restricted to a legislation.
 * InicializujOmezeni completes and names each table's constraint list once, and
 * SkriptVytvoreniTabulky and the comparison steps then read those lists. The name readers all
 * search one joined, upper-case copy of the script (spojenySkript), so a position found there maps
 * straight back to the original text.
 */
#include "framework/installer/instalace_sql.h"

#include <algorithm>
#include <cctype>

#include "framework/core/definice_tabulek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/plg_ladit.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

// -1 marks "not set": while the value stays outside 0 .. 255, PlatiProInstalaci rejects every
// non-empty legislation set.
int gLegislativa = -1;

std::string velka(std::string_view s) {
    // ASCII only, so that positions in the text stay as they are.
    std::string r(s);
    // The cast to unsigned char keeps bytes above 127 (UTF-8 sequences) out of the
    // negative-argument case of std::toupper.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Removes every bracket anywhere in the text, not only the outer ones: "[DBO].[X]" becomes
// "DBO.X".
std::string bezZavorek(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '[' || c == ']'; }), s.end());
    return s;
}

// A text of blanks only counts as empty, so such a computed expression or default is ignored.
bool jePrazdny(std::string_view s) { return utf8::trim(s).empty(); }

// The script with its line breaks as blanks and one blank in front, in upper case: the same
// positions as the script, shifted by one.
std::string spojenySkript(std::string_view skript) {
    // The leading blank lets searches such as " ON " match a keyword at the very start, and it
    // makes index i here equal index i-1 in the script.
    std::string r = " ";
    r += velka(skript);
    // Each CR and each LF becomes one blank, so CR LF turns into two blanks and the length does
    // not change.
    for (char& c : r)
        if (c == '\r' || c == '\n') c = ' ';
    return r;
}

// Skips plain blanks only; it returns s.size() when the blanks run to the end.
std::size_t preskocMezery(const std::string& s, std::size_t p) {
    while (p < s.size() && s[p] == ' ') ++p;
    return p;
}

}  // namespace

// True for exactly these seven types; every other type is written without a length.
bool TypSDelkou(TplgTypAtributu t) {
    return t == taVarChar || t == taChar || t == taNVarChar || t == taNChar || t == taBinary ||
           t == taVarBinary || t == taTime;
}

// "a, b,,c," gives {"a", "b", "", "c", ""}: every comma starts a new item, so empty and trailing
// items are kept.
std::vector<std::string> RozdelCarkami(std::string_view seznam) {
    std::vector<std::string> r;
    std::size_t od = 0;
    while (true) {
        const std::size_t k = seznam.find(',', od);
        // When no comma is left, npos as the length takes the rest of the list.
        r.push_back(utf8::trim(seznam.substr(od, k == std::string_view::npos ? std::string_view::npos : k - od)));
        if (k == std::string_view::npos) break;
        od = k + 1;
    }
    return r;
}

// ---- applicability ---------------------------------------------------------------------------

void NastavLegislativuInstalace(int legislativa) { gLegislativa = legislativa; }
int LegislativaInstalace() { return gLegislativa; }

bool PlatiProInstalaci(const TplgMnozinaLegislativa& legislativa) {
    // An empty set means the definition applies to every legislation.
    if (legislativa.none()) return true;
    // The range check keeps the bit index within the set before test is called.
    if (gLegislativa < 0 || gLegislativa > 255) return false;
    return legislativa.test(static_cast<std::size_t>(gLegislativa));
}

bool PlatiTabulka(const TplgTabulkaDef* t, std::string_view databazeA, std::string_view databazeB, bool unicode) {
    // A null definition and a system name starting with '#' (a temporary table) never apply.
    if (!t || (!t->JmenoSys.empty() && t->JmenoSys[0] == '#')) return false;
    if (t->DalsiVlastnosti & tvNespravovana) return false;
    if (!PlatiProInstalaci(t->Legislativa)) return false;
    if (unicode && (t->DalsiVlastnosti & tvBezUnicode)) return false;
    // An empty Databaze means the table lives in database A: with Databaze "", A "Dat" and B
    // "dat", the result is true.
    if (!databazeA.empty() && !databazeB.empty())
        return utf8::equalsIgnoreCase(t->Databaze.empty() ? databazeA : std::string_view(t->Databaze), databazeB);
    return true;
}

// ---- type and table texts --------------------------------------------------------------------

std::string TypAtributuSQL(std::string_view typ, std::string_view podtyp, std::string_view delka, bool nullable,
                           std::string_view presnost, std::string_view meritko) {
    std::string t = utf8::toUpper(typ);
    // A substring test, so VARCHAR, NCHAR and VARBINARY all take the length.
    if (t.find("CHAR") != std::string::npos || t.find("BINARY") != std::string::npos) {
        t = FormatujText("%s(%s)", {t, delka});
        // Every "-1" in the text is replaced, so "NVARCHAR(-1)" becomes "NVARCHAR(MAX)".
        for (std::size_t p; (p = t.find("-1")) != std::string::npos;) t.replace(p, 2, "MAX");
    } else {
        // For example, precision "19" and scale "6" give "NUMERIC(19,6)".
        if (t == "NUMERIC") t = FormatujText("%s(%s,%s)", {t, presnost, meritko});
        if (!podtyp.empty()) {
            const std::string p = utf8::toUpper(podtyp);
            // rfind with position 0 is a prefix test: "IDENTITY(1,1)" passes and gives "INT
            // IDENTITY(1,1)".
            if (p.rfind("IDENTITY", 0) != 0) {
                // The fault is reported first, and then the exception stops the installation.
                FatalniChyba("Ladit", "Nepokrytý podtyp atributu (unita plgInstalace) !");
                throw TChybaDefinice("Nepokrytý podtyp atributu (unita plgInstalace) !");
            }
            t += " " + p;
        }
    }
    // For example, "nvarchar", length "50", nullable gives "NVARCHAR(50) NULL".
    return FormatujText(nullable ? "%s NULL" : "%s NOT NULL", {t});
}

std::string SkriptVytvoreniTabulky(TplgTabulka index) {
    const TplgTabulkaDef* t = DefiniceTabulky(index);
    // The table index is written into the comment, so the batch stays valid SQL and shows which
    // definition is missing.
    if (!t) return FormatujText("/* TABULKA č.%d NENI DEFINOVANA */", {std::to_string(index)});
    std::string s = "CREATE TABLE dbo." + t->JmenoSys + "(\r\n";
    std::string pocitane;
    bool prvni = true;
    for (const TplgAtributTabulky& a : t->Atributy) {
        // Type codes outside 1 .. 28 and columns that exist only in the view are left out of the
        // table.
        if (a.Typ < 1 || a.Typ > 28 || (a.DalsiVlastnosti & avJenVeView)) continue;
        // Computed columns are gathered apart and appended after all plain columns, each with its
        // own leading separator.
        if (!jePrazdny(a.Pocitany)) {
            pocitane += ",\r\n" + a.JmenoSys + " AS " + a.Pocitany;
            continue;
        }
        // prvni puts the separator only between plain columns, never before the first.
        if (!prvni) s += ",\r\n";
        prvni = false;
        // plgDefTypu is indexed by the type code, which the check above keeps within 1 .. 28.
        const TplgDefTypu& typ = plgDefTypu[a.Typ];
        s += a.JmenoSys + " " + std::string(typ.T);
        if (typ.X == ptaIdentity) s += " IDENTITY";
        // Precision and scale follow the base type, for example "Cena NUMERIC(19,6)".
        if (typ.P != 0) s = FormatujText("%s(%d,%d)", {s, std::to_string(typ.P), std::to_string(typ.S)});
        if (TypSDelkou(a.Typ)) {
            // A positive length is written as is and -1 as MAX; 0 and other negative lengths add
            // nothing.
            if (a.Delka > 0) s = FormatujText("%s(%d)", {s, std::to_string(a.Delka)});
            else if (a.Delka == -1) s = FormatujText("%s(%s)", {s, "MAX"});
        }
        // Every value other than nNULL is written as NOT NULL.
        s += " " + std::string(plgNullText[a.NULL_ == nNULL ? nNULL : nNOTNULL]);
        // The default constraint gets the name DF__<table>__<column>, the same name
        // InicializujOmezeni gives it.
        if (!jePrazdny(a.ServerDEFAULT))
            s = FormatujText("%s CONSTRAINT %s%s%s%s%s DEFAULT %s",
                             {s, "DF", "__", t->JmenoSys, "__", a.JmenoSys, a.ServerDEFAULT});
    }
    s += pocitane;
    // Only primary-key, unique and check constraints are written inline; foreign keys and indexes
    // are not part of this text.
    for (const TplgConstraintTabulky& c : t->Constraints) {
        if (c.Typ == coPrimaryKey) s += ",\r\nCONSTRAINT " + c.JmenoSys + " PRIMARY KEY(" + c.Atributy + ")";
        else if (c.Typ == coUnique) s += ",\r\nCONSTRAINT " + c.JmenoSys + " UNIQUE(" + c.Atributy + ")";
        else if (c.Typ == coCheck) s += ",\r\nCONSTRAINT " + c.JmenoSys + " CHECK(" + c.Vyraz + ")";
    }
    return s + ")";
}

std::string NazevOmezeni(TplgConstraint typ, std::string_view tabulka, std::string_view sloupce) {
    // With columns "A, B" on table T, the name is the kind's prefix followed by "__T__A__B";
    // RozdelCarkami trims each column.
    std::string n = std::string(plgPrefixConstraint[typ]) + "__" + std::string(tabulka);
    for (const std::string& s : RozdelCarkami(sloupce)) n += "__" + s;
    return n;
}

void InicializujOmezeni() {
    TplgTabulka prvni = 0;
    // PrvniIndexTabulky sets the first index through its argument.
    PrvniIndexTabulky(prvni);
    for (TplgTabulka i = prvni; i <= PosledniIndexTabulky(); ++i) {
        TplgTabulkaDef* t = DefiniceTabulky(i);
        // The flag makes a second call skip the table, so the column-level entries are not
        // appended twice.
        if (!t || t->_BylInitConstraints) continue;
        KontrolaOmezeniDefault(*t);
        // Works on a copy: the declared constraints come first, then the column-level ones in
        // column order; the table gets the list only when complete.
        std::vector<TplgConstraintTabulky> nove = t->Constraints;
        for (TplgAtributTabulky& a : t->Atributy) {
            // These entries carry no name yet; the naming loop below generates one.
            if (a.PK_UQ == puPrimaryKey || a.PK_UQ == puUnique) {
                TplgConstraintTabulky c;
                c.Typ = a.PK_UQ == puPrimaryKey ? coPrimaryKey : coUnique;
                c.Atributy = a.JmenoSys;
                nove.push_back(c);
            }
            // The trimmed check is written back into the column definition itself.
            a.CHECK = utf8::trim(a.CHECK);
            if (!a.CHECK.empty()) {
                const std::string v = velka(a.CHECK);
                // A one-character check is never prefixed with the column.
                if (a.CHECK.size() > 1) {
                    // A check that starts with an operator or one of these words has no column of
                    // its own: "> 0" on column Mnozstvi becomes "Mnozstvi > 0".
                    for (std::string_view z : {"<", "=", ">", "IN", "BETWEEN", "LIKE", "NOT"})
                        if (v.rfind(z, 0) == 0) {
                            a.CHECK = a.JmenoSys + " " + a.CHECK;
                            break;
                        }
                }
                TplgConstraintTabulky c;
                c.Typ = coCheck;
                // Column checks are named CK__<table>__<column> here, so they are checked as given
                // names, not generated.
                c.JmenoSys = "CK__" + t->JmenoSys + "__" + a.JmenoSys;
                c.Vyraz = a.CHECK;
                nove.push_back(c);
            }
            if (!a.ForeignKey.empty()) {
                // The text has the form "Table(Column)"; with no '(' the whole text is the table
                // and the referenced columns stay empty.
                const std::size_t l = a.ForeignKey.find('(');
                // The search for ')' starts at '(', so a ')' in front of it is not taken.
                const std::size_t r = a.ForeignKey.find(')', l == std::string::npos ? 0 : l);
                TplgConstraintTabulky c;
                c.Typ = coForeignKey;
                c.VlastniAtributy = a.JmenoSys;
                c.CiziTabulka = utf8::trim(a.ForeignKey.substr(0, l));
                if (l != std::string::npos)
                    c.CiziAtributy = a.ForeignKey.substr(l + 1, r == std::string::npos ? std::string::npos : r - l - 1);
                nove.push_back(c);
            }
            if (!a.ServerDEFAULT.empty()) {
                TplgConstraintTabulky c;
                c.Typ = coDefault;
                c.JmenoSys = "DF__" + t->JmenoSys + "__" + a.JmenoSys;
                c.Vyraz = a.ServerDEFAULT;
                nove.push_back(c);
            }
        }
        // One flag is passed to KontrolaOmezeni for every constraint of the table, so it carries
        // over from one constraint to the next.
        bool clustered = false;
        for (TplgConstraintTabulky& c : nove) {
            c.JmenoSys = utf8::trim(c.JmenoSys);
            KontrolaOmezeni(*t, c, clustered);
            // Given names go through the name self-check; a missing one is generated, for a
            // foreign key from its own columns, because column-level foreign keys set only
            // VlastniAtributy.
            if (!c.JmenoSys.empty())
                KontrolaNazvuOmezeni(*t, c);
            else
                c.JmenoSys = NazevOmezeni(c.Typ, t->JmenoSys, c.Typ == coForeignKey ? c.VlastniAtributy : c.Atributy);
        }
        t->Constraints = std::move(nove);
        t->_BylInitConstraints = true;
    }
}

// ---- small statements ------------------------------------------------------------------------

std::string SkriptPrav(int druh, const std::string& nazev) {
    // The host grants its own objects the same way; kept as the host expects it.
    if (druh < 0 || druh > 2) return {};
    return FormatujText("GRANT ALL ON %s TO PUBLIC", {nazev});
}

std::string SkriptUse(const std::string& databaze) {
    if (databaze.empty()) return {};
    // ZdvojZnak doubles ']': "a]b" gives "USE [a]]b]".
    return "USE [" + ZdvojZnak(databaze, U']') + "]";
}

void PrepniDatabazi(const host::Helios& helios, const std::string& databaze) {
    const std::string s = SkriptUse(databaze);
    // An empty name runs nothing, and the current database stays selected.
    if (!s.empty()) helios.ProvedSQL(s);
}

std::string SkriptZapnutiOmezeni(const std::string& tabulka, const std::string& omezeni) {
    return FormatujText("ALTER TABLE %s WITH CHECK CHECK CONSTRAINT %s", {tabulka, omezeni});
}

std::string SkriptIndexu(const std::string& index, const std::string& tabulka, const std::string& sloupce, bool zrusit,
                         bool unikatni, bool clustered, const std::string& where, const std::string& included) {
    std::string druh = clustered ? "CLUSTERED" : "NONCLUSTERED";
    if (unikatni) druh = "UNIQUE " + druh;
    // The trailing blank separates DROP from CREATE within the one statement text.
    const std::string drop = zrusit ? FormatujText("DROP INDEX %s.%s", {tabulka, index}) + " " : "";
    const std::string w = where.empty() ? "" : "WHERE " + where;
    const std::string inc = included.empty() ? "" : FormatujText(" INCLUDE (%s)", {included});
    // For example ("IX", "T", "A,B", no drop, unique, not clustered, no filter or include) gives
    // "CREATE UNIQUE NONCLUSTERED INDEX IX ON T(A,B) ", with a closing blank.
    return FormatujText("%sCREATE %s INDEX %s ON %s(%s)%s %s", {drop, druh, index, tabulka, sloupce, inc, w});
}

std::string SqlAutorPluginu() {
    // The result is an SQL expression, not a literal: the server adds the login name whenever the
    // row is written.
    return FormatujText("%s+%s+SUSER_SNAME()+%s",
                        {NQuotedText(PluginKonfig().PluginSystemoveJmeno()), NQuotedText(" ("), NQuotedText(")")});
}

// ---- names from scripts ----------------------------------------------------------------------

std::vector<std::string> RadkySkriptu(std::string_view text) {
    std::vector<std::string> r;
    std::size_t od = 0;
    while (true) {
        const std::size_t k = text.find_first_of("\r\n", od);
        if (k == std::string_view::npos) {
            r.emplace_back(text.substr(od));
            break;
        }
        r.emplace_back(text.substr(od, k - od));
        od = k + 1;
        // CR LF counts as one break, so "a\r\n\nb" gives {"a", "", "b"}; a trailing break adds an
        // empty last line.
        if (text[k] == '\r' && od < text.size() && text[od] == '\n') ++od;
    }
    return r;
}

std::string TabulkaTriggeru(std::string_view skript) {
    const std::string s = spojenySkript(skript);
    // The first " ON " of the script is taken, the one after the trigger name.
    const std::size_t on = s.find(" ON ");
    if (on == std::string::npos) return {};
    const std::size_t od = preskocMezery(s, on + 4);
    // The table name must be followed by a blank; a name at the very end of the script gives "".
    const std::size_t konec = s.find(' ', od);
    if (konec == std::string::npos) return {};
    // "CREATE TRIGGER T1 ON [dbo].[Tab] FOR INSERT" gives "[DBO].[TAB]" here, then "TAB".
    std::string t = bezZavorek(s.substr(od, konec - od));
    // The catalogue names the table without its owner; a script that writes "dbo." (or
    // "[dbo].") must not make an unchanged trigger look like another one at every run.
    if (t.rfind("DBO.", 0) == 0) t.erase(0, 4);
    return t;
}

std::string NazevTriggeru(std::string_view skript) {
    const std::string s = spojenySkript(skript);
    // The first "TRIGGER" is taken; the search for a blank then skips the rest of that word.
    const std::size_t trg = s.find("TRIGGER");
    if (trg == std::string::npos) return {};
    const std::size_t mezera = s.find(' ', trg);
    if (mezera == std::string::npos) return {};
    const std::size_t od = preskocMezery(s, mezera);
    const std::size_t konec = s.find(' ', od);
    if (konec == std::string::npos) return {};
    std::string n = bezZavorek(s.substr(od, konec - od));
    if (n.rfind("DBO.", 0) == 0) n.erase(0, 4);
    return n;
}

namespace {

TNazevZeSkriptu nazevZeSkriptu(std::string_view skript, std::string_view slovo, char konecJmena) {
    const std::string s = spojenySkript(skript);
    TNazevZeSkriptu r;
    // "PROC" also matches the start of "PROCEDURE"; the loop below skips the rest of that word.
    const std::size_t k = s.find(slovo);
    if (k == std::string::npos) return r;
    std::size_t p = k + slovo.size();
    while (p < s.size() && s[p] != ' ') ++p;  // the rest of the word
    if (p >= s.size()) return r;
    const std::size_t od = preskocMezery(s, p + 1);
    // A procedure name ends at a blank and a function name at '(', so "dbo.F(x)" needs no blank.
    const std::size_t konec = s.find(konecJmena, od);
    if (konec == std::string::npos) return r;
    std::string n = s.substr(od, konec - od);
    // Position od in the joined text is od-1 in the script, so the same span keeps the script's
    // own case.
    std::string puvodni(skript.substr(od - 1, konec - od));
    while (!n.empty() && n.back() == ' ') n.pop_back();
    puvodni.resize(n.size());
    n = bezZavorek(n);
    puvodni = bezZavorek(puvodni);
    if (n.empty()) return r;
    // "CREATE PROCEDURE MyProc AS" gives Nazev "DBO.MYPROC", NazevSkriptu "dbo.MyProc" and Pozice
    // 18; inserting at 17 gives "CREATE PROCEDURE dbo.MyProc AS".
    if (n.rfind("DBO.", 0) != 0) {
        r.Nazev = "DBO." + n;
        r.NazevSkriptu = "dbo." + puvodni;
        r.Pozice = od;  // 1-based in the script: the joined text has one blank in front
    } else {
        r.Nazev = n;
        r.NazevSkriptu = puvodni;
    }
    return r;
}

}  // namespace

TNazevZeSkriptu NazevProceduryZeSkriptu(std::string_view skript) { return nazevZeSkriptu(skript, "PROC", ' '); }
TNazevZeSkriptu NazevFunkceZeSkriptu(std::string_view skript) { return nazevZeSkriptu(skript, "FUNCTION", '('); }

std::string GuidHlaskyNeboText(TplgTxt hlaska, const std::string& literal) {
    // Message 0, a number past the table and a message without a GUID all give the literal.
    if (hlaska <= 0 || hlaska >= PocetHlasek) return literal;
    std::string_view g = GplgHlasky[hlaska].GUID;
    if (g.empty()) return literal;
    // Each brace is removed on its own side: "{ABC}" gives "ABC".
    if (g.front() == '{') g.remove_prefix(1);
    if (!g.empty() && g.back() == '}') g.remove_suffix(1);
    return std::string(g);
}

std::string TextDoKomentare(std::string text) {
    for (std::size_t p = 0; (p = text.find("*/", p)) != std::string::npos; p += 3) text.replace(p, 2, "* /");
    for (std::size_t p = 0; (p = text.find("/*", p)) != std::string::npos; p += 3) text.replace(p, 2, "/ *");
    return text;
}

std::string TextBezKoncovychZnaku(std::string_view text) {
    std::string r;
    // Every break becomes CR LF: "a\nb \n\n" gives "a\r\nb". Blanks inside earlier lines stay.
    for (const std::string& l : RadkySkriptu(text)) r += l + "\r\n";
    while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' ')) r.pop_back();
    return r;
}

// ---- change scripts --------------------------------------------------------------------------

std::string SkriptZmenovehoSkriptu(const std::string& verze, const std::string& systemoveJmeno,
                                   const std::string& skript) {
    // The version test and message 31 stay as they were; TRY ... CATCH makes an error of the
    // script roll back the whole script instead of committing what ran before it. The message
    // is an argument of RAISERROR, so no "%" in its text can break it.
    return FormatujText(
        "/* skript: %s */\rBEGIN TRY\rBEGIN TRANSACTION\r"
        "IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=%s)>=%s\r"
        "BEGIN\rROLLBACK\rRAISERROR(N'%%s', 16, 1, %s)\rRETURN\rEND\r%s\rCOMMIT\rEND TRY\r"
        "BEGIN CATCH\rIF @@TRANCOUNT>0 ROLLBACK;\rTHROW;\rEND CATCH",
        {verze, NQuotedText(systemoveJmeno), NQuotedText(verze), NQuotedText(TextHlaseni(31)), skript});
}

// The "%s" in the RAISERROR literal is the T-SQL message placeholder filled by @ErrMsg; the text
// is returned as written and not passed through FormatujText, so it is not doubled as "%%s" is in
// the change-script batch.
std::string SkriptZnovuZakazaniTriggeru() {
    // Names in QUOTENAME, a NULL command skipped, the cursor named one way (a case-sensitive
    // server would not find "TRIG"), and the error text passed as an argument of RAISERROR.
    return "DECLARE @cmd NVARCHAR(MAX)\r"
           "DECLARE @ErrMsg NVARCHAR(4000)\r"
           "BEGIN TRY\r"
           "DECLARE Trig CURSOR LOCAL FAST_FORWARD\r"
           "FOR SELECT N'DISABLE TRIGGER ' + QUOTENAME(Triger) + N' ON ' + QUOTENAME(Tabulka) FROM TabTriggeryZakazane "
           "WHERE Triger IN (SELECT name FROM sys.triggers WHERE is_disabled = 0) "
           "--Zakazame jen triggery, ktere puvodne byly zakazane a ted jsou obnovene\r"
           "OPEN Trig\r"
           "WHILE 1 = 1\r"
           "BEGIN\r"
           "FETCH Trig INTO @cmd\r"
           "IF @@FETCH_STATUS <> 0 BREAK\r"
           "IF @cmd IS NOT NULL EXEC(@cmd)\r"
           "END\r"
           "CLOSE Trig\r"
           "DEALLOCATE Trig\r"
           "TRUNCATE TABLE TabTriggeryZakazane  --Kdyz vsechno dobre dopadne, tak promazeme tabulku\r"
           "END TRY\r"
           "BEGIN CATCH\r"
           "SET @ErrMsg = N'Chyba prikazu: \"' + ISNULL(@cmd, N'') + N'\", Cislo: ' + CONVERT(NVARCHAR(10), ERROR_NUMBER()) + "
           "N', Hlaska: ' + ERROR_MESSAGE()\r"
           "RAISERROR(N'%s', 16, 1, @ErrMsg)\r"
           "END CATCH";
}

}  // namespace plg
