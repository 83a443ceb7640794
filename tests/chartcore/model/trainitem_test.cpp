/*
 * Checks a train's timetable: one entry per station, holding a departure time, a stop time and a
 * kind of stop. The arrival is not stored but computed as departure minus stop time, and much of
 * the file follows from that: editing either time changes the stop, and a stop across midnight is
 * kept as a negative span so that the arrival stays on the reference day. WithEntry writes entries
 * straight into the timetable, so cases can begin from states that the entry methods would adjust.
 * The remaining tests cover cell texts, drawing positions and the choice of stations to draw.
 */
#include "chartcore/model/trainitem.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmarik {
namespace {

// Times carry a date as well as a clock time, so comparing with a value on the reference day also
// catches a result that slipped to a neighbouring day.
DateTime T(int h, int m, int s = 0) { return DateTime::OnReferenceDay(h, m, s); }
TimeSpan Min(int m) { return TimeSpan::FromMinutes(m); }

// "W" has arrival and departure rows; "S" a single row.
StationMap Stations() {
    // Which rows a station has decides how an entered time is treated: with two rows a stop time
    // can exist, with one row it is reset. A name not in this map counts as a single row.
    StationMap map;
    map["W"] = std::make_shared<StationItem>("W", 0.0f, true, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    map["S"] = std::make_shared<StationItem>("S", 1.0f, false, true, LineType::NarrowSolid,
                                             StationType::NormalStationType, "");
    return map;
}

// A train with one entry at the given station: departure t, stop stp, kind k.
TrainItem WithEntry(const std::string& stn, DateTime t, TimeSpan stp, StopType k = StopType::NormalStopType,
                    bool down = true) {
    TrainItem train;
    train.SetIsDown(down);
    train.GetTimetables().insert(stn, TimetableItem(stn, t, stp, k));
    return train;
}

TEST(TimetableItemTest, KindChangesAndClearing) {
    TimetableItem item("W", T(6, 5), Min(3), StopType::NormalStopType);
    item.SetOperationalStop();
    // Changing to an operational stop keeps both times, while a change to passing, further down,
    // drops them.
    EXPECT_TRUE(item.IsOperationalStop());
    EXPECT_EQ(item.Time(), T(6, 5));
    EXPECT_EQ(item.StpTime(), Min(3));
    // Clearing empties the times but leaves the kind of stop alone.
    item.ClearTime();
    EXPECT_TRUE(item.IsOperationalStop());
    EXPECT_TRUE(item.Time().IsEmpty());
    EXPECT_EQ(item.StpTime(), TimeSpan::Zero());

    TimetableItem pass("W", T(6, 5), Min(3), StopType::NormalStopType);
    pass.SetPassage();
    EXPECT_TRUE(pass.IsPassage());
    EXPECT_TRUE(pass.Time().IsEmpty());
    EXPECT_EQ(pass.StpTime(), TimeSpan::Zero());
}

TEST(TrainItemTest, ConstructorsAndCombinedName) {
    TrainItem d;
    EXPECT_EQ(d.PwType(), PowerType::NoPower);
    EXPECT_EQ(d.TrptType(), TransportationType::PassengerType);
    EXPECT_EQ(d.OpDateType(), OperationDateType::EverydayOperation);
    EXPECT_TRUE(d.IsDown());
    EXPECT_EQ(d.GetTimetableCount(), 0);

    // The flags in order are begin, begin reversed, end, end reversed, middle and down. Their
    // mixed values would expose swapped arguments.
    TrainItem t("101M", "", 0, PowerType::DieselPower, TransportationType::FreightType, 2,
                OperationDateType::SpDateOperation, true, false, true, true, false, false);
    EXPECT_EQ(t.ID(), "101M");
    EXPECT_EQ(t.PwType(), PowerType::DieselPower);
    EXPECT_EQ(t.TrptType(), TransportationType::FreightType);
    EXPECT_EQ(t.Type(), 2);
    EXPECT_EQ(t.OpDateType(), OperationDateType::SpDateOperation);
    EXPECT_TRUE(t.ToOther_Begin());
    EXPECT_FALSE(t.ToOther_Begin_Reverse());
    EXPECT_TRUE(t.ToOther_End());
    EXPECT_TRUE(t.ToOther_End_Reverse());
    EXPECT_FALSE(t.ToOther_Middle());
    EXPECT_FALSE(t.IsDown());

    // Without a name the number stands in. A name number of 0 is left out, and 3 is appended with
    // its suffix.
    EXPECT_EQ(t.GetCombinedTrainName(), "101M");
    t.SetName("はやて");
    EXPECT_EQ(t.GetCombinedTrainName(), "はやて");
    t.SetNameNum(3);
    EXPECT_EQ(t.GetCombinedTrainName(), "はやて3号");
}

TEST(TrainItemTest, AccessWithoutAnEntryIsNeutral) {
    TrainItem train;
    EXPECT_FALSE(train.FindThisTimeTableItem("W"));
    EXPECT_TRUE(train.GetTime("W").IsEmpty());
    // The flag chooses the time: false asks for the arrival, true for the departure. The overload
    // without a flag gives the departure.
    EXPECT_TRUE(train.GetTime(false, "W").IsEmpty());
    EXPECT_EQ(train.GetStopTimeSpan("W"), TimeSpan::Zero());
    EXPECT_FALSE(train.IsNormalStop("W"));
    EXPECT_FALSE(train.IsOperationalStop("W"));
    EXPECT_FALSE(train.IsPassage("W"));
    // -1 stands for no position here. It cannot serve as a general marker, since a time before the
    // start hour gives a negative position as well.
    EXPECT_EQ(train.GetThisFloatTime("W", true, 0), -1.0f);
}

// An entry without a time that still carries a stop time (an operational stop created without a
// time, then given a stop) has no arrival: neither the arrival nor its cell may show a value
// computed from the stop time alone.
TEST(TrainItemTest, AnEntryWithoutATimeHasNoArrival) {
    const StationMap st = Stations();
    TrainItem train;
    // This creates the entry without a time, and the next call then gives it a stop of two
    // minutes. Subtracting that from an empty time would yield a meaningless arrival.
    train.SetOperationalStop("W");
    train.SetStopTime("W", Min(2));
    EXPECT_TRUE(train.GetTime(false, "W").IsEmpty());
    EXPECT_EQ(train.GetThisTime("W", false, false, false, st), "(---)");
    train.SetNormalStop("W");
    // For a normal stop without a time, the arrival cell has to read the same as the departure
    // cell.
    EXPECT_EQ(train.GetThisTime("W", false, false, false, st), train.GetThisTime("W", true, false, false, st));
}

TEST(TrainItemTest, AStopAcrossMidnightHasANegativeStopTime) {
    const StationMap st = Stations();
    TrainItem train;
    train.AddThisTimeTableItem("W", 0, 10, 0);
    EXPECT_TRUE(train.IsNormalStop("W"));
    // The stop is 0:10 minus 23:55, which is -23:45. Taking it away from 0:10 gives 23:55 on the
    // same day, whereas a stop of +15 minutes would put the arrival on the day before.
    train.ModifyThisTimeTableItem("W", false, 23, 55, 0, st);
    EXPECT_EQ(train.GetTime("W"), T(0, 10));
    EXPECT_EQ(train.GetStopTimeSpan("W"), -(TimeSpan(23, 45, 0)));
    EXPECT_EQ(train.GetTime(false, "W"), T(23, 55));
    EXPECT_EQ(train.GetTime(true, "W"), T(0, 10));
}

TEST(TrainItemTest, EnteringTimes) {
    const StationMap st = Stations();
    struct Case {
        const char* what;
        std::string stn;
        DateTime time;
        TimeSpan stp;
        // Tells which row was typed into; at a station with one row it makes no difference.
        bool departure;
        DateTime typed;
        DateTime wantTime;
        TimeSpan wantStp;
    };
    // At two-row stations the other time is held fixed. 10:00 with a 5 minute stop arrives at
    // 9:55, so a departure of 10:03 makes the stop 8 minutes; an arrival of 9:58 makes it 2. A
    // typed arrival of 10:04 is accepted and stored as -4 minutes. With no time yet there is
    // nothing to hold fixed, so even a typed arrival becomes the departure.
    const Case cases[] = {
        {"two-row departure keeps the arrival", "W", T(10, 0), Min(5), true, T(10, 3), T(10, 3), Min(8)},
        {"two-row arrival keeps the departure", "W", T(10, 0), Min(5), false, T(9, 58), T(10, 0), Min(2)},
        {"arrival after departure is not validated", "W", T(10, 0), Min(5), false, T(10, 4), T(10, 0), -Min(4)},
        {"single row resets the stop", "S", T(10, 0), Min(5), false, T(11, 0), T(11, 0), TimeSpan::Zero()},
        {"unknown station is a single row", "Z", T(10, 0), Min(5), true, T(11, 0), T(11, 0), TimeSpan::Zero()},
        {"empty time takes the typed one, stop kept", "W", DateTime::Empty(), Min(5), false, T(7, 0), T(7, 0), Min(5)},
    };
    for (const Case& c : cases) {
        TrainItem train = WithEntry(c.stn, c.time, c.stp);
        train.ModifyThisTimeTableItem(c.stn, c.departure, c.typed.Hour(), c.typed.Minute(),
                                      c.typed.Second(), st);
        EXPECT_EQ(train.GetTime(c.stn), c.wantTime) << c.what;
        EXPECT_EQ(train.GetStopTimeSpan(c.stn), c.wantStp) << c.what;
    }
}

TEST(TrainItemTest, StopKindCommandsCreateOrChangeEntries) {
    TrainItem train = WithEntry("W", T(6, 0), Min(2));
    train.SetOperationalStop("W");
    EXPECT_TRUE(train.IsOperationalStop("W"));
    EXPECT_EQ(train.GetTime("W"), T(6, 0));
    train.SetNormalStop("W");
    EXPECT_TRUE(train.IsNormalStop("W"));
    // Unlike the two changes before it, this one discards the time, so going back to a normal stop
    // would not bring 6:00 back.
    train.SetPassage("W");
    EXPECT_TRUE(train.IsPassage("W"));
    EXPECT_TRUE(train.GetTime("W").IsEmpty());

    // Operational and passing commands create a missing entry, without a time; the command for a
    // normal stop needs an existing one.
    train.SetOperationalStop("A");
    train.SetPassage("B");
    train.SetNormalStop("C");  // no entry: nothing is created
    EXPECT_TRUE(train.IsOperationalStop("A"));
    EXPECT_TRUE(train.GetTime("A").IsEmpty());
    EXPECT_TRUE(train.IsPassage("B"));
    EXPECT_FALSE(train.FindThisTimeTableItem("C"));

    train.SetStopTime("A", Min(4));
    EXPECT_EQ(train.GetStopTimeSpan("A"), Min(4));
    // Resets the stop time and leaves the entry in place.
    train.AssignZeroStopTime("A");
    EXPECT_EQ(train.GetStopTimeSpan("A"), TimeSpan::Zero());
}

TEST(TrainItemTest, ClearThisTimeOnlyClearsPassingEntries) {
    TrainItem train = WithEntry("P", T(6, 0), TimeSpan::Zero(), StopType::PassageType);
    train.GetTimetables().insert("N", TimetableItem("N", T(6, 5), Min(1), StopType::NormalStopType));
    train.GetTimetables().insert("O", TimetableItem("O", T(6, 9), Min(1), StopType::OperationalStopType));

    EXPECT_EQ(train.ClearThisTime("P"), ClearTimeOutcome::Cleared);
    // Passing entries may hold a time. Clearing removes it and leaves the entry as passing.
    EXPECT_TRUE(train.GetTime("P").IsEmpty());
    EXPECT_TRUE(train.IsPassage("P"));
    for (const char* stn : {"N", "O"}) {
        // Held by value, because a reference would show the same object before and after and the
        // comparison would prove nothing.
        const TimetableItem before = *train.GetTimetableItem(stn);
        EXPECT_EQ(train.ClearThisTime(stn), ClearTimeOutcome::NotPassage) << stn;
        EXPECT_EQ(*train.GetTimetableItem(stn), before) << stn;
    }
    EXPECT_STREQ(kClearTimeNotPassageMessage, "通過設定がされていないので、初期化ができません");
}

TEST(TrainItemTest, EntryListMaintenance) {
    TrainItem train = WithEntry("A", T(6, 0), Min(1), StopType::OperationalStopType);
    train.AddThisTimeTableItem("B", 6, 10, 0);
    train.AddThisTimeTableItem("C", 6, 20, 0);

    // The name is stored twice, as the key and inside the entry. Comparing with a whole
    // TimetableItem below makes sure that both were changed.
    train.ModifyStationName("A", "A2");
    train.ModifyStationName("missing", "X");
    EXPECT_FALSE(train.FindThisTimeTableItem("A"));
    ASSERT_NE(train.GetTimetableItem("A2"), nullptr);
    EXPECT_EQ(*train.GetTimetableItem("A2"),
              TimetableItem("A2", T(6, 0), Min(1), StopType::OperationalStopType));
    EXPECT_FALSE(train.FindThisTimeTableItem("X"));

    TrainItem copy;
    copy.CopyAllTimeTables(train);
    EXPECT_EQ(copy.GetTimetables(), train.GetTimetables());

    // The argument lists the stations to keep. B is missing from it and is dropped; a listed name
    // without an entry adds nothing.
    copy.CleanupUnnecessaryTimetables({"C", "A2", "other"});
    EXPECT_EQ(copy.GetTimetableCount(), 2);
    EXPECT_FALSE(copy.FindThisTimeTableItem("B"));
    EXPECT_EQ(copy.GetTime("C"), T(6, 20));
    // The copy has lost an entry while the source still has three, so the two do not share their
    // timetables.
    EXPECT_EQ(train.GetTimetableCount(), 3);

    copy.DeleteThisTimeTableItem("C");
    // Deleting an entry that is no longer there has no effect.
    copy.DeleteThisTimeTableItem("C");
    EXPECT_EQ(copy.GetTimetableCount(), 1);
    copy.ClearAllTimeTables();
    EXPECT_EQ(copy.GetTimetableCount(), 0);
}

// One entry's time moves. Each case gives the entry before, the moves in order (departure flag,
// minutes, later or earlier) and the entry after; the arrival always stays on the reference day.
TEST(TrainItemTest, MovingOneEntry) {
    // With departure set, that time moves and the arrival stays; otherwise the arrival moves and
    // the departure stays. A whole entry is moved by two steps, departure first.
    struct Move {
        bool departure;
        int minutes;
        bool later;
    };
    struct Case {
        const char* what;
        DateTime time;
        TimeSpan stp;
        std::vector<Move> moves;
        DateTime wantTime;
        TimeSpan wantStp;
    };
    // Two traces. 23:50 with a 5 minute stop arrives at 23:45; 15 minutes later the departure is
    // 0:05 and the stop 0:05 - 23:45 = -23:40. In the mirror case 0:02 with -23:55 arrives at
    // 23:57; the departure goes back to 23:57 with a stop of 0, then the arrival goes to 23:52 and
    // the stop becomes 5 minutes.
    const Case cases[] = {
        {"departure later keeps the arrival", T(10, 0), Min(5), {{true, 3, true}}, T(10, 3), Min(8)},
        {"arrival later keeps the departure", T(10, 0), Min(5), {{false, 3, true}}, T(10, 0), Min(2)},
        {"departure earlier", T(10, 0), Min(5), {{true, 2, false}}, T(9, 58), Min(3)},
        {"arrival earlier", T(10, 0), Min(5), {{false, 2, false}}, T(10, 0), Min(7)},
        {"whole entry later", T(10, 0), Min(5), {{true, 90, true}, {false, 90, true}}, T(11, 30), Min(5)},
        {"departure later across midnight, arrival before it",
         T(23, 50), Min(5), {{true, 15, true}}, T(0, 5), -TimeSpan(23, 40, 0)},
        {"arrival later past midnight ends the stop across it", T(0, 10), -TimeSpan(23, 45, 0),
         {{false, 10, true}}, T(0, 10), Min(5)},
        {"arrival earlier across midnight", T(0, 10), TimeSpan::Zero(), {{false, 20, false}}, T(0, 10),
         -TimeSpan(23, 40, 0)},
        // Departure alone across midnight: the steps would leave the arrival on 2008-12-31.
        {"whole entry later, departure alone crosses midnight",
         T(23, 58), Min(5), {{true, 5, true}, {false, 5, true}}, T(0, 3), -TimeSpan(23, 55, 0)},
        {"departure only later, departure alone crosses midnight",
         T(23, 58), Min(5), {{true, 5, true}}, T(0, 3), -TimeSpan(23, 50, 0)},
        // Mirror: a stop across midnight whose departure alone goes back before midnight.
        {"whole entry earlier, departure alone goes back over midnight",
         T(0, 2), -TimeSpan(23, 55, 0), {{true, 5, false}, {false, 5, false}}, T(23, 57), Min(5)},
        {"departure earlier ends a stop across midnight", T(0, 2), -TimeSpan(23, 55, 0),
         {{true, 5, false}}, T(23, 57), TimeSpan::Zero()},
    };
    for (const Case& c : cases) {
        TrainItem train = WithEntry("W", c.time, c.stp);
        for (const Move& m : c.moves) {
            if (m.later) {
                train.SetTimeDown("W", m.departure, 0, m.minutes, 0);
            } else {
                train.SetTimeUp("W", m.departure, 0, m.minutes, 0);
            }
        }
        EXPECT_EQ(train.GetTime("W"), c.wantTime) << c.what;
        EXPECT_EQ(train.GetStopTimeSpan("W"), c.wantStp) << c.what;
        // Time and stop could both look plausible while their difference falls on a neighbouring
        // day. This holds the rule for each case, including those that pass through midnight
        // between two steps.
        EXPECT_EQ(train.GetTime(false, "W").Date(), DateTime::ReferenceDay()) << c.what;
    }
}

TEST(TrainItemTest, MovingOneEntryWithoutATimeDoesNothing) {
    TrainItem train = WithEntry("W", DateTime::Empty(), Min(5));
    train.SetTimeDown("W", true, 0, 5, 0);
    // X has no entry, and moving it must not create one.
    train.SetTimeUp("X", true, 0, 5, 0);
    EXPECT_TRUE(train.GetTime("W").IsEmpty());
    EXPECT_EQ(train.GetStopTimeSpan("W"), Min(5));
    EXPECT_FALSE(train.FindThisTimeTableItem("X"));
}

TEST(TrainItemTest, MovingTheWholeTrain) {
    TrainItem train;
    // A and B end near midnight, P passes with a time, Q and E have none, W will cross midnight
    // when moved, and M already spans it (arrival 23:55, departure 0:10).
    auto& tt = train.GetTimetables();
    tt.insert("A", TimetableItem("A", T(23, 55), TimeSpan::Zero(), StopType::NormalStopType));
    tt.insert("B", TimetableItem("B", T(23, 50), TimeSpan::Zero(), StopType::OperationalStopType));
    tt.insert("P", TimetableItem("P", T(12, 0), TimeSpan::Zero(), StopType::PassageType));
    tt.insert("Q", TimetableItem("Q", DateTime::Empty(), TimeSpan::Zero(), StopType::PassageType));
    tt.insert("E", TimetableItem("E", DateTime::Empty(), Min(2), StopType::NormalStopType));
    tt.insert("W", TimetableItem("W", T(23, 58), Min(8), StopType::NormalStopType));
    tt.insert("M", TimetableItem("M", T(0, 10), -TimeSpan(23, 45, 0), StopType::NormalStopType));

    // Departure and arrival shift together here, so the result is brought back to the reference
    // day once, after the whole move, and not separately for each time.
    train.SetTimeDown(0, 10, 0);
    EXPECT_EQ(train.GetTime("A"), T(0, 5));
    EXPECT_EQ(train.GetTime("B"), DateTime(2009, 1, 2));  // exactly 24:00 stays on the next day
    EXPECT_EQ(train.GetTime("P"), T(12, 10));
    EXPECT_TRUE(train.GetTime("Q").IsEmpty());
    EXPECT_TRUE(train.GetTime("E").IsEmpty());
    // Without a time there is nothing to move, and the stop time set on the entry survives.
    EXPECT_EQ(train.GetStopTimeSpan("E"), Min(2));
    // A stop 23:50-23:58 becomes 0:00-0:08, an ordinary stop on the reference day.
    EXPECT_EQ(train.GetTime("W"), T(0, 8));
    EXPECT_EQ(train.GetStopTimeSpan("W"), Min(8));
    EXPECT_EQ(train.GetTime(false, "W"), T(0, 0));
    // A stop 23:55-0:10 becomes 0:05-0:20: the arrival comes back a day through the stop time.
    EXPECT_EQ(train.GetTime("M"), T(0, 20));
    EXPECT_EQ(train.GetStopTimeSpan("M"), Min(15));
    EXPECT_EQ(train.GetTime(false, "M"), T(0, 5));

    // B was left at 24:00 on the next day, so 20 minutes earlier is 23:40 on the reference day
    // with no further correction.
    train.SetTimeUp(0, 20, 0);
    EXPECT_EQ(train.GetTime("A"), T(23, 45));
    EXPECT_EQ(train.GetTime("B"), T(23, 40));
    EXPECT_EQ(train.GetTime("P"), T(11, 50));
    EXPECT_TRUE(train.GetTime("Q").IsEmpty());
    // Back across midnight: the stop is an ordinary positive one again.
    EXPECT_EQ(train.GetTime("W"), T(23, 48));
    EXPECT_EQ(train.GetStopTimeSpan("W"), Min(8));
    // M goes the other way from W: the arrival 0:05 falls back to 23:45 while the departure 0:20
    // stops at 0:00, so the stop spans midnight again and is 0:00 - 23:45 = -23:45.
    EXPECT_EQ(train.GetTime("M"), T(0, 0));
    EXPECT_EQ(train.GetStopTimeSpan("M"), -TimeSpan(23, 45, 0));
    EXPECT_EQ(train.GetTime(false, "M"), T(23, 45));
}

TEST(TrainItemTest, WholeTrainMoveOfTheIssueExample) {
    // Stop 23:50-23:58 moved 5 minutes later: 23:55-0:03, stored as 0:03 and -23:52.
    TrainItem train = WithEntry("W", T(23, 58), Min(8));
    train.SetTimeDown(0, 5, 0);
    EXPECT_EQ(train.GetTime("W"), T(0, 3));
    EXPECT_EQ(train.GetStopTimeSpan("W"), -TimeSpan(23, 52, 0));
    // 0:03 minus -23:52 gives 23:55 on the reference day, five minutes after the old arrival of
    // 23:50.
    EXPECT_EQ(train.GetTime(false, "W"), T(23, 55));
}

TEST(TrainItemTest, CellTexts) {
    const StationMap st = Stations();
    struct Case {
        const char* what;
        std::string stn;
        TimetableItem item;
        bool departure;
        bool opMark;
        bool seconds;
        std::string want;
    };
    // The hour has no leading zero but the minutes have two digits, so 0:07 reads 007. The arrival
    // cell shows 12:34 less 4 minutes. With marks on, operational and passing entries show the
    // same mark whatever their time; with marks off they show the time in brackets. A passing
    // train has no arrival, so that cell stays (---) at a two-row station, while a single row
    // gives its one time for either question.
    const Case cases[] = {
        {"normal stop", "S", {"S", T(6, 5), {}, StopType::NormalStopType}, true, true, false, "605"},
        {"with seconds", "S", {"S", T(6, 5, 30), {}, StopType::NormalStopType}, true, true, true, "605-30"},
        {"after midnight", "S", {"S", T(0, 7), {}, StopType::NormalStopType}, true, true, false, "007"},
        {"arrival cell", "W", {"W", T(12, 34), Min(4), StopType::NormalStopType}, false, true, false, "1230"},
        {"operational stop, marks on", "S", {"S", T(6, 5), {}, StopType::OperationalStopType}, true, true, false, " レ"},
        {"operational stop, marks off", "S", {"S", T(6, 5), {}, StopType::OperationalStopType}, true, false, false, "(605)"},
        {"operational stop, seconds", "S", {"S", T(6, 5, 9), {}, StopType::OperationalStopType}, true, false, true, "(605-09)"},
        {"passing, marks on", "S", {"S", T(6, 5), {}, StopType::PassageType}, true, true, false, " レ"},
        {"passing with time", "S", {"S", T(6, 5), {}, StopType::PassageType}, true, false, false, "(605)"},
        {"passing without time", "S", {"S", DateTime::Empty(), {}, StopType::PassageType}, true, false, false, "(---)"},
        {"passing at two-row station, arrival cell", "W", {"W", T(6, 5), {}, StopType::PassageType}, false, false, false, "(---)"},
        {"passing at two-row station, departure cell", "W", {"W", T(6, 5), {}, StopType::PassageType}, true, false, false, "(605)"},
        {"passing at single-row station, arrival asked", "S", {"S", T(6, 5), {}, StopType::PassageType}, false, false, false, "(605)"},
        {"operational without time", "W", {"W", DateTime::Empty(), {}, StopType::OperationalStopType}, false, false, false, "(---)"},
    };
    for (const Case& c : cases) {
        TrainItem train;
        train.GetTimetables().insert(c.stn, c.item);
        EXPECT_EQ(train.GetThisTime(c.stn, c.departure, c.opMark, c.seconds, st), c.want) << c.what;
    }
}

TEST(TrainItemTest, DrawingPositions) {
    // The last argument is the hour at which the chart starts. Departure 10:30 gives 10.5 - 6 =
    // 4.5, and the arrival 10:24 gives 4.4.
    TrainItem down = WithEntry("W", T(10, 30), Min(6));
    down.GetTimetables().insert("P", TimetableItem("P", T(5, 0, 36), {}, StopType::PassageType));
    EXPECT_FLOAT_EQ(down.GetThisFloatTime("W", true, 6), 4.5f);
    EXPECT_FLOAT_EQ(down.GetThisFloatTime("W", false, 6), 4.4f);
    // 5:00:36 is 5.01 hours, hence -0.99 on a chart starting at 6. A caller has to expect
    // positions left of the start.
    EXPECT_FLOAT_EQ(down.GetThisFloatTime("P", false, 6), -0.99f);  // not folded
    // Compared exactly: the sum is formed in double and narrowed to float once, so the method has
    // to give the same rounding.
    EXPECT_EQ(down.GetThisFloatTime("P", true, 0), static_cast<float>(5.0 + 36.0 / 3600.0));

    TrainItem up = WithEntry("W", T(10, 30), Min(6), StopType::NormalStopType, false);
    // For an up train the flag works the other way round: true gives the arrival position, 4.4,
    // and false the departure, 4.5.
    EXPECT_FLOAT_EQ(up.GetThisFloatTime("W", true, 6), 4.4f);
    EXPECT_FLOAT_EQ(up.GetThisFloatTime("W", false, 6), 4.5f);
}

TEST(TrainItemTest, DrawableStations) {
    // A and E get no entry below. C passes without a time, D passes with one, and F is an
    // operational stop without a time.
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F"};
    TrainItem train;
    auto& tt = train.GetTimetables();
    tt.insert("B", TimetableItem("B", T(6, 0), {}, StopType::NormalStopType));
    tt.insert("C", TimetableItem("C", DateTime::Empty(), {}, StopType::PassageType));
    tt.insert("D", TimetableItem("D", T(6, 9), {}, StopType::PassageType));
    tt.insert("F", TimetableItem("F", DateTime::Empty(), {}, StopType::OperationalStopType));

    // The search starts at the given index and includes it. From 0 it skips A and finds B; from 2
    // it skips C, which has no time, and finds D. F is found from 4 although it has no time, since
    // just passing entries need one to be drawn.
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(&names, 0), 1);
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(&names, 2), 3);
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(&names, 4), 5);
    // Index 6 is one past the last name and a null list has no names; both give -1 instead of a
    // read outside the list.
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(&names, 6), -1);
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(nullptr, 0), -1);
    EXPECT_EQ(train.GetStationIDsForDrawTrains(&names), (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(train.GetStationIDsForDrawTrains(nullptr).empty());

    tt.erase("F");
    // With F gone no entry is left from E onwards, so the search runs to the end of the names and
    // gives -1.
    EXPECT_EQ(train.GetStationIDWithTimetableItemFromThisID(&names, 4), -1);
}

}  // namespace
}  // namespace velmarik
