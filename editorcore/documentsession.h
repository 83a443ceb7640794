// The editor's document life: new, open, save, save as, close and the recent files, with the
// unsaved-changes question, driven by the facade's Modified flag. Keeps the derived information
// current after a diagram is opened or created.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "utilkit/ports/filedialog.h"
#include "utilkit/ports/messagebox.h"

namespace velmarik {

class ChartCoreInterface;
class TempChartCoreInterface;

inline constexpr const char* kDiagramFileFilter =
    "ダイヤグラムファイル(*.xml)|*.xml|すべてのファイル(*.*)|*.*";
inline constexpr const char* kSaveChangesQuestion = "変更内容を保存しますか？";
inline constexpr const char* kSaveChangesCaption = "確認";
inline constexpr const char* kUntitledName = "無題";
inline constexpr const char* kApplicationName = "Velmarik";

// The most recently used files, newest first, without repeats, at most kMax.
class RecentFileList {
public:
    static constexpr int kMax = 8;
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void SetFiles(const std::vector<std::string>& files);
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::vector<std::string> files_;
};

class DocumentSession {
public:
    DocumentSession(ChartCoreInterface& core, TempChartCoreInterface& temp, IMessageBox& messages,
                    IFileDialog& files);

    // False before the first New or Open and after Close: there is no diagram to work on.
    bool HasDiagram() const { return bHasDiagram_; }
    // The file of the diagram; empty for a new diagram that was never saved.
    const std::string& FileName() const { return fileName_; }
    // "<file name>* - Velmarik" (the mark while modified; "無題" for a new diagram), or "Velmarik"
    // without a diagram.
    std::string WindowTitle() const;

    // Each asks first when there are unsaved changes (Yes saves, No discards, Cancel stops) and
    // returns false when nothing happened.
    bool New();
    bool Open();                          // asks for the file
    bool OpenFile(const std::string& path);  // the file given (recent files, command line)
    bool Close();
    // Replaces the diagram by one brought in from another format: after the unsaved-changes
    // question, `load` fills the facade and says whether it did (a failed load must leave the
    // diagram as it was). The new diagram has no file yet, so saving asks for one.
    bool ReplaceWith(const std::function<bool()>& load);
    // Saves to the diagram's file, or asks for one when it has none. False when cancelled or when
    // the save failed (the reason is shown; the old file and Modified are kept).
    bool Save();
    bool SaveAs();
    // Before the window closes or another diagram replaces this one: true when it may go.
    bool ConfirmDiscardChanges();

    RecentFileList& RecentFiles() { return recent_; }
    const RecentFileList& RecentFiles() const { return recent_; }

private:
    bool SaveTo(const std::string& path);
    // Opens the file once the unsaved changes have been dealt with.
    bool OpenConfirmed(const std::string& path);

    ChartCoreInterface& core_;
    TempChartCoreInterface& temp_;
    IMessageBox& messages_;
    IFileDialog& files_;
    bool bHasDiagram_ = false;
    std::string fileName_;
    RecentFileList recent_;
};

}  // namespace velmarik
