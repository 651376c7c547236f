/*
 * Loads the host's icon groups into three image lists of 16, 24 and 32 pixels, keeping each icon
 * at the same index in all three. TImageIndexes records where each icon landed: the host table
 * names a group per field, and the alias table copies indexes afterwards. TImageListHe stores
 * square pixmaps of one size and defers change notifications while an update is open. Over a key
 * colour it can also build greyed copies, two-state button glyphs and overlaid icons. A single
 * module object, created on demand, holds the three lists and the indexes.
 */
#include "framework/ui/ikony_helios.h"

#include <cmath>
#include <cstdlib>

#include <QAbstractButton>
#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>

#include "framework/core/plugin_entry.h"
#include "framework/core/priprava_volani.h"

#include "platform/number_text.h"

namespace plg {

// Pairs each field's name as text with its member pointer. The table is a function-local static,
// built once on the first call.
const std::vector<TPoleIndexu>& PoleIndexu()
{
    static const std::vector<TPoleIndexu> pole = {
    {"iiHelios", &TImageIndexes::iiHelios},
    {"iiRefresh", &TImageIndexes::iiRefresh},
    {"iiSettings", &TImageIndexes::iiSettings},
    {"iiPrint", &TImageIndexes::iiPrint},
    {"iiPreview", &TImageIndexes::iiPreview},
    {"iiExclamation", &TImageIndexes::iiExclamation},
    {"iiInfo", &TImageIndexes::iiInfo},
    {"iiImport", &TImageIndexes::iiImport},
    {"iiASC", &TImageIndexes::iiASC},
    {"iiDESC", &TImageIndexes::iiDESC},
    {"iiFavorites", &TImageIndexes::iiFavorites},
    {"iiTreeHide", &TImageIndexes::iiTreeHide},
    {"iiTreeShow", &TImageIndexes::iiTreeShow},
    {"iiNewWindow", &TImageIndexes::iiNewWindow},
    {"iiDelete", &TImageIndexes::iiDelete},
    {"iiFolder", &TImageIndexes::iiFolder},
    {"iiFolder1", &TImageIndexes::iiFolder1},
    {"iiFolder2", &TImageIndexes::iiFolder2},
    {"iiFolder3", &TImageIndexes::iiFolder3},
    {"iiFolders", &TImageIndexes::iiFolders},
    {"iiFolderDoc", &TImageIndexes::iiFolderDoc},
    {"iiFolderExt", &TImageIndexes::iiFolderExt},
    {"iiInfoFolder", &TImageIndexes::iiInfoFolder},
    {"iiFontSize", &TImageIndexes::iiFontSize},
    {"iiScreen", &TImageIndexes::iiScreen},
    {"iiSpecial", &TImageIndexes::iiSpecial},
    {"iiUser", &TImageIndexes::iiUser},
    {"iiUsers", &TImageIndexes::iiUsers},
    {"iiRole", &TImageIndexes::iiRole},
    {"iiNew", &TImageIndexes::iiNew},
    {"iiEdit", &TImageIndexes::iiEdit},
    {"iiCalendar", &TImageIndexes::iiCalendar},
    {"iiFiltrOn", &TImageIndexes::iiFiltrOn},
    {"iiFiltrOff", &TImageIndexes::iiFiltrOff},
    {"iiSklady", &TImageIndexes::iiSklady},
    {"iiTimer", &TImageIndexes::iiTimer},
    {"iiServer", &TImageIndexes::iiServer},
    {"iiDatabase", &TImageIndexes::iiDatabase},
    {"iiDatabaseSeda", &TImageIndexes::iiDatabaseSeda},
    {"iiDatabaseExt", &TImageIndexes::iiDatabaseExt},
    {"iiSoudek", &TImageIndexes::iiSoudek},
    {"iiTabulka", &TImageIndexes::iiTabulka},
    {"iiTabulky", &TImageIndexes::iiTabulky},
    {"iiAtribut", &TImageIndexes::iiAtribut},
    {"iiStoredProc", &TImageIndexes::iiStoredProc},
    {"iiTrigger", &TImageIndexes::iiTrigger},
    {"iiChange", &TImageIndexes::iiChange},
    {"iiDBChange", &TImageIndexes::iiDBChange},
    {"iiHelp", &TImageIndexes::iiHelp},
    {"iiLock", &TImageIndexes::iiLock},
    {"iiMonitor", &TImageIndexes::iiMonitor},
    {"iiGenHTML", &TImageIndexes::iiGenHTML},
    {"iiDBPrior", &TImageIndexes::iiDBPrior},
    {"iiDBNext", &TImageIndexes::iiDBNext},
    {"iiTrideni", &TImageIndexes::iiTrideni},
    {"iiUlozenaNastaveni", &TImageIndexes::iiUlozenaNastaveni},
    {"iiChecked", &TImageIndexes::iiChecked},
    {"iiNotChecked", &TImageIndexes::iiNotChecked},
    {"iiCheckGray", &TImageIndexes::iiCheckGray},
    {"iiExcel", &TImageIndexes::iiExcel},
    {"iiWord", &TImageIndexes::iiWord},
    {"iiOutlook", &TImageIndexes::iiOutlook},
    {"iiSystem", &TImageIndexes::iiSystem},
    {"iiSystemFavorites", &TImageIndexes::iiSystemFavorites},
    {"iiNewWindowSystem", &TImageIndexes::iiNewWindowSystem},
    {"iiPrenos", &TImageIndexes::iiPrenos},
    {"iiPrenosMulti", &TImageIndexes::iiPrenosMulti},
    {"iiEmpty", &TImageIndexes::iiEmpty},
    {"iiSQLServerRun", &TImageIndexes::iiSQLServerRun},
    {"iiReportBuilder", &TImageIndexes::iiReportBuilder},
    {"iiGlobus", &TImageIndexes::iiGlobus},
    {"iiChar", &TImageIndexes::iiChar},
    {"iiInteger", &TImageIndexes::iiInteger},
    {"iiNumeric", &TImageIndexes::iiNumeric},
    {"iiBinary", &TImageIndexes::iiBinary},
    {"iiBackup", &TImageIndexes::iiBackup},
    {"iiChyba", &TImageIndexes::iiChyba},
    {"iiOK", &TImageIndexes::iiOK},
    {"iiAgentOn", &TImageIndexes::iiAgentOn},
    {"iiAgentOff", &TImageIndexes::iiAgentOff},
    {"iiZamek", &TImageIndexes::iiZamek},
    {"iiKontakty", &TImageIndexes::iiKontakty},
    {"iiDisk", &TImageIndexes::iiDisk},
    {"iiWeb", &TImageIndexes::iiWeb},
    {"iiCalc", &TImageIndexes::iiCalc},
    {"iiPopupMenu", &TImageIndexes::iiPopupMenu},
    {"iiE_Commerce", &TImageIndexes::iiE_Commerce},
    {"iiPrevod1", &TImageIndexes::iiPrevod1},
    {"iiPrevod2", &TImageIndexes::iiPrevod2},
    {"iiPrevod3", &TImageIndexes::iiPrevod3},
    {"iiPrevod4", &TImageIndexes::iiPrevod4},
    {"iiVyber", &TImageIndexes::iiVyber},
    {"iiGen", &TImageIndexes::iiGen},
    {"iiOpakovana", &TImageIndexes::iiOpakovana},
    {"iiOpen", &TImageIndexes::iiOpen},
    {"iiSestavy", &TImageIndexes::iiSestavy},
    {"iiWizard", &TImageIndexes::iiWizard},
    {"iiXSL", &TImageIndexes::iiXSL},
    {"iiDbMaintenance", &TImageIndexes::iiDbMaintenance},
    {"iiSend", &TImageIndexes::iiSend},
    {"iiSuma", &TImageIndexes::iiSuma},
    {"iiTelefon", &TImageIndexes::iiTelefon},
    {"iiPlus", &TImageIndexes::iiPlus},
    {"iiMinus", &TImageIndexes::iiMinus},
    {"iiOOo_Calc", &TImageIndexes::iiOOo_Calc},
    {"iiDevExpress", &TImageIndexes::iiDevExpress},
    {"iiSave", &TImageIndexes::iiSave},
    {"iiGraf", &TImageIndexes::iiGraf},
    {"iiBarveni", &TImageIndexes::iiBarveni},
    {"iiObrazek", &TImageIndexes::iiObrazek},
    {"iiKontingencniTabulka", &TImageIndexes::iiKontingencniTabulka},
    {"iiMasterDetail", &TImageIndexes::iiMasterDetail},
    {"iiSDAC", &TImageIndexes::iiSDAC},
    {"iiEurekaLog", &TImageIndexes::iiEurekaLog},
    {"iiPDFBlackBox", &TImageIndexes::iiPDFBlackBox},
    {"iiGnostice", &TImageIndexes::iiGnostice},
    {"iiZamekVelky", &TImageIndexes::iiZamekVelky},
    {"iiRetez", &TImageIndexes::iiRetez},
    {"iiSkupina", &TImageIndexes::iiSkupina},
    {"iiHeliosEasy", &TImageIndexes::iiHeliosEasy},
    {"iiLayoutGroup", &TImageIndexes::iiLayoutGroup},
    {"iiPrehledy", &TImageIndexes::iiPrehledy},
    {"iiWorkflow", &TImageIndexes::iiWorkflow},
    {"iiStavDokladu0", &TImageIndexes::iiStavDokladu0},
    {"iiStavDokladu1", &TImageIndexes::iiStavDokladu1},
    {"iiStavDokladu2", &TImageIndexes::iiStavDokladu2},
    {"iiStavDokladu3", &TImageIndexes::iiStavDokladu3},
    {"iiStavDokladu4", &TImageIndexes::iiStavDokladu4},
    {"iiStavDokladu5", &TImageIndexes::iiStavDokladu5},
    {"iiStavDokladu6", &TImageIndexes::iiStavDokladu6},
    {"iiStavDokladu7", &TImageIndexes::iiStavDokladu7},
    {"iiStavDokladu8", &TImageIndexes::iiStavDokladu8},
    {"iiStavDokladu9", &TImageIndexes::iiStavDokladu9},
    {"iiStavDokladu10", &TImageIndexes::iiStavDokladu10},
    {"iiStavDokladu11", &TImageIndexes::iiStavDokladu11},
    {"iiStavDokladu12", &TImageIndexes::iiStavDokladu12},
    {"iiStavDokladu13", &TImageIndexes::iiStavDokladu13},
    {"iiZiruzivi", &TImageIndexes::iiZiruzivi},
    {"iiLayout", &TImageIndexes::iiLayout},
    {"iiRSS", &TImageIndexes::iiRSS},
    {"iiBack", &TImageIndexes::iiBack},
    {"iiTeeChart", &TImageIndexes::iiTeeChart},
    {"iiAddAll", &TImageIndexes::iiAddAll},
    {"iiAddSel", &TImageIndexes::iiAddSel},
    {"iiDelAll", &TImageIndexes::iiDelAll},
    {"iiDelSel", &TImageIndexes::iiDelSel},
    {"iiMoveUp", &TImageIndexes::iiMoveUp},
    {"iiMoveDown", &TImageIndexes::iiMoveDown},
    {"iiFind", &TImageIndexes::iiFind},
    {"iiQRCode", &TImageIndexes::iiQRCode},
    {"iiHeliosStore", &TImageIndexes::iiHeliosStore},
    {"iiTreeHideOrange", &TImageIndexes::iiTreeHideOrange},
    {"iiTreeHideWhite", &TImageIndexes::iiTreeHideWhite},
    {"iiTreeShowOrange", &TImageIndexes::iiTreeShowOrange},
    {"iiTreeShowWhite", &TImageIndexes::iiTreeShowWhite},
    {"iiMainTab", &TImageIndexes::iiMainTab},
    {"iiRel11", &TImageIndexes::iiRel11},
    {"iiRel1N", &TImageIndexes::iiRel1N},
    {"iiGroupAtr", &TImageIndexes::iiGroupAtr},
    {"iiRel11_C1", &TImageIndexes::iiRel11_C1},
    {"iiRel11_C2", &TImageIndexes::iiRel11_C2},
    {"iiRel11_C3", &TImageIndexes::iiRel11_C3},
    {"iiRel11_C4", &TImageIndexes::iiRel11_C4},
    {"iiRel11_C5", &TImageIndexes::iiRel11_C5},
    {"iiRel11_C6", &TImageIndexes::iiRel11_C6},
    {"iiRel1N_C1", &TImageIndexes::iiRel1N_C1},
    {"iiRel1N_C2", &TImageIndexes::iiRel1N_C2},
    {"iiRel1N_C3", &TImageIndexes::iiRel1N_C3},
    {"iiRel1N_C4", &TImageIndexes::iiRel1N_C4},
    {"iiRel1N_C5", &TImageIndexes::iiRel1N_C5},
    {"iiRel1N_C6", &TImageIndexes::iiRel1N_C6},
    {"iiCode", &TImageIndexes::iiCode},
    {"iiInternet", &TImageIndexes::iiInternet},
    {"iiFillColor", &TImageIndexes::iiFillColor},
    {"iiTypography", &TImageIndexes::iiTypography},
    {"iiTextColor", &TImageIndexes::iiTextColor},
    {"iiSuperScript", &TImageIndexes::iiSuperScript},
    {"iiSubScript", &TImageIndexes::iiSubScript},
    {"iiStrikeThrough", &TImageIndexes::iiStrikeThrough},
    {"iiUnderline", &TImageIndexes::iiUnderline},
    {"iiItalic", &TImageIndexes::iiItalic},
    {"iiBold", &TImageIndexes::iiBold},
    {"iiNewWindowWhite", &TImageIndexes::iiNewWindowWhite},
    {"iiSpecialWhite", &TImageIndexes::iiSpecialWhite},
    {"iiUserWhite", &TImageIndexes::iiUserWhite},
    {"iiInfoWhite", &TImageIndexes::iiInfoWhite},
    {"iiDatabaseWhite", &TImageIndexes::iiDatabaseWhite},
    {"iiKontingencniTabulkaWhite", &TImageIndexes::iiKontingencniTabulkaWhite},
    {"iiGrafWhite", &TImageIndexes::iiGrafWhite},
    {"iiTeeChartWhite", &TImageIndexes::iiTeeChartWhite},
    {"iiMasterDetailWhite", &TImageIndexes::iiMasterDetailWhite},
    {"iiSestavyWhite", &TImageIndexes::iiSestavyWhite},
    {"iiTelefonWhite", &TImageIndexes::iiTelefonWhite},
    {"iiFolderWhite", &TImageIndexes::iiFolderWhite},
    {"iiSystemWhite", &TImageIndexes::iiSystemWhite},
    {"iiSoudekWhite", &TImageIndexes::iiSoudekWhite},
    {"iiFolderDocWhite", &TImageIndexes::iiFolderDocWhite},
    {"iiGlobusWhite", &TImageIndexes::iiGlobusWhite},
    {"iiWizardWhite", &TImageIndexes::iiWizardWhite},
    {"iiSettingsWhite", &TImageIndexes::iiSettingsWhite},
    {"iiHeliosStoreWhite", &TImageIndexes::iiHeliosStoreWhite},
    {"iiRefreshWhite", &TImageIndexes::iiRefreshWhite},
    {"iiSendWhite", &TImageIndexes::iiSendWhite},
    };
    return pole;
}

// The host's icon groups in load order and the field each fills.
const std::vector<TIkonaHostitele>& IkonyHostitele()
{
    // The order is significant: the first entry, MAINICON, is exempt from the icon-set prefix, and
    // each entry's icon is appended to the lists in this order.
    static const std::vector<TIkonaHostitele> ikony = {
    {"MAINICON", &TImageIndexes::iiHelios},
    {"X_CHECKGRAY", &TImageIndexes::iiCheckGray},
    {"X_NOTCHECKED", &TImageIndexes::iiNotChecked},
    {"X_CHECKED", &TImageIndexes::iiChecked},
    {"X_USER", &TImageIndexes::iiUser},
    {"X_USERS", &TImageIndexes::iiUsers},
    {"X_REFRESH", &TImageIndexes::iiRefresh},
    {"X_NASTAV", &TImageIndexes::iiSettings},
    {"X_PRINT", &TImageIndexes::iiPrint},
    {"X_PREVIEW", &TImageIndexes::iiPreview},
    {"X__VYKRICNIK", &TImageIndexes::iiExclamation},
    {"X_INFO", &TImageIndexes::iiInfo},
    {"X_FAVORITES", &TImageIndexes::iiFavorites},
    {"X_TREEHIDE", &TImageIndexes::iiTreeHide},
    {"X_TREESHOW", &TImageIndexes::iiTreeShow},
    {"X_NEWWINDOW", &TImageIndexes::iiNewWindow},
    {"X_NEW", &TImageIndexes::iiNew},
    {"X_EDIT", &TImageIndexes::iiEdit},
    {"X_DELETE", &TImageIndexes::iiDelete},
    {"X_PRENOS", &TImageIndexes::iiPrenos},
    {"X_PRENOSMULTI", &TImageIndexes::iiPrenosMulti},
    {"X_FOLDER", &TImageIndexes::iiFolder},
    {"X_FOLDER1", &TImageIndexes::iiFolder1},
    {"X_FOLDER2", &TImageIndexes::iiFolder2},
    {"X_FOLDER3", &TImageIndexes::iiFolder3},
    {"X_FOLDERS", &TImageIndexes::iiFolders},
    {"X_SERVER", &TImageIndexes::iiServer},
    {"X_DATABASE", &TImageIndexes::iiDatabase},
    {"X_SOUDEK", &TImageIndexes::iiSoudek},
    {"X_DATABASESEDA", &TImageIndexes::iiDatabaseSeda},
    {"X_FONTSIZE", &TImageIndexes::iiFontSize},
    {"X_SPECIAL", &TImageIndexes::iiSpecial},
    {"X_SCREEN", &TImageIndexes::iiScreen},
    {"X_CALENDAR", &TImageIndexes::iiCalendar},
    {"X_FILTRON", &TImageIndexes::iiFiltrOn},
    {"X_FILTROFF", &TImageIndexes::iiFiltrOff},
    {"X_ASC", &TImageIndexes::iiASC},
    {"X_DESC", &TImageIndexes::iiDESC},
    {"X_FOLDERDOC", &TImageIndexes::iiFolderDoc},
    {"X_SKLADY", &TImageIndexes::iiSklady},
    {"X_TIMER", &TImageIndexes::iiTimer},
    {"X_TABULKA", &TImageIndexes::iiTabulka},
    {"X_TABULKY", &TImageIndexes::iiTabulky},
    {"X_ATRIBUT", &TImageIndexes::iiAtribut},
    {"X_STOREDPROC", &TImageIndexes::iiStoredProc},
    {"X_TRIGGER", &TImageIndexes::iiTrigger},
    {"X_CHANGE", &TImageIndexes::iiChange},
    {"X_DBCHANGE", &TImageIndexes::iiDBChange},
    {"X_HELP", &TImageIndexes::iiHelp},
    {"X_LOCK", &TImageIndexes::iiLock},
    {"X_MONITOR", &TImageIndexes::iiMonitor},
    {"X_GENHTML", &TImageIndexes::iiGenHTML},
    {"X_DBPRIOR", &TImageIndexes::iiDBPrior},
    {"X_DBNEXT", &TImageIndexes::iiDBNext},
    {"X_TRIDENI", &TImageIndexes::iiTrideni},
    {"X_EXCEL", &TImageIndexes::iiExcel},
    {"X_WORD", &TImageIndexes::iiWord},
    {"X_SYSTEM", &TImageIndexes::iiSystem},
    {"X_SYSTEMFAVORITES", &TImageIndexes::iiSystemFavorites},
    {"X_NEWWINDOWSYSTEM", &TImageIndexes::iiNewWindowSystem},
    {"X_EMPTY", &TImageIndexes::iiEmpty},
    {"X_INFOFOLDER", &TImageIndexes::iiInfoFolder},
    {"X_SQLSERVERRUN", &TImageIndexes::iiSQLServerRun},
    {"X_REPORTBUILDER", &TImageIndexes::iiReportBuilder},
    {"X_GLOBUS", &TImageIndexes::iiGlobus},
    {"X_IMPORT", &TImageIndexes::iiImport},
    {"X_CHAR", &TImageIndexes::iiChar},
    {"X_INTEGER", &TImageIndexes::iiInteger},
    {"X_NUMERIC", &TImageIndexes::iiNumeric},
    {"X_BINARY", &TImageIndexes::iiBinary},
    {"X_BACKUP", &TImageIndexes::iiBackup},
    {"X_KRIZ", &TImageIndexes::iiChyba},
    {"X_OK", &TImageIndexes::iiOK},
    {"X_AGON", &TImageIndexes::iiAgentOn},
    {"X_AGOFF", &TImageIndexes::iiAgentOff},
    {"X_ZAMEK", &TImageIndexes::iiZamek},
    {"X_KONTAKTY", &TImageIndexes::iiKontakty},
    {"X_OUTLOOK", &TImageIndexes::iiOutlook},
    {"X_DISK", &TImageIndexes::iiDisk},
    {"X_WEB", &TImageIndexes::iiWeb},
    {"X_CALC", &TImageIndexes::iiCalc},
    {"X_POPUPMENU", &TImageIndexes::iiPopupMenu},
    {"X_ECOMMERCE", &TImageIndexes::iiE_Commerce},
    {"X_PREVOD1", &TImageIndexes::iiPrevod1},
    {"X_PREVOD2", &TImageIndexes::iiPrevod2},
    {"X_PREVOD3", &TImageIndexes::iiPrevod3},
    {"X_PREVOD4", &TImageIndexes::iiPrevod4},
    {"X_VYBER", &TImageIndexes::iiVyber},
    {"X_GEN", &TImageIndexes::iiGen},
    {"X_OPAKOVANA", &TImageIndexes::iiOpakovana},
    {"X_OPEN", &TImageIndexes::iiOpen},
    {"X_SESTAVY", &TImageIndexes::iiSestavy},
    {"X_WIZARD", &TImageIndexes::iiWizard},
    {"X_XSL", &TImageIndexes::iiXSL},
    {"X_DBMAINT", &TImageIndexes::iiDbMaintenance},
    {"X_SEND", &TImageIndexes::iiSend},
    {"X_SUMA", &TImageIndexes::iiSuma},
    {"X_TEL", &TImageIndexes::iiTelefon},
    {"X_DATABASEEXT", &TImageIndexes::iiDatabaseExt},
    {"X_PLUS", &TImageIndexes::iiPlus},
    {"X_MINUS", &TImageIndexes::iiMinus},
    {"X_OOOCALC", &TImageIndexes::iiOOo_Calc},
    {"X_DEVEXPRESS", &TImageIndexes::iiDevExpress},
    {"X_SAVE", &TImageIndexes::iiSave},
    {"X_GRAF", &TImageIndexes::iiGraf},
    {"X_BARVENI", &TImageIndexes::iiBarveni},
    {"X_OBRAZEK", &TImageIndexes::iiObrazek},
    {"X_FOLDEREXT", &TImageIndexes::iiFolderExt},
    {"X_KONTINGENCNI_TABULKA", &TImageIndexes::iiKontingencniTabulka},
    {"X_MASTER_DETAIL", &TImageIndexes::iiMasterDetail},
    {"X_SDAC", &TImageIndexes::iiSDAC},
    {"X_EUREKALOG", &TImageIndexes::iiEurekaLog},
    {"X_PDFBLACKBOX", &TImageIndexes::iiPDFBlackBox},
    {"X_GNOSTICE", &TImageIndexes::iiGnostice},
    {"X_ZAMEKVELKY", &TImageIndexes::iiZamekVelky},
    {"X_RETEZ", &TImageIndexes::iiRetez},
    {"X_SKUPINA", &TImageIndexes::iiSkupina},
    {"X_LAYOUTGROUP", &TImageIndexes::iiLayoutGroup},
    {"X_PREHLEDY", &TImageIndexes::iiPrehledy},
    {"X_WORKFLOW", &TImageIndexes::iiWorkflow},
    {"X_STAVDOKLADU0", &TImageIndexes::iiStavDokladu0},
    {"X_STAVDOKLADU1", &TImageIndexes::iiStavDokladu1},
    {"X_STAVDOKLADU2", &TImageIndexes::iiStavDokladu2},
    {"X_STAVDOKLADU3", &TImageIndexes::iiStavDokladu3},
    {"X_STAVDOKLADU4", &TImageIndexes::iiStavDokladu4},
    {"X_STAVDOKLADU5", &TImageIndexes::iiStavDokladu5},
    {"X_STAVDOKLADU6", &TImageIndexes::iiStavDokladu6},
    {"X_STAVDOKLADU7", &TImageIndexes::iiStavDokladu7},
    {"X_ZIRUZIVI", &TImageIndexes::iiZiruzivi},
    {"X_LAYOUT", &TImageIndexes::iiLayout},
    {"X_RSS", &TImageIndexes::iiRSS},
    {"X_BACK", &TImageIndexes::iiBack},
    {"X_TEECHART", &TImageIndexes::iiTeeChart},
    {"X_STAVDOKLADU8", &TImageIndexes::iiStavDokladu8},
    {"X_STAVDOKLADU9", &TImageIndexes::iiStavDokladu9},
    {"X_STAVDOKLADU10", &TImageIndexes::iiStavDokladu10},
    {"X_STAVDOKLADU11", &TImageIndexes::iiStavDokladu11},
    {"X_STAVDOKLADU12", &TImageIndexes::iiStavDokladu12},
    {"X_STAVDOKLADU13", &TImageIndexes::iiStavDokladu13},
    {"X_ADDALL", &TImageIndexes::iiAddAll},
    {"X_ADDSEL", &TImageIndexes::iiAddSel},
    {"X_DELALL", &TImageIndexes::iiDelAll},
    {"X_DELSEL", &TImageIndexes::iiDelSel},
    {"X_MOVEUP", &TImageIndexes::iiMoveUp},
    {"X_MOVEDOWN", &TImageIndexes::iiMoveDown},
    {"X_FIND", &TImageIndexes::iiFind},
    {"X_QRCODE", &TImageIndexes::iiQRCode},
    {"X_CODE", &TImageIndexes::iiCode},
    {"X_INTERNET", &TImageIndexes::iiInternet},
    {"X_FILLCOLOR", &TImageIndexes::iiFillColor},
    {"X_TYPOGRAPHY", &TImageIndexes::iiTypography},
    {"X_TEXTCOLOR", &TImageIndexes::iiTextColor},
    {"X_SUPERSCRIPT", &TImageIndexes::iiSuperScript},
    {"X_SUBSCRIPT", &TImageIndexes::iiSubScript},
    {"X_STRIKETHROUGH", &TImageIndexes::iiStrikeThrough},
    {"X_UNDERLINE", &TImageIndexes::iiUnderline},
    {"X_ITALIC", &TImageIndexes::iiItalic},
    {"X_BOLD", &TImageIndexes::iiBold},
    };
    return ikony;
}

// Fields that take the index of another field (after all loads).
const std::vector<TAliasIkony>& AliasyIkon()
{
    // The copies run after every group has been loaded. A source whose load failed passes its -1
    // on to the alias.
    static const std::vector<TAliasIkony> aliasy = {
    {&TImageIndexes::iiHeliosEasy, &TImageIndexes::iiHelios},
    {&TImageIndexes::iiRole, &TImageIndexes::iiUsers},
    {&TImageIndexes::iiUlozenaNastaveni, &TImageIndexes::iiSestavy},
    {&TImageIndexes::iiSestavyWhite, &TImageIndexes::iiSestavy},
    {&TImageIndexes::iiHeliosStore, &TImageIndexes::iiWeb},
    {&TImageIndexes::iiHeliosStoreWhite, &TImageIndexes::iiWeb},
    {&TImageIndexes::iiTreeHideOrange, &TImageIndexes::iiTreeHide},
    {&TImageIndexes::iiTreeHideWhite, &TImageIndexes::iiTreeHide},
    {&TImageIndexes::iiTreeShowOrange, &TImageIndexes::iiTreeShow},
    {&TImageIndexes::iiTreeShowWhite, &TImageIndexes::iiTreeShow},
    {&TImageIndexes::iiMainTab, &TImageIndexes::iiFolder1},
    {&TImageIndexes::iiRel11, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C1, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C2, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C3, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C4, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C5, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel11_C6, &TImageIndexes::iiFolder3},
    {&TImageIndexes::iiRel1N, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C1, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C2, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C3, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C4, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C5, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiRel1N_C6, &TImageIndexes::iiFolders},
    {&TImageIndexes::iiGroupAtr, &TImageIndexes::iiSkupina},
    {&TImageIndexes::iiSettingsWhite, &TImageIndexes::iiSettings},
    {&TImageIndexes::iiRefreshWhite, &TImageIndexes::iiRefresh},
    {&TImageIndexes::iiNewWindowWhite, &TImageIndexes::iiNewWindow},
    {&TImageIndexes::iiSpecialWhite, &TImageIndexes::iiSpecial},
    {&TImageIndexes::iiUserWhite, &TImageIndexes::iiUser},
    {&TImageIndexes::iiInfoWhite, &TImageIndexes::iiInfo},
    {&TImageIndexes::iiDatabaseWhite, &TImageIndexes::iiDatabase},
    {&TImageIndexes::iiKontingencniTabulkaWhite, &TImageIndexes::iiKontingencniTabulka},
    {&TImageIndexes::iiGrafWhite, &TImageIndexes::iiGraf},
    {&TImageIndexes::iiTeeChartWhite, &TImageIndexes::iiTeeChart},
    {&TImageIndexes::iiMasterDetailWhite, &TImageIndexes::iiMasterDetail},
    {&TImageIndexes::iiTelefonWhite, &TImageIndexes::iiTelefon},
    {&TImageIndexes::iiFolderWhite, &TImageIndexes::iiFolder},
    {&TImageIndexes::iiSystemWhite, &TImageIndexes::iiSystem},
    {&TImageIndexes::iiSoudekWhite, &TImageIndexes::iiSoudek},
    {&TImageIndexes::iiFolderDocWhite, &TImageIndexes::iiFolderDoc},
    {&TImageIndexes::iiGlobusWhite, &TImageIndexes::iiGlobus},
    {&TImageIndexes::iiWizardWhite, &TImageIndexes::iiWizard},
    {&TImageIndexes::iiSendWhite, &TImageIndexes::iiSend},
    };
    return aliasy;
}

// ---- colours -------------------------------------------------------------------------------

QRgb SvetlaSedaBarva(QRgb barva)
{
    // The colour's average brightness plus 10, capped at 240, is then moved 40 % of the way
    // towards white. Red (255, 0, 0) averages 85, giving 95, then 95 + round(160 * 0.4) = 159.
    // White gives 240 + round(15 * 0.4) = 246. The alpha channel is kept as it was.
    int b = (qRed(barva) + qGreen(barva) + qBlue(barva)) / 3 + 10;
    b = std::min(b, 240);
    b = b + static_cast<int>(platform::roundHalfEven((255 - b) * 0.4));
    b &= 0xFF;
    return qRgba(b, b, b, qAlpha(barva));
}

void ZesedniBitmapu(QImage& bitmapa)
{
    QRgb posledni = 0;
    QRgb seda = 0;
    bool mame = false;
    for (int y = 0; y < bitmapa.height(); ++y)
        for (int x = 0; x < bitmapa.width(); ++x) {
            const QRgb p = bitmapa.pixel(x, y);
            // Pixels of the key colour, whatever their alpha byte, and fully transparent pixels
            // keep their value, so the transparent background is not greyed.
            if ((p | 0xFF000000u) == KlicovaBarva || qAlpha(p) == 0)
                continue;
            // The grey of the previous distinct colour is reused while the same colour repeats,
            // which avoids recomputing it for each pixel of a uniform area.
            if (!mame || p != posledni) {  // a run of equal pixels is converted once
                posledni = p;
                seda = SvetlaSedaBarva(p);
                mame = true;
            }
            bitmapa.setPixel(x, y, seda);
        }
}

// ---- image list ----------------------------------------------------------------------------

void TImageListHe::NastavRozmer(int rozmer)
{
    // Only the size for later additions is stored; images already in the list keep their current
    // size.
    rozmer_ = rozmer;
}

void TImageListHe::BeginUpdate() { ++FLockUpdate; }

// Each EndUpdate undoes one BeginUpdate. The counter is held at zero if calls are unbalanced, and
// a change recorded while locked is announced once when the last lock ends.
void TImageListHe::EndUpdate()
{
    --FLockUpdate;
    if (FLockUpdate <= 0) {
        FLockUpdate = 0;
        if (FBylChange) {
            FBylChange = false;
            Change();
        }
    }
}

void TImageListHe::Change()
{
    // While an update is open the change is only recorded, so a batch of additions produces a
    // single notification.
    if (FLockUpdate > 0) {
        FBylChange = true;
        return;
    }
    if (OnChange)
        OnChange();
}

namespace {
// The sizes tried when rendering an icon, in ascending order; the first one not below the list's
// size is used.
constexpr int kVelikostiIkon[] = {16, 24, 32, 48};
}

QPixmap TImageListHe::pripravVelikostIkony(const QIcon& ikona) const
{
    if (ikona.isNull())
        return {};
    QPixmap vysledek;
    bool nalezena = false;
    // Sizes below the list's size are skipped, and the icon is rendered at each remaining size
    // until a pixmap at least as wide as the list appears. For a size of 20, 16 is skipped and 24
    // is tried. If 24 comes back only 16 wide, 32 is tried next. If no size ever reaches the
    // width, the 48 rendering is kept.
    for (int velikost : kVelikostiIkon) {
        if (!nalezena && velikost < rozmer_)
            continue;
        nalezena = true;
        vysledek = ikona.pixmap(QSize(velikost, velikost));
        if (!vysledek.isNull() && vysledek.width() >= rozmer_)
            break;
    }
    // A list size above 48 skips every candidate, so the icon is rendered at that size directly.
    if (!nalezena)  // wider than 48: the icon as it comes
        vysledek = ikona.pixmap(QSize(rozmer_, rozmer_));
    return vysledek;
}

int TImageListHe::AddIcon_He(const QIcon& ikona, const std::vector<TImageListHe*>& partneri)
{
    int vysledek = -1;
    QPixmap p = pripravVelikostIkony(ikona);
    // A null icon or a veto from the odmitniPridani hook adds nothing, and the result stays -1.
    if (!p.isNull() && !(odmitniPridani && odmitniPridani())) {
        // Icons that render at another size, or non-square, are stretched to the list's square
        // size.
        if (p.width() != rozmer_ || p.height() != rozmer_)
            p = p.scaled(rozmer_, rozmer_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        obrazy_.push_back(p);
        vysledek = Count() - 1;
        Change();
    }
    // On failure the last image of each partner list is removed. This undoes the additions already
    // made for the same icon in the other lists. For example, if the small list took index 5 and
    // the middle list fails, the small list's image 5 is dropped, so all lists keep equal counts.
    if (vysledek == -1)
        for (TImageListHe* l : partneri)
            if (l && l->Count() > 0)
                l->Delete_He(l->Count() - 1);
    return vysledek;
}

void TImageListHe::Delete_He(int index)
{
    if (index < 0 || index >= Count())
        return;
    obrazy_.erase(obrazy_.begin() + index);
    Change();
}

bool TImageListHe::ReplaceIcon_He(int index, const QIcon& ikona)
{
    if (index < 0 || index >= Count())
        return false;
    QPixmap p = pripravVelikostIkony(ikona);
    if (p.isNull())
        return false;
    // The replacement is always scaled to the list's square size, whatever size the icon rendered
    // at.
    obrazy_[static_cast<std::size_t>(index)] = p.scaled(rozmer_, rozmer_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Change();
    return true;
}

bool TImageListHe::GetBitmap_He(int index, QImage& bitmapa, bool zapniPruhlednost) const
{
    if (index < 0 || index >= Count())
        return false;
    // The image is drawn over a square filled with the key colour, so its transparent parts come
    // out in that colour. With zapniPruhlednost those key-colour pixels become fully transparent
    // near-white in an ARGB copy.
    QImage b(rozmer_, rozmer_, QImage::Format_RGB888);
    b.fill(KlicovaBarva);
    {
        QPainter p(&b);
        p.drawPixmap(0, 0, obraz(index));
    }
    if (zapniPruhlednost) {
        QImage a = b.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) == KlicovaBarva)
                    a.setPixel(x, y, qRgba(0xFE, 0xFE, 0xFE, 0));
        b = a;
    }
    bitmapa = b;
    return true;
}

// Appends a new image: image index1 greyed, with image index2 drawn over it in colour, and the key
// colour masked out. An index2 outside the list leaves only the greyed copy. Only this list grows,
// and the result is the new index, or -1 when index1 is out of range.
int TImageListHe::SpojIkony(int index1, int index2)
{
    QImage b;
    if (!GetBitmap_He(index1, b, false))
        return -1;
    // Greyed before the overlay, so only the first image is dimmed.
    ZesedniBitmapu(b);
    if (index2 >= 0 && index2 < Count()) {
        QPainter p(&b);
        p.drawPixmap(0, 0, obraz(index2));
    }
    QPixmap maskovany = QPixmap::fromImage(b);
    maskovany.setMask(QBitmap::fromImage(b.createMaskFromColor(KlicovaBarva, Qt::MaskInColor)));
    obrazy_.push_back(maskovany);
    Change();
    return Count() - 1;
}

bool TImageListHe::VytvorGlyph(int index, QImage& bitmapa, int rozmer) const
{
    if (index < 0 || index >= Count())
        return false;
    const int s = rozmer > 0 ? rozmer : rozmer_;
    // A strip two squares wide: the normal picture on the left and its greyed copy on the right.
    // Each square has side rozmer, or the list's size when rozmer is 0 or less.
    QImage b(2 * s, s, QImage::Format_RGB888);
    b.fill(KlicovaBarva);
    QImage sedy;
    // Taken with transparency so the greyed copy's background has alpha 0. ZesedniBitmapu skips
    // those pixels, and drawing the copy leaves the key colour beneath them.
    if (!GetBitmap_He(index, sedy, true))
        return false;
    ZesedniBitmapu(sedy);
    {
        QPainter p(&b);
        p.drawPixmap(QRect(0, 0, s, s), obraz(index));
        p.drawImage(QRect(s, 0, s, s), sedy);
    }
    // The key colour is turned fully transparent only after both halves are drawn, so both share
    // one transparent background.
    QImage a = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) == KlicovaBarva)
                a.setPixel(x, y, qRgba(0xFE, 0xFE, 0xFE, 0));
    bitmapa = a;
    return true;
}

