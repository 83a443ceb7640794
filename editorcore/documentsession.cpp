// The editor's document life over the model facade: the unsaved-changes question, opening and
// saving files with their failures, and the recent files.
#include "editorcore/documentsession.h"

#include <algorithm>
#include <optional>

#include "chartcore/facade/chartcoreinterface.h"
#include "chartcore/operations/carmanagementinfo.h"
#include "chartcore/operations/carmanagementlib.h"
#include "chartcore/operations/trainsplitmergeinfo.h"
#include "tempchartcore/tempchartcoreinterface.h"

namespace velmarik {

namespace {

constexpr const char* kOpenTitle = "開く";
constexpr const char* kSaveAsTitle = "名前を付けて保存";
constexpr const char* kSaveFailedMessage = "ファイルを保存できませんでした";

// The file part of a path, for titles and the default save name. Both separators count, so a path
// typed on either platform shows the same name.
std::string FilePart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty diagram. The facade's own clearing keeps the rosters and the split/merge entries; they
// belong to the trains that are gone, so a new diagram must not inherit (and later save) them.
void ClearDiagram(ChartCoreInterface& core) {
    core.ClearAllInfo();
    core.CarMgmtLib().CarMgmtInfo().ClearAllInfo();
    core.CarMgmtLib().TrnSplitMergeInfo().ClearAllInfo();
}

}  // namespace

// ---- RecentFileList ----

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    Remove(path);
    files_.insert(files_.begin(), path);
    if (files_.size() > static_cast<std::size_t>(kMax)) files_.resize(kMax);
}

void RecentFileList::Remove(const std::string& path) {
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
}

void RecentFileList::SetFiles(const std::vector<std::string>& files) {
    files_.clear();
    for (const std::string& f : files) {
        if (files_.size() >= static_cast<std::size_t>(kMax)) break;
        if (f.empty() || std::find(files_.begin(), files_.end(), f) != files_.end()) continue;
        files_.push_back(f);
    }
}

// ---- DocumentSession ----

DocumentSession::DocumentSession(ChartCoreInterface& core, TempChartCoreInterface& temp,
                                 IMessageBox& messages, IFileDialog& files)
    : core_(core), temp_(temp), messages_(messages), files_(files) {}

std::string DocumentSession::WindowTitle() const {
    if (!bHasDiagram_) return kApplicationName;
    std::string title = fileName_.empty() ? std::string(kUntitledName) : FilePart(fileName_);
    if (core_.Modified()) title += "*";
    return title + " - " + kApplicationName;
}

bool DocumentSession::ConfirmDiscardChanges() {
    if (!bHasDiagram_ || !core_.Modified()) return true;
    switch (messages_.Show(kSaveChangesQuestion, kSaveChangesCaption, MessageButtons::YesNoCancel,
                           MessageIcon::Question)) {
        case DialogResult::Yes: return Save();
        case DialogResult::No: return true;
        default: return false;
    }
}

bool DocumentSession::New() {
    if (!ConfirmDiscardChanges()) return false;
    ClearDiagram(core_);
    temp_.InitializeTempChartCore();
    fileName_.clear();
    bHasDiagram_ = true;
    return true;
}

bool DocumentSession::Open() {
    if (!ConfirmDiscardChanges()) return false;
    std::optional<std::string> path = files_.ChooseFileToOpen(kOpenTitle, kDiagramFileFilter);
    if (!path || path->empty()) return false;
    return OpenConfirmed(*path);
}

bool DocumentSession::OpenFile(const std::string& path) {
    if (!ConfirmDiscardChanges()) return false;
    return OpenConfirmed(path);
}

bool DocumentSession::OpenConfirmed(const std::string& path) {
    // The facade shows the read failure itself and keeps the model as it was, so the diagram that
    // was open stays open under its own name.
    if (!core_.OnOpenFile(path)) {
        recent_.Remove(path);
        return false;
    }
    fileName_ = path;
    bHasDiagram_ = true;
    recent_.Add(path);
    temp_.InitializeTempChartCore();
    return true;
}

bool DocumentSession::ReplaceWith(const std::function<bool()>& load) {
    if (!ConfirmDiscardChanges()) return false;
    if (!load()) return false;
    fileName_.clear();
    bHasDiagram_ = true;
    temp_.InitializeTempChartCore();
    return true;
}

bool DocumentSession::Close() {
    if (!bHasDiagram_) return false;
    if (!ConfirmDiscardChanges()) return false;
    ClearDiagram(core_);
    temp_.InitializeTempChartCore();
    bHasDiagram_ = false;
    fileName_.clear();
    return true;
}

bool DocumentSession::Save() {
    if (!bHasDiagram_) return false;
    if (fileName_.empty()) return SaveAs();
    return SaveTo(fileName_);
}

bool DocumentSession::SaveAs() {
    if (!bHasDiagram_) return false;
    const std::string defaultName =
        fileName_.empty() ? std::string(kUntitledName) + ".xml" : FilePart(fileName_);
    std::optional<std::string> path =
        files_.ChooseFileToSave(kSaveAsTitle, kDiagramFileFilter, defaultName);
    if (!path || path->empty()) return false;
    return SaveTo(*path);
}

bool DocumentSession::SaveTo(const std::string& path) {
    if (!core_.OnSave(path)) {
        std::string text = std::string(kSaveFailedMessage) + "\n" + path;
        const std::string& reason = core_.LastDocumentError().reason;
        if (!reason.empty()) text += "\n" + reason;
        messages_.ShowError(text);
        return false;
    }
    fileName_ = path;
    recent_.Add(path);
    return true;
}

}  // namespace velmarik
