// The map of the house: the folder table, the opening sentences of the
// files and the Markdown of docs/map.md.
#include "tools/map/house_map.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace qv::map {
namespace {

// The groups of the map, in the order of the floors from the ground up, and
// the folders of each with what they hold. A folder with sources that is not
// here is a fault of the map: add its line when the folder is made. A tests
// folder needs no line of its own.
struct Folder {
    // Path from the source root with forward slashes and no slash at the end. It is compared as
    // text with the folder names the tree walk collects, so any other spelling makes the folder
    // count as unknown.
    std::string_view path;
    std::string_view line;
};
// One "##" section of the map. The order of its folders here is the order in which they are
// printed.
struct Group {
    std::string_view title;
    std::vector<Folder> folders;
};

// Built on the first call and shared afterwards. The views in it point at string literals, so they
// stay valid for the whole run. make_map reads the table twice: once to learn which folders are
// known and once to print them. An edited line therefore changes the map, and docs/map.md has to
// be generated again.
const std::vector<Group> &groups()
{
    static const std::vector<Group> g = {
        {"Utilities",
         {{"qvutil", "the basic utility library: record blocks, fixed-width fields, the record view, wildcard "
                     "matching, command strings, dates, private profiles, the CP932 codec"}}},
        {"Platform stand-ins",
         {{"platform", "stand-ins for what this machine does not have: the canvas in place of device contexts, "
                       "the Qt text boundary, the dial-up backend, the betting terminal's desktop, the store of "
                       "secrets, the window placement, the optimiser's reply"},
          {"platform/sim", "the simulated desktop, betting terminal and dial-up of the tests"}}},
        {"Database layer",
         {{"qvstore", "the database layer: the SQLite file, connection, statements, schema, query language, "
                      "query kinds and compaction"},
          {"qvstore/import", "the import of data files: the framework, one importer per kind, registration runs"},
          {"qvstore/import/layouts", "the data files' record layouts, one header per kind"}}},
        {"Display libraries",
         {{"qvpage", "page objects: layout, drawing, links, odds tables and printing of pages"},
          {"qvdib", "device-independent bitmaps: blocks, palettes, blits, BMP images, off-screen pixel maps"},
          {"ZbGrid", "the grid control: its display-free model, drawing, input, sorting and printing"}}},
        {"Query and lookup library, user data and services",
         {{"qvbase", "one library of two floors: its public header, record layouts and process-wide state"},
          {"qvbase/lookups", "the lookups into record blocks, the entity and race searches, the cross searches, "
                             "the runner condition tests, the code tables"},
          {"qvbase/userdata", "the user's files, the registration and download histories, the betting "
                              "terminal's files, single instance and the processing window"},
          {"qvbase/qt", "the Qt side of the process services (qvbase_qt), linked by programs only"}}},
        {"Race data objects, searches, totals and prediction",
         {{"qvmodel", "one library of four floors: its public header"},
          {"qvmodel/objects", "the database object, the data objects, list rows, entities and the "
                              "finishing-place totals of a runner list"},
          {"qvmodel/search", "the search classes of every entity kind and the drill-down between results"},
          {"qvmodel/totals", "the result totals by category, the totals over a race list, the ticket book and "
                             "the betting balance"},
          {"qvmodel/theory", "theories and their items, the per-race calculator, results, bets and hits, the "
                             "recovery-rate simulation and the genetic theory search"}}},
        {"Network libraries",
         {{"qvfetch", "the download client of the data service over libcurl"},
          {"qvdial", "the dial-up library over a backend of our own"},
          {"qvmail", "the mail sender over SMTP with the Japanese conversions"}}},
        {"Options library",
         {{"qvoption", "the options object and sheet, bet patterns, memos, the imports of an earlier "
                       "installation and the terminal's history"},
          {"qvfolder", "the folder picker"}}},
        {"Race newspapers", {{"qvpaper", "race newspapers: print jobs, the layout engine, both layouts"}}},
        {"Condition dialogs", {{"qvcond", "the agent dialog and the condition sets of race-card runners"}}},
        {"Index library",
         {{"qvindex", "the index definitions, their two dialogs and the speed-type index of a runner"}}},
        {"Betting-terminal control",
         {{"qvbet", "the older terminal's automation, shared with qvbet2"},
          {"qvbet2", "the newer terminal's automation"}}},
        {"Main program",
         {{"qvdesk", "the main program: the application object and start-up, the main frame with its commands, "
                     "the feature-window base and the open requests"}}},
        {"Tidy export", {{"qvexport", "the tidy UTF-8 export of the race database: sqlite, csv and xlsx"}}},
        {"Batch prediction",
         {{"qvbatch", "the batch prediction dialog: its texts, list rows, result builders, run and mail, "
                      "and its Qt dialog"},
          {"qvpredict", "the host program of the batch prediction dialog"}}},
        {"Registration manager",
         {{"qvloader", "the registration manager: archives, registration runs, downloads, options, its window "
                       "and the headless registration tool"}}},
        {"Theory tools",
         {{"qvtheory", "the theory editor: the theory list and its commands, the theory edit dialog, "
                       "the category graph and its legend"},
          {"qvbuild",
           "the theory construction dialog and the race-group selection: the run's rules, "
           "the run over the searcher, the race-group pages and condition dialogs, the walk-forward check page"}}},
        {"Small programs",
         {{"qvcompact", "the database optimiser: its switches, the compaction and its reply, "
                        "the processing window"},
          {"qvsplash", "the splash launcher: the target rule, the fade, the window and the picture"},
          {"qvprint", "the newspaper print front end: the race lists, the print list, the options and the print run"}}},
        {"Tools and benchmarks",
         {{"tools/datagen", "test and demo data: the data-file writer, the synthetic seasons, the real data"},
          {"tools/demo", "the demo jobs scripts/run runs"},
          {"tools/map", "this map"},
          {"bench", "the benchmarks (Google Benchmark), each printing its goal beside its figure"}}},
    };
    return g;
}

// A full stop inside a name does not count: in "docs/records.md and" the stop is followed by "m",
// so the sentence goes on. The size test comes first, so s[i + 1] is read only when it exists.
bool sentence_end(const std::string &s, std::size_t i) { return s[i] == '.' && (i + 1 == s.size() || s[i + 1] == ' '); }

std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Headers of tests and benchmarks, and test sources, are the tests' own.
bool is_test_file(std::string_view path)
{
    // rfind(prefix, 0) == 0 asks whether the path starts with the prefix. Headers accepted here
    // need not say that they are private, which covers everything under tools/ as well as the
    // tests.
    return path.find("/tests/") != std::string_view::npos || path.rfind("bench/", 0) == 0 ||
           path.rfind("tools/", 0) == 0 || path.rfind("platform/sim/", 0) == 0;
}

// Looks for the words anywhere and in any case, so "Private to the library" and "internally" both
// count. The text is taken by value because it is lowered in place.
bool says_private(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // outside ASCII would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s.find("private") != std::string::npos || s.find("internal") != std::string::npos;
}

bool skipped_folder(const fs::path &rel)
{
    for (const fs::path &part : rel) {
        std::string p = part.string();
        if (p.empty() || p[0] == '.' || p.rfind("build", 0) == 0)
            return true;
    }
    return false;
}

} // namespace

