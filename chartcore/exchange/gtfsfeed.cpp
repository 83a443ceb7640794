/*
 * Reads the tables of a GTFS feed from a folder, a zip archive or memory, and hands them on record
 * by record. Feed::Open chooses the source, and each source pushes the bytes of a table in chunks
 * through its Stream method. Feed::Read passes those chunks to libcsv, whose callbacks OnField and
 * OnRecord gather fields in a ParseState and call the caller's header and row functions. A stop
 * flag in that state, set by an error or by a caller that has seen enough, makes the sink return
 * false and ends the streaming.
 */
#include "chartcore/exchange/gtfsfeed.h"

#include <csv.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "chartcore/exchange/ziplibrary.h"

namespace velmarik::gtfs {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// A record that runs on for longer than this (an unclosed quote, say) is refused.
constexpr std::size_t kMaxRecordBytes = 1024 * 1024;

// Used for column names. libcsv drops blanks around unquoted fields itself, but keeps those inside
// quotes, so a quoted " stop_id " would otherwise not be found by name.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

class FolderFeed : public Feed {
public:
    explicit FolderFeed(const std::string& path) : Feed(path), path_(path) {}
    bool Has(const std::string& table) const override {
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::path(path_) / table, ec);
    }

protected:
    // Returns false only when the source fails. A sink that returns false has ended the reading on
    // purpose, which counts as success; Read tells the cases apart by its own state.
    bool Stream(const std::string& table, const std::function<bool(std::string_view)>& sink,
                std::string& error) override {
        const std::string file = (std::filesystem::path(path_) / table).string();
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = file + ": cannot be opened";
            return false;
        }
        std::string buf(kChunk, '\0');
        while (in) {
            // The last read usually comes up short and sets the fail state, so the bytes received
            // must be passed on before the loop tests the stream again.
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got && !sink(std::string_view(buf.data(), got))) return true;
        }
        // Reaching the end also ends the loop; only bad() marks a real read error.
        if (in.bad()) {
            error = file + ": read error";
            return false;
        }
        return true;
    }

private:
    std::string path_;
};

class ZipFeed : public Feed {
public:
    // Takes over the archive and closes it in the destructor. The library object is held by
    // reference and must outlive the feed.
    ZipFeed(const std::string& path, const ZipLibrary& zip, zip_t* archive) : Feed(path), zip_(zip), archive_(archive) {
        const zip_int64_t n = zip_.getNumEntries(archive_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_.getName(archive_, static_cast<zip_uint64_t>(i), 0);
            if (!name) continue;
            const std::string entry = name;
            // Tables are indexed by bare file name: "feed/stops.txt" is found as "stops.txt", and
            // a folder entry such as "feed/" leaves an empty name and is skipped. Among entries
            // inside folders the first one stays.
            const std::size_t slash = entry.find_last_of('/');
            const std::string base = slash == std::string::npos ? entry : entry.substr(slash + 1);
            if (base.empty()) continue;
            // A table at the top wins over one in a folder.
            auto it = members_.find(base);
            if (it == members_.end() || slash == std::string::npos) members_[base] = {entry, static_cast<zip_uint64_t>(i)};
        }
    }
    ~ZipFeed() override { zip_.discard(archive_); }
    bool Has(const std::string& table) const override { return members_.count(table) > 0; }

protected:
    // Gives messages the full path inside the archive instead of the bare table name.
    std::string MemberName(const std::string& table) const override {
        const auto it = members_.find(table);
        return it == members_.end() ? table : it->second.first;
    }
    bool Stream(const std::string& table, const std::function<bool(std::string_view)>& sink,
                std::string& error) override {
        const auto it = members_.find(table);
        if (it == members_.end()) {
            error = Name() + ": the archive has no " + table;
            return false;
        }
        zip_file_t* f = zip_.fopenIndex(archive_, it->second.second, 0);
        if (!f) {
            error = Name() + ": " + it->second.first + ": " + zip_.strerror(archive_);
            return false;
        }
        std::string buf(kChunk, '\0');
        bool ok = true;
        for (;;) {
            const zip_int64_t got = zip_.fread(f, buf.data(), buf.size());
            if (got < 0) {
                // The error text is fetched before fclose, which frees the file handle it belongs
                // to.
                error = Name() + ": " + it->second.first + ": " + zip_.fileStrerror(f);
                ok = false;
                break;
            }
            if (got == 0 || !sink(std::string_view(buf.data(), static_cast<std::size_t>(got)))) break;
        }
        zip_.fclose(f);
        return ok;
    }

private:
    const ZipLibrary& zip_;
    zip_t* archive_;
    std::map<std::string, std::pair<std::string, zip_uint64_t>> members_;
};

class InMemoryFeed : public Feed {
public:
    // If two tables share a name, the map keeps the first.
    InMemoryFeed(std::string name, std::vector<std::pair<std::string, std::string>> tables)
        : Feed(std::move(name)), tables_(tables.begin(), tables.end()) {}
    bool Has(const std::string& table) const override { return tables_.count(table) > 0; }

protected:
    bool Stream(const std::string& table, const std::function<bool(std::string_view)>& sink,
                std::string& error) override {
        const auto it = tables_.find(table);
        if (it == tables_.end()) {
            error = Name() + ": no " + table;
            return false;
        }
        // In pieces, as the files are read.
        std::string_view rest = it->second;
        // An empty table never reaches the sink, so Read reports it as having no header line.
        while (!rest.empty()) {
            const std::size_t n = std::min(rest.size(), kChunk);
            if (!sink(rest.substr(0, n))) break;
            rest.remove_prefix(n);
        }
        return true;
    }

private:
    std::map<std::string, std::string> tables_;
};

