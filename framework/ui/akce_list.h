#pragma once
// The progress and result list of long actions over many objects: one result item per
// processed object (state icon and texts in the caller's columns), a progress bar, an
// interrupt button wired to the caller's flag, counts of OK, warning and error items, and
// saving of the list as text in the ANSI code page.
//
// The caller runs its own loop on the user-interface thread; the list is modeless, but while
// it is open every other window is disabled. At the end the caller hands the list to
// setModalAndKill, which waits until the user closes it.

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QPointer>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plg {

// One item of the column list of TAkceList: a text adds a hidden column with that
// caption; a number gives the column added last that width and makes it visible.
class TAkceSloupec {
public:
    TAkceSloupec(const char* caption) : isText_(true), text_(caption) {}
    TAkceSloupec(std::string caption) : isText_(true), text_(std::move(caption)) {}
    TAkceSloupec(char caption) : isText_(true), text_(1, caption) {}
    TAkceSloupec(int width) : isText_(false), width_(width) {}
    bool isText() const { return isText_; }
    const std::string& text() const { return text_; }
    int width() const { return width_; }
private:
    bool isText_;
    std::string text_;
    int width_ = 0;
};

// One panel of the status bar: a state icon and a count.
class TAkcePanel;

class TAkceList : public QDialog {
public:
    // Row states; each is also the index of its icon.
    static constexpr int StNic = -1;
    static constexpr int StOk = 0;
    static constexpr int StWarning = 1;
    static constexpr int StError = 2;
    static constexpr int StRuning = 3;

    // CreateAkce: builds the list and shows it. `stop` is the caller's interrupt flag or null;
    // when given it is set to false.
    TAkceList(const std::string& aCaption, const std::vector<TAkceSloupec>& sloupce, int min,
              int max, bool* stop);
    ~TAkceList() override;

    void AddRadek(int Stav, const std::vector<std::string>& dataS);
    void EditLastRadek(int Stav, const std::vector<int>& sloupce,
                       const std::vector<std::string>& dataS);
    void Progres(int p);
    void ProgresPlus();
    // aMsg "_" stands for "Přerušeno uživatelem"; aSloupecForMessageStop -1 writes no column.
    void Prerusit(int aSloupecForMessageStop, const std::string& aMsg);

    std::string GetDataLastRadek(int sloupec) const;
    int GetStavLastRadek() const;
    bool IsRuning() const;
    bool IsRuningOrWarning() const;
    bool IsOKOrWarning() const;
    int GetStatistiku(int stav) const;
    static int GetTypChyby(const std::exception& E);

    // Closes and frees the list; sets the variable to null. Nothing when it holds none.
    static void Kill(TAkceList*& list);
    // Turns the interrupt button into a close button and waits until the user closes the list,
    // unless GoWhenAllOK is set and no item has a warning or an error; then frees it.
    static void setModalAndKill(TAkceList*& list, bool GoWhenAllOK);
    // Saves the rows of a report list as text. An empty aWhereImageIndex passes every row;
    // aPopisImage pairs a state with its label. Returns false when the user cancelled.
    static bool SaveListView(QTreeWidget* aListView, const std::vector<int>& aWhereImageIndex,
                             const std::vector<std::pair<int, std::string>>& aPopisImage);

    // The remembered window state of the last list destroyed in this process.
    struct StavOkna {
        bool maximized = false;
        int width = 502;
        int height = 353;
    };
    static StavOkna zapamatovanyStav();

    // Parts of the window, for the callers' and the tests' inspection.
    QTreeWidget* ListView1() const { return listView_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QPushButton* ButtonOK() const { return buttonOK_; }
    QToolButton* tbSave() const { return tbSave_; }
    QToolButton* tbVypisovaniVysledku() const { return tbVypisovani_; }
    QMenu* saveMenu() const { return saveMenu_; }
    QLabel* LabelVypisIsDead() const { return labelVypisIsDead_; }
    TAkcePanel* statusPanel(int i) const { return panels_[i]; }
    bool WantClose() const { return wantClose_; }
    bool isPaused() const { return paused_; }
    bool vypisovani() const { return vypisovani_; }  // the listing is shown
    bool hasModalResult() const { return modalResultOK_; }
    int columnWidth(int column) const;                // 0 for a hidden column
    static QIcon ikona(int index);                   // the image list, by index

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pridejPolozku(int Stav, std::vector<std::string> dataS);
    void zakazOkna();
    void povolOkna();
    void prepniVypisovani();
    void klikOK();
    void pridejDoStatistiky(int stav);
    void ulozS(const std::vector<int>& filter);
    bool sloupecSkryty(int c) const;

    QTreeWidget* listView_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* labelVypisIsDead_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* buttonOK_ = nullptr;
    QToolButton* tbSave_ = nullptr;
    QToolButton* tbVypisovani_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    TAkcePanel* panels_[3] = {nullptr, nullptr, nullptr};

    bool* stop_ = nullptr;
    bool wantClose_ = false;
    bool paused_ = false;
    bool vypisovani_ = true;
    bool modalResultOK_ = false;
    std::vector<bool> skryte_;                 // per column: hidden
    std::vector<QTreeWidgetItem*> ListViewLast_;
    std::vector<QPointer<QWidget>> WindowList_;
    std::string caption_;
};

class TAkcePanel : public QWidget {
public:
    TAkcePanel(int stav, QWidget* parent);
    const QString& text() const { return text_; }
    void setText(const QString& t);
    // How the panel is drawn: the icon blended with the highlight (a zero count) or normal,
    // and the colour of the count.
    bool iconBlended() const { return text_ == QStringLiteral("0"); }
    QColor textColor() const;
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int stav_;
    QString text_ = QStringLiteral("0");
};

}  // namespace plg
