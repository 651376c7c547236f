#pragma once
// The Qt implementation of the dialog interface: QMessageBox with the given buttons, captions
// and default, QFileDialog for saving and folders, a folder tree over QFileSystemModel for the
// older look of a folder choice, QDesktopServices for opening a folder.

#include "platform/dialogs.h"

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    // Dialogs are parented to the given window, else to the active window.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    int message(const MessageRequest& request) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& folder,
                                            const std::string& defaultName,
                                            const std::vector<FileFilter>& filters,
                                            int& filterIndex,
                                            const std::string& defaultSuffix) override;
    std::optional<std::string> chooseFolder(const std::string& caption,
                                            const std::string& startFolder) override;
    // A dialog of its own (not the desktop's): the folder tree under the root's node.
    std::optional<std::string> chooseFolderInTree(const std::string& caption, const std::string& root,
                                                  const std::string& startFolder) override;
    void openFolder(const std::string& path) override;

private:
    QWidget* dialogParent() const;
    QWidget* parent_;
};

// Makes a process-wide QtDialogs the current implementation when a QApplication exists and
// no other implementation has been set; returns whether the Qt one is now current.
bool installQtDialogs();

}  // namespace platform