// Takes the text line by line and stops at the first line that does not start with "//" in its
// first column, or at an empty comment line. Code, a blank line or an indented comment at the very
// top therefore gives an empty result.
std::string opening_paragraph(std::string_view text)
{
    std::string joined;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t eol = text.find('\n', at);
        std::string_view line = text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
        // A last line without a newline moves the position to the end of the text, which ends the
        // loop after that line.
        at = eol == std::string_view::npos ? text.size() : eol + 1;
        // The CR goes before the other tests, so that a "//" line of a CR LF file still counts as
        // empty and ends the paragraph.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, 2) != "//")
            break;
        line.remove_prefix(2);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        if (line.empty())
            break;
        if (!joined.empty())
            joined += ' ';
        joined += line;
    }
    return joined;
}

// Cuts the joined paragraph after its first sentence end. In "The record fetch. More." the stop at
// index 16 is followed by a blank, so the first 17 characters are returned. A paragraph with no
// sentence end comes back whole, without a stop added.
std::string opening_sentence(std::string_view text)
{
    std::string p = opening_paragraph(text);
    for (std::size_t i = 0; i < p.size(); ++i)
        if (sentence_end(p, i))
            return p.substr(0, i + 1);
    return p;
}

// Searches the CMake text with regular expressions in two passes: first the links_ entries, each
// giving its folder's main header, then the public_ lists. Duplicates are kept, which does no harm
// because is_public stops at the first match.
std::vector<std::string> public_patterns(std::string_view check_includes)
{
    std::vector<std::string> out;
    // The regex iterators work on std::string and keep positions in it, so this copy has to
    // outlive both loops.
    std::string text(check_includes);
    // Only the name after links_ is used, not the value: set(links_qvbase "qvutil") gives
    // qvbase/qvbase.h and nothing for qvutil. The pattern needs exactly one blank after the name.
    static const std::regex links(R"(set\(links_([A-Za-z0-9_]+) )");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), links); it != std::sregex_iterator(); ++it) {
        std::string folder = (*it)[1];
        out.push_back(folder + "/" + folder + ".h");
    }
    // Group 1 takes the whole run of quoted strings, over several lines if need be, because a
    // repeated group would keep only its last string. The second expression then picks the strings
    // out of that run. A list with anything but quoted strings between the name and the closing
    // bracket does not match and adds nothing.
    static const std::regex lists(R"re(set\(public_[A-Za-z0-9_]+((?:\s+"[^"]*")+)\s*\))re");
    static const std::regex quoted(R"re("([^"]*)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), lists); it != std::sregex_iterator(); ++it) {
        // A named copy, since the inner iterator points into it while it runs.
        std::string body = (*it)[1];
        for (auto q = std::sregex_iterator(body.begin(), body.end(), quoted); q != std::sregex_iterator(); ++q) {
            std::string items = (*q)[1];
            std::size_t start = 0;
            // Splits one quoted string at its semicolons. For
            // "platform/canvas.h;platform/qt_text.h" the first semicolon is at 17, so the first
            // item is characters 0 to 16 and the next search starts at 18; finding none, it takes
            // the rest and leaves the loop. Empty items are dropped, so "" or a semicolon at the
            // end adds no pattern.
            while (start <= items.size()) {
                std::size_t semi = items.find(';', start);
                std::string item = items.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                if (!item.empty())
                    out.push_back(item);
                if (semi == std::string::npos)
                    break;
                start = semi + 1;
            }
        }
    }
    return out;
}

// Turns each pattern into a regular expression and matches it against the whole path, so a pattern
// never matches just a part of it. With no patterns the answer is false.
bool is_public(std::string_view path, const std::vector<std::string> &patterns)
{
    for (const std::string &p : patterns) {
        std::string re;
        for (char c : p) {
            // The star becomes "any run without a slash": qvmodel/objects/Z*.h takes
            // qvmodel/objects/ZDenma.h but not qvmodel/objects/x/ZA.h. The other special
            // characters are escaped, so the dot of ".h" matches only a dot.
            if (c == '*')
                re += "[^/]*";
            else if (std::string_view(".+?()[]{}|^$\\").find(c) != std::string_view::npos)
                re += std::string("\\") + c;
            else
                re += c;
        }
        if (std::regex_match(std::string(path), std::regex(re)))
            return true;
    }
    return false;
}

// Works in stages: reads the public patterns, collects the sources by folder, checks those folders
// against the table, then prints the table's folders in table order. A fault is noted and the work
// goes on, so one run names them all and still returns the Markdown; the caller decides what a
// fault means.
Map make_map(const fs::path &root)
{
    Map m;
    std::vector<std::string> patterns = public_patterns(read_file(root / "cmake" / "check_includes.cmake"));

    // Every source file by its folder.
    std::map<std::string, std::vector<std::string>> by_folder;
    // The walk gives files in no fixed order, so the output takes its order from the table and
    // from the sort in list_folder. A folder that cannot be read throws and ends the map.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        fs::path rel = fs::relative(it->path(), root);
        if (it->is_directory()) {
            // Stops the walk from going down into this folder, so its files are never seen and
            // cannot raise faults.
            if (skipped_folder(rel))
                it.disable_recursion_pending();
            continue;
        }
        std::string ext = rel.extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        // The forward-slash form makes the key equal to the table's spelling. Only folders that
        // hold sources directly get a key; a source at the root itself gets the empty key, which
        // the table lacks, and so becomes a fault.
        by_folder[rel.parent_path().generic_string()].push_back(rel.filename().string());
    }

    // Used only to ask whether a folder is known; the printed line comes from the table itself.
    std::map<std::string, std::string> line_of;
    for (const Group &g : groups())
        for (const Folder &f : g.folders)
            line_of[std::string(f.path)] = f.line;
    for (const auto &[folder, files] : by_folder) {
        // A tests folder is judged by the folder above it: qvbase/lookups/tests loses its last 6
        // characters and is looked up as qvbase/lookups. A folder below a tests folder is not
        // shortened and needs its own line.
        std::string owner = folder;
        if (owner.size() > 6 && owner.compare(owner.size() - 6, 6, "/tests") == 0)
            owner.resize(owner.size() - 6);
        // The folder is only reported, not printed, because the listing below walks the table and
        // never comes to it.
        if (!line_of.count(owner))
            m.faults.push_back(folder + "/: a folder the map's table of folders (tools/map/house_map.cpp) lacks");
    }

    // The test compares this text byte for byte with docs/map.md, so a change to any word here
    // calls for generating that file again.
    std::string &o = m.markdown;
    o += "# Map of the house\n\n"
         "Every folder and source file of the tree with the sentence it opens with,\n"
         "grouped by subsystem as the folders are, from the ground floor up. Headers\n"
         "marked *public* are the ones other folders may include\n"
         "(cmake/check_includes.cmake holds the list); every other header is private to\n"
         "its folder and its tests. Generated by `qvmap` (tools/map) from the files\n"
         "themselves; the test `HouseMap.ListsEveryFileOfTheTree` holds the two equal.\n"
         "After adding, moving or describing a file:\n\n"
         "    build/tools/map/qvmap . > docs/map.md\n";

    // Prints one folder's heading and its files. A folder without sources prints nothing, so a
    // table line whose folder is gone raises no fault, and a folder without tests gets no empty
    // heading.
    auto list_folder = [&](const std::string &folder, std::string_view line, int level) {
        auto it = by_folder.find(folder);
        if (it == by_folder.end())
            return;
        std::vector<std::string> files = it->second;
        // Headers first, each before its sources, the rest by name.
        std::sort(files.begin(), files.end(), [](const std::string &a, const std::string &b) {
            bool ha = a.size() > 2 && a.compare(a.size() - 2, 2, ".h") == 0;
            bool hb = b.size() > 2 && b.compare(b.size() - 2, 2, ".h") == 0;
            // Every header comes before every source file, and names decide only within each kind:
            // text.cpp, qvutil.h and dates.h come out as dates.h, qvutil.h, text.cpp.
            if (ha != hb)
                return ha;
            return a < b;
        });
        o += "\n" + std::string(static_cast<std::size_t>(level), '#') + " `" + folder + "/`: " + std::string(line) +
             "\n\n";
        for (const std::string &name : files) {
            std::string path = folder + "/" + name;
            std::string text = read_file(root / path);
            std::string sentence = opening_sentence(text);
            // A file without an opening sentence is left out of the list as well as reported,
            // since there is nothing to print beside its name.
            if (sentence.empty()) {
                m.faults.push_back(path + ": opens with no comment saying what it holds");
                continue;
            }
            bool header = name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0;
            bool pub = header && is_public(path, patterns);
            // The whole first paragraph is searched, not just the printed sentence, so the word
            // may stand in a later sentence. The header is still listed, because this fault does
            // not skip the line below.
            if (header && !pub && !is_test_file(path) && !says_private(opening_paragraph(text)))
                m.faults.push_back(path + ": a private header whose opening comment does not say it is private");
            o += "- `" + name + "`" + (pub ? " *public*" : "") + ": " + sentence + "\n";
        }
    };

    for (const Group &g : groups()) {
        // The title is printed even when none of the group's folders is in the tree.
        o += "\n## " + std::string(g.title) + "\n";
        // A library's floors first, then the tests of each.
        for (const Folder &f : g.folders)
            list_folder(std::string(f.path), f.line, 3);
        for (const Folder &f : g.folders)
            list_folder(std::string(f.path) + "/tests", "the tests of " + std::string(f.path) + "/", 3);
    }
    return m;
}

} // namespace qv::map
