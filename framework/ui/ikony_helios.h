#pragma once
// The host's own pictures for the plug-in's windows: a fixed set of named icon groups loaded
// once per process from the host's icon resources into three image lists (16, 24 and 32
// pixels) with the same index in all three, and the index record by which windows take them
// (iiDatabase, iiInfo ...). The user's icon set 1 selects the host's alternative pictures.
// Also the image list with grouped change notification, kept-in-step adding, greyed images
// and two-state button glyphs.
//
// The icon resources come from a TZdrojIkon; the host's is a folder of icon files named by the
// environment variable HELIOS_ICON_RESOURCES (ZdrojIkonHostitele), standing in for the
// resources of the host executable.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "framework/ui/ex_icon.h"

class QAbstractButton;

namespace plg {

// The index of each host icon in the three lists, -1 when it is not available. These are the
// fields the system fills, in record order; the host's further pictures are never loaded.
struct TImageIndexes {
    int iiHelios = -1;
    int iiRefresh = -1;
    int iiSettings = -1;
    int iiPrint = -1;
    int iiPreview = -1;
    int iiExclamation = -1;
    int iiInfo = -1;
    int iiImport = -1;
    int iiASC = -1;
    int iiDESC = -1;
    int iiFavorites = -1;
    int iiTreeHide = -1;
    int iiTreeShow = -1;
    int iiNewWindow = -1;
    int iiDelete = -1;
    int iiFolder = -1;
    int iiFolder1 = -1;
    int iiFolder2 = -1;
    int iiFolder3 = -1;
    int iiFolders = -1;
    int iiFolderDoc = -1;
    int iiFolderExt = -1;
    int iiInfoFolder = -1;
    int iiFontSize = -1;
    int iiScreen = -1;
    int iiSpecial = -1;
    int iiUser = -1;
    int iiUsers = -1;
    int iiRole = -1;
    int iiNew = -1;
    int iiEdit = -1;
    int iiCalendar = -1;
    int iiFiltrOn = -1;
    int iiFiltrOff = -1;
    int iiSklady = -1;
    int iiTimer = -1;
    int iiServer = -1;
    int iiDatabase = -1;
    int iiDatabaseSeda = -1;
    int iiDatabaseExt = -1;
    int iiSoudek = -1;
    int iiTabulka = -1;
    int iiTabulky = -1;
    int iiAtribut = -1;
    int iiStoredProc = -1;
    int iiTrigger = -1;
    int iiChange = -1;
    int iiDBChange = -1;
    int iiHelp = -1;
    int iiLock = -1;
    int iiMonitor = -1;
    int iiGenHTML = -1;
    int iiDBPrior = -1;
    int iiDBNext = -1;
    int iiTrideni = -1;
    int iiUlozenaNastaveni = -1;
    int iiChecked = -1;
    int iiNotChecked = -1;
    int iiCheckGray = -1;
    int iiExcel = -1;
    int iiWord = -1;
    int iiOutlook = -1;
    int iiSystem = -1;
    int iiSystemFavorites = -1;
    int iiNewWindowSystem = -1;
    int iiPrenos = -1;
    int iiPrenosMulti = -1;
    int iiEmpty = -1;
    int iiSQLServerRun = -1;
    int iiReportBuilder = -1;
    int iiGlobus = -1;
    int iiChar = -1;
    int iiInteger = -1;
    int iiNumeric = -1;
    int iiBinary = -1;
    int iiBackup = -1;
    int iiChyba = -1;
    int iiOK = -1;
    int iiAgentOn = -1;
    int iiAgentOff = -1;
    int iiZamek = -1;
    int iiKontakty = -1;
    int iiDisk = -1;
    int iiWeb = -1;
    int iiCalc = -1;
    int iiPopupMenu = -1;
    int iiE_Commerce = -1;
    int iiPrevod1 = -1;
    int iiPrevod2 = -1;
    int iiPrevod3 = -1;
    int iiPrevod4 = -1;
    int iiVyber = -1;
    int iiGen = -1;
    int iiOpakovana = -1;
    int iiOpen = -1;
    int iiSestavy = -1;
    int iiWizard = -1;
    int iiXSL = -1;
    int iiDbMaintenance = -1;
    int iiSend = -1;
    int iiSuma = -1;
    int iiTelefon = -1;
    int iiPlus = -1;
    int iiMinus = -1;
    int iiOOo_Calc = -1;
    int iiDevExpress = -1;
    int iiSave = -1;
    int iiGraf = -1;
    int iiBarveni = -1;
    int iiObrazek = -1;
    int iiKontingencniTabulka = -1;
    int iiMasterDetail = -1;
    int iiSDAC = -1;
    int iiEurekaLog = -1;
    int iiPDFBlackBox = -1;
    int iiGnostice = -1;
    int iiZamekVelky = -1;
    int iiRetez = -1;
    int iiSkupina = -1;
    int iiHeliosEasy = -1;
    int iiLayoutGroup = -1;
    int iiPrehledy = -1;
    int iiWorkflow = -1;
    int iiStavDokladu0 = -1;
    int iiStavDokladu1 = -1;
    int iiStavDokladu2 = -1;
    int iiStavDokladu3 = -1;
    int iiStavDokladu4 = -1;
    int iiStavDokladu5 = -1;
    int iiStavDokladu6 = -1;
    int iiStavDokladu7 = -1;
    int iiStavDokladu8 = -1;
    int iiStavDokladu9 = -1;
    int iiStavDokladu10 = -1;
    int iiStavDokladu11 = -1;
    int iiStavDokladu12 = -1;
    int iiStavDokladu13 = -1;
    int iiZiruzivi = -1;
    int iiLayout = -1;
    int iiRSS = -1;
    int iiBack = -1;
    int iiTeeChart = -1;
    int iiAddAll = -1;
    int iiAddSel = -1;
    int iiDelAll = -1;
    int iiDelSel = -1;
    int iiMoveUp = -1;
    int iiMoveDown = -1;
    int iiFind = -1;
    int iiQRCode = -1;
    int iiHeliosStore = -1;
    int iiTreeHideOrange = -1;
    int iiTreeHideWhite = -1;
    int iiTreeShowOrange = -1;
    int iiTreeShowWhite = -1;
    int iiMainTab = -1;
    int iiRel11 = -1;
    int iiRel1N = -1;
    int iiGroupAtr = -1;
    int iiRel11_C1 = -1;
    int iiRel11_C2 = -1;
    int iiRel11_C3 = -1;
    int iiRel11_C4 = -1;
    int iiRel11_C5 = -1;
    int iiRel11_C6 = -1;
    int iiRel1N_C1 = -1;
    int iiRel1N_C2 = -1;
    int iiRel1N_C3 = -1;
    int iiRel1N_C4 = -1;
    int iiRel1N_C5 = -1;
    int iiRel1N_C6 = -1;
    int iiCode = -1;
    int iiInternet = -1;
    int iiFillColor = -1;
    int iiTypography = -1;
    int iiTextColor = -1;
    int iiSuperScript = -1;
    int iiSubScript = -1;
    int iiStrikeThrough = -1;
    int iiUnderline = -1;
    int iiItalic = -1;
    int iiBold = -1;
    int iiNewWindowWhite = -1;
    int iiSpecialWhite = -1;
    int iiUserWhite = -1;
    int iiInfoWhite = -1;
    int iiDatabaseWhite = -1;
    int iiKontingencniTabulkaWhite = -1;
    int iiGrafWhite = -1;
    int iiTeeChartWhite = -1;
    int iiMasterDetailWhite = -1;
    int iiSestavyWhite = -1;
    int iiTelefonWhite = -1;
    int iiFolderWhite = -1;
    int iiSystemWhite = -1;
    int iiSoudekWhite = -1;
    int iiFolderDocWhite = -1;
    int iiGlobusWhite = -1;
    int iiWizardWhite = -1;
    int iiSettingsWhite = -1;
    int iiHeliosStoreWhite = -1;
    int iiRefreshWhite = -1;
    int iiSendWhite = -1;
};

// Every field of the record by its name (for tests and lookups), in record order.
struct TPoleIndexu {
    const char* nazev;
    int TImageIndexes::*pole;
};
const std::vector<TPoleIndexu>& PoleIndexu();

// The resource names in load order with the field each fills, and the alias table.
struct TIkonaHostitele {
    const char* zdroj;
    int TImageIndexes::*pole;
};
const std::vector<TIkonaHostitele>& IkonyHostitele();
struct TAliasIkony {
    int TImageIndexes::*pole;
    int TImageIndexes::*zdroj;
};
const std::vector<TAliasIkony>& AliasyIkon();

// The key colour of derived bitmaps: a near-white that marks transparent pixels.
constexpr QRgb KlicovaBarva = 0xFFFEFEFE;

// Light grey for a colour: b := (R + G + B) div 3 + 10, at most 240; b := b + Round((255 - b)
// * 0.4) (half to even); the grey of the low 8 bits of b.
QRgb SvetlaSedaBarva(QRgb barva);
// Greys an image in place: every pixel that is not the key colour (nor fully transparent).
void ZesedniBitmapu(QImage& bitmapa);

class TImageListHe {
public:
    TImageListHe() = default;