bool TImageListHe::NastavGlyph(int index, QAbstractButton* tlacitko, int rozmer) const
{
    QImage glyph;
    if (!tlacitko || !VytvorGlyph(index, glyph, rozmer))
        return false;
    // The strip's height is the side of one square, so the left half becomes the Normal pixmap and
    // the right half the Disabled one.
    const int s = glyph.height();
    QIcon ikona;
    ikona.addPixmap(QPixmap::fromImage(glyph.copy(0, 0, s, s)), QIcon::Normal);
    ikona.addPixmap(QPixmap::fromImage(glyph.copy(s, 0, s, s)), QIcon::Disabled);
    tlacitko->setIcon(ikona);
    tlacitko->setIconSize(QSize(s, s));
    return true;
}

void TImageListHe::SaveToFile(const std::string& cesta, const std::string& prefix) const
{
    std::string slozka = cesta;
    // A separator is added only when the path has none. An empty path writes into the working
    // folder.
    if (!slozka.empty() && slozka.back() != '/')
        slozka += '/';
    for (int i = 0; i < Count(); ++i) {
        QImage b;
        if (GetBitmap_He(i, b, false))
            b.save(QString::fromStdString(slozka + prefix + "_1_" + std::to_string(i) + ".bmp"), "BMP");
    }
}

