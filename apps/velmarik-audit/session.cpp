// The session, station lookup and the output helpers of velmarik-audit.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <system_error>

#include "apps/velmarik-audit/clicommon.h"
#include "utilkit/wholefile.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "tempchartcore/tempchartcoreinterface.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"

namespace velmarik::cli {

void KeepFreedMemory() {
#if defined(__GLIBC__)
    // A run reads a document, works out what it needs and ends: memory it frees is kept for what
    // it makes next instead of being handed back to the system (large blocks included), since
    // every page the system hands out anew costs a fault. Peak memory stays the same.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // And the heaps grow in large steps: each step of a thread's heap is a change of the address
    // space, which holds up the page faults of every other thread while it is made.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

bool GlobalOptions::Colour() const {
    if (colour == "always") return true;
    if (colour == "never") return false;
    return stdoutTerminal && std::getenv("NO_COLOR") == nullptr;
}

Session::Session(const GlobalOptions& options)
    : options_(options),
      threadLimit_(options.threads),
      progress_(options.ShowProgress(), options.stderrTerminal),
      core_(std::make_unique<ChartCoreInterface>()) {
    ChartCorePlatform platform;
    platform.messages = &messages_;
    core_->SetPlatform(platform);
}

Session::~Session() {
    if (!EndsWithProcess()) return;
    // The diagram and its derived information are many small pieces; the process ends with the
    // command, and gives them back all at once faster than freeing them one by one would. They
    // stay reachable from here until then.
    static std::vector<std::shared_ptr<void>> kept;
    if (temp_) kept.push_back(std::shared_ptr<TempChartCoreInterface>(std::move(temp_)));
    kept.push_back(std::shared_ptr<ChartCoreInterface>(std::move(core_)));
}

void Session::Load(const std::string& path) {
    path_ = path;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw CliError(kExitBadInput, path + ": is a folder, not a document");
    if (!cp932::FileExists(path)) throw CliError(kExitBadInput, path + ": no such file");
    // The facade's one message box ("ファイル読み込みに失敗しました") tells less than the reason it
    // keeps, so only the reason is reported.
    messages_.SetQuiet(true);
    bool ok = false;
    {
        // The threads are started while the file is read (on every core).
        const workthreads::ThreadsStartedAhead threads;
        ok = core_->OnOpenFile(path);
    }
    messages_.SetQuiet(false);
    messages_.ClearHistory();
    if (ok) return;
    DocumentError error = core_->LastDocumentError();
    if (error.file.empty()) error.file = path;
    // The reader knows the line of the XML error or of the element concerned.
    if (error.line > 0) error.file += ":" + std::to_string(error.line);
    throw CliError(kExitBadInput, error.Describe());
}

void Session::Save(const std::string& path) {
    if (!core_->OnSave(path)) throw CliError(kExitWrite, core_->LastDocumentError().Describe());
}

TempChartCoreInterface& Session::Temp() {
    if (!temp_) {
        temp_ = std::make_unique<TempChartCoreInterface>(*core_);
        temp_->SetThreadCount(options_.threads);
        temp_->InitializeTempChartCore();
    }
    return *temp_;
}

int StationIndex(const ChartCoreInterface& core, const std::string& nameOrIndex) {
    const std::vector<std::string> names = core.GetAllStationNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == nameOrIndex) return static_cast<int>(i);
    if (nameOrIndex.size() > 1 && nameOrIndex[0] == '#') {
        if (std::optional<int> n = textformat::ParseInt(nameOrIndex.substr(1)); n && *n >= 0 && *n < static_cast<int>(names.size()))
            return *n;
    }
    throw CliError(kExitUsage, "no station \"" + nameOrIndex + "\" in the diagram");
}

std::string StationName(const ChartCoreInterface& core, const std::string& nameOrIndex) {
    return core.GetAllStationNames()[static_cast<std::size_t>(StationIndex(core, nameOrIndex))];
}

int LineIndex(const ChartCoreInterface& core, const std::string& nameOrIndex) {
    const LineList& lines = core.GetLineInfoList();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->Name() == nameOrIndex) return static_cast<int>(i);
    std::string digits = nameOrIndex;
    if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
    if (std::optional<int> n = textformat::ParseInt(digits); n && *n >= 0 && *n < static_cast<int>(lines.size())) return *n;
    throw CliError(kExitUsage, "no line \"" + nameOrIndex + "\" in the diagram");
}

std::optional<DateTime> ParseClock(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::string digits;
    auto flush = [&]() -> bool {
        if (digits.empty() || digits.size() > 2 || count >= 3) return false;
        parts[count++] = std::stoi(digits);
        digits.clear();
        return true;
    };
    if (text.find(':') != std::string::npos) {
        for (char c : text) {
            if (c == ':') {
                if (!flush()) return std::nullopt;
            } else if (c >= '0' && c <= '9') {
                digits += c;
            } else {
                return std::nullopt;
            }
        }
        if (!flush() || count < 2) return std::nullopt;
    } else {
        if (text.size() < 3 || text.size() > 4) return std::nullopt;
        for (char c : text)
            if (c < '0' || c > '9') return std::nullopt;
        const int n = std::stoi(text);
        parts[0] = n / 100;
        parts[1] = n % 100;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return DateTime::OnReferenceDay(parts[0], parts[1], parts[2]);
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) PrintLine(l);
}

void PrintJson(const nlohmann::ordered_json& j) {
    PrintLine(j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void PrintPicture(const TextCanvas& canvas, const GlobalOptions& options) {
    PrintLines(canvas.Lines(options.Colour()));
}

}  // namespace velmarik::cli
