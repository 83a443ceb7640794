/*
 * Turns a node tree into lines, train kinds and trains, and moves them into the model at the very
 * end. Importer::Run goes through three stages: Read fills entries, kinds and parsed trains, Build
 * makes lines and train items from them, and Install hands the result over. The first two stages
 * do not touch the core, so a failed import leaves its diagram as it was. Entry indexes tie the
 * stages together: a train's fields, the sections and the junction roots all use them. Problems
 * that can be worked around become report notes, others an error that ends the run.
 */
#include "chartcore/exchange/oudiaimport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "chartcore/exchange/importeddiagram.h"
#include "chartcore/exchange/oudiafile.h"
#include "chartcore/facade/chartcoreinterface.h"
#include "utilkit/orderedmap.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// Seconds in a day, used to wrap running times at midnight.
constexpr int kDay = 24 * 3600;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal does not know where b ends. The
    // casts keep std::tolower from getting a negative value, which would be undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Accepts a whole string of digits with an optional minus; blanks, a plus sign or trailing text
// give nullopt. The limit of nine characters keeps the sum within int, as 999999999 still fits.
std::optional<int> ParseInt(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int v = 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
        if (text.size() == 1) return std::nullopt;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return negative ? -v : v;
}

// One entry of the file's station list.
struct Entry {
    std::string name;
    // Refers straight to the first entry, not to another repeat, so one lookup is enough.
    int root = -1;              // the first entry of the same physical station (itself when -1)
    bool boundaryBelow = false; // Kyoukaisen: a new section starts after it
    bool twoRowFormat = false;  // the printed timetable shows arrival and departure
    bool major = false;
    // Zero means that none was given and Gap has to derive it.
    int nextDistance = 0;       // manual spacing to the next entry, in diagram seconds
    // Section 0 becomes the main line, later ones the branch lines.
    int section = 0;
};

// One station field of a train: 0 does not run there, 1 stops, 2 passes.
struct Field {
    int code = 0;
    // Times are seconds since midnight, with -1 for none.
    int arr = -1;
    int dep = -1;
    // The time a train leaves with, and the one it arrives with (each falling back on the other).
    int Leave() const { return dep >= 0 ? dep : arr; }
    int Reach() const { return arr >= 0 ? arr : dep; }
};

struct ParsedTrain {
    bool down = true;
    std::string id, name, gousuu;
    // An index into kinds_, clamped to its range while reading.
    int kind = 0;
    int line = 0;
    std::vector<Field> fields;  // by entry index
};

// Needs exactly eight hex digits; anything else, a missing value included, gives the fallback.
Color FromColorRef(const std::string& hex, Color fallback) {
    if (hex.size() != 8) return fallback;
    unsigned long v = 0;
    for (char c : hex) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return fallback;
        v = v * 16 + static_cast<unsigned long>(d);
    }
    // Red is the lowest byte: "000000FF" is pure red. The top byte is ignored and the colour is
    // made opaque.
    return Color::FromArgb(255, static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                           static_cast<int>((v >> 16) & 0xFF));
}

// Serves for one import: Run moves the result and the collected data out. It keeps references to
// the tree and the options, so both must outlive it.
class Importer {
public:
    Importer(const oudia::Node& root, std::string name, const OuDiaImportOptions& options)
        : root_(root), name_(std::move(name)), options_(options) {}

    OuDiaImportResult Run(ChartCoreInterface& core) {
        // A false return means that an error is set, and the core has not been touched.
        if (!Read()) return std::move(result_);
        Build();
        if (!result_.ok()) return std::move(result_);
        Install(core);
        return std::move(result_);
    }

private:
    std::string At(const oudia::Node& node) const {
        return name_ + ": line " + std::to_string(node.line) + ": ";
    }
    void Fail(std::string message) {
        // The first error stays, so a later one caused by it cannot hide the reason.
        if (result_.error.empty()) result_.error = std::move(message);
    }
    void Note(std::string message) { result_.report.push_back(std::move(message)); }

