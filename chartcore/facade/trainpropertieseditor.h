// The working state of the train properties dialog: which fields it shows and enables, what they
// show for a transportation type, and what OK takes from them. One train, or several trains at
// once (only kind, power, transportation type and operating days are edited then). The dialog is
// a thin binding over this class.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chartcore/facade/chartcoredialogs.h"

namespace velmarik {

class TrainPropertiesEditor {
public:
    static constexpr int kMaxNameNum = 1000;

    // The states of the fields a transportation type decides. -1 is "nothing chosen"; a number
    // of nullopt leaves the field showing what it shows.
    struct Fields {
        int kind = -1;
        bool kindEnabled = true;
        std::string name;
        bool nameEnabled = true;
        std::optional<int> namenum;
        bool namenumEnabled = true;
        int power = -1;
        bool powerEnabled = true;
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    // What the controls hold when OK is pressed; -1 where a list has nothing chosen.
    struct Choice {
        std::string id;
        std::string name;
        int namenum = 0;
        int kind = -1;
        int power = -1;
        int trpttype = -1;
        int opdatetype = -1;
    };

    // One train: allIDs are every train number of the diagram (the train's own among them).
    TrainPropertiesEditor(const std::vector<std::string>& allIDs, const TrainProperties& train, int kindCount);
    // Several trains: empty number and name, number 0, every list at index 0.
    explicit TrainPropertiesEditor(int kindCount);

    bool IsSeveralTrainMode() const { return several_; }
    const TrainProperties& Values() const { return values_; }
    // The fields as the dialog opens.
    Fields GetLoadedFields() const;
    // The fields after the transportation type list changed to the given index.
    Fields GetFieldsForTransportation(int trpttype) const;
    // "他線へ直通": "指定あり" when the begin, end or middle flag is on, "指定なし" otherwise; empty
    // in several-train mode.
    std::string GetToOtherText() const;
    ToOtherLineFlags GetToOtherFlags() const;
    void SetToOtherFlags(const ToOtherLineFlags& flags);

    // "OK": takes the choice into the values. In one-train mode the refusal (shown with the
    // caption "エラー発生") when the number is empty, used by another train or holds "付"; the
    // values are then left as they were.
    std::optional<std::string> Confirm(const Choice& choice);

private:
    bool several_;
    int kindCount_;
    TrainProperties values_;
    std::vector<std::string> otherIDs_;
};

}  // namespace velmarik
