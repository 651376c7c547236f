// tamrok: imports the call-off files of one folder into the host's import table.
//   tamrok [/T] [name.INI]
// "/T" runs silently (no window, no message box). Without a display a visible run says so on
// standard error and runs silently.

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "importer/quantity_dialog.h"
#include "importer/run.h"
#include "platform/process.h"
#include "platform/qt/qt_dialogs.h"

namespace {

bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const tamrok::CommandLine cl = tamrok::ParseCommandLine(args, platform::executableFolder());

    tamrok::RunOptions options;
    options.silent = cl.silent;
    options.iniFile = cl.iniFile;

    std::unique_ptr<QApplication> app;
    std::unique_ptr<tamrok::TForm3> mainForm;
    if (!options.silent) {
        if (!displayAvailable()) {
            std::cerr << "tamrok: není k dispozici grafické prostředí, import běží bez oken." << std::endl;
            options.silent = true;
        } else {
            app = std::make_unique<QApplication>(argc, argv);
            QApplication::setApplicationDisplayName(QString::fromUtf8(tamrok::kProgramTitle));
            platform::installQtDialogs();
            mainForm = std::make_unique<tamrok::TForm3>();  // the main form, never shown
        }
    }

    const tamrok::RunResult result = tamrok::RunImport(options);
    return result.exitCode;
}
