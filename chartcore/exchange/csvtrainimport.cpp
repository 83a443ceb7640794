#include "chartcore/exchange/csvtrainimport.h"

#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/cp932file.h"
#include "utilkit/textformat.h"
#include "utilkit/wholefile.h"

namespace velmarik {
namespace {

// Keeps empty parts, so an index stays a column position: "a,,b" gives three parts, "a," gives "a"
// and an empty one, and an empty string gives one empty part. The result therefore has at least
// one element.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// What one time field means.
struct TimeField {
    // The kinds of refusal are kept apart so that the import can word a message for each. h, m and
    // s count only with Time; an Invalid field may leave them partly filled.
    enum class Kind { Empty, Passage, Time, Invalid, BothSeparators, Signed } kind = Kind::Empty;
    int h = 0, m = 0, s = 0;
};

// Only the digits 0-9, at least one: no sign, no blank, nothing else.
std::optional<int> ReadDigits(std::string_view text) {
    // Nine digits at most, since 999999999 still fits an int and a tenth digit might overflow it.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

// Blanks around the field do not count: "  930", " 930" and "930 " are all 9:30. A sign is no
// part of a time: "+930", "-930" and "9:+30" are refused as signed ("9:-30" holds both
// separators and is refused as such).
TimeField ReadTimeField(const std::string& raw) {
    TimeField f;
    const std::string_view field = textformat::TrimBlanks(raw);
    if (field.empty()) return f;
    // The mark counts wherever it stands in the field and is tested first, so other characters
    // beside it do not matter.
    if (field.find("レ") != std::string_view::npos) {
        f.kind = TimeField::Kind::Passage;
        return f;
    }
    const bool colon = field.find(':') != std::string_view::npos;
    const bool hyphen = field.find('-') != std::string_view::npos;
    if (colon && hyphen) {
        f.kind = TimeField::Kind::BothSeparators;
        return f;
    }
    // A hyphen inside the field is a separator, so "9-30" goes on to be split; only one at the
    // front is a sign. The field is already trimmed, so front() is its first character that is not
    // blank.
    if (field.find('+') != std::string_view::npos || field.front() == '-') {
        f.kind = TimeField::Kind::Signed;
        return f;
    }
    // Refused until proven: the early returns below all leave the field Invalid.
    f.kind = TimeField::Kind::Invalid;
    if (colon || hyphen) {
        const auto parts = SplitAt(std::string(field), colon ? ':' : '-');
        // Must come before the loop, because values has room for three parts only.
        if (parts.size() >= 4) return f;
        int values[3] = {0, 0, 0};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Each part is trimmed by itself, so "9 : 30" reads as 9:30, while "9:" fails on its
            // empty second part.
            const std::optional<int> v = ReadDigits(textformat::TrimBlanks(parts[i]));
            if (!v) return f;
            values[i] = *v;
        }
        f.h = values[0];
        f.m = values[1];
        f.s = parts.size() == 3 ? values[2] : 0;
    } else {
        const std::optional<int> n = ReadDigits(field);
        if (!n) return f;
        const std::size_t len = field.size();
        // Without a separator the number of digits decides: "5" is 0:05, "930" is 9:30 and "93015"
        // is 9:30:15. Seven to nine digits pass ReadDigits but are refused here.
        if (len <= 2) {
            f.m = *n;
        } else if (len <= 4) {
            f.h = *n / 100;
            f.m = *n % 100;
        } else if (len <= 6) {
            f.h = *n / 10000;
            f.m = (*n % 10000) / 100;
            f.s = *n % 100;
        } else {
            return f;
        }
    }
    // Hours run from 0 to 23, so "24:00" is refused, and so is "960" with its 60 minutes.
    if (f.h > 23 || f.m > 59 || f.s > 59) return f;
    f.kind = TimeField::Kind::Time;
    return f;
}

}  // namespace

std::vector<std::string> SplitCsvFields(const std::string& line) { return SplitAt(line, ','); }

namespace {
// A field of blanks right of the last train is as empty as one without any.
bool IsBlank(const std::string& field) { return field.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

std::size_t CountTrainColumns(const std::vector<std::vector<std::string>>& lines) {
    if (lines.empty() || lines[0].size() < 3) return 0;
    std::size_t columns = lines[0].size();
    auto emptyEverywhere = [&lines](std::size_t c) {
        // A line too short to reach the column counts as empty there.
        for (const auto& fields : lines)
            if (c < fields.size() && !IsBlank(fields[c])) return false;
        return true;
    };
    while (columns > 2 && emptyEverywhere(columns - 1)) --columns;
    return columns - 2;
}

CsvTrainImport::CsvTrainImport(ChartCoreInterface& core, bool bIsDown, IMessageBox& messages)
    : core_(core), bIsDown_(bIsDown), messages_(messages) {}

bool CsvTrainImport::Stop(const std::string& reason, int line, int column) {
    log_.push_back(reason);
    stopReason_ = reason;
    stopLine_ = line;
    stopColumn_ = column;
    std::string where;
    if (line > 0) where = std::to_string(line) + "行目";
    if (column > 0) where += std::to_string(column) + "列目";
    log_.push_back((where.empty() ? std::string() : where + "で") + "取り込みを中止しました（ダイヤグラムは変更されていません）");
    return false;
}

bool CsvTrainImport::ExecuteCSVImport(const std::string& strCSVPath) {
    log_.clear();
    addedtrnids_.clear();
    if (!cp932::FileExists(strCSVPath)) return Stop("ファイルが存在しません：" + strCSVPath, 0);
    std::string bytes, error;
    // These bytes serve the encoding check alone; ReadAllLines below reads the file again for its
    // text.
    if (!wholefile::ReadWholeFile(strCSVPath, bytes, error)) return Stop(strCSVPath + "：" + error, 0);
    // A file saved as UTF-8 would read as garbled names and kinds; a byte order mark says what
    // it is, and the reader follows it.
    if (bytes.rfind("\xEF\xBB\xBF", 0) != 0 && cp932::LooksLikeUtf8(bytes))
        return Stop(strCSVPath + "：UTF-8で保存されたファイルです。Shift-JIS（CP932）で保存し直してください", 0);
    auto lines = cp932::ReadAllLines(strCSVPath);
    if (!lines.ok()) return Stop(lines.error, 0);
    return ExecuteCSVImport(lines.lines);
}

bool CsvTrainImport::ExecuteCSVImport(const std::vector<std::string>& rawLines) {
    log_.clear();
    addedtrnids_.clear();
    stopReason_.clear();
    stopLine_ = stopColumn_ = 0;
    // Blank lines at the end of the file are no time lines.
    std::size_t lineCount = rawLines.size();
    while (lineCount > 0 && rawLines[lineCount - 1].empty()) --lineCount;
    if (lineCount < 5) return Stop("時刻情報がありません", static_cast<int>(lineCount) + 1);
    std::vector<std::vector<std::string>> lines;
    lines.reserve(lineCount);
    for (std::size_t r = 0; r < lineCount; ++r) lines.push_back(SplitCsvFields(rawLines[r]));

    // Line 1: kinds; one train per field from column 3.
    const std::size_t trainCount = CountTrainColumns(lines);
    if (trainCount == 0) return Stop("列車種別の指定がありません", 1);
    const auto& kinds = lines[0];
    // The position of a name in this list is the kind number passed to SetType.
    const std::vector<std::string> kindNames = core_.dgSetting().GetTrainTypes();
    std::vector<std::unique_ptr<TrainItem>> trains;
    for (std::size_t c = 2; c < trainCount + 2; ++c) {
        // Number, name and kind are placeholders that the heading lines fill in; the direction is
        // final. The unique_ptr owns the train until AddTrain takes it over, so a Stop on the way
        // simply destroys it.
        auto t = std::make_unique<TrainItem>("", "", 0, PowerType::ElectricPower, TransportationType::PassengerType, 0,
                                             OperationDateType::EverydayOperation, false, false, false, false, false,
                                             bIsDown_);
        int kind = -1;
        for (std::size_t k = 0; k < kindNames.size(); ++k)
            if (kindNames[k] == kinds[c]) {
                kind = static_cast<int>(k);
                break;
            }
        // An unknown kind does not stop the import. The comparison is exact, so a name with a
        // blank added ends up here too, and the train gets kind 0.
        if (kind < 0) {
            log_.push_back(std::to_string(c + 1) + "列目：列車種別の指定に誤りがあります");
            log_.push_back("普通列車として設定します");
            kind = 0;
        }
        t->SetType(kind);
        trains.push_back(std::move(t));
    }

    // Line 2: numbers.
    const auto& ids = lines[1];
    if (ids.size() < 3) return Stop("列車番号の指定がありません", 2);
    // Makes ids[k + 2] below valid for every train. The column reported is the first one lacking:
    // with 3 trains and 4 fields it is column 5.
    if (ids.size() < trains.size() + 2) return Stop("列車番号の指定列が足りません", 2, static_cast<int>(ids.size()) + 1);
    TrainInfo& info = core_.GetTrainInfo();
    std::set<std::string> seen;
    std::vector<const TrainItem*> replaced;
    for (std::size_t k = 0; k < trains.size(); ++k) {
        const std::string& id = ids[k + 2];
        const int col = static_cast<int>(k) + 3;
        if (id.empty()) return Stop("列車番号が空白です", 2, col);
        if (!seen.insert(id).second) return Stop("列車番号" + id + "はCSVファイル内で重複しています", 2, col);
        // A number already in use needs a yes for each such train; any other answer ends the whole
        // import, not just this column.
        if (const TrainItem* existing = info.FindTrain(id)) {
            const DialogResult answer = messages_.Show(
                "時刻表上にすでに存在する列車番号" + id + "が指定されています\r\n"
                "このまま続けると、時刻情報が破壊される恐れがあります。続けますか?",
                "確認", MessageButtons::YesNo, MessageIcon::Question);
            if (answer != DialogResult::Yes)
                return Stop("列車番号" + id + "の既存の列車を置き換えないことが選ばれました", 2, col);
            log_.push_back("列車番号" + id + "は時刻表上に存在します");
            // Done before the time lines are read, so their times are applied on top of the copied
            // ones.
            trains[k]->CopyAllTimeTables(*existing);
            // Only noted here. Deleting the old train now would leave the diagram changed if a
            // later line stopped the import.
            replaced.push_back(existing);
        }
        trains[k]->SetID(id);
        addedtrnids_.push_back(id);
    }

    // Lines 3 and 4: names and name numbers.
    const auto& names = lines[2];
    const auto& numbers = lines[3];
    for (std::size_t k = 0; k < trains.size(); ++k) {
        if (k + 2 < names.size()) trains[k]->SetName(names[k + 2]);
        int num = 0;
        if (k + 2 < numbers.size() && !numbers[k + 2].empty()) {
            if (auto v = textformat::ParseInt(numbers[k + 2])) {
                num = *v;
            } else {
                log_.push_back(std::to_string(k + 3) + "列目：列車号番号の指定に誤りがあります");
                log_.push_back("0を設定します");
            }
        }
        trains[k]->SetNameNum(num);
    }
    if (!trains.empty()) log_.push_back("以下の列車情報を認識しました");
    for (const auto& t : trains) {
        if (t->Name().empty())
            log_.push_back("    列車番号:" + t->ID());
        else
            log_.push_back("    列車番号:" + t->ID() + "   列車名:" + t->Name() + std::to_string(t->NameNum()) + "号");
    }

    // Time lines.
    log_.push_back("以下の時刻情報を認識しました");
    const StationMap allStations = core_.GetStationsDic();
    // Carried from line to line: an empty first field means the station named last, so an arrival
    // line can be followed by a departure line without repeating the name.
    std::string station;
    for (std::size_t r = 4; r < lines.size(); ++r) {
        const auto& fields = lines[r];
        const int line = static_cast<int>(r) + 1;
        const std::string row = std::to_string(line);
        // A blank line between time lines splits into one empty field and so stops the import
        // here.
        if (fields.size() < 3) return Stop(row + "行目：時刻情報の指定がありません", line);
        if (!fields[0].empty()) {
            station = fields[0];
            log_.push_back("  " + station + "駅");
        }
        const auto known = allStations.find(station);
        // Logged but not refused at this point; a train's first time at the unknown name is still
        // entered.
        if (known == allStations.end()) log_.push_back(row + "行目：" + station + "駅は存在しません");
        // Anything other than 着 in the second field, even nothing, makes this a departure line.
        const bool departure = fields[1] != "着";
        for (std::size_t c = 2; c < fields.size(); ++c) {
            const std::size_t k = c - 2;
            const int column = static_cast<int>(c) + 1;
            const std::string col = std::to_string(column);
            if (k >= trains.size()) {
                // Empty fields right of the last train are what a trailing comma leaves.
                if (IsBlank(fields[c])) continue;
                return Stop(row + "行目：" + col + "列目：" + fields[c] + "に当たる列車がありません（列車は3～" +
                                std::to_string(trains.size() + 2) + "列目です）",
                            line, column);
            }
            const TimeField f = ReadTimeField(fields[c]);
            TrainItem& t = *trains[k];
            switch (f.kind) {
                case TimeField::Kind::Empty:
                    break;
                case TimeField::Kind::Passage:
                    t.SetPassage(station);
                    break;
                case TimeField::Kind::BothSeparators:
                    return Stop(col + "列目：" + fields[c] + "は：および－の両方を含んでいます", line, column);
                case TimeField::Kind::Signed:
                    // A sign has no meaning in a time: say where it stands.
                    return Stop(row + "行目" + col + "列目：" + fields[c] + "は時刻ではありません（符号は付けられません）", line,
                                column);
                case TimeField::Kind::Invalid:
                    return Stop(col + "列目：" + fields[c] + "は時刻ではありません", line, column);
                case TimeField::Kind::Time:
                    // The first time at a station is entered without regard to the arrival or
                    // departure mark. A further one, from a second line or from copied times,
                    // modifies that entry and needs the station's data, hence the test that known
                    // is not the end before it is dereferenced.
                    if (!t.FindThisTimeTableItem(station)) {
                        t.AddThisTimeTableItem(station, f.h, f.m, f.s);
                    } else {
                        if (known == allStations.end())
                            return Stop(station + "は駅名ではありません", line, column);
                        // The station counts as showing both times, so that an arrival line
                        // followed by a departure line gives the arrival and the stop time.
                        StationItem both = *known->second;
                        // both is a copy, so setting its flags leaves the station in allStations
                        // as it was.
                        both.SetArrival(true);
                        both.SetDeparture(true);
                        StationMap one;
                        one.emplace(station, std::make_shared<StationItem>(both));
                        t.ModifyThisTimeTableItem(station, departure, f.h, f.m, f.s, one);
                    }
                    break;
            }
        }
    }

    // From here on nothing can call Stop. The old trains go first, so that a replaced number does
    // not stand in the diagram twice while the new ones are added.
    for (const TrainItem* old : replaced) info.DeleteThisTrain(old);
    for (auto& t : trains) info.AddTrain(bIsDown_, std::move(t));
    log_.push_back("");
    log_.push_back("時刻情報の追加が終了しました");
    return true;
}

}  // namespace velmarik