    bool Read() {
        const std::string fileType = root_.Get("FileType");
        // Tests for a prefix, which "OuDiaSecond" also has; both formats pass and the version
        // after the name is not looked at.
        if (fileType.rfind("OuDia", 0) != 0) {
            Fail(name_ + ": not an OuDia or OuDiaSecond file (FileType \"" + fileType + "\")");
            return false;
        }
        second_ = fileType.rfind("OuDiaSecond", 0) == 0;
        rosen_ = root_.Child("Rosen");
        if (!rosen_) {
            Fail(name_ + ": the file has no Rosen node (the line)");
            return false;
        }
        ReadStations();
        ReadKinds();
        // ReadDia relies on a filled station list and at least one kind: it sizes the trains'
        // fields by the one and clamps kind numbers to the other.
        if (!result_.ok()) return false;
        ReadDia();
        return result_.ok();
    }

    // Works in two passes. The first reads the entries and finds which of them repeat an earlier
    // station; the second cuts the list into sections, for which those repeats must be known.
    void ReadStations() {
        const auto ekis = rosen_->Children("Eki");
        if (ekis.size() < 2) {
            Fail(At(*rosen_) + "the line has " + std::to_string(ekis.size()) + " station(s); at least 2 are needed");
            return;
        }
        // Holds entries that repeat nothing, so a match by name leads to a root.
        std::map<std::string, int> firstByName;
        for (std::size_t i = 0; i < ekis.size(); ++i) {
            const oudia::Node& eki = *ekis[i];
            Entry e;
            e.name = eki.Get("Ekimei");
            if (e.name.empty()) {
                Fail(At(eki) + "station " + std::to_string(i) + " has no name (Ekimei)");
                return;
            }
            const std::string form = eki.Get("Ekijikokukeisiki", "Jikokukeisiki_Hatsu");
            // Formats that show both times in just one direction count as two rows as well, since
            // the model's station has one setting for both.
            e.twoRowFormat = EqualsNoCase(form, "Jikokukeisiki_Hatsuchaku") ||
                             EqualsNoCase(form, "Jikokukeisiki_KudariHatsuchaku") ||
                             EqualsNoCase(form, "Jikokukeisiki_NoboriHatsuchaku");
            e.major = eki.Get("Ekikibo") == "Ekikibo_Syuyou";
            e.boundaryBelow = eki.Get("Kyoukaisen") == "1";
            // A negative or unreadable spacing becomes 0 and is derived from running times later.
            e.nextDistance = std::max(0, ParseInt(eki.Get("NextEkiDistance")).value_or(0));
            std::optional<int> core = ParseInt(eki.Get("BrunchCoreEkiIndex"));
            if (!core) core = ParseInt(eki.Get("LoopOriginEkiIndex"));
            // The index has to point to an entry already read. Otherwise it is ignored, and the
            // name decides whether the station is a repeat.
            if (core && *core >= 0 && static_cast<std::size_t>(*core) < i) {
                const int root = entries_[static_cast<std::size_t>(*core)].root;
                // Follows a repeat of a repeat to its origin: if entry 3 repeats entry 0 and entry
                // 6 names 3, then 6 gets root 0.
                e.root = root >= 0 ? root : *core;
                // Stops and junctions are keyed by the root's name, so this entry's own name is
                // lost.
                if (entries_[static_cast<std::size_t>(e.root)].name != e.name)
                    Note("station " + std::to_string(i) + " \"" + e.name + "\" is the same station as \"" +
                         entries_[static_cast<std::size_t>(e.root)].name + "\" and is imported under that name");
            } else if (auto it = firstByName.find(e.name); it != firstByName.end()) {
                e.root = it->second;
            } else {
                firstByName[e.name] = static_cast<int>(i);
            }
            entries_.push_back(std::move(e));
        }
        // Sections: the stacked parts of the line. A new one starts below a boundary, and at a
        // repeated station that does not end a section begun at another repeated station.
        int section = 0;
        // Example: in A, B, C, B, X, Y, C, Z the second B opens section 1. The second C finds a
        // section begun by a repeat, so it ends it and sets closeNext, and Z opens section 2.
        bool sectionStartsWithRepeat = false;
        bool closeNext = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            const bool repeat = e.root >= 0;
            if (i > 0) {
                // A boundary or a closed branch starts a new section whatever kind of entry comes
                // next.
                bool start = closeNext || entries_[i - 1].boundaryBelow;
                // In a section that began at a repeated station, the next repeated one is its
                // other end (a branch coming back, or a line joining two stations).
                if (!start && repeat && !sectionStartsWithRepeat) start = true;
                if (start) {
                    ++section;
                    sectionStartsWithRepeat = repeat;
                    closeNext = false;
                } else if (repeat) {
                    closeNext = true;  // a branch's way back: its end junction
                }
            } else {
                sectionStartsWithRepeat = repeat;
            }
            e.section = section;
        }
        // Sections are numbered from 0, so the count is one more than the last number.
        sectionCount_ = section + 1;
    }

    void ReadKinds() {
        for (const oudia::Node* kind : rosen_->Children("Ressyasyubetsu")) {
            std::string typeName = kind->Get("Syubetsumei");
            if (typeName.empty()) {
                Fail(At(*kind) + "a train kind has no name (Syubetsumei)");
                return;
            }
            const bool bold = kind->Get("DiagramSenIsBold") == "1";
            const std::string style = kind->Get("DiagramSenStyle", "SenStyle_Jissen");
            const bool solid = style == "SenStyle_Jissen";
            // The model has one broken style in two widths, so the three broken styles of the
            // format fall together. An unknown style is noted and drawn solid.
            if (!solid && style != "SenStyle_Hasen" && style != "SenStyle_Tensen" && style != "SenStyle_Ittensasen")
                Note("kind \"" + typeName + "\": unknown line style \"" + style + "\", drawn solid");
            const bool known = solid || style == "SenStyle_Hasen" || style == "SenStyle_Tensen" ||
                               style == "SenStyle_Ittensasen";
            const LineType lntype = (solid || !known) ? (bold ? LineType::ThickSolid : LineType::NarrowSolid)
                                                      : (bold ? LineType::ThickDot : LineType::NarrowDot);
            // Without this property, stops are marked with circles; only the explicit "Nothing"
            // gives arrows.
            const StopPassType marks = kind->Get("StopMarkDrawType") == "EStopMarkDrawType_Nothing"
                                           ? StopPassType::ArrowStopPass
                                           : StopPassType::CircleStopPass;
            kinds_.emplace_back(typeName, FromColorRef(kind->Get("DiagramSenColor"), Color::FromArgb(255, 0, 0, 0)),
                                lntype, marks);
        }
        // Trains refer to a kind by index, so an empty list would leave them nothing to point to.
        if (kinds_.empty()) Fail(At(*rosen_) + "the line has no train kind (Ressyasyubetsu)");
    }

    void ReadDia() {
        const auto dias = rosen_->Children("Dia");
        for (const oudia::Node* d : dias) result_.diaNames.push_back(d->Get("DiaName"));
        if (dias.empty()) {
            Fail(At(*rosen_) + "the line has no timetable (Dia)");
            return;
        }
        const oudia::Node* dia = nullptr;
        // An empty option takes the first timetable. A name that is not found is an error that
        // lists the names present, rather than a silent fallback.
        if (options_.dia.empty()) {
            dia = dias.front();
        } else {
            for (const oudia::Node* d : dias)
                if (d->Get("DiaName") == options_.dia) dia = d;
            if (!dia) {
                std::string names;
                for (const std::string& n : result_.diaNames) names += (names.empty() ? "" : ", ") + n;
                Fail(name_ + ": no timetable named \"" + options_.dia + "\" (the file has: " + names + ")");
                return;
            }
        }
        result_.diaName = dia->Get("DiaName");
        if (dias.size() > 1) {
            for (const std::string& n : result_.diaNames)
                if (n != result_.diaName) Note("timetable \"" + n + "\" not imported (choose it with --dia)");
        }
        int placeholders = 0, canceled = 0, badTimes = 0, extraFields = 0;
        // Both direction nodes must exist, though either may be without trains.
        for (const char* dir : {"Kudari", "Nobori"}) {
            const bool down = std::string_view(dir) == "Kudari";
            const oudia::Node* list = dia->Child(dir);
            if (!list) {
                Fail(At(*dia) + "the timetable \"" + result_.diaName + "\" has no " + dir + " node");
                return;
            }
            for (const oudia::Node* r : list->Children("Ressya")) {
                const std::string houkou = r->Get("Houkou");
                // Houkou just tells whether the column holds a train; the direction itself comes
                // from the list that contains it.
                if (houkou != "Kudari" && houkou != "Nobori") {
                    ++placeholders;
                    continue;
                }
                if (r->Get("Canceled") == "1") {
                    ++canceled;
                    continue;
                }
                ParsedTrain t;
                t.down = down;
                t.line = r->line;
                t.id = r->Get("Ressyabangou");
                t.name = r->Get("Ressyamei");
                t.gousuu = r->Get("Gousuu");
                const int kind = ParseInt(r->Get("Syubetsu")).value_or(0);
                // With three kinds, number 7 becomes 2 and a negative one 0. A missing or
                // unreadable number is taken as 0.
                t.kind = std::clamp(kind, 0, static_cast<int>(kinds_.size()) - 1);
                if (t.kind != kind) Note(At(*r) + "train \"" + t.id + "\": kind " + std::to_string(kind) +
                                         " does not exist, kind " + std::to_string(t.kind) + " used");
                // One field for each entry, with code 0 at first, so a list that ends early leaves
                // the rest as not served.
                t.fields.resize(entries_.size());
                const std::string times = r->Get("EkiJikoku");
                const int n = static_cast<int>(entries_.size());
                int k = 0;
                std::size_t pos = 0;
                // The comparison is "<=" so that the empty field after a final comma is still
                // visited; the empty text is ruled out separately.
                while (pos <= times.size() && !times.empty()) {
                    std::size_t end = times.find(',', pos);
                    if (end == std::string::npos) end = times.size();
                    if (k >= n) {
                        // Surplus fields count only when they hold something; trailing commas do
                        // no harm.
                        if (end > pos) ++extraFields;
                    } else {
                        // The file lists fields in travel order but they are stored by entry, so
                        // both directions can be compared. With five entries, an up train's first
                        // field goes to entry 4.
                        Field& f = t.fields[static_cast<std::size_t>(down ? k : n - 1 - k)];
                        if (!ParseField(std::string_view(times).substr(pos, end - pos), f)) ++badTimes;
                    }
                    ++k;
                    pos = end + 1;
                }
                trains_.push_back(std::move(t));
            }
        }
        if (placeholders) Note(std::to_string(placeholders) + " empty train column(s) without a direction skipped");
        if (canceled) Note(std::to_string(canceled) + " cancelled train(s) (Canceled=1) not imported");
        if (badTimes) Note(std::to_string(badTimes) + " time(s) that are not valid clock times (e.g. 24:00 or later) read as no time");
        if (extraFields) Note(std::to_string(extraFields) + " station field(s) beyond the last station ignored");
    }

    // [code][;times][$track]; false when a time could not be read.
    static bool ParseField(std::string_view text, Field& f) {
        // The track goes first, as it would otherwise become part of the last time.
        if (const std::size_t d = text.find('$'); d != std::string_view::npos) text = text.substr(0, d);
        const std::size_t semi = text.find(';');
        const std::string_view code = text.substr(0, semi);
        f.code = code == "1" ? 1 : code == "2" ? 2 : 0;  // 3 (not via) and anything else: not here
        // A field with another code keeps no times, even if the text has some.
        if (f.code == 0 || semi == std::string_view::npos) return true;
        std::string_view times = text.substr(semi + 1);
        bool ok = true;
        auto read = [&ok](std::string_view t) {
            // A side left empty is no error: "545/" has an arrival alone.
            if (t.empty()) return -1;
            const int v = ParseOuDiaTime(t);
            if (v < 0) ok = false;
            return v;
        };
        // "1;530/532" gives arrival 19800 and departure 19920. A time without a slash is taken as
        // the departure. An unreadable time leaves -1, while the code is kept.
        if (const std::size_t slash = times.find('/'); slash != std::string_view::npos) {
            f.arr = read(times.substr(0, slash));
            f.dep = read(times.substr(slash + 1));
        } else {
            f.dep = read(times);
        }
        return ok;
    }

    // The running time from entry a to entry b (in travel order) of one train, or -1.
    static int RunningTime(const Field& a, const Field& b) {
        if (a.code == 0 || b.code == 0) return -1;
        const int t1 = a.Leave(), t2 = b.Reach();
        if (t1 < 0 || t2 < 0) return -1;
        // Adding a day before the second remainder keeps the result from being negative. From
        // 23:58 to 0:03 the difference is 180 - 86280 = -86100, which becomes 300.
        const int diff = ((t2 - t1) % kDay + kDay) % kDay;
        // More than half a day means that the times run backwards, as 10:05 to 10:00 would give
        // 86100 seconds.
        return diff > kDay / 2 ? -1 : diff;
    }

    // Seconds between neighbouring entries i and i + 1 of one section, as OuDia spaces them.
    int Gap(std::size_t i) const {
        // Manual spacing wins over anything the trains show. The callers pass neighbours of one
        // section, so i + 1 exists.
        if (entries_[i].nextDistance > 0) return entries_[i].nextDistance;
        int best[2] = {0, 0};
        for (int dir = 0; dir < 2; ++dir) {
            int stopping = -1, any = -1;
            for (const ParsedTrain& t : trains_) {
                if (t.down != (dir == 0)) continue;
                // a is where the train leaves and b where it arrives, so the two swap places for
                // up trains.
                const Field& a = t.fields[t.down ? i : i + 1];
                const Field& b = t.fields[t.down ? i + 1 : i];
                const int rt = RunningTime(a, b);
                if (rt < 0) continue;
                if (any < 0 || rt < any) any = rt;
                // Runs that stop at both ends are kept apart, since a passing train is quicker and
                // would shorten the distance.
                if (a.code == 1 && b.code == 1 && (stopping < 0 || rt < stopping)) stopping = rt;
            }
            // No usable run leaves -1, which becomes 0 here for "nothing known".
            best[dir] = std::max(0, stopping >= 0 ? stopping : any);
        }
        // The smaller of the two directions counts: 180 down and 170 up give 170. If just one
        // direction has a value, the maximum picks it out.
        if (best[0] > 0 && best[1] > 0) return std::min(best[0], best[1]);
        if (best[0] > 0 || best[1] > 0) return std::max(best[0], best[1]);
        // With no train to go by, the file's default is used, or 60 if it is unreadable. The
        // result is at least 1, so neighbouring entries do not fall on one point.
        return std::max(1, ParseInt(rosen_->Get("DiagramDgrYZahyouKyoriDefault")).value_or(60));
    }

    // The name that a physical station goes by in lines and timetables, the same for all its
    // entries.
    const std::string& RootName(std::size_t i) const {
        const int r = entries_[i].root;
        return entries_[r >= 0 ? static_cast<std::size_t>(r) : i].name;
    }

    // Makes the lines before the trains, because BuildTrains checks the stops of a train against
    // the stations of the finished lines.
    void Build() {
        // Stations with two rows: the printed form shows arrival and departure. Elsewhere a train
        // that holds both times keeps them (its stop time), as the timetable shows one row.
        std::set<std::string> twoRow;
        // One entry with two rows is enough for the station, even when its other entries show one.
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].twoRowFormat) twoRow.insert(RootName(i));

        // Lines, one per section; a section's repeated first and last stations are its junctions.
        std::map<std::string, int> lineOf;  // own station -> line index
        double speed = options_.fAssumedSpeed > 0 ? options_.fAssumedSpeed : 60.0;
        for (int s = 0; s < sectionCount_; ++s) {
            // Section numbers never fall along the list, so these indexes are consecutive, as Gap
            // needs.
            std::vector<std::size_t> idx;
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].section == s) idx.push_back(i);
            auto line = std::make_unique<LineInfo>();
            const bool main = s == 0;
            line->SetIsMainLine(main);
            line->SetName(main ? (rosen_->Get("Rosenmei").empty() ? std::string("本線") : rosen_->Get("Rosenmei"))
                               : "支線" + std::to_string(s));
            double km = 0;
            for (std::size_t k = 0; k < idx.size(); ++k) {
                const std::size_t i = idx[k];
                // Seconds at the assumed speed become kilometres: 120 at 60 km/h is 2 km. Entries
                // left out below still add their gap, so the stations after them keep their place.
                if (k > 0) km += Gap(idx[k - 1]) * speed / 3600.0;
                // Rounding is applied to the running total and not to the gaps, so rounding errors
                // do not add up along the line.
                const float distance = static_cast<float>(std::round(km * 100.0) / 100.0);
                const Entry& e = entries_[i];
                if (e.root >= 0) {
                    const std::string& junction = RootName(i);
                    // Section 0 is handled first, so the main line's stations are known when a
                    // branch asks. The count test keeps operator[] from inserting the name.
                    const bool onMain = lineOf.count(junction) && lineOf[junction] == 0;
                    // A section with a single entry counts it as the first, not as both ends.
                    const bool first = k == 0, last = k + 1 == idx.size() && k > 0;
                    if (!onMain || (!first && !last)) {
                        Note("line \"" + line->Name() + "\": \"" + junction +
                             "\" joins it to a station not on the main line (or in its middle); "
                             "it is left out of this line");
                        continue;
                    }
                    if (first) {
                        line->SetStartStnName(junction);
                        line->SetStartDis(distance);
                    } else {
                        line->SetEndStnName(junction);
                        line->SetEndDis(distance);
                    }
                    // A junction gives the line an end but no station, since the station already
                    // belongs to the main line.
                    continue;
                }
                // The arrival row depends on the format while the departure row is fixed, so the
                // exporter's test for both rows gives the two-row format back.
                line->GetStationInfo().AddStation(StationItem(
                    e.name, distance, twoRow.count(e.name) > 0, true,
                    e.major ? LineType::ThickSolid : LineType::NarrowSolid, StationType::NormalStationType, ""));
                lineOf[e.name] = s;
            }
            // The main line is what every other line hangs from: it needs two stations of its own
            // (its entries may all repeat one station).
            if (main && line->GetStationInfo().GetStationCount() < 2) {
                Fail(At(*rosen_) + "the main line has " + std::to_string(line->GetStationInfo().GetStationCount()) +
                     " station(s) of its own; at least 2 are needed");
                return;
            }
            // A line without stations of its own is kept if it joins two junctions; with one end
            // missing it would lead nowhere.
            if (line->GetStationInfo().GetStationCount() == 0 &&
                (line->StartStnName().empty() || line->EndStnName().empty())) {
                Note("section " + std::to_string(s) + " holds no station of its own and is not imported");
                continue;
            }
            // The main line either failed above or has two stations, so it always lands at index
            // 0.
            lines_.push_back(std::move(line));
        }
        // Counts names that became stations, so the repeats are not in it.
        result_.stationCount = static_cast<int>(lineOf.size());
        result_.lineCount = static_cast<int>(lines_.size());
        Note("distances derived from the fastest running time between neighbouring stations at " +
             textformat::FormatGeneral(speed) + " km/h" + (second_ ? " (manual spacing NextEkiDistance where given)" : "") +
             "; correct them in the station dialog (駅情報)");

        BuildTrains();
    }

    // Makes one train item from each parsed train: number and name first, then the stops merged by
    // station, the through-running mark, and last the timetable entries.
    void BuildTrains() {
        TrainNumbering numbering;
        int sectionGaps = 0;
        for (const ParsedTrain& t : trains_) {
            const std::string id = numbering.Take(t.id, t.down ? "下" : "上");
            int namenum = 0;
            std::string name = t.name;
            // A positive number goes into its own field. Other text, "3A" for instance, is added
            // to the name as "3A号" so that it is not lost.
            if (!t.gousuu.empty()) {
                const auto n = ParseInt(t.gousuu);
                if (n && *n > 0) namenum = *n;
                else name += t.gousuu + "号";
            }
            auto train = std::make_unique<TrainItem>(id, name, namenum, PowerType::NoPower,
                                                     TransportationType::PassengerType, t.kind,
                                                     OperationDateType::EverydayOperation, false, false, false,
                                                     false, false, t.down);
            // Travel order; a station met twice (a junction's two entries) keeps the first
            // arrival and the last departure.
            const int n = static_cast<int>(entries_.size());
            struct Stop {
                int code = 0;
                int arr = -1, dep = -1;
            };
            OrderedMap<std::string, Stop> stops;
            for (int k = 0; k < n; ++k) {
                const std::size_t i = static_cast<std::size_t>(t.down ? k : n - 1 - k);
                const Field& f = t.fields[i];
                if (f.code == 0) continue;
                const std::string& stn = RootName(i);
                Stop* s = stops.find(stn);
                if (!s) {
                    // A single time fills both sides, so the stop lasts zero seconds instead of
                    // lacking one end.
                    stops.insert(stn, Stop{f.code, f.Reach(), f.Leave()});
                } else {
                    // A stop at either entry makes the station a stop, even if the other one says
                    // that the train passes.
                    if (f.code == 1) s->code = 1;
                    // Reaching the junction at 5:30 on one line and leaving at 5:40 on the other
                    // gives one stop of ten minutes.
                    if (f.Leave() >= 0) s->dep = f.Leave();
                    if (s->arr < 0) s->arr = f.Reach();
                }
            }
            // A train that leaves a line and comes back to it, with stations of that line between
            // that it does not run: a detour over another line.
            for (const auto& line : lines_) {
                const auto& names = line->GetStationInfo().GetStationNames();
                int first = -1, last = -1, count = 0;
                for (int i = 0; i < static_cast<int>(names.size()); ++i) {
                    // Passed stations are in stops as well, so passing does not count as a gap.
                    if (!stops.contains(names[static_cast<std::size_t>(i)])) continue;
                    if (first < 0) first = i;
                    last = i;
                    ++count;
                }
                // Stations 0, 1 and 4 span five places but are three, so the train left the line
                // between them. The second test counts a train once, even with gaps on several
                // lines.
                if (count > 0 && last - first + 1 > count && !train->ToOther_Middle()) {
                    train->SetToOther_Middle(true);
                    ++sectionGaps;
                }
            }
            for (const auto& [stn, s] : stops) {
                // One time with seconds switches the display for the whole diagram.
                if ((s.arr >= 0 && s.arr % 60) || (s.dep >= 0 && s.dep % 60)) diagram_.secondDisplay = true;
                auto at = [](int sec) { return DateTime::OnReferenceDay(sec / 3600, sec / 60 % 60, sec % 60); };
                if (s.code == 2) {
                    // The model keeps one time for a passage; the departure is preferred when both
                    // are present.
                    const int tm = s.dep >= 0 ? s.dep : s.arr;
                    train->GetTimetables().insert(
                        stn, TimetableItem(stn, tm >= 0 ? at(tm) : DateTime(), TimeSpan(), StopType::PassageType));
                } else if (s.dep < 0) {
                    train->GetTimetables().insert(stn, TimetableItem(stn, DateTime(), TimeSpan(), StopType::NormalStopType));
                } else {
                    // A stop across midnight keeps both times on the reference day: a negative
                    // stop time.
                    const TimeSpan stp = at(s.dep) - at(s.arr >= 0 ? s.arr : s.dep);
                    // Stored as departure and stop length. Arriving at 23:59 and leaving at 0:01
                    // gives -23:58, and subtracting that from the departure returns the arrival.
                    train->GetTimetables().insert(stn, TimetableItem(stn, at(s.dep), stp, StopType::NormalStopType));
                }
            }
            (t.down ? result_.downTrains : result_.upTrains)++;
            // Trains are added in file order, which keeps the order of columns within each
            // direction.
            diagram_.trains.push_back(std::move(train));
        }
        if (numbering.Unnumbered()) Note(std::to_string(numbering.Unnumbered()) + " train(s) without a number numbered 下1…/上1…");
        if (numbering.Renumbered()) Note(std::to_string(numbering.Renumbered()) + " repeated train number(s) made unique with -2, -3…");
        if (numbering.SubConsistMarks())
            Note(std::to_string(numbering.SubConsistMarks()) + " train number(s) with \"付\", which marks sub-consists here, written with \"附\"");
        if (sectionGaps) Note(std::to_string(sectionGaps) + " train(s) leave the line and come back: marked 中間部を直通");
        Note("not brought over: tracks ($), remarks (Bikou), workings (Operation), display settings (DispProp)");
    }

    void Install(ChartCoreInterface& core) {
        diagram_.lines = std::move(lines_);
        diagram_.kinds = std::move(kinds_);
        const std::string kiten = rosen_->Get("KitenJikoku");
        // Only the hour is kept, so "430" starts at 4. A missing or unreadable value leaves -1,
        // and the core's setting stays.
        if (const int v = kiten.empty() ? -1 : ParseOuDiaTime(kiten); v >= 0) diagram_.startHour = v / 3600;
        // The core is changed here for the first time, when nothing in the import can fail any
        // more.
        diagram_.MoveInto(core);
    }

    const oudia::Node& root_;
    std::string name_;
    const OuDiaImportOptions& options_;
    OuDiaImportResult result_;
    // Points into root_, set by Read before any other step uses it.
    const oudia::Node* rosen_ = nullptr;
    // Affects just the wording of the note about distances.
    bool second_ = false;
    std::vector<Entry> entries_;
    int sectionCount_ = 1;
    std::vector<TrainTypeSetting> kinds_;
    // Still in terms of entry indexes; Gap reads them for running times before BuildTrains turns
    // them into items.
    std::vector<ParsedTrain> trains_;
    LineList lines_;
    ImportedDiagram diagram_;
};

}  // namespace

