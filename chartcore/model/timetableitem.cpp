#include "chartcore/model/timetableitem.h"

namespace velmarik {

namespace {

constexpr DateTime kDayStart = DateTime::ReferenceDay();
constexpr DateTime kNextDayStart = DateTime(2009, 1, 2);
constexpr TimeSpan kOneDay = TimeSpan::FromDays(1);

}  // namespace

void TimetableItem::SetPassage() {
    stptype_ = StopType::PassageType;
    time_ = DateTime::Empty();
    stptime_ = TimeSpan::Zero();
}

void TimetableItem::ClearTime() {
    time_ = DateTime::Empty();
    stptime_ = TimeSpan::Zero();
}

void TimetableItem::KeepArrivalOnReferenceDay() {
    // Only meaningful while the departure itself lies on the reference day; the one documented
    // exception (a move landing exactly on the next midnight) keeps both where the move put them.
    if (time_ < kDayStart || time_ >= kNextDayStart) return;
    const DateTime arrival = time_ - stptime_;
    if (arrival < kDayStart) {
        stptime_ -= kOneDay;
    } else if (arrival >= kNextDayStart) {
        stptime_ += kOneDay;
    }
}

void TimetableItem::SetTimeUp(int h, int m, int s) {
    if (time_.IsEmpty()) return;
    time_ -= TimeSpan(h, m, s);
    // Folded once: a move by more than a day can leave the reference day.
    if (time_ < kDayStart) time_ += kOneDay;
    KeepArrivalOnReferenceDay();
}

void TimetableItem::SetTimeDown(int h, int m, int s) {
    if (time_.IsEmpty()) return;
    time_ += TimeSpan(h, m, s);
    // Exactly the next midnight stays on the following day.
    if (time_ > kNextDayStart) time_ -= kOneDay;
    KeepArrivalOnReferenceDay();
}

}  // namespace velmarik
