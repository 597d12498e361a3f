// Completion in dictionaries of 10,000 to 1,000,000 entries against the walk from the first
// entry, adding to a large dictionary, and filling the births dictionaries from a large index.
#include "PolishNames.h"
#include "ReferenceWalk.h"
#include "entry/Dictionaries.h"
#include "entry/NameDictionary.h"
#include "model/Catalogue.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The floating-point count keeps fractions of a microsecond, which a cast to whole units would cut
// off.
double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// Runs the work exactly once on the calling thread. The time includes the call through
// std::function, which matters only for very short work.
double timeUs(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return microseconds(Clock::now() - start);
}

// Processor time of this thread alone: on a busy machine the wall clock also counts the time
// other programs had the processor.
double threadCpuUs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Both parts are brought to microseconds: 2 s and 500,000 ns give 2,000,500.
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Takes its own copy of the values, so sorting leaves the caller's samples in the order they were
// measured. The list must not be empty, as size() - 1 would wrap around.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // With p = 0.5, 31 values give index 15, the middle one. With p = 1.0, 2,000 values give
    // 2,000, which the minimum holds to 1,999, the largest value.
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    // Flushed at once so that each figure shows as soon as it is known, even when the output goes
    // to a pipe.
    std::fflush(stdout);
}

// The walk as the plain program does it: each entry's beginning compared with the prefix by
// the Polish collation, letter case ignored, until one is equal.
class PlainWalk {
public:
    PlainWalk()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open("pl", &status);
        // Secondary strength leaves out the level on which upper and lower case differ, but still
        // tells accented letters apart.
        ucol_setStrength(m_collator, UCOL_SECONDARY);
    }
    ~PlainWalk() { ucol_close(m_collator); }
    // A copy would hold the same collator, and both destructors would close it.
    PlainWalk(const PlainWalk &) = delete;
    PlainWalk &operator=(const PlainWalk &) = delete;

    // Returns the first match in the order of the entries, so that order decides the answer.
    // Lengths are UTF-8 bytes: an entry shorter than the prefix is passed over, which keeps the
    // comparison from reading past its end.
    std::optional<QByteArray> firstMatch(const std::vector<NameDictionaryEntry> &entries,
                                         QByteArrayView prefix) const
    {
        UErrorCode status = U_ZERO_ERROR;
        for (const NameDictionaryEntry &entry : entries)
            if (entry.BDTekst.size() >= prefix.size() &&
                ucol_strcollUTF8(m_collator, entry.BDTekst.constData(), int32_t(prefix.size()),
                                 prefix.data(), int32_t(prefix.size()), &status) == UCOL_EQUAL)
                return entry.BDTekst;
        return std::nullopt;
    }

private:
    UCollator *m_collator = nullptr;
};

// Measures lookups for every prefix, then repeats the first `walks` of them as walks. `walks` must
// not exceed the 20,000 prefixes made below, since it indexes them directly.
void benchCompletion(const char *label, int size, int walks)
{
    PolishNames names{uint64_t(size)};
    std::vector<QByteArray> texts;
    texts.reserve(size_t(size));
    for (int i = 0; i < size; ++i)
        texts.push_back(names.surname());
    NameDictionary dictionary;
    // The views point into `texts`, which therefore has to stay alive and unchanged during the
    // call.
    dictionary.addAll(std::vector<QByteArrayView>(texts.begin(), texts.end()));

    std::vector<QByteArray> prefixes;
    for (int i = 0; i < 20000; ++i)
        prefixes.push_back(names.typedPrefix());
    // The answers of the warm-up pass are kept by prefix index, for comparison with the walks
    // further down.
    std::vector<std::optional<QByteArray>> found(prefixes.size());
    for (size_t i = 0; i < prefixes.size(); ++i) // warm-up
        found[i] = dictionary.findCompletion(prefixes[i]);
    // Each lookup is timed by itself, so a median and a 99th percentile can be taken; the cost of
    // reading the clock is part of every sample.
    std::vector<double> lookups;
    for (const QByteArray &prefix : prefixes) {
        const auto start = Clock::now();
        const auto completion = dictionary.findCompletion(prefix);
        lookups.push_back(microseconds(Clock::now() - start));
        if (completion.has_value() && completion->isEmpty())
            std::abort(); // keeps the call from being dropped
    }

    // The walk on a sample of the same prefixes; its answers must be the search's.
    const std::vector<NameDictionaryEntry> entries = dictionary.entries();
    const PlainWalk plain;
    const ReferenceWalk reference;
    std::vector<double> walkTimes;
    for (int i = 0; i < walks; ++i) {
        const QByteArray &prefix = prefixes[size_t(i)];
        std::optional<QByteArray> walked;
        // Only the plain walk is inside the timing; the comparison with the search and the
        // reference walk come after it.
        walkTimes.push_back(timeUs([&] { walked = plain.firstMatch(entries, prefix); }));
        // The reference normalizes every entry: too slow to run at the largest size.
        if (walked != found[size_t(i)] ||
            (size <= 100000 && reference.firstMatch(entries, prefix) != walked)) {
            // A difference ends the program with status 1 before any figure for this size is
            // printed.
            std::fprintf(stderr, "search and walk differ for %s\n", prefix.constData());
            std::exit(1);
        }
    }

    char name[64];
    std::snprintf(name, sizeof name, "completion_%s_median_us", label);
    print(name, percentile(lookups, 0.5), "us");
    std::snprintf(name, sizeof name, "completion_%s_p99_us", label);
    print(name, percentile(lookups, 0.99), "us");
    std::snprintf(name, sizeof name, "walk_%s_median_us", label);
    print(name, percentile(walkTimes, 0.5), "us");
    std::snprintf(name, sizeof name, "walk_vs_completion_%s", label);
    print(name, percentile(walkTimes, 0.5) / percentile(lookups, 0.5), "x");
    // Counts the places where a text differs from the one before it: A, A, B gives 2. This is the
    // number of distinct texts only as long as equal texts stand next to each other in the
    // entries.
    size_t distinct = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        distinct += i == 0 || entries[i].BDTekst != entries[i - 1].BDTekst;
    std::snprintf(name, sizeof name, "distinct_%s_texts", label);
    print(name, double(distinct), "count");

    if (size == 1000000) {
        // Finished cells while typing: mostly names already there, some new.
        std::vector<double> adds;
        // Every tenth text, 200 of the 2,000, gets its number appended. The text is made before
        // the timer starts, so only add() is measured. The additions come last, after the lookups
        // and walks have used the dictionary at its original size.
        for (int i = 0; i < 2000; ++i) {
            const QByteArray text =
                i % 10 == 0 ? names.surname() + QByteArray::number(i) : names.surname();
            adds.push_back(timeUs([&] { dictionary.add(text); }));
        }
        print("add_1m_median_us", percentile(adds, 0.5), "us");
        print("add_1m_max_us", percentile(adds, 1.0), "us");
    }
}

