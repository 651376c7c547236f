#pragma once
// Every message box, question, file or folder dialog and every "open this folder" goes through
// this interface. Implementations: QtDialogs (platform/qt/qt_dialogs.h), ScriptedDialogs for
// tests, and a non-interactive one that writes to stderr and takes the default answer.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Modal results, with the values of the original's platform.
namespace mr {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace mr

enum class MessageKind { Warning, Error, Information, Confirmation, None };

struct MessageButton {
    std::string caption;  // "&" marks the accelerator, e.g. "&Ano"
    int modalResult = mr::None;
    bool operator==(const MessageButton&) const = default;
};

struct MessageRequest {
    std::string caption;
    std::string text;
    MessageKind kind = MessageKind::None;
    std::vector<MessageButton> buttons;  // in display order; none means one "OK" button
    int defaultResult = mr::None;        // modal result of the default button; None: the first
    bool operator==(const MessageRequest&) const = default;

    // The modal result the dialog gives when the user only confirms it: the default button's,
    // else the first button's, else mr::Ok.
    int defaultAnswer() const;
};

struct FileFilter {
    std::string description;  // e.g. "Textové soubory (*.txt)"
    std::string mask;         // e.g. "*.txt", several separated by ";"
    bool operator==(const FileFilter&) const = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows the message modally; the modal result of the chosen button. Escape or the window's
    // close button choose the Cancel button, else the No button, else the only button; a box
    // without any of them cannot be closed that way.
    virtual int message(const MessageRequest& request) = 0;

    // A save dialog that asks before overwriting; the chosen full path, or nothing when
    // cancelled. filterIndex is 1-based (the first filter is 1); in: the filter shown first,
    // out: the filter the user chose. A name chosen without an extension gets defaultSuffix
    // (when not empty) before the overwrite question.
    virtual std::optional<std::string> saveFileName(const std::string& caption,
                                                    const std::string& folder,
                                                    const std::string& defaultName,
                                                    const std::vector<FileFilter>& filters,
                                                    int& filterIndex,
                                                    const std::string& defaultSuffix) = 0;

    // A folder choice; the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& caption,
                                                    const std::string& startFolder) = 0;

    // The older look of a folder choice: a tree of folders whose top is the folder root, which
    // the user cannot leave, with startFolder selected when it is a folder inside that tree,
    // else root; the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> chooseFolderInTree(const std::string& caption,
                                                          const std::string& root,
                                                          const std::string& startFolder) = 0;

    // Opens the folder in the desktop's file manager.
    virtual void openFolder(const std::string& path) = 0;
};

// The process-wide current implementation. Until one is set, a non-interactive one is used
// (applications with windows install the Qt one: platform::installQtDialogs()).
Dialogs& dialogs();
// Sets the current implementation (not owned; nullptr returns to the non-interactive one).
// Returns the previous one (nullptr when that was the non-interactive one).
Dialogs* setDialogs(Dialogs* implementation);

// Sets an implementation for the lifetime of the object and restores the previous one.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& implementation) : previous_(setDialogs(&implementation)) {}
    ~ScopedDialogs() { setDialogs(previous_); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
private:
    Dialogs* previous_;
};

// Writes every message to stderr and takes its default answer; file and folder dialogs are
// cancelled; openFolder only writes the path.
class NonInteractiveDialogs : public Dialogs {
public:
    int message(const MessageRequest& request) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& folder,
                                            const std::string& defaultName,
                                            const std::vector<FileFilter>& filters,
                                            int& filterIndex,
                                            const std::string& defaultSuffix) override;
    std::optional<std::string> chooseFolder(const std::string& caption,
                                            const std::string& startFolder) override;
    std::optional<std::string> chooseFolderInTree(const std::string& caption, const std::string& root,
                                                  const std::string& startFolder) override;
    void openFolder(const std::string& path) override;
};

// The test implementation: answers come from a queue in order; every request is recorded.
// A request with no answer of its kind next in the queue, or an answer that names a button the
// message does not have, records a failure (and calls the failure handler when set) and gets
// the default answer (message: defaultAnswer(); dialogs: cancelled). It never blocks.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, SaveFileName, ChooseFolder, ChooseFolderInTree, OpenFolder };

    struct Shown {
        Kind kind = Kind::Message;
        MessageRequest message;           // Message
        std::string caption;              // SaveFileName, ChooseFolder, ChooseFolderInTree
        std::string folder;               // SaveFileName, ChooseFolder... (start), OpenFolder (path)
        std::string root;                 // ChooseFolderInTree
        std::string defaultName;          // SaveFileName
        std::vector<FileFilter> filters;  // SaveFileName
        int filterIndex = 0;              // SaveFileName: as passed in
        std::string defaultSuffix;        // SaveFileName
    };

    // Queue answers, in the order the requests are expected.
    ScriptedDialogs& answerMessage(int modalResult);
    ScriptedDialogs& answerSaveFileName(std::optional<std::string> path, int filterIndex = 0);
    ScriptedDialogs& answerChooseFolder(std::optional<std::string> folder);
    ScriptedDialogs& answerChooseFolderInTree(std::optional<std::string> folder);

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<MessageRequest> messages() const;  // the message requests only, in order
    const std::vector<std::string>& failures() const { return failures_; }
    std::size_t pendingAnswers() const { return answers_.size(); }
    void setFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }

    int message(const MessageRequest& request) override;
    std::optional<std::string> saveFileName(const std::string& caption, const std::string& folder,
                                            const std::string& defaultName,
                                            const std::vector<FileFilter>& filters,
                                            int& filterIndex,
                                            const std::string& defaultSuffix) override;
    std::optional<std::string> chooseFolder(const std::string& caption,
                                            const std::string& startFolder) override;
    std::optional<std::string> chooseFolderInTree(const std::string& caption, const std::string& root,
                                                  const std::string& startFolder) override;
    void openFolder(const std::string& path) override;

private:
    struct Answer {
        Kind kind;
        int modalResult = mr::None;
        std::optional<std::string> path;
        int filterIndex = 0;  // 0: leave the caller's index
    };
    std::optional<Answer> take(Kind kind, const std::string& what);
    void fail(const std::string& text);

    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    std::vector<std::string> failures_;
    std::function<void(const std::string&)> onFailure_;
};

}  // namespace platform
