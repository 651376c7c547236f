/*
 * Provides the process-wide dialog access and two implementations of it. NonInteractiveDialogs
 * reports each dialog on stderr and answers with the default or with nothing. ScriptedDialogs
 * records every dialog shown and answers from a queue of prepared answers, taken strictly in
 * order. dialogs() returns whatever setDialogs installed, or a static NonInteractiveDialogs when
 * nothing is installed. A missing or mismatched scripted answer is stored as a failure and passed
 * to the failure callback, and the dialog then returns its non-answer result.
 */
#include "platform/dialogs.h"

#include "platform/files.h"

#include <atomic>
#include <iostream>

namespace platform {

// defaultResult wins only when some button carries it; otherwise the first button counts, and with
// no buttons mr::Ok. Example: buttons Yes and No with defaultResult Cancel answer Yes.
int MessageRequest::defaultAnswer() const {
    if (defaultResult != mr::None)
        for (const MessageButton& b : buttons)
            if (b.modalResult == defaultResult) return defaultResult;
    if (!buttons.empty()) return buttons.front().modalResult;
    return mr::Ok;
}

namespace {

// Atomic so that setDialogs and dialogs() may run on different threads. The pointer is not owned:
// the caller keeps the object alive until it is replaced.
std::atomic<Dialogs*> current{nullptr};

NonInteractiveDialogs& fallback() {
    // Function-local static, built on first use with thread-safe initialisation.
    static NonInteractiveDialogs instance;
    return instance;
}

const char* kindName(ScriptedDialogs::Kind k) {
    switch (k) {
    case ScriptedDialogs::Kind::Message: return "zpráva";
    case ScriptedDialogs::Kind::SaveFileName: return "uložení souboru";
    case ScriptedDialogs::Kind::ChooseFolder: return "výběr složky";
    case ScriptedDialogs::Kind::ChooseFolderInTree: return "výběr složky ze stromu";
    case ScriptedDialogs::Kind::OpenFolder: return "otevření složky";
    }
    return "?";
}

}  // namespace

Dialogs& dialogs() {
    Dialogs* d = current.load();
    return d ? *d : fallback();
}

// Returns the previous implementation so a caller can restore it; installing nullptr returns to
// the fallback.
Dialogs* setDialogs(Dialogs* implementation) { return current.exchange(implementation); }

// --- NonInteractiveDialogs ---

int NonInteractiveDialogs::message(const MessageRequest& request) {
    // The caption and ": " are printed only when the caption is not empty.
    std::cerr << (request.caption.empty() ? std::string() : request.caption + ": ") << request.text << '\n';
    return request.defaultAnswer();
}

std::optional<std::string> NonInteractiveDialogs::saveFileName(const std::string& caption,
                                                               const std::string&, const std::string&,
                                                               const std::vector<FileFilter>&, int&,
                                                               const std::string&) {
    std::cerr << caption << ": bez obsluhy, nic nevybráno\n";
    return std::nullopt;
}

std::optional<std::string> NonInteractiveDialogs::chooseFolder(const std::string& caption, const std::string&) {
    std::cerr << caption << ": bez obsluhy, nic nevybráno\n";
    return std::nullopt;
}

std::optional<std::string> NonInteractiveDialogs::chooseFolderInTree(const std::string& caption, const std::string&,
                                                                     const std::string&) {
    std::cerr << caption << ": bez obsluhy, nic nevybráno\n";
    return std::nullopt;
}

void NonInteractiveDialogs::openFolder(const std::string& path) { std::cerr << path << '\n'; }

// --- ScriptedDialogs ---

ScriptedDialogs& ScriptedDialogs::answerMessage(int modalResult) {
    // Each dialog call consumes the front answer, so answers must be queued in the order the
    // dialogs will be shown.
    answers_.push_back({Kind::Message, modalResult, std::nullopt, 0});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerSaveFileName(std::optional<std::string> path, int filterIndex) {
    answers_.push_back({Kind::SaveFileName, mr::None, std::move(path), filterIndex});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerChooseFolder(std::optional<std::string> folder) {
    answers_.push_back({Kind::ChooseFolder, mr::None, std::move(folder), 0});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerChooseFolderInTree(std::optional<std::string> folder) {
    answers_.push_back({Kind::ChooseFolderInTree, mr::None, std::move(folder), 0});
    return *this;
}

// Only message dialogs are returned, in the order they were shown.
std::vector<MessageRequest> ScriptedDialogs::messages() const {
    std::vector<MessageRequest> out;
    for (const Shown& s : shown_)
        if (s.kind == Kind::Message) out.push_back(s.message);
    return out;
}

void ScriptedDialogs::fail(const std::string& text) {
    failures_.push_back(text);
    if (onFailure_) onFailure_(text);
}

// An answer of the wrong kind is reported but stays at the front of the queue, so every later
// dialog is checked against it too.
std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Kind kind, const std::string& what) {
    if (answers_.empty()) {
        fail(std::string("Chybí odpověď pro dialog (") + kindName(kind) + "): " + what);
        return std::nullopt;
    }
    if (answers_.front().kind != kind) {
        fail(std::string("Očekávána odpověď pro dialog (") + kindName(answers_.front().kind) +
             "), ale zobrazen dialog (" + kindName(kind) + "): " + what);
        return std::nullopt;
    }
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

int ScriptedDialogs::message(const MessageRequest& request) {
    Shown s;
    s.kind = Kind::Message;
    s.message = request;
    // The request is recorded before an answer is sought, so shown_ also holds dialogs that got no
    // answer.
    shown_.push_back(std::move(s));
    auto a = take(Kind::Message, request.text);
    if (!a) return request.defaultAnswer();
    // With no buttons only mr::Ok is accepted; otherwise the answer must equal one button's
    // result. A rejected answer falls back to the default answer.
    bool known = request.buttons.empty() ? a->modalResult == mr::Ok : false;
    for (const MessageButton& b : request.buttons)
        if (b.modalResult == a->modalResult) known = true;
    if (!known) {
        fail("Odpověď " + std::to_string(a->modalResult) + " neodpovídá žádnému tlačítku zprávy: " + request.text);
        return request.defaultAnswer();
    }
    return a->modalResult;
}

std::optional<std::string> ScriptedDialogs::saveFileName(const std::string& caption, const std::string& folder,
                                                         const std::string& defaultName,
                                                         const std::vector<FileFilter>& filters,
                                                         int& filterIndex,
                                                         const std::string& defaultSuffix) {
    Shown s;
    s.kind = Kind::SaveFileName;
    s.defaultSuffix = defaultSuffix;
    s.caption = caption;
    s.folder = folder;
    s.defaultName = defaultName;
    s.filters = filters;
    s.filterIndex = filterIndex;
    shown_.push_back(std::move(s));
    auto a = take(Kind::SaveFileName, caption);
    if (!a) return std::nullopt;
    // filterIndex is in-out. It changes only when a path was chosen with an index above 0, so a
    // scripted cancel leaves the caller's value.
    if (a->path && a->filterIndex > 0) filterIndex = a->filterIndex;
    // As a real dialog does: a typed name without an extension gets the default one.
    if (a->path && !defaultSuffix.empty() && fileNameOf(*a->path).find('.') == std::string::npos)
        return *a->path + "." + defaultSuffix;
    // Example: answer "report" with suffix "csv" returns "report.csv", "report.txt" is returned as
    // it is, and a cancelled answer returns nothing.
    return a->path;
}

std::optional<std::string> ScriptedDialogs::chooseFolder(const std::string& caption, const std::string& startFolder) {
    Shown s;
    s.kind = Kind::ChooseFolder;
    s.caption = caption;
    s.folder = startFolder;
    shown_.push_back(std::move(s));
    auto a = take(Kind::ChooseFolder, caption);
    if (!a) return std::nullopt;
    return a->path;
}

std::optional<std::string> ScriptedDialogs::chooseFolderInTree(const std::string& caption, const std::string& root,
                                                               const std::string& startFolder) {
    Shown s;
    s.kind = Kind::ChooseFolderInTree;
    s.caption = caption;
    s.root = root;
    s.folder = startFolder;
    shown_.push_back(std::move(s));
    auto a = take(Kind::ChooseFolderInTree, caption);
    if (!a) return std::nullopt;
    return a->path;
}

// Only recorded: opening a folder consumes no scripted answer, so scripts need no entry for it.
void ScriptedDialogs::openFolder(const std::string& path) {
    Shown s;
    s.kind = Kind::OpenFolder;
    s.folder = path;
    shown_.push_back(std::move(s));
}

}  // namespace platform