// ---- loading -------------------------------------------------------------------------------

namespace {
// -1 until NactiIkonyHelios has read the requested icon set.
int g_nactena = -1;
}  // namespace

int NactenaSadaIkonek() { return g_nactena; }

namespace {

// One icon group into the three lists; its index (the same in all three) or -1.
int NactiIkonu(const TZdrojIkon& zdroj, const std::string& nazev, bool sadaPlati, TImageListHe& male,
               TImageListHe& stredni, TImageListHe& velke)
{
    // Icon set 1 selects the host's alternative pictures: "XC_" before the whole name.
    const std::string jmeno = (sadaPlati && g_nactena == 1) ? "XC_" + nazev : nazev;
    try {
        TExIcon ikona;
        ikona.LoadFromResourceName(zdroj, jmeno);
        const QIcon platformni = ikona.NaIkonu();
        // Each list gets the same icon, with the lists already filled as partners, so a failure in
        // any list removes the icon from the earlier ones. The returned index is the large list's.
        // It matches the others only while the three lists held equal counts beforehand.
        int i = male.AddIcon_He(platformni, {});
        if (i >= 0)
            i = stredni.AddIcon_He(platformni, {&male});
        if (i >= 0)
            i = velke.AddIcon_He(platformni, {&male, &stredni});
        return i;
    } catch (const std::exception&) {
        return -1;  // a missing or unreadable icon: the field stays -1, loading goes on
    }
}

}  // namespace