// A births index as the reader leaves it: every column in catalogue order.
CellTable birthsIndex(int rows, std::vector<int> &tags)
{
    // The tags run from 1 to the number of columns, so the column at index c has tag c + 1.
    const int columns = Catalogue::rowCount(IndexKind::Births);
    tags.clear();
    for (int tag = 1; tag <= columns; ++tag)
        tags.push_back(tag);
    CellTable cells(columns);
    cells.insertRows(0, rows);
    PolishNames names(200000);
    // Catalogue rows count from 1 and cell columns from 0, hence the subtraction.
    const auto column = [](const char *key) {
        return Catalogue::rowWithKey(IndexKind::Births, key) - 1;
    };
    for (int row = 0; row < rows; ++row) {
        const bool male = row % 2 == 0;
        const QByteArray surname = names.surname();
        cells.setCell(row, column("b_lp"), QByteArray::number(row + 1));
        // Each year holds 4,000 acts: row 3,999 is act 4,000 of 1850 and row 4,000 is act 1 of
        // 1851. With 200,000 rows the years reach 1899.
        cells.setCell(row, column("b_rok"), QByteArray::number(1850 + row / 4000));
        cells.setCell(row, column("b_aktnr"), QByteArray::number(row % 4000 + 1));
        cells.setCell(row, column("b_imie1"), names.givenName(male));
        cells.setCell(row, column("b_nazorg"), surname);
        // Every seventh row draws a second surname, so the two surname columns are not simply
        // copies of each other.
        cells.setCell(row, column("b_nazwsp"), row % 7 == 0 ? names.surname() : surname);
        cells.setCell(row, column("b_plec"), male ? "M" : "K");
        cells.setCell(row, column("b_miejsc"), names.place());
        // Three rows in succession share a file name: rows 0 to 2 get skan_0.jpg.
        cells.setCell(row, column("b_plik"), "skan_" + QByteArray::number(row / 3) + ".jpg");
        cells.setCell(row, column("b_imieojca"), names.givenName(true));
        cells.setCell(row, column("b_imiematki"), names.givenName(false));
        cells.setCell(row, column("b_nazmatki"), names.surname());
        cells.setCell(row, column("b_idautor"), "1234");
    }
    return cells;
}

// The index is built once, outside the timing, and each of the five runs fills a fresh
// Dictionaries object, so no run finds the texts of an earlier one.
void benchFill()
{
    std::vector<int> tags;
    const CellTable cells = birthsIndex(200000, tags);
    std::vector<double> wall, cpu;
    for (int run = 0; run < 5; ++run) {
        Dictionaries dictionaries;
        const double cpuStart = threadCpuUs();
        wall.push_back(timeUs([&] {
                           dictionaries.ResetDictionaries(IndexKind::Births);
                           dictionaries.FillDictionaries(IndexKind::Births, cells, tags);
                       }) /
                       1000.0);
        // Counts this thread only; work done on other threads would show in the wall time but not
        // here.
        cpu.push_back((threadCpuUs() - cpuStart) / 1000.0);
        // A fill that did not leave exactly 200,000 in this dictionary stops the program instead
        // of giving a figure.
        if (dictionaries.BDNazwiskaM.size() != 200000)
            std::abort();
    }
    print("fill_200k_ms", percentile(wall, 0.5), "ms");
    print("fill_200k_cpu_ms", percentile(cpu, 0.5), "ms");
}

} // namespace

int main()
{
    // The number of walks falls as the size grows, because a walk may visit every entry: at most
    // about 10, 20 and 31 million comparisons for the three sizes.
    benchCompletion("10k", 10000, 1000);
    benchCompletion("100k", 100000, 200);
    benchCompletion("1m", 1000000, 31);
    benchFill();
    return 0;
}