// Returns seconds since midnight, or -1 for text that is no valid time. "71530" is 7:15:30, that
// is 25200 + 900 + 30 = 26130.
int ParseOuDiaTime(std::string_view text) {
    int h = 0, m = 0, s = 0;
    if (text.find(':') != std::string_view::npos) {
        const std::size_t a = text.find(':');
        const std::size_t b = text.find(':', a + 1);
        // One or two characters for each part, so "5:30" and "05:30:00" both pass while an empty
        // part fails.
        auto part = [](std::string_view p) { return p.size() >= 1 && p.size() <= 2 ? ParseInt(p) : std::nullopt; };
        const auto hh = part(text.substr(0, a));
        const auto mm = part(text.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
        const auto ss = b == std::string_view::npos ? std::optional<int>(0) : part(text.substr(b + 1));
        if (!hh || !mm || !ss || *hh < 0 || *mm < 0 || *ss < 0) return -1;
        h = *hh, m = *mm, s = *ss;
    } else {
        // Fewer than three digits cannot hold an hour and two-digit minutes, and more than six do
        // not fit hour, minute and second.
        if (text.size() < 3 || text.size() > 6) return -1;
        const auto v = ParseInt(text);
        if (!v || *v < 0) return -1;
        // The length decides the form: up to four digits end in minutes, five or six in seconds.
        if (text.size() <= 4) {
            h = *v / 100, m = *v % 100;
        } else {
            h = *v / 10000, m = *v / 100 % 100, s = *v % 100;
        }
    }
    // Hours stop at 23, so "2400" is refused and not wrapped to midnight.
    if (h > 23 || m > 59 || s > 59) return -1;
    return h * 3600 + m * 60 + s;
}

OuDiaImportResult OuDiaImport::ImportTree(const oudia::Node& root, const std::string& name,
                                          const OuDiaImportOptions& options, ChartCoreInterface& core) {
    return Importer(root, name, options).Run(core);
}

OuDiaImportResult OuDiaImport::ImportBytes(std::string_view bytes, const std::string& name,
                                           const OuDiaImportOptions& options, ChartCoreInterface& core) {
    oudia::ParseResult parsed = oudia::Parse(bytes, name);
    // A parse error ends the import before the core is used.
    if (!parsed.ok()) {
        OuDiaImportResult r;
        r.error = parsed.error;
        return r;
    }
    return ImportTree(parsed.root, name, options, core);
}

OuDiaImportResult OuDiaImport::ImportFile(const std::string& path, const OuDiaImportOptions& options,
                                          ChartCoreInterface& core) {
    oudia::ParseResult parsed = oudia::ParseFile(path);
    if (!parsed.ok()) {
        OuDiaImportResult r;
        r.error = parsed.error;
        return r;
    }
    // The path becomes the name in front of import errors, as in those of the parser.
    return ImportTree(parsed.root, path, options, core);
}

}  // namespace velmarik
