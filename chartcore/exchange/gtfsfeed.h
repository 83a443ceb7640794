// The tables of a GTFS feed, a zip archive or a folder of CSV files, read one record at a time so
// that a large feed is read in bounded memory: quoted fields, a byte order mark and CR LF line
// ends are handled by libcsv, archives are read by libzip. Errors name the feed, the member and
// the line.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmarik::gtfs {

// One record of a table, with its fields looked up by the header's names.
class Record {
public:
    // The field's text, empty when the table has no such column or the record is short.
    std::string_view Get(int column) const {
        return column >= 0 && static_cast<std::size_t>(column) < fields.size() ? std::string_view(fields[static_cast<std::size_t>(column)])
                                                                              : std::string_view();
    }
    std::vector<std::string> fields;
    std::size_t line = 0;  // counted from 1, the header being line 1
};

// Columns of a table by name, -1 for a column the table does not have.
class Header {
public:
    explicit Header(std::vector<std::string> names) : names_(std::move(names)) {}
    int Column(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
};

// A field longer than this is refused (no GTFS field comes near it).
inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;

class Feed {
public:
    virtual ~Feed() = default;
    // A folder holding the tables, or a zip archive (the tables may lie in one folder inside it).
    static std::unique_ptr<Feed> Open(const std::string& path, std::string& error);

    const std::string& Name() const { return name_; }
    virtual bool Has(const std::string& table) const = 0;
    // Calls `header` once and then `row` for every record, in order; either may return false to
    // stop. False with `error` set (feed, member, line) when the table cannot be read.
    bool Read(const std::string& table, const std::function<bool(const Header&)>& header,
              const std::function<bool(const Record&)>& row, std::string& error);

    // How errors name a table: its path inside an archive, else its file name.
    virtual std::string MemberName(const std::string& table) const { return table; }

protected:
    explicit Feed(std::string name) : name_(std::move(name)) {}
    // Hands the member's bytes to `sink` in pieces; false with `error` set when reading fails.
    virtual bool Stream(const std::string& table, const std::function<bool(std::string_view)>& sink,
                        std::string& error) = 0;

private:
    std::string name_;
};

// A feed made of tables held in memory (tests and the fuzz target).
std::unique_ptr<Feed> MemoryFeed(std::string name, std::vector<std::pair<std::string, std::string>> tables);

}  // namespace velmarik::gtfs
