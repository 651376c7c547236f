#pragma once
// TplgAkcePrehledu: the base of every action module. A module is the set of actions the plug-in
// offers on one browse: created by the dispatcher for one host command, asked to run the action
// of a GUID, and freed. Derived modules register their actions in their constructors
// (PridejAkci, PridejAkciText); the generic New, Edit and Delete register themselves when the
// own browse's definition gives them a GUID.
//
// The generic editor's data side lives here: the editing dataset over one row of the browse's
// main table, its preparation, the record lock in the column BlokovaniEditoru, and the
// generated INSERT, UPDATE and DELETE batches. The editor window itself is created from the
// browse's editor class (TplgFormTrida) and shown modally.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/definice_tabulek.h"
#include "framework/core/editacni_dataset.h"
#include "framework/definitions/plg_ladit.h"
#include "framework/definitions/plg_type.h"
#include "host/helios.h"
#include "platform/variant.h"

namespace plg {

// A handler of one action: a method of the module without arguments.
using TplgJednaAkce = std::function<void()>;

// When the installer writes an action's parameters into its TabExtKom row.
enum TKdyZapsatParametry : std::uint8_t { kzpNikdy, kzpInsert, kzpInsertUpdate };

// One registered action.
struct TplgAkctionContainer {
    std::string NazevSys;
    std::string Nazev;
    TplgTxt NazevTxt = 0;
    TplgJednaAkce Akce;
    std::string GUID;
    std::int32_t HotKey = 0;  // virtual-key code, 0: none
    bool Verejna = false;
    std::string NazevPodmenu;
    TplgTxt NazevPodmenuTxt = 0;
    TKdyZapsatParametry KdyZapsatParametry = kzpNikdy;
    std::string Parametry;
    bool PridatOddelovacMenu = false;
    std::string Napoveda;
    TplgTxt NapovedaTxt = 0;
};

class TplgAkcePrehledu;

// The editor window of a browse, as the generic New and Edit use it. The window is made over
// the editing dataset for the module and its host context (the framework's standard editor,
// TfrmPlgEditor in framework/ui/editor_okno.h, does that in its constructor, PripravEditor).
class TplgEditorOkno {
public:
    virtual ~TplgEditorOkno() = default;
    virtual int ShowModal() = 0;
    // The framework's standard editor window, and whether the row has unsaved changes in it.
    virtual bool JeStandardniEditor() const { return false; }
    virtual bool EditorMaZmeny() const { return false; }
};

// The class reference of an editor window: its class name and its constructor.
struct TplgFormTrida {
    std::string Jmeno;
    std::function<std::unique_ptr<TplgEditorOkno>(TplgQuery& data, TplgAkcePrehledu& modul, const host::Helios& helios)>
        Vytvor;
};

// The class reference of editor window class T (constructible from the dataset, the module and
// the host context).
template <class T>
const TplgFormTrida* TridaEditoru(std::string_view jmeno) {
    static const TplgFormTrida trida{
        std::string(jmeno),
        [](TplgQuery& d, TplgAkcePrehledu& m, const host::Helios& h) -> std::unique_ptr<TplgEditorOkno> {
            return std::make_unique<T>(d, m, h);
        }};
    return &trida;
}

// The class reference of an action module: its class name and its (virtual) constructor.
struct TplgAkceTrida {
    std::string Jmeno;
    std::function<std::unique_ptr<TplgAkcePrehledu>(const host::Helios&, TplgBrowse, TplgFormClass)> Vytvor;
};

// The class reference of module class T (constructible from Helios, browse and editor class).
template <class T>
const TplgAkceTrida* TridaAkci(std::string_view jmeno);

// Tag of the editing dataset: the low byte tells a new row from an edited one; the value
// EditorZamceno is added when another user holds the row's lock.
inline constexpr int EditorNovaVeta = 0xAA;
inline constexpr int EditorOprava = 0x55;
inline constexpr int EditorZamceno = 0x100;

// Builds the script that registers a module's actions (answer to GUIDRegistraceAkci); set by
// the installer. Without one the answer is empty.
using TSkriptRegistraceAkci = std::function<std::string(
    const host::Helios&, const std::vector<std::unique_ptr<TplgAkctionContainer>>&, const std::string& trida)>;
void NastavSkriptRegistraceAkci(TSkriptRegistraceAkci skript);

class TplgAkcePrehledu : public TplgAkcePrehleduBase {
public:
    // A module of an own browse (the empty browse for a host browse).
    TplgAkcePrehledu(const host::Helios& aHelios, TplgBrowse aBrowse, TplgFormClass aPlgEditorClass);
    ~TplgAkcePrehledu() override;
    TplgAkcePrehledu(const TplgAkcePrehledu&) = delete;
    TplgAkcePrehledu& operator=(const TplgAkcePrehledu&) = delete;

