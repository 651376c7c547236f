/*
 * Checks the plug-in's definition tables. Each rule that fails reports through ChybaDefinice,
 * which calls FatalniChyba and then throws TChybaDefinice, so checking stops at the first fault
 * and code after a test may assume it passed. KontrolujDefinice runs the table-wide checks in a
 * fixed order and passes two case-insensitive Seznam lists between them. KontrolaDefinic runs it
 * on Definice() and the message table once, until ObnovKontroluDefinic resets it. The public
 * Kontrola functions check single items for callers such as DoplnDefiniceTabulek;
 * KontrolaGUIDExterniAkce shares one list that lives between VytvorSeznamKontrol and
 * ZrusSeznamKontrol.
 */
#include "framework/definitions/plg_ladit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "framework/core/akce_prehledu.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/plugin_konfig.h"
#include "platform/com.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

std::string cislo(long long n) { return std::to_string(n); }

// Delphi's %x: upper-case hexadecimal digits without leading zeros.
std::string hex(std::int64_t n) {
    // Example: 255 gives "FF". Change-script versions appear this way in messages.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(n));
    return buffer;
}

// Case-sensitive, unlike most comparisons in these checks.
bool zacina(std::string_view text, std::string_view zacatek) { return text.substr(0, zacatek.size()) == zacatek; }

bool prazdnyPoOrezani(std::string_view text) { return utf8::trim(text).empty(); }

