// Search results of the window tests (header only): a small generated
// season, and the date search of the desk's root through the search
// dialog's button for a result kind, with the result window it opened.
// ASCII only (Qt).
#ifndef QVDESK_TESTS_RESULT_SEARCH_H
#define QVDESK_TESTS_RESULT_SEARCH_H

#include "qvdesk/commands.h"
#include "qvdesk/find_frame.h"
#include "qvdesk/search_dlg.h"
#include "qvdesk/tests/desk_fixture.h"

#include <QComboBox>
#include <QPushButton>

namespace qv::test {

// A generated season of its own: ten race days of two meetings of six
// races, without the real race days.
inline DeskRootOptions small_season()
{
    DeskRootOptions o;
    o.real_days = false;
    o.season_days = 10;
    o.meetings_per_day = 2;
    o.races_per_meeting = 6;
    return o;
}

// The newest result window of the kind (0 horses ... 5 runs) after the
// search, null when none opened.
inline CFindFrame *search_result(DeskFixture &desk, int result_kind)
{
    CSearchDlg d(&desk.main(), 4, 4, 0);
    EXPECT_TRUE(d.Init());
    d.show();
    d.kind_combo()->setCurrentIndex(result_kind);
    QTest::mouseClick(qobject_cast<QPushButton *>(d.findChild<QWidget *>("c1")), Qt::LeftButton);
    DeskFixture::settle();
    d.close();
    std::vector<CQvFrame *> w = desk.windows(qv::desk::kKindFindHorse + result_kind);
    return w.empty() ? nullptr : dynamic_cast<CFindFrame *>(w.back());
}

} // namespace qv::test

#endif
