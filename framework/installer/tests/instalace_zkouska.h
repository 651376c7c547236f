#pragma once
// The fixture of the installer's tests: a plug-in "Lessar" with the table prefix "Ext", its
// definitions given by the test, completed and with their constraints prepared, the legislation
// 0, and a host double over a scripted database. A definition fault is recorded, not fatal.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/definice.h"
#include "framework/installer/instalace_sql.h"
#include "host/host_double.h"

namespace plg::zkouska {

class KonfigInstalace : public TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Lessar EDI"; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0E1B2C3D-4E5F-6071-8293-A4B5C6D7E8F3}");
        FPluginSystemoveJmeno = "Lessar";
        FPluginClassName = "Plugin";
        FPluginPrefixTabulek = "Ext";
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    }
    std::string PartnerIdentification() const override { return "Výrobce"; }
};

inline TplgAtributTabulky sloupec(const char* jmeno, TplgTypAtributu typ, int delka = 0, TplgNULL n = nNic) {
    TplgAtributTabulky a;
    a.JmenoSys = jmeno;
    a.Typ = typ;
    a.Delka = static_cast<std::int16_t>(delka);
    a.NULL_ = n;
    return a;
}

class InstalaceTest : public testing::Test {
protected:
    // The definitions of the test; called before SetUp completes them.
    static inline std::function<TplgDefinicePluginu()> definice;

    void Priprav(std::function<TplgDefinicePluginu()> d) {
        definice = std::move(d);
        NastavZdrojDefinic([] { return definice(); });
        DoplnDefiniceTabulek(Definice());
        InicializujOmezeni();
    }

    void SetUp() override {
        PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigInstalace>(); };
        p.verzePluginu = 0x0000100202603006LL;
        NastavProfil(p);
        NahradPluginKonfig(VytvorKonfiguraci<KonfigInstalace>());
        previous_ = NastavFatalniHandler(
            [this](const std::string& caption, const std::string& text) { chyby.push_back(caption + ": " + text); });
        NastavLegislativuInstalace(0);
        hd->setVerzeSQLServeru(0x0F000000);
    }
    void TearDown() override {
        NastavFatalniHandler(previous_);
        NastavZdrojDefinic(nullptr);
    }

    std::vector<std::string> chyby;
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};

private:
    FatalniHandler previous_;
};

}  // namespace plg::zkouska
