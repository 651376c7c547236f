#include "dispatch/packaging/poradi_pohybu.h"

#include <exception>

#include "framework/core/akce_prehledu.h"
#include "framework/core/sql_helpers.h"

namespace lessar {

namespace {

const char* const kSeznamID = "#ZtabSeznamID";

// The marked lines or, when none is marked, the current line, as a comma list of integers;
// empty without either.
std::string oznaceneNeboAktualni(const host::Helios& h) {
    std::vector<std::int64_t> ids = plg::IDZSeznamu(h.VratOznaceneID());
    if (ids.empty())
        if (auto id = plg::IDZHostitele(h.VratAktualniID())) ids.push_back(*id);
    std::string seznam;
    for (std::int64_t id : ids) {
        if (!seznam.empty()) seznam += ",";
        seznam += std::to_string(id);
    }
    return seznam;
}

}  // namespace

std::string TAkcePoradiPohybu::SqlGenerujPoradi() {
    // The inserts and updates of all lines are stored together or not at all.
    return plg::SqlAsOneUnit(plg::SpojCR({
        "DECLARE @ID INT, @Poradi INT",
        "SET @Poradi=1",
        "DECLARE CurPoradi CURSOR LOCAL FAST_FORWARD FOR SELECT ID FROM #ZtabSeznamID",
        "OPEN CurPoradi",
        "FETCH NEXT FROM CurPoradi INTO @ID",
        "WHILE @@FETCH_STATUS=0",
        "BEGIN",
        "  IF NOT EXISTS(SELECT * FROM TabPohybyZbozi_Ext WHERE ID=@ID) INSERT TabPohybyZbozi_Ext(ID) VALUES(@ID)",
        "  UPDATE TabPohybyZbozi_Ext SET _Lessar_PoradoveCislo=@Poradi WHERE ID=@ID",
        "  SET @Poradi=@Poradi+1",
        "  FETCH NEXT FROM CurPoradi INTO @ID",
        "END",
        "CLOSE CurPoradi",
        "DEALLOCATE CurPoradi",
    }));
}

std::string TAkcePoradiPohybu::SqlZmenaPoradi(std::int64_t idPohybu, int krok) {
    // The update names the number it read: a line without number (NULL, read as 1) or without
    // extension row (@IDPohybyZbozi NULL) matches nothing and keeps what it has.
    const bool minus = krok < 0;
    return plg::SpojCR({
        "DECLARE @ID int, @Poradi int, @IDPohybyZbozi int ",
        "SET @ID=" + std::to_string(idPohybu),
        "SELECT @Poradi=isnull(_Lessar_PoradoveCislo,1), @IDPohybyZbozi=ID FROM TabPohybyZbozi_Ext WHERE ID=@ID ",
        std::string(minus ? "IF @Poradi>1 " : "") + "UPDATE TabPohybyZbozi_Ext SET _Lessar_PoradoveCislo=@Poradi" +
            (minus ? "-1" : "+1") + " WHERE ID=@IDPohybyZbozi AND _Lessar_PoradoveCislo=@Poradi",
    });
}

void TAkcePoradiPohybu::AkceGenerujPoradiProOznacene(const host::Helios& aHelios) {
    const std::string seznam = oznaceneNeboAktualni(aHelios);
    if (seznam.empty()) return;  // no line to number
    std::exception_ptr chyba;
    try {
        plg::NaplnTempTabulkuID(aHelios, seznam, kSeznamID);
        aHelios.ProvedSQL(SqlGenerujPoradi());
    } catch (...) {
        chyba = std::current_exception();
    }
    // In every case the table goes and the browse shows what is stored; the first failure is
    // the one the user sees.
    try {
        plg::ZrusTempTabulku(aHelios, kSeznamID);
    } catch (...) {
        if (!chyba) chyba = std::current_exception();
    }
    try {
        aHelios.ObnovPrehled(-1);
    } catch (...) {
        if (!chyba) chyba = std::current_exception();
    }
    if (chyba) std::rethrow_exception(chyba);
}

void TAkcePoradiPohybu::AkceSnizeniPoradi(const host::Helios& aHelios) {
    const auto id = plg::IDZHostitele(aHelios.VratAktualniID());
    if (!id) return;
    aHelios.ProvedSQL(SqlZmenaPoradi(*id, -1));
    aHelios.ObnovPrehled(-1);
}

void TAkcePoradiPohybu::AkceZvyseniPoradi(const host::Helios& aHelios) {
    const auto id = plg::IDZHostitele(aHelios.VratAktualniID());
    if (!id) return;
    aHelios.ProvedSQL(SqlZmenaPoradi(*id, +1));
    aHelios.ObnovPrehled(-1);
}

}  // namespace lessar
