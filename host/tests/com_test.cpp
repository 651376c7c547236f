/*
 * Tests the platform COM layer under the host interfaces: GUID parsing and formatting, the table
 * slot of each IHelios, IHeQuery and plug-in operation against the host's numbering, reference
 * counting and interface answers of a ComObject, and the error text that a failing call hands to
 * host::check. The Registry tests write, read and remove registration files in a fresh folder from
 * ComRegistryFolder, named through HELIOS_COM_REGISTRY, and finish by checking that the folder
 * holds nothing else. The last test unsets that variable and expects comRegistryFolder to name it
 * in its error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/tests/com_registry_folder.h"
#include "host/helios.h"
#include "host/interfaces.h"
#include "platform/com.h"

namespace {

using platform::GUID;

// Parsing takes hex digits in either case while toString gives upper case; data1 is the first
// group as one number and data4[7] the last byte pair ("41"), and a default GUID formats as all
// zeros.
TEST(Guid, ParsesAndFormatsBothCases) {
    const GUID g = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");
    EXPECT_EQ(g.toString(), "{542C34E5-D979-4657-A623-8BC3E5449C41}");
    auto lower = GUID::parse("{542c34e5-d979-4657-a623-8bc3e5449c41}");
    ASSERT_TRUE(lower);
    EXPECT_EQ(*lower, g);
    EXPECT_EQ(g.data1, 0x542C34E5u);
    EXPECT_EQ(g.data4[7], 0x41);
    EXPECT_TRUE(GUID{}.isNull());
    EXPECT_EQ(GUID{}.toString(), "{00000000-0000-0000-0000-000000000000}");
}

// Each refused text differs from the accepted form in one way: no braces, one digit short, one
// digit extra, a hyphen moved, a non-hex digit, or parentheses instead of braces.
TEST(Guid, RefusesOtherForms) {
    for (const char* text : {"", "542C34E5-D979-4657-A623-8BC3E5449C41",
                             "{542C34E5-D979-4657-A623-8BC3E5449C4}",
                             "{542C34E5-D979-4657-A623-8BC3E5449C411}",
                             "{542C34E5D979-4657-A623-8BC3E5449C41-}",
                             "{542C34E5-D979-4657-A623-8BC3E5449CG1}",
                             "(542C34E5-D979-4657-A623-8BC3E5449C41)"}) {
        EXPECT_FALSE(GUID::parse(text)) << text;
    }
    // parse answers nothing for a bad text, while fromString raises std::invalid_argument.
    EXPECT_THROW(GUID::fromString("nic"), std::invalid_argument);
}

// The position of a virtual function in the table, as the Itanium ABI encodes a pointer to a
// virtual member function (1 + byte offset into the table).
template <class M>
std::size_t slotOf(M member) {
    // Under the Itanium ABI a pointer to member function is two words, the first holding 1 + the
    // byte offset for a virtual function; for slot 18 on a 64-bit build that word is 145, and (145
    // - 1) / 8 gives 18. The static_assert stops the build where the pointer has another size.
    std::uintptr_t raw[2];
    static_assert(sizeof(member) == sizeof(raw));
    std::memcpy(raw, &member, sizeof raw);
    return (raw[0] - 1) / sizeof(void*);
}

// A reserved placeholder added or dropped in interfaces.h shifts every later slot, so checking
// slots spread over the whole table catches it.
TEST(InterfaceSlots, KeepTheHostsOrder) {
    using namespace host;
    struct Case { std::size_t actual; std::size_t expected; const char* name; };
    const Case cases[] = {
        {slotOf(&IHelios::QueryInterface), 0, "QueryInterface"},
        {slotOf(&IHelios::Release), 2, "Release"},
        {slotOf(&IHelios::VratAktualniID), 3, "VratAktualniID"},
        {slotOf(&IHelios::VratOznaceneID), 4, "VratOznaceneID"},
        {slotOf(&IHelios::VratCisloPrehledu), 5, "VratCisloPrehledu"},
        {slotOf(&IHelios::VratIDObdobi), 10, "VratIDObdobi"},
        {slotOf(&IHelios::VratNazevFontu), 15, "VratNazevFontu"},
        {slotOf(&IHelios::VratCharsetFontu), 17, "VratCharsetFontu"},
        {slotOf(&IHelios::ProvedSQL), 18, "ProvedSQL"},
        {slotOf(&IHelios::OtevriSQL), 19, "OtevriSQL"},
        {slotOf(&IHelios::VyberZPrehledu), 22, "VyberZPrehledu"},
        {slotOf(&IHelios::ZobrazChybu), 26, "ZobrazChybu"},
        {slotOf(&IHelios::OtevriPrehledSFiltrem), 28, "OtevriPrehledSFiltrem"},
        {slotOf(&IHelios::VratCisloUzivatele), 33, "VratCisloUzivatele"},
        {slotOf(&IHelios::VratKonverziAtributu), 35, "VratKonverziAtributu"},
        {slotOf(&IHelios::VratVerziHeliosu), 37, "VratVerziHeliosu"},
        {slotOf(&IHelios::DotazAnoNeStorno), 40, "DotazAnoNeStorno"},
        {slotOf(&IHelios::VratJmenoPrehledu), 42, "VratJmenoPrehledu"},
        {slotOf(&IHelios::VratHeliosVlastnik), 45, "VratHeliosVlastnik"},
        {slotOf(&IHelios::VratIdentituHeliosu), 46, "VratIdentituHeliosu"},
        {slotOf(&IHelios::VyberZCiselniku), 47, "VyberZCiselniku"},
        {slotOf(&IHelios::ImportujDefinici), 48, "ImportujDefinici"},
        {slotOf(&IHelios::VratNazevKonfiguracniDatabaze), 56, "VratNazevKonfiguracniDatabaze"},
        {slotOf(&IHelios::PrevedTabulkyDoUnicode), 74, "PrevedTabulkyDoUnicode"},
        {slotOf(&IHelios::PredejController), 83, "PredejController"},
        {slotOf(&IHelios::VratIdentFormulare), 84, "VratIdentFormulare"},
        {slotOf(&IHelios::OznaceneIDDoTempTabulky), 85, "OznaceneIDDoTempTabulky"},
        {slotOf(&IHeQuery::HodnotaPodleIndexu), 3, "HodnotaPodleIndexu"},
        {slotOf(&IHeQuery::PocetRadku), 8, "PocetRadku"},
        {slotOf(&IHeQuery::NajdiSloupec), 13, "NajdiSloupec"},
        {slotOf(&IHePlugin2::SpustPlugin), 3, "SpustPlugin"},
        {slotOf(&IHePlugin2::VratIdentifikaciPartnera), 4, "VratIdentifikaciPartnera"},
        {slotOf(&IHePlugin3::VratVerziKompilatoru), 5, "VratVerziKompilatoru"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// A small object with two interfaces, for the reference counting and the error text.
class Sample final : public platform::ComObject<host::IHePlugin3> {
public:
    explicit Sample(bool* freed) : freed_(freed) {}
    // Sets the caller's flag so the test can see when the last Release destroys the object.
    ~Sample() override { *freed_ = true; }
    platform::HRESULT SpustPlugin(host::IHelios*) override {
        // The test below expects this call to give E_FAIL with the thrown text waiting for
        // host::check.
        return platform::safeCall([] { throw std::runtime_error("Chyba běhu"); });
    }
    // Fails without any text, to reach the fallback message of host::check.
    platform::HRESULT VratIdentifikaciPartnera(std::string*) override { return platform::E_FAIL; }
    platform::HRESULT VratVerziKompilatoru(float* v) override { *v = 1; return platform::S_OK; }
private:
    bool* freed_;
};

TEST(ComObject, AnswersItsInterfacesAndFreesAtLastRelease) {
    bool freed = false;
    {
        auto p = platform::makeComObject<Sample>(&freed);
        auto asPlugin2 = p.query<host::IHePlugin2>();
        auto asPlugin3 = p.query<host::IHePlugin3>();
        auto asUnknown1 = p.query<platform::IUnknown>();
        auto asUnknown2 = asPlugin2.query<platform::IUnknown>();
        EXPECT_TRUE(asPlugin2);
        // IHePlugin3 derives from IHePlugin2, so both queries answer the same pointer.
        EXPECT_EQ(static_cast<void*>(asPlugin2.get()), static_cast<void*>(asPlugin3.get()));
        // IUnknown asked for through different interfaces gives one pointer, the COM identity
        // rule.
        EXPECT_EQ(asUnknown1.get(), asUnknown2.get());  // one identity
        EXPECT_FALSE(p.query<host::IHelios>());
        // The out pointer starts non-null so the test shows that a refused QueryInterface clears
        // it.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(p->QueryInterface(host::IHelios::iid, &out), platform::E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        EXPECT_FALSE(freed);
    }
    // Every ComPtr of the inner block is released at its end, and only then is the object freed.
    EXPECT_TRUE(freed);
}

TEST(ComObject, FailingCallCarriesItsTextToTheWrapper) {
    bool freed = false;
    auto p = platform::makeComObject<Sample>(&freed);
    try {
        // check is given the callee so it can take the error text the failing call left on it.
        host::check(p->SpustPlugin(nullptr), static_cast<host::IHePlugin3*>(p.get()));
        FAIL() << "no failure";
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "Chyba běhu");
        EXPECT_EQ(e.code(), platform::E_FAIL);
    }
    // A failure without text names its code; the earlier text was taken and is gone.
    try {
        host::check(p->VratIdentifikaciPartnera(nullptr), static_cast<host::IHePlugin3*>(p.get()));
        FAIL() << "no failure";
    } catch (const host::HostError& e) {
        // 0x80004005 is the value of E_FAIL; the text from the first call does not show up again
        // here.
        EXPECT_STREQ(e.what(), "Chyba 0x80004005");
    }
}

// ---------------------------------------------------------------------------------------------

class Registry : public host::test::ComRegistryFolder {};

TEST_F(Registry, WritesReadsAndRemovesTheFile) {
    platform::ComRegistration r;
    r.progId = "Lessar.ExpEdi";
    r.classId = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");
    r.className = "ExpEdi";
    r.libraryPath = "/opt/helios/liblessar.so";
    // Writes the file named after the ProgID with ".reg" in the folder given by
    // HELIOS_COM_REGISTRY.
    platform::writeComRegistration(r);

    std::ifstream in(folder_ / "Lessar.ExpEdi.reg", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Description is written empty and ThreadingModel comes out as Apartment, neither having been
    // set on r.
    EXPECT_EQ(text.str(),
              "[Lessar.ExpEdi]\nProgID=Lessar.ExpEdi\nCLSID={542C34E5-D979-4657-A623-8BC3E5449C41}\n"
              "ClassName=ExpEdi\nDescription=\nLibrary=/opt/helios/liblessar.so\n"
              "ThreadingModel=Apartment\n");

    auto back = platform::readComRegistration("Lessar.ExpEdi");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->classId, r.classId);
    EXPECT_EQ(back->libraryPath, r.libraryPath);
    EXPECT_EQ(back->threadingModel, platform::ThreadingModel::Apartment);

    platform::removeComRegistration("Lessar.ExpEdi");
    EXPECT_FALSE(platform::readComRegistration("Lessar.ExpEdi"));
    // Removing a registration that is already gone does not throw.
    EXPECT_NO_THROW(platform::removeComRegistration("Lessar.ExpEdi"));
    // Only the registration itself was ever in the folder (no temporary left behind).
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(Registry, RefusesAProgIdThatIsNoFileName) {
    platform::ComRegistration r;
    r.classId = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");
    r.libraryPath = "/x.so";
    // The refused ProgIDs are empty, climb out of the folder, hold a path separator of either
    // kind, or hold a newline that would split a line of the file; none of them may leave a file
    // behind.
    for (const char* progId : {"", "../Lessar.ExpEdi", "a/b", "a\\b", "x\ny"}) {
        r.progId = progId;
        EXPECT_THROW(platform::writeComRegistration(r), std::runtime_error) << progId;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A plain test, not the fixture, so no folder is set up and the variable is removed here before
// the call.
TEST(RegistryFolder, MissingVariableIsAClearError) {
    ::unsetenv("HELIOS_COM_REGISTRY");
    try {
        platform::comRegistryFolder();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("HELIOS_COM_REGISTRY"), std::string::npos);
    }
}

}  // namespace
