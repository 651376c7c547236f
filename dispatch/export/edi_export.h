#pragma once
// The base of the message writers: one writer exports one delivery note. The base reads the
// plug-in's INI settings (Lessar.ini beside the host program, section "Lessar") and the note's
// contract settings, chooses the output folder, the file name and the next message number, and
// offers what the writers share: saving the message lines, storing the message number and the
// export time, and the value of a computed user attribute.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/helios.h"
#include "platform/files.h"
#include "platform/variant.h"

namespace lessar {

class TEdiExport {
public:
    // Reads the settings and chooses folder, file name and message number. Fails with the
    // host's SQL error when its query fails.
    TEdiExport(const host::Helios& aHelios, int aIDDoklad, std::uint8_t aTypExport);
    virtual ~TEdiExport();
    TEdiExport(const TEdiExport&) = delete;
    TEdiExport& operator=(const TEdiExport&) = delete;

    // Writes the message of IDDoklad.
    virtual void ExportEDI() = 0;

    const host::Helios& Helios() const { return FHelios; }

    // The output folder, ending in "/" when not empty.
    const std::string& AdresarOut() const { return FAdresarOUT; }
    void SetAdresarOut(const std::string& Value);

    // Writes the message lines for AdresarOut + FFileOut in the ANSI code page (see the .cpp).
    // The list is left holding the lines as written. The file is written complete under a hidden
    // temporary name beside its target; LogujExport gives it its name.
    void UlozSoubor(std::vector<std::string>& aStrList);

    // Stores CisloZpravy on the contract organisation and the export time on the note, and only
    // then gives the file that UlozSoubor wrote its name, replacing an earlier file of that name.
    // When the store fails, the written file is dropped and the folder keeps what it held, an
    // earlier file of that name included: no file of a number that was not stored leaves the
    // house, and no earlier message is lost.
    void LogujExport();

    // Value of a computed user attribute of one row; false (aHodnota unchanged) when the
    // attribute has no definition.
    bool HodnotaDefSloupce(const std::string& aTabulka, const std::string& aSloupec, int aID,
                           platform::Variant& aHodnota);

    // Records an export as a host document linked to the note, when LogovatExportDoDokumentu
    // is set in the INI file.
    static void ZapisLogExportu(const host::Helios& aHelios, int aIDDoklad);

    // The plug-in's INI file: the host program's folder followed by "Lessar.ini".
    static std::string CestaIni();
    // The folder of the host program (ending in "/"); empty, the default, stands for the
    // folder of the running executable. Tests that stand in for the host set their own.
    static void NastavSlozkuHostitele(std::string folder);
    // The full path of the message file; fails when the file name is no plain name.
    std::string CestaSouboru() const;

    // The text of the batches, as they are sent. Without a contract organisation (idOrg 0)
    // the store batch leaves the organisations' rows alone and stores the export time only.
    static std::string SqlNastaveniDokladu(int idExterniAkce, int idDoklad, bool jmenoDleMU);
    static std::string SqlLogujExport(int idOrg, int cisloZpravy, int idDoklad);
    static std::string SqlZapisLogExportu(int idDoklad);

    // What the export run shows beside "OK" on the note's row (such as a message number that
    // could not be stored, or leftovers of killed exports removed from the folder), and after the
    // message of a failure; empty normally.
    std::string Poznamka;

protected:
    // Writes the text for the path in the ANSI code page, complete, under a hidden temporary
    // name; LogujExport gives it the path once the number is stored. A file written and never
    // stored is removed with the writer.
    void UlozText(const std::string& cesta, const std::string& text);
    // Adds a sentence to Poznamka.
    void PridejPoznamku(const std::string& veta);

    host::Helios FHelios;
    std::string FAdresarOUT;

public:
    std::string FFileOut;
    bool INI_Par_VynechatSarzi = false;
    bool INI_Par_VynechatObal = false;
    bool INI_Par_VynechatMezeru714_03 = false;
    std::string INI_PrefixSouboru;
    std::string PrefixSouboru;
    std::string INI_PriponaSouboru;
    std::string PriponaSouboru;
    std::string INI_ZemePuvodu = "999";
    bool INI_JmenoSouboruDleMU = false;
    bool INI_PovolitNerealizovanyVydej = false;
    bool INI_OdradkovatVety = false;
    int INI_DatumProEDI = 0;
    std::string INI_AdresarOUT;
    bool INI_VDA4987_PridatHmotnostiBaleni = true;
    std::string INI_VDA4987_Nahradit0HmotnostTextem;
    bool INI_DESADV_NahraditDatRealDatPor = false;
    bool INI_B_EdiNedavatEnterNaKonecSouboru = false;
    int IDOrg = 0;
    int CisloZpravy = 0;
    std::uint8_t TypExport = 0;
    int IDDoklad = 0;
    std::string ICOVlastni;

private:
    std::unique_ptr<platform::StagedFile> FSoubor;  // the file UlozSoubor wrote, until LogujExport
    // The folders whose leftovers of killed exports this writer has removed: once a folder.
    std::unordered_set<std::string> FUklizeneSlozky;
};

}  // namespace lessar
