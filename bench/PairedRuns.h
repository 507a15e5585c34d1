#pragma once
// Timing a piece of work beside its raw baseline in pairs: each pair runs
// both, one right after the other and in alternating order, so that both
// sides of a pair meet the same state of the machine; the ratios of the
// pairs say how the work compares, free of drift between separate runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

struct TPairedRuns {
    double WorkMedian = 0;      // seconds
    double BaselineMedian = 0;  // seconds
    double RatioMedian = 0, RatioLowest = 0, RatioHighest = 0;
    int Pairs = 0;

    static double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }

    static double Seconds(const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // One untimed run of each, then pairs runs of each. Where given,
    // prepareWork and prepareBaseline run untimed before every run of their
    // side, to put the state each run starts from in place.
    static TPairedRuns Measure(const std::function<void()>& work, const std::function<void()>& baseline, int pairs,
                               const std::function<void()>& prepareWork = {},
                               const std::function<void()>& prepareBaseline = {})
    {
        const auto runWork = [&] {
            if (prepareWork)
                prepareWork();
            return Seconds(work);
        };
        const auto runBaseline = [&] {
            if (prepareBaseline)
                prepareBaseline();
            return Seconds(baseline);
        };
        runWork();
        runBaseline();
        std::vector<double> works, baselines, ratios;
        for (int i = 0; i < pairs; ++i) {
            double w, b;
            if (i % 2) {
                b = runBaseline();
                w = runWork();
            } else {
                w = runWork();
                b = runBaseline();
            }
            works.push_back(w);
            baselines.push_back(b);
            ratios.push_back(w / b);
        }
        TPairedRuns r;
        r.WorkMedian = Median(works);
        r.BaselineMedian = Median(baselines);
        r.RatioMedian = Median(ratios);
        r.RatioLowest = *std::min_element(ratios.begin(), ratios.end());
        r.RatioHighest = *std::max_element(ratios.begin(), ratios.end());
        r.Pairs = pairs;
        return r;
    }

    // "<work> 12.31 ms, <baseline> 10.12 ms (medians of 9 pairs); ratio of the
    // pairs: median 1.21, lowest ..., highest ... (aim: median at most <aim>)"
    // An aim of 0 prints none.
    void Print(const char* work, const char* baseline, double aim) const
    {
        std::printf(
            "%s %.2f ms, %s %.2f ms (medians of %d pairs); ratio of the pairs: median %.3f, lowest %.3f, "
            "highest %.3f",
            work, WorkMedian * 1e3, baseline, BaselineMedian * 1e3, Pairs, RatioMedian, RatioLowest, RatioHighest);
        if (aim > 0)
            std::printf(" (aim: median at most %.2g)", aim);
        std::printf("\n");
    }
};
