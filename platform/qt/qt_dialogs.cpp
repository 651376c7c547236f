/*
 * Shows the dialog interface's requests with Qt widgets, each parented to the given window or else
 * to the active one. message maps the request's buttons onto a QMessageBox and returns the result
 * of the button that was clicked. saveFileName and chooseFolder use QFileDialog.
 * chooseFolderInTree builds its own dialog over a QFileSystemModel, and the model fills in the
 * background. The dialog therefore reacts to the model's row insertions, so siblings stay hidden
 * and the selection stays in view. installQtDialogs puts one process-wide instance in place only
 * when no implementation is current and a QApplication exists.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

namespace platform {

namespace {

// Both conversions treat std::string as UTF-8 and pass the size explicitly, so embedded NUL bytes
// are carried over.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& q) { return q.toUtf8().toStdString(); }

// Cancel and Abort both reject. Any result without a role of its own becomes an action button.
QMessageBox::ButtonRole roleOf(int modalResult) {
    switch (modalResult) {
    case mr::Ok: return QMessageBox::AcceptRole;
    case mr::Yes: return QMessageBox::YesRole;
    case mr::No: return QMessageBox::NoRole;
    case mr::Cancel:
    case mr::Abort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::None: return QMessageBox::NoIcon;
    }
    // Reached only for a value outside the listed kinds.
    return QMessageBox::NoIcon;
}

// "Description (*.a *.b)": the form from which Qt takes the patterns.
QString filterText(const FileFilter& f) {
    QString patterns = q(f.mask);
    // Mask "*.txt;*.csv" with description "Text" gives "Text (*.txt *.csv)". "Text (*.txt *.csv)"
    // is kept as it is, so the patterns never appear twice.
    patterns.replace(';', ' ');
    QString description = q(f.description).trimmed();
    if (description.endsWith("(" + patterns + ")")) return description;
    return description + " (" + patterns + ")";
}

}  // namespace

QWidget* QtDialogs::dialogParent() const {
    return parent_ ? parent_ : QApplication::activeWindow();
}

int QtDialogs::message(const MessageRequest& request) {
    QMessageBox box(dialogParent());
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(q(request.caption));
    box.setText(q(request.text));
    std::vector<MessageButton> buttons = request.buttons;
    // With no buttons requested, an OK button is added, so the box can always be closed with a
    // result.
    if (buttons.empty()) buttons.push_back({"OK", mr::Ok});
    // Qt reports the clicked button's pointer, and this map turns it back into the button's
    // result.
    std::map<QAbstractButton*, int> results;
    QPushButton* cancel = nullptr;
    QPushButton* no = nullptr;
    QPushButton* last = nullptr;
    const int defaultResult = request.defaultAnswer();
    for (const MessageButton& b : buttons) {
        QPushButton* button = box.addButton(q(b.caption), roleOf(b.modalResult));
        results[button] = b.modalResult;
        // Only the first button carrying the default answer becomes the default; later duplicates
        // do not replace it.
        if (b.modalResult == defaultResult && !box.defaultButton()) box.setDefaultButton(button);
        if (b.modalResult == mr::Cancel && !cancel) cancel = button;
        if (b.modalResult == mr::No && !no) no = button;
        last = button;
    }
    // Escape gives Cancel, else No, else the only button. With several buttons and neither of
    // these, no escape button is set.
    QPushButton* escape = cancel ? cancel : no ? no : buttons.size() == 1 ? last : nullptr;
    if (escape) box.setEscapeButton(escape);
    box.exec();
    auto it = results.find(box.clickedButton());
    // A box closed without a known button, such as one with no escape button, counts as Cancel.
    if (it == results.end()) return mr::Cancel;
    return it->second;
}

std::optional<std::string> QtDialogs::saveFileName(const std::string& caption, const std::string& folder,
                                                   const std::string& defaultName,
                                                   const std::vector<FileFilter>& filters, int& filterIndex,
                                                   const std::string& defaultSuffix) {
    QFileDialog dialog(dialogParent(), q(caption), q(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(q(defaultSuffix));
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const FileFilter& f : filters) names << filterText(f);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // filterIndex counts from 1. An index out of range leaves Qt's own first filter selected.
        if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
    }
    if (!defaultName.empty()) dialog.selectFile(q(defaultName));
    // filterIndex is written back only after acceptance, and only when the chosen filter is one of
    // ours.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    if (!names.isEmpty()) {
        qsizetype chosen = names.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0) filterIndex = static_cast<int>(chosen) + 1;
    }
    return s(dialog.selectedFiles().first());
}

std::optional<std::string> QtDialogs::chooseFolder(const std::string& caption, const std::string& startFolder) {
    QString chosen = QFileDialog::getExistingDirectory(dialogParent(), q(caption), q(startFolder));
    // An empty string is how the desktop dialog reports a cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return s(chosen);
}

std::optional<std::string> QtDialogs::chooseFolderInTree(const std::string& caption, const std::string& root,
                                                         const std::string& startFolder) {
    // The root is made absolute and cleaned, so the prefix test and the model's paths compare like
    // with like.
    const QString koren = QDir::cleanPath(QFileInfo(q(root)).absoluteFilePath());
    // A root that is not a folder returns nothing without showing a dialog.
    if (!QFileInfo(koren).isDir()) return std::nullopt;

    QDialog dialog(dialogParent());
    dialog.setObjectName("VyberSlozkyZeStromu");
    dialog.setWindowTitle(q(caption));
    dialog.resize(360, 420);
    QFileSystemModel model;
    // Only folders and drives are listed, without "." and "..".
    model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model.setRootPath(koren);
    auto* strom = new QTreeView(&dialog);
    strom->setObjectName("StromSlozek");
    strom->setModel(&model);
    // Only the name column stays; size, type and date are hidden.
    for (int c = 1; c < model.columnCount(); ++c) strom->hideColumn(c);
    strom->header()->hide();
    auto* tlacitka = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    tlacitka->button(QDialogButtonBox::Ok)->setText("OK");
    tlacitka->button(QDialogButtonBox::Cancel)->setText("Storno");
    auto* rozvrzeni = new QVBoxLayout(&dialog);
    rozvrzeni->addWidget(strom);
    rozvrzeni->addWidget(tlacitka);
    QObject::connect(tlacitka, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(tlacitka, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The tree's top is the root's own node: its siblings stay hidden, also those the model
    // reads later.
    const QPersistentModelIndex korenovy = model.index(koren);
    // Rooting the view at the root's parent shows the root itself as the tree's single top node.
    const QPersistentModelIndex nad = korenovy.parent();
    strom->setRootIndex(nad);
    const auto skryjSourozence = [&] {
        for (int r = 0; r < model.rowCount(nad); ++r)
            strom->setRowHidden(r, nad, model.index(r, 0, nad) != korenovy);
    };
    skryjSourozence();
    // The model adds the parent's rows later and in batches, so every insertion under nad hides
    // the siblings again.
    QObject::connect(&model, &QFileSystemModel::rowsInserted, &dialog, [&](const QModelIndex& parent, int, int) {
        if (parent == nad) skryjSourozence();
    });

    // The start folder when it is a folder inside the tree, else the root.
    QModelIndex vybrany = korenovy;
    if (!startFolder.empty()) {
        const QString start = QDir::cleanPath(QFileInfo(q(startFolder)).absoluteFilePath());
        // The "/" in the prefix keeps "/srv/edit" out of a tree rooted at "/srv/edi". A root that
        // already ends in "/" (that is "/") is used as it is.
        const bool uvnitr = start == koren || start.startsWith(koren.endsWith('/') ? koren : koren + '/');
        if (uvnitr && QFileInfo(start).isDir()) vybrany = model.index(start);
    }
    strom->expand(korenovy);
    strom->setCurrentIndex(vybrany);
    strom->scrollTo(vybrany, QAbstractItemView::PositionAtCenter);
    // Folders on the way to the selection are read in the background and push it down: keep it
    // in view while they arrive.
    const QString cesta = model.filePath(vybrany);
    // cesta is copied into the lambda, so the handler compares against the selected path as it was
    // when the dialog opened.
    QObject::connect(&model, &QFileSystemModel::rowsInserted, &dialog, [&, cesta](const QModelIndex& parent, int, int) {
        const QString nactena = model.filePath(parent);
        // Only rows loaded into a folder on the way to the selection can push it down. The scroll
        // is queued so it runs after the view has laid out those rows.
        if (!parent.isValid() || !cesta.startsWith(nactena.endsWith('/') ? nactena : nactena + '/')) return;
        QMetaObject::invokeMethod(
            strom, [strom] { strom->scrollTo(strom->currentIndex(), QAbstractItemView::PositionAtCenter); }, Qt::QueuedConnection);
    });
    QPushButton* ok = tlacitka->button(QDialogButtonBox::Ok);
    // OK is enabled only while a folder is current, so an accepted dialog always has a path to
    // return.
    const auto povolOK = [&] { ok->setEnabled(strom->currentIndex().isValid()); };
    QObject::connect(strom->selectionModel(), &QItemSelectionModel::currentChanged, &dialog, povolOK);
    povolOK();

    // The path comes from the model, so it has the model's form of the root.
    if (dialog.exec() != QDialog::Accepted || !strom->currentIndex().isValid()) return std::nullopt;
    return s(model.filePath(strom->currentIndex()));
}

void QtDialogs::openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(q(path)));
}

bool installQtDialogs() {
    static QtDialogs instance;
    // Swapping in nullptr reads the current implementation, and a set one is put straight back.
    Dialogs* previous = setDialogs(nullptr);
    if (previous) {
        setDialogs(previous);
        // True only when the current implementation is already this Qt instance.
        return previous == &instance;
    }
    // Widgets need a QApplication; a bare QCoreApplication is not enough, and nothing is
    // installed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    setDialogs(&instance);
    return true;
}

}  // namespace platform