void NactiIkonyHelios(const TZdrojIkon& zdroj, TImageListHe& male, TImageListHe& stredni,
                      TImageListHe& velke, TImageIndexes& idx)
{
    // Stored before the loop because NactiIkonu reads g_nactena for every group.
    g_nactena = PozadovanaSadaIkonek();
    // Every field is reset to its default, so a group not in the host table keeps that value
    // unless an alias sets it.
    idx = TImageIndexes();
    male.NastavRozmer(16);
    stredni.NastavRozmer(24);
    velke.NastavRozmer(32);
    bool prvni = true;  // the icon set does not apply to "MAINICON"
    for (const TIkonaHostitele& i : IkonyHostitele()) {
        // A failed group sets its field to -1 and loading continues with the next entry.
        idx.*i.pole = NactiIkonu(zdroj, i.zdroj, !prvni, male, stredni, velke);
        prvni = false;
    }
    // Runs only after the loop, so each alias copies the final index of its source.
    for (const TAliasIkony& a : AliasyIkon())
        idx.*a.pole = idx.*a.zdroj;
}

TDataModuleGlobPLG::TDataModuleGlobPLG(const TZdrojIkon& zdroj)
{
    // Which list is 16, 24 or 32 pixels is set by NactiIkonyHelios; the middle list is set to 24
    // there.
    NactiIkonyHelios(zdroj, ImageList16_16, ImageList20_20, ImageList32_32, FIdx);
}