    // Creation for a host browse: the class's constructor with the empty browse and the
    // binding's editor class.
    static std::unique_ptr<TplgAkcePrehledu> CreateTab(TplgAkcePrehleduBaseClass trida, const host::Helios& aHelios,
                                                       const TplgExtAkceDef& aExtAkceDef);

    // For GUIDRegistraceAkci the registration script of the module's actions; for any other
    // GUID runs the action registered under it (ignoring case; the first of equal GUIDs) and
    // returns an empty text. An unknown GUID runs nothing.
    std::string SpustAkci(const std::string& GUIDAkce);

    TplgBrowse Browse() const { return FBrowse; }
    const host::Helios& Helios() const { return FHelios; }
    TplgTabulka HlavniTabulka() const { return FTabulka; }
    TplgEditorOkno* PlgEditor() const { return FPlgEditor.get(); }
    const TSetrideneAtributy& SetrideneAtributy() const { return FSetrideneAtributy; }
    const std::vector<std::unique_ptr<TplgAkctionContainer>>& SeznamAkci() const { return FSeznamAkci; }
    // The editing dataset (only during the generic New or Edit).
    TplgQuery* EditacniDataset() const { return FMemDataSet.get(); }
    const platform::Variant& LastID() const { return FLastID; }
    // The class name (from the class reference the module was created through).
    std::string NazevTridy() const;

    // ---- current and marked rows of the host browse ----
    // The current row's ID; nothing when the host has none. Raises std::runtime_error when the
    // host hands over something that is not an integer.
    std::optional<std::int64_t> AktualniID() const;
    // The marked rows' IDs in the host's order; each parsed as an integer (std::runtime_error
    // names an item that is not one).
    std::vector<std::int64_t> OznaceneID() const;
    // The marked rows or, when none is marked, the current row; empty without either.
    std::vector<std::int64_t> OznaceneNeboAktualni() const;

    // ---- services for derived modules ----
    // The ID of the header row for a browse of lines opened under a header browse: the open
    // editor's "ID" of the owner's module, else the owner's current row. False (after showing
    // an error) when the context has no owner.
    bool GetIDHlavicky(std::int32_t& IDHlavicky) const;
    bool NastavIDHlavickyDoRadku(TplgPole& FieldNaRadku) const;
    // The first free number of a column within AMin..AMax (dbo.hp_NajdiPrvniVolny); -1 when none,
    // when AMax < AMin or the table has no system name (then nothing runs).
    int NajdiPrvniVolny(TplgTabulka ATabulka, const std::string& AAtribut, const std::string& AWHERE, int AMin,
                        int AMax, bool APlnitMezery) const;
    static bool FieldWasChanged(const TplgPole& F) { return F.ZmenaOznacena; }
    // The delete batch of the table with one "%s" left for the row ID (see DoplnIDDoSkriptu).
    static std::string SqlMazaniZaznamu(TplgTabulka tabulka, bool sKontrolouBlokovani);
    // The delete batch with the ID in place of its "%s".
    static std::string DoplnIDDoSkriptu(const std::string& skript, std::int64_t id);

