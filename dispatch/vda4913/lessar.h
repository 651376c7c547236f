#pragma once
// The VDA 4913 writer (export types 0, 1, 2, 15, 23, 26, 31 and 38): one transmission file per
// delivery note, or one per contract external number of the note for the own organisation that
// splits them. It reads the note through its header query, counts the package units, checks the
// note, chooses folder, number and file name, writes records 711 to 719 (vda4913_vety.h) from
// the group, item and packaging queries and the item-and-package structure (loaded once for all
// the messages of the note), saves the file and stores the message number and the export time.
// Relies on the writer base (edi_export.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dispatch/export/edi_export.h"
#include "dispatch/structure/struktura_polozek.h"
#include "host/helios.h"

namespace lessar {

class TLessar : public TEdiExport {
public:
    using TEdiExport::TEdiExport;

    // Writes the file or files of IDDoklad; raises with a message text on failure. The host
    // browse is refreshed on every way out.
    void ExportEDI() override;

    // The registration number of the own organisation that gets one file per contract number.
    static constexpr const char* kICORozdeleni = "64190358";

    // The statements, as they are sent. kontrakt: the message's contract number in split mode.
    static std::string SqlHlavicka(int idDoklad, bool povolitNerealizovany, bool jmenoDleMU,
                                   int datumProEDI, bool rozdeleni, const std::string& icoVlastni);
    static std::string SqlPocetBaleni(int idDoklad, const std::optional<std::string>& kontrakt,
                                      bool vynechatSarze);
    static std::string SqlCisloZpravy(int idOrg);
    static std::string SqlSkupiny(int idDoklad, int typExport, const std::string& icoVlastni,
                                  const std::optional<std::string>& kontrakt);
    static std::string SqlPolozky(int idDoklad, int typExport, const std::string& kontraktSkupiny,
                                  bool vynechatSarze, const std::string& zemePuvodu);
    static std::string SqlObaly(int idKmenZbozi, int idPolozky, int idSarze);

protected:
    // Set by a test only: the note's structure is loaded afresh for every message, as it was
    // before the messages shared one, so that the files of both ways can be compared.
    bool ReloadStructureEachMessage = false;

private:
    // The item-and-package structure of the note, loaded at its first message and lent to the
    // others: it reads the note alone, never the message's contract, and nothing a message
    // stores changes what the records take from it.
    struct SdilenaStruktura {
        int idDoklad = 0;
        std::unique_ptr<TStrukturaPolozek> struktura;
        // The rows a message has marked used: the next message unmarks only these, so that a
        // note of many messages is not walked whole for each.
        std::vector<TBaleni*> pouzite;
        // The positions of the structure's pallets in its package list by their IDObalu, made
        // when the first item's packaging is written from the structure.
        std::optional<std::unordered_map<std::int32_t, std::vector<std::size_t>>> palety;
    };

    // The working data of one message.
    struct Zprava {
        std::vector<std::string> vety;
        int pocet713 = 0, pocet714 = 0, pocet715 = 0;
        double cisloRadku = 0, nasobitel = 1;
        int typOrg = 0;  // the contract organisation's export type
        bool vynechatObal = false, vynechatSarze = false, vynechatMezeru = false;
        std::optional<std::string> kontrakt;  // split mode: the message's contract number
        platform::DateTime datum;
        std::string druhExpedice, extCisloVlastOrg;
        SdilenaStruktura* struktura = nullptr;  // the note's, every row unused at the start
    };

    void ExportujZpravu(const host::HeQuery& h, bool rozdeleni, std::string& adresar,
                        SdilenaStruktura& struktura);
    // Records 713 to 716 of the message (groups, items and packaging).
    void ZapisSkupiny(Zprava& z);
    void ZapisPolozku(Zprava& z, const host::HeQuery& p);
    void ZapisObalyA(Zprava& z, std::int32_t idPolozky, const std::string& sarze);
    void ZapisObalyB(Zprava& z, const host::HeQuery& p);
};

}  // namespace lessar
