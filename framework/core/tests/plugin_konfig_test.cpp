/*
 * Tests the plug-in configuration base. It covers how VytvorKonfiguraci validates the identity a
 * derived class sets, which defaults and derived names the base supplies, and how
 * NahradPluginKonfig swaps the current configuration. KonfigZTestu copies its identity from a
 * static KonfigValues, so a test edits those values before creating a configuration. The fixture
 * resets the values and saves the global profile and fatal handler in SetUp, and TearDown restores
 * both. create() turns a validation halt into its text, checking that the handler ran once with
 * caption "Chyba" and that the thrown TChybaKonfigurace carries the same text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/core/plugin_konfig.h"

namespace {

// The identity a test gives KonfigZTestu.
struct KonfigValues {
    platform::GUID classId = platform::guid("{11111111-2222-3333-4444-555555555555}");
    std::string systemName = "Test";
    std::string className = "Trida";
    std::string publicName = "Testovací plugin";
    std::string prefix = "Ext";
    // Nonzero by default, so the host-minimum check passes unless a case zeroes it.
    std::int64_t minHost = 0x0000010020080601LL;
    // Zero by default; a case sets it alone to show that either host minimum satisfies the check.
    std::int64_t minHost3 = 0;
    std::optional<std::int32_t> minSql;  // nothing: keep the default
    // Empty by default, so the derived auto-import names for forms stay empty (see
    // DefaultsAndDerivedNames).
    std::string formsBase, filtersBase, copiesBase;
};

// A configuration whose identity a test sets through its values.
class KonfigZTestu : public plg::TPluginKonfigBase {
public:
    using Values = KonfigValues;
    // Static inline so that NastavIdentituPluginu, which takes no arguments, can read what the
    // running test set. One instance is shared by all tests, so SetUp and each validation case
    // reset it.
    static inline Values values;

    std::string GetPluginVerejneJmeno() const override { return values.publicName; }
    // The SQL minimum is assigned only when set, so otherwise the base's default survives;
    // DefaultsAndDerivedNames reads that default as 0x0A0009E3.
    void NastavIdentituPluginu() override {
        FPluginClass_ID = values.classId;
        FPluginSystemoveJmeno = values.systemName;
        FPluginClassName = values.className;
        FPluginPrefixTabulek = values.prefix;
        FPluginMinimalniPozadovanaVerzeHeliosu = values.minHost;
        FPluginMinimalniPozadovanaVerzeHeliosu_ver3 = values.minHost3;
        if (values.minSql) FPluginMinimalniPozadovanaVerzeSQLServeru = *values.minSql;
        FPluginAutoImp_FileName_Formulare = values.formsBase;
        FPluginAutoImp_FileName_Filtry = values.filtersBase;
        FPluginAutoImp_FileName_Opisy = values.copiesBase;
    }
    std::string PartnerIdentification() const override { return "Partner"; }
};

// A configuration that notes its number when it is freed.
class KonfigSeZnamenim : public KonfigZTestu {
public:
    // Numbers of destroyed instances, in destruction order. The vector persists across tests, so a
    // test clears it before use.
    static inline std::vector<int> uvolnene;
    explicit KonfigSeZnamenim(int cislo) : cislo_(cislo) {}
    // Records only on destruction, so a test can see which configuration a replacement freed.
    ~KonfigSeZnamenim() override { uvolnene.push_back(cislo_); }

private:
    int cislo_;
};

class KonfiguraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets the identity values so a change made by the previous test cannot leak in.
        KonfigZTestu::values = {};
        // The profile is global; saving it here lets TearDown undo tests that call NastavProfil.
        saved_ = plg::Profil();
        // The new handler only counts and records, so a validation fault is observed instead of
        // ending the run. The old handler is kept for TearDown.
        previous_ = plg::NastavFatalniHandler([this](const std::string& caption, const std::string& text) {
            ++halts_;
            caption_ = caption;
            text_ = text;
        });
    }
    void TearDown() override {
        // Restores in the reverse order of SetUp.
        plg::NastavFatalniHandler(previous_);
        plg::NastavProfil(saved_);
    }
    // The text of the halt, or "" when the configuration passed.
    std::string create() {
        // Cleared on every call, since ValidationCases calls create() once per case.
        halts_ = 0;
        text_.clear();
        try {
            // The created configuration is discarded; only whether validation halted matters here.
            plg::VytvorKonfiguraci<KonfigZTestu>();
        } catch (const plg::TChybaKonfigurace& e) {
            // A fault must have gone through the handler exactly once before the exception, and
            // the exception's text must match what the handler received.
            EXPECT_EQ(halts_, 1);
            EXPECT_EQ(caption_, "Chyba");
            EXPECT_EQ(std::string(e.what()), text_);
            return text_;
        }
        // A configuration that passes must not touch the handler.
        EXPECT_EQ(halts_, 0);
        return "";
    }
    plg::PluginProfil saved_;
    plg::FatalniHandler previous_;
    int halts_ = 0;
    std::string caption_, text_;
};

TEST_F(KonfiguraceTest, ValidationCases) {
    using V = KonfigZTestu::Values;
    const std::string nothing;
    struct Case {
        const char* name;
        std::function<void(V&)> change;
        std::string faults;  // the list after "Chyby konfigurace\r"
    };
    // 30 is the length limit for names: s30 sits at it, and s30 + "b" passes it by one.
    const std::string s30(30, 'a');
    std::string c30;  // 30 characters, 60 bytes
    // Each "č" takes two bytes in UTF-8, so this string is 60 bytes but 30 characters. Its case
    // expects no fault, which shows the limit counts characters, not bytes.
    for (int i = 0; i < 30; ++i) c30 += "č";
    const Case cases[] = {
        {"sound", [](V&) {}, nothing},
        {"class ID zero", [](V& v) { v.classId = {}; }, "\r- nevyplneno FPluginClass_ID (GUID pluginu)"},
        {"system name empty", [](V& v) { v.systemName = ""; }, "\r- nevyplneno FPluginSystemoveJmeno"},
        {"system name 30", [&](V& v) { v.systemName = s30; }, nothing},
        {"system name 31", [&](V& v) { v.systemName = s30 + "b"; },
         "\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku"},
        {"system name of 30 letters with diacritics", [&](V& v) { v.systemName = c30; }, nothing},
        {"class name empty", [](V& v) { v.className = ""; }, "\r- nevyplneno FPluginClassName"},
        {"class name 31", [&](V& v) { v.className = s30 + "b"; },
         "\r- delka FPluginClassName muze byt max. 30 znaku"},
        {"public name empty", [](V& v) { v.publicName = ""; }, "\r- nevyplneno GetPluginVerejneJmeno"},
        {"public name 31", [&](V& v) { v.publicName = s30 + "b"; },
         "\r- delka PluginVerejneJmeno muze byt max. 30 znaku"},
        {"prefix empty", [](V& v) { v.prefix = ""; }, "\r- nevyplneno FPluginPrefixTabulek"},
        {"prefix V", [](V& v) { v.prefix = "Vlastni"; }, "\r- FPluginPrefixTabulek nesmi zacinat na 'V'"},
        {"prefix lower-case v", [](V& v) { v.prefix = "vlastni"; }, nothing},
        {"prefix hvw_", [](V& v) { v.prefix = "hvw_X"; }, "\r- FPluginPrefixTabulek nesmi zacinat na 'hvw_'"},
        {"prefix HVW_ (case-sensitive)", [](V& v) { v.prefix = "HVW_X"; }, nothing},
        {"both host minimums zero", [](V& v) { v.minHost = 0; },
         "\r- nevyplneno FPluginMinimalniPozadovanaVerzeHeliosu[_ver3]"},
        {"only the ver3 minimum", [](V& v) { v.minHost = 0; v.minHost3 = 0x0000030020200152LL; }, nothing},
        {"SQL minimum zero", [](V& v) { v.minSql = 0; }, "\r- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru"},
        {"SQL 2005", [](V& v) { v.minSql = 0x09000000; },
         "\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze"},
        {"SQL 2008", [](V& v) { v.minSql = 0x0A000000; }, nothing},
        {"two faults in table order", [](V& v) { v.prefix = "V"; v.classId = {}; },
         "\r- nevyplneno FPluginClass_ID (GUID pluginu)\r- FPluginPrefixTabulek nesmi zacinat na 'V'"},
    };
    // Each case starts from the defaults, applies its one change and compares the full halt text.
    // An empty faults value means the configuration must pass.
    for (const auto& c : cases) {
        KonfigZTestu::values = {};
        c.change(KonfigZTestu::values);
        const std::string halt = create();
        // Each fault follows the heading as "\r- ..." text. The last case shows faults come in a
        // fixed order (class ID before prefix), not in the order the lambda changed them.
        EXPECT_EQ(halt, c.faults.empty() ? "" : "Chyby konfigurace\r" + c.faults) << c.name;
    }
}

// With jedinaMinimalniVerzeHeliosu set, only the first host minimum counts. A nonzero ver3 minimum
// no longer satisfies the check, and the message drops the "[_ver3]" suffix.
TEST_F(KonfiguraceTest, SingleHostMinimumProfileChecksOnlyThatField) {
    plg::PluginProfil p = saved_;
    p.jedinaMinimalniVerzeHeliosu = true;
    plg::NastavProfil(p);
    KonfigZTestu::values.minHost = 0;
    KonfigZTestu::values.minHost3 = 0x0000030020200152LL;
    EXPECT_EQ(create(), "Chyby konfigurace\r\r- nevyplneno FPluginMinimalniPozadovanaVerzeHeliosu");
}

TEST_F(KonfiguraceTest, DefaultsAndDerivedNames) {
    // Only the filter and copy bases are set; the forms base stays empty, so both form names come
    // out empty.
    KonfigZTestu::values.filtersBase = "Lessar";
    KonfigZTestu::values.copiesBase = "Opis";
    auto k = plg::VytvorKonfiguraci<KonfigZTestu>();
    EXPECT_EQ(k->PluginMinimalniPozadovanaVerzeSQLServeru(), 0x0A0009E3);
    EXPECT_TRUE(k->PluginJeVyzadovanRestartHeliosu());
    EXPECT_EQ(k->PluginProgressBarColor(), 0xFFFFFFu);
    EXPECT_EQ(k->PluginLogo(), nullptr);
    // ProgID joins the system name and the class name with a dot.
    EXPECT_EQ(k->ProgID(), "Test.Trida");
    EXPECT_EQ(k->AutoImp_Formulare_Cesky(), "");
    EXPECT_EQ(k->AutoImp_Formulare_Jazyk(), "");
    // A filter name is the base, an optional "N", then either nothing (Czech) or a "%.2d" slot for
    // a language number (Jazyk), then the extension.
    EXPECT_EQ(k->AutoImp_Filtry_Cesky(), "Lessar.HFLX");
    EXPECT_EQ(k->AutoImp_FiltryN_Cesky(), "LessarN.HFLX");
    EXPECT_EQ(k->AutoImp_Filtry_Jazyk(), "Lessar%.2d.HFLX");
    EXPECT_EQ(k->AutoImp_FiltryN_Jazyk(), "LessarN%.2d.HFLX");
    EXPECT_EQ(k->AutoImp_Opisy_Cesky(), "Opis.HDOX");
    EXPECT_EQ(k->AutoImp_OpisyN_Jazyk(), "OpisN%.2d.HDOX");
    // The language DLL name is the system name + "Lng" + the number, with no padding for 5.
    EXPECT_EQ(k->PluginJazykoveDLL_Ext(5), "TestLng5.DLL");
}

TEST_F(KonfiguraceTest, DefaultPrefixIsTab) {
    struct JenIdentita : KonfigZTestu {
        // Puts back whatever the base had in the prefix before the test identity ran. The test
        // then sees the base's own default, which must be "Tab".
        void NastavIdentituPluginu() override {
            std::string before = FPluginPrefixTabulek;
            KonfigZTestu::NastavIdentituPluginu();
            FPluginPrefixTabulek = before;
        }
    };
    auto k = plg::VytvorKonfiguraci<JenIdentita>();
    EXPECT_EQ(k->PluginPrefixTabulek(), "Tab");
}

TEST_F(KonfiguraceTest, ReplacementFreesTheReplacedConfiguration) {
    // Cleared because the vector is static and outlives earlier tests.
    KonfigSeZnamenim::uvolnene.clear();
    auto prvni = std::make_unique<KonfigSeZnamenim>(1);
    prvni->Create();
    // Installing the first configuration may free the one that was current before; that one is no
    // KonfigSeZnamenim, so it records no number.
    plg::NahradPluginKonfig(std::move(prvni));
    auto druha = std::make_unique<KonfigSeZnamenim>(2);
    druha->Create();
    const plg::TPluginKonfigBase* const ocekavana = druha.get();
    plg::NahradPluginKonfig(std::move(druha));
    // Only the replaced configuration, number 1, was freed; the second one is current and still
    // alive.
    EXPECT_EQ(KonfigSeZnamenim::uvolnene, std::vector<int>{1});
    EXPECT_EQ(&plg::PluginKonfig(), ocekavana);

    // Nothing in its place: the current one stays.
    plg::NahradPluginKonfig(nullptr);
    EXPECT_EQ(KonfigSeZnamenim::uvolnene, std::vector<int>{1});
    EXPECT_EQ(&plg::PluginKonfig(), ocekavana);
}

}  // namespace
