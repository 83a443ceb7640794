/*
 * Turns a finished total analysis into two text pictures and formats its overall score with a
 * matching colour. Both pictures are built from top to bottom by a small line writer that turns a
 * running line count into a y position, so the order of the calls is the layout. The details
 * picture lists sums of scores beside the number of cases they cover. The comments picture
 * compares the same sums with fractions of those counts and writes a sentence only where a
 * threshold is passed. Nothing is calculated back into the analysis, which is read through a const
 * reference.
 */
#include "runaudit/analyses/totalanalysis_drawing.h"

#include "chartcore/model/traintypesetting.h"
#include "utilkit/textformat.h"

namespace velmarik {

namespace {

// Indexed by the stop kind that the stop time getters take, so the order here must follow that
// numbering. A missing entry would be a null pointer, from which no std::string may be built.
constexpr const char* kStopKindLabels[kTrainContactTypeCount] = {
    "待避:", "交換:", "二重待避:", "二重交換:", "三重待避:", "分割併合による停車:", "無意味な停車:",
};
constexpr const char* kAvoidable = "回避できますか";
constexpr const char* kWideGap = "乗車機会が広く開いているところはありませんか";
constexpr float kIndent = 30.0f;

std::string F3(float v) { return textformat::FormatFixed(v, 3); }
std::string Int(int v) { return std::to_string(v); }

// Writes one text per line.
class Lines {
public:
    // Keeps a reference to the canvas, so the writer must not outlive it.
    explicit Lines(ICanvas& canvas) : canvas_(canvas) {}
    void Write(const std::string& text, Color color, float x = 0.0f) {
        // The row comes from the count of lines written or skipped so far: the third line starts
        // at 2 * kResultLineHeight.
        canvas_.DrawString(text, kResultPictureFont, color, PointF{x, static_cast<float>(line_ * kResultLineHeight)});
        ++line_;
    }
    void Skip(int n = 1) { line_ += n; }

private:
    ICanvas& canvas_;
    int line_ = 0;
};

}  // namespace

std::string GetTotalAnalysisFinalResultText(int total) { return Int(total) + "点"; }

Color GetTotalAnalysisFinalResultColor(int total) {
    if (total < 20) return kResultRed;
    if (total < 70) return kResultOrange;
    return kResultGreen;
}

PictureSize GetTotalAnalysisDetailsPictureSize(const std::vector<TrainTypeSetting*>& trntypesettings) {
    // Three lines per kind match the name, stop ratio and speed written for it in the details;
    // four kinds give 15 * 3 * 4 + 400 = 580. The kind at index 0 is counted too, although the
    // details start at 1.
    return PictureSize{200, 15 * 3 * static_cast<int>(trntypesettings.size()) + 400};
}

PictureSize GetTotalAnalysisCommentsPictureSize() { return PictureSize{400, 600}; }

void DrawTotalAnalysisDetails(const TotalAnalysis& a, const std::vector<TrainTypeSetting*>& trntypesettings,
                              ICanvas& canvas) {
    Lines out(canvas);
    out.Write("<列車交差分析>", kResultBlue);
    const int crossings = a.GetTrainCrossingResultCount();
    // Crossing findings end the picture here, so none of the sections below are drawn. A crossing
    // score of zero has the same effect even when the count is 0.
    if (crossings != 0 || a.GetTrainCrossingScore() == 0.0f) {
        out.Write(Int(crossings) + "ヶ所発生", kResultRed);
        return;
    }
    out.Write("問題なし", kResultBlack);

    out.Write("<混雑時間分析>", kResultBlue);
    if (a.IsUrban()) {
        for (bool morning : {true, false}) {
            // One count serves as the denominator of all three sums of this half of the day.
            const std::string count = Int(a.GetAppropriateResultCount(morning));
            out.Write(morning ? "朝 : " : "夕方 : ", kResultBrown);
            out.Write("乗車機会間隔 : " + F3(a.GetTotalScoreOfTripChanceSpan(morning)) + " / " + count, kResultBlack);
            out.Write("乗車機会速度 : " + F3(a.GetTotalScoreOfTripChanceSpeed(morning)) + " / " + count, kResultBlack);
            out.Write("減速率 : " + F3(a.GetTotalScoreOfSpeedDownRatio(morning)) + " / " + count, kResultBlack);
        }
    } else {
        // Without high school stations the list is empty, and only the two headings below appear.
        const std::vector<std::string> names = a.GetHighSchoolStationNames().value_or(std::vector<std::string>{});
        out.Write("朝 : ", kResultBrown);
        for (const std::string& name : names) {
            const std::string down = Int(a.GetMorningResultCount(true, name));
            const std::string up = Int(a.GetMorningResultCount(false, name));
            // Classes 1 and 2 show a single direction, and the evening switch below shows the
            // opposite one: class 1 gives up trains in the morning and down trains in the evening.
            // The two switches must be changed together.
            switch (a.GetStationEndClass(name)) {
                case 1: out.Write(name + ":上り" + up + "本", kResultBlack); break;
                case 2: out.Write(name + ":下り" + down + "本", kResultBlack); break;
                default: out.Write(name + ":下り" + down + "本-上り" + up + "本", kResultBlack); break;
            }
        }
        out.Write("夕方 : ", kResultBrown);
        for (const std::string& name : names) {
            const std::string down = Int(a.GetEveningResultCount(true, name));
            const std::string up = Int(a.GetEveningResultCount(false, name));
            switch (a.GetStationEndClass(name)) {
                case 1: out.Write(name + ":下り" + down + "本", kResultBlack); break;
                case 2: out.Write(name + ":上り" + up + "本", kResultBlack); break;
                default: out.Write(name + ":下り" + down + "本-上り" + up + "本", kResultBlack); break;
            }
        }
    }

    out.Write("<優等列車分析>", kResultBlue);
    int total = 0;
    // Kinds are counted from index 1, so trains of the first setting never make this section
    // appear.
    for (int k = 1; k < static_cast<int>(trntypesettings.size()); ++k) total += a.GetSpecialTrainCount(k);
    if (total == 0) {
        out.Write("優等列車なし", kResultBlack);
    } else {
        for (int k = 1; k < static_cast<int>(trntypesettings.size()); ++k) {
            const int c = a.GetSpecialTrainCount(k);
            if (c <= 0) continue;
            out.Write(trntypesettings[static_cast<std::size_t>(k)]->Type() + ":", kResultBrown);
            out.Write("停車率:" + F3(a.GetSpecialTrainStopRatioSum(k)) + "/" + Int(c), kResultBlack);
            out.Write("表定速度:" + F3(a.GetSpecialTrainSpeedSum(k)) + "/" + Int(c), kResultBlack);
        }
    }

    out.Write("<乗車機会速度分析>", kResultBlue);
    const std::string pairs = Int(a.GetAppropriateTripChanceSpeedCount());
    out.Write("乗車機会速度:", kResultBrown);
    out.Write("平均:" + F3(a.GetScoreOfMeanTripChanceSpan()) + "/" + pairs, kResultBlack);
    out.Write("最大:" + F3(a.GetScoreOfMaximumTripChanceSpan()) + "/" + pairs, kResultBlack);
    out.Write("最小:" + F3(a.GetScoreOfMinimumTripChanceSpan()) + "/" + pairs, kResultBlack);
    if (a.GetAppropriateConnectionTimesCount() > 0) {
        out.Write("接続時間:", kResultBrown);
        out.Write(F3(a.GetScoreOfConnectionTime()) + "/" + Int(a.GetAppropriateConnectionTimesCount()), kResultBlack,
                  kIndent);
    } else {
        // Leaves one blank line where the connection time would have stood.
        out.Skip();
    }

    out.Write("<停車時間分析>", kResultBlue);
    for (int k = 0; k < kTrainContactTypeCount; ++k) {
        const int c = a.GetStopTimeStationIDCount(k);
        const std::string label = kStopKindLabels[k];
        // A kind without cases gets a word instead of a sum over 0.
        out.Write(c == 0 ? label + "なし" : label + F3(a.GetScoreOfStopTime(k)) + "/" + Int(c), kResultBlack);
    }
}

void DrawTotalAnalysisComments(const TotalAnalysis& a, const std::vector<TrainTypeSetting*>& trntypesettings,
                               ICanvas& canvas) {
    Lines out(canvas);
    // Unlike in the details, the remaining comments still follow this warning.
    if (a.GetTrainCrossingResultCount() > 0) out.Write("このままでは、ダイヤ通りの運行ができません", kResultRed);

    if (a.IsUrban()) {
        const int m = a.GetAppropriateResultCount(true);
        const int e = a.GetAppropriateResultCount(false);
        // The texts for one half of the day: full marks, less than half of them, and no trains at
        // all.
        struct Band {
            int count;
            bool morning;
            const char* enough;
            const char* short_;
            const char* none;
        };
        const Band bands[] = {
            {m, true, "朝の本数は十分です", "朝の本数が不足している駅があるようです", "朝の列車が設定されていません"},
            {e, false, "夕方の本数は十分です", "夕方の本数が不足している駅があるようです", "夕方の列車が設定されていません"},
        };
        for (const Band& b : bands) {
            const double sum = a.GetTotalScoreOfTripChanceSpan(b.morning);
            // With 4 cases, a sum of 4 is enough and 1.9 is short, while a sum from 2 up to just
            // under 4 writes nothing.
            if (b.count == 0) out.Write(b.none, kResultRed);
            else if (sum == b.count) out.Write(b.enough, kResultBlack);
            else if (sum < b.count * 0.5) out.Write(b.short_, kResultRed);
        }
        const Band speeds[] = {
            {m, true, "朝の列車速度は日中と変化ありません", "朝の列車速度が日中よりかなり遅いようです", nullptr},
            {e, false, "夕方の列車速度は日中と変化ありません", "夕方の列車速度が日中よりかなり遅いようです", nullptr},
        };
        for (const Band& b : speeds) {
            // The speed bands have no text for an empty count, so this test must come before any
            // use of their null pointer.
            if (b.count == 0) continue;
            const double sum = a.GetTotalScoreOfSpeedDownRatio(b.morning);
            if (sum == b.count) out.Write(b.enough, kResultBlack);
            else if (sum < b.count * 0.5) out.Write(b.short_, kResultRed);
        }
    } else if (auto names = a.GetHighSchoolStationNames()) {
        for (const std::string& name : *names) {
            if (!a.ContainsHighSchoolTrains(name)) {
                out.Write("高校生列車が存在しない駅があります", kResultRed);
                // One station without such trains is enough; stopping here keeps the message from
                // being repeated.
                break;
            }
        }
    }

    // Collected over all kinds first, so that each message appears at most once. Slow and fast can
    // both be written when different kinds cause them.
    bool bHighRatio = false, bSlow = false, bFast = false;
    for (int k = 1; k < static_cast<int>(trntypesettings.size()); ++k) {
        const int c = a.GetSpecialTrainCount(k);
        if (c <= 0) continue;
        const double ratios = a.GetSpecialTrainStopRatioSum(k);
        const double speeds = a.GetSpecialTrainSpeedSum(k);
        // These are scores, so a low sum stands for a stop ratio that is too high. With 5 trains
        // the limit is 1.0 here and for slowness, and a speed sum above 4.5 counts as fast.
        bHighRatio = bHighRatio || ratios < c * 0.2;
        bSlow = bSlow || speeds < c * 0.2;
        bFast = bFast || speeds > c * 0.9;
    }
    if (bHighRatio) out.Write("優等列車のうち停車率が高すぎるものがあるようです", kResultRed);
    if (bSlow) out.Write("優等列車のうち速度が遅すぎるものがあるようです", kResultRed);
    if (bFast) out.Write("優等列車の速度は十分に速いようです", kResultBlue);

    if (a.ContainsZeroScoreConnectionTime()) out.Write("接続時間が不適切な事例があります", kResultRed);

    const int n = a.GetAppropriateTripChanceSpeedCount();
    const double minimum = a.GetScoreOfMinimumTripChanceSpan();
    const double mean = a.GetScoreOfMeanTripChanceSpan();
    const double maximum = a.GetScoreOfMaximumTripChanceSpan();
    const char* poor = nullptr;
    // Only the first poor result is named, in the order minimum, mean, maximum. With 10 cases, a
    // minimum of 6 and a mean of 4 name the mean, and praise needs a minimum above 8. With no
    // cases and zero sums, every strict comparison fails and nothing is written.
    if (minimum < n * 0.5) poor = "最小乗車機会速度の成績が悪いようです";
    else if (mean < n * 0.5) poor = "平均乗車機会速度の成績が悪いようです";
    else if (maximum < n * 0.5) poor = "最大乗車機会速度の成績が悪いようです";
    if (poor) {
        out.Write(poor, kResultOrange);
        out.Write(kWideGap, kResultBlack, kIndent);
    } else if (minimum > n * 0.8) {
        out.Write("乗車機会速度の成績がかなり良いようです", kResultBlue);
    }

    // Writes the finding and, indented below it, the question whether it can be avoided, so each
    // finding that holds takes two lines.
    auto avoidable = [&](bool holds, const char* text) {
        if (!holds) return;
        out.Write(text, kResultOrange);
        out.Write(kAvoidable, kResultBlack, kIndent);
    };
    avoidable(a.ContainsDoubleSiding(), "二重待避が存在します");
    avoidable(a.ContainsTripleSiding(), "三重待避が存在します");
    avoidable(a.ContainsDoubleExchange(), "二重交換が存在します");
    avoidable(a.ContainsMeaninglessStop(), "無意味な停車が存在します");
    if (a.ContainsLongAfterExchangeTime()) out.Write("交換後の待ち時間が長すぎる事例があるようです", kResultRed);
    if (a.ContainsLongBeforeSidingTime()) out.Write("待避前の待ち時間が長すぎる事例があるようです", kResultRed);
    if (a.ContainsIncorrectSplitMergeStop()) {
        out.Write("分割併合の待ち時間が不適切な事例があるようです", kResultRed);
        out.Write(kAvoidable, kResultBlack, kIndent);
    }
}

}  // namespace velmarik