    // ---- the generic actions (derived modules may replace them) ----
    virtual bool JeVlastniPrehled() const;
    virtual void ActionNew();
    virtual void ActionEdit();
    virtual void ActionDelete();
    virtual std::string AfterInsertSkript() { return {}; }
    virtual std::string AfterUpdateSkript() { return {}; }
    // A new row is prepared; Prerusit stops the New.
    virtual void OnNovaVeta(TplgQuery& AFields, bool& Prerusit, bool PrvniPruchod) {}

    // ---- the generic editor's data side (public for the editor window and tests) ----
    bool MuzeEditovat(bool sAktualnimRadkem) const;
    void VytvorEditacniDataset();
    bool PripravNovouVetu();
    bool PripravOpravu();
    void NactiVetu(const std::string& id);
    // Arms saving and takes the editor lock; true when the lock applies to the row.
    bool ZamkniVetu(bool ulozit);
    void PredUlozenimVety(TplgQuery& data);
    void PoZruseniEditace(TplgQuery& data);
    void ZobrazEditor();
    void ZrusEditacniDataset();
    // The SQL literal of a field's value.
    static std::string HodnotaPoleSql(const TplgPole& pole);

    // The class reference the module was created through (set by TridaAkci's constructor).
    TplgAkcePrehleduBaseClass FTrida = nullptr;

protected:
    // Registers an action with captions by message number.
    void PridejAkci(const std::string& NazevSys, TplgTxt NazevTxt, TplgJednaAkce Akce, const std::string& GUID,
                    TplgTxt NazevPodmenuTxt, std::int32_t HotKey, TKdyZapsatParametry KdyZapsatParametry,
                    const std::string& Parametry, bool PridatOddelovacMenu, TplgTxt NapovedaTxt, bool Verejna);
    // Registers an action with literal captions.
    void PridejAkciText(const std::string& NazevSys, const std::string& Nazev, TplgJednaAkce Akce,
                        const std::string& GUID, const std::string& NazevPodmenu, std::int32_t HotKey,
                        TKdyZapsatParametry KdyZapsatParametry, const std::string& Parametry, bool Verejna);

private:
    void PridejPole(const TplgAtributTabulky& a);
    void VycistiZmeny();
    void PrazdnaVeta();
    void OznacZmenuPole(TplgPole& pole);
    void ObnovPrehledPoEditaci();
    bool JeNovaVeta() const;
    bool StandardniEditorSeZmenami() const;

    TplgBrowse FBrowse = 0;
    TplgTabulka FTabulka = 0;
    TSetrideneAtributy FSetrideneAtributy;
    std::vector<std::unique_ptr<TplgAkctionContainer>> FSeznamAkci;
    std::unique_ptr<TplgQuery> FMemDataSet;
    std::unique_ptr<TplgEditorOkno> FPlgEditor;
    host::Helios FHelios;
    platform::Variant FLastID = platform::Variant::null();
    TplgFormClass FPlgEditorClass = nullptr;
};

template <class T>
const TplgAkceTrida* TridaAkci(std::string_view jmeno) {
    static const TplgAkceTrida trida{
        std::string(jmeno), [](const host::Helios& h, TplgBrowse b, TplgFormClass e) -> std::unique_ptr<TplgAkcePrehledu> {
            auto m = std::make_unique<T>(h, b, e);
            m->FTrida = TridaAkci<T>({});
            return m;
        }};
    return &trida;
}

// The host's ID of a row as an integer: nothing for Null, Empty or a blank text; raises
// std::runtime_error for anything that is not an integer.
std::optional<std::int64_t> IDZHostitele(const platform::Variant& id);
// A comma list of IDs from the host parsed into integers (blank items are skipped).
std::vector<std::int64_t> IDZSeznamu(std::string_view seznam);

}  // namespace plg