// Only ASCII letters change, so byte positions stay valid.
std::string velkaAscii(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// A list of texts whose membership ignores letter case.
class Seznam {
public:
    // Texts are stored upper-cased through utf8::toUpper, so "Abc" and "ABC" count as one entry.
    bool obsahuje(std::string_view text) const { return texty_.count(utf8::toUpper(text)) > 0; }
    void pridej(std::string_view text) { texty_.insert(utf8::toUpper(text)); }
    void vyprazdni() { texty_.clear(); }

private:
    std::set<std::string> texty_;
};

bool& kontrolaProvedena() {
    static bool provedena = false;
    return provedena;
}

std::unique_ptr<Seznam>& seznamKontrol() {
    // The holder is heap-allocated and never destroyed, so it stays usable during static
    // destruction. The list inside it exists only between VytvorSeznamKontrol and
    // ZrusSeznamKontrol.
    static auto* s = new std::unique_ptr<Seznam>();
    return *s;
}

// A missing action class yields an empty name.
std::string jmenoTridy(TplgAkcePrehleduBaseClass trida) { return trida ? trida->Jmeno : std::string(); }

bool jeHexaCifraVelka(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// "hvw_" followed by 32 digits 0-9 and capitals A-F, 36 characters in all.
bool jePohledSGUID(std::string_view view) {
    // Example: "hvw_" plus 32 upper-case hex digits passes. Lower-case digits or any other length
    // fail.
    if (view.size() != 36 || !zacina(view, "hvw_")) return false;
    return std::all_of(view.begin() + 4, view.end(), jeHexaCifraVelka);
}

// One action GUID of a browse or binding definition.
void kontrolaAkceDef(Seznam& seznam2, const std::string& unita, const std::string& polozka,
                     const std::string& pole, TplgAkcePrehleduBaseClass trida, const std::string& guid) {
    // An empty GUID means the action is not defined, so it needs no class.
    if (guid.empty()) return;
    if (!trida)
        ChybaDefinice(FormatujText("Je definovana akce %s, ale neni definovan DMAkceClass - unita %s (%s)!",
                                   {pole, unita, polozka}));
    // seznam2 holds the GUIDs already seen. For browses this includes the message GUIDs left by
    // kontrolaHlasek, so an action GUID must differ from all of them.
    if (seznam2.obsahuje(guid))
        ChybaDefinice(FormatujText("Duplicitni %s - unita %s (%s)!", {pole, unita, polozka}));
    if (!platform::GUID::parse(guid))
        ChybaDefinice(FormatujText("Chybne GUID %s - unita %s (%s) !", {pole, unita, polozka}) + "\r'" + guid +
                      "' není platná hodnota GUID.");
    seznam2.pridej(guid);
}

void kontrolaHlasek(std::span<const TplgHlaska> hlasky, Seznam& seznam1, Seznam& seznam2) {
    for (std::size_t i = 0; i < hlasky.size(); ++i) {
        const TplgHlaska& h = hlasky[i];
        const std::string text(h.H);
        // Each row's SelfIdent must equal its position, so rows cannot be inserted or reordered
        // without renumbering.
        if (h.SelfIdent != static_cast<TplgTxt>(i))
            ChybaDefinice(FormatujText("Hláška \"%s\" (pozice %d) v plgHlasky.GplgHlasky - nesedí self-check !",
                                       {text, cislo(static_cast<long long>(i))}));
        if (h.W < ZakladCislaHlasky)
            ChybaDefinice("Hláška nesmí mít číslo menší jak 5000000 !\r\"" + text + "\" v plgHlasky.GplgHlasky !");
        // Message numbers go into seznam1 as decimal text, so a duplicate is an exact numeric
        // match.
        const std::string w = cislo(h.W);
        if (seznam1.obsahuje(w))
            ChybaDefinice(FormatujText("Duplicitní W - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, w}));
        seznam1.pridej(w);
        // Rows without a GUID skip the GUID duplicate test. The GUIDs collected here stay in
        // seznam2 for the browse check.
        if (!h.GUID.empty()) {
            if (seznam2.obsahuje(h.GUID))
                ChybaDefinice(
                    FormatujText("Duplicitní GUID - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, w}));
            seznam2.pridej(h.GUID);
        }
    }
}

void kontrolaTabulek(const TplgDefinicePluginu& d, Seznam& seznam1) {
    // A table name must begin with "#", or with the configured table prefix followed by the
    // plug-in identifier. The prefix test is case-sensitive, while the duplicate test is not.
    const std::string prefix = PluginKonfig().PluginPrefixTabulek() + PluginKonfig().PluginIdentifikator();
    // Entry 0 is checked only when it is defined. From the first checked entry on, every entry
    // must be defined.
    const int prvni = !d.Tabulky.empty() && d.Tabulky[0] ? 0 : 1;
    for (int i = prvni; i < static_cast<int>(d.Tabulky.size()); ++i) {
        // ChybaDefinice does not return, so the dereference below happens only for defined
        // entries.
        if (!d.Tabulky[i]) ChybaDefinice(FormatujText("Není definována tabulka - unita plgTable (%d) !", {cislo(i)}));
        const TplgTabulkaDef& t = *d.Tabulky[i];
        if (t.SelfIdent != i)
            ChybaDefinice(FormatujText("Nesedí self-check - unita plgTable (%d,%s) !", {cislo(i), t.JmenoSys}));
        if (t.JmenoSys.empty())
            ChybaDefinice(FormatujText("Není zadáno systémové jméno tabulky - unita plgTable (%d) !", {cislo(i)}));
        if (!zacina(t.JmenoSys, "#") && !zacina(t.JmenoSys, prefix))
            ChybaDefinice(FormatujText("Systémové jméno tabulky musí začínat '%s' - unita plgTable (%s) !",
                                       {prefix, t.JmenoSys}));
        if (seznam1.obsahuje(t.JmenoSys))
            ChybaDefinice(FormatujText("Duplicitni definice tabulky - unita plgTable (%s) !", {t.JmenoSys}));
        seznam1.pridej(t.JmenoSys);
    }
    // Each check empties the lists it filled, so the next check starts fresh.
    seznam1.vyprazdni();
}

void kontrolaSoudku(const TplgDefinicePluginu& d, Seznam& seznam1) {
    // PrvniSoudek below 0 means no folders. The loop starts at PrvniSoudek, so entries before it
    // are not checked.
    if (d.PrvniSoudek < 0) return;
    for (int i = d.PrvniSoudek; i < static_cast<int>(d.Soudky.size()); ++i) {
        const TplgSoudekDef& s = d.Soudky[i];
        if (s.SelfIdent != i) ChybaDefinice(FormatujText("Nesedí self-check - unita plgSoudky (%s) !", {s.Jmeno}));
        if (s.Jmeno.empty())
            ChybaDefinice(FormatujText("Neni zadano Jmeno - unita plgSoudky (index: %d) !", {cislo(i)}));
        // The length counts UTF-8 characters, not bytes.
        if (utf8::length(s.Jmeno) > 40) ChybaDefinice(FormatujText("Delka jmena soudku nesmi presahovat %d !", {"40"}));
        if (seznam1.obsahuje(s.Jmeno))
            ChybaDefinice(FormatujText("Jmeno soudku musi byt jedinecne - unita plgSoudky (%s) !", {s.Jmeno}));
        seznam1.pridej(s.Jmeno);
    }
    seznam1.vyprazdni();
}

void kontrolaBrowse(const TplgDefinicePluginu& d, Seznam& seznam1, Seznam& seznam2) {
    // A view name must start with "hvw_" plus the plug-in identifier, or else be "hvw_" plus a
    // GUID.
    const std::string prefix = "hvw_" + PluginKonfig().PluginIdentifikator();
    if (d.PrvniBrowse >= 0) {
        for (int i = d.PrvniBrowse; i < static_cast<int>(d.Browse.size()); ++i) {
            const TplgVychoziNastaveniBrowse& b = d.Browse[i];
            const std::string& view = b.JmenoView;
            if (b.SelfIdent != i) ChybaDefinice(FormatujText("Nesedí self-check - unita plgBrowse (%s) !", {view}));
            if (!zacina(view, prefix) && !jePohledSGUID(view))
                ChybaDefinice(FormatujText("Systemove jmeno view musi zacinat na '%s' - unita plgBrowse (%s) !",
                                           {prefix, view}));
            if (utf8::length(view) > 36)
                ChybaDefinice(FormatujText("Systemove jmeno view nesmi byt delsi jak %d znaku - unita plgBrowse (%s) !",
                                           {"36", view}));
            if (seznam1.obsahuje(view))
                ChybaDefinice(FormatujText("Systemove jmeno view musi byt jedinecne - unita plgBrowse (%s) !", {view}));
            seznam1.pridej(view);
            if (prazdnyPoOrezani(b.DefiniceView))
                ChybaDefinice(FormatujText("Neni zadana definice view  - unita plgBrowse (%s) !", {view}));
            if (prazdnyPoOrezani(b.SELECT))
                ChybaDefinice(FormatujText("Neni zadan SELECT pro view  - unita plgBrowse (%s) !", {view}));
            // A browse with a predecessor may not have its own folder. The predecessor must come
            // earlier, have a folder and have no predecessor of its own, so nesting is one level
            // deep. Example: browse 5 with Predek 3, where browse 3 has Soudek set and Predek 0,
            // passes; Predek 7 fails because it is defined later.
            if (b.Predek != 0) {
                if (b.Soudek != 0)
                    ChybaDefinice(FormatujText("Nelze zadat zaroven soudek a predka - unita plgBrowse (%s) !", {view}));
                if (b.Predek == i)
                    ChybaDefinice(FormatujText("Nelze zadat jako predka sama sebe - unita plgBrowse (%s) !", {view}));
                if (b.Predek > i)
                    ChybaDefinice(
                        FormatujText("Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {view}));
                // A predecessor index outside the table gives no entry, which is reported as a
                // predecessor without a folder.
                const bool platny = b.Predek > 0 && b.Predek < static_cast<int>(d.Browse.size());
                const TplgVychoziNastaveniBrowse* predek = platny ? &d.Browse[b.Predek] : nullptr;
                if (predek && predek->Predek != 0)
                    ChybaDefinice(FormatujText("Je povoleno pouze jedno zanoreni - unita plgBrowse (%s) !", {view}));
                if (!predek || predek->Soudek == 0)
                    ChybaDefinice(FormatujText("Predek nema zadan soudek - unita plgBrowse (%s) !", {view}));
            }
            // The three action GUIDs share seznam2, so no two may be equal, whether within one
            // browse or across browses.
            kontrolaAkceDef(seznam2, "plgBrowse", view, "GUID_ActionNew", b.DMAkceClass, b.GUID_ActionNew);
            kontrolaAkceDef(seznam2, "plgBrowse", view, "GUID_ActionEdit", b.DMAkceClass, b.GUID_ActionEdit);
            kontrolaAkceDef(seznam2, "plgBrowse", view, "GUID_ActionDelete", b.DMAkceClass, b.GUID_ActionDelete);
        }
    }
    seznam1.vyprazdni();
    seznam2.vyprazdni();
}

void kontrolaExtAkce(const TplgDefinicePluginu& d, Seznam& seznam1, Seznam& seznam2) {
    // Entry 0 is the placeholder and must keep BrowseID 0; real entries start at 1.
    if (d.ExtAkce.empty() || d.ExtAkce[0].BrowseID != 0)
        ChybaDefinice("První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !");
    for (int i = 1; i < static_cast<int>(d.ExtAkce.size()); ++i) {
        const TplgExtAkceDef& e = d.ExtAkce[i];
        const std::string bid = cislo(e.BrowseID);
        // BrowseID must lie in 1 .. 99999 and be unique. It is kept in seznam1 as decimal text.
        if (e.BrowseID <= 0 || e.BrowseID >= 100000)
            ChybaDefinice(FormatujText("Chybne zadano BrowseID - unita plgExtAkce (index: %d) !", {cislo(i)}));
        if (seznam1.obsahuje(bid))
            ChybaDefinice(FormatujText("BrowseID musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !",
                                       {bid, cislo(i)}));
        seznam1.pridej(bid);
        if (!e.DMAkceClass)
            ChybaDefinice(FormatujText("Neni zadano DMAkceClass - unita plgExtAkce (BID: %d, index: %d) !",
                                       {bid, cislo(i)}));
        const std::string polozka = "BrowseID: " + bid;
        kontrolaAkceDef(seznam2, "plgExtAkce", polozka, "GUID_ActionNew", e.DMAkceClass, e.GUID_ActionNew);
        kontrolaAkceDef(seznam2, "plgExtAkce", polozka, "GUID_ActionEdit", e.DMAkceClass, e.GUID_ActionEdit);
        // Class names go into the same seznam2 as the action GUIDs, so each class may serve only
        // one external action.
        const std::string trida = jmenoTridy(e.DMAkceClass);
        if (seznam2.obsahuje(trida))
            ChybaDefinice(FormatujText("DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !",
                                       {bid, cislo(i)}));
        seznam2.pridej(trida);
    }
    seznam1.vyprazdni();
    seznam2.vyprazdni();
}

void kontrolaExtAtributu(const TplgDefinicePluginu& d, Seznam& seznam1, Seznam& seznam2) {
    if (d.ExtAttr.empty() || !d.ExtAttr[0].JmenoTabulky.empty())
        ChybaDefinice("První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !");
    for (int i = 1; i < static_cast<int>(d.ExtAttr.size()); ++i) {
        const TplgExterniAtribut& a = d.ExtAttr[i];
        const std::string ix = cislo(i);
        // chyba puts only the index into the message. Messages naming table and column call
        // ChybaDefinice directly.
        auto chyba = [&](const char* format) { ChybaDefinice(FormatujText(format, {ix})); };
        if (a.JmenoTabulky.empty()) chyba("Neni zadano JmenoTabulky - unita plgExtAttr (index: %d) !");
        if (a.JmenoSys.empty()) chyba("Neni zadano JmenoSys - unita plgExtAttr (index: %d) !");
        // JmenoSys must start with exactly one underscore: "_Poznamka" passes, while "__Poznamka"
        // and "Poznamka" fail. The empty case was rejected above, so index 0 is in range.
        if (a.JmenoSys[0] != '_' || (a.JmenoSys.size() > 1 && a.JmenoSys[1] == '_'))
            chyba("Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: %d) !");
        if (utf8::length(a.JmenoSys) > 127)
            ChybaDefinice(FormatujText("%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !",
                                       {a.JmenoTabulky, a.JmenoSys, "127"}));
        if (!JePlatnyIdentifikator(a.JmenoSys))
            ChybaDefinice(FormatujText("%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!",
                                       {a.JmenoTabulky, a.JmenoSys}));
        // The "|" joins table and column into one case-insensitive key.
        const std::string dvojice = a.JmenoTabulky + "|" + a.JmenoSys;
        if (seznam1.obsahuje(dvojice))
            chyba("Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: %d) !");
        seznam1.pridej(dvojice);
        // Either the public name text or JmenoVerejneTxt must be set.
        if (a.JmenoVerejne.empty() && a.JmenoVerejneTxt == 0)
            chyba("Neni zadano JmenoVerejne - unita plgExtAttr (index: %d) !");
        // Only these types are allowed. Because a failure throws, the only sized types that reach
        // the length rule below are taVarChar, taNVarChar and taVarBinary.
        switch (a.Typ) {
        case taInt: case taSmallInt: case taBoolean: case taVarChar: case taText: case taNVarChar:
        case taNText: case taVarBinary: case taDateTime: case taNumeric_19_6: case taFloat:
            break;
        default:
            chyba("Chybne typ atributu - unita plgExtAttr (index: %d) !");
        }
        switch (a.Typ) {
        case taVarChar: case taChar: case taNVarChar: case taNChar: case taBinary: case taVarBinary: case taTime:
            if (a.Delka == 0) chyba("Neni zadana Delka atributu - unita plgExtAttr (index: %d) !");
            break;
        default:
            break;
        }
        // Each editor kind sets what ExtEd_Atr must hold and which data type it fits. For eaBrowse
        // the text must contain a "." separating table and column.
        switch (a.TypExtAtr) {
        case eaChyba:
            chyba("Neni zadan TypExtAtr - unita plgExtAttr (index: %d) !");
            break;
        case eaUserDef:
            if (a.ExtEd_Atr.empty())
                chyba("Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: %d) !");
            break;
        case eaNormal: case eaMemo:
            if (!a.ExtEd_Atr.empty())
                chyba("Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: %d) !");
            break;
        case eaComboBox:
            if (a.ExtEd_Atr.empty())
                chyba("Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: %d) !");
            break;
        case eaBrowse:
            if (a.ExtEd_Atr.find('.') == std::string::npos)
                chyba("Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: %d) !");
            break;
        case eaDateTime: case eaTime:
            if (a.Typ != taDateTime)
                chyba("TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: %d) !");
            break;
        case eaFile: case eaDirectory:
            if (a.Typ != taNVarChar)
                chyba("TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: %d) !");
            break;
        case eaCalcEdit:
            if (!JeDesetinnyTyp(a.Typ))
                chyba("TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: %d) !");
            break;
        }
        // A binding may be generated only for eaBrowse, and the foreign side may not be 1:N. Each
        // side whose type is not tvZadny needs a public name and a system name that is a valid
        // identifier.
        if (a.GenerujVazbu) {
            if (a.TypExtAtr != eaBrowse)
                chyba("GenerujVazbu lze nastavit pouze pro TypExtAtr = eaBrowse - unita plgExtAttr (index: %d) !");
            if (a.VazbaTypCizi == tv1N) chyba("VazbaTypCizi nelze nastavit na 1:N - unita plgExtAttr (index: %d) !");
            if (a.VazbaTypCizi != tvZadny) {
                if (a.VazbaNazevCizi.empty() || a.VazbaNazevCiziSys.empty())
                    chyba("Neni zadano: VazbaNazevCizi nebo VazbaNazevCiziSys - unita plgExtAttr (index: %d) !");
                if (!JePlatnyIdentifikator(a.VazbaNazevCiziSys))
                    chyba("VazbaNazevCiziSys neni validni identifikator - unita plgExtAttr (index: %d) !");
            }
            if (a.VazbaTypMoje != tvZadny) {
                if (a.VazbaNazevMoje.empty() || a.VazbaNazevMojeSys.empty())
                    chyba("Neni zadano: VazbaNazevMoje nebo VazbaNazevMojeSys - unita plgExtAttr (index: %d) !");
                if (!JePlatnyIdentifikator(a.VazbaNazevMojeSys))
                    chyba("VazbaNazevMojeSys neni validni identifikator - unita plgExtAttr (index: %d) !");
            }
        }
    }
    seznam1.vyprazdni();
    seznam2.vyprazdni();
}

void kontrolaExtTriggeru(const TplgDefinicePluginu& d) {
    if (d.ExtTrigger.empty() || !d.ExtTrigger[0].JmenoTabulky.empty())
        ChybaDefinice("První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !");
    for (int i = 1; i < static_cast<int>(d.ExtTrigger.size()); ++i) {
        const TplgExterniTrigger& t = d.ExtTrigger[i];
        const std::string ix = cislo(i);
        if (t.JmenoTabulky.empty())
            ChybaDefinice(FormatujText("Neni zadano JmenoTabulky - unita plgExtTrigger (index: %d) !", {ix}));
        if (t.TriggerSkript.empty())
            ChybaDefinice(FormatujText("Neni zadan TriggerSkript - unita plgExtTrigger (index: %d) !", {ix}));
        // The script must begin exactly, letter case included, with "CREATE TRIGGER et_" followed
        // by the table name.
        const std::string zacatek = "CREATE TRIGGER et_" + t.JmenoTabulky;
        if (!zacina(t.TriggerSkript, zacatek))
            ChybaDefinice(FormatujText("Trigger musi zacinat %s - unita plgExtTrigger (index: %d) !", {zacatek, ix}));
        std::string skript = t.TriggerSkript;
        // CR becomes a space, so a line break counts as a separator. velkaAscii changes only ASCII
        // letters, so positions found in velky also index skript.
        std::replace(skript.begin(), skript.end(), '\r', ' ');
        const std::string velky = velkaAscii(skript);
        const auto on = velky.find(" ON ");
        if (on == std::string::npos)
            ChybaDefinice(FormatujText("Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: %d) !", {ix}));
        const std::size_t zaOn = on + 4;
        // " FOR" is looked for first; " AFTER" is looked for only when no " FOR" follows " ON ".
        auto klic = velky.find(" FOR", zaOn);
        if (klic == std::string::npos) klic = velky.find(" AFTER", zaOn);
        if (klic == std::string::npos)
            ChybaDefinice(
                FormatujText("Chybna definice triggeru (chybi FOR/AFTER) - unita plgExtTrigger (index: %d) ! ", {ix}) +
                "\r" + skript.substr(zaOn));
        // The text between " ON " and the keyword must equal the table name, ignoring case but not
        // trimmed. For example, "... ON Tab FOR INSERT" yields "Tab", but two spaces after ON
        // yield " Tab" and fail.
        const std::string nalezeno = skript.substr(zaOn, klic - zaOn);
        if (!JmenaShodna(nalezeno, t.JmenoTabulky))
            ChybaDefinice(
                FormatujText("Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: %d) !", {ix}) +
                "\r(" + t.JmenoTabulky + ")-(" + nalezeno + ")");
    }
}

void kontrolaJmenaVazby(const std::string& guid, TplgTypVztahu typ, const std::string& sys, const char* pole) {
    // Names are needed only for a side whose type is not tvZadny. Such a name must be non-empty,
    // at most 30 characters long and a valid identifier.
    if (typ == tvZadny) return;
    const std::string p(pole);
    if (sys.empty()) ChybaDefinice("Vazba '" + guid + "' - není zadán " + p + " - unita plgVazby !");
    if (utf8::length(sys) > 30)
        ChybaDefinice("Vazba '" + guid + "' - příliš dlouhý název " + p + " (možno max. 30 znaků) - unita plgVazby !");
    if (!JePlatnyIdentifikator(sys))
        ChybaDefinice("Vazba '" + guid + "' - " + p + " není platný identifikátor - unita plgVazby !");
}

void kontrolaVazeb(const TplgDefinicePluginu& d, Seznam& seznam1) {
    // GUIDVazby counts as empty when it holds only white space.
    if (d.Vazby.empty() || !prazdnyPoOrezani(d.Vazby[0].GUIDVazby))
        ChybaDefinice("První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !");
    for (int i = 1; i < static_cast<int>(d.Vazby.size()); ++i) {
        const TplgVztahDef& v = d.Vazby[i];
        const std::string& g = v.GUIDVazby;
        if (prazdnyPoOrezani(g))
            ChybaDefinice(FormatujText("Vazba (pořadí %d) - není zadáno GUIDVazby - unita plgVazby !", {cislo(i)}));
        // Bindings are compared by the derived name "Vudv" + GuidBezZnaku(g), so two GUIDs that
        // give the same derived name are duplicates.
        const std::string nazev = "Vudv" + GuidBezZnaku(g);
        if (seznam1.obsahuje(nazev))
            ChybaDefinice(FormatujText("Duplicitní název vazby '%s' - unita plgVazby !", {g}));
        seznam1.pridej(nazev);
        if (v.TabLStr.empty()) ChybaDefinice(FormatujText("Vazba '%s' - není zadána TabLStr - unita plgVazby !", {g}));
        if (v.TabPStr.empty()) ChybaDefinice(FormatujText("Vazba '%s' - není zadána TabPStr - unita plgVazby !", {g}));
        // A binding from a table to itself must contain "<HT>" in Join and may type only one
        // direction. A binding between two different tables must not contain "<HT>".
        const bool sHT = v.Join.find("<HT>") != std::string::npos;
        if (!JmenaShodna(v.TabLStr, v.TabPStr)) {
            if (sHT) ChybaDefinice(FormatujText("%s - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!", {g}));
        } else {
            if (v.TypLP != tvZadny && v.TypPL != tvZadny)
                ChybaDefinice(FormatujText("%s - jeden z typů (TypLP, TypPL) musí být tvZadny!", {g}));
            if (!sHT) ChybaDefinice(FormatujText("%s - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!", {g}));
        }
        kontrolaJmenaVazby(g, v.TypLP, v.NazevLPSys, "NazevLPSys");
        kontrolaJmenaVazby(g, v.TypPL, v.NazevPLSys, "NazevPLSys");
        if (v.Join.empty()) ChybaDefinice(FormatujText("Vazba '%s' - není zadána podmínka  - unita plgVazby !", {g}));
    }
    seznam1.vyprazdni();
}

void kontrolaZmen(const TplgDefinicePluginu& d, Seznam& seznam1) {
    if (d.Zmeny.empty() || !d.Zmeny[0].Skript.empty())
        ChybaDefinice("První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !");
    // Each script's PlatiOd must be unique and not above the plug-in version from Profil().
    // Messages show it in hexadecimal.
    const std::int64_t verze = Profil().verzePluginu;
    for (int i = 1; i < static_cast<int>(d.Zmeny.size()); ++i) {
        const TplgZmenovySkript& z = d.Zmeny[i];
        const std::string x = hex(z.PlatiOd);
        if (seznam1.obsahuje(cislo(z.PlatiOd)))
            ChybaDefinice(FormatujText("Změnové skripty nejsou unikátní %x - unita plgZmeny !", {x}));
        if (z.PlatiOd > verze)
            ChybaDefinice(
                FormatujText("Změnový skript %x má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !", {x}));
        seznam1.pridej(cislo(z.PlatiOd));
        if (z.Skript.empty()) ChybaDefinice(FormatujText("Změnový skript %x není definován  - unita plgZmeny !", {x}));
    }
    seznam1.vyprazdni();
}

void kontrolaProcedur(const TplgDefinicePluginu& d) {
    if (d.UProc.empty() || !d.UProc[0].Text.empty())
        ChybaDefinice("První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !");
    for (int i = 1; i < static_cast<int>(d.UProc.size()); ++i) {
        const std::string& text = d.UProc[i].Text;
        if (text.empty())
            ChybaDefinice(FormatujText("Uložená procedura %d není definována - unita plgUProc!", {cislo(i)}));
        // substr keeps a short text short, so a text under 11 characters never matches. The
        // comparison ignores case.
        if (!JmenaShodna(std::string_view(text).substr(0, 11), "CREATE PROC"))
            ChybaDefinice(FormatujText("Uložená procedura %d nezačíná CREATE PROC - unita plgUProc!", {cislo(i)}));
    }
}

void kontrolaFunkci(const TplgDefinicePluginu& d) {
    if (d.Funkce.empty() || !d.Funkce[0].Text.empty())
        ChybaDefinice("První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!");
    for (int i = 1; i < static_cast<int>(d.Funkce.size()); ++i) {
        const std::string& text = d.Funkce[i].Text;
        if (text.empty())
            ChybaDefinice(FormatujText("Uživatelská funkce %d není definována - unita plgFunkce!", {cislo(i)}));
        // The trailing space is part of the 16 characters compared, so "create function " passes
        // and "CREATE FUNCTIONx" fails.
        if (!JmenaShodna(std::string_view(text).substr(0, 16), "CREATE FUNCTION "))
            ChybaDefinice(
                FormatujText("Uživatelská funkce %d nezačíná CREATE FUNCTION  - unita plgFunkce!", {cislo(i)}));
    }
}

// The prefix of a procedure's or function's name: everything up to and including the first "_".
std::string prefixNazvu(const std::string& nazev) {
    // Example: "dbo.hp_Uloz" gives "dbo.hp_"; a name without "_" gives an empty prefix.
    const auto p = nazev.find('_');
    return p == std::string::npos ? std::string() : nazev.substr(0, p + 1);
}

bool maIdentifikator(const std::string& nazev, const std::string& prefix, const std::string& identifikator) {
    // The prefix always comes from nazev, so substr starts within range. The identifier must
    // follow the prefix directly, ignoring case. Example: prefix "dbo.xp_" and identifier "AB"
    // accept "dbo.xp_abProc".
    const std::string_view zbytek = std::string_view(nazev).substr(prefix.size());
    return JmenaShodna(zbytek.substr(0, identifikator.size()), identifikator);
}

}  // namespace

void ChybaDefinice(const std::string& text) {
    // FatalniChyba reports the text first; the exception then unwinds the caller, so no check
    // continues past a fault.
    FatalniChyba("Chyba", text);
    throw TChybaDefinice(text);
}

void KontrolaGUIDAkce(std::string_view guid) {
    // The action-registration GUID is reserved, so no action may use it, in any letter case.
    if (JmenaShodna(guid, GUIDRegistraceAkci))
        ChybaDefinice("GUID akce nemůže být " + std::string(GUIDRegistraceAkci) + "!");
}

// Accepts ASCII letters, non-ASCII characters whose upper and lower case differ, "_" anywhere, and
// digits after the first character. An undecodable sequence is never a letter. Examples: "_a1"
// passes; "1a" and "a b" fail.
bool JePlatnyIdentifikator(std::string_view text) {
    std::size_t pos = 0;
    bool prvni = true;
    while (pos < text.size()) {
        bool platny = true;
        const char32_t c = utf8::decodeNext(text, pos, &platny);
        const bool pismeno = platny && ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                                        (c > 0x7F && utf8::toUpper(c) != utf8::toLower(c)));
        const bool cislice = c >= U'0' && c <= U'9';
        if (!(pismeno || c == U'_' || (!prvni && cislice))) return false;
        prvni = false;
    }
    // At this point the result is false only for empty text, since every other failure has already
    // returned.
    return !prvni;
}

void KontrolujDefinice(const TplgDefinicePluginu& d, std::span<const TplgHlaska> hlasky) {
    // The two lists pass through the checks in this order. Each check empties the lists it filled,
    // except kontrolaHlasek, whose seznam1 is emptied below.
    Seznam seznam1, seznam2;
    kontrolaHlasek(hlasky, seznam1, seznam2);
    seznam1.vyprazdni();  // list 2 keeps the message GUIDs for the browses
    kontrolaTabulek(d, seznam1);
    kontrolaSoudku(d, seznam1);
    kontrolaBrowse(d, seznam1, seznam2);
    kontrolaExtAkce(d, seznam1, seznam2);
    kontrolaExtAtributu(d, seznam1, seznam2);
    kontrolaExtTriggeru(d);
    kontrolaVazeb(d, seznam1);
    kontrolaZmen(d, seznam1);
    kontrolaProcedur(d);
    kontrolaFunkci(d);
}

void KontrolaDefinic() {
    // Runs at most once until ObnovKontroluDefinic. The flag is set before checking, so a check
    // that throws is not run again on the next call.
    if (kontrolaProvedena()) return;
    kontrolaProvedena() = true;
    KontrolujDefinice(Definice(), GplgHlasky);
}

void ObnovKontroluDefinic() { kontrolaProvedena() = false; }

void KontrolaPredchudceTabulky(TplgTabulka index, const std::string& tabulka, TplgTabulka predek) {
    // A lower index is required because DoplnDefiniceTabulek completes tables in index order, so
    // the predecessor is already complete when its columns are taken.
    if (index < predek) ChybaDefinice(FormatujText("Tabulka %s je definovana drive nez jeji predchudce. !", {tabulka}));
    if (index == predek) ChybaDefinice(FormatujText("Tabulka %s ma predchudce sama sebe. !", {tabulka}));
}

void KontrolaPrevzatehoAtributu(const std::string& tabulka, const std::string& sloupec) {
    // ID and BlokovaniEditoru can never be taken, so an inheriting table must list them in
    // VyjmuteAttrPredka.
    if (JmenaShodna(sloupec, "ID") || JmenaShodna(sloupec, "BlokovaniEditoru"))
        ChybaDefinice(FormatujText("Nelze převzít atribut %s (dědící tabulka %s)!", {sloupec, tabulka}));
}

void KontrolaAtributu(const std::string& tabulka, const TplgAtributTabulky& a, int pozice) {
    const std::string& s = a.JmenoSys;
    if (s.empty()) ChybaDefinice(FormatujText("Atribut č. %d musí mít jméno (tabulka:%s) !", {cislo(pozice), tabulka}));
    // chyba formats the message with the table and column names.
    auto chyba = [&](const char* format) { ChybaDefinice(FormatujText(format, {tabulka, s})); };
    // A leading "_" is allowed only with avJenVeView. ChybaDefinice above does not return, so s[0]
    // exists.
    if (s[0] == '_' && !(a.DalsiVlastnosti & avJenVeView)) chyba("Atribut %s.%s nesmí začínat na znak '_' !");
    if (s.find("__") != std::string::npos) chyba("Atribut %s.%s nesmí obsahovat kombinaci znaků __ !");
    if (utf8::length(s) > 127)
        ChybaDefinice(FormatujText("%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !", {tabulka, s, "127"}));
    if (!JePlatnyIdentifikator(s))
        chyba("%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !");
    if (a.Typ == taBlbe) chyba("Atribut %s.%s nema definovan typ !");
    if (a.Sumovat && !LzeSumovat(a.Typ)) chyba("SUMOVAT nemůže být u tohoto typu nastaveno !\r\r%s.%s");
    // A taBoolean column that is not computed may not allow NULL.
    if (a.Typ == taBoolean && a.Pocitany.empty() && a.NULL_ == nNULL)
        chyba("Atribut %s.%s typu taBoolean musí být nNOTNULL !");
    // Sized types need a Delka of 1 .. 255, and every other type must leave Delka at 0. Example:
    // taVarChar with 300 fails, and taInt with 10 fails.
    switch (a.Typ) {
    case taVarChar: case taChar: case taNVarChar: case taNChar: case taBinary: case taVarBinary: case taTime:
        if (a.Delka == 0) chyba("Atribut %s.%s nema definovanou delku !");
        if (a.Delka > 255)
            ChybaDefinice(FormatujText("Atribut %s typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než %d znaků!", {s, "255"}));
        break;
    default:
        if (a.Delka != 0)
            chyba("Atribut %s.%s ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !");
    }
}

void KontrolaAtributuID(TplgTabulka index, const TplgTabulkaDef& t) {
    // Tables flagged tvBezID need no ID column. All others need a column named ID in any letter
    // case.
    if (t.DalsiVlastnosti & tvBezID) return;
    for (const TplgAtributTabulky& a : t.Atributy)
        if (JmenaShodna(a.JmenoSys, "ID")) return;
    ChybaDefinice(FormatujText("Tabulka %s nemá atribut ID - unita plgTable (%d)!", {t.JmenoSys, cislo(index)}));
}

void KontrolaJmenaPrehledu(const TplgVychoziNastaveniBrowse& b) {
    // The public browse name is limited to 50 characters; JmenoView identifies the browse in the
    // message.
    if (utf8::length(b.Jmeno) > 50)
        ChybaDefinice(FormatujText("Verejne jmeno prehledu nesmi byt delsi jak %d znaku - unita plgBrowse (%s)!",
                                   {"50", b.JmenoView}));
}

void KontrolaVazby(const TplgVztahDef& v) {
    // Each name is required only for a direction whose type is not tvZadny, but the 100-character
    // limit applies either way.
    if (v.TypLP != tvZadny && v.NazevLP.empty())
        ChybaDefinice(FormatujText("Neni zadan nazev NazevLP - vazba %s", {v.GUIDVazby}));
    if (utf8::length(v.NazevLP) > 100)
        ChybaDefinice(FormatujText("NazevLP nesmi byt delsi jak %d znaku - vazba %s", {"100", v.GUIDVazby}));
    if (v.TypPL != tvZadny && v.NazevPL.empty())
        ChybaDefinice(FormatujText("Neni zadan nazev NazevPL - vazba %s", {v.GUIDVazby}));
    if (utf8::length(v.NazevPL) > 100)
        ChybaDefinice(FormatujText("NazevPL nesmi byt delsi jak %d znaku - vazba %s", {"100", v.GUIDVazby}));
}

// Replaces any earlier list, so duplicates are tracked from this call on.
void VytvorSeznamKontrol() { seznamKontrol() = std::make_unique<Seznam>(); }

void ZrusSeznamKontrol() { seznamKontrol().reset(); }

void KontrolaGUIDExterniAkce(const std::string& nazevSys, const std::string& guid, const std::string& trida) {
    // Without a list from VytvorSeznamKontrol, only the GUID's format is checked. With a list,
    // GUIDs must be unique across every call until ZrusSeznamKontrol.
    Seznam* seznam = seznamKontrol().get();
    if (seznam && seznam->obsahuje(guid))
        ChybaDefinice(FormatujText("Duplicitni GUID externi akce %s - trida %s !", {nazevSys, trida}));
    if (!platform::GUID::parse(guid))
        ChybaDefinice(FormatujText("Chybne GUID externi akce %s - trida %s !", {nazevSys, trida}));
    if (seznam) seznam->pridej(guid);
}

void KontrolaOmezeniDefault(const TplgTabulkaDef& t) {
    // Any coDefault in Constraints is a fault; a DEFAULT has to be given on the column itself.
    for (const TplgConstraintTabulky& c : t.Constraints)
        if (c.Typ == coDefault)
            ChybaDefinice("Tabulka: " + t.JmenoSys +
                          "\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v poli constraints)!");
}

// clustered is shared across the calls for one table and must start false for each table; a
// primary key counts as the clustered index. Example: coPrimaryKey followed by coIndexClustered
// fails on the second call.
void KontrolaOmezeni(const TplgTabulkaDef& t, const TplgConstraintTabulky& c, bool& clustered) {
    const std::string tab = "Tabulka: " + t.JmenoSys;
    if (c.Typ == coCheck && c.JmenoSys.empty()) ChybaDefinice(tab + "\rIntegritní omezení typu CHECK musí mít název!");
    if (c.Typ == coPrimaryKey || c.Typ == coIndexClustered) {
        if (clustered)
            ChybaDefinice(tab + "\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY KEY=clustered index)!");
        clustered = true;
    }
    // Key and index kinds need Atributy, CHECK and DEFAULT need Vyraz, and a foreign key needs its
    // own columns, the foreign table and the foreign columns.
    if ((c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coIndex || c.Typ == coIndexClustered) &&
        c.Atributy.empty())
        ChybaDefinice("Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\r" + tab +
                      " (coPrimaryKey, coUnique, coIndex, coIndexClustered)");
    if ((c.Typ == coCheck || c.Typ == coDefault) && c.Vyraz.empty())
        ChybaDefinice("Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\r" + tab +
                      " (coDefault, coCheck)");
    if (c.Typ == coForeignKey && (c.VlastniAtributy.empty() || c.CiziTabulka.empty() || c.CiziAtributy.empty()))
        ChybaDefinice("Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo "
                      "CiziAtributy!\r" + tab + " (coForeignKey)");
}

void KontrolaNazvuOmezeni(const TplgTabulkaDef& t, const TplgConstraintTabulky& c) {
    if (c.JmenoSys.empty()) return;
    const std::string zahlavi = "Tabulka: " + t.JmenoSys + ", Constraint: " + c.JmenoSys + "\r";
    bool prefixOK = false;
    // A name must begin with one of these codes followed by "__", compared case-sensitively,
    // though the code need not match the constraint's type. Primary key, unique and foreign key
    // constraints may not carry a name at all.
    for (std::string_view p : {"PK", "UQ", "CK", "FK", "DF", "IX", "IC", "IU"})
        if (zacina(c.JmenoSys, std::string(p) + "__")) prefixOK = true;
    if (!prefixOK) ChybaDefinice(zahlavi + "Nesoulad integritních omezení!");
    if (c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coForeignKey)
        ChybaDefinice(zahlavi + "Integritni omezení nesmí mit nadefinováno název - generuje se automaticky!");
}

void KontrolaTriggeru(const std::string& nazev) {
    // Only the upper-case "ET_" is rejected, since zacina compares case-sensitively.
    if (zacina(nazev, "ET_")) ChybaDefinice(nazev + " - název triggeru nesmí začínat na \x01" "et_\x01 !");
}

void KontrolaProcedury(const std::string& nazev) {
    const std::string prefix = prefixNazvu(nazev);
    if (prefix.empty()) ChybaDefinice(nazev + " - chybí prefix v názvu uložené procedury!");
    const std::string& identifikator = PluginKonfig().PluginIdentifikator();
    // When a plug-in identifier is set, a procedure prefixed "dbo.hp_" or "dbo.ep_" (in any case)
    // may omit it. Every other prefix must be followed by the identifier.
    if (!identifikator.empty() && !JmenaShodna(prefix, "dbo.hp_") && !JmenaShodna(prefix, "dbo.ep_") &&
        !maIdentifikator(nazev, prefix, identifikator))
        ChybaDefinice(nazev + FormatujText(" - chybí identifikátor '%s' v názvu uložené procedury!", {identifikator}));
}

void KontrolaFunkce(const std::string& nazev) {
    const std::string prefix = prefixNazvu(nazev);
    if (prefix.empty()) ChybaDefinice(nazev + " - chybí prefix v názvu uživatelské funkce!");
    // Functions have no exempt prefix. "dbo.hf_" is forbidden, and when an identifier is set it
    // must follow the prefix.
    if (JmenaShodna(prefix, "dbo.hf_")) ChybaDefinice(nazev + " - uživatelská funkce nesmí začínat prefixem 'hf_'!");
    const std::string& identifikator = PluginKonfig().PluginIdentifikator();
    if (!identifikator.empty() && !maIdentifikator(nazev, prefix, identifikator))
        ChybaDefinice(nazev + FormatujText(" - chybí identifikátor '%s' v názvu uživatelské funkce!", {identifikator}));
}

}  // namespace plg
