// Small fixtures of the condition tests: race cards and runners as record
// blocks, runs and comments, and lookups that answer from them and record
// what they were asked.
#ifndef QVCOND_TESTS_COND_FIXTURE_H
#define QVCOND_TESTS_COND_FIXTURE_H

#include "platform/tests/scratch_dir.h"
#include "qvbase/qvbase.h"
#include "qvcond/agent_search.h"
#include "qvutil/qvutil.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cond_fixture {

using dh = qv::base::rec::racedhrec;
using rd = qv::base::rec::racedrec;
using rh = qv::base::rec::racerhrec;
using cm = qv::base::rec::commentrec;

// A scratch folder of its own, removed at the end;
// folder is its CP932 path with a trailing separator, as the dialog keeps it.
struct TempFolder {
    std::filesystem::path dir;
    std::string folder;
    TempFolder()
    {
        dir = qv::test::scratch_dir("cond");
        folder = qv::utf8_to_cp932(dir.string()) + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
};

// A race card header: code, then fields given by name.
inline qv::Block card(const std::string &code, const std::vector<std::pair<qv::Field, std::string>> &fields = {})
{
    qv::Block b = qv::Block::alloc(rd::kSize, 1);
    std::memset(b.data(), ' ', rd::kSize);
    qv::Record r(b.data());
    r.put(rd::RACECD, code);
    for (const auto &[f, v] : fields)
        r.put(f, v);
    return b;
}

struct Runner {
    std::string horse; // 7 digits
    std::string name;
    std::string jockey = "騎手";
    std::string stable = "厩舎";
};

// Runners numbered 1 to n in brackets (n + 1) / 2.
inline qv::Block runners(const std::string &race, const std::vector<Runner> &list)
{
    qv::Block b = qv::Block::alloc(dh::kSize, static_cast<int>(list.size()));
    for (int i = 0; i < b.count(); ++i) {
        std::memset(b.record(i), ' ', dh::kSize);
        qv::Record r(b.record(i));
        const Runner &x = list[static_cast<std::size_t>(i)];
        r.put(dh::RACECD, race);
        r.put(dh::WAKBAN, (i + 2) / 2);
        r.put(dh::UMABAN, i + 1);
        r.put(dh::UMACD, x.horse);
        r.put(dh::KBAMEI, x.name);
        r.put(dh::KISYU, x.jockey);
        r.put(dh::KYUSYA, x.stable);
        r.put(dh::BKISYCD, "00001");
        r.put(dh::BKYUSCD, "01001");
    }
    return b;
}

// Lookups answering from the fixture; every question is written to calls.
struct FakeLookups : qv::cond::Lookups {
    // Horse code -> the race codes of its runs, newest first.
    std::map<std::string, std::vector<std::string>> runs;
    // Race code + horse code + kind ("0" or "1") -> comment text.
    std::map<std::string, std::string> texts;
    std::vector<std::string> graded;
    // The answers of the tests, by horse code (1 when absent).
    std::map<std::string, int> attribute_answer, results_answer;
    std::vector<std::string> calls;

    static std::string horse_of(const char *runner) { return std::string(qv::ConstRecord(runner).bytes(dh::UMACD)); }

    int attribute_test(int kind, const char *runner, const qv::cond::Conditions &) override
    {
        calls.push_back("attr " + std::to_string(kind) + " " + horse_of(runner));
        auto it = attribute_answer.find(horse_of(runner));
        return it == attribute_answer.end() ? 1 : it->second;
    }
    int results_test(const char *runner, int entity, const std::string &command, const _tagRESULTCONDREC &) override
    {
        calls.push_back("results " + std::to_string(entity) + " " + horse_of(runner) + " " + command);
        auto it = results_answer.find(horse_of(runner));
        return it == results_answer.end() ? 1 : it->second;
    }
    qv::Block past_runs(const char *runner, int) override
    {
        calls.push_back("past " + horse_of(runner));
        auto it = runs.find(horse_of(runner));
        if (it == runs.end())
            return qv::Block::alloc(rh::kSize, 0);
        qv::Block b = qv::Block::alloc(rh::kSize, static_cast<int>(it->second.size()));
        for (int i = 0; i < b.count(); ++i) {
            std::memset(b.record(i), ' ', rh::kSize);
            qv::Record(b.record(i)).put(rh::RACECD, it->second[static_cast<std::size_t>(i)]);
            qv::Record(b.record(i)).put(rh::UMACD, it->first);
        }
        return b;
    }
    qv::Block comments(const std::string &race, const std::string &horse, int kind) override
    {
        calls.push_back("comments " + race + " " + horse + " " + std::to_string(kind));
        auto it = texts.find(race + horse + std::to_string(kind));
        if (it == texts.end())
            return qv::Block::alloc(cm::kSize, 0);
        qv::Block b = qv::Block::alloc(cm::kSize, 1);
        std::memset(b.data(), ' ', cm::kSize);
        qv::Record(b.data()).put(cm::TEXT, it->second);
        return b;
    }
    // The comment test itself is the library's (it reads only the blocks).
    int comment_test(const void *horse, const void *jockey, const std::string &keywords) override
    {
        return is_str2comment(horse, jockey, keywords.c_str(), 0);
    }
    std::vector<std::string> graded_runs(const std::string &name, char grade) override
    {
        calls.push_back("graded " + name + " " + grade);
        return graded;
    }
    std::string converted_race_name(const std::string &name, char region) override { return name + "/" + region; }

    // The calls that start with a prefix.
    std::vector<std::string> calls_of(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const std::string &c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }
};

// Little-endian int32 fields of a record.
inline void put(char *record, qv::Field f, std::int32_t v) { qv::Record(record).put_int32(f, v); }
inline std::int32_t get(const char *record, qv::Field f) { return qv::ConstRecord(record).int32(f); }

} // namespace cond_fixture

#endif