    // Height, then width (the lists are square).
    void NastavRozmer(int rozmer);
    int Width() const { return rozmer_; }
    int Height() const { return rozmer_; }
    int Count() const { return static_cast<int>(obrazy_.size()); }
    const QPixmap& obraz(int index) const { return obrazy_.at(static_cast<std::size_t>(index)); }

    // Change notification, held back between BeginUpdate and EndUpdate and then given once.
    void BeginUpdate();
    void EndUpdate();
    void Change();
    std::function<void()> OnChange;
    int lockUpdate() const { return FLockUpdate; }

    // Adds the icon at the list's size and returns its index; on failure -1, and every list in
    // partneri (the lists the same icon was already added to) loses its last image.
    int AddIcon_He(const QIcon& ikona, const std::vector<TImageListHe*>& partneri);
    void Delete_He(int index);
    bool ReplaceIcon_He(int index, const QIcon& ikona);

    // The image on the key colour, 24 bits (with AZapniPruhlednost the key colour made
    // transparent); false for a list without images or an index outside them.
    bool GetBitmap_He(int index, QImage& bitmapa, bool zapniPruhlednost) const;
    // Image 1 greyed with image 2 over it, added as a new image; its index or -1.
    int SpojIkony(int index1, int index2);
    // Enabled image left, greyed image right; rozmer 0: the list's size.
    bool VytvorGlyph(int index, QImage& bitmapa, int rozmer) const;
    // The glyph's two states as the button's normal and disabled icon.
    bool NastavGlyph(int index, QAbstractButton* tlacitko, int rozmer) const;
    // Every image as a bitmap file "<folder>/<prefix>_1_<index>.bmp".
    void SaveToFile(const std::string& cesta, const std::string& prefix) const;

