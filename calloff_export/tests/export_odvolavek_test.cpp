// The call-off export run through the host double: the files of two organisations against
// golden VDA 4905 files, the checks, the numbering, the file name, the storing batch as one unit
// and what a failure of it leaves, call-offs without an organisation, and the clean-up.

#include "export_test_support.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/core/sql_helpers.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace quendor::test {
namespace {

// Builds `pocet` terms on consecutive April 2024 days starting at `odDne`, with the quantity
// rising by 10 per term. For example, (6, 2, 100.7) gives April 2 to 7 with 100.7, 110.7 … 150.7.
std::vector<Termin> radaTerminu(int pocet, int odDne, double mnozstvi) {
    std::vector<Termin> t;
    for (int i = 0; i < pocet; ++i) t.push_back({den(2024, 4, odDne + i), mnozstvi + 10 * i});
    return t;
}

// Two organisations with several call-offs and terms: the first with its own folder, prefix
// and extension, the second with the INI file's.
class DveOrganizace : public ExportOdvolavekTest {
protected:
    // The INI file names a folder that only the second organisation uses, because the first one
    // brings its own folder, prefix and extension from its database row.
    void pripravit() {
        ini("[VDA4905]\r\nAdresarOUT = " + (out_ / "ini").string() + "\r\nPrefixSouboru=ODV\r\n"
            "PriponaSouboru=.vda\r\nOdradkovatVety=1\r\n");
        std::filesystem::create_directories(out_ / "ini");
        Organizace a;
        // The blanks around the folder and the extension are expected to be trimmed, since the
        // file must appear directly in `out_` as "DF100_…txt".
        a.adresar = " " + out_.string() + " ";
        a.pocet = 2;
        a.prefix = "DF";
        a.pripona = " .txt ";
        Organizace b;
        b.cisloOrg = 205;
        b.firma = "Lisovna Zlín a.s.";
        b.extCisloOrg = "Z-77";
        b.extCisloVlastOrg = "30984";
        b.id = 2;
        b.pocet = 2;
        organizace({a, b});
        // Organisation 1 has stored number 16, so its file gets 17. Organisation 2 answers a NULL
        // number, which starts at 1.
        cisloZpravy(1, std::int32_t(16));
        cisloZpravy(2, Variant::null());

        Odvolavka o11;
        o11.cisloOdvOld = 4705;
        o11.datumOdvOld = den(2024, 2, 23);
        o11.dodaciList = "DL0815";
        o11.datumPoslDodavky = den(2024, 2, 27);
        o11.mnozstviPoslDodavky = 12.3456;
        o11.celkemDodano = 1234.9;
        Odvolavka o12;
        o12.id = 12;
        o12.mistoUrceni = "";
        o12.cisloOdv = std::int32_t(4712);
        o12.extCisloZbozi = "B-77";
        o12.nazev2 = "Kryt";
        odvolavky(100, {o11, o12});
        // Call-off 11 gets six terms and call-off 12 none. The golden file for organisation 100
        // holds both outcomes.
        terminy(11, radaTerminu(6, 2, 100.7));
        terminy(12, {});

        Odvolavka o21;
        o21.id = 21;
        o21.cisloOdv = std::int32_t(88001);
        o21.extCisloZbozi = "5Q0 807 217";
        o21.extCisloKontraktu = "RV-2024/3";
        o21.mistoVykladky = "W12";
        o21.nazev2 = "Výztuha";
        Odvolavka o22 = o21;
        o22.id = 22;
        o22.cisloOdv = std::int32_t(88002);
        o22.extCisloZbozi = "5Q0 807 218";
        odvolavky(205, {o21, o22});
        // Call-off 21 has one term with quantity 0, and 22 has thirteen terms on April 1 to 13
        // with quantities 40 to 160.
        terminy(21, {{den(2024, 3, 20), 0}});
        terminy(22, radaTerminu(13, 1, 40));
    }
};

TEST_F(DveOrganizace, EachOrganisationGetsItsOwnNumberedFileAndTheExportIsStored) {
    pripravit();
    run();

    // Each name is prefix, organisation number, the day fixed by `NastavDnes`, the five-digit
    // number and the extension. For example, "DF" + 100 + 20240315 + 00017 + "txt" gives the first
    // name, where the configured " .txt " lost its blanks and point.
    const std::string a = "DF100_20240315_00017.txt";
    const std::string b = "ODV205_20240315_00001.vda";
    EXPECT_EQ(filesIn(out_), (std::vector<std::string>{a, "ini"}));
    EXPECT_EQ(filesIn(out_ / "ini"), std::vector<std::string>{b});
    // Both files are compared byte for byte with the golden VDA 4905 files, so any change of a
    // field, padding or line ending fails here.
    EXPECT_EQ(readBytes(out_ / a), readBytes(std::string(TEST_DATA_DIR) + "/quendor_org100.vda"));
    EXPECT_EQ(readBytes(out_ / "ini" / b), readBytes(std::string(TEST_DATA_DIR) + "/quendor_org205.vda"));

    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_EQ(captions_[0], "Export aktivních odvolávek do VDA4905");
    // Each row reads state|organisation|count of call-offs|status, where state 0 goes with "OK".
    // The organisation text is the number followed by the name.
    EXPECT_EQ(lists_[0], (Rows{"0|100 Autodíly Brno s.r.o.|2|OK", "0|205 Lisovna Zlín a.s.|2|OK"}));

    const auto u = ulozeni();
    ASSERT_EQ(u.size(), 2u);
    // Each organisation gets exactly one storing batch, in list order, carrying the number its
    // file name used.
    EXPECT_EQ(u[0], TdmPlgEAExportOdvolavky::SqlUlozeni(1, 100, 17));
    EXPECT_EQ(u[1], TdmPlgEAExportOdvolavky::SqlUlozeni(2, 205, 1));

    // The host filled the marked IDs; the table was dropped and the browse refreshed last.
    EXPECT_EQ(host_->firstArguments("OznaceneIDDoTempTabulky"), std::vector<std::string>{"#TabSezOznIDPlug"});
    // The temporary table of marked IDs is dropped as the last batch, and the browse refresh is
    // the host's last operation.
    EXPECT_EQ(db().batches().back(), "DROP TABLE #TabSezOznIDPlug");
    const auto ops = host_->operations();
    EXPECT_EQ(ops.back(), "ObnovPrehled");
    EXPECT_EQ(host_->firstArguments("DotazAnoNeStorno"),
              std::vector<std::string>{"EDI - Provést export vybraných odvolávek ?"});
}

// The INI file here lacks `OdradkovatVety`, and its extension "vda" has no point yet yields the
// same ".vda" name.
TEST_F(DveOrganizace, WithoutLineBreaksTheRecordsFollowOneAnother) {
    pripravit();
    ini("[VDA4905]\r\nAdresarOUT=" + (out_ / "ini").string() + "\r\nPrefixSouboru=ODV\r\nPriponaSouboru=vda\r\n");
    run();
    std::string golden = readBytes(std::string(TEST_DATA_DIR) + "/quendor_org205.vda");
    // Removing every CR and LF from the golden file must leave exactly what is written without
    // line breaks.
    std::erase(golden, '\r');
    std::erase(golden, '\n');
    EXPECT_EQ(readBytes(out_ / "ini" / "ODV205_20240315_00001.vda"), golden);
}

// Any answer other than the default 6 of `run` must stop before the marked IDs are fetched. No
// batch, refresh or list may follow.
TEST_F(ExportOdvolavekTest, NoAnswerYesTouchesNothing) {
    for (int odpoved : {7, 2}) {
        run(odpoved);
        EXPECT_TRUE(db().batches().empty());
        EXPECT_EQ(host_->count("OznaceneIDDoTempTabulky"), 0u);
        EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
        EXPECT_TRUE(lists_.empty());
    }
}

// An organisation query without rows still shows an empty list, then drops the table and refreshes
// once.
TEST_F(ExportOdvolavekTest, NoMarkedCallOffsGiveAnEmptyListAndTheCleanUp) {
    organizace({});
    run();
    ASSERT_EQ(lists_.size(), 1u);
    EXPECT_TRUE(lists_[0].empty());
    EXPECT_EQ(db().batches().back(), "DROP TABLE #TabSezOznIDPlug");
    EXPECT_EQ(host_->count("ObnovPrehled"), 1u);
}

TEST_F(ExportOdvolavekTest, ChecksFailTheOrganisationWithTheFirstMessageAndWriteNothing) {
    struct Case {
        const char* name;
        std::int32_t neaktivni, exportovane;
        std::string adresarOrg, adresarIni;
        std::string zprava;
    };
    const std::string slozka = "/tmp";
    // Each case sets the inactive and exported counts and the two folders. When both counts are
    // set, the inactive message wins. A folder of blanks counts as none, and an empty organisation
    // folder falls back to the INI file.
    const Case cases[] = {
        {"inactive", 1, 0, slozka, "", "Odvolávky, kterou nejsou aktivní nelze exportovat."},
        {"already exported", 0, 2, slozka, "", "Odvolávky, které byly již exportovány nelze znovu exportovat."},
        {"no folder", 0, 0, "  ", "", "Výstupní adresář není specifikován."},
        {"inactive and exported", 1, 1, "", "", "Odvolávky, kterou nejsou aktivní nelze exportovat."},
        {"folder from the INI file", 0, 0, "", "INI", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        znovu();
        // An empty text leaves Quendor.ini empty, so no folder comes from it.
        ini(c.adresarIni.empty() ? "" : "[VDA4905]\nAdresarOUT=" + out_.string() + "\n");
        Organizace o;
        o.neaktivni = c.neaktivni;
        o.exportovane = c.exportovane;
        o.adresar = c.adresarOrg;
        organizace({o});
        cisloZpravy(1, std::int32_t(0));
        odvolavky(100, {Odvolavka{}});
        terminy(11, {});
        run();
        ASSERT_EQ(lists_.size(), 1u);
        // State 2 marks a failed row, and its status column carries the check's message in place
        // of "OK".
        EXPECT_EQ(lists_[0], Rows{std::string(c.zprava == "OK" ? "0" : "2") + "|100 Autodíly Brno s.r.o.|1|" + c.zprava});
        // A failed check must come before both the number query and the storing batch, so neither
        // is sent.
        EXPECT_EQ(ulozeni().size(), c.zprava == "OK" ? 1u : 0u);
        EXPECT_EQ(count("SELECT _Quendal_NumMsg"), c.zprava == "OK" ? 1u : 0u);
        // Each case removes its output, so the next case's file list starts empty.
        for (const auto& f : filesIn(out_)) std::filesystem::remove(out_ / f);
    }
}

TEST_F(ExportOdvolavekTest, NumberAfter99999IsOneAndAMissingNumberStartsAtOne) {
    struct Case {
        Variant ulozene;  // Empty: no extension row
        std::string soubor;
        std::string predchozi;
        std::int32_t nove;
    };
    // Each case gives the stored number (an empty Variant means no row at all), the expected file
    // name, the previous number written in the file, and the new stored one. For example, 41 gives
    // 00041 and then 42, while 99999 wraps to 1.
    const Case cases[] = {
        {std::int32_t(99999), "100_20240315_00001.", "99999", 1},
        {Variant(), "100_20240315_00001.", "00000", 1},
        {Variant::null(), "100_20240315_00001.", "00000", 1},
        {std::int32_t(41), "100_20240315_00042.", "00041", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soubor + " " + c.predchozi);
        znovu();
        Organizace o;
        o.adresar = out_.string();
        organizace({o});
        cisloZpravy(1, c.ulozene);
        odvolavky(100, {Odvolavka{}});
        terminy(11, {});
        run();
        const std::string bytes = readBytes(out_ / c.soubor);
        ASSERT_FALSE(bytes.empty());
        // At offset 23 of the first record, the previous number (5 digits) comes right before the
        // new one. The new one is cut from the file name at positions 13 to 17, as in "00001".
        EXPECT_EQ(bytes.substr(23, 10), c.predchozi + c.soubor.substr(13, 5));
        const auto u = ulozeni();
        ASSERT_EQ(u.size(), 1u);
        EXPECT_EQ(u[0], TdmPlgEAExportOdvolavky::SqlUlozeni(1, 100, c.nove));
        std::filesystem::remove(out_ / c.soubor);
    }
}

// The previous call-off's date as the query answers it: ISNULL(date,0) comes back from the
// server as 1900-01-01, which is no date (six blanks), never "000101".
TEST_F(ExportOdvolavekTest, PreviousCallOffWithoutADateHasBlanks) {
    // The call-off number is written as nine digits and the date as YYMMDD. For example, 4705 and
    // 2024-02-23 give "000004705240223", while -1 gives nine zeros.
    struct Case { std::int32_t cislo; Variant datum; const char* pole; };
    for (const Case& c : {Case{4705, den(2024, 2, 23), "000004705240223"}, Case{4705, den(1900, 1, 1), "000004705      "},
                          Case{-1, den(1900, 1, 1), "000000000      "}}) {
        SCOPED_TRACE(c.pole);
        znovu();
        Organizace o;
        o.adresar = out_.string();
        organizace({o});
        cisloZpravy(1, std::int32_t(41));
        Odvolavka v;
        v.cisloOdvOld = c.cislo;
        v.datumOdvOld = c.datum;
        odvolavky(100, {v});
        terminy(11, {});
        run();
        const std::string bytes = readBytes(out_ / "100_20240315_00042.");
        // The second record starts at byte 128, so each record is 128 bytes long, and this one
        // must be a 512.
        ASSERT_EQ(bytes.substr(128, 3), "512");
        EXPECT_EQ(bytes.substr(128 + 23, 15), c.pole);
        std::filesystem::remove(out_ / "100_20240315_00042.");
    }
}

TEST(ExportOdvolavekNazev, FileNameOfPrefixOrganisationDayNumberAndExtension) {
    const vda4905::Date d{2024, 3, 5};
    // An empty extension still keeps the point.
    EXPECT_EQ(TdmPlgEAExportOdvolavky::NazevSouboru("DF", 123, d, 17, "txt"), "DF123_20240305_00017.txt");
    EXPECT_EQ(TdmPlgEAExportOdvolavky::NazevSouboru("DF", 123, d, 17, ""), "DF123_20240305_00017.");
    // An empty prefix and a negative organisation number go into the name as they are.
    EXPECT_EQ(TdmPlgEAExportOdvolavky::NazevSouboru("", -1, d, 99999, "vda"), "-1_20240305_99999.vda");
}

// Prefix and extension from the database through the run: blanks and one point go, anything
// that would leave the folder fails the organisation's row.
TEST_F(ExportOdvolavekTest, PrefixAndExtensionFromTheDatabaseMakeAPlainFileNameOrFailTheRow) {
    struct Case {
        std::string prefix, pripona;
        std::string soubor;  // empty: refused
    };
    // Blanks around the values and one leading point of the extension are dropped. A second point,
    // "..", "/" or "\\" refuses the name.
    const Case cases[] = {
        {"DF", "txt", "DF100_20240315_00001.txt"},
        {" DF ", " .txt ", "DF100_20240315_00001.txt"},
        {"DF", "", "DF100_20240315_00001."},
        {"DF", "..txt", ""},
        {"../DF", "txt", ""},
        {"DF", "a/b", ""},
        {"x\\y", "txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + " " + c.pripona);
        znovu();
        Organizace o;
        o.adresar = out_.string();
        o.prefix = c.prefix;
        o.pripona = c.pripona;
        organizace({o});
        cisloZpravy(1, std::int32_t(0));
        odvolavky(100, {Odvolavka{}});
        terminy(11, {});
        run();
        ASSERT_EQ(lists_.size(), 1u);
        ASSERT_EQ(lists_[0].size(), 1u);
        if (c.soubor.empty()) {
            // A refused name fails only this organisation's row, with the name quoted in the
            // message, and nothing is written or stored.
            EXPECT_EQ(lists_[0][0].substr(0, 2), "2|");
            EXPECT_NE(lists_[0][0].find("|Soubor nelze uložit (Název souboru exportu \""), std::string::npos)
                << lists_[0][0];
            EXPECT_TRUE(filesIn(out_).empty());
            EXPECT_TRUE(ulozeni().empty());
        } else {
            EXPECT_EQ(lists_[0][0], "0|100 Autodíly Brno s.r.o.|1|OK");
            EXPECT_EQ(filesIn(out_), std::vector<std::string>{c.soubor});
            std::filesystem::remove(out_ / c.soubor);
        }
    }
}

TEST_F(ExportOdvolavekTest, ATakenFileNameFailsTheRowAndTheFileStaysAsItWas) {
    Organizace o;
    o.adresar = out_.string();
    o.prefix = "DF";
    o.pripona = "txt";
    organizace({o});
    cisloZpravy(1, std::int32_t(16));
    odvolavky(100, {Odvolavka{}});
    terminy(11, {});
    // The name the run will choose (16 + 1 = 17) is taken in advance by a file with other content.
    writeBytes(out_ / "DF100_20240315_00017.txt", "earlier transmission");
    run();
    ASSERT_EQ(lists_.size(), 1u);
    ASSERT_EQ(lists_[0].size(), 1u);
    const std::string& r = lists_[0][0];
    // The status runs "Soubor nelze uložit (" reason ") " full path. The reason text is left
    // unchecked, only its frame.
    EXPECT_EQ(r.substr(0, r.find('(') + 1), "2|100 Autodíly Brno s.r.o.|1|Soubor nelze uložit (");
    EXPECT_TRUE(r.ends_with(") " + (out_ / "DF100_20240315_00017.txt").string())) << r;
    // The earlier file keeps its bytes, and no second file or storing batch appears.
    EXPECT_EQ(readBytes(out_ / "DF100_20240315_00017.txt"), "earlier transmission");
    EXPECT_EQ(filesIn(out_), std::vector<std::string>{"DF100_20240315_00017.txt"});
    EXPECT_TRUE(ulozeni().empty());
}

// Organisations 100 and 205, one call-off each, first numbers, each with its folder.
class DveOrganizaceSOdvolavkou : public ExportOdvolavekTest {
protected:
    // Organisation 205 is a copy of 100, so it shares the name "Autodíli Brno"-like company text
    // of the first; only the number, ID and folder differ. Both start from stored number 0.
    void pripravit(const std::string& adresarA, const std::string& adresarB) {
        Organizace a;
        a.adresar = adresarA;
        Organizace b = a;
        b.cisloOrg = 205;
        b.id = 2;
        b.adresar = adresarB;
        organizace({a, b});
        cisloZpravy(1, std::int32_t(0));
        cisloZpravy(2, std::int32_t(0));
        Odvolavka o21;
        o21.id = 21;
        odvolavky(100, {Odvolavka{}});
        odvolavky(205, {o21});
        terminy(11, {});
        terminy(21, {});
    }
};

TEST_F(DveOrganizaceSOdvolavkou, AFailedStoringBatchLeavesNoFileAndTheNextOrganisationGoesOn) {
    pripravit(out_.string(), out_.string());
    // Another user exported one of the call-offs meanwhile: the unit's own check refuses.
    db().on("SELECT @IDOrg=1,").fails(50000, "Odvolávky, které byly již exportovány nelze znovu exportovat.");
    // The storing batch for organisation ID 1 is scripted to raise the "already exported" error
    // that its own recheck throws.
    run();
    ASSERT_EQ(lists_.size(), 1u);
    ASSERT_EQ(lists_[0].size(), 2u);
    // The database message becomes the reason, followed by the path of the file that was not kept.
    EXPECT_EQ(lists_[0][0], "2|100 Autodíly Brno s.r.o.|1|Soubor nelze uložit (Odvolávky, které byly již exportovány "
                            "nelze znovu exportovat.) " + (out_ / "100_20240315_00001.").string());
    EXPECT_EQ(lists_[0][1], "0|205 Autodíly Brno s.r.o.|1|OK");
    // The failed organisation's file is gone, while the next organisation still writes and stores
    // its own.
    EXPECT_EQ(filesIn(out_), std::vector<std::string>{"205_20240315_00001."});
}

// A write killed after it staged its file: returns the hidden name it leaves.
std::string zbytekZabitehoZapisu(const std::filesystem::path& cil, const std::string& bytes) {
    // The names before the fork tell the new staged name apart afterwards.
    const auto predtim = filesIn(cil.parent_path());
    // Flushing first keeps the child from writing buffered output a second time.
    std::fflush(nullptr);
    const pid_t dite = ::fork();
    if (dite == 0) {
        // The child stages the file and is killed before it can publish or remove it, which leaves
        // exactly what a killed export leaves.
        platform::StagedFile f(cil.string(), bytes);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int stav = 0;
    ::waitpid(dite, &stav, 0);
    // The leftover only means something if the child really died by SIGKILL and not by some other
    // way.
    EXPECT_TRUE(WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL) << stav;
    // The first name not present before is returned, and a child that staged nothing is reported
    // as a failure.
    for (const auto& n : filesIn(cil.parent_path()))
        if (std::find(predtim.begin(), predtim.end(), n) == predtim.end()) return n;
    ADD_FAILURE() << "nothing staged";
    return {};
}

// Before it writes into a folder, the run removes what killed exports left staged there and says
// so on the organisation's row, after OK or after the failure; a file that another export, still
// running, has staged there stays, and so do the partner's own hidden files.
TEST_F(DveOrganizaceSOdvolavkou, LeftoversOfKilledExportsAreRemovedAndTold) {
    // The second organisation writes into a subfolder, so each folder gets its own leftover.
    const auto druha = out_ / "druha";
    std::filesystem::create_directories(druha);
    pripravit(out_.string(), druha.string());
    // Organisation ID 2's storing batch fails with a deadlock, so its leftover note must follow a
    // failure message.
    db().on("SELECT @IDOrg=2,").fails(1205, "Transaction was deadlocked");

    // A hidden file that no export staged must survive the clean-up.
    writeBytes(out_ / ".partner", "partner");
    const std::string zbytekA = zbytekZabitehoZapisu(out_ / "100_20240315_00001.", "killed 100");
    const std::string zbytekB = zbytekZabitehoZapisu(druha / "205_20240315_00001.", "killed 205");

    // Another export, alive, holds its staged file in the first folder.
    int pripraven[2], konec[2];
    // One pipe tells the parent the child has staged its file, and the other holds the child until
    // the run is over.
    ASSERT_EQ(::pipe(pripraven), 0);
    ASSERT_EQ(::pipe(konec), 0);
    const auto predtim = filesIn(out_);
    std::fflush(nullptr);
    const pid_t bezici = ::fork();
    ASSERT_GE(bezici, 0);
    if (bezici == 0) {
        platform::StagedFile f((out_ / "DF100_20240315_00001.txt").string(), "running");
        char c = 0;
        // The child publishes only after the parent writes to `konec`, so its staged file lies in
        // the folder during the whole run.
        if (::write(pripraven[1], "x", 1) != 1 || ::read(konec[0], &c, 1) != 1) ::_exit(1);
        f.publish();
        ::_exit(0);
    }
    ::close(pripraven[1]);
    ::close(konec[0]);
    char c = 0;
    // The parent blocks until the child has staged, then takes the one new name as the running
    // export's file.
    ASSERT_EQ(::read(pripraven[0], &c, 1), 1);
    std::string vPraci;
    for (const auto& n : filesIn(out_))
        if (std::find(predtim.begin(), predtim.end(), n) == predtim.end()) vPraci = n;

    // The run happens while the live export's staged file is present in `out_`.
    run();

    // Releasing the child lets it publish. An exit status of 0 shows it got past `publish`.
    ASSERT_EQ(::write(konec[1], "x", 1), 1);
    int stav = 0;
    ASSERT_EQ(::waitpid(bezici, &stav, 0), bezici);
    EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
    for (int fd : {pripraven[0], konec[1]}) ::close(fd);

    ASSERT_EQ(lists_.size(), 1u);
    ASSERT_EQ(lists_[0].size(), 2u);
    // The removal note is appended after "OK", naming the killed export's leftover.
    EXPECT_EQ(lists_[0][0], "0|100 Autodíly Brno s.r.o.|1|OK. Odstraněn nedokončený soubor přerušeného exportu: " +
                                zbytekA + ".");
    EXPECT_EQ(lists_[0][1], "2|205 Autodíly Brno s.r.o.|1|Soubor nelze uložit (Transaction was deadlocked) " +
                                (druha / "205_20240315_00001.").string() +
                                " Odstraněn nedokončený soubor přerušeného exportu: " + zbytekB + ".");
    // The live export's staged name was found, and it is absent from the final list because the
    // child renamed it on publish and the run did not remove it.
    EXPECT_FALSE(vPraci.empty());
    // What remains is the partner's hidden file, this run's file for 100, the live export's
    // published file and the subfolder, while both leftovers are gone.
    EXPECT_EQ(filesIn(out_), (std::vector<std::string>{".partner", "100_20240315_00001.", "DF100_20240315_00001.txt",
                                                       "druha"}));
    // The live export's file holds its own bytes, so the run did not touch its staging.
    EXPECT_EQ(readBytes(out_ / "DF100_20240315_00001.txt"), "running");
    // The subfolder is empty: its leftover was removed and the failed organisation's file was not
    // kept.
    EXPECT_TRUE(filesIn(druha).empty());
}

// The batch rechecks under UPDLOCK and HOLDLOCK that no marked call-off of the organisation was
// exported, throwing 50000 otherwise. It then updates the message number or inserts it when no row
// was changed, adds missing extension rows, and stamps the export date. Lines are joined with a
// bare CR.
TEST(ExportOdvolavekSql, StoringBatchChecksAgainAndStoresAsOneUnit) {
    const std::string expected = plg::SqlAsOneUnit(
        "DECLARE @IDOrg int, @NumMsg int, @CisloOrg int\r"
        "SELECT @IDOrg=7, @NumMsg=17, @CisloOrg=-1;\r"
        "IF EXISTS(SELECT * FROM TabOdvolavky O\r"
        "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)\r"
        "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDKmenZbozi)\r"
        "INNER JOIN TabOdvolavky_Ext O_E WITH (UPDLOCK, HOLDLOCK) ON (O_E.ID=O.ID)\r"
        "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug) AND ISNULL(HK.CisloOrg,-1)=@CisloOrg AND "
        "O_E._Quendal_DatumExportu IS NOT NULL)\r"
        "THROW 50000, N'Odvolávky, které byly již exportovány nelze znovu exportovat.', 1;\r"
        "UPDATE TabCisOrg_Ext SET _Quendal_NumMsg=@NumMsg WHERE ID=@IDOrg\r"
        "IF @@rowcount=0 INSERT INTO TabCisOrg_Ext(ID, _Quendal_NumMsg) VALUES(@IDOrg, @NumMsg)\r"
        "INSERT INTO TabOdvolavky_Ext(ID)\r"
        "SELECT O.ID FROM TabOdvolavky O\r"
        "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)\r"
        "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDKmenZbozi)\r"
        "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug) AND ISNULL(HK.CisloOrg,-1)=@CisloOrg AND "
        "NOT EXISTS(SELECT * FROM TabOdvolavky_Ext O_E WHERE O_E.ID=O.ID)\r"
        "UPDATE O_E SET _Quendal_DatumExportu=GETDATE()\r"
        "FROM TabOdvolavky_Ext O_E\r"
        "INNER JOIN TabOdvolavky O ON (O.ID=O_E.ID)\r"
        "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)\r"
        "INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDKmenZbozi)\r"
        "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug) AND ISNULL(HK.CisloOrg,-1)=@CisloOrg");
    EXPECT_EQ(TdmPlgEAExportOdvolavky::SqlUlozeni(7, -1, 17), expected);
    // `SqlAsOneUnit` opens the batch with TRY and a transaction, so a THROW leaves neither the
    // number nor the dates changed.
    EXPECT_TRUE(expected.starts_with("BEGIN TRY BEGIN TRANSACTION\r"));
}

// Its column order is the one `Organizace::radek` answers. Rows are grouped by the contract's
// organisation number, with -1 standing for none.
TEST(ExportOdvolavekSql, OrganisationQueryAsDocumentedGroupedByTheOrganisationKey) {
    EXPECT_EQ(TdmPlgEAExportOdvolavky::SqlOrganizace(false),
              "SELECT ISNULL(HK.CisloOrg,-1), MAX(ISNULL(HK_CO.Firma,'')), MAX(ISNULL(HK_CO_Ext._Quendal_DirectoryMsg,'')),\r"
              "MAX(ISNULL(ParHK.ExtCisloOrg,'')), MAX(ISNULL(ParHK.ExtCisloVlastOrg,'')), MAX(ISNULL(HK_CO.ID,0)),\r"
              "PocetOdv=count(*), PocetNeAktOdv=SUM(CASE WHEN O.Aktivni=0 THEN 1 ELSE 0 END),\r"
              "PocetJizGenerOdv=SUM(CASE WHEN O_Ext._Quendal_DatumExportu IS NOT NULL THEN 1 ELSE 0 END),\r"
              "MAX(ISNULL(HK_CO_Ext._Quendal_PrefixSouboru,'')), MAX(ISNULL(HK_CO_Ext._Quendal_PriponaSouboru,''))\r"
              "FROM TabOdvolavky O\r"
              "INNER JOIN TabDokladyZbozi HK ON (HK.ID=O.IDKontrakt)\r"
              "LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=O.IDKontrakt)\r"
              "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg)\r"
              "LEFT OUTER JOIN TabCisOrg_Ext HK_CO_Ext ON (HK_CO_Ext.ID=HK_CO.ID)\r"
              "LEFT OUTER JOIN TabCisOrg HK_MU ON (HK_MU.CisloOrg=HK.MistoUrceni)\r"
              "LEFT OUTER JOIN TabCisOrg_Ext HK_MU_Ext ON (HK_MU_Ext.ID=HK_MU.ID)\r"
              "LEFT OUTER JOIN TabOdvolavky_Ext O_Ext ON (O_Ext.ID=O.ID)\r"
              "WHERE O.ID IN (SELECT ID FROM #TabSezOznIDPlug)\r"
              "GROUP BY ISNULL(HK.CisloOrg,-1)");
    // JmenoSouboruDleMU: prefix and extension of the place of destination's organisation only.
    const std::string mu = TdmPlgEAExportOdvolavky::SqlOrganizace(true);
    // With true, the prefix and extension come from the place of destination's organisation, while
    // the folder stays the contract organisation's.
    EXPECT_NE(mu.find("MAX(ISNULL(HK_MU_Ext._Quendal_PrefixSouboru,'')), MAX(ISNULL(HK_MU_Ext._Quendal_PriponaSouboru,''))"),
              std::string::npos);
    EXPECT_NE(mu.find("MAX(ISNULL(HK_CO_Ext._Quendal_DirectoryMsg,''))"), std::string::npos);
}

// Contracts without an organisation row: each organisation number is a group of its own in the
// organisation query, the call-off query and the storing batch, so each file holds its own.
TEST_F(ExportOdvolavekTest, CallOffsWithoutAnOrganisationRowStayInTheirOwnGroup) {
    ini("[VDA4905]\nAdresarOUT=" + out_.string() + "\nPrefixSouboru=X\nPriponaSouboru=vda\n");
    Organizace bezRadku;
    bezRadku.cisloOrg = 300;
    bezRadku.firma = "";
    bezRadku.id = 0;
    Organizace bezCisla = bezRadku;
    bezCisla.cisloOrg = -1;
    organizace({bezRadku, bezCisla});
    // Both organisations have ID 0, so the number query for ID=0 is scripted twice, answering 4
    // and then 5. In list order, 300 therefore gets 5 and -1 gets 6.
    db().on("SELECT _Quendal_NumMsg FROM TabCisOrg_Ext WHERE ID=0").returns({"N"}, {{std::int32_t(4)}}).returns({"N"}, {{std::int32_t(5)}});
    Odvolavka o31;
    o31.id = 31;
    o31.cisloOdv = std::int32_t(3100);
    Odvolavka o41;
    o41.id = 41;
    o41.cisloOdv = std::int32_t(4100);
    odvolavky(300, {o31});
    odvolavky(-1, {o41});
    terminy(31, {});
    terminy(41, {});
    run();
    ASSERT_EQ(lists_.size(), 1u);
    // An empty name leaves the organisation column empty, even though the number is known.
    EXPECT_EQ(lists_[0], (Rows{"0||1|OK", "0||1|OK"}));
    EXPECT_EQ(filesIn(out_), (std::vector<std::string>{"X-1_20240315_00006.vda", "X300_20240315_00005.vda"}));
    const std::string f300 = readBytes(out_ / "X300_20240315_00005.vda");
    const std::string fMinus1 = readBytes(out_ / "X-1_20240315_00006.vda");
    EXPECT_EQ(f300.size(), 4u * 128);  // 511, one 512, one 513, 519
    EXPECT_NE(f300.find("51201P01000003100"), std::string::npos);
    EXPECT_NE(fMinus1.find("51201P01000004100"), std::string::npos);
    // The other group's call-off number must not appear in this file.
    EXPECT_EQ(f300.find("4100"), std::string::npos);
    const auto u = ulozeni();
    ASSERT_EQ(u.size(), 2u);
    // Both batches share ID 0 but carry different organisation numbers, so each stores only its
    // own group.
    EXPECT_EQ(u[0], TdmPlgEAExportOdvolavky::SqlUlozeni(0, 300, 5));
    EXPECT_EQ(u[1], TdmPlgEAExportOdvolavky::SqlUlozeni(0, -1, 6));
}

// Values from the database enter SQL only as parsed integers: a call-off ID that is no integer
// fails its organisation before the terms query is built from it.
TEST_F(ExportOdvolavekTest, AnIdThatIsNoIntegerFailsTheRowAndReachesNoSql) {
    Organizace o;
    o.adresar = out_.string();
    organizace({o});
    cisloZpravy(1, std::int32_t(0));
    Odvolavka x;
    // The ID column answers a text in place of an integer.
    x.idVariant = Variant("11 OR 1=1; DROP TABLE TabOdvolavky");
    odvolavky(100, {x});
    run();
    ASSERT_EQ(lists_.size(), 1u);
    ASSERT_EQ(lists_[0].size(), 1u);
    EXPECT_EQ(lists_[0][0].substr(0, 2), "2|");
    EXPECT_EQ(count("DROP TABLE TabOdvolavky"), 0u);
    // No terms query is sent at all, so the text reaches no SQL, and the row fails with state 2.
    EXPECT_EQ(count("T.IDOdvolavky"), 0u);
    EXPECT_TRUE(filesIn(out_).empty());
    EXPECT_TRUE(ulozeni().empty());
}

TEST_F(ExportOdvolavekTest, AFailingOrganisationQueryStillCleansUp) {
    // The organisation query fails on the server.
    db().on("GROUP BY ISNULL(HK.CisloOrg,-1)").fails(208, "Invalid object name 'TabCisOrg_Ext'.");
    // The host error passes out of `run`, and the table is still dropped and the browse refreshed
    // once.
    EXPECT_THROW(run(), host::HostError);
    EXPECT_TRUE(lists_.empty());
    EXPECT_EQ(db().batches().back(), "DROP TABLE #TabSezOznIDPlug");
    EXPECT_EQ(host_->count("ObnovPrehled"), 1u);
}

}  // namespace
}  // namespace quendor::test
