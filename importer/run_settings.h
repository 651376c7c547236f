#pragma once
// The run's settings, read once at start-up from the importer's INI file.

#include <string>

namespace tamrok {

struct RunSettings {
    // [Odvolavky]
    std::string AdrOdvolavek;                 // import folder, ends with "/" when set
    std::string AdrZaloh;                     // backup folder ("/" appended); empty: delete
    std::string AdrChyb;                      // error folder ("/" appended); empty: file stays
    std::string MaskaOdv = "*.*";
    std::string PrefixDodListu;
    bool NactiDodList = true;
    bool DohledejDodListZFaktury = false;
    bool AutoImport = false;
    std::string Logovani;                     // "1" keeps the run log
    std::string Identifikator;
    bool KontolovatExtCisloVlastniOrg = false;
    bool PrefixDLDynamickyNa9Zn = false;
    bool NacitatBackOrder = true;
    int UpravaExtMistaUrceni = 0;
    std::string NeimportovatOdvolavkyObsahujiciText;
    bool SloucitStejnyTerminOd = false;
    bool ExterniCisloZbozi_OrezavatNuly = true;
    bool NulovatZaporneMnozstvi = false;
    bool GenerovatCisloOvolavkyHeliosem = false;
    bool GenerovatCisloOvolavkyHeliosemVDA4915 = false;
    bool PrednabizetPosledniDodaciListPriAutoimportu = true;
    bool PridatRozdilMeziOcekavanoDodano = false;
    // KonverzeCislaOdvolavky is read from the INI file at each use: ReaderContext.

    // [SQL]
    std::string Server;
    std::string DBName;
    std::string Login;                        // empty: integrated authentication
    std::string Passw;                        // not trimmed

    // [Mail]
    std::string AdrPostovnihoServeru;
    std::string EMail;
    std::string ProfilDBMailu;

    // The INI file the settings came from (as the run opened it).
    std::string IniFile;
};

// Reads every key of the file (a missing file gives every default). The file is the one named
// when it exists, else the first of its folder whose name differs only in letter case
// (platform::findFileIgnoreCase).
RunSettings ReadRunSettings(const std::string& iniFile);

// KonverzeCislaOdvolavky of section Odvolavky, read from the file now (default 0).
int ReadKonverzeCislaOdvolavky(const std::string& iniFile);

}  // namespace tamrok