    // The test hook: the platform's add refuses an image (as a full list would).
    std::function<bool()> odmitniPridani;

private:
    // The icon's picture at the list's size: the first standard size (16, 24, 32, 48) not
    // below the width, then larger ones, until the icon yields one at least as wide.
    QPixmap pripravVelikostIkony(const QIcon& ikona) const;

    int rozmer_ = 16;
    std::vector<QPixmap> obrazy_;
    int FLockUpdate = 0;
    bool FBylChange = false;
};

// The icon set the icons were loaded with (-1 until then); the one asked for is the per-call
// preparation's PozadovanaSadaIkonek.
int NactenaSadaIkonek();

// Fills the three lists and the record from the icon resources (see the .cpp for the steps).
void NactiIkonyHelios(const TZdrojIkon& zdroj, TImageListHe& male, TImageListHe& stredni,
                      TImageListHe& velke, TImageIndexes& idx);

class TDataModuleGlobPLG {
public:
    explicit TDataModuleGlobPLG(const TZdrojIkon& zdroj);
    const TImageIndexes& Idx() const { return FIdx; }
    TImageListHe ImageList16_16;
    TImageListHe ImageList20_20;  // 24 x 24 pixels, as the host's list of that name
    TImageListHe ImageList32_32;
private:
    TImageIndexes FIdx;
};

// The host's icon resources: the folder named by HELIOS_ICON_RESOURCES (none when unset).
const TZdrojIkon& ZdrojIkonHostitele();

// The one module of the process: created by VytvorDmGlobPLG at the first host call (after the
// user's icon set was read) and kept until the library is unloaded; nullptr before.
TDataModuleGlobPLG* dmGlobPLG();
TDataModuleGlobPLG& VytvorDmGlobPLG();
// Frees the module (tests).
void ZrusDmGlobPLG();
// Makes the per-call preparation create the module at the first call, when a QGuiApplication
// exists (without one no picture can be made, and no window shown).
void ZapojIkonyHostitele();

}  // namespace plg
