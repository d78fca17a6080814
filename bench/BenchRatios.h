// A main for benchmark programs that, after the usual report, prints one summary line with the
// ratio of each project figure to its reference (CPU time, the median when the run has
// repetitions), so that a run of every program shows all ratios at a glance. A project name
// may add several benchmarks with '+' (a load and its release against one loop doing both).
// A reference may instead be a fixed time (a frame budget), named by its label.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    const char* pProject;
    const char* pReference;
    double fReferenceSeconds = 0;  // above 0: the reference is this time, pReference its label
};

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, as the library's own main does.
    BenchRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Figure& figure = m_figures[run.run_name.str()];
            if (median || !figure.median)
                figure = {run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit), median};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The CPU seconds of the benchmark (or of the '+'-joined ones); negative when one is missing.
    double Time(const std::string& names) const
    {
        double total = 0;
        for (size_t at = 0; at <= names.size();) {
            size_t end = names.find('+', at);
            if (end == std::string::npos) end = names.size();
            auto it = m_figures.find(names.substr(at, end - at));
            if (it == m_figures.end()) return -1;
            total += it->second.time;
            at = end + 1;
        }
        return total;
    }

private:
    struct Figure {
        double time = 0;
        bool median = false;
    };
    std::map<std::string, Figure> m_figures;
};

inline int RunBenchmarksWithRatios(int argc, char** argv, std::initializer_list<BenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::string line = "ratios (project / reference):";
    for (const BenchRatio& ratio : ratios) {
        const double project = reporter.Time(ratio.pProject);
        const double reference =
            ratio.fReferenceSeconds > 0 ? ratio.fReferenceSeconds : reporter.Time(ratio.pReference);
        if (project < 0 || reference <= 0) continue;
        char figure[32];
        // Two decimals, or two significant digits for a ratio too small to show in them.
        const double r = project / reference;
        std::snprintf(figure, sizeof figure, r < 0.1 ? "%.2gx" : "%.2fx", r);
        line += std::string(" ") + ratio.pProject + " / " + ratio.pReference + " = " + figure + ";";
    }
    std::printf("%s\n", line.c_str());
    benchmark::Shutdown();
    return 0;
}