// What the parser's callbacks build up.
struct ParseState {
    // Reused for every record, so a row function must copy whatever it wants to keep after it
    // returns.
    Record record;
    std::unique_ptr<Header> header;
    const std::function<bool(const Header&)>* onHeader = nullptr;
    const std::function<bool(const Record&)>* onRow = nullptr;
    std::size_t records = 0;
    std::size_t bytesInRecord = 0;
    bool stop = false;
    std::string error;
};

void OnField(void* data, std::size_t len, void* state) {
    auto& s = *static_cast<ParseState*>(state);
    // libcsv carries on to the end of the chunk after a stop, so both callbacks have to ignore
    // what still arrives.
    if (s.stop) return;
    if (len > kMaxFieldBytes) {
        s.error = "a field longer than " + std::to_string(kMaxFieldBytes) + " bytes";
        s.stop = true;
        return;
    }
    // Copied, because libcsv reuses its buffer for the next field. The number of fields is not
    // compared with the header, so a row may be shorter than a column index suggests.
    s.record.fields.emplace_back(static_cast<const char*>(data), len);
}

void OnRecord(int, void* state) {
    auto& s = *static_cast<ParseState*>(state);
    s.bytesInRecord = 0;
    if (s.stop) return;
    ++s.records;
    // Counts records, with the header as 1; a line break inside a quoted field does not advance
    // it.
    s.record.line = s.records;
    if (!s.header) {
        std::vector<std::string> names;
        for (const std::string& f : s.record.fields) names.push_back(Trimmed(f));
        s.header = std::make_unique<Header>(std::move(names));
        if (!(*s.onHeader)(*s.header)) s.stop = true;
    } else if (!(s.record.fields.size() == 1 && s.record.fields[0].empty())) {
        // A record of one empty field, such as a line holding only a pair of quotes, is counted
        // but not passed on.
        if (!(*s.onRow)(s.record)) s.stop = true;
    }
    s.record.fields.clear();
}

}  // namespace

// The match is exact, including case; the first of two equal names wins, and -1 means the column
// is absent.
int Header::Column(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<Feed> Feed::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::make_unique<FolderFeed>(path);
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such feed (a zip archive or a folder of GTFS tables)";
        return nullptr;
    }
    std::string why;
    // Requested only once the path is known to be a file, so a folder feed does not depend on the
    // zip library.
    const ZipLibrary* zip = ZipLibrary::Get(why);
    if (!zip) {
        error = path + ": " + why;
        return nullptr;
    }
    int code = 0;
    zip_t* archive = zip->open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t e;
        zip->errorInitWithCode(&e, code);
        // The text belongs to e and must be copied into error before errorFini releases it.
        error = path + ": not a readable zip archive: " + zip->errorStrerror(&e);
        zip->errorFini(&e);
        return nullptr;
    }
    return std::make_unique<ZipFeed>(path, *zip, archive);
}

// Rows are delivered while the table is still being read, so a false result may come after some
// rows have already been handed out. A caller that stops early gets true.
bool Feed::Read(const std::string& table, const std::function<bool(const Header&)>& header,
                const std::function<bool(const Record&)>& row, std::string& error) {
    csv_parser parser;
    if (csv_init(&parser, 0) != 0) {
        error = "out of memory";
        return false;
    }
    ParseState state;
    state.onHeader = &header;
    state.onRow = &row;
    bool first = true;
    auto where = [&] { return Name() + ": " + MemberName(table) + ": line " + std::to_string(state.records + 1) + ": "; };
    const bool read = Stream(
        table,
        [&](std::string_view chunk) {
            if (first) {
                // Left in place, the byte order mark would become part of the first column name
                // and Column would not find it.
                if (chunk.substr(0, 3) == "\xEF\xBB\xBF") chunk.remove_prefix(3);
                first = false;
            }
            if (csv_parse(&parser, chunk.data(), chunk.size(), OnField, OnRecord, &state) != chunk.size()) {
                state.error = csv_strerror(csv_error(&parser));
                state.stop = true;
            }
            // The chunk is added whole even if a record ended inside it, so the limit is a coarse
            // one. With full chunks, the one holding the last record end counts 65536, and the
            // sixteenth after it brings the sum to 1114112, above 1048576.
            state.bytesInRecord += chunk.size();
            if (!state.stop && state.bytesInRecord > kMaxRecordBytes) {
                state.error = "a record runs on for more than " + std::to_string(kMaxRecordBytes) +
                              " bytes (an unclosed quote?)";
                state.stop = true;
            }
            return !state.stop;
        },
        error);
    // Delivers a last record that has no line break after it. The callbacks may run here once
    // more, so the checks for an error and for a missing header have to follow.
    if (read && !state.stop) csv_fini(&parser, OnField, OnRecord, &state);
    csv_free(&parser);
    if (!read) return false;
    if (!state.error.empty()) {
        error = where() + state.error;
        return false;
    }
    if (!state.header && !state.stop) {
        error = Name() + ": " + MemberName(table) + ": the table is empty (no header line)";
        return false;
    }
    return true;
}

std::unique_ptr<Feed> MemoryFeed(std::string name, std::vector<std::pair<std::string, std::string>> tables) {
    return std::make_unique<InMemoryFeed>(std::move(name), std::move(tables));
}

}  // namespace velmarik::gtfs