const TZdrojIkon& ZdrojIkonHostitele()
{
    // The folder is read from the environment once, when the static is first built; an unset
    // variable gives an empty path. Later changes to the variable have no effect.
    static const TZdrojIkonZeSlozky zdroj([] {
        const char* s = std::getenv("HELIOS_ICON_RESOURCES");
        return std::string(s ? s : "");
    }());
    return zdroj;
}

namespace {
// The module's holder, a function-local static that starts empty.
std::unique_ptr<TDataModuleGlobPLG>& modul()
{
    static std::unique_ptr<TDataModuleGlobPLG> m;
    return m;
}
}  // namespace

TDataModuleGlobPLG* dmGlobPLG() { return modul().get(); }

// Created only on the first call; later calls return the same object until ZrusDmGlobPLG destroys
// it.
TDataModuleGlobPLG& VytvorDmGlobPLG()
{
    if (!modul())
        modul() = std::make_unique<TDataModuleGlobPLG>(ZdrojIkonHostitele());
    return *modul();
}

// Destroys the module along with its lists; dmGlobPLG returns null afterwards, and VytvorDmGlobPLG
// builds a fresh one.
void ZrusDmGlobPLG() { modul().reset(); }

void ZapojIkonyHostitele()
{
    // Registers a step that creates the module only when the running application is a
    // QGuiApplication. Pixmaps cannot be created without one, so a console application skips
    // loading the icons.
    KrokyVolani().vytvorIkony = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            VytvorDmGlobPLG();
    };
}

}  // namespace plg
