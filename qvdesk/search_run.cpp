// SearchRun: the search dialog's run.
#include "qvdesk/search_run.h"

#include "qvmodel/objects/ZHorseDB.h"

#include <new>

namespace qv::desk::search {

namespace {

// Carries one search from the page's check to its outcome. After the check and the preparing call,
// run narrows a source search, runs the page's own search, or uses the page's condition in a
// search of another kind. One hit of kinds 0 to 4 is opened as a record; several hits, or a single
// hit of kind 5, go out as a list request. The narrowing and other-kind paths leave their count in
// m_nCount and their search in m_pResult, where take later collects them together with the page's
// objects.
constexpr int kMaxRuns = 10000;

} // namespace

std::string prepare_failure(ZHorseDB *db)
{
    // run clears the error before preparing, so a nonzero code here comes from the current
    // attempt.
    if (db && db->geterrorcode() != 0)
        return db->geterrmessage();
    return "検索条件を設定できませんでした。";
}

SearchRun::SearchRun(ZHorseDB *db, int result_kind, int narrow_kind)
    : m_nResultKind(result_kind), m_nNarrowKind(narrow_kind), db_(db)
{}

SearchRun::~SearchRun()
{
    // The body runs before the members are destroyed, so the borrowed searches are let go before
    // m_pSource goes; m_pResult still deletes its own.
    for (int kind = 0; kind < kKinds; ++kind)
        m_pSource.forget(kind);
}

bool SearchRun::open_first(SearchObjects &objects, int kind, RunHost &host)
{
    // Generic because each kind has its own row type. The code is held in a local string so that
    // c_str() stays valid until open returns.
    auto send = [&](auto *row, auto make) {
        if (!row)
            return false;
        const std::string code = row->getcode();
        auto wait = host.wait();
        host.open(make(code.c_str(), row));
        return true;
    };
    // Kind 5 has no single record to open and falls to default; callers list even one hit of it.
    switch (kind) {
    case 0: return send(objects.horse()->result(0), [](const char *c, auto *r) { return OpenChild::horse(c, r); });
    case 1: return send(objects.sire()->result(0), [](const char *c, auto *r) { return OpenChild::sire(c, r); });
    case 2: return send(objects.jockey()->result(0), [](const char *c, auto *r) { return OpenChild::jockey(c, r); });
    case 3: return send(objects.stable()->result(0), [](const char *c, auto *r) { return OpenChild::stable(c, r); });
    case 4: return send(objects.race()->result(0), [](const char *c, auto *r) { return OpenChild::race(c, r); });
    default: return false;
    }
}

RunEnd SearchRun::list(RunHost &host)
{
    {
        auto wait = host.wait();
        host.open(OpenChild::find(dialog));
    }
    return narrowing() ? RunEnd::Close : RunEnd::Listed;
}

RunEnd SearchRun::run(SearchPage &page, RunHost &host)
{
    if (auto refusal = page.check()) {
        host.refuse(*refusal);
        return RunEnd::Stopped;
    }
    if (db_)
        db_->seterror(0, "", 0);
    int prepared;
    {
        // The inner block ends the wait mark before any message is shown.
        auto wait = host.wait();
        prepared = page.RunSearch(1);
    }
    if (prepared < 0) {
        // A refused condition is not "no hits": say what the search said.
        host.inform(prepare_failure(db_));
        return RunEnd::Stopped;
    }
    const int kind = page.page_kind();
    if (narrowing()) {
        // SearchNarrow has already opened a single record of kinds 0 to 4, so only the dialog's
        // closing is left.
        const int n = SearchNarrow(page, host);
        if (n > 1 || (n == 1 && m_nResultKind == 5))
            return list(host);
        return n == 1 ? RunEnd::Close : RunEnd::Stopped;
    }
    if (m_nResultKind == kind) {
        int n;
        {
            auto wait = host.wait();
            n = page.RunSearch(0);
        }
        if (n < 1) {
            host.inform(zero_message(page.tab()));
            return RunEnd::Stopped;
        }
        if (n == 1)
            return open_first(page.objects(), kind, host) ? RunEnd::Opened : RunEnd::Stopped;
        return list(host);
    }
    int n;
    {
        auto wait = host.wait();
        n = SearchOtherKind(page.objects().condition(kind), page.tab(), host);
    }
    if (n > 1 || (n == 1 && m_nResultKind == 5))
        return list(host);
    return n == 1 ? RunEnd::Opened : RunEnd::Stopped;
}

int SearchRun::SearchOtherKind(_tagSCMD *condition, int tab, RunHost &host)
{
    // Zeroed first, so that answering No below leaves a count of 0.
    m_nCount = 0;
    const int kind = m_nResultKind;
    if (!m_pResult.ensure(kind, db_, maker))
        return -1;
    m_pResult.visit(kind, [&](auto &slot) { slot->addparam(condition, 1); });
    if (kind < 5) {
        m_nCount = m_pResult.visit(kind, [](auto &slot) {
            using T = typename std::remove_reference_t<decltype(slot)>::element_type;
            // The lambda is compiled for every slot type, and only the run search takes an
            // argument, hence the compile-time branch.
            if constexpr (std::is_same_v<T, ZSearchRaceHorse>)
                return slot->search(1);
            else
                return slot->search();
        });
        if (m_nCount == 1)
            open_first(m_pResult, kind, host);
    } else {
        ZSearchRaceHorse *runs = m_pResult.runs();
        const int runs_found = runs->search(0);
        // Exactly 10000 runs go ahead unasked; 10001 raise the question, and No returns before the
        // zero-hit message.
        if (runs_found > kMaxRuns && !host.ask(runs_question(runs_found), runs_caption()))
            return 0;
        m_nCount = runs->search(1);
    }
    if (m_nCount < 1)
        host.inform(zero_message(tab));
    return m_nCount;
}

int SearchRun::SearchNarrow(SearchPage &page, RunHost &host)
{
    auto wait = host.wait();
    std::unique_ptr<ZSearchDown> down =
        down_maker ? down_maker(db_) : std::unique_ptr<ZSearchDown>(new (std::nothrow) ZSearchDown(db_));
    if (!down)
        return -1;
    m_nCount = 0;
    const int kind = m_nResultKind;
    m_pResult.reset(kind);
    const int second = page.page_kind();
    // Nested visits recover both concrete types, so that the matching ZSearchDown::search is
    // chosen. The result has the type of the first search, and the innermost visit hands its
    // ownership to the slot of that type.
    m_pSource.visit(kind, [&](auto &first) {
        page.objects().visit(second, [&](auto &other) {
            if (!first || !other)
                return;
            using T = typename std::remove_reference_t<decltype(first)>::element_type;
            T *made = down->search(first.get(), other.get());
            m_pResult.visit(kind, [&](auto &slot) {
                if constexpr (std::is_same_v<typename std::remove_reference_t<decltype(slot)>::element_type, T>)
                    slot.reset(made);
            });
        });
    });
    m_nCount = m_pResult.list_count(kind);
    if (kind < 5 && m_nCount == 1)
        open_first(m_pResult, kind, host);
    if (m_nCount < 1)
        host.inform(zero_message(page.tab()));
    return m_nCount;
}

SearchTaken SearchRun::take(SearchPage &page)
{
    SearchTaken t;
    t.tab = page.tab();
    t.page_kind = page.page_kind();
    t.result_kind = m_nResultKind;
    // Read before the moves below, while the page still holds its objects.
    page.GetConditionLines(t.lines);
    // Both searches would need the same slot here; the narrowed one takes it and the page keeps
    // its own.
    if (narrowing() && m_nResultKind == t.page_kind) {
        m_pResult.move_to(m_nResultKind, t.objects);
        t.count = m_nCount;
        return t;
    }
    page.objects().move_to(t.page_kind, t.objects);
    if (m_nResultKind == t.page_kind) {
        // The page's own search never sets m_nCount, so the count comes from the page.
        t.count = page.count();
    } else {
        m_pResult.move_to(m_nResultKind, t.objects);
        t.count = m_nCount;
    }
    return t;
}

} // namespace qv::desk::search
