// The theory list's logic: the list and content fills, the button rules and
// the commands of the list dialog.
#include "qvtheory/theory_list.h"

#include "qvtheory/theory_texts.h"
#include "qvutil/qvutil.h"

#include <algorithm>
#include <cstdio>

namespace qv::theory {

// Drives the theory list dialog through a host interface that shows lists, messages and file
// choosers. start() reads the collection and fills the list; after that, command() checks the
// button's flag and passes the id on to one action. fill() rebuilds codes_ together with the shown
// titles, so a row number from the host can be turned into a theory code. Actions that change the
// collection must therefore refill before they use row numbers again. Construction and rebuilding
// go through an optional hook.
std::string copy_title(std::string_view title)
{
    // Cut by walking characters from the start: a test of the last two bytes
    // alone takes a trail byte in the lead range for a lead byte.
    std::string text = std::string(TheoryTexts::copy_prefix()) + std::string(title);
    // The cut comes after the prefix is added, so a long title loses its end and the prefix
    // survives.
    return qv::cp932_cut(text, kCopyTitleBytes);
}

// The name is padded with blanks to a fixed number of bytes and the weight set right in three
// places, so 5 ends the line as "  5" and 100 as "100".
std::string content_line(std::string_view name, int weight)
{
    std::string line(kContentNameBytes, ' ');
    qv::cp932_put(line.data(), name, kContentNameBytes);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", weight);
    return line + digits;
}

bool valid_file_name(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes must be read in pairs here: in code page 932 the character 0x95 0x5C ends in the
        // byte of a backslash and is still a valid name. A lead byte at the very end has no
        // partner and goes through the plain test.
        if (qv::cp932_is_lead(c) && i + 1 < name.size()) {
            ++i; // a trail byte may be any of the bytes below
            continue;
        }
        if (c < 0x20 || c == 0x7F ||
            std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    return true;
}

namespace {

// Maps a control id to its place in enabled_; -1 marks an id without a flag, which enabled()
// reports as off and enable() ignores.
int slot(int id)
{
    switch (id) {
    case kIdConstruct: return 0;
    case kIdRebuild: return 1;
    case kIdEdit: return 2;
    case kIdNew: return 3;
    case kIdDelete: return 4;
    case kIdCopy: return 5;
    case kIdSave: return 6;
    case kIdLoad: return 7;
    default: return -1;
    }
}

} // namespace

TheoryList::TheoryList(ZTheories &theories, ListHost &host, ConstructHook construct)
    : theories_(theories), host_(host), construct_(std::move(construct))
{
    enabled_.fill(true);
}

bool TheoryList::enabled(int id) const
{
    int s = slot(id);
    return s >= 0 && enabled_[static_cast<std::size_t>(s)];
}

void TheoryList::enable(int id, bool on)
{
    int s = slot(id);
    if (s < 0)
        return;
    // Records the flag as asked, before the hook is considered. Without a hook, enabled() may thus
    // say true for a button the host shows disabled; construct() and rebuild() test the hook
    // themselves.
    enabled_[static_cast<std::size_t>(s)] = on;
    // The construction dialog's two buttons wait for that dialog.
    if ((id == kIdConstruct || id == kIdRebuild) && !construct_)
        on = false;
    host_.set_enabled(id, on);
}

void TheoryList::start()
{
    host_.wait_cursor(true);
    theories_.search();
    fill(0);
    show_items(0);
    // Enabled from the start; without the construction dialog, disabled.
    enable(kIdConstruct, true);
    host_.wait_cursor(false);
}

// A `select` outside the list means no selection, so fill(0) on an empty collection passes -1 to
// the host.
void TheoryList::fill(int select)
{
    std::vector<std::string> titles;
    codes_.clear();
    const int n = theories_.gettheorycount();
    for (int i = 0; i < n; ++i) {
        ZTheory *t = theories_.gettheory(i);
        titles.push_back(t ? t->getname() : std::string());
        // A null theory still takes a row, with an empty title and code -1, so that codes_ and the
        // shown rows stay in step.
        codes_.push_back(t ? t->getcode() : -1);
    }
    host_.set_entries(titles, select >= 0 && select < n ? select : -1);
    for (int id : {kIdEdit, kIdDelete, kIdCopy, kIdSave, kIdRebuild})
        enable(id, n > 0);
}

// A negative index, or one without a theory, empties the content list.
void TheoryList::show_items(int index)
{
    std::vector<std::string> lines;
    ZTheory *t = index < 0 ? nullptr : theories_.gettheory(index);
    if (t) {
        for (int j = 0; j < t->getitemcount(); ++j)
            lines.push_back(content_line(ZTheories::getitemname_no(t->getitemno(j)), t->getitemvalue(j)));
    }
    host_.set_content(lines);
}

void TheoryList::selection_changed()
{
    show_items(host_.current());
    const bool few = host_.selected().size() <= 1;
    // These work on a single row and go off when two or more are selected. Delete is left out
    // because it takes several rows.
    for (int id : {kIdEdit, kIdNew, kIdCopy, kIdSave, kIdRebuild})
        enable(id, few);
}

void TheoryList::double_click()
{
    // This path does not pass through command(), so it makes the single-row test itself.
    if (host_.selected().size() <= 1)
        edit();
}

void TheoryList::command(int id)
{
    // Unknown ids stop here too, as they have no flag.
    if (!enabled(id))
        return;
    switch (id) {
    case kIdEdit: edit(); break;
    case kIdNew: add(); break;
    case kIdDelete: remove(); break;
    case kIdCopy: copy(); break;
    case kIdSave: save(); break;
    case kIdLoad: load(); break;
    case kIdConstruct: construct(); break;
    case kIdRebuild: rebuild(); break;
    default: break;
    }
}

// Refills first, because codes_ does not know a theory stored since the last fill. Returns the row
// of `code`, or -1 with nothing selected.
int TheoryList::refill_and_select(int code)
{
    fill(-1);
    // Must precede the search: null theories are recorded as -1, and looking for -1 could select
    // one of them.
    if (code == -1)
        return -1;
    auto at = std::find(codes_.begin(), codes_.end(), code);
    if (at == codes_.end())
        return -1;
    const int index = static_cast<int>(at - codes_.begin());
    host_.select(index);
    return index;
}

void TheoryList::edit()
{
    const int current = host_.current();
    if (current < 0 || current >= static_cast<int>(codes_.size())) {
        host_.message(TheoryTexts::select_to_edit(), ListHost::Icon::exclamation);
        return;
    }
    host_.edit_theory(theories_, codes_[static_cast<std::size_t>(current)]);
    // The editor's answer is not needed: the refill picks up a changed title, and after a cancel
    // it shows the same row again.
    fill(current);
    show_items(current);
}

void TheoryList::add()
{
    // The limit is tested before the editor opens, so no input is lost to a full list.
    if (theories_.gettheorycount() >= kMaxTheories) {
        host_.message(TheoryTexts::too_many(), ListHost::Icon::exclamation);
        return;
    }
    const int code = host_.edit_theory(theories_, -1);
    // After a cancel the code is still -1: nothing is selected and the
    // content list keeps its lines.
    const int at = refill_and_select(code);
    if (at >= 0)
        show_items(at);
}

void TheoryList::remove()
{
    std::vector<int> rows = host_.selected();
    // Cut before the question is asked, so the number shown to the user is the number of rows to
    // be deleted.
    if (rows.size() > static_cast<std::size_t>(kMaxDeleteCodes))
        rows.resize(kMaxDeleteCodes);
    if (rows.empty()) {
        host_.message(TheoryTexts::select_to_delete(), ListHost::Icon::exclamation);
        return;
    }
    if (!host_.ask_yes_no(TheoryTexts::delete_question(static_cast<int>(rows.size()))))
        return;
    host_.wait_cursor(true);
    // Rows are turned into codes while codes_ still matches the list; the collection deletes by
    // code.
    std::vector<int> codes;
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(codes_.size()))
            codes.push_back(codes_[static_cast<std::size_t>(r)]);
    const int rc = theories_.deletetheory(codes.data(), static_cast<int>(codes.size()));
    host_.wait_cursor(false);
    if (rc != 0)
        host_.message(TheoryTexts::delete_failed(), ListHost::Icon::exclamation);
    // Runs after a failure as well, so the list shows what the collection holds by then. It is
    // first cleared, then filled with the first row selected.
    fill(-1);
    show_items(-1);
    fill(0);
    show_items(0);
    host_.focus_list();
}

void TheoryList::copy()
{
    const int current = host_.current();
    ZTheory *source = current < 0 || current >= static_cast<int>(codes_.size())
                          ? nullptr
                          : theories_.gettheorybycode(codes_[static_cast<std::size_t>(current)]);
    if (!source) {
        host_.message(TheoryTexts::select_to_copy(), ListHost::Icon::exclamation);
        return;
    }
    host_.wait_cursor(true);
    // Works on a new theory built from the source's record. Code -1 makes store() add it instead
    // of replacing the source, and the new title is set before storing.
    ZTheory theory(&source->getrecord());
    theory.setcode(-1);
    theory.settitle(copy_title(source->getname()).c_str());
    const int code = theories_.store(&theory);
    host_.wait_cursor(false);
    if (code == -1) {
        host_.message(TheoryTexts::copy_failed(), ListHost::Icon::exclamation);
        return;
    }
    const int at = refill_and_select(code);
    show_items(at);
    host_.message(TheoryTexts::copied(), ListHost::Icon::information);
}

void TheoryList::save()
{
    const int current = host_.current();
    ZTheory *theory = current < 0 || current >= static_cast<int>(codes_.size())
                          ? nullptr
                          : theories_.gettheorybycode(codes_[static_cast<std::size_t>(current)]);
    if (!theory) {
        host_.message(TheoryTexts::select_to_save(), ListHost::Icon::exclamation);
        return;
    }
    // Code and name are taken before the file dialog runs, and the theory pointer is not used
    // after it.
    const int code = theory->getcode();
    const std::string name = theory->getname();
    std::string path;
    ListHost::SaveAnswer answer = host_.save_path(name + ".utv", path);
    // A title may hold characters a file name cannot, such as "A/B". The dialog is then offered
    // once more with an empty name; a second refusal ends the command without a message, like a
    // cancel.
    if (answer == ListHost::SaveAnswer::invalid_name)
        answer = host_.save_path("", path);
    if (answer != ListHost::SaveAnswer::chosen)
        return;
    if (theories_.savetheory(path.c_str(), code) != 0)
        host_.message(TheoryTexts::save_failed(), ListHost::Icon::exclamation);
    else
        host_.message(TheoryTexts::saved(name, path), ListHost::Icon::information);
}

void TheoryList::load()
{
    if (theories_.gettheorycount() >= kMaxTheories) {
        host_.message(TheoryTexts::too_many(), ListHost::Icon::exclamation);
        return;
    }
    std::string path;
    if (!host_.open_path(path))
        return;
    host_.wait_cursor(true);
    // The result is the code of the loaded theory, used below to find its row and its title; -1
    // means failure.
    const int code = theories_.loadtheory(path.c_str());
    host_.wait_cursor(false);
    if (code == -1) {
        host_.message(TheoryTexts::load_failed(), ListHost::Icon::exclamation);
        return;
    }
    const int at = refill_and_select(code);
    show_items(at);
    ZTheory *t = theories_.gettheorybycode(code);
    host_.message(TheoryTexts::loaded(t ? t->getname() : std::string()), ListHost::Icon::information);
}

void TheoryList::construct()
{
    if (!construct_)
        return;
    construct_(ConstructRequest{});
    // The hook may have changed the stored theories, so the collection is searched again before
    // the list is filled.
    theories_.search();
    fill(0);
    show_items(0);
}

void TheoryList::rebuild()
{
    if (!construct_)
        return;
    const int current = host_.current();
    ZTheory *theory = current < 0 || current >= static_cast<int>(codes_.size())
                          ? nullptr
                          : theories_.gettheorybycode(codes_[static_cast<std::size_t>(current)]);
    // Unlike the other single-row commands, this one ends without a message when no theory is
    // selected.
    if (!theory)
        return;
    ConstructRequest request;
    request.rebuild = true;
    request.code = theory->getcode();
    request.title = theory->getname();
    // Starts with every item marked as absent; the loop clears the marks of those the theory uses.
    // Item numbers count from 1, the array from 0: items 3 and 10 clear entries 2 and 9.
    request.no_item.fill(1);
    for (int j = 0; j < theory->getitemcount(); ++j) {
        const int no = theory->getitemno(j);
        // Keeps the index within 0 to 255; other numbers are passed over.
        if (no >= 1 && no <= 256)
            request.no_item[static_cast<std::size_t>(no - 1)] = 0;
    }
    construct_(request);
    theories_.search();
    // Returns to the same row, or to no selection if the list has become shorter than that.
    fill(current);
    show_items(current);
}

} // namespace qv::theory
